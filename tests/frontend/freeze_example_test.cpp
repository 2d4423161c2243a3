// The freeze example run end to end through the runner and checked against a
// fine one-dimensional finite-difference computation of the same bar, written
// here: an explicit enthalpy method that knows nothing of elements, secant
// capacities or the solver's tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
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

// The bar of examples/freeze: 0.2 m of wet soil at 5 C, the end x = 0 held at
// -10 C, all other faces insulated; between -0.5 and 0 C the soil releases
// its latent heat; the layer 0.125..0.15 m generates heat while its mean
// temperature lies between -100 and 2 C.
struct Bar {
    double length = 0.2;
    double t_start = 5.0, t_cold = -10.0;
    Soil soil;
    double heater_from = 0.125, heater_to = 0.15, power = 8000.0, window_low = -100.0, window_high = 2.0;
};

struct BarSolution {
    double dx = 0.0;
    std::map<double, std::vector<double>> temperatures;  // by time, at x = i dx
    std::map<double, double> generated;                   // heater energy by time, J per m2 of section
    double value(double time, double x) const { return temperatures.at(time).at(static_cast<std::size_t>(std::lround(x / dx))); }
};

// Node-centred finite differences on a 1 mm grid, explicit in time with a
// step of 0.4 of the stability limit; the heater's thermostat looks at the
// layer's mean temperature before every step.
BarSolution solve_bar(const Bar& bar, std::vector<double> times) {
    const Enthalpy enthalpy(bar.soil);
    BarSolution out;
    out.dx = 1.0e-3;
    const double dx = out.dx;
    const int n = static_cast<int>(std::lround(bar.length / dx));
    std::vector<double> T(n + 1, bar.t_start), h(n + 1), k(n + 1), volume(n + 1, dx), heated(n + 1, 0.0), flux(n);
    T[0] = bar.t_cold;
    volume[n] = dx / 2.0;  // the insulated end's half cell
    for (int i = 0; i <= n; ++i) h[i] = enthalpy.of(T[i]);
    const int first = static_cast<int>(std::lround(bar.heater_from / dx)), last = static_cast<int>(std::lround(bar.heater_to / dx));
    for (int i = first; i <= last; ++i) heated[i] = (i == first || i == last) ? dx / 2.0 : dx;
    const double stable =
        dx * dx * std::min(bar.soil.c_frozen, bar.soil.c_thawed) / (2.0 * std::max(bar.soil.k_frozen, bar.soil.k_thawed));
    std::sort(times.begin(), times.end());
    double t = 0.0, generated = 0.0;
    for (double until : times) {
        while (t < until - 1e-9) {
            double layer = 0.0;
            for (int i = first; i <= last; ++i) layer += T[i] * heated[i];
            layer /= bar.heater_to - bar.heater_from;
            const bool on = bar.window_low <= layer && layer <= bar.window_high;
            const double step = std::min(0.4 * stable, until - t);
            for (int i = 0; i <= n; ++i) k[i] = enthalpy.conductivity(T[i]);
            for (int i = 0; i < n; ++i) flux[i] = 0.5 * (k[i] + k[i + 1]) * (T[i + 1] - T[i]) / dx;
            for (int i = 1; i <= n; ++i) {
                const double gain = (i < n ? flux[i] : 0.0) - flux[i - 1] + (on ? bar.power * heated[i] : 0.0);
                h[i] += step * gain / volume[i];
                T[i] = enthalpy.temperature(h[i]);
            }
            if (on) generated += bar.power * (bar.heater_to - bar.heater_from) * step;
            t += step;
        }
        out.temperatures[until] = T;
        out.generated[until] = generated;
    }
    return out;
}

// THPWD.DAT records of the heater material 2: time, then mean temperature,
// mean power density since the last report and total energy.
struct HeaterReport {
    double time, mean, power, energy;
};
std::vector<HeaterReport> heater_reports(const std::string& text) {
    std::vector<HeaterReport> reports;
    double time = -1.0;
    bool past_header = false;
    for (const std::string& line : testsupport::lines_of(text)) {
        if (line.find("MATNO") != std::string::npos) {
            past_header = true;
            continue;
        }
        std::istringstream in(line);
        std::vector<double> fields;
        for (double v = 0.0; in >> v;) fields.push_back(v);
        if (!past_header) continue;
        if (fields.size() == 1) time = fields[0];
        if (fields.size() == 4 && fields[0] == 2.0) reports.push_back({time, fields[1], fields[2], fields[3]});
    }
    return reports;
}

constexpr double kStep = 15.0;      // the example's time step, s
constexpr double kElement = 0.005;  // the example's element length along x, m
constexpr double kSection = 0.05 * 0.05;
constexpr double kFirstHistory = 1800.0;  // s

