// Prescribed heat flows and temperatures through whole solver runs of the
// small model (two hexahedra and a wedge), watched after every pass: a
// constant heat flow into the insulated body raises its heat content by the
// flow times the step, and nodes held by a ramping time function follow it
// exactly, between rows, on a row and beyond the table's last row.
#include <gtest/gtest.h>

#include <vector>

#include "solver/solve.h"
#include "solver/work_arrays.h"
#include "tests/solver/deck_builder.h"
#include "tests/solver/solver_run.h"
#include "tests/support/temp_run.h"

namespace {

using zolt::MODEL;

// A solver run of `deck` in-process; `watch` is called after every pass.
void run_watched(const decktest::TestDeck& deck, const std::function<void(const zolt::PassRecord&)>& watch) {
    testsupport::TempRun run;
    deck.write("ZOT3IP.DAT");
    zolt::set_pass_observer(watch);
    const platform::ProgramExit end = decktest::run_solver();
    zolt::set_pass_observer({});
    EXPECT_EQ(end.status, 0) << decktest::end_status(run);
}

struct Scheme {
    std::int32_t ISCHEME, NREFORM;
    std::vector<double> dts;  // time steps read after each step (IDT 1); empty: constant
};

// Heat content of the small model, rho c = 2, at the temperatures T: the sum
// over the nodes of the capacity matrix's column sums times the temperatures,
// which conduction inside an insulated body leaves alone.  The capacity is
// the one the solver integrated (kept packed in DAAA in in-core mode): the
// stored single-precision triangle rule makes the wedge's differ from V/6
// by about 1e-7, which would hide a balance exact to rounding.
double heat_content(platform::View1<double> T) {
    const double rho_c = 2.0;
    double content = 0.0;
    for (int e = 1; e <= 3; ++e) {
        for (int j = 1; j <= 8; ++j) {
            for (int k = 1; k <= j; ++k) {
                const std::int32_t nj = MODEL.IX(j, e), nk = MODEL.IX(k, e);
                if (nj <= 0 || nk <= 0) continue;
                const double coupling = MODEL.DAAA(j * (j - 1) / 2 + k, e);
                content += coupling * (k == j ? T(nj) : T(nj) + T(nk));
            }
        }
    }
    return rho_c * content;
}

// Flows 3 x 2 into node 1 and -1 x 2 out of node 15: a net 4 into the body.
TEST(NodalLoadsRun, ConstantHeatFlowRaisesTheHeatContentByFlowTimesStep) {
    const Scheme schemes[] = {
        {0, 1, {}},
        {0, 3, {}},
        {1, 1, {}},
        {0, 1, {0.5, 0.125, 1.0, 0.25}},
        {1, 1, {0.5, 0.125, 1.0, 0.25}},
    };
    constexpr double kFlow = 4.0;
    for (const Scheme& scheme : schemes) {
        SCOPED_TRACE(testing::Message() << "ISCHEME " << scheme.ISCHEME << " NREFORM " << scheme.NREFORM
                                        << " steps read " << scheme.dts.size());
        decktest::TestDeck deck = decktest::small_model();
        deck.model.INCORE = 1;
        deck.materials[0].RO = 1.0;
        deck.materials[0].SPH = 2.0;
        deck.step = {.NSTEP = 5, .NREFORM = scheme.NREFORM, .MAXITER = 1, .ISPARE = 0};
        deck.time = {.ISCHEME = scheme.ISCHEME, .IDT = scheme.dts.empty() ? 0 : 1, .TETA = 0.5, .DT = 0.25};
        deck.dts = scheme.dts;
        deck.table.NTIMF = 1;
        deck.tif_rows = {{0.0, 2.0}, {100.0, 2.0}};
        deck.nodes[0].IDF = 1, deck.nodes[0].CF = 3.0;
        deck.nodes[14].IDF = 1, deck.nodes[14].CF = -1.0;
        deck.complete();

        double last_time = 0.0;
        int steps = 0;
        run_watched(deck, [&](const zolt::PassRecord& pass) {
            if (pass.NNN == 1) {
                // the capacity adds up to rho c V of the body, 2 x 2.5
                std::vector<double> ones(16, 1.0);
                EXPECT_NEAR(heat_content({ones.data(), 16, "ones"}), 5.0, 1e-6);
            }
            // One pass per step: T_OLD holds the temperatures before the step.
            const double dt = pass.TNOW - last_time;
            EXPECT_NEAR(heat_content(MODEL.T) - heat_content(MODEL.T_OLD), kFlow * dt, 1e-12)
                << "step " << pass.NNN;
            last_time = pass.TNOW;
            ++steps;
        });
        EXPECT_EQ(steps, 5);
    }
}

// Node 13 held at 2 f(t) and node 14 at f(t), f through the rows (0, 10),
// (0.5, 20), (1.1, 5): with DT 0.25 the steps land between rows 1 and 2, on
// row 2, twice between rows 2 and 3, and twice beyond the last row, where f
// holds its last value.
TEST(NodalLoadsRun, TemperatureRampIsFollowedAtEveryStep) {
    const double expected[] = {15.0, 20.0, 13.75, 7.5, 5.0, 5.0};
    const Scheme schemes[] = {{0, 1, {}}, {0, 4, {}}, {1, 1, {}}};
    for (const Scheme& scheme : schemes) {
        SCOPED_TRACE(testing::Message() << "ISCHEME " << scheme.ISCHEME << " NREFORM " << scheme.NREFORM);
        decktest::TestDeck deck = decktest::small_model();
        deck.step = {.NSTEP = 6, .NREFORM = scheme.NREFORM, .MAXITER = 1, .ISPARE = 0};
        deck.time = {.ISCHEME = scheme.ISCHEME, .IDT = 0, .TETA = 0.5, .DT = 0.25};
        deck.table.NTIMF = 1;
        deck.tif_rows = {{0.0, 10.0}, {0.5, 20.0}, {1.1, 5.0}};
        deck.nodes[12].ID = 1, deck.nodes[12].IDF = 1, deck.nodes[12].CF = 2.0;
        deck.nodes[13].ID = 1, deck.nodes[13].IDF = 1, deck.nodes[13].CF = 1.0;
        deck.complete();

        int steps = 0;
        run_watched(deck, [&](const zolt::PassRecord& pass) {
            ASSERT_LE(pass.NNN, 6);
            EXPECT_DOUBLE_EQ(pass.TNOW, 0.25 * pass.NNN);
            const double f = expected[pass.NNN - 1];
            EXPECT_DOUBLE_EQ(MODEL.T(13), 2.0 * f) << "step " << pass.NNN;
            EXPECT_DOUBLE_EQ(MODEL.T(14), f) << "step " << pass.NNN;
            ++steps;
        });
        EXPECT_EQ(steps, 6);
    }
}

}  // namespace
