// Every result file of one small run through ZoltT3i, byte for byte.
//
// Seven separate unit cubes, each its own material, start at -0.7 and are
// insulated.  Cubes 1, 3, 6 generate 50 and cubes 2, 5, 7 generate 20 per
// unit volume (rho c = 10), so with DT 0.1 they warm by 0.5 and 0.2 a step;
// cube 4 generates nothing and its nodes are held by time function 3, which
// falls from 0.45 by 3 per unit time.  Element 8 is inactive, shares cube 4's
// nodes and would generate, so material 4 has no heating volume.  The
// expected texts are the records of the result files written out by hand.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/solver/deck_builder.h"
#include "tests/support/temp_run.h"

namespace {

using testsupport::lines_of;
using testsupport::read_file;

constexpr int kCubes = 7;
constexpr int kHeldCube = 4;

// The time function of cube e's heating (0: none).
int heating_of(int e) { return (e == 1 || e == 3 || e == 6) ? 1 : (e == kHeldCube ? 0 : 2); }

decktest::TestDeck heated_cubes() {
    decktest::TestDeck deck;
    deck.title = "SEVEN HEATED CUBES";
    deck.model.IELTEMP = 1;
    deck.step = {.NSTEP = 5, .NREFORM = 1, .MAXITER = 1, .ISPARE = 0};
    deck.time = {.ISCHEME = 0, .IDT = 0, .TETA = 0.5, .DT = 0.1};
    deck.times = {0.3};
    deck.history = {.N_HPRT = 0, .N_HPM = 0, .NHSTEP = 1};
    deck.history_elements = {1, kHeldCube};
    deck.history_nodes = {1, 25};
    deck.table.NTIMF = 3;
    deck.tif_rows = {{0.0, 50.0, 20.0, 0.45}, {1000.0, 50.0, 20.0, 0.45 - 3000.0}};
    const double cx[4] = {0, 1, 1, 0}, cy[4] = {0, 0, 1, 1};
    for (int b = 0; b < kCubes; ++b) {
        const bool held = b + 1 == kHeldCube;
        for (int l = 0; l < 8; ++l) {
            deck.nodes.push_back({.N = 8 * b + l + 1, .ID = held ? 1 : 0, .IDF = held ? 3 : 0,
                                  .X = 2.0 * b + cx[l % 4], .Y = cy[l % 4], .Z = l < 4 ? 0.0 : 1.0,
                                  .T = held ? 0.45 : -0.7, .CF = held ? 1.0 : 0.0});
        }
        // slots 1-4 on the upper face, counter-clockwise seen from above
        const std::array<std::int32_t, 8> slots = {8 * b + 5, 8 * b + 6, 8 * b + 7, 8 * b + 8,
                                                   8 * b + 1, 8 * b + 2, 8 * b + 3, 8 * b + 4};
        deck.elements.push_back({.M = b + 1, .I = slots, .MATNO = b + 1, .IDH = heating_of(b + 1), .ICVB = 0});
        deck.materials.push_back(
            {.M = b + 1, .MATFN = 0, .XCON = 1.0, .SPH = 5.0, .RO = 2.0, .HLAT = {0.0, 0.0, 0.2}});
    }
    const std::int32_t h = 8 * (kHeldCube - 1);
    deck.elements.push_back({.M = -8, .I = {h + 5, h + 6, h + 7, h + 8, h + 1, h + 2, h + 3, h + 4}, .MATNO = 4,
                             .IDH = 1, .ICVB = 0});
    return deck.complete();
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

class ResultRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        run_ = new testsupport::TempRun;
        heated_cubes().write((run_->work() / "ZOT3IP.DAT").string());
        // NPC, then the freeze window, then the thaw window.
        run_->write(run_->project() / "Phase_Change_Info.inp", "1\n0.0 10.0\n0.0 0.35\n");
        const auto result = testsupport::run_program("ZoltT3i", run_->work(), run_->home());
        ASSERT_EQ(result.exit_status, 0) << result.out << result.err;
    }
    static void TearDownTestSuite() {
        delete run_;
        run_ = nullptr;
    }
    static std::string file(const char* name) { return read_file(run_->project() / name); }

    static testsupport::TempRun* run_;
};
testsupport::TempRun* ResultRun::run_ = nullptr;

