// The wall example (2D edition, plane) run end to end through the runner and
// checked against a fine one-dimensional computation of the same wall written
// here: node-centred finite differences, 1 mm apart, stepped by the
// Crank-Nicolson rule in 10 s steps, with the radiation law itself on the
// outer face.  With its top and bottom edges insulated the strip of wall is a
// one-dimensional body, so every node of a column shows the temperature of
// its depth in the wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/frontend/zolt_run.h"
#include "tests/support/temp_run.h"

namespace {

namespace fs = std::filesystem;
using testsupport::read_file;
using testsupport::TempRun;

// examples/wall (make_mesh.py): 200 mm of concrete, 100 mm of mineral wool;
// the heating layer from 20 to 30 mm; room air inside, outside air and the
// night sky outside.
struct Wall {
    double concrete = 0.2, insulation = 0.1;
    double k_concrete = 1.8, c_concrete = 900.0 * 2400.0;  // W/(m K), J/(m3 K)
    double k_wool = 0.04, c_wool = 1400.0 * 30.0;
    double heating_from = 0.02, heating_to = 0.03, power = 10000.0;  // W/m3
    double t_start = 10.0;
    double h_in = 8.0, t_in = 20.0, h_out = 25.0, t_out = -10.0;
    double radiation = 5.103e-8, t_sky = -20.0;  // emissivity x 5.67E-8, C
};

// Temperatures through the wall at the given times, 1 mm apart from the inner face.
std::map<double, std::vector<double>> solve_wall(const Wall& w, std::vector<double> times) {
    const double dx = 1.0e-3, dt = 10.0;
    const int n = static_cast<int>(std::lround((w.concrete + w.insulation) / dx));
    const int interface = static_cast<int>(std::lround(w.concrete / dx));
    // Cell i lies between nodes i and i + 1.
    std::vector<double> conductance(n), capacity(n + 1, 0.0), source(n + 1, 0.0);
    for (int i = 0; i < n; ++i) {
        const bool concrete = i < interface;
        conductance[i] = (concrete ? w.k_concrete : w.k_wool) / dx;
        const double half = 0.5 * dx * (concrete ? w.c_concrete : w.c_wool);
        capacity[i] += half;
        capacity[i + 1] += half;
        const double middle = (i + 0.5) * dx;
        if (middle > w.heating_from && middle < w.heating_to) {
            source[i] += 0.5 * dx * w.power;
            source[i + 1] += 0.5 * dx * w.power;
        }
    }
    // C dT/dt = -K T + f, where the outer face's radiation enters K and f as
    // h_r (T_sky - T), h_r taken from the temperature at the start of the step.
    std::vector<double> T(n + 1, w.t_start), lower(n + 1), diagonal(n + 1), upper(n + 1), rhs(n + 1);
    std::map<double, std::vector<double>> out;
    std::sort(times.begin(), times.end());
    double t = 0.0;
    for (double until : times) {
        while (t < until - 1e-9) {
            const double step = std::min(dt, until - t);
            const double sky = w.t_sky + 273.0, face = T[n] + 273.0;
            const double h_r = w.radiation * (sky * sky + face * face) * (sky + face);
            auto row = [&](int i, double& left, double& centre, double& right, double& load) {
                left = i > 0 ? -conductance[i - 1] : 0.0;
                right = i < n ? -conductance[i] : 0.0;
                centre = -left - right;
                load = source[i];
                if (i == 0) {
                    centre += w.h_in;
                    load += w.h_in * w.t_in;
                }
                if (i == n) {
                    centre += w.h_out + h_r;
                    load += w.h_out * w.t_out + h_r * w.t_sky;
                }
            };
            for (int i = 0; i <= n; ++i) {
                double left, centre, right, load;
                row(i, left, centre, right, load);
                const double applied = centre * T[i] + (i > 0 ? left * T[i - 1] : 0.0) + (i < n ? right * T[i + 1] : 0.0);
                lower[i] = 0.5 * left;
                upper[i] = 0.5 * right;
                diagonal[i] = capacity[i] / step + 0.5 * centre;
                rhs[i] = capacity[i] / step * T[i] - 0.5 * applied + load;
            }
            // Tridiagonal elimination.
            for (int i = 1; i <= n; ++i) {
                const double factor = lower[i] / diagonal[i - 1];
                diagonal[i] -= factor * upper[i - 1];
                rhs[i] -= factor * rhs[i - 1];
            }
            T[n] = rhs[n] / diagonal[n];
            for (int i = n - 1; i >= 0; --i) T[i] = (rhs[i] - upper[i] * T[i + 1]) / diagonal[i];
            t += step;
        }
        out[until] = T;
    }
    return out;
}

// The example's mesh: 26 node columns (x = 0, 10, ..., 200 mm, then 220, ...,
// 300 mm), three nodes each (y = 0, 50, 100 mm), numbered up each column.
constexpr int kRows = 3;
double node_x(int node) {
    const int column = (node - 1) / kRows;
    return column <= 20 ? 0.01 * column : 0.2 + 0.02 * (column - 20);
}

constexpr double kStep = 600.0;  // the example's time step, s

TEST(WallExample, FollowsAFineOneDimensionalComputation) {
    TempRun run;
    const auto result = zoltrun::run_example(run, "wall");
    ASSERT_EQ(result.exit_status, 0) << result.out << result.err;
    const auto blocks = zoltrun::result_records(read_file(run.project() / "DISPLT.DAT"));
    const std::vector<double> output_times{21600.0, 43200.0, 86400.0, 172800.0};
    ASSERT_EQ(blocks.size(), output_times.size());
    std::vector<double> times;
    for (double time : output_times) times.push_back(time - kStep);
    const auto fine = solve_wall(Wall{}, times);

    // The same wall as one-dimensional linear elements of the example's
    // widths, stepped by the example's implicit 600 s steps, stays within
    // 0.04 C of the fine computation; the insulation's triangles, whose
    // capacity is not shared evenly between the nodes of a column, and the
    // radiation coefficient taken from the step before add less than the
    // rest of the 0.1 C.
    for (double time : output_times) {
        ASSERT_EQ(blocks.count(time), 1u) << time;
        const auto& nodes = blocks.at(time);
        ASSERT_EQ(nodes.size(), 78u);
        for (const auto& [node, values] : nodes) {
            ASSERT_EQ(values.size(), 4u) << "node " << node;
            const double x = node_x(node);
            const double expected = fine.at(time - kStep).at(static_cast<std::size_t>(std::lround(x / 1.0e-3)));
            EXPECT_NEAR(values[0], expected, 0.1) << "node " << node << " at x = " << x << " m, block at " << time;
            // No heat runs along the wall, and the third flux column is empty.
            EXPECT_LE(std::abs(values[2]), 0.02 * std::abs(values[1]) + 0.05) << "node " << node << " at " << time;
            EXPECT_EQ(values[3], 0.0) << "node " << node << " at " << time;
        }
    }
    // Two days on, the heating layer is warmer than the room side of the
    // wall, and the sky cools the outer face below the outside air.
    const auto& last = blocks.at(172800.0);
    EXPECT_GT(last.at(10)[0], last.at(1)[0]);
    EXPECT_LT(last.at(76)[0], -10.0);
    EXPECT_GT(last.at(76)[0], -12.0);
}

TEST(WallExample, HeatingLayerReportsItsPower) {
    TempRun run;
    ASSERT_EQ(zoltrun::run_example(run, "wall").exit_status, 0);
    // THPWD.DAT: a time line, then the heating material 2 at 10000 W/m3 over
    // 10 mm x 100 mm of the strip, 10 W per metre of wall, every hour.
    double time = -1.0, energy = 0.0;
    int reports = 0;
    for (const std::string& line : testsupport::lines_of(read_file(run.project() / "THPWD.DAT"))) {
        std::istringstream in(line);
        std::vector<double> fields;
        for (double v = 0.0; in >> v;) fields.push_back(v);
        if (fields.size() == 1 && line.find('E') != std::string::npos) time = fields[0];
        if (fields.size() == 4 && fields[0] == 2.0 && time > 0.0) {
            ++reports;
            EXPECT_NEAR(fields[2], 10000.0, 1.0) << line;
            EXPECT_GT(fields[3], energy) << line;
            energy = fields[3];
            // The energy of the passes run so far: one step more or less than the label.
            EXPECT_NEAR(energy, 10.0 * time, 10.0 * kStep + 1.0) << "report at " << time;
        }
    }
    EXPECT_GE(reports, 40);
}

}  // namespace
