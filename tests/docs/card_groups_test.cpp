// Every card-group number that the input reader's messages quote ("Card
// Group No: 4.3", " CARD GROUP 9.3.2.2-2: ...", " ERROR IN CARD GROUP 11.2.2")
// has its heading in docs/input-files.md, so that a user who reads the
// message finds the card under the same number.  The numbers come from two
// walks: over the reader's sources (every label and message text written
// there), and over the reader's actual messages when each line of a
// plot-request file that asks for every plot type is broken in turn (the
// x-y plot cards are labelled as they are read, 12.<type>.<card>).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_run.h"

namespace {

namespace fs = std::filesystem;
using testsupport::read_file;

const fs::path SOURCE_DIR = ZOLT_SOURCE_DIR;
const fs::path GUIDE = SOURCE_DIR / "docs" / "input-files.md";

// A card-group number: 4.3, 9.3.2.2-1, 12.10.5-1.
const std::string GROUP_NUMBER = R"(\d+(?:\.\d+)+(?:-\d+)?)";

// The card-group numbers of the guide's headings.
std::set<std::string> heading_numbers() {
    std::set<std::string> numbers;
    const std::regex number(GROUP_NUMBER);
    for (const std::string& line : testsupport::lines_of(read_file(GUIDE))) {
        if (line.empty() || line[0] != '#') continue;
        for (auto it = std::sregex_iterator(line.begin(), line.end(), number); it != std::sregex_iterator(); ++it)
            numbers.insert(it->str());
    }
    return numbers;
}

// The card-group numbers that message texts hold.
void add_quoted_numbers(const std::string& text, std::set<std::string>& numbers) {
    const std::regex quoted("(?:Card Group No: *|Card Group |CARD GROUP |card group )(" + GROUP_NUMBER + ")");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), quoted); it != std::sregex_iterator(); ++it)
        numbers.insert((*it)[1].str());
}

// The card labels and message texts written in the reader's sources: every
// string literal that is a card-group number of groups 2 to 12 (the labels
// handed to the card reader and the checks) and every group number inside
// a message text.
std::set<std::string> source_numbers() {
    std::set<std::string> numbers;
    const std::regex label("\"(" + GROUP_NUMBER + ")\"");
    for (const auto& entry : fs::recursive_directory_iterator(SOURCE_DIR / "reader")) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        const std::string text = read_file(entry.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), label); it != std::sregex_iterator(); ++it) {
            const std::string number = (*it)[1].str();
            const int group = std::stoi(number);
            if (group >= 2 && group <= 12) numbers.insert(number);
        }
        add_quoted_numbers(text, numbers);
    }
    return numbers;
}

std::string missing_headings(const std::set<std::string>& quoted, const std::set<std::string>& headings) {
    std::string missing;
    for (const std::string& number : quoted)
        if (!headings.count(number)) missing += " " + number;
    return missing;
}

TEST(CardGroups, EveryNumberTheReaderQuotesHasItsHeading) {
    const std::set<std::string> quoted = source_numbers();
    // The model cards 2.1 to 10.4.1 and the plot cards are all labelled.
    EXPECT_GE(quoted.size(), 40u);
    EXPECT_EQ(missing_headings(quoted, heading_numbers()), "") << "no heading in " << GUIDE;
}

// A line of 40 fields: more than any card holds, so the card read from it is
// refused with its group number.
const std::string BROKEN_CARD = [] {
    std::string line;
    for (int field = 0; field < 40; ++field) line += "9 ";
    return line;
}();

TEST(CardGroups, EveryPlotCardTheReaderNamesHasItsHeading) {
    const fs::path example = SOURCE_DIR / "examples" / "plate";
    const std::string requests = read_file(SOURCE_DIR / "tests" / "docs" / "plate_requests.plt");
    const std::vector<std::string> lines = testsupport::lines_of(requests);
    ASSERT_FALSE(lines.empty());

    testsupport::TempRun run;
    run.write(run.data_dir() / "MANUAL.DAT", "0\n");
    run.write(run.data_dir() / "UNIT.DAT",
              "UNIT SYSTEM\n*\n*\n*\nSI UNITS\n*\n*\n*\n*\n*\n*\n*\n*\n*\n*\n1 2 1 1 1\n");
    for (const char* file : {"plate.prj", "plate.mod", "plate.msh"})
        fs::copy_file(example / file, run.project() / file);
    run.write(run.work() / "TFNAME.TMP", "..\\plate.prj\n");

    // The whole file first: it must pass, or the walk below proves nothing.
    run.write(run.project() / "plate.plt", requests);
    const auto clean = testsupport::run_program("RzoltT3", run.work(), run.home());
    ASSERT_EQ(clean.exit_status, 0) << clean.out << clean.err;

    std::set<std::string> quoted;
    for (std::size_t broken = 0; broken < lines.size(); ++broken) {
        if (lines[broken].empty() || lines[broken][0] == '*') continue;
        std::ostringstream file;
        for (std::size_t k = 0; k < lines.size(); ++k) file << (k == broken ? BROKEN_CARD : lines[k]) << '\n';
        run.write(run.project() / "plate.plt", file.str());
        fs::remove(run.work() / "MESSAGE.INP");
        testsupport::run_program("RzoltT3", run.work(), run.home());
        add_quoted_numbers(read_file(run.work() / "MESSAGE.INP"), quoted);
    }
    // Cards of group 11 and of all twelve x-y request types were refused.
    EXPECT_GE(quoted.size(), 50u);
    EXPECT_EQ(missing_headings(quoted, heading_numbers()), "") << "no heading in " << GUIDE;
}

}  // namespace
