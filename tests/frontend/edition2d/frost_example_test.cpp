// The frost example (2D edition, axisymmetric) run end to end through the
// runner and checked against a fine one-dimensional enthalpy computation of
// the ground under the middle of the store, written here.  Under the store,
// far from its edge, no heat flows sideways: the ground within a few metres of
// the axis freezes and thaws as a column, and every node there shows the
// temperature of its depth in the column.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/frontend/soil_enthalpy.h"
#include "tests/frontend/zolt_run.h"
#include "tests/support/temp_run.h"

namespace {

using testsupport::read_file;
using testsupport::TempRun;
using zoltrun::Enthalpy;
using zoltrun::Soil;

constexpr double kDay = 86400.0;
constexpr double kStep = 3600.0;  // the example's time step, s
constexpr int kSteps = 1440;      // 60 days

// examples/frost (make_mesh.py): the node depths of every column and the
// columns' radii; nodes numbered down each column, columns outwards.
const std::vector<double> kDepths = [] {
    std::vector<double> depths;
    for (int k = 0; k <= 30; ++k) depths.push_back(0.1 * k);
    for (double d : {3.25, 3.75, 4.5, 5.5, 7.0, 8.5, 10.0}) depths.push_back(d);
    return depths;
}();
const std::vector<double> kRadii = [] {
    std::vector<double> radii;
    for (int r = 0; r <= 9; ++r) radii.push_back(r);
    for (int k = 1; k <= 20; ++k) radii.push_back(9.0 + 0.1 * k);
    for (double r : {11.5, 12.0, 14.0, 16.0, 18.0, 20.0}) radii.push_back(r);
    return radii;
}();
const int kRows = static_cast<int>(kDepths.size());
const int kColumns = static_cast<int>(kRadii.size());
const std::size_t kNodes = static_cast<std::size_t>(kRows * kColumns);
const std::size_t kElements = static_cast<std::size_t>((kRows - 1) * (kColumns - 1));
double node_depth(int node) { return kDepths.at(static_cast<std::size_t>((node - 1) % kRows)); }
double node_radius(int node) { return kRadii.at(static_cast<std::size_t>((node - 1) / kRows)); }

// The store's floor: -15 C for 30 days, then a day's warming to +5 C (the
// time function's -0.3333333 times -15 C).
double floor_temperature(double t) {
    const double f0 = 1.0, f1 = static_cast<double>(-0.3333333f), t0 = 30.0 * kDay, t1 = 31.0 * kDay;
    const double f = t <= t0 ? f0 : t >= t1 ? f1 : f0 + (f1 - f0) * (t - t0) / (t1 - t0);
    return -15.0 * f;
}

// The ground column under the store: 10 m of wet soil at 5 C, its surface
// held at the floor's temperature, its foot insulated.  Node-centred
// explicit finite differences 2 cm apart, at 0.4 of the stable step.
struct Column {
    double dz = 0.02;
    std::map<double, std::vector<double>> temperatures;  // by time, at depth i dz
    double at(double time, double depth) const {
        return temperatures.at(time).at(static_cast<std::size_t>(std::lround(depth / dz)));
    }
};

Column solve_column(std::vector<double> times) {
    const Soil soil;
    const Enthalpy enthalpy(soil);
    Column out;
    const double dz = out.dz;
    const int n = static_cast<int>(std::lround(10.0 / dz));
    std::vector<double> T(n + 1, 5.0), h(n + 1), flux(n), volume(n + 1, dz);
    volume[n] = dz / 2.0;
    for (int i = 0; i <= n; ++i) h[i] = enthalpy.of(T[i]);
    const double stable = 0.4 * dz * dz * std::min(soil.c_frozen, soil.c_thawed) / (2.0 * std::max(soil.k_frozen, soil.k_thawed));
    std::sort(times.begin(), times.end());
    double t = 0.0;
    T[0] = floor_temperature(0.0);
    for (double until : times) {
        while (t < until - 1e-9) {
            const double step = std::min(stable, until - t);
            for (int i = 0; i < n; ++i)
                flux[i] = 0.5 * (enthalpy.conductivity(T[i]) + enthalpy.conductivity(T[i + 1])) * (T[i + 1] - T[i]) / dz;
            for (int i = 1; i <= n; ++i) {
                h[i] += step * ((i < n ? flux[i] : 0.0) - flux[i - 1]) / volume[i];
                T[i] = enthalpy.temperature(h[i]);
            }
            t += step;
            T[0] = floor_temperature(t);
        }
        out.temperatures[until] = T;
    }
    return out;
}

// Phase_Change_Info.out: the frost depth, then per element its freeze and thaw times.
struct PhaseChanges {
    double frost_depth = -1.0;
    std::map<int, std::pair<double, double>> times;  // element: frozen, thawed (0: never)
};
PhaseChanges phase_changes(const std::string& text) {
    PhaseChanges out;
    const auto lines = testsupport::lines_of(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("Frost Depth") != std::string::npos && i + 1 < lines.size()) out.frost_depth = std::stod(lines[i + 1]);
        std::istringstream in(lines[i]);
        int element = 0;
        double frozen = 0.0, thawed = 0.0;
        if (lines[i].find('E') != std::string::npos && (in >> element >> frozen >> thawed)) out.times[element] = {frozen, thawed};
    }
    return out;
}

