// The error blocks that docs/input-files.md shows are the programs' own: each
// block under a marker
//   <!-- error: examples/FOLDER/FILE line N as "TEXT" -->
// is what MESSAGE.INP holds, line for line, when line N of that example's
// FILE reads TEXT and the example runs through `zolt run`; and the runner's
// failure line for it is one the guide quotes ("failed: stop code 300 (exit
// status 44), status 1 in RZOLT.DAT").
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/frontend/zolt_run.h"
#include "tests/support/temp_run.h"

namespace {

namespace fs = std::filesystem;
using testsupport::read_file;

const fs::path SOURCE_DIR = ZOLT_SOURCE_DIR;
const fs::path GUIDE = SOURCE_DIR / "docs" / "input-files.md";

// One block of the guide: the example, the line changed and the lines shown.
struct ShownError {
    std::string folder, file;
    int line = 0;
    std::string text;
    std::vector<std::string> shown;
};

std::string without_trailing_blanks(std::string line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    return line;
}

// The text with every run of blanks and line ends made one blank, as a
// quotation that the page wraps reads.
std::string one_line(const std::string& text) {
    return std::regex_replace(text, std::regex(R"(\s+)"), " ");
}

std::vector<ShownError> shown_errors(const std::string& guide) {
    std::vector<ShownError> errors;
    const std::regex marked(
        R"re(<!-- error: examples/([a-z]+)/([A-Za-z_.]+) line (\d+) as "([^"]*)" -->\s*```text\n([\s\S]*?)```)re");
    for (auto it = std::sregex_iterator(guide.begin(), guide.end(), marked); it != std::sregex_iterator(); ++it) {
        ShownError error{(*it)[1].str(), (*it)[2].str(), std::stoi((*it)[3].str()), (*it)[4].str(), {}};
        for (const std::string& line : testsupport::lines_of((*it)[5].str()))
            error.shown.push_back(without_trailing_blanks(line));
        errors.push_back(error);
    }
    return errors;
}

// MESSAGE.INP's lines after its line count, without trailing blanks and
// without the blank lines that fill it up.
std::vector<std::string> message_lines(const fs::path& file) {
    std::vector<std::string> lines = testsupport::lines_of(read_file(file));
    if (!lines.empty()) lines.erase(lines.begin());
    for (std::string& line : lines) line = without_trailing_blanks(line);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

TEST(ErrorBlocks, EveryBlockTheGuideShowsIsTheMessageOfItsMistake) {
    const std::string guide = read_file(GUIDE);
    const std::vector<ShownError> errors = shown_errors(guide);
    // A field count, a value out of range, a count that promised more cards.
    ASSERT_GE(errors.size(), 3u) << "no marked error blocks in " << GUIDE;

    for (const ShownError& error : errors) {
        SCOPED_TRACE(error.folder + "/" + error.file + " line " + std::to_string(error.line));
        testsupport::TempRun run;
        zoltrun::copy_example(error.folder, run.project());
        const fs::path changed = run.project() / error.file;
        std::vector<std::string> lines = testsupport::lines_of(read_file(changed));
        ASSERT_LE(error.line, static_cast<int>(lines.size()));
        lines[static_cast<std::size_t>(error.line - 1)] = error.text;
        std::string contents;
        for (const std::string& line : lines) contents += line + "\n";
        run.write(changed, contents);

        const fs::path project_file = run.project() / (error.folder + ".prj");
        const auto zolt = zoltrun::run_zolt(run, "run '" + project_file.string() + "'", zoltrun::zolt_exe());
        EXPECT_EQ(zolt.exit_status, 1) << zolt.out << zolt.err;
        EXPECT_EQ(testsupport::read_status(run.data_dir() / "RZOLT.DAT"), 1);
        EXPECT_EQ(message_lines(run.work() / "MESSAGE.INP"), error.shown);

        // The runner's line naming how the input reader ended, as the guide quotes it.
        const std::smatch failed = [&] {
            std::smatch match;
            std::regex_search(zolt.err, match, std::regex("failed: ([^\n]*)"));
            return match;
        }();
        ASSERT_FALSE(failed.empty()) << zolt.err;
        EXPECT_NE(one_line(guide).find(failed[1].str()), std::string::npos)
            << "the guide does not quote the runner's line\n" << failed[1].str();
    }
}

}  // namespace
