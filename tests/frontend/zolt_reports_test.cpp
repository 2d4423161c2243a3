// What the runner says when a program ends, and what it leaves in the
// project: a program that exits non-zero or is ended by a signal has failed
// whatever its status file says; the failure line says how it ended and
// what its status file holds, then comes its own message; the previous
// result files are named as kept only when there were some, and a failed
// solver's own files never stay behind; a mesh listing only is the orderly
// end it is, with nothing left that reads as this run's results.  Stand-in
// programs beside a copy of the runner play the 3D programs.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/frontend/zolt_run.h"
#include "tests/support/temp_run.h"

namespace {

namespace fs = std::filesystem;
using testsupport::read_file;
using testsupport::TempRun;
using zoltrun::ends_well;
using zoltrun::results_in;
using zoltrun::stand_in;
using zoltrun::writes_status;

const char* const kPrograms[] = {"RzoltT3", "KurvoT3i", "ZoltT3i"};

// The three stand-ins: each ends well unless `scripts` gives its own body and
// exit status; any program after a failing one would mark ../started.
fs::path setting(const TempRun& run, const std::map<std::string, std::pair<std::string, int>>& scripts) {
    std::map<std::string, std::string> stand_ins;
    for (const char* program : kPrograms) {
        const auto own = scripts.find(program);
        stand_ins[program] = own != scripts.end() ? stand_in(program, own->second.first, own->second.second)
                                                  : stand_in(program, ends_well(program) + "; touch ../started." + program);
    }
    return zoltrun::stand_in_setting(run, "slab", stand_ins);
}

testsupport::RunResult run_slab(const TempRun& run, const fs::path& zolt) {
    return zoltrun::run_zolt(run, "run '" + (run.project() / "slab.prj").string() + "'", zolt);
}

// ---- How a failed program ended -------------------------------------------------------

struct FailureCase {
    const char* name;
    const char* program;  // the program that fails
    const char* body;     // its stand-in's body
    int exit_status;
    std::vector<const char*> said;  // what zolt's standard error must hold
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

const FailureCase kFailures[] = {
    // A status 0 written before a file could not be completed: the exit status decides.
    {"SolverExitsNonZeroOverItsStatusZero", "ZoltT3i",
     "echo 0 > \"$ZOLT_HOME/QV/QVDATA/ZOLTMS.DAT\"; echo cut > ../THPWD.DAT\n"
     "echo '*** File error on channel 15, file ..\\THPWD.DAT: cannot write (No space left on device)' >&2",
     2,
     {"zolt: the solver ZoltT3i failed: exit status 2, although ZOLTMS.DAT holds status 0\n",
      "zolt: no MESSAGE.INP was written; the program's first fault:\n"
      "  *** File error on channel 15, file ..\\THPWD.DAT: cannot write (No space left on device)\n"}},
    // The solver's own error stop: exit status 0, status 1 and its message lines.
    {"SolverErrorStop", "ZoltT3i",
     "echo 1 > \"$ZOLT_HOME/QV/QVDATA/ZOLTMS.DAT\"; printf '1\\n NEGATIVE VOLUME IN ELEMENT NO :     12\\n' > MESSAGE.INP\n"
     "echo ' PROGRAM IS TERMINATED DUE TO ERROR '",
     0,
     {"zolt: the solver ZoltT3i failed: exit status 0, status 1 in ZOLTMS.DAT\n",
      "   NEGATIVE VOLUME IN ELEMENT NO :     12\n"}},
    {"SolverEndedBySignal", "ZoltT3i", "kill -9 $$", 0,
     {"zolt: the solver ZoltT3i failed: ended by signal 9 (Killed), no status written in ZOLTMS.DAT\n",
      "zolt: no MESSAGE.INP was written\n"}},
    // The runner makes the solver's status file empty before the solver starts: left empty, no status was written.
    {"StatusFileLeftEmpty", "ZoltT3i", ": > \"$ZOLT_HOME/QV/QVDATA/ZOLTMS.DAT\"", 2,
     {"zolt: the solver ZoltT3i failed: exit status 2, no status written in ZOLTMS.DAT\n"}},
    {"StatusFileCut", "ZoltT3i", "printf ' ' > \"$ZOLT_HOME/QV/QVDATA/ZOLTMS.DAT\"", 2,
     {"zolt: the solver ZoltT3i failed: exit status 2, ZOLTMS.DAT holds no status (empty or cut)\n"}},
    {"PreprocessorStatusFileLeftEmpty", "KurvoT3i", ": > \"$ZOLT_HOME/QV/QVDATA/KURVO.DAT\"", 2,
     {"zolt: the preprocessor KurvoT3i failed: exit status 2, KURVO.DAT holds no status (empty or cut)\n"}},
    // A missing required file: the file layer's end, with or without a status.
    {"PreprocessorWithoutStatus", "KurvoT3i",
     "echo '*** File error on channel 5, file MESSAGE.TMP: the file does not exist' >&2", 2,
     {"zolt: the preprocessor KurvoT3i failed: exit status 2, no status written in KURVO.DAT\n",
      "  *** File error on channel 5, file MESSAGE.TMP: the file does not exist\n"}},
    // A stop code beyond the exit status's 8 bits, as its STOP line gives it.
    {"ReaderStop1111", "RzoltT3",
     "echo 1 > \"$ZOLT_HOME/QV/QVDATA/RZOLT.DAT\"; echo ' END OF FILE REACHED TOO EARLY IN slab.msh'\n"
     "echo 'STOP 1111' >&2",
     1111 % 256,
     {"zolt: the input reader RzoltT3 failed: stop code 1111 (exit status 87), status 1 in RZOLT.DAT\n"}},
    // Status 2 and stop code 1 are the preprocessor's mesh listing, nothing else.
    {"StatusTwoFromTheInputReader", "RzoltT3", "echo 2 > \"$ZOLT_HOME/QV/QVDATA/RZOLT.DAT\"", 1,
     {"zolt: the input reader RzoltT3 failed: exit status 1, status 2 in RZOLT.DAT\n"}},
    {"StatusTwoWithExitZero", "KurvoT3i", "echo 2 > \"$ZOLT_HOME/QV/QVDATA/KURVO.DAT\"", 0,
     {"zolt: the preprocessor KurvoT3i failed: exit status 0, status 2 in KURVO.DAT\n"}},
};

class ZoltFailureReport : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ZoltFailureReport, SaysHowTheProgramEndedAndStopsTheRun) {
    const FailureCase& c = GetParam();
    TempRun run;
    const fs::path zolt = setting(run, {{c.program, {c.body, c.exit_status}}});
    const testsupport::RunResult result = run_slab(run, zolt);
    EXPECT_EQ(result.exit_status, 1) << result.out << result.err;
    for (const char* line : c.said) {
        EXPECT_NE(result.err.find(line), std::string::npos) << line << "\n" << result.err;
    }
    EXPECT_EQ(result.err.find("stop code 0"), std::string::npos) << result.err;
    EXPECT_EQ(result.out.find("zolt: results in"), std::string::npos) << result.out;
    // No program after the failing one runs, and no stale status passed for a fresh one.
    bool after = false;
    for (const char* program : kPrograms) {
        if (after) {
            EXPECT_FALSE(fs::exists(run.project() / ("started." + std::string(program)))) << program;
        }
        after = after || c.program == std::string(program);
    }
    EXPECT_FALSE(fs::exists(run.project() / "stale.txt")) << read_file(run.project() / "stale.txt");
    // A status never written leaves no status file, as before the runner made the solver's empty for it.
    for (const char* line : c.said) {
        if (std::string(line).find("no status written in ZOLTMS.DAT") != std::string::npos) {
            EXPECT_FALSE(fs::exists(run.data_dir() / "ZOLTMS.DAT"));
        }
    }
    // A first run's failed solver leaves no result file of its own.
    EXPECT_TRUE(results_in(run.project()).empty());
    EXPECT_EQ(result.err.find("previous result files are kept"), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(Ends, ZoltFailureReport, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The result files after a failed solver --------------------------------------------

struct AfterFailureCase {
    const char* name;
    bool previous_run;           // a run that ended well came before
    const char* failed_writes;   // the result files the failed solver begins
    const char* said;            // zolt's line on the result files; "" when none
    const char* never_said;
};
void PrintTo(const AfterFailureCase& c, std::ostream* os) { *os << c.name; }

const AfterFailureCase kAfterFailure[] = {
    {"FirstRunWithPartialFiles", false, "echo second > ../DISPLT.DAT; : > ../THDIS.DAT",
     "zolt: this run's partial result files are removed (DISPLT.DAT, THDIS.DAT)\n", "previous result files"},
    {"FirstRunWithoutFiles", false, "true", "", "result files"},
    {"RerunWithPartialFiles", true, "echo second > ../DISPLT.DAT; : > ../THDIS.DAT",
     "zolt: the previous result files are kept; this run's partial ones are removed\n", "partial result files"},
    {"RerunWithoutFiles", true, "true", "zolt: the previous result files are kept\n", "partial"},
};

class ZoltResultsAfterFailure : public ::testing::TestWithParam<AfterFailureCase> {};

TEST_P(ZoltResultsAfterFailure, ProjectHoldsExactlyWhatItHeldBefore) {
    const AfterFailureCase& c = GetParam();
    TempRun run;
    const std::string first = ends_well("ZoltT3i") + "; echo first > ../DISPLT.DAT; echo first > ../CONTSS.DAT";
    fs::path zolt = setting(run, {{"ZoltT3i", {first, 0}}});
    if (c.previous_run) {
        ASSERT_EQ(run_slab(run, zolt).exit_status, 0);
    }
    const auto before = results_in(run.project());
    run.write(run.root() / "bin" / "ZoltT3i",
              stand_in("ZoltT3i", std::string(c.failed_writes) + "; " + writes_status("ZoltT3i", 1)));
    const testsupport::RunResult result = run_slab(run, zolt);
    EXPECT_EQ(result.exit_status, 1) << result.err;
    if (*c.said) {
        EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
    }
    EXPECT_EQ(result.err.find(c.never_said), std::string::npos) << result.err;
    EXPECT_EQ(results_in(run.project()), before);
    EXPECT_FALSE(fs::exists(run.project() / "work" / "PreviousResults.tmp"));
}

INSTANTIATE_TEST_SUITE_P(Runs, ZoltResultsAfterFailure, ::testing::ValuesIn(kAfterFailure),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The mesh listing only ---------------------------------------------------------------

const std::string kMeshListing = writes_status("KurvoT3i", 2) + "; echo listing > PlotMesh.Mes";

// The preprocessor's status 2 and stop code 1: the run ends well after it,
// the solver never starts, the solver's stale status 0 is gone, and the
// previous run's result files leave the project for work/PreviousResults.
TEST(ZoltMeshListing, EndsWellWithTheListingAndLeavesNoResultsOfThisRun) {
    TempRun run;
    const std::string first = ends_well("ZoltT3i") + "; echo first > ../DISPLT.DAT; echo first > ../ELTEMP.DAT";
    const fs::path zolt = setting(run, {{"ZoltT3i", {first, 0}}});
    ASSERT_EQ(run_slab(run, zolt).exit_status, 0);
    const auto previous = results_in(run.project());
    ASSERT_EQ(previous.size(), 2U);
    run.write(run.data_dir() / "ZOLTMS.DAT", "0\n");  // as a front end would find it after the previous run
    run.write(run.root() / "bin" / "KurvoT3i", stand_in("KurvoT3i", kMeshListing, 1));
    run.write(run.root() / "bin" / "ZoltT3i", stand_in("ZoltT3i", "touch ../started.ZoltT3i"));

    const testsupport::RunResult result = run_slab(run, zolt);
    EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
    const fs::path work = run.project() / "work";
    EXPECT_NE(result.out.find("zolt: mesh listing only, as card 2.1 asks: the listing is in " +
                              (work / "PlotMesh.Mes").string() + "; the solver is not run\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("zolt: the previous run's result files are moved to " +
                              (work / "PreviousResults").string() + " (ELTEMP.DAT, DISPLT.DAT)\n"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(result.out.find("zolt: results in"), std::string::npos) << result.out;
    EXPECT_EQ(result.err.find("failed"), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(run.project() / "started.ZoltT3i"));
    EXPECT_FALSE(fs::exists(run.data_dir() / "ZOLTMS.DAT"));
    EXPECT_TRUE(results_in(run.project()).empty());
    EXPECT_EQ(results_in(work / "PreviousResults"), previous);
    EXPECT_FALSE(fs::exists(work / "PreviousResults" / "SetAside.txt"));
    EXPECT_FALSE(fs::exists(work / "PreviousResults.tmp"));

    // A second listing has no results to move: the kept ones stay.
    const testsupport::RunResult again = run_slab(run, zolt);
    EXPECT_EQ(again.exit_status, 0) << again.err;
    EXPECT_EQ(again.out.find("moved"), std::string::npos) << again.out;
    EXPECT_EQ(results_in(work / "PreviousResults"), previous);

    // A run's results after it: the next listing puts them in place of the kept ones.
    run.write(run.root() / "bin" / "KurvoT3i", stand_in("KurvoT3i", ends_well("KurvoT3i")));
    run.write(run.root() / "bin" / "ZoltT3i", stand_in("ZoltT3i", ends_well("ZoltT3i") + "; echo second > ../THDIS.DAT"));
    ASSERT_EQ(run_slab(run, zolt).exit_status, 0);
    run.write(run.root() / "bin" / "KurvoT3i", stand_in("KurvoT3i", kMeshListing, 1));
    const testsupport::RunResult third = run_slab(run, zolt);
    EXPECT_EQ(third.exit_status, 0) << third.err;
    EXPECT_NE(third.out.find("zolt: the previous run's result files are moved to " +
                             (work / "PreviousResults").string() + " (THDIS.DAT)\n"),
              std::string::npos)
        << third.out;
    EXPECT_EQ(results_in(work / "PreviousResults"), (std::map<std::string, std::string>{{"THDIS.DAT", "second\n"}}));
    EXPECT_TRUE(results_in(run.project()).empty());
    for (const char* folder : {"PreviousResults.tmp", "PreviousResults.drop"})
        EXPECT_FALSE(fs::exists(work / folder)) << folder;
}

// The real programs: the slab with card 2.1 asking for the mesh listing only.
TEST(ZoltMeshListing, TheSlabListedOnly) {
    TempRun run;
    zoltrun::copy_example("slab", run.project());
    const fs::path model = run.project() / "slab.mod";
    std::string text = read_file(model);
    const std::string card = "* 2.1  INCORE  renumber  IBATCH  IELTEMP  spare\n1 1 0 1 0\n";
    const auto at = text.find(card);
    ASSERT_NE(at, std::string::npos) << text.substr(0, 200);
    text.replace(at, card.size(), "* 2.1  INCORE  renumber  IBATCH  IELTEMP  spare\n1 1 2 1 0\n");
    run.write(model, text);
    const testsupport::RunResult result =
        zoltrun::run_zolt(run, "run '" + (run.project() / "slab.prj").string() + "'", zoltrun::zolt_exe());
    EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("zolt: mesh listing only"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("running the solver"), std::string::npos) << result.out;
    EXPECT_EQ(testsupport::read_status(run.data_dir() / "KURVO.DAT"), 2);
    EXPECT_FALSE(fs::exists(run.data_dir() / "ZOLTMS.DAT"));
    EXPECT_TRUE(fs::exists(run.project() / "work" / "PlotMesh.Mes"));
    EXPECT_TRUE(results_in(run.project()).empty());
}

}  // namespace
