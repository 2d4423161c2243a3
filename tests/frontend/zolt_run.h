// Helpers of the runner tests: start `zolt` with arguments in a test's own
// ZOLT_HOME, and copy an example model into a test's project directory.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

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

// Stand-in programs beside a copy of the runner play an edition's programs,
// so that a test can make a program end any way it likes: each stand-in is a
// shell script that reports through the same files as the program it stands
// for.  The status file of each program in the data directory:
inline std::string status_file_of(const std::string& program) {
    if (program.starts_with("Rzolt")) return "RZOLT.DAT";
    if (program.starts_with("Kurvo")) return "KURVO.DAT";
    return "ZOLTMS.DAT";
}

// A stand-in that notes a status file still there when it starts (a stale one
// the runner should have removed) in ../stale.txt, runs `body` and ends with
// `exit_code`.
inline std::string stand_in(const std::string& program, const std::string& body, int exit_code = 0) {
    const std::string status = "\"$ZOLT_HOME/QV/QVDATA/" + status_file_of(program) + "\"";
    return "#!/bin/sh\n[ -e " + status + " ] && echo " + program + " >> ../stale.txt\n" + body + "\nexit " +
           std::to_string(exit_code) + "\n";
}
// The shell line that writes `status` into the program's status file.
inline std::string writes_status(const std::string& program, int status = 0) {
    return "echo " + std::to_string(status) + " > \"$ZOLT_HOME/QV/QVDATA/" + status_file_of(program) + "\"";
}
inline std::string ends_well(const std::string& program) { return writes_status(program, 0); }

// A runner copy in the run's bin folder with the stand-ins `scripts`
// (program name -> script) beside it, examples/<example> in the project
// directory and a stale 0 in every status file; the runner's path.
inline std::filesystem::path stand_in_setting(const testsupport::TempRun& run, const std::string& example,
                                              const std::map<std::string, std::string>& scripts) {
    const std::filesystem::path bin = run.root() / "bin";
    std::filesystem::create_directories(bin);
    std::filesystem::copy_file(zolt_exe(), bin / "zolt", std::filesystem::copy_options::overwrite_existing);
    for (const auto& [program, script] : scripts) {
        run.write(bin / program, script);
        std::filesystem::permissions(bin / program, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
    }
    copy_example(example, run.project());
    for (const char* status : {"RZOLT.DAT", "KURVO.DAT", "ZOLTMS.DAT"}) run.write(run.data_dir() / status, "0\n");
    return bin / "zolt";
}

// The blocks of a result file under "at Time =" heads, by the block's time:
// each record's number and the values after it (DISPLT.DAT: node,
// temperature and the heat-flux components; CONTSS.DAT: element and mean
// temperature).
inline std::map<double, std::map<int, std::vector<double>>> result_records(const std::string& text) {
    std::map<double, std::map<int, std::vector<double>>> blocks;
    double time = -1.0;
    for (const std::string& line : testsupport::lines_of(text)) {
        const auto at = line.find("at Time =");
        if (at != std::string::npos) {
            time = std::stod(line.substr(at + 9));
            continue;
        }
        std::istringstream in(line);
        int number = 0;
        std::vector<double> values;
        if (time < 0.0 || line.size() <= 10 || !(in >> number)) continue;
        for (double value = 0.0; in >> value;) values.push_back(value);
        if (!values.empty()) blocks[time][number] = values;
    }
    return blocks;
}

// The first value of each record of result_records: DISPLT.DAT's nodal
// temperatures, CONTSS.DAT's element mean temperatures.
inline std::map<double, std::map<int, double>> result_blocks(const std::string& text) {
    std::map<double, std::map<int, double>> blocks;
    for (const auto& [time, records] : result_records(text))
        for (const auto& [number, values] : records) blocks[time][number] = values.front();
    return blocks;
}

// THDIS.DAT: a time line, then a line per listed node with its number and temperature.
inline std::map<double, std::map<int, double>> history_records(const std::string& text) {
    std::map<double, std::map<int, double>> records;
    double time = -1.0;
    for (const std::string& line : testsupport::lines_of(text)) {
        std::istringstream in(line);
        std::vector<double> fields;
        for (double v = 0.0; in >> v;) fields.push_back(v);
        if (fields.size() == 1) time = fields[0];
        if (fields.size() == 2 && time >= 0.0) records[time][static_cast<int>(fields[0])] = fields[1];
    }
    return records;
}

// Runs an example copied into the test's project directory through zolt and
// returns zolt's result.
inline testsupport::RunResult run_example(const testsupport::TempRun& run, const std::string& name) {
    copy_example(name, run.project());
    return run_zolt(run, "run '" + (run.project() / (name + ".prj")).string() + "'", zolt_exe());
}

// An example model under examples/ as the example-run tests take it.
struct ExampleCase {
    const char* name;
    const char* edition;               // "3d" or "2d"
    std::vector<const char*> results;  // result files the run must leave beside the project file
    // Bounds every nodal temperature of DISPLT.DAT must keep: the lowest and
    // highest of the start, boundary, ambient and inlet temperatures (or what
    // a heat source can reach, as each case says).
    double lowest, highest;
    // What the runner says a 2D model is ("a plane section", "an
    // axisymmetric section"); nullptr for a 3D model, of which it says nothing.
    const char* section = nullptr;
};
inline void PrintTo(const ExampleCase& example, std::ostream* out) { *out << example.name; }

// Each example run from the user's files through the three programs of its
// edition by `zolt`: every program ends with status 0 and the result files
// are there; the test bodies are in example_runs_test.cpp, the cases beside
// each edition's tests.
class ExampleRun : public ::testing::TestWithParam<ExampleCase> {};

}  // namespace zoltrun
