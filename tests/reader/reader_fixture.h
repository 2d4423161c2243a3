// A throw-away setting for the input reader's tests: a temporary data
// directory and working directory, program ends turned into exceptions, the
// reader's state back at its start, and helpers to run a routine to its stop.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "platform/io.h"
#include "reader/reader_state.h"
#include "tests/support/temp_run.h"

namespace readertest {

// UNIT.DAT of seconds and degrees Celsius, titled "SI UNITS".
inline constexpr std::string_view UNIT_FILE = "UNIT SYSTEM\n\n\n\nSI UNITS\n\n\n\n\n\n\n\n\n\n\n1 2 1 1 1\n";

class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::set_exit_throws(true);
        rzolt::RESET_READER_STATE();
        // The front end keeps the unit system in the data directory.
        run.write(run.data_dir() / "UNIT.DAT", UNIT_FILE);
    }
    void TearDown() override {
        platform::close_all_channels();
        platform::set_error_hook({});
        platform::set_exit_throws(false);
    }

    // MANUAL.DAT with the given mode value.
    void set_mode(int mode) const { run.write(run.data_dir() / "MANUAL.DAT", std::to_string(mode) + "\n"); }
    // RZOLT.DAT as a previous run left it.
    void set_status(int status) const { run.write(run.data_dir() / "RZOLT.DAT", " " + std::to_string(status) + "\n"); }
    // The status value in RZOLT.DAT; -1 when the file is missing.
    int status() const { return testsupport::read_status(run.data_dir() / "RZOLT.DAT"); }
    std::vector<std::string> work_lines(std::string_view file) const {
        return testsupport::lines_of(testsupport::read_file(run.work() / std::string(file)));
    }

    testsupport::TempRun run;
};

// Runs `body` and returns how the program ended; a body that returns is a
// test failure.
template <class Body>
platform::ProgramExit run_to_end(Body&& body) {
    try {
        body();
    } catch (const platform::ProgramExit& end) {
        return end;
    }
    ADD_FAILURE() << "the routine returned instead of ending the program";
    return platform::ProgramExit{-1, -1, ""};
}

// One line of a user file replaced by `text` (several lines where it holds
// line ends; none, when it is empty and `remove` is set).
struct LineEdit {
    const char* file;
    int line;
    std::string text;
    bool remove = false;
};

// Copies the user files `names` of the folder `from` into the project
// directory of `run`, with the edits made.
inline void copy_project(const testsupport::TempRun& run, const std::filesystem::path& from,
                         const std::vector<std::string>& names, const std::vector<LineEdit>& edits) {
    for (const std::string& name : names) {
        std::vector<std::string> lines = testsupport::lines_of(testsupport::read_file(from / name));
        std::vector<LineEdit> own;
        for (const LineEdit& edit : edits)
            if (edit.file == name) own.push_back(edit);
        // Last lines first, so that the line numbers of the others hold.
        std::sort(own.begin(), own.end(), [](const LineEdit& a, const LineEdit& b) { return a.line > b.line; });
        for (const LineEdit& edit : own) {
            const auto at = lines.begin() + (edit.line - 1);
            if (edit.remove) {
                lines.erase(at);
            } else {
                const std::vector<std::string> inserted = testsupport::lines_of(edit.text);
                *at = inserted.front();
                lines.insert(at + 1, inserted.begin() + 1, inserted.end());
            }
        }
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        run.write(run.project() / name, text);
    }
}

// A line padded with blanks to `width` columns, as an "(An)" record holds it.
inline std::string padded(std::string_view line, std::size_t width) {
    std::string out(line.substr(0, width));
    out.resize(width, ' ');
    return out;
}

}  // namespace readertest
