/*
 * Compiles and runs a Fortran source with gfortran in a fresh temporary directory and hands back
 * its standard output, or the build and run logs when any step fails.
 */
#include "tests/support/gfortran.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testsupport {

namespace {
std::string file_text(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

bool run_gfortran(const std::string& source, std::string& output,
                  const std::vector<std::pair<std::string, std::string>>& files) {
    namespace fs = std::filesystem;
    // The process id and this counter together give each call its own directory, even when several
    // test processes run at once or one process calls this many times.
    static std::atomic<int> counter{0};
    const fs::path dir = fs::temp_directory_path() /
                         ("zolt-gfortran-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(dir);
    std::ofstream(dir / "oracle.f90") << source;
    for (const auto& [name, content] : files) std::ofstream(dir / name) << content;
    // The && chain stops at the first failing step, so a compile error skips the run and leaves a
    // nonzero status; on failure build.log and then run.log are returned together.
    const std::string command = "cd '" + dir.string() + "' && " ZOLT_GFORTRAN
                                " -O0 -ffree-line-length-none oracle.f90 -o oracle > build.log 2>&1 && "
                                "./oracle > out.txt 2> run.log";
    const int status = std::system(command.c_str());
    output = file_text(dir / (status == 0 ? "out.txt" : "build.log"));
    if (status != 0) output += file_text(dir / "run.log");
    // The directory is removed only after the output has been read from it, whatever the outcome.
    fs::remove_all(dir);
    return status == 0;
}

}  // namespace testsupport
