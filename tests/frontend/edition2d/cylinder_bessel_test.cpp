// An axisymmetric model against its closed form: a long solid steel cylinder
// at 100 C whose surface is held at 0 C from the start cools as the Bessel
// series says,
//     T(r, t) = 100 sum_n 2 / (l_n J1(l_n)) J0(l_n r / R) exp(-l_n^2 a t / R^2),
// l_n the zeros of J0.  The model is a strip of 20 quadrilaterals from the
// axis to the surface, one element high with insulated top and bottom (a
// slice of a cylinder long enough for its ends not to matter), written here
// as a user would and run through the three 2D programs.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/frontend/zolt_run.h"
#include "tests/support/temp_run.h"

namespace {

using testsupport::read_file;
using testsupport::TempRun;

constexpr double kRadius = 0.1, kConductivity = 50.0, kCapacity = 7800.0 * 500.0;  // m, W/(m K), J/(m3 K)
constexpr double kDiffusivity = kConductivity / kCapacity;
constexpr int kElements = 20;
constexpr double kStep = 0.5;  // s

// The zeros of J0 by bisection between sign changes.
std::vector<double> bessel_zeros(int count) {
    std::vector<double> zeros;
    double x = 0.5, value = std::cyl_bessel_j(0.0, x);
    while (static_cast<int>(zeros.size()) < count) {
        const double next = x + 0.1, next_value = std::cyl_bessel_j(0.0, next);
        if (value * next_value < 0.0) {
            double lo = x, hi = next;
            for (int i = 0; i < 80; ++i) {
                const double mid = 0.5 * (lo + hi);
                (std::cyl_bessel_j(0.0, lo) * std::cyl_bessel_j(0.0, mid) <= 0.0 ? hi : lo) = mid;
            }
            zeros.push_back(0.5 * (lo + hi));
        }
        x = next;
        value = next_value;
    }
    return zeros;
}

double series(double r, double t) {
    static const std::vector<double> zeros = bessel_zeros(60);
    double sum = 0.0;
    for (double l : zeros)
        sum += 2.0 / (l * std::cyl_bessel_j(1.0, l)) * std::cyl_bessel_j(0.0, l * r / kRadius) *
               std::exp(-l * l * kDiffusivity * t / (kRadius * kRadius));
    return 100.0 * sum;
}

// Node (i, j): radius i R / 20, height j x 5 mm; numbered up each column.
int node(int i, int j) { return 1 + 2 * i + j; }

void write_cylinder(const TempRun& run) {
    std::ostringstream mesh, model;
    mesh << "Solid cylinder, axisymmetric strip from the axis to the surface\nheader\n"
         << 2 * (kElements + 1) << ' ' << kElements << " 0 0\nNode cards\nN ID IDF X Y T CF\n";
    for (int i = 0; i <= kElements; ++i)
        for (int j = 0; j <= 1; ++j) {
            const bool surface = i == kElements;
            mesh << node(i, j) << (surface ? " 1 1 " : " 0 0 ") << kRadius * i / kElements << ' ' << 0.005 * j
                 << (surface ? " 0.0 0.0\n" : " 100.0 1.0\n");
        }
    mesh << "Element cards\nNEL I J K L MATNO IDH\n";
    for (int i = 0; i < kElements; ++i)
        mesh << i + 1 << ' ' << node(i, 0) << ' ' << node(i + 1, 0) << ' ' << node(i + 1, 1) << ' ' << node(i, 1)
             << " 1 0\n";
    model << "Solid steel cylinder quenched at its surface\n"
          << "* 2.1 IPLANE renumber IBATCH IELTEMP\n0 1 0 0 0\n"
          << "* 3.1\n800 1 1 0 0.001 0 0 1.0\n* 3.2\n0 1.0\n* 3.2.1\n0 " << kStep << "\n"
          << "* 4.1, 4.2\n" << 2 * (kElements + 1) << "\n1.0 0.0\n"
          << "* 5.1\n" << kElements << "\n* 5.2.1\n1\nSteel\n1 0 " << kConductivity << " 500.0 7800.0 0.0 0.0 0.0\n"
          << "* 9.1.1, 9.2.1, 9.3.1\n0\n0\n0\n"
          << "* 9.4.1: the surface held at 0 x function 1\n1 2\n0.0 1.0\n1.0E9 1.0\n* 9.5.1\n0 0\n"
          << "* 10.1 to 10.4: the centre element and node, four output times\n1\n1\n1\n1\n1\n4\n50.0 100.0 200.0 400.0\n";
    run.write(run.project() / "cylinder.msh", mesh.str());
    run.write(run.project() / "cylinder.mod", model.str());
    run.write(run.project() / "cylinder.plt", "0\n0\n");
    run.write(run.project() / "cylinder.prj",
              "* edition 2d\nMesh\ncylinder.msh\nModel\ncylinder.mod\nPlots\ncylinder.plt\n");
}

TEST(CylinderAgainstBesselSeries, NodalTemperaturesAtEveryOutputTime) {
    TempRun run;
    write_cylinder(run);
    const auto result = zoltrun::run_zolt(run, "run '" + (run.project() / "cylinder.prj").string() + "'", zoltrun::zolt_exe());
    ASSERT_EQ(result.exit_status, 0) << result.out << result.err;
    const auto blocks = zoltrun::result_blocks(read_file(run.project() / "DISPLT.DAT"));
    ASSERT_EQ(blocks.size(), 4u);
    // The same cylinder as 20 one-dimensional axisymmetric elements, stepped
    // implicitly by 0.5 s, stays within 0.11 C of the series (the steps' lag
    // is most of it); 0.15 C leaves room for the printed digits.
    for (const auto& [time, temperatures] : blocks) {
        ASSERT_EQ(temperatures.size(), static_cast<std::size_t>(2 * (kElements + 1)));
        for (const auto& [number, temperature] : temperatures) {
            const double r = kRadius * ((number - 1) / 2) / kElements;
            EXPECT_NEAR(temperature, series(r, time - kStep), 0.15) << "node " << number << " at r = " << r << ", t = " << time;
        }
    }
    // The centre after 399.5 s, from the series: 8.3 C.
    EXPECT_NEAR(blocks.at(400.0).at(1), series(0.0, 399.5), 0.15);
    EXPECT_NEAR(series(0.0, 399.5), 8.3, 0.1);
}

}  // namespace
