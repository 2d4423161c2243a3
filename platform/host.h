// What the programs need of the machine besides record files: paths, the
// console, program ends, the wall clock, the memory status, the beep and
// run-time arrays that may be refused.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// ---- Paths ---------------------------------------------------------------------

// Maps a system path onto this machine: "C:\ZOLT\..." lies under the
// directory named by the environment variable ZOLT_HOME (a build-time default
// when it is unset), backslashes become slashes, "..\NAME" is NAME in the
// working directory's parent, a plain NAME lies in the working directory.
// Names keep their exact spelling.
std::filesystem::path host_path(std::string_view name);
// The directory that stands for "C:\ZOLT".
std::filesystem::path zolt_home();
bool file_exists(std::string_view name);

// ---- Console ---------------------------------------------------------------------

void console_line(std::string_view line);
// Writes the prompt without a line end and returns one typed line (without
// its line end); an empty string when standard input is closed.
std::string console_prompt(std::string_view prompt);
// Waits until the user presses Enter; returns at once when standard input is
// closed or at its end, so that unattended runs never hang.
void console_pause();

// ---- Program ends -------------------------------------------------------------------

// Every end flushes and closes all channels first.
// Ends with a stop code as exit status.  A code that does not fit in 8 bits
// leaves the status modulo 256 and also writes "STOP <code>" on standard error.
[[noreturn]] void stop_with_code(int code);
// Ends with the message on the console and exit status 0.
[[noreturn]] void stop_with_message(std::string_view message);
// Ends normally with exit status 0.
[[noreturn]] void stop_normally();

// The file layer's error path: the program's hook runs first (it writes the
// program's error status), then one line naming the file (and where a system
// name lies on this machine), the channel and the fault goes to standard
// error and the program ends with exit status 2.  The hook runs at most once.
// A fault inside the hook ends the hook's current step (see hook_step); it is
// reported after the fault that started the error path, never instead of it.
[[noreturn]] void file_error(int unit, std::string_view file, std::string_view fault);
// The same path for faults that are not tied to a file (a subscript outside
// its bounds): the hook, the message on standard error, exit status 2.
[[noreturn]] void fatal_error(std::string_view message);
void set_error_hook(std::function<void()> hook);
// Inside the hook: runs one step of it (the status file, the message lines,
// the closing of the result files); a fault in the step ends that step only,
// and the hook goes on with its next one.  Outside the hook: runs the step.
void hook_step(const std::function<void()>& step);
// While the hook runs: the line of the fault being reported, as it goes to
// standard error; empty otherwise.
const std::string& reported_fault();

// Program ends throw this instead of calling exit() while a test has asked
// for it, so that tests can run a whole program road in-process.
struct ProgramExit {
    int status;          // the process exit status
    int code;            // the stop code as the program gave it
    std::string message; // what went to the console or standard error
};
void set_exit_throws(bool throws);

// ---- Wall clock, memory status, beep (replaceable in tests) --------------------------

struct WallClock {
    int hour, minute, second, hundredths;
};
WallClock wall_clock();
void set_wall_clock_source(std::function<WallClock()> source);  // empty: the real clock

struct MemoryStatus {
    std::uint32_t memory_load_percent = 0;
    std::uint64_t total_physical = 0, available_physical = 0;
    std::uint64_t total_pageable = 0, available_pageable = 0;
    std::uint64_t total_virtual = 0, available_virtual = 0;
};
// False with a non-zero error code when the status cannot be had.
bool memory_status(MemoryStatus& status, std::uint32_t& error_code);
void set_memory_status_source(std::function<bool(MemoryStatus&, std::uint32_t&)> source);

// A tone of the given frequency and duration: a terminal bell, silent when
// standard output is not a terminal.
void beep(int frequency_hz, int duration_ms);
void set_beep_sink(std::function<void(int, int)> sink);

// ---- Memory that cannot be had --------------------------------------------------------
//
// Every program runs its road through run_program.  Memory refused anywhere
// inside it (std::bad_alloc, a container's std::length_error, in a worker
// thread too) ends the run through the program's own
// memory stop: status 1 and lines saying what could not be had, the way its
// other error stops write theirs.  memory_stage names the stage of the run
// in those lines.

// Memory refused to a stage of the run, on its way up to run_program.
struct NotEnoughMemory {
    std::string_view stage;  // "THE NODE RENUMBERING"; empty when not known
    int team = 0;            // a team of threads that ran short: its size; 0 for none
};

// Runs `body` as stage `stage` of the run (a name that lives as long as the
// program, a literal): memory refused inside it reaches run_program as
// NotEnoughMemory naming the stage, unless a stage inside it named one first.
template <class Body>
decltype(auto) memory_stage(std::string_view stage, Body&& body) {
    try {
        return std::forward<Body>(body)();
    } catch (NotEnoughMemory& fault) {
        if (fault.stage.empty()) fault.stage = stage;
        throw;
    } catch (const std::bad_alloc&) {
        throw NotEnoughMemory{stage};
    } catch (const std::length_error&) {
        throw NotEnoughMemory{stage};
    }
}

// The lines that say what could not be had, each at most 60 characters:
// " NOT ENOUGH MEMORY FOR " and the stage (" NOT ENOUGH MEMORY FOR THE RUN"
// when it is not known); for a team of threads that ran short its size, and
// how to run on one thread.
std::vector<std::string> memory_lines(const NotEnoughMemory& fault);

// Cuts `text` into lines of at most `width` characters for a message file,
// broken between words where it can be.
std::vector<std::string> message_lines(std::string_view text, std::size_t width);

// The program's own stop for memory it cannot have: it writes status 1 and
// `lines` as its other error stops write theirs, and ends the run.
// Installed at start, beside the error hook.
void set_memory_stop(std::function<void(const std::vector<std::string>& lines)> stop);

// Ends the run for want of memory: gives back the block held in reserve for
// this end, then runs the program's memory stop with memory_lines(fault).
// Without a memory stop, or when the stop itself runs short, the error path
// (the hook writes the status, the lines go to standard error, exit 2).
[[noreturn]] void memory_stop(const NotEnoughMemory& fault);
// The same with lines of the caller's own (an array it cannot have, named
// with its size), each at most 60 characters.
[[noreturn]] void memory_stop(const std::vector<std::string>& lines);

// Runs a program's whole road; memory refused anywhere inside it ends the
// run through memory_stop.  Returns 0 when the road returns.
int run_program(const std::function<void()>& road);

// ---- Run-time arrays ------------------------------------------------------------------

// A block of `bytes` that the system lends page by page as it is first
// written: nothing is cleared or touched here, so a part never written costs
// no memory and no time.  A large block lies on large-page boundaries and
// asks for large pages, so that its first writes fault far fewer times.
// Null when refused; released with release_pages.
void* obtain_pages(std::size_t bytes);
void release_pages(void* block);

// Sizes `array` to n elements (zeroed); false instead of an abort when the
// memory is refused.
template <class T>
bool try_allocate(std::vector<T>& array, std::size_t n) {
    try {
        array.assign(n, T{});
        return true;
    } catch (const std::bad_alloc&) {
        array = std::vector<T>();
        return false;
    } catch (const std::length_error&) {
        array = std::vector<T>();
        return false;
    }
}

}  // namespace platform