// The report at step 2 covers step 1 (0.1 of time), the one at step 4 steps
// 2 and 3; the mean temperature is the one each last report step started from.
TEST_F(ResultRun, HeatGenerationReport) {
    EXPECT_EQ(file("THPWD.DAT"),
              "  Number of Heat Generation Materials   \n"
              "    6\n"
              "  Heat Generation Material Numbers      \n"
              "    1    2    3    5    6\n"
              "    7\n"
              "*                                       \n"
              "  Mulication Factors :                  \n"
              "  Time                                  \n"
              "    1.0                                 \n"
              "  Temperature                           \n"
              "    1.0                                 \n"
              "  Power Density                         \n"
              "    0.27778                             \n"
              "  Total Energy                          \n"
              "    1.0e-06                             \n"
              "*                                       \n"
              "   First Plot Labels :                  \n"
              "   Average Temperature Time History     \n"
              "   Per Each Material                    \n"
              "   Time ( Hour )                        \n"
              "   Average Temperature ( Deg. C )       \n"
              "*                                       \n"
              "   Second Plot Labels :                 \n"
              "   Average Power Density Time History   \n"
              "   Per Each Material                    \n"
              "   Time ( Hour )                        \n"
              "   Power Density ( W/Cm^3 )             \n"
              "*                                       \n"
              "   Third Plot Labels :                  \n"
              "   Total Energy Time History            \n"
              "   Per Each Material                    \n"
              "   Time ( Hour )                        \n"
              "   Total Energy ( MJ )                  \n"
              " *                                      \n"
              "  TIME    \n"
              "  MATNO           TAVG          PAVG          ETOT\n"
              "  0.20000E+00\n"
              "      1   -0.70000E+00   0.50000E+02   0.50000E+01\n"
              "      2   -0.70000E+00   0.20000E+02   0.20000E+01\n"
              "      3   -0.70000E+00   0.50000E+02   0.50000E+01\n"
              "      5   -0.70000E+00   0.20000E+02   0.20000E+01\n"
              "      6   -0.70000E+00   0.50000E+02   0.50000E+01\n"
              "      7   -0.70000E+00   0.20000E+02   0.20000E+01\n"
              "  0.40000E+00\n"
              "      1    0.30000E+00   0.50000E+02   0.15000E+02\n"
              "      2   -0.30000E+00   0.20000E+02   0.60000E+01\n"
              "      3    0.30000E+00   0.50000E+02   0.15000E+02\n"
              "      5   -0.30000E+00   0.20000E+02   0.60000E+01\n"
              "      6    0.30000E+00   0.50000E+02   0.15000E+02\n"
              "      7   -0.30000E+00   0.20000E+02   0.60000E+01\n");
}

// Cube 1 thaws at step 2 (inside the thaw window), the 0.2-a-step cubes only
// at step 4 (outside it); the held cube freezes at step 2; the inactive
// element neither freezes nor thaws.
TEST_F(ResultRun, FreezeAndThawTimes) {
    EXPECT_EQ(file("Phase_Change_Info.out"),
              " Element   Frozen Time    Thawed Time \n"
              "      1    0.00000E+00    0.20000E+00\n"
              "      2    0.00000E+00    0.00000E+00\n"
              "      3    0.00000E+00    0.20000E+00\n"
              "      4    0.20000E+00    0.00000E+00\n"
              "      5    0.00000E+00    0.00000E+00\n"
              "      6    0.00000E+00    0.20000E+00\n"
              "      7    0.00000E+00    0.00000E+00\n"
              "      8    0.00000E+00    0.00000E+00\n");
}

// Each step's first pass reports the temperatures of the step before; the
// element history carries the stream's own power density since its last
// report, and zeros for the material without heating volume.
TEST_F(ResultRun, Histories) {
    EXPECT_EQ(file("THSTR.DAT"),
              "    0.100000E+00\n"
              "       1  -0.7000E+00   0.0000E+00   0.0000E+00   0.0000E+00\n"
              "       4   0.4500E+00   0.0000E+00   0.0000E+00   0.0000E+00\n"
              "    0.200000E+00\n"
              "       1  -0.2000E+00  -0.7000E+00   0.5000E+02   0.5000E+01\n"
              "       4   0.1500E+00   0.0000E+00   0.0000E+00   0.0000E+00\n"
              "    0.300000E+00\n"
              "       1   0.3000E+00  -0.2000E+00   0.5000E+02   0.1000E+02\n"
              "       4  -0.1500E+00   0.0000E+00   0.0000E+00   0.0000E+00\n"
              "    0.400000E+00\n"
              "       1   0.8000E+00   0.3000E+00   0.5000E+02   0.1500E+02\n"
              "       4  -0.4500E+00   0.0000E+00   0.0000E+00   0.0000E+00\n"
              "    0.500000E+00\n"
              "       1   0.1300E+01   0.8000E+00   0.5000E+02   0.2000E+02\n"
              "       4  -0.7500E+00   0.0000E+00   0.0000E+00   0.0000E+00\n");
    EXPECT_EQ(file("THDIS.DAT"),
              "    0.100000E+00\n"
              "       1  -0.7000E+00\n"
              "      25   0.4500E+00\n"
              "    0.200000E+00\n"
              "       1  -0.2000E+00\n"
              "      25   0.1500E+00\n"
              "    0.300000E+00\n"
              "       1   0.3000E+00\n"
              "      25  -0.1500E+00\n"
              "    0.400000E+00\n"
              "       1   0.8000E+00\n"
              "      25  -0.4500E+00\n"
              "    0.500000E+00\n"
              "       1   0.1300E+01\n"
              "      25  -0.7500E+00\n");
}

