// Helpers of the runner tests: start `zolt` with arguments in a test's own
// ZOLT_HOME, and copy an example model into a test's project directory.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/temp_run.h"

namespace zoltrun {

// Runs a shell command in the test's ZOLT_HOME, without input; its console
// output is kept in the test's root folder, away from the project.
inline testsupport::RunResult run_shell(const testsupport::TempRun& run, const std::string& command) {
    const std::filesystem::path out = run.root() / "zolt.out";
    const std::filesystem::path err = run.root() / "zolt.err";
    const std::string line = "export ZOLT_HOME='" + run.home().string() + "'; " + command + " </dev/null >'" +
                             out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(line.c_str());
    testsupport::RunResult result;
    result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = testsupport::read_file(out);
    result.err = testsupport::read_file(err);
    return result;
}

// Runs `zolt` with arguments through the shell (the support runner takes none).
inline testsupport::RunResult run_zolt(const testsupport::TempRun& run, const std::string& args,
                                       const std::filesystem::path& exe) {
    return run_shell(run, "'" + exe.string() + "' " + args);
}

inline std::filesystem::path zolt_exe() { return std::filesystem::path(ZOLT_BIN_DIR) / "zolt"; }

// Copies the files of examples/<name> (not its subdirectories) into target.
inline void copy_example(const std::string& name, const std::filesystem::path& target) {
    std::filesystem::create_directories(target);
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(ZOLT_SOURCE_DIR) / "examples" / name)) {
        if (entry.is_regular_file()) std::filesystem::copy_file(entry.path(), target / entry.path().filename());
    }
}

// The blocks of a result file that lists one number and one value a line
// under an "at Time =" head (DISPLT.DAT: node and temperature; CONTSS.DAT:
// element and mean temperature), by the block's time.
inline std::map<double, std::map<int, double>> result_blocks(const std::string& text) {
    std::map<double, std::map<int, double>> blocks;
    double time = -1.0;
    for (const std::string& line : testsupport::lines_of(text)) {
        const auto at = line.find("at Time =");
        if (at != std::string::npos) {
            time = std::stod(line.substr(at + 9));
            continue;
        }
        std::istringstream in(line);
        int number = 0;
        double value = 0.0;
        if (time >= 0.0 && line.size() > 10 && (in >> number >> value)) blocks[time][number] = value;
    }
    return blocks;
}

// Runs an example copied into the test's project directory through zolt and
// returns zolt's result.
inline testsupport::RunResult run_example(const testsupport::TempRun& run, const std::string& name) {
    copy_example(name, run.project());
    return run_zolt(run, "run '" + (run.project() / (name + ".prj")).string() + "'", zolt_exe());
}

}  // namespace zoltrun
