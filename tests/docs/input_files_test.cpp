// The sentences of docs/input-files.md that say how the programs take a
// card, checked against runs: where a project file's names lie, the
// progress lines of card 2.1's IBATCH, the heat a cooling pipe exchanges
// (the block in 3D, a plane and an axisymmetric section in 2D), and how a
// temperature table acts (the bar of card 9.5.1, whose table of results the
// page shows).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/docs/guide_runs.h"
#include "tests/frontend/zolt_run.h"
#include "tests/support/temp_run.h"

namespace {

namespace fs = std::filesystem;
using testsupport::read_file;
using testsupport::TempRun;

const fs::path GUIDE = guideruns::source_file("docs/input-files.md");

// The lines printed that begin with `start`.
std::vector<std::string> lines_starting(const std::string& text, const std::string& start) {
    std::vector<std::string> found;
    for (const std::string& line : testsupport::lines_of(text))
        if (line.starts_with(start)) found.push_back(line);
    return found;
}

// ---- Project file -----------------------------------------------------------------

// The plate's mesh file named in its project file as `name`, moved to
// `place` (relative to the test's root; "" leaves it beside the project).
struct NamedMesh {
    const char* name;
    const char* place;
    bool found;
};

TEST(ProjectFile, ANameLiesWhereItsBackslashesSay) {
    const std::vector<NamedMesh> cases = {
        {"plate.msh", "", true},
        {"meshes/plate.msh", "plate/meshes", true},
        {"ROOT/elsewhere/plate.msh", "elsewhere", true},  // ROOT: the test's root, an absolute path
        {"..\\plate.msh", "", true},
        {"C:\\ZOLT\\plate.msh", "ZOLT", true},
        {"meshes\\plate.msh", "plate/work/meshes", true},
        {"meshes\\plate.msh", "plate/meshes", false},  // a backslash: below the working directory
        {"  ..\\plate.msh", "", false},                // a backslash: used from the first column
    };
    for (const NamedMesh& named : cases) {
        SCOPED_TRACE(std::string("mesh file named \"") + named.name + "\" in " + named.place);
        TempRun run;
        std::string name = named.name;
        if (name.starts_with("ROOT")) name.replace(0, 4, run.root().string());
        const fs::path plate = guideruns::copy_model(run, "examples/plate", "plate", "plate.prj",
                                                     {{"\nplate.msh\n", "\n" + name + "\n"}});
        if (*named.place) {
            fs::create_directories(run.root() / named.place);
            fs::rename(plate / "plate.msh", run.root() / named.place / "plate.msh");
        }
        const auto result = zoltrun::run_zolt(run, "run '" + (plate / "plate.prj").string() + "'", zoltrun::zolt_exe());
        if (named.found) {
            EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
            EXPECT_FALSE(read_file(plate / "CONTSS.DAT").empty());
        } else {
            EXPECT_EQ(result.exit_status, 1) << result.out << result.err;
            EXPECT_NE(result.err.find("the file does not exist"), std::string::npos) << result.err;
        }
    }
}

// ---- Card 2.1: IBATCH -------------------------------------------------------------

struct RunOption {
    const char* card21;  // card 2.1 of the block
    const char* card31;  // card 3.1
    std::vector<std::string> progress;  // the progress lines up to their elapsed time, in order
    bool total_line;
    bool progress_file;
};

std::vector<std::string> every_sixth_step() {
    std::vector<std::string> lines;
    char line[80];
    for (int step : {1, 7, 13, 19, 25, 31, 37, 43, 49, 55, 60}) {
        std::snprintf(line, sizeof line, " FINISHED %7.2f%%  AT STEP # %5d  : ELAPSED TIME =",
                      static_cast<float>(step + 1) * 100.0f / 61.0f, step);
        lines.emplace_back(line);
    }
    return lines;
}

std::vector<std::string> every_tenth() {
    std::vector<std::string> lines;
    char line[80];
    for (int mark = 10; mark <= 100; mark += 10) {
        std::snprintf(line, sizeof line, " FINISHED %3d%%  AT STEP # %5d  : ELAPSED TIME =", mark, mark);
        lines.emplace_back(line);
    }
    return lines;
}

TEST(RunOption, ProgressLinesAsTheTableSays) {
    const std::string steps60 = "60 1 1 0 0.001 0 0 1.0", steps99 = "99 1 1 0 0.001 0 0 1.0";
    const std::vector<RunOption> cases = {
        {"1 1 0 1 0", steps60.c_str(), every_sixth_step(), false, true},
        {"1 1 1 1 0", steps60.c_str(), every_sixth_step(), false, true},
        {"1 1 5 1 0", steps60.c_str(), every_sixth_step(), false, true},
        {"1 1 -3 1 0", steps60.c_str(), every_sixth_step(), false, true},
        {"1 1 -10 1 0", steps60.c_str(), every_sixth_step(), false, true},
        {"1 1 -11 1 0", steps60.c_str(), {}, true, false},
        {"1 1 -11 1 0", steps99.c_str(), every_tenth(), true, true},
        {"1 1 -12 1 0", steps60.c_str(), {}, false, false},
    };
    for (const RunOption& option : cases) {
        SCOPED_TRACE(std::string("card 2.1 \"") + option.card21 + "\", card 3.1 \"" + option.card31 + "\"");
        TempRun run;
        const fs::path block =
            guideruns::copy_model(run, "examples/block", "block", "block.mod",
                                  {{"\n1 1 0 1 0\n", std::string("\n") + option.card21 + "\n"},
                                   {"\n60 1 1 0 0.001 0 0 1.0\n", std::string("\n") + option.card31 + "\n"}});
        const auto result = guideruns::run_model(run, block, "block.prj");
        const std::vector<std::string> printed = lines_starting(result.out, " FINISHED");
        ASSERT_EQ(printed.size(), option.progress.size()) << result.out;
        for (std::size_t k = 0; k < printed.size(); ++k) EXPECT_TRUE(printed[k].starts_with(option.progress[k])) << printed[k];
        EXPECT_EQ(lines_starting(result.out, " *****  TOTAL ELAPSED TIME").size(), option.total_line ? 1u : 0u);
        EXPECT_EQ(fs::exists(run.data_dir() / "ZOLTTIME.DAT"), option.progress_file);
    }
}

// ---- Cooling pipes ----------------------------------------------------------------

// A pipe's fluid and wall sides as the page gives them, for one fluid set.
struct Fluid {
    double W;         // heat-capacity flow ROL x SPHL x FVOL, W/K
    double HCL, DOL, PRL;
};
constexpr Fluid WATER{1000.0 * 4186.0 * 2.0e-6, 500.0, 0.01, 0.031416};

// The fluid marched from the inlet through the wall temperatures: each
// segment's balance W (Tf_j - Tf_i) = HCL pi DOL L ((T_i + T_j)/2 - (Tf_i + Tf_j)/2).
std::vector<double> march(const Fluid& fluid, double inlet, const std::vector<double>& wall, double L) {
    std::vector<double> fluid_temperatures{inlet};
    const double a = fluid.HCL * M_PI * fluid.DOL * L / 2.0;
    for (std::size_t s = 0; s + 1 < wall.size(); ++s) {
        const double Tf = fluid_temperatures.back();
        fluid_temperatures.push_back((fluid.W * Tf + a * (wall[s] + wall[s + 1] - Tf)) / (fluid.W + a));
    }
    return fluid_temperatures;
}

// The heat the body receives from the segments (W; per metre or per radian
// in 2D): HCL PRL L (Tf - (T_i + T_j)/2) each, Tf the segment's fluid mean.
double wall_heat(const Fluid& fluid, const std::vector<double>& wall, const std::vector<double>& fluid_temperatures,
                 double L) {
    double heat = 0.0;
    for (std::size_t s = 0; s + 1 < wall.size(); ++s)
        heat += fluid.HCL * fluid.PRL * L *
                ((fluid_temperatures[s] + fluid_temperatures[s + 1]) / 2.0 - (wall[s] + wall[s + 1]) / 2.0);
    return heat;
}

std::vector<double> values_at(const std::map<int, double>& block, const std::vector<int>& nodes) {
    std::vector<double> values;
    for (int n : nodes) values.push_back(block.at(n));
    return values;
}

// The block's pipe, run twice: IPIPOUT 0 writes the wall temperatures of its
// nodes, IPIPOUT 1 the water's.
TEST(Pipes, TheBlocksWaterFollowsTheSegmentsBalance) {
    TempRun run;
    const fs::path water = guideruns::copy_model(run, "examples/block", "water");
    const fs::path wall = guideruns::copy_model(run, "examples/block", "wall", "block.mod", {{"\n1 1\n", "\n1 0\n"}});
    guideruns::run_model(run, water, "block.prj");
    guideruns::run_model(run, wall, "block.prj");
    const auto fluid_blocks = zoltrun::result_blocks(read_file(water / "DISPLT.DAT"));
    const auto wall_blocks = zoltrun::result_blocks(read_file(wall / "DISPLT.DAT"));
    const std::vector<int> pipe{13, 38, 63, 88, 113, 138, 163};
    for (double t : {300.0, 1800.0}) {
        SCOPED_TRACE("block " + std::to_string(t));
        const std::vector<double> wall_temperatures = values_at(wall_blocks.at(t), pipe);
        const std::vector<double> written = values_at(fluid_blocks.at(t), pipe);
        const std::vector<double> marched = march(WATER, 15.0, wall_temperatures, 0.05);
        for (std::size_t k = 0; k < pipe.size(); ++k) EXPECT_NEAR(marched[k], written[k], 0.006) << "node " << pipe[k];
        // At the same temperatures the wall gives what the water carries off
        // (PRL is pi DOL to five digits).
        const double carried = WATER.W * (written.back() - written.front());
        EXPECT_NEAR(-wall_heat(WATER, wall_temperatures, written, 0.05), carried, 1e-3 * carried);
    }
    // The page's figures at 300 s.
    EXPECT_EQ(fluid_blocks.at(300.0).at(163), 46.09);
    EXPECT_NEAR(WATER.W, 8.372, 5e-4);
    EXPECT_NEAR(WATER.W * (46.09 - 15.0), 260.3, 0.05);
}

// A section 0.3 x 0.1 m in 6 x 2 quadrilaterals of steel (conductivity 50,
// specific heat 500, density `density`) at 100 C, insulated, with the
// block's water pipe through its middle row, nodes 8 to 14; steps of 30 s,
// blocks at 270 and 300 s.  `axisymmetric`: x is the radius, offset by 10 m.
fs::path write_piped_section(const TempRun& run, const std::string& folder, bool axisymmetric, double density,
                             int ipipout) {
    const fs::path dir = run.root() / folder;
    std::string mesh = "Section with a pipe\nMesh header\n21 12 0 0\nNode cards\nN ID IDF X Y T CF\n";
    for (int j = 0; j <= 2; ++j)
        for (int i = 0; i <= 6; ++i)
            mesh += std::to_string(1 + i + 7 * j) + " 0 0 " + std::to_string(0.05 * i) + " " + std::to_string(0.05 * j) +
                    " 100.0 1.0\n";
    mesh += "Element cards\nNEL I J K L MATNO IDH\n";
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 6; ++i) {
            const int lower_left = 1 + i + 7 * j;
            mesh += std::to_string(1 + i + 6 * j) + " " + std::to_string(lower_left + 1) + " " +
                    std::to_string(lower_left + 8) + " " + std::to_string(lower_left + 7) + " " +
                    std::to_string(lower_left) + " 1 0\n";
        }
    }
    run.write(dir / "section.msh", mesh);
    run.write(dir / "section.mod",
              std::string("Section with a pipe\n") + (axisymmetric ? "0" : "1") +
                  " 0 0 0 0\n10 1 1 0 0.001 0 0 1.0\n0 1.0\n0 30.0\n21\n1.0 " + (axisymmetric ? "10.0" : "0.0") +
                  "\n12\n1\nSteel\n1 0 50.0 500.0 " + std::to_string(density) +
                  " 0.0 0.0 0.0\n1\nWater\n1 2.0E-6 4186.0 1000.0 500.0 0.01 0.031416\n1 " + std::to_string(ipipout) +
                  "\nPipe\n1 1 1 7 15.0\n8 9 10 11 12 13 14\n0\n1 2\n0.0 1.0\n1.0E9 1.0\n0 0\n1\n0\n0\n2\n270.0 300.0\n");
    run.write(dir / "section.plt", "0\n0\n");
    run.write(dir / "section.prj",
              "* edition 2d\nMesh file\nsection.msh\nModel file\nsection.mod\nPlot-request file\nsection.plt\n");
    return dir;
}