// How far a node of the example may stand from the fine column: as in the
// freeze example's test, a node sticks in the 0.5 C freezing range while the
// front crosses the soil around it and departs from the smooth profile by up
// to half the fine column's change over an element; to that come 0.15 C for
// the hour-long steps, whose capacity comes from the temperatures of the step
// before, and the four printed digits.
double tolerance(const Column& fine, double time, double depth) {
    const auto row = std::find_if(kDepths.begin(), kDepths.end(), [&](double d) { return std::abs(d - depth) < 1e-9; });
    const double here = fine.at(time, depth);
    double spread = 0.0;
    if (row != kDepths.begin()) spread = std::max(spread, std::abs(here - fine.at(time, *(row - 1))));
    if (row + 1 != kDepths.end()) spread = std::max(spread, std::abs(fine.at(time, *(row + 1)) - here));
    return 0.15 + 0.5 * spread;
}

class FrostExample : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        run_ = new TempRun;
        result_ = zoltrun::run_example(*run_, "frost");
    }
    static void TearDownTestSuite() {
        delete run_;
        run_ = nullptr;
    }
    static TempRun* run_;
    static testsupport::RunResult result_;
};
TempRun* FrostExample::run_ = nullptr;
testsupport::RunResult FrostExample::result_;

TEST_F(FrostExample, GroundUnderTheStoreFollowsAFineColumn) {
    ASSERT_EQ(result_.exit_status, 0) << result_.out << result_.err;
    const auto blocks = zoltrun::result_blocks(read_file(run_->project() / "DISPLT.DAT"));
    std::vector<double> output_times;
    for (int k = 1; k <= 6; ++k) output_times.push_back(10.0 * k * kDay);
    ASSERT_EQ(blocks.size(), output_times.size());
    std::vector<double> times;
    for (double time : output_times) times.push_back(time - kStep);
    const Column fine = solve_column(times);

    int compared = 0;
    for (double time : output_times) {
        ASSERT_EQ(blocks.count(time), 1u) << time;
        const auto& temperatures = blocks.at(time);
        ASSERT_EQ(temperatures.size(), kNodes);
        for (const auto& [node, temperature] : temperatures) {
            // The columns at radii 0 to 4 m: the store's edge at 10 m is more
            // than the frost's depth away.
            if (node_radius(node) > 4.0) continue;
            const double depth = node_depth(node);
            EXPECT_NEAR(temperature, fine.at(time - kStep, depth), tolerance(fine, time - kStep, depth))
                << "node " << node << " at r = " << node_radius(node) << " m, depth " << depth << " m, block at "
                << time / kDay << " days";
            ++compared;
        }
    }
    EXPECT_EQ(compared, 6 * 5 * kRows);
}

TEST_F(FrostExample, FrostDepthAndFreezeTimesFollowTheFineColumn) {
    ASSERT_EQ(result_.exit_status, 0) << result_.out << result_.err;
    const PhaseChanges changes = phase_changes(read_file(run_->project() / "Phase_Change_Info.out"));
    ASSERT_EQ(changes.times.size(), kElements);

    // The fine column at the end of every step of the run: an element layer
    // freezes the first time the mean of its two depths falls below 0, and
    // thaws the first time after that it rises above 0.
    std::vector<double> step_ends;
    for (int k = 1; k <= kSteps + 1; ++k) step_ends.push_back(k * kStep);
    const Column fine = solve_column(step_ends);
    double fine_depth = 0.0;
    std::map<int, std::pair<double, double>> fine_times;  // layer j: frozen, thawed
    for (double t : step_ends) {
        for (int j = 0; j + 1 < kRows; ++j) {
            const double mean = 0.5 * (fine.at(t, kDepths[j]) + fine.at(t, kDepths[j + 1]));
            auto& [frozen, thawed] = fine_times[j];
            if (frozen == 0.0 && mean < 0.0) {
                frozen = t;
                fine_depth = std::max(fine_depth, kDepths[j + 1]);
            }
            if (frozen > 0.0 && thawed == 0.0 && mean > 0.0) thawed = t;
        }
    }
    ASSERT_GT(fine_depth, 1.0);
    // The deepest frozen layer of the example is the fine column's, or the one
    // above or below it.
    EXPECT_NEAR(changes.frost_depth, fine_depth, 0.1 + 1e-6);

    // The layers on the axis (elements 1 to 37).  A front that moves as the
    // root of time, placed half an element (0.05 m) off at depth z, is off by
    // 0.1 t / z in time: the example's layers freeze within that, and two
    // steps, of the fine column's; they thaw likewise, counting from the
    // floor's warming at day 30.
    int frozen_layers = 0, thawed_layers = 0;
    for (int j = 0; j + 1 < kRows; ++j) {
        const auto [frozen, thawed] = changes.times.at(j + 1);
        const auto [fine_frozen, fine_thawed] = fine_times[j];
        const double depth = 0.5 * (kDepths[j] + kDepths[j + 1]);
        if (fine_frozen == 0.0 || frozen == 0.0) {
            // Only a layer at the frost's foot may freeze in one and not the other.
            EXPECT_GE(kDepths[j + 1], fine_depth - 0.1 - 1e-6) << "layer " << j + 1;
            continue;
        }
        ++frozen_layers;
        EXPECT_NEAR(frozen, fine_frozen, 0.1 * fine_frozen / depth + 2.0 * kStep) << "layer " << j + 1 << " froze";
        if (fine_thawed > 0.0 && thawed > 0.0) {
            ++thawed_layers;
            EXPECT_NEAR(thawed, fine_thawed, 0.1 * (fine_thawed - 30.0 * kDay) / depth + 2.0 * kStep)
                << "layer " << j + 1 << " thawed";
        }
    }
    EXPECT_GE(thawed_layers, 5);
    EXPECT_GE(frozen_layers, 10);
    // Six metres beyond the store the ground never freezes.
    for (const auto& [element, t] : changes.times) {
        const double inner_radius = kRadii.at(static_cast<std::size_t>((element - 1) / (kRows - 1)));
        if (inner_radius >= 16.0) {
            EXPECT_EQ(t.first, 0.0) << "element " << element;
        }
    }
}

}  // namespace
