// A system that holds the solver where a test wants it, or makes no links,
// as the runner's tests make it: preloaded (LD_PRELOAD) into zolt and the
// programs it starts, this library
// - keeps a solver (ZoltT3i, ZoltT2i, ...) from starting its run until the
//   file that ZOLT_TEST_SOLVER_STARTS_WHEN names exists;
// - keeps a solver from exiting, once its run is over and its status file
//   written, until the file that ZOLT_TEST_SOLVER_EXITS_WHEN names exists:
//   the moment between the solver's status 0 and its end, held open;
// - refuses every hard link zolt makes when ZOLT_TEST_NO_LINKS is set, as a
//   file system that makes none (FAT) does.
// A hold ends after a minute whatever comes, so that no test can leave a
// solver waiting.  Every other process runs as usual.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

bool is_solver() { return std::strncmp(program_invocation_short_name, "ZoltT", 5) == 0; }
bool is_runner() { return std::strcmp(program_invocation_short_name, "zolt") == 0; }

// Waits until the file the environment variable names exists; at once when
// the variable is not set.
void hold_until(const char* variable) {
    const char* file = std::getenv(variable);
    if (file == nullptr || *file == '\0') return;
    const timespec pause{0, 10'000'000};
    for (int waited = 0; waited < 6000 && ::access(file, F_OK) != 0; ++waited) ::nanosleep(&pause, nullptr);
}

void hold_the_exit() { hold_until("ZOLT_TEST_SOLVER_EXITS_WHEN"); }

// Runs before the solver's own start; the exit handler registered here runs
// after every handler the solver registers, its files closed and its status
// written.
__attribute__((constructor)) void hold_the_solver() {
    if (!is_solver()) return;
    std::atexit(hold_the_exit);
    hold_until("ZOLT_TEST_SOLVER_STARTS_WHEN");
}

bool links_refused() { return is_runner() && std::getenv("ZOLT_TEST_NO_LINKS") != nullptr; }

}  // namespace

extern "C" int link(const char* existing, const char* new_name) {
    if (links_refused()) {
        errno = EPERM;
        return -1;
    }
    return ::linkat(AT_FDCWD, existing, AT_FDCWD, new_name, 0);
}