// The heat the section lost over the step from the block labelled 270 s to
// the one labelled 300 s, in W (per metre, or per radian), against the
// segments' exchange with the wall temperatures of the later block and the
// water of the earlier one: no pipe term is scaled by a thickness or a radius.
TEST(Pipes, In2DAPipeCountsPerMetreOrPerRadian) {
    for (bool axisymmetric : {false, true}) {
        SCOPED_TRACE(axisymmetric ? "axisymmetric, x + 10 m" : "plane");
        TempRun run;
        const double density = axisymmetric ? 30.0 : 300.0;
        const fs::path water = write_piped_section(run, "water", axisymmetric, density, 1);
        const fs::path wall = write_piped_section(run, "wall", axisymmetric, density, 0);
        guideruns::run_model(run, water, "section.prj");
        guideruns::run_model(run, wall, "section.prj");
        const auto fluid_blocks = zoltrun::result_blocks(read_file(water / "DISPLT.DAT"));
        const auto wall_blocks = zoltrun::result_blocks(read_file(wall / "DISPLT.DAT"));
        const auto element_means = zoltrun::result_blocks(read_file(wall / "CONTSS.DAT"));

        double lost = 0.0;
        for (int e = 1; e <= 12; ++e) {
            const double radius = axisymmetric ? 10.0 + 0.05 * ((e - 1) % 6) + 0.025 : 1.0;
            lost += density * 500.0 * 0.05 * 0.05 * radius * (element_means.at(270.0).at(e) - element_means.at(300.0).at(e));
        }
        lost /= 30.0;
        const std::vector<int> pipe{8, 9, 10, 11, 12, 13, 14};
        const double taken = -wall_heat(WATER, values_at(wall_blocks.at(300.0), pipe),
                                        values_at(fluid_blocks.at(270.0), pipe), 0.05);
        EXPECT_NEAR(lost, taken, 2e-3 * taken);
        EXPECT_GT(taken, 200.0);
    }
}

