// The sentences of docs/result-files.md that say how a result file's values
// relate to the field, checked against runs: the heat-generation reports'
// mean temperatures trail their labels by one step more than the blocks
// (3D block, 2D wall), passes that each count a step's energy, and the
// nodal heat flux of DISPLT.DAT: one-sided in 2D on the axis and at a
// boundary, and taken with one conductivity for a material with a
// temperature function.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/docs/guide_runs.h"
#include "tests/frontend/zolt_run.h"
#include "tests/support/temp_run.h"

namespace {

namespace fs = std::filesystem;
using guideruns::mean_of;
using guideruns::report_records;
using testsupport::read_file;
using testsupport::TempRun;

// A value written as E11.4 (the blocks, THSTR.DAT) is within this much of
// the one the program held, relative; E12.5 (THPWD.DAT) within a tenth.
constexpr double FOUR_DIGITS = 5e-4;

std::vector<int> numbers_from(int first, int last) {
    std::vector<int> numbers;
    for (int n = first; n <= last; ++n) numbers.push_back(n);
    return numbers;
}

// ---- The heat-generation reports --------------------------------------------------

// The block example: every one of its 96 equal elements generates 5000 W/m3
// (15 W), steps of 30 s; output times 270, 300, 900, 1770 and 1800 s,
// reports every 300 s, histories of elements 57 and 60 at every step.
TEST(HeatReports, MeanTemperaturesTrailTheBlocksByOneStepMore3D) {
    TempRun run;
    const fs::path block = guideruns::copy_model(run, "examples/block", "block");
    guideruns::run_model(run, block, "block.prj");
    const auto blocks = zoltrun::result_blocks(read_file(block / "CONTSS.DAT"));
    const auto reports = report_records(read_file(block / "THPWD.DAT"), 3);
    const auto histories = report_records(read_file(block / "THSTR.DAT"), 4);
    const std::vector<int> all = numbers_from(1, 96);

    for (double t : {300.0, 1800.0}) {
        SCOPED_TRACE("label " + std::to_string(t));
        ASSERT_TRUE(reports.count(t) && histories.count(t) && blocks.count(t) && blocks.count(t - 30.0));
        const double tavg = reports.at(t).at(1)[0];
        // TAVG is the mean of the block labelled t - DT, not of the one labelled t.
        EXPECT_NEAR(tavg, mean_of(blocks.at(t - 30.0), all), 0.005);
        EXPECT_GT(std::abs(tavg - mean_of(blocks.at(t), all)), 0.3);
        // THSTR.DAT's material mean is the same value; its element means keep the rule.
        for (int element : {57, 60}) {
            const std::vector<double>& record = histories.at(t).at(element);
            EXPECT_NEAR(record[1], tavg, FOUR_DIGITS * tavg) << "element " << element;
            EXPECT_EQ(record[0], blocks.at(t).at(element)) << "element " << element;
            EXPECT_NEAR(record[3], 15.0 * (t - 30.0), FOUR_DIGITS * 15.0 * t) << "element " << element;
        }
        // The energy covers the steps up to t - DT.
        EXPECT_NEAR(reports.at(t).at(1)[2], 15.0 * (t - 30.0), 0.5);
        EXPECT_NEAR(reports.at(t).at(1)[1], 5000.0, 0.05);
    }
    // The figures the page quotes: the report labelled 300 s and the two blocks.
    EXPECT_EQ(reports.at(300.0).at(1)[0], 93.640);
    EXPECT_NEAR(mean_of(blocks.at(270.0), all), 93.640, 0.0005);
    EXPECT_NEAR(mean_of(blocks.at(300.0), all), 92.799, 0.0005);
    EXPECT_EQ(reports.at(300.0).at(1)[2], 4050.0);
    // The first history record has no heat-generation values yet.
    for (const auto& [element, record] : histories.begin()->second)
        EXPECT_EQ(record[1] + record[2] + record[3], 0.0) << "element " << element;
}

// The wall example (plane, steps of 600 s): its heating layer is elements 5
// and 6, 10 mm x 50 mm each, 10000 W/m3; reports every hour, histories every
// sixth step (labels 600, 4200, ..., 22200 s).  Output times either side of
// the reports labelled 21600 and 22200 s take the place of its own.
TEST(HeatReports, MeanTemperaturesTrailTheBlocksByOneStepMore2D) {
    TempRun run;
    const fs::path wall = guideruns::copy_model(run, "examples/wall", "wall", "wall.mod",
                                                {{"4\n21600.0 43200.0 86400.0 172800.0", "3\n21000.0 21600.0 22200.0"}});
    guideruns::run_model(run, wall, "wall.prj");
    const auto blocks = zoltrun::result_blocks(read_file(wall / "CONTSS.DAT"));
    const auto reports = report_records(read_file(wall / "THPWD.DAT"), 3);
    const auto histories = report_records(read_file(wall / "THSTR.DAT"), 4);
    const std::vector<int> layer{5, 6};
    ASSERT_EQ(blocks.size(), 3u);

    const double tavg = reports.at(21600.0).at(2)[0];
    EXPECT_NEAR(tavg, mean_of(blocks.at(21000.0), layer), 0.005);
    EXPECT_GT(std::abs(tavg - mean_of(blocks.at(21600.0), layer)), 0.05);
    EXPECT_NEAR(reports.at(21600.0).at(2)[2], 10000.0 * 0.001 * 21000.0, 5.0);

    const std::vector<double>& record = histories.at(22200.0).at(5);
    EXPECT_NEAR(record[1], mean_of(blocks.at(21600.0), layer), 0.01);
    EXPECT_GT(std::abs(record[1] - mean_of(blocks.at(22200.0), layer)), 0.05);
    EXPECT_EQ(record[0], blocks.at(22200.0).at(5));
    EXPECT_NEAR(record[3], 10000.0 * 0.001 * 21600.0, FOUR_DIGITS * 216000.0);
}

// The block iterated: MAXITER 10 makes two passes a step (three in the
// first).  The reports come every 150 s, each step's energy counts twice,
// THPWD.DAT's power density stays 5000 W/m3 and THSTR.DAT's doubles; the
// mean is that of the step before as its last pass but one left it.
TEST(HeatReports, SeveralPassesAStepCountEachPass) {
    TempRun run;
    const fs::path block = guideruns::copy_model(run, "examples/block", "block", "block.mod",
                                                 {{"\n60 1 1 0 0.001 0 0 1.0\n", "\n60 1 10 0 0.001 0 0 1.0\n"}});
    guideruns::run_model(run, block, "block.prj");
    const auto reports = report_records(read_file(block / "THPWD.DAT"), 3);
    const auto histories = report_records(read_file(block / "THSTR.DAT"), 4);
    const auto blocks = zoltrun::result_blocks(read_file(block / "CONTSS.DAT"));

    ASSERT_EQ(reports.size(), 12u);
    double label = 0.0, energy = 0.0;
    for (const auto& [time, materials] : reports) {
        SCOPED_TRACE("label " + std::to_string(time));
        EXPECT_EQ(time, label + 150.0);
        EXPECT_NEAR(materials.at(1)[1], 5000.0, 0.05);
        if (label > 0.0) {
            EXPECT_NEAR(materials.at(1)[2] - energy, 2.0 * 15.0 * 150.0, 1.0);
        }
        label = time;
        energy = materials.at(1)[2];
    }
    for (const auto& [time, elements] : histories) {
        if (time < 90.0) continue;  // the first records: no energy yet, then the three-pass step
        EXPECT_NEAR(elements.at(57)[2], 10000.0, 1.0) << "label " << time;
    }
    const std::vector<int> all = numbers_from(1, 96);
    EXPECT_NEAR(reports.at(1800.0).at(1)[0], mean_of(blocks.at(1800.0), all), 0.005);
    EXPECT_NEAR(reports.at(300.0).at(1)[0], mean_of(blocks.at(300.0), all), 0.005);
}

// ---- The nodal heat flux ----------------------------------------------------------

// The flux components of one node in a DISPLT.DAT block: qx, qy, qz.
std::vector<double> flux_at(const std::map<double, std::map<int, std::vector<double>>>& blocks, double t, int node) {
    const std::vector<double>& record = blocks.at(t).at(node);
    return {record[1], record[2], record[3]};
}

// The quench example (axisymmetric, 20 elements of 2.5 mm from the axis):
// on the axis the radial flux is that across the first element, not 0.
TEST(NodalFlux2D, OnTheAxisTheRadialFluxIsTheFirstElementsNotZero) {
    TempRun run;
    const fs::path quench = guideruns::copy_model(run, "examples/quench", "quench");
    guideruns::run_model(run, quench, "quench.prj");
    const auto blocks = zoltrun::result_records(read_file(quench / "DISPLT.DAT"));
    for (int node : {1, 22}) {
        EXPECT_EQ(flux_at(blocks, 60.0, node)[0], 3299.0) << "node " << node;
        // 45 W/(m K) times the slope across the first element: a drop of 0.18 C.
        const double drop = blocks.at(60.0).at(node)[0] - blocks.at(60.0).at(node + 1)[0];
        EXPECT_NEAR(45.0 * drop / 0.0025, 3299.0, 45.0 * 0.1 / 0.0025) << "node " << node;
    }
}

// A ring section, radii 0.05 to 0.1 m in 10 square quadrilaterals across,
// k = 1 W/(m K) and a volumetric capacity of 1, its bore (nodes 1 and 12)
// held at 100 C and its outer face (11 and 22) at 0 C, run until it settles.
void write_ring(const TempRun& run, const fs::path& folder) {
    const double inner = 0.05, outer = 0.1, width = (outer - inner) / 10.0;
    std::string mesh = "Ring section, 10 x 1 quadrilaterals\nMesh header\n22 10 0 0\nNode cards\nN ID IDF X Y T CF\n";
    for (int j = 0; j <= 1; ++j) {
        for (int i = 0; i <= 10; ++i) {
            const int node = 1 + i + 11 * j;
            const bool bore = i == 0, outside = i == 10;
            mesh += std::to_string(node) + (bore || outside ? " 1 1 " : " 0 0 ") + std::to_string(inner + width * i) +
                    " " + std::to_string(width * j) + (bore ? " 100.0 100.0\n" : outside ? " 0.0 0.0\n" : " 0.0 1.0\n");
        }
    }
    mesh += "Element cards\nNEL I J K L MATNO IDH\n";
    for (int i = 0; i < 10; ++i) {
        const int lower_left = 1 + i;
        mesh += std::to_string(i + 1) + " " + std::to_string(lower_left + 1) + " " + std::to_string(lower_left + 12) +
                " " + std::to_string(lower_left + 11) + " " + std::to_string(lower_left) + " 1 0\n";
    }
    run.write(folder / "ring.msh", mesh);
    run.write(folder / "ring.mod",
              "Ring held at its bore\n0 0 0 0 0\n400 1 1 0 0.001 0 0 1.0\n0 1.0\n0 0.05\n22\n1.0 0.0\n10\n1\n"
              "Steel\n1 0 1.0 1.0 1.0 0.0 0.0 0.0\n0\n0\n0\n1 2\n0.0 1.0\n1.0E9 1.0\n0 0\n1\n0\n0\n1\n20.0\n");
    run.write(folder / "ring.plt", "0\n0\n");
    run.write(folder / "ring.prj", "* edition 2d\nMesh file\nring.msh\nModel file\nring.mod\nPlot-request file\nring.plt\n");
}

TEST(NodalFlux2D, AtABoundaryTheFluxIsOneSided) {
    TempRun run;
    const fs::path ring = run.root() / "ring";
    write_ring(run, ring);
    guideruns::run_model(run, ring, "ring.prj");
    const auto blocks = zoltrun::result_records(read_file(ring / "DISPLT.DAT"));
    // The exact flux of the settled ring: k (100 - 0) / (r ln(0.1 / 0.05)).
    const double bore = 100.0 / (0.05 * std::log(2.0)), outside = 100.0 / (0.1 * std::log(2.0));
    for (int node : {1, 12}) {
        const double qx = flux_at(blocks, 20.0, node)[0];
        EXPECT_EQ(qx, 2749.0) << "node " << node;
        EXPECT_NEAR(1.0 - qx / bore, 0.047, 0.0005) << "node " << node;
    }
    for (int node : {11, 22}) {
        const double qx = flux_at(blocks, 20.0, node)[0];
        EXPECT_EQ(qx, 1480.0) << "node " << node;
        EXPECT_NEAR(qx / outside - 1.0, 0.026, 0.0005) << "node " << node;
    }
    EXPECT_NEAR(bore, 2885.0, 0.5);
    EXPECT_NEAR(outside, 1443.0, 0.5);
}

// The bar of card 9.5.1 with rows every 0.01 C: 1.505 W/m2 flows all along
// it, but the flux of DISPLT.DAT takes element 10's conductivity for all.
TEST(NodalFlux, ATemperatureFunctionMaterialTakesItsLastElementsConductivity) {
    TempRun run;
    const fs::path bar = guideruns::tabulated_bar(run, "bar", true);
    guideruns::run_model(run, bar, "bar.prj");
    const auto blocks = zoltrun::result_records(read_file(bar / "DISPLT.DAT"));
    const auto& field = blocks.at(10.0);
    // A node's conductivity: the table's quotient from T up to T + 0.01, k at T + 0.005.
    auto node_conductivity = [](double T) { return 1.0 + T + 0.005; };
    const double T2 = field.at(2)[0], T10 = field.at(10)[0];
    const double first = 0.5 * (node_conductivity(1.0) + node_conductivity(T2));
    const double last = 0.5 * (node_conductivity(T10) + node_conductivity(0.0));
    const double gradient = (1.0 - T2) / 0.1;
    EXPECT_NEAR(first, 1.97, 0.005);
    EXPECT_NEAR(last, 1.075, 0.0005);
    EXPECT_NEAR(first * gradient, 1.505, 0.002);
    EXPECT_EQ(flux_at(blocks, 10.0, 1)[0], 0.8226);
    EXPECT_NEAR(last * gradient, 0.8226, 0.002);
}

}  // namespace
