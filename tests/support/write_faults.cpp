/*
 * Runs a program in the test's own process with program ends thrown as exceptions and a
 * write-fault source installed. It does this once to list the files the program writes, then again
 * with each of those files failing. files_written's source records paths and reports no fault.
 * run_with_fault_at's source returns kNoSpace for one normalized path. Both go through run_road,
 * which resets the fault source, channels, error hook and exit mode after the road ends.
 * expect_no_success_with_a_file_cut combines the two runs and checks the status file, standard
 * error and MESSAGE.INP. set_up_example and set_up_settings prepare the project and data
 * directories beforehand.
 */
#include "tests/support/write_faults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>

#include "platform/io.h"

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// Absolute, lexically normal paths let "./a/../b.DAT" and "b.DAT" in the working directory compare
// equal, both in the list of written files and in the fault match.
fs::path normal(const fs::path& file) { return fs::absolute(file).lexically_normal(); }

// Runs a program road to its end with the program ends thrown; the error
// hook and the channels are left as a fresh process would find them.
platform::ProgramExit run_road(const std::function<void()>& road) {
    platform::set_exit_throws(true);
    // The -1 status stays if the road returns normally; that case is also reported as a failure.
    platform::ProgramExit end{-1, -1, {}};
    try {
        road();
        ADD_FAILURE() << "the program returned without a program end";
    } catch (const platform::ProgramExit& e) {
        end = e;
    }
    // The reset happens after a program end has been caught, so the next run starts from the same
    // state as a fresh process.
    platform::set_write_fault_source(nullptr);
    platform::close_all_channels();
    platform::set_error_hook(nullptr);
    platform::set_exit_throws(false);
    return end;
}

std::string without_blanks(std::string text) {
    // The cast to unsigned char keeps isspace defined for bytes above 127.
    text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); }), text.end());
    return text;
}

}  // namespace

void set_up_example(const TempRun& run, const std::string& example, bool mesh_only) {
    const fs::path source = fs::path(ZOLT_SOURCE_DIR) / "examples" / example;
    for (const auto& entry : fs::directory_iterator(source)) {
        if (entry.is_regular_file()) fs::copy_file(entry.path(), run.project() / entry.path().filename());
    }
    if (mesh_only) {
        // Card 2.1 is the first card after the title: its third value is IBATCH.
        const fs::path model = run.project() / (example + ".mod");
        std::vector<std::string> lines = lines_of(read_file(model));
        // The search starts after the title line and skips lines that begin with '*'; an empty
        // line stops it. With the title, "* note", "3 1 0 5", card becomes 2 and the line is
        // rewritten as "3 1 2 5 ".
        std::size_t card = 1;
        while (card < lines.size() && !lines[card].empty() && lines[card][0] == '*') ++card;
        std::istringstream values(card < lines.size() ? lines[card] : std::string());
        std::vector<std::string> fields;
        for (std::string field; values >> field;) fields.push_back(field);
        ASSERT_GE(fields.size(), 3U) << model;
        fields[2] = "2";
        lines[card].clear();
        for (const std::string& field : fields) lines[card] += field + " ";
        std::string text;
        // Every line is written back with '\n', even a last line that had none.
        for (const std::string& line : lines) text += line + "\n";
        run.write(model, text);
    }
    set_up_settings(run, example);
}

void set_up_settings(const TempRun& run, const std::string& project) {
    run.write(run.data_dir() / "MANUAL.DAT", "0\n");
    run.write(run.data_dir() / "UNIT.DAT", "\n\n\n\nSI\n\n\n\n\n\n\n\n\n\n\n1 2 1 1 1\n");
    run.write(run.data_dir() / "PLTD1.TXT", "0\n");
    run.write(run.data_dir() / "PLTD2.TXT", "0\n");
    run.write(run.data_dir() / "Kurvo" / "Kurvo_T3.dat", "0 0 1\n");
    run.write(run.data_dir() / "Kurvo" / "Kurvo_T2.dat", "0 0 1\n");
    // The project file is named one folder up from the working directory with a backslash
    // separator, in the form the programs read.
    run.write(run.work() / "TFNAME.TMP", "..\\" + project + ".prj\n");
}