// ---- Card 9.5.1: the temperature table -------------------------------------------

// The page's lines of a fixture file: each run of lines between "..."
// stands in the file, in order.
TEST(TemperatureTable, ThePagesCardsAreTheBars) {
    const std::string guide = read_file(GUIDE);
    const std::regex marked(R"re(<!-- lines: (tests/docs/[a-z_]+/[a-z.]+) -->\n```text\n([\s\S]*?)```)re");
    std::smatch shown;
    ASSERT_TRUE(std::regex_search(guide, shown, marked)) << "no marked lines in " << GUIDE;
    const std::string file = read_file(guideruns::source_file(shown[1].str()));
    std::size_t from = 0;
    std::string run_of_lines;
    for (const std::string& line : testsupport::lines_of(shown[2].str() + "...\n")) {
        if (line != "...") {
            run_of_lines += line + "\n";
            continue;
        }
        const std::size_t at = file.find(run_of_lines, from);
        EXPECT_NE(at, std::string::npos) << shown[1].str() << " holds no lines\n" << run_of_lines;
        if (at != std::string::npos) from = at + run_of_lines.size();
        run_of_lines.clear();
    }
}

// The bar run with both tables: the rows of the page's table (x, exact,
// rows 0, 1, 10, rows every 0.01) are the closed form and the two runs'
// nodes on the bar's edge y = z = 0 (node 1 + 10 x); the coarse table gives
// 0.96 C at x = 0.1 and a straight line from there, up to 0.058 C off, the
// fine one stays within 0.0004 C.
TEST(TemperatureTable, TheBarActsAsThePageSays) {
    TempRun run;
    const fs::path coarse = guideruns::tabulated_bar(run, "coarse", false);
    const fs::path fine = guideruns::tabulated_bar(run, "fine", true);
    guideruns::run_model(run, coarse, "bar.prj");
    guideruns::run_model(run, fine, "bar.prj");
    const auto coarse_field = zoltrun::result_blocks(read_file(coarse / "DISPLT.DAT")).at(10.0);
    const auto fine_field = zoltrun::result_blocks(read_file(fine / "DISPLT.DAT")).at(10.0);

    double coarse_off = 0.0, fine_off = 0.0;
    for (int i = 0; i <= 10; ++i) {
        const double x = i / 10.0, exact = guideruns::settled_bar(x);
        coarse_off = std::max(coarse_off, std::abs(coarse_field.at(1 + i) - exact));
        fine_off = std::max(fine_off, std::abs(fine_field.at(1 + i) - exact));
        if (i >= 1) {
            EXPECT_NEAR(coarse_field.at(1 + i), 0.96 * (1.0 - x) / 0.9, 1e-4) << "x = " << x;
        }
    }
    EXPECT_NEAR(coarse_off, 0.058, 0.0005);
    EXPECT_LT(fine_off, 0.0004);

    const std::string guide = read_file(GUIDE);
    const std::size_t table = guide.find("<!-- table: tests/docs/tabulated_bar/ -->");
    ASSERT_NE(table, std::string::npos);
    int rows = 0;
    for (const std::string& line : testsupport::lines_of(guide.substr(table))) {
        if (rows > 0 && !line.starts_with("|")) break;
        double x = 0, exact = 0, coarse_value = 0, fine_value = 0;
        if (std::sscanf(line.c_str(), "| %lf | %lf | %lf | %lf |", &x, &exact, &coarse_value, &fine_value) != 4) continue;
        ++rows;
        const int node = 1 + static_cast<int>(std::lround(10.0 * x));
        EXPECT_NEAR(exact, guideruns::settled_bar(x), 5e-5) << "x = " << x;
        EXPECT_EQ(coarse_value, coarse_field.at(node)) << "x = " << x;
        EXPECT_EQ(fine_value, fine_field.at(node)) << "x = " << x;
    }
    EXPECT_EQ(rows, 5);
}

}  // namespace
