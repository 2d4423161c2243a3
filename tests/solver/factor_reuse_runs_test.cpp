// Whole solver runs of the small model with and without keeping the factors
// of an equal matrix: every file the run writes is the same to the byte, and
// a re-forming pass factors again exactly when its matrix can differ (a new
// step length, a film coefficient that follows a time function to a new
// value, radiation at new temperatures).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "solver/solve.h"
#include "solver/time_loop.h"
#include "solver/work_arrays.h"
#include "tests/solver/deck_builder.h"
#include "tests/solver/solver_run.h"
#include "tests/support/temp_run.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    std::map<std::string, std::string> files;  // every file below the run's root, by relative path
    std::vector<bool> factored;                // per re-forming pass
};

Outcome run_with(const decktest::TestDeck& deck, bool reuse) {
    Outcome outcome;
    testsupport::TempRun run;
    deck.write("ZOT3IP.DAT");
    zolt::set_factor_reuse(reuse);
    zolt::set_pass_observer([&](const zolt::PassRecord& pass) {
        if (pass.IFORM == 1) outcome.factored.push_back(pass.factored);
    });
    const platform::ProgramExit end = decktest::run_solver();
    zolt::set_pass_observer({});
    zolt::set_factor_reuse(true);
    EXPECT_EQ(end.status, 0) << decktest::end_status(run);
    for (const auto& entry : fs::recursive_directory_iterator(run.root())) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        if (name == "ZOLTTIME.DAT" || name == "Memory.Dat") continue;
        outcome.files[fs::relative(entry.path(), run.root()).string()] = testsupport::read_file(entry.path());
    }
    return outcome;
}

// The small model held at two nodes by a ramp, with a film coefficient on
// one face, results at two times and the histories.
decktest::TestDeck model(double film_type, double film_function) {
    decktest::TestDeck deck = decktest::small_model();
    deck.model.IELTEMP = 1;
    deck.step = {.NSTEP = 8, .NREFORM = 1, .MAXITER = 1, .ISPARE = 0};
    deck.time = {.ISCHEME = 0, .IDT = 0, .TETA = 0.5, .DT = 0.25};
    // Function 1 ramps the held nodes, function 2 is 1 throughout, function
    // 3 is 1 up to t = 0.5, rises to 3 at t = 1 and stays there (function 0
    // is the time itself).
    deck.table.NTIMF = 3;
    deck.tif_rows = {{0.0, 10.0, 1.0, 1.0}, {0.5, 20.0, 1.0, 1.0}, {1.0, 5.0, 1.0, 3.0}, {3.0, 5.0, 1.0, 3.0}};
    deck.nodes[12].ID = 1, deck.nodes[12].IDF = 1, deck.nodes[12].CF = 2.0;
    deck.nodes[13].ID = 1, deck.nodes[13].IDF = 1, deck.nodes[13].CF = 1.0;
    deck.nodes[2].IDF = 1, deck.nodes[2].CF = 0.5;  // a heat flow into node 3
    deck.cvbs.push_back({.I_NO = 1, .CVBS = {2.0, 2.0, film_type, film_function, 0.0, 2e-8, 30.0, 0.0}});
    deck.times = {1.0, 2.0};
    deck.history_elements = {1, 3};
    deck.history_nodes = {1, 14};
    return deck.complete(), deck;
}

TEST(FactorReuseRun, FilesAreTheSameAndOnlyChangedMatricesAreFactored) {
    struct Case {
        const char* name;
        decktest::TestDeck deck;
        std::vector<bool> factored;
    };
    std::vector<Case> cases = {
        {"constant film coefficient", model(1.0, 2.0), {true, false, false, false, false, false, false, false}},
        {"film coefficient of a time function", model(1.0, 3.0),
         {true, false, true, true, false, false, false, false}},
        {"film coefficient following the time", model(1.0, 0.0), {true, true, true, true, true, true, true, true}},
        {"radiation", model(-1.0, 2.0), {true, true, true, true, true, true, true, true}},
    };
    {
        Case c{"new step lengths", model(1.0, 2.0), {true, false, true, false, false, true, false, false}};
        c.deck.time.IDT = 1;
        c.deck.dts = {0.25, 0.5, 0.5, 0.5, 0.25, 0.25, 0.25, 0.25};
        c.deck.complete();
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome kept = run_with(c.deck, true);
        const Outcome every = run_with(c.deck, false);
        EXPECT_EQ(kept.factored, c.factored);
        EXPECT_EQ(every.factored, std::vector<bool>(c.factored.size(), true));
        ASSERT_EQ(kept.files.size(), every.files.size());
        for (const auto& [name, text] : every.files) {
            ASSERT_TRUE(kept.files.contains(name)) << name;
            EXPECT_TRUE(kept.files.at(name) == text) << name << " differs";
        }
        for (const char* result : {"CONTSS.DAT", "DISPLT.DAT", "ELTEMP.DAT", "THSTR.DAT", "THDIS.DAT"}) {
            bool found = false;
            for (const auto& [name, text] : every.files)
                found = found || (fs::path(name).filename() == result && !text.empty());
            EXPECT_TRUE(found) << result;
        }
    }
}

}  // namespace
