// The tutorial of docs/first-model.md, followed as a reader would: each part
// of the page (the 3D plate, the 2D cylinder) is run with its own commands as
// they stand on the page, in a folder outside the repository, with the files
// the page shows; those files are the files of the example folder; the runs
// end with status 0 in all three programs, the runner and the scripts print
// what the page shows, and the results agree with the page's hand
// calculations: the plate with a lumped body, the cylinder with the series
// solution of a cylinder cooled by convection.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/docs/tutorial_checks.h"
#include "tests/frontend/zolt_run.h"
#include "tests/support/temp_run.h"

namespace {

namespace fs = std::filesystem;
using testsupport::read_file;
using testsupport::TempRun;

const fs::path SOURCE_DIR = ZOLT_SOURCE_DIR;
const fs::path PAGE = SOURCE_DIR / "docs" / "first-model.md";

// ---- The page ------------------------------------------------------------------------

// One part of the page: from its top-level heading to the next one.
std::string part_of(const std::string& page, std::string_view heading) {
    const std::size_t start = page.find("\n# " + std::string(heading));
    if (start == std::string::npos) return {};
    const std::size_t end = page.find("\n# ", start + 1);
    return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The fenced blocks of a language ("sh", "text") in order.
std::vector<std::string> fenced(const std::string& text, const std::string& language) {
    std::vector<std::string> blocks;
    const std::regex block("```" + language + "\n([\\s\\S]*?)```");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), block); it != std::sregex_iterator(); ++it)
        blocks.push_back((*it)[1].str());
    return blocks;
}

