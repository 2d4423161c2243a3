// The block example run end to end through the runner, checked against a heat
// balance and the physics its README describes: the heat the steel loses in
// one step equals the heat the water carries off plus the convection and
// radiation losses, all computed here from the written temperatures, less the
// heat its induction heating generates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/frontend/zolt_run.h"
#include "tests/support/temp_run.h"

namespace {

using testsupport::read_file;
using testsupport::TempRun;
using Temperatures = std::map<int, double>;

// The example's mesh (examples/block/make_mesh.py): 6 x 4 x 4 hexahedra over
// 0.3 x 0.1 x 0.1 m, nodes numbered with z fastest, then y, then x.
constexpr int NX = 6, NY = 4, NZ = 4;
constexpr double DX = 0.3 / NX, DY = 0.1 / NY, DZ = 0.1 / NZ;
int node(int i, int j, int k) { return 1 + i * (NY + 1) * (NZ + 1) + j * (NZ + 1) + k; }
bool on_pipe(int n) {
    for (int i = 0; i <= NX; ++i)
        if (n == node(i, NY / 2, NZ / 2)) return true;
    return false;
}

// The model's data: steel, air, surroundings, water.
constexpr double kRhoC = 7800.0 * 500.0;                 // J/(m3 K)
constexpr double kAmbient = 20.0, kInlet = 15.0;         // C
constexpr double kTopFilm = 25.0, kEndFilm = 10.0;       // W/(m2 K)
constexpr double kEmissivitySigma = 0.8 * 5.670374e-8;   // W/(m2 K4)
constexpr double kWaterFlow = 1000.0 * 4186.0 * 2.0e-6;  // heat-capacity flow, W/K
constexpr double kStep = 30.0;                           // s
constexpr double kHeating = 5000.0;                      // W/m3, every element, always on
constexpr double kVolume = 0.3 * 0.1 * 0.1;              // m3

double face_mean(const Temperatures& T, int a, int b, int c, int d) { return (T.at(a) + T.at(b) + T.at(c) + T.at(d)) / 4.0; }

struct Losses {
    double top = 0, bottom = 0, ends = 0, water = 0;
    double total() const { return top + bottom + ends + water; }
};

// The heat flows out of the block, in W, at the nodal temperatures T: each
// face's mean temperature (the integral of the bilinear temperature over a
// rectangle) times its area and film coefficient; radiation with the face
// mean in kelvin; the water's heat-capacity flow times its warming.
Losses losses(const Temperatures& T) {
    Losses out;
    for (int i = 0; i < NX; ++i) {
        for (int j = 0; j < NY; ++j) {
            const double top = face_mean(T, node(i, j, NZ), node(i + 1, j, NZ), node(i, j + 1, NZ), node(i + 1, j + 1, NZ));
            const double bottom = face_mean(T, node(i, j, 0), node(i + 1, j, 0), node(i, j + 1, 0), node(i + 1, j + 1, 0));
            out.top += kTopFilm * DX * DY * (top - kAmbient);
            out.bottom += kEmissivitySigma * DX * DY * (std::pow(bottom + 273.15, 4) - std::pow(kAmbient + 273.15, 4));
        }
    }
    for (int i : {0, NX}) {
        for (int j = 0; j < NY; ++j) {
            for (int k = 0; k < NZ; ++k) {
                // The pipe's end nodes report the water; the steel there stands
                // for a quarter of one face of 6.25 cm2, a few hundredths of a
                // watt of the end losses.
                out.ends += kEndFilm * DY * DZ *
                            (face_mean(T, node(i, j, k), node(i, j + 1, k), node(i, j, k + 1), node(i, j + 1, k + 1)) - kAmbient);
            }
        }
    }
    out.water = kWaterFlow * (T.at(node(NX, NY / 2, NZ / 2)) - T.at(node(0, NY / 2, NZ / 2)));
    return out;
}

// The heat in the steel above 0 C, in J: for a box element the integral of
// the trilinear temperature is its volume times the mean of its corners,
// which CONTSS.DAT lists.
double heat_content(const Temperatures& element_means) {
    double sum = 0.0;
    for (const auto& [element, mean] : element_means) sum += mean;
    return kRhoC * DX * DY * DZ * sum;
}

TEST(BlockExample, OneStepHeatBalanceAndTheCoolingTheReadmeDescribes) {
    TempRun run;
    const auto result = zoltrun::run_example(run, "block");
    ASSERT_EQ(result.exit_status, 0) << result.out << result.err;
    const auto nodes = zoltrun::result_blocks(read_file(run.project() / "DISPLT.DAT"));
    const auto elements = zoltrun::result_blocks(read_file(run.project() / "CONTSS.DAT"));
    const std::vector<double> times{270.0, 300.0, 900.0, 1770.0, 1800.0};
    ASSERT_EQ(nodes.size(), times.size());
    ASSERT_EQ(elements.size(), times.size());
    for (double t : times) {
        ASSERT_EQ(nodes.count(t), 1u) << t;
        ASSERT_EQ(nodes.at(t).size(), 175u) << t;
        ASSERT_EQ(elements.at(t).size(), 96u) << t;
    }

    // Each pair of blocks is one step apart.  A step of the two-level scheme
    // solves C (T1 - T0) / dt = -(losses at T1), and the capacity rows of an
    // element sum to rho c times its volume, so the steel's loss of heat over
    // the step equals dt times the losses at the later block.  What is left
    // is the four digits of the written temperatures (0.01 C in an element
    // mean that changes by about 0.9 C a step, averaged over 96 elements:
    // under 0.1 %), the radiation coefficient and the water temperatures
    // the step takes from the step before (under 0.2 %), and the face-mean
    // and 273 K forms of the radiation (under 0.05 %): 1 % holds them.  The
    // smallest load, the radiation, is about 4 % of the whole, and so is the
    // heating at the first pair.
    const double generated = kHeating * kVolume;
    for (const auto& [before, after] : {std::pair{270.0, 300.0}, std::pair{1770.0, 1800.0}}) {
        const double lost = (heat_content(elements.at(before)) - heat_content(elements.at(after))) / kStep;
        const Losses out = losses(nodes.at(after));
        EXPECT_NEAR(lost, out.total() - generated, 0.01 * out.total())
            << "step to " << after << " s: top " << out.top << " W, bottom " << out.bottom << " W, ends " << out.ends
            << " W, water " << out.water << " W, generated " << generated << " W";
        EXPECT_GT(out.bottom, 0.02 * out.total());
        EXPECT_GT(generated, 0.02 * out.total());
    }

    // THPWD.DAT: every 300 s the steel's power density is the heating, and
    // its total energy grows by the heating times the volume times 300 s.
    const auto power_lines = testsupport::lines_of(read_file(run.project() / "THPWD.DAT"));
    int reports = 0;
    double energy = -1.0;
    for (const std::string& line : power_lines) {
        int material = 0;
        double tavg = 0, pavg = 0, etot = 0;
        if (std::sscanf(line.c_str(), "%d %lf %lf %lf", &material, &tavg, &pavg, &etot) != 4) continue;
        ++reports;
        EXPECT_EQ(material, 1) << line;
        EXPECT_NEAR(pavg, kHeating, 0.5) << line;
        EXPECT_GT(tavg, kInlet) << line;
        EXPECT_LT(tavg, 100.0) << line;
        if (energy >= 0.0) {
            EXPECT_NEAR(etot - energy, generated * 300.0, 1.0) << line;
        }
        energy = etot;
    }
    EXPECT_GE(reports, 5);

    Temperatures previous;
    for (const auto& [time, T] : nodes) {
        SCOPED_TRACE("block at " + std::to_string(time) + " s");
        // The water enters at 15 C and warms along the pipe, staying colder
        // than any steel.
        double water = kInlet;
        EXPECT_DOUBLE_EQ(T.at(node(0, NY / 2, NZ / 2)), kInlet);
        for (int i = 1; i <= NX; ++i) {
            EXPECT_GT(T.at(node(i, NY / 2, NZ / 2)), water) << "pipe node " << node(i, NY / 2, NZ / 2);
            water = T.at(node(i, NY / 2, NZ / 2));
        }
        int coolest = 0, warmest = 0;
        for (const auto& [n, temperature] : T) {
            if (on_pipe(n)) continue;
            if (coolest == 0 || temperature < T.at(coolest)) coolest = n;
            if (warmest == 0 || temperature > T.at(warmest)) warmest = n;
        }
        EXPECT_GT(T.at(coolest), water);
        // Coolest beside the pipe inlet on the end x = 0; warmest on an
        // insulated side.
        const int ci = (coolest - 1) / 25, cj = (coolest - 1) % 25 / 5, ck = (coolest - 1) % 5;
        EXPECT_EQ(ci, 0) << "coolest node " << coolest;
        EXPECT_LE(std::abs(cj - NY / 2) + std::abs(ck - NZ / 2), 1) << "coolest node " << coolest;
        const int wj = (warmest - 1) % 25 / 5;
        EXPECT_TRUE(wj == 0 || wj == NY) << "warmest node " << warmest;
        // Mirror symmetry about y = 0.05, to the last written digit; and
        // cooling everywhere from block to block.
        for (int i = 0; i <= NX; ++i) {
            for (int j = 0; j < NY / 2; ++j) {
                for (int k = 0; k <= NZ; ++k) {
                    const double a = T.at(node(i, j, k)), b = T.at(node(i, NY - j, k));
                    EXPECT_NEAR(a, b, 1e-4 * std::abs(a) + 1e-9) << "nodes " << node(i, j, k) << " and " << node(i, NY - j, k);
                }
            }
        }
        for (const auto& [n, temperature] : previous) {
            if (!on_pipe(n)) {
                EXPECT_LT(T.at(n), temperature) << "node " << n;
            }
        }
        previous = T;
    }
}

}  // namespace