// The output time 0.3 is met at step 3 and shows the temperatures after step
// 2: 0.3 and -0.3 in the heated cubes, -0.15 in the held one.
const char* const kCubeTemperature[kCubes] = {" 0.3000E+00", "-0.3000E+00", " 0.3000E+00", "-0.1500E+00",
                                              "-0.3000E+00", " 0.3000E+00", "-0.3000E+00"};

TEST_F(ResultRun, ElementAndNodeBlocks) {
    EXPECT_EQ(file("CONTSS.DAT"),
              "\f\n"
              "\n"
              "  Element Temperatures\n"
              "      at Time =  0.300000E+00\n"
              "\n"
              "\n"
              "\n"
              "  ELEMENT        TEMP\n"
              "  NUMBER \n"
              "\n"
              "       1   0.3000E+00\n"
              "       2  -0.3000E+00\n"
              "       3   0.3000E+00\n"
              "       4  -0.1500E+00\n"
              "       5  -0.3000E+00\n"
              "       6   0.3000E+00\n"
              "       7  -0.3000E+00\n"
              "       8   0.0000E+00\n");

    std::vector<std::string> displt = {
        "\f",
        "",
        "  Nodal Temperatures and Heat Flux per Unit Area",
        "      at Time =  0.300000E+00",
        "",
        "",
        "",
        "  NODE          NODAL              HEAT FLUX PER UNIT AREA  ",
        "  NUMBER  TEMPERATURE           qx           qy           qz",
        "",
    };
    // Uniform cubes: every flux component is below the floor, a positive zero.
    for (int n = 1; n <= 8 * kCubes; ++n) {
        char node[9];
        std::snprintf(node, sizeof node, "%8d", n);
        displt.push_back(std::string(node) + "  " + kCubeTemperature[(n - 1) / 8] +
                         "   0.0000E+00   0.0000E+00   0.0000E+00");
    }
    EXPECT_EQ(file("DISPLT.DAT"), joined(displt));
}

TEST_F(ResultRun, ElementTemperatureFileForTheFollowOnAnalysis) {
    std::vector<std::string> eltemp = {
        "SEVEN HEATED CUBES                               ",
        " Matno Model                                                 ",
        "              T_o         E_da                               ",
        "              E_u         V_u         E_f         V_f        ",
        " For Model=1  Alpha_c                                        ",
        " For Model=2  Strain_m    dT_o                               ",
        " For Model=3  RateN_m     T_m         g_T         Z_eta      ",
        "   1       1                                                 ",
        "              0.0         0.9                                ",
        "              1120.       0.3         20811.      0.3        ",
        "              70.e-06                                        ",
        "   2       2                                                 ",
        "              0.0         0.9                                ",
        "              1120.       0.3         20811.      0.3        ",
        "              0.0905      0.5                                ",
        "   3       3                                                 ",
        "              0.0         0.9                                ",
        "              1120.       0.3         20811.      0.3        ",
        "              6.02e-05   -0.87        100.        0.6        ",
        "  -1       0                                                 ",
        "              0.0         0.0                                ",
        "              0.0         0.0         0.0         0.0        ",
        " Time        ",
        "  0.30000E+00",
        " NELNO MN  Ttop        Tbot        T,x         T,y         T,z",
    };
    // Active elements only; the centre gradients of uniform cubes are zero.
    for (int e = 1; e <= kCubes; ++e) {
        char head[16];
        std::snprintf(head, sizeof head, "%6d %2d", e, e);
        const std::string t = kCubeTemperature[e - 1];
        eltemp.push_back(std::string(head) + " " + t + " " + t + "  0.0000E+00  0.0000E+00  0.0000E+00");
    }
    eltemp.push_back("    -1  0  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00");
    eltemp.push_back(" Time        ");
    eltemp.push_back(" -0.10000E+01");
    EXPECT_EQ(file("ELTEMP.DAT"), joined(eltemp));
}

}  // namespace