// The files a part shows in full, each under a marker
// <!-- file: examples/FOLDER/NAME --> and a fenced block: path -> contents.
std::map<std::string, std::string> shown_files(const std::string& text) {
    std::map<std::string, std::string> files;
    const std::regex shown(R"(<!-- file: (examples/[a-z]+/[A-Za-z_.]+) -->\s*```[a-z]*\n([\s\S]*?)```)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), shown); it != std::sregex_iterator(); ++it)
        files[(*it)[1].str()] = (*it)[2].str();
    return files;
}

// The first text block after the line that holds `after`.
std::string text_block_after(const std::string& text, std::string_view after) {
    const std::size_t at = text.find(after);
    if (at == std::string::npos) return {};
    const std::vector<std::string> blocks = fenced(text.substr(at), "text");
    return blocks.empty() ? std::string() : blocks.front();
}

// ---- Following a part ------------------------------------------------------------------

// What the reader's shell gives back after one block of commands.
struct Shell {
    int status = -1;
    std::string out;
};

// Runs one of the page's blocks of commands with bash in `dir`, with HOME the
// test's own folder (so "~/plate" lies in it) and REPO the sources, as the
// page's first block sets it.  The page runs the programs of build/; the
// test runs those of the tree it belongs to.
Shell run_commands(const TempRun& run, std::string commands, const fs::path& dir) {
    const std::string built = "$REPO/build/bin/";
    for (std::size_t at = commands.find(built); at != std::string::npos; at = commands.find(built, at))
        commands.replace(at, built.size(), std::string(ZOLT_BIN_DIR) + "/");
    const fs::path script = run.root() / "commands.sh";
    run.write(script, "set -e\n" + commands);
    const std::string line = "cd '" + dir.string() + "' && HOME='" + run.root().string() + "' REPO='" +
                             SOURCE_DIR.string() + "' bash '" + script.string() + "'";
    const auto result = zoltrun::run_shell(run, line);
    return Shell{result.exit_status, result.out + result.err};
}

// Follows one part of the page: its first block makes the folder ~/FOLDER
// from the top of the repository, the files the part shows are written into
// it, and its further blocks run there.  Returns each block's output.
std::vector<Shell> follow(const TempRun& run, const std::string& part, const std::string& folder) {
    std::vector<Shell> shells;
    const std::vector<std::string> blocks = fenced(part, "sh");
    if (blocks.empty()) return shells;
    shells.push_back(run_commands(run, blocks.front(), SOURCE_DIR));
    const fs::path model = run.root() / folder;
    for (const auto& [path, contents] : shown_files(part)) run.write(model / fs::path(path).filename(), contents);
    for (std::size_t k = 1; k < blocks.size(); ++k) shells.push_back(run_commands(run, blocks[k], model));
    return shells;
}

// Every line of the page's run output, which the run must print too: "..."
// stands for lines left out, and in ".../FOLDER" for the folder that holds
// the model's folder.
void expect_shown_lines(const std::string& shown, const std::string& printed, const fs::path& above) {
    for (std::string line : testsupport::lines_of(shown)) {
        if (line == "...") continue;
        const std::size_t dots = line.find(".../");
        if (dots != std::string::npos) line.replace(dots, 3, above.string());
        EXPECT_NE(printed.find(line + "\n"), std::string::npos) << "the page shows\n" << line << "\nthe run printed\n"
                                                                << printed;
    }
}

// What both parts check once they are followed: the files the page's script
// made in ~/FOLDER are the example's, all three programs ended with status
// 0, and the run printed what the page shows under `run_heading`.
void expect_made_and_run(const TempRun& run, const std::string& part, const std::string& folder,
                         std::initializer_list<const char*> made, std::string_view run_heading, const Shell& zolt) {
    const fs::path model = run.root() / folder;
    for (const char* file : made)
        EXPECT_EQ(read_file(model / file), read_file(SOURCE_DIR / "examples" / folder / file)) << file;
    for (const char* status_file : {"RZOLT.DAT", "KURVO.DAT", "ZOLTMS.DAT"})
        EXPECT_EQ(testsupport::read_status(model / "home" / "QV" / "QVDATA" / status_file), 0) << status_file;
    expect_shown_lines(text_block_after(part, run_heading), zolt.out, run.root());
}

// The records of a file in THDIS.DAT's layout: label -> node -> temperature.
std::map<double, std::map<int, double>> histories(const fs::path& file) {
    return zoltrun::history_records(read_file(file));
}

// The rows of a page's table whose first cell is a number: the numbers of
// each cell ("a / b" gives two).
std::vector<std::vector<double>> table_rows(const std::string& part) {
    std::vector<std::vector<double>> rows;
    for (const std::string& line : testsupport::lines_of(part)) {
        if (line.size() < 3 || line[0] != '|' || !std::isdigit(static_cast<unsigned char>(line[2]))) continue;
        std::vector<double> row;
        std::string cells = line;
        for (char& c : cells)
            if (c == '|' || c == '/') c = ' ';
        std::istringstream in(cells);
        for (double value = 0.0; in >> value;) row.push_back(value);
        rows.push_back(row);
    }
    return rows;
}

TEST(FirstModel, PageShowsTheExampleFilesAsTheyAre) {
    const std::string page = read_file(PAGE);
    ASSERT_FALSE(page.empty()) << PAGE;
    std::map<std::string, int> per_folder;
    for (const auto& [path, contents] : shown_files(page)) {
        EXPECT_EQ(contents, read_file(SOURCE_DIR / path)) << path;
        ++per_folder[fs::path(path).parent_path().filename().string()];
    }
    // The project, model and plot-request files of each model.
    EXPECT_GE(per_folder["plate"], 3);
    EXPECT_GE(per_folder["quench"], 3);
}

// ---- The plate -----------------------------------------------------------------------

// The plate of the page, a lumped body, with steps of 60 s.
const tutorial::LumpedPlate PLATE;
constexpr double STEP = 60.0;

TEST(FirstModel, PlateRunsAsThePageSaysAndAgreesWithTheHandCalculation) {
    TempRun run;
    const std::string part = part_of(read_file(PAGE), "A 3D model");
    ASSERT_FALSE(part.empty());
    const std::vector<Shell> shells = follow(run, part, "plate");
    ASSERT_EQ(shells.size(), 3u) << "mesh, run, plot";
    for (const Shell& shell : shells) ASSERT_EQ(shell.status, 0) << shell.out;
    const fs::path model = run.root() / "plate";

    expect_made_and_run(run, part, "plate", {"plate.msh", "plate.faces"}, "## 4. Run it", shells[1]);

    // A block or record labelled t holds the field after the step before t.
    const auto elements = zoltrun::result_blocks(read_file(model / "CONTSS.DAT"));
    ASSERT_EQ(elements.size(), 3u);
    for (const auto& [time, temperatures] : elements) {
        ASSERT_EQ(temperatures.size(), 32u) << "at " << time;
        for (const auto& [element, temperature] : temperatures)
            EXPECT_NEAR(temperature, PLATE.at(time - STEP), 0.3) << "element " << element << " at " << time;
    }
    const auto nodes = histories(model / "THDIS.DAT");
    ASSERT_EQ(nodes.size(), 61u);
    for (const auto& [time, temperatures] : nodes) {
        ASSERT_EQ(temperatures.size(), 2u) << "at " << time;
        const double heated = temperatures.at(5), cooled = temperatures.at(77);
        EXPECT_NEAR(heated, PLATE.at(time - STEP), 0.3) << "node 5 at " << time;
        // Across the plate the temperature falls by less than q L / k.
        EXPECT_GE(heated, cooled) << "at " << time;
        EXPECT_LE(heated - cooled, PLATE.flux * PLATE.thickness / PLATE.conductivity + 0.01) << "at " << time;
    }

    // The page's table: label, field at, hand calculation, the two nodes.
    const auto rows = table_rows(part);
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 5u);
        EXPECT_EQ(row[1], row[0] - STEP);
        EXPECT_NEAR(row[2], PLATE.at(row[1]), 0.005) << "at " << row[0];
        EXPECT_NEAR(row[3], nodes.at(row[0]).at(5), 1e-9) << "at " << row[0];
        EXPECT_NEAR(row[4], nodes.at(row[0]).at(77), 1e-9) << "at " << row[0];
    }

    // The plot draws the hand calculation, which it takes from the plate's
    // model, prints what the page quotes, and each node's largest gap from it
    // (to the two decimals it prints).
    const std::size_t quote = part.find("It prints \"");
    ASSERT_NE(quote, std::string::npos);
    const std::string quoted = part.substr(quote + 11, part.find(" ...\"", quote) - quote - 11);
    EXPECT_NE(shells[2].out.find(quoted + " from 20 C towards 120 C, time constant 4860 s"), std::string::npos)
        << quoted << "\n" << shells[2].out;
    const auto gaps = tutorial::printed_gaps(shells[2].out);
    ASSERT_EQ(gaps.size(), 2u) << shells[2].out;
    const auto hand_gaps = tutorial::largest_gaps(nodes, [](int, double label) { return PLATE.at(label - STEP); });
    for (const auto& [node, gap] : hand_gaps) {
        EXPECT_NEAR(gaps.at(node).gap, gap.gap, 0.0051) << "node " << node;
        EXPECT_EQ(gaps.at(node).label, gap.label) << "node " << node;
    }
    EXPECT_NE(read_file(model / "history.svg").find("stroke-dasharray"), std::string::npos);
}