double node_x(int node) { return kElement * ((node - 1) / 4); }

// How far a node of the 5 mm mesh may stand from the fine solution.  The
// nodes see the freezing front pass in jumps: while the front crosses the
// soil around a node, the node's temperature sticks in the 0.5 C freezing
// range and departs from the smooth profile by up to the temperature change
// over half an element, half the fine solution's difference to the
// neighbouring node.  To that come 0.1 C for the step: its capacity comes
// from the temperatures of the step before, so a node entering the freezing
// range releases its latent heat a little late (with 15 s steps that is at
// most a few tenths of a degree in the first hour, when the front is fast,
// and a few hundredths later), the thermostat switches on whole steps (0.05 C
// of heater warming a step) and the results have four digits.
double tolerance(const BarSolution& fine, double time, double x) {
    const double here = fine.value(time, x);
    double spread = 0.0;
    if (x > 0.0) spread = std::max(spread, std::abs(here - fine.value(time, x - kElement)));
    if (x < 0.2 - 1e-9) spread = std::max(spread, std::abs(fine.value(time, x + kElement) - here));
    return 0.1 + 0.5 * spread;
}

TEST(FreezeExample, FollowsAFineEnthalpyComputationOfTheBar) {
    TempRun run;
    const auto result = zoltrun::run_example(run, "freeze");
    ASSERT_EQ(result.exit_status, 0) << result.out << result.err;
    const auto blocks = zoltrun::result_blocks(read_file(run.project() / "DISPLT.DAT"));
    const auto histories = zoltrun::history_records(read_file(run.project() / "THDIS.DAT"));
    const auto reports = heater_reports(read_file(run.project() / "THPWD.DAT"));
    ASSERT_FALSE(reports.empty());
    const std::vector<double> output_times{3600.0, 7200.0, 14400.0, 28800.0, 43200.0};
    ASSERT_EQ(blocks.size(), output_times.size());
    ASSERT_GT(histories.size(), 700u);

    // Every block, history record and heater report shows the state left by
    // the step before its time.
    std::vector<double> times{reports.back().time - kStep};
    for (const auto& [time, temperatures] : blocks) times.push_back(time - kStep);
    for (const auto& [time, temperatures] : histories) times.push_back(time - kStep);
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    const BarSolution fine = solve_bar(Bar{}, times);

    for (double time : output_times) {
        ASSERT_EQ(blocks.count(time), 1u) << time;
        const auto& temperatures = blocks.at(time);
        ASSERT_EQ(temperatures.size(), 164u);
        for (const auto& [node, temperature] : temperatures) {
            const double x = node_x(node);
            EXPECT_NEAR(temperature, fine.value(time - kStep, x), tolerance(fine, time - kStep, x))
                << "node " << node << " at x = " << x << " m, block at " << time << " s";
        }
    }
    // The history records from the first half hour on: before it the cold has
    // reached less than nine elements deep (the depth sqrt(k t / c) of the
    // frozen soil), a start steeper than the 5 mm mesh follows.
    int compared = 0;
    for (const auto& [time, temperatures] : histories) {
        if (time < kFirstHistory) continue;
        for (const auto& [node, temperature] : temperatures) {
            const double x = node_x(node);
            EXPECT_NEAR(temperature, fine.value(time - kStep, x), tolerance(fine, time - kStep, x))
                << "history node " << node << " at x = " << x << " m, record at " << time << " s";
            ++compared;
        }
    }
    EXPECT_GT(compared, 4000);

    // The heater: off while its layer is warmer than 2 C, then holding the
    // layer's mean at 2 C (a step of heating warms it by 0.05 C).  Its energy
    // is the heat drawn from the held layer towards the front, which follows
    // the temperatures compared above: their few hundredths of a degree over
    // the 2 to 3 C fall from the layer to the front, and the thermostat's whole
    // steps, stay well within 3 %.
    EXPECT_EQ(reports.front().power, 0.0);
    const auto first_on =
        std::find_if(reports.begin(), reports.end(), [](const HeaterReport& r) { return r.power > 0.0; });
    ASSERT_NE(first_on, reports.end());
    for (auto r = first_on + 1; r != reports.end(); ++r) {
        EXPECT_NEAR(r->mean, 2.0, 0.1) << "heater layer at " << r->time << " s";
        EXPECT_GT(r->power, 0.0) << r->time;
        EXPECT_LT(r->power, 8000.0) << r->time;
    }
    const double generated = fine.generated.at(reports.back().time - kStep) * kSection;
    EXPECT_NEAR(reports.back().energy, generated, 0.03 * generated);
}

}  // namespace
