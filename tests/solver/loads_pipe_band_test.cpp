// A cooling pipe whose wall nodes lie far apart in the solver's numbering:
// the model reader widens the band to hold each segment's coupling, and the
// run gives the temperatures of the same model numbered so that the pipe's
// wall nodes are neighbours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "solver/run_data.h"
#include "solver/work_arrays.h"
#include "tests/solver/deck_builder.h"
#include "tests/solver/solver_run.h"

namespace {

using decktest::TestDeck;

constexpr int NX = 4;                // hexahedra along the bar
constexpr int NUMNP = 4 * (NX + 1);  // four corners per section

// A bar of NX unit cubes along x at 20 degrees; in the natural numbering node
// 4i + c + 1 is corner c of the section at x = i, so no element spans more
// than 8 numbers.  A pipe fed at 80 runs from corner 0 at x = 0 to corner 0
// at the far end and back to corner 2 at x = 0: wall nodes 1, 17, 3.
// `number` maps a natural node number to the number the deck gives it.
TestDeck bar_with_pipe(const std::vector<std::int32_t>& number) {
    TestDeck deck;
    deck.step = {.NSTEP = 5, .NREFORM = 1, .MAXITER = 1, .ISPARE = 0};
    deck.nodes.resize(NUMNP);
    const double y[4] = {0, 1, 1, 0}, z[4] = {0, 0, 1, 1};
    for (int i = 0; i <= NX; ++i) {
        for (int c = 0; c < 4; ++c) {
            const std::int32_t n = number[static_cast<std::size_t>(4 * i + c + 1)];
            deck.nodes[static_cast<std::size_t>(n - 1)] = {.N = n, .ID = 0, .IDF = 0, .X = double(i), .Y = y[c],
                                                          .Z = z[c], .T = 20.0, .CF = 1.0};
        }
    }
    for (int e = 1; e <= NX; ++e) {
        const int b = 4 * (e - 1), f = 4 * e;  // sections at x = e - 1 and x = e
        const int slots[8] = {f + 3, b + 3, b + 4, f + 4, f + 2, b + 2, b + 1, f + 1};
        solverdeck::ElementRec element{.M = e, .I = {}, .MATNO = 1, .IDH = 0, .ICVB = 0};
        for (int s = 0; s < 8; ++s) element.I[static_cast<std::size_t>(s)] = number[static_cast<std::size_t>(slots[s])];
        deck.elements.push_back(element);
    }
    deck.materials.push_back({.M = 1, .MATFN = 0, .XCON = 1.0, .SPH = 1.0, .RO = 1.0, .HLAT = {0.0, 0.0, 0.0}});
    deck.table.NTIMF = 1;
    deck.tif_rows = {{0.0, 80.0}, {100.0, 80.0}};
    deck.fluids.push_back({.J = 1, .FVOL = 2.0, .SPHL = 3.0, .ROL = 5.0, .HCL = 4.0, .DOL = 0.5, .PRL = 0.5 * zolt::PI});
    deck.pipes.push_back({.rec = {.IDP = 1, .MATP = 1, .IDFNP = 1, .NODP = 3, .FMP = 1.0},
                          .wall = {number[1], number[4 * NX + 1], number[3]}});
    return deck.complete(), deck;
}

std::vector<std::int32_t> natural_numbering() {
    std::vector<std::int32_t> number(NUMNP + 1);
    for (int n = 0; n <= NUMNP; ++n) number[static_cast<std::size_t>(n)] = n;
    return number;
}

struct Temperatures {
    std::int32_t MBAND = 0;
    std::vector<double> T;  // T(1..NUMNP + NPTS)
};

Temperatures run_in_process(const TestDeck& deck) {
    testsupport::TempRun run;
    deck.write("ZOT3IP.DAT");
    const auto end = decktest::run_solver();
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(decktest::end_status(run), "           0\n");
    Temperatures result{zolt::RUNCTL.MBAND, {}};
    for (int k = 1; k <= zolt::RUNCTL.NUMNP + zolt::RUNCTL.NPTS; ++k) result.T.push_back(zolt::MODEL.T(k));
    return result;
}

TEST(PipeBand, FarApartWallNodesWidenTheBandAndGiveTheTemperaturesOfNeighbours) {
    const std::vector<std::int32_t> natural = natural_numbering();
    // The same model with natural nodes 2 and 17 swapped: the wall nodes are
    // 1, 2, 3, neighbours in the numbering.
    std::vector<std::int32_t> neighbours = natural;
    std::swap(neighbours[2], neighbours[4 * NX + 1]);

    const Temperatures far = run_in_process(bar_with_pipe(natural));
    const Temperatures near = run_in_process(bar_with_pipe(neighbours));

    // Segment 1 joins nodes 1 and 17: the elements alone need 8 columns.
    EXPECT_EQ(far.MBAND, 4 * NX + 1);
    ASSERT_EQ(far.T.size(), static_cast<std::size_t>(NUMNP + 3));
    ASSERT_EQ(near.T.size(), far.T.size());
    for (int n = 1; n <= NUMNP; ++n) {
        const double t_far = far.T[static_cast<std::size_t>(n - 1)];
        const double t_near = near.T[static_cast<std::size_t>(neighbours[static_cast<std::size_t>(n)] - 1)];
        EXPECT_NEAR(t_far, t_near, 1e-10) << "natural node " << n;
    }
    for (int k = 1; k <= 3; ++k) {
        EXPECT_NEAR(far.T[static_cast<std::size_t>(NUMNP + k - 1)], near.T[static_cast<std::size_t>(NUMNP + k - 1)],
                    1e-10)
            << "pipe point " << k;
    }
    // The pipe has warmed its wall nodes: the comparison is not of an idle run.
    EXPECT_GT(far.T[0], 21.0);
    EXPECT_GT(far.T[4 * NX], 21.0);
}

// The checked build as a program: the widened band is the one it reports,
// and the pipe's coupling lands inside it.
TEST(PipeBand, CheckedProgramRunsTheFarApartPipe) {
    testsupport::TempRun run;
    bar_with_pipe(natural_numbering()).write("ZOT3IP.DAT");
    const auto result = testsupport::run_program("ZoltT3x", run.work(), run.home());
    EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
    EXPECT_EQ(testsupport::read_file(run.data_dir() / "ZOLTMS.DAT"), "           0\n") << result.out;
    EXPECT_NE(result.out.find(" MBAND        =           17"), std::string::npos) << result.out;
}

}  // namespace
