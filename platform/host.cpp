// The machine behind the programs: where "C:\ZOLT" and "..\" lie, the
// console, the ways a program ends, the wall clock, the memory status and the
// beep.
#include "platform/host.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/channels.h"
#include "platform/io.h"

#ifndef ZOLT_DEFAULT_HOME
#define ZOLT_DEFAULT_HOME "zolt-home"
#endif

namespace platform {

namespace fs = std::filesystem;

// ---- Paths ---------------------------------------------------------------------

fs::path zolt_home() {
    const char* home = std::getenv("ZOLT_HOME");
    if (home != nullptr && *home != '\0') return fs::path(home);
    return fs::path(ZOLT_DEFAULT_HOME);
}

namespace {

// True when `name` begins with "C:\ZOLT" (any case, either slash) followed by
// a separator or the end of the name.
bool under_zolt_home(std::string_view name, std::size_t& rest) {
    static constexpr std::string_view kDrive = "C:\\ZOLT";
    if (name.size() < kDrive.size()) return false;
    for (std::size_t i = 0; i < kDrive.size(); ++i) {
        char c = name[i];
        char k = kDrive[i];
        if (k == '\\') {
            if (c != '\\' && c != '/') return false;
        } else if (std::toupper(static_cast<unsigned char>(c)) != k) {
            return false;
        }
    }
    if (name.size() == kDrive.size()) {
        rest = name.size();
        return true;
    }
    if (name[kDrive.size()] != '\\' && name[kDrive.size()] != '/') return false;
    rest = kDrive.size() + 1;
    return true;
}

std::string with_slashes(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

}  // namespace

fs::path host_path(std::string_view name) {
    // A name held in a fixed-length text ends in blanks, which are not part
    // of the file name.
    while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.remove_suffix(1);
    std::size_t rest = 0;
    if (under_zolt_home(name, rest)) {
        const std::string tail = with_slashes(name.substr(rest));
        return tail.empty() ? zolt_home() : zolt_home() / tail;
    }
    std::string path = with_slashes(name);
    if (path == "..") return fs::current_path().parent_path();
    if (path.starts_with("../")) {
        std::error_code ec;
        fs::path cwd = fs::current_path(ec);
        if (!ec) return cwd.parent_path() / path.substr(3);
    }
    return fs::path(path);
}

bool file_exists(std::string_view name) {
    std::error_code ec;
    const fs::path path = host_path(name);
    return fs::exists(path, ec) && !fs::is_directory(path, ec);
}

// ---- Console ---------------------------------------------------------------------

void console_line(std::string_view line) { channels::console_write(line, true); }

std::string console_prompt(std::string_view prompt) {
    channels::console_write(prompt, false);
    std::string answer;
    if (!channels::console_read(answer)) return std::string();
    return answer;
}

void console_pause() {
    std::string ignored;
    channels::console_read(ignored);
}

// ---- Program ends -------------------------------------------------------------------

namespace {

bool g_exit_throws = false;
std::function<void()> g_error_hook;
bool g_in_hook = false;
std::string g_reported_fault;           // the fault the error path reports
std::vector<std::string> g_hook_faults; // faults met while the hook ran

// A fault inside the hook, carried to the end of the hook's current step.
struct HookFault {
    std::string message;
};

[[noreturn]] void end_program(int status, int code, std::string message) {
    // A result file that could not be completed must not end as a success.
    if (!channels::close_all_at_end() && status == 0) status = 2;
    std::fflush(stdout);
    std::fflush(stderr);
    if (g_exit_throws) throw ProgramExit{status, code, std::move(message)};
    std::exit(status);
}

void to_stderr(const std::string& line) {
    channels::console_flush();
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

// One line: control characters in a fault text (a record read back, a
// system message) must not break it.
std::string one_line(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// The error path shared by file faults and other fatal faults.  The hook
// runs first, so that the status file is written before anything else can
// fail; the fault itself is reported whatever became of the hook.
[[noreturn]] void error_end(const std::string& message) {
    if (g_in_hook) throw HookFault{message};
    std::vector<std::string> further;
    if (g_error_hook) {
        struct HookGuard {
            HookGuard() { g_in_hook = true; }
            ~HookGuard() {
                g_in_hook = false;
                g_reported_fault.clear();
            }
        } guard;
        g_reported_fault = message;
        g_hook_faults.clear();
        try {
            g_error_hook();
        } catch (const HookFault& fault) {
            g_hook_faults.push_back(fault.message);
        } catch (const ProgramExit&) {
            throw;
        } catch (...) {
            // The hook failed; the fault itself is still reported below.
        }
        further.swap(g_hook_faults);
    }
    to_stderr(message);
    for (const std::string& fault : further) {
        to_stderr("*** A further fault occurred while the error status was being written:");
        to_stderr(fault);
    }
    end_program(2, 2, message);
}

}  // namespace

void set_exit_throws(bool throws) { g_exit_throws = throws; }

void set_error_hook(std::function<void()> hook) { g_error_hook = std::move(hook); }

void hook_step(const std::function<void()>& step) {
    if (!g_in_hook) {
        step();
        return;
    }
    try {
        step();
    } catch (const HookFault& fault) {
        g_hook_faults.push_back(fault.message);
    }
}

const std::string& reported_fault() { return g_reported_fault; }

void stop_with_code(int code) {
    const int status = ((code % 256) + 256) % 256;
    std::string message;
    if (status != code) {
        // The exit status cannot carry the code: keep it on standard error.
        message = "STOP " + std::to_string(code);
        to_stderr(message);
    }
    end_program(status, code, message);
}

void stop_with_message(std::string_view message) {
    console_line(message);
    end_program(0, 0, std::string(message));
}

void stop_normally() { end_program(0, 0, std::string()); }

void file_error(int unit, std::string_view file, std::string_view fault) {
    error_end(channels::file_fault_line(unit, file, fault));
}

void fatal_error(std::string_view message) {
    error_end(one_line("*** Run stopped: " + std::string(message)));
}

std::string channels::file_fault_line(int unit, std::string_view file, std::string_view fault) {
    std::string message = "*** File error on ";
    message += unit == kConsole ? std::string("the console") : "channel " + std::to_string(unit);
    if (!file.empty()) {
        message += ", file " + std::string(file);
        // A system name (C:\ZOLT\..., ..\NAME) also shows where it lies here.
        const fs::path mapped = host_path(file);
        std::string_view name = file;
        while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.remove_suffix(1);
        if (mapped.string() != name) message += " (" + mapped.string() + ")";
    }
    message += ": " + std::string(fault);
    return one_line(std::move(message));
}

// ---- Memory that cannot be had --------------------------------------------------------

namespace {

// What the memory stop needs to write its files (channel buffers, message
// lines) when the run has used up its memory: part of the program's image,
// so that a program that starts at all holds it, and given back to the
// system when the stop begins.  Never touched, so it costs address space
// only.  (A sanitizer reads the program's globals at its end: there the
// block stays.)
constexpr std::size_t kReserveBytes = std::size_t{4} << 20;
alignas(4096) char g_reserve[kReserveBytes];
bool g_reserve_held = true;

std::function<void(const std::vector<std::string>&)> g_memory_stop;
bool g_in_memory_stop = false;

}  // namespace

std::vector<std::string> memory_lines(const NotEnoughMemory& fault) {
    std::vector<std::string> lines;
    lines.push_back(" NOT ENOUGH MEMORY FOR " + (fault.stage.empty() ? std::string("THE RUN") : std::string(fault.stage)));
    if (fault.team > 1) {
        lines.push_back(" WITH " + std::to_string(fault.team) + " THREADS AT WORK");
        lines.push_back(" (ZOLT_THREADS=1 RUNS THE PROGRAM ON ONE THREAD)");
    }
    return lines;
}

std::vector<std::string> message_lines(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        std::string_view line = text.substr(0, width);
        if (text.size() > width) {
            const auto blank = line.find_last_of(' ');
            if (blank != std::string_view::npos && blank > 0) line = line.substr(0, blank);
        }
        lines.emplace_back(line);
        text.remove_prefix(line.size());
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    }
    return lines;
}

void set_memory_stop(std::function<void(const std::vector<std::string>&)> stop) { g_memory_stop = std::move(stop); }

namespace {

// The program's memory stop with `lines`; when there is none, or it runs
// short itself, the error path with the first line.
[[noreturn]] void stop_for_memory(const std::vector<std::string>& lines) {
    if (g_memory_stop && !g_in_memory_stop) {
        struct StopGuard {
            StopGuard() { g_in_memory_stop = true; }
            ~StopGuard() { g_in_memory_stop = false; }
        } guard;
        try {
            g_memory_stop(lines);
        } catch (const ProgramExit&) {
            throw;
        } catch (...) {
            // The stop itself ran short: the error path writes the status.
        }
    }
    std::string_view first = lines.empty() ? std::string_view(" NOT ENOUGH MEMORY") : std::string_view(lines.front());
    while (!first.empty() && first.front() == ' ') first.remove_prefix(1);
    fatal_error(first);
}

void give_back_reserve() {
    if (!g_reserve_held) return;
    g_reserve_held = false;
#if defined(__SANITIZE_ADDRESS__)
    (void)g_reserve;
#else
    ::munmap(g_reserve, kReserveBytes);
#endif
}

}  // namespace

void memory_stop(const NotEnoughMemory& fault) {
    give_back_reserve();
    stop_for_memory(memory_lines(fault));
}

void memory_stop(const std::vector<std::string>& lines) {
    give_back_reserve();
    stop_for_memory(lines);
}

int run_program(const std::function<void()>& road) {
    try {
        road();
        return 0;
    } catch (const NotEnoughMemory& fault) {
        memory_stop(fault);
    } catch (const std::bad_alloc&) {
        memory_stop(NotEnoughMemory{});
    } catch (const std::length_error&) {
        memory_stop(NotEnoughMemory{});
    }
}

// ---- Wall clock ----------------------------------------------------------------------

namespace {
std::function<WallClock()> g_clock_source;
std::function<bool(MemoryStatus&, std::uint32_t&)> g_memory_source;
std::function<void(int, int)> g_beep_sink;

WallClock real_wall_clock() {
    timeval now{};
    ::gettimeofday(&now, nullptr);
    std::tm local{};
    const std::time_t seconds = now.tv_sec;
    ::localtime_r(&seconds, &local);
    return WallClock{local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_usec / 10000)};
}
}  // namespace

WallClock wall_clock() { return g_clock_source ? g_clock_source() : real_wall_clock(); }

void set_wall_clock_source(std::function<WallClock()> source) { g_clock_source = std::move(source); }

// ---- Memory status ----------------------------------------------------------------------

namespace {

// The figures of /proc/meminfo in bytes (the file gives kB); false when it
// cannot be read or lacks a figure.
bool read_meminfo(std::uint64_t& total, std::uint64_t& available, std::uint64_t& swap_total,
                  std::uint64_t& swap_free) {
    std::ifstream in("/proc/meminfo");
    if (!in) return false;
    bool have_total = false, have_available = false, have_free = false;
    std::uint64_t free_kb = 0, buffers_kb = 0, cached_kb = 0;
    total = available = swap_total = swap_free = 0;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key;
        std::uint64_t kb = 0;
        if (!(fields >> key >> kb)) continue;
        if (key == "MemTotal:") total = kb * 1024, have_total = true;
        else if (key == "MemAvailable:") available = kb * 1024, have_available = true;
        else if (key == "MemFree:") free_kb = kb, have_free = true;
        else if (key == "Buffers:") buffers_kb = kb;
        else if (key == "Cached:") cached_kb = kb;
        else if (key == "SwapTotal:") swap_total = kb * 1024;
        else if (key == "SwapFree:") swap_free = kb * 1024;
    }
    if (!have_available && have_free) available = (free_kb + buffers_kb + cached_kb) * 1024;
    return have_total && (have_available || have_free) && total > 0;
}

// Bytes of address space this process has mapped.
std::uint64_t mapped_bytes() {
    std::ifstream in("/proc/self/statm");
    std::uint64_t pages = 0;
    if (!(in >> pages)) return 0;
    return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

bool real_memory_status(MemoryStatus& status, std::uint32_t& error_code) {
    status = MemoryStatus{};
    std::uint64_t total = 0, available = 0, swap_total = 0, swap_free = 0;
    if (!read_meminfo(total, available, swap_total, swap_free)) {
        error_code = errno != 0 ? static_cast<std::uint32_t>(errno) : 2u;
        return false;
    }
    if (available > total) available = total;
    status.total_physical = total;
    status.available_physical = available;
    status.memory_load_percent = static_cast<std::uint32_t>((total - available) * 100 / total);
    // Pageable memory: what can be committed, physical memory plus swap.
    status.total_pageable = total + swap_total;
    status.available_pageable = available + std::min(swap_free, swap_total);
    // Virtual memory: the user address space (128 TiB on 64-bit Linux), or
    // less when an address-space limit is set.
    std::uint64_t address_space = std::uint64_t{1} << 47;
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        limit.rlim_cur < address_space)
        address_space = limit.rlim_cur;
    const std::uint64_t used = mapped_bytes();
    status.total_virtual = address_space;
    status.available_virtual = used < address_space ? address_space - used : 0;
    error_code = 0;
    return true;
}

}  // namespace

bool memory_status(MemoryStatus& status, std::uint32_t& error_code) {
    return g_memory_source ? g_memory_source(status, error_code) : real_memory_status(status, error_code);
}

void set_memory_status_source(std::function<bool(MemoryStatus&, std::uint32_t&)> source) {
    g_memory_source = std::move(source);
}

// ---- Beep -----------------------------------------------------------------------------

void beep(int frequency_hz, int duration_ms) {
    if (g_beep_sink) {
        g_beep_sink(frequency_hz, duration_ms);
        return;
    }
    if (!::isatty(STDOUT_FILENO)) return;
    channels::console_flush();
    std::fputc('\a', stdout);
    std::fflush(stdout);
    // The tone lasts its duration, so that repeated beeps are heard apart.
    if (duration_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(std::min(duration_ms, 5000)));
}

void set_beep_sink(std::function<void(int, int)> sink) { g_beep_sink = std::move(sink); }

// ---- Run-time arrays ------------------------------------------------------------------

namespace {
constexpr std::size_t kLargePage = std::size_t{2} << 20;
}

void* obtain_pages(std::size_t bytes) {
    if (bytes < kLargePage) return std::malloc(bytes == 0 ? 1 : bytes);
    if (bytes > SIZE_MAX - kLargePage) return nullptr;
    const std::size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    void* block = std::aligned_alloc(kLargePage, rounded);
#ifdef MADV_HUGEPAGE
    if (block != nullptr) madvise(block, rounded, MADV_HUGEPAGE);
#endif
    return block;
}

void release_pages(void* block) { std::free(block); }

}  // namespace platform
