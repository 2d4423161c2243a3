// The 2D loads from the solver deck to the temperatures: one unit square
// read by the 2D main program, with a boundary node chain, heat generation,
// prescribed heat flows or a pipe, each against the closed form of a body
// that stays uniform; what the deck's records say reaches the loads routines
// through the model reader's tables.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "solver/core/constants.h"
#include "solver/run_data.h"
#include "solver/work_arrays.h"
#include "tests/solver/deck_builder.h"
#include "tests/solver/solver_run.h"

namespace {

using namespace zolt;
using decktest::TestDeck2D;

// The unit square on nodes 1 (0,0), 2 (1,0), 3 (1,1), 4 (0,1), one element
// of material 1 (k 1000, rho 1, c 1 unless changed), at T0, NSTEP steps of
// DT; two time functions: function 1 is F1 and function 2 is F2 throughout.
TestDeck2D unit_square(double T0, std::int32_t NSTEP, double DT, double F1, double F2) {
    TestDeck2D deck;
    const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (std::int32_t n = 1; n <= 4; ++n) {
        deck.nodes.push_back(
            {.N = n, .ID = 0, .IDF = 0, .X = corners[n - 1][0], .Y = corners[n - 1][1], .T = T0, .CF = 0.0});
    }
    deck.model.IPLANE = 1;
    deck.elements.push_back({.M = 1, .I = {1, 2, 3, 4}, .MATNO = 1, .IDH = 0});
    deck.materials.push_back({.M = 1, .MATFN = 0, .XCON = 1000.0, .SPH = 1.0, .RO = 1.0, .HLAT = {0.0, 0.0, 1e30}});
    deck.step.NSTEP = NSTEP;
    deck.time.DT = DT;
    deck.table.NTIMF = 2;
    deck.tif_rows = {{0.0, F1, F2}, {1.0e6, F1, F2}};
    return deck;
}

// Every node's code, time function and multiplier.
void set_every_node(TestDeck2D& deck, std::int32_t ID, std::int32_t IDF, double CF) {
    for (auto& node : deck.nodes) {
        node.ID = ID;
        node.IDF = IDF;
        node.CF = CF;
    }
}

double run(TestDeck2D& deck) {
    deck.complete();
    deck.write("ZOT2IP.DAT");
    const auto end = decktest::run_solver_2d();
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(end.message, "");
    return MODEL.T(1);
}

void expect_uniform(double T, double tolerance) {
    for (std::int32_t n = 1; n <= 4; ++n) EXPECT_NEAR(MODEL.T(n), T, tolerance) << "node " << n;
}

// A chain all round the square, h = FMC x function 1 = 2 x 1, ambient FMT x
// function 2 = 1 x 100: the two-level recursion T(n+1) = (T(n) + r Ta) / (1 +
// s r), r = h P DT / (rho c A) = 0.8, s = 6 x the single-precision sixth.
TEST(Loads2DDeck, ChainRoundASquare) {
    testsupport::TempRun dir;
    TestDeck2D deck = unit_square(0.0, 8, 0.1, 1.0, 100.0);
    deck.chains.push_back({.rec = {.IDC = 1, .IDFNC = 1, .IDFNT = 2, .NODC = 5, .FMC = 2.0, .FMT = 1.0},
                           .nodes = {1, 2, 3, 4, 1}});
    run(deck);
    double T = 0.0;
    for (int n = 0; n < 8; ++n) T = (T + 0.8 * 100.0) / (1.0 + 6.0 * ONE_SIXTH * 0.8);
    expect_uniform(T, 1e-11);
}

// Heat generation of function 1 = 50 per unit volume into rho c = 10 at DT
// 0.1: +0.5 per step while the material's mean is at most 3.0; the step
// that starts above it adds nothing.  The energy counts seven steps.
TEST(Loads2DDeck, HeatGenerationInItsWindow) {
    testsupport::TempRun dir;
    TestDeck2D deck = unit_square(0.0, 20, 0.1, 50.0, 0.0);
    deck.elements[0].IDH = 1;
    deck.materials[0] = {.M = 1, .MATFN = 0, .XCON = 1.0, .SPH = 5.0, .RO = 2.0, .HLAT = {-1000.0, 3.0, 1e30}};
    run(deck);
    expect_uniform(3.5, 1e-9);
    EXPECT_NEAR(MODEL.HLAT(6, 1), 7 * 50.0 * 0.1, 1e-12);
}

// A heat flow of CF x function 2 = 0.25 x 4 at every node of the square
// (rho c 1): each node's share of the capacity is a quarter, so the body
// rises by 4 x 1 x DT per step.
TEST(Loads2DDeck, PrescribedHeatFlows) {
    testsupport::TempRun dir;
    TestDeck2D deck = unit_square(10.0, 5, 0.1, 1.0, 4.0);
    set_every_node(deck, 0, 2, 0.25);
    run(deck);
    expect_uniform(10.0 + 5 * 4.0 * 0.1, 1e-9);
}

// Every node held at CF x function 1 = 20; a pipe along the bottom edge and
// back up the right one (nodes 1, 2, 3), inlet FMP x function 2 = 80, fluid
// with W = ROL SPHL FVOL = 30: the fluid follows the discrete exponential of
// the march, segment by segment.
TEST(Loads2DDeck, PipeThroughAHeldSquare) {
    testsupport::TempRun dir;
    TestDeck2D deck = unit_square(20.0, 2, 1.0, 1.0, 80.0);
    set_every_node(deck, 1, 1, 20.0);
    deck.fluids.push_back({.J = 1, .FVOL = 2.0, .SPHL = 3.0, .ROL = 5.0, .HCL = 4.0, .DOL = 0.5, .PRL = PI * 0.5});
    deck.pipes.push_back({.rec = {.IDP = 1, .MATP = 1, .IDFNP = 2, .NODP = 3, .FMP = 1.0}, .wall = {1, 2, 3}});
    run(deck);
    expect_uniform(20.0, 1e-12);
    const double a = 4.0 * (PI * 0.5) * 1.0 / 60.0;
    const double ratio = (1.0 - a) / (1.0 + a);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_NEAR(MODEL.T(4 + k), 20.0 + 60.0 * std::pow(ratio, k - 1), 1e-12) << "point " << k;
    }
}

}  // namespace
