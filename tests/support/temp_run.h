// A throw-away setting for one test: a temporary directory holding the data
// directory (ZOLT_HOME, standing for C:\ZOLT, with QV\QVDATA, its DEBUG and
// Kurvo folders), a project directory and, inside it, the working directory
// in which the programs run.  The test's process is moved into the working
// directory and ZOLT_HOME points at the data directory until the object is
// destroyed; then everything is removed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class TempRun {
public:
    TempRun();
    ~TempRun();
    TempRun(const TempRun&) = delete;
    TempRun& operator=(const TempRun&) = delete;

    const std::filesystem::path& root() const { return root_; }
    const std::filesystem::path& home() const { return home_; }        // C:\ZOLT
    std::filesystem::path data_dir() const { return home_ / "QV" / "QVDATA"; }  // C:\ZOLT\QV\QVDATA
    const std::filesystem::path& project() const { return project_; }  // ..\ (the parent)
    const std::filesystem::path& work() const { return work_; }        // working directory

    // Writes a file (creating folders) and returns its path.
    std::filesystem::path write(const std::filesystem::path& file, std::string_view contents) const;

private:
    std::filesystem::path root_, home_, project_, work_, old_cwd_;
    std::string old_home_;
    bool had_home_ = false;
};

// Reads a whole file; empty when it does not exist.
std::string read_file(const std::filesystem::path& file);
// The first integer of a status file (RZOLT.DAT, KURVO.DAT, ZOLTMS.DAT, ...);
// -1 when the file is missing or holds no integer.
int read_status(const std::filesystem::path& file);
// Splits text into lines (without line ends).
std::vector<std::string> lines_of(std::string_view text);

// Result of running one of the built programs.
struct RunResult {
    int exit_status = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};
// What a program's run may have: the address space in bytes (RLIMIT_AS,
// set before the program is loaded; 0 for no limit), the threads of its
// parallel parts (ZOLT_THREADS; empty for the environment's), and further
// environment settings NAME=VALUE (a test's stand-in for the system, such as
// a library preloaded with LD_PRELOAD).
struct RunLimits {
    std::uint64_t address_space = 0;
    std::string threads;
    std::vector<std::string> environment;
};
// Runs build/bin/<program> in `workdir` with ZOLT_HOME = `home`, standard
// input taken from `input` (closed when empty).  A program that could not
// be loaded ends with exit status 127, one ended by a signal with 128 plus
// the signal.
RunResult run_program(std::string_view program, const std::filesystem::path& workdir,
                      const std::filesystem::path& home, std::string_view input = {},
                      const RunLimits& limits = {});

}  // namespace testsupport