// ---- The cylinder --------------------------------------------------------------------

// The cylinder of the page, with steps of 2 s.
using tutorial::quenched_cylinder;
using tutorial::RADIUS;
constexpr double QUENCH_STEP = 2.0;

TEST(FirstModel, CylinderRunsAsThePageSaysAndFollowsTheSeriesSolution) {
    TempRun run;
    const std::string part = part_of(read_file(PAGE), "A 2D model");
    ASSERT_FALSE(part.empty());
    const std::vector<Shell> shells = follow(run, part, "quench");
    ASSERT_EQ(shells.size(), 4u) << "mesh, run, series, plot";
    for (const Shell& shell : shells) ASSERT_EQ(shell.status, 0) << shell.out;
    const fs::path model = run.root() / "quench";
    expect_made_and_run(run, part, "quench", {"quench.msh", "quench.chains"}, "## 10. Run it", shells[1]);
    // The page shows the chains as the script lists them.
    EXPECT_EQ(read_file(model / "quench.chains").find(text_block_after(part, "## 7.")), 0u);

    // Every node of every DISPLT.DAT block against the series at its radius,
    // at the block's label minus one step.  The two-level scheme trails the
    // fast early cooling by up to 0.9 C; the blocks start at one minute.
    const auto blocks = zoltrun::result_blocks(read_file(model / "DISPLT.DAT"));
    ASSERT_EQ(blocks.size(), 4u);
    for (const auto& [time, temperatures] : blocks) {
        ASSERT_EQ(temperatures.size(), 42u);
        for (const auto& [node, temperature] : temperatures) {
            const double r = RADIUS * ((node - 1) % 21) / 20.0;
            EXPECT_NEAR(temperature, quenched_cylinder(r, time - QUENCH_STEP), 1.0)
                << "node " << node << " at r = " << r << ", label " << time;
        }
    }
    // The axis and the surface at every step: within 3 C in the first steps
    // after the plunge, within 1 C from 30 s on; the surface is the colder.
    const auto nodes = histories(model / "THDIS.DAT");
    ASSERT_EQ(nodes.size(), 301u);
    for (const auto& [time, temperatures] : nodes) {
        const double bound = time >= 30.0 ? 1.0 : 3.0;
        EXPECT_NEAR(temperatures.at(1), quenched_cylinder(0.0, time - QUENCH_STEP), bound) << "axis at " << time;
        EXPECT_NEAR(temperatures.at(21), quenched_cylinder(RADIUS, time - QUENCH_STEP), bound) << "surface at " << time;
        EXPECT_LE(temperatures.at(21), temperatures.at(1)) << "at " << time;
    }

    // The page's script finds the same series (to the four digits it writes),
    // under the same labels as the run's histories.
    const auto series = histories(model / "series.dat");
    ASSERT_EQ(series.size(), nodes.size());
    for (const auto& [time, temperatures] : series) {
        ASSERT_TRUE(nodes.count(time)) << "label " << time;
        EXPECT_NEAR(temperatures.at(1), quenched_cylinder(0.0, time - QUENCH_STEP), 0.051) << "axis at " << time;
        EXPECT_NEAR(temperatures.at(21), quenched_cylinder(RADIUS, time - QUENCH_STEP), 0.051) << "surface at " << time;
    }

    // The page's table: label, field at, the series and the run on the axis
    // and at the surface.
    const auto rows = table_rows(part);
    ASSERT_EQ(rows.size(), 4u);
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 6u);
        EXPECT_EQ(row[1], row[0] - QUENCH_STEP);
        EXPECT_NEAR(row[2], quenched_cylinder(0.0, row[1]), 0.005) << "at " << row[0];
        EXPECT_NEAR(row[3], quenched_cylinder(RADIUS, row[1]), 0.005) << "at " << row[0];
        EXPECT_NEAR(row[4], nodes.at(row[0]).at(1), 1e-9) << "at " << row[0];
        EXPECT_NEAR(row[5], nodes.at(row[0]).at(21), 1e-9) << "at " << row[0];
    }

    // The plot: the series dashed beside the run, each node's largest gap
    // printed as the page shows it.
    expect_shown_lines(text_block_after(part, "## 12. Plot it"), shells[3].out, run.root());
    EXPECT_NE(read_file(model / "history.svg").find("stroke-dasharray"), std::string::npos);
}

}  // namespace
