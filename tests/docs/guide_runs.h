// What the tests of the guide's sentences share: a model copied from an
// example or a fixture folder into a folder of the test's own, with the
// changes a sentence describes, run through `zolt run`; the records of the
// heat-generation reports, which the runner tests do not read; and the bar
// of card 9.5.1 with its closed form.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/frontend/zolt_run.h"
#include "tests/support/temp_run.h"

namespace guideruns {

namespace fs = std::filesystem;

// A file of the repository, such as a page of the guide, "docs/input-files.md".
inline fs::path source_file(const std::string& path) { return fs::path(ZOLT_SOURCE_DIR) / path; }

// A model's folder under the test's root: the files of `source` (a folder
// of the repository, such as "examples/block"), with each (old, new) text of
// `changes` replaced once in the file `changed`.  A text that is not there
// fails the test, so a change of the model shows here.
inline fs::path copy_model(const testsupport::TempRun& run, const std::string& source, const std::string& folder,
                           const std::string& changed = {},
                           const std::vector<std::pair<std::string, std::string>>& changes = {}) {
    const fs::path target = run.root() / folder;
    zoltrun::copy_files(source_file(source), target);
    if (changed.empty()) return target;
    std::string text = testsupport::read_file(target / changed);
    for (const auto& [before, after] : changes) {
        const std::size_t at = text.find(before);
        EXPECT_NE(at, std::string::npos) << source << "/" << changed << " holds no \"" << before << "\"";
        if (at != std::string::npos) text.replace(at, before.size(), after);
    }
    run.write(target / changed, text);
    return target;
}

// Runs the project file `name` of `folder` through `zolt run`; a test
// failure when the run does not end well.
inline testsupport::RunResult run_model(const testsupport::TempRun& run, const fs::path& folder,
                                        const std::string& name) {
    const auto result = zoltrun::run_zolt(run, "run '" + (folder / name).string() + "'", zoltrun::zolt_exe());
    EXPECT_EQ(result.exit_status, 0) << folder / name << "\n" << result.out << result.err;
    return result;
}

// The records of a heat-generation report file in the layout of THPWD.DAT
// (a time line, then per material its number and three values) or of
// THSTR.DAT (a time line, then per element its number and four values):
// time -> number -> values.  THPWD.DAT's header, up to its column heading,
// is left aside.
inline std::map<double, std::map<int, std::vector<double>>> report_records(const std::string& text,
                                                                          std::size_t values) {
    std::map<double, std::map<int, std::vector<double>>> records;
    const std::size_t heading = text.find("MATNO");
    const std::size_t start = heading == std::string::npos ? 0 : text.find('\n', heading);
    double time = -1.0;
    for (const std::string& line : testsupport::lines_of(start == std::string::npos ? "" : text.substr(start))) {
        std::istringstream in(line);
        std::vector<double> fields;
        for (double v = 0.0; in >> v;) fields.push_back(v);
        if (!in.eof()) continue;  // a heading line
        if (fields.size() == 1) time = fields[0];
        if (fields.size() == values + 1 && time >= 0.0)
            records[time][static_cast<int>(fields[0])] =
                std::vector<double>(fields.begin() + 1, fields.end());
    }
    return records;
}

// The bar of card 9.5.1 (tests/docs/tabulated_bar/) in `folder`, its table
// of rows at 0, 1 and 10 C kept, or with `fine` replaced by rows every
// 0.01 C from 0 to 2 C: T, 1 + T, 1.0.
inline fs::path tabulated_bar(const testsupport::TempRun& run, const std::string& folder, bool fine) {
    if (!fine) return copy_model(run, "tests/docs/tabulated_bar", folder);
    std::string rows = "1 201\n";
    for (int k = 0; k <= 200; ++k) {
        std::ostringstream row;
        row << k / 100.0 << " " << 1.0 + k / 100.0 << " 1.0\n";
        rows += row.str();
    }
    return copy_model(run, "tests/docs/tabulated_bar", folder, "bar.mod",
                      {{"1 3\n0.0 1.0 1.0\n1.0 2.0 1.0\n10.0 11.0 1.0\n", rows}});
}

// The exact temperature of the settled bar, k = 1 + T between 1 C at x = 0
// and 0 C at x = 1: T + T^2/2 falls straight from 1.5 to 0.
inline double settled_bar(double x) { return -1.0 + std::sqrt(1.0 + 3.0 * (1.0 - x)); }

// The mean of the values of `numbers` in one block of a result file.
inline double mean_of(const std::map<int, double>& block, const std::vector<int>& numbers) {
    double sum = 0.0;
    for (int n : numbers) sum += block.at(n);
    return sum / static_cast<double>(numbers.size());
}

}  // namespace guideruns