void run_built_programs(const TempRun& run, const std::vector<std::string>& programs) {
    for (const std::string& program : programs) {
        const RunResult result = run_program(program, run.work(), run.home());
        ASSERT_EQ(result.exit_status, 0) << program << "\n" << result.out << result.err;
    }
}

std::vector<fs::path> files_written(const std::function<void()>& road, platform::ProgramExit& end) {
    std::vector<fs::path> files;
    // An empty string means no fault. Each path is added once, on its first write, so the list
    // follows the order in which files were first written.
    platform::set_write_fault_source([&](const fs::path& file) {
        const fs::path path = normal(file);
        if (std::find(files.begin(), files.end(), path) == files.end()) files.push_back(path);
        return std::string();
    });
    // The program's standard output is captured and thrown away, which keeps the test log free of
    // it.
    testing::internal::CaptureStdout();
    end = run_road(road);
    testing::internal::GetCapturedStdout();
    return files;
}

FaultedRun run_with_fault_at(const std::function<void()>& road, const fs::path& file) {
    const fs::path failing = normal(file);
    std::error_code ec;
    // Removing any earlier MESSAGE.INP means run.message reflects only this run; read_file gives
    // "" when the program writes none.
    fs::remove("MESSAGE.INP", ec);
    platform::set_write_fault_source([failing](const fs::path& written) {
        return normal(written) == failing ? std::string(kNoSpace) : std::string();
    });
    FaultedRun run;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    run.end = run_road(road);
    run.err = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    run.message = read_file("MESSAGE.INP");
    return run;
}

void expect_no_success_with_a_file_cut(const TempRun& run, const ProgramRun& program,
                                       const std::vector<std::string>& must_fail) {
    const fs::path& status_file = program.status_file;
    platform::ProgramExit end{-1, -1, {}};
    const std::vector<fs::path> files = files_written(program.road, end);
    // The fault runs only mean something if the run without a fault ends as the program is
    // expected to end.
    ASSERT_EQ(end.status, program.exit_status) << "the run without a fault: " << end.message;
    ASSERT_EQ(read_status(status_file), program.status) << "the run without a fault";
    for (const std::string& name : must_fail) {
        EXPECT_TRUE(std::any_of(files.begin(), files.end(), [&](const fs::path& f) { return f.filename() == name; }))
            << name << " is not among the files the program writes";
    }
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        // The previous run's success, which the failed run must not leave.
        run.write(status_file, " 0\n");
        const FaultedRun faulted = run_with_fault_at(program.road, file);
        EXPECT_EQ(faulted.end.status, 2) << faulted.err;
        const bool status_failed = file == normal(status_file);
        // When the status file is the one that failed, the check expects it to be missing or hold
        // no integer; for every other file it expects 1.
        EXPECT_EQ(read_status(status_file), status_failed ? -1 : 1) << faulted.err;
        const std::string name = file.filename().string();
        EXPECT_NE(faulted.err.find(name), std::string::npos) << faulted.err;
        EXPECT_NE(faulted.err.find(kNoSpace), std::string::npos) << faulted.err;
        if (name != "MESSAGE.INP" && name != "ERROR.TMP") {
            // Removing blanks lets a file name that the message splits across spaces or lines
            // still match.
            EXPECT_NE(without_blanks(faulted.message).find(name), std::string::npos) << faulted.message;
        }
        EXPECT_EQ(faulted.message.find("successfully"), std::string::npos) << faulted.message;
        // A file closed after the last card names no card.
        if (std::find(must_fail.begin(), must_fail.end(), name) != must_fail.end()) {
            EXPECT_EQ(faulted.message.find("CARD GROUP"), std::string::npos) << faulted.message;
        }
    }
}

}  // namespace testsupport
