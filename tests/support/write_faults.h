// A full disk made to order, one file at a time.  The file layer's write-fault
// source fails every write of one chosen file as a full disk would, so that a
// test sees what a program leaves when that file cannot be completed: for the
// small example models every file reaches the disk only when it is closed, so
// the fault strikes at each file's last close.
//
// A program is set up from an example project: the programs of its edition
// before it run as built, the program itself runs in the test's process, once
// to learn the files it writes and then once with each of them failing.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "tests/support/temp_run.h"

namespace testsupport {

// The fault every chosen write meets.
inline constexpr std::string_view kNoSpace = "cannot write (No space left on device)";

// Copies examples/<example> into the run's project directory and gives the
// data and working directories what the runner gives them (the settings
// files, TFNAME.TMP).  `mesh_only` sets card 2.1 of the model file to ask
// for the mesh listing only.
void set_up_example(const TempRun& run, const std::string& example, bool mesh_only = false);

// Gives the data and working directories what the runner gives them for
// the project file ..\<project>.prj: the settings files and TFNAME.TMP.
void set_up_settings(const TempRun& run, const std::string& project);

// Runs the built programs in turn in the working directory; a test failure
// when one of them does not end with exit status 0.
void run_built_programs(const TempRun& run, const std::vector<std::string>& programs);

// The files a run of `road` writes to disk, as absolute paths in the order
// of their first write, and how the run ended.  `road` runs a program to its
// end (a ProgramExit).
std::vector<std::filesystem::path> files_written(const std::function<void()>& road, platform::ProgramExit& end);

// How a run with one file failing ended.
struct FaultedRun {
    platform::ProgramExit end{-1, -1, {}};
    std::string err;      // standard error
    std::string message;  // MESSAGE.INP in the working directory, "" when absent
};
// Runs `road` with every write to `file` failing.
FaultedRun run_with_fault_at(const std::function<void()>& road, const std::filesystem::path& file);

// A program under test: its road, its status file, and how it ends when no
// file fails (the preprocessor's mesh listing only ends with stop code 1 and
// status 2).
struct ProgramRun {
    std::function<void()> road;
    std::filesystem::path status_file;
    int exit_status = 0;
    int status = 0;
};

// What a program must leave whichever file it wrote could not be completed:
// it ends through the file layer's error path (exit status 2), its status
// file holds 1 (none at all when the status file itself failed), never the
// previous run's 0 or its own end status, and standard error names the file.
// So does MESSAGE.INP, unless the file was one of the message files, and
// it holds no success line.  The files of `must_fail` (each program's last
// closes) must be among those tried, and their message names no card.
void expect_no_success_with_a_file_cut(const TempRun& run, const ProgramRun& program,
                                       const std::vector<std::string>& must_fail);

}  // namespace testsupport
