// The memory check GET_MEMORY_INFO: writes the machine's memory status into
// Memory.Dat, reads the figures back, optionally probes how large a block
// the process can obtain, classifies the model as fitting (0), fitting only
// with paging (1) or not fitting (5), and turns the class into the status
// code of TITLE.DAT.  A model that does not fit ends the run here.
#include "solver/memory_check.h"

#include <array>
#include <cstdlib>
#include <string_view>

#include "platform/format.h"
#include "platform/host.h"
#include "platform/io.h"
#include "solver/run_data.h"
#include "solver/status_files.h"

namespace zolt {

namespace {

constexpr std::string_view kMemoryCheckFile = "C:\\ZOLT\\QV\\QVDATA\\MemoryCheck.inp";
constexpr std::string_view kMemoryFile = "C:\\ZOLT\\QV\\QVDATA\\Memory.Dat";
constexpr std::int64_t kCountLimit = 2123456789;  // largest element count the probe asks for
constexpr float kProbeStep = 0.05F;               // 50,000,000 elements
constexpr std::int32_t kRequestFailed = 1;        // status of a refused probe block

constexpr std::array<std::string_view, 7> kLabels = {
    " Memory In Use (%) ",          " Total Physical Memory (GB) ", " Available Physical Memory (GB) ",
    " Total Pageable Memory (GB) ", " Available Pageable Memory (GB) ", " Total Virtual Memory (GB) ",
    " Available Virtual Memory (GB) ",
};

std::function<bool(std::int64_t)> g_probe_source;

// The real probe.  Linux grants an untouched reservation of nearly any size
// (overcommit), so a granted block alone proves nothing: a block counts as
// obtainable only when physical memory and swap can back it (the available
// pageable memory of the memory status) and the address space can hold it
// (a reservation of that size succeeds).  The block is never touched.
bool real_probe(std::int64_t elements) {
    if (elements <= 0) return true;
    const std::uint64_t bytes = static_cast<std::uint64_t>(elements) * 4U;
    platform::MemoryStatus status;
    std::uint32_t error_code = 0;
    if (platform::memory_status(status, error_code) && bytes > status.available_pageable) return false;
    void* block = std::malloc(bytes);
    if (block == nullptr) return false;
    std::free(block);
    return true;
}

bool probe(std::int64_t elements) { return g_probe_source ? g_probe_source(elements) : real_probe(elements); }

// A free-format record as text (a blank, then the items).
template <class... Args>
std::string free_format(const Args&... args) {
    const platform::OutItem items[] = {platform::detail::out_item(args)...};
    return platform::fmt::list_directed(items);
}

// The memory report: a label line and a value line per figure.
std::array<std::string, 7> report_values(const platform::MemoryStatus& status) {
    return {platform::format_line("(I0)", static_cast<std::int32_t>(status.memory_load_percent)),
            GV_LIX(static_cast<std::int64_t>(status.total_physical)),
            GV_LIX(static_cast<std::int64_t>(status.available_physical)),
            GV_LIX(static_cast<std::int64_t>(status.total_pageable)),
            GV_LIX(static_cast<std::int64_t>(status.available_pageable)),
            GV_LIX(static_cast<std::int64_t>(status.total_virtual)),
            GV_LIX(static_cast<std::int64_t>(status.available_virtual))};
}

std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

void write_memory_report(const std::array<std::string, 7>& values) {
    platform::open_channel(IU_LABEL, kMemoryFile, platform::OpenMode::New);
    for (std::size_t k = 0; k < kLabels.size(); ++k) {
        platform::write_list(IU_LABEL, kLabels[k]);
        platform::write_fmt(IU_LABEL, "(A)", trimmed(values[k]));
    }
    platform::close_channel(IU_LABEL);
}

void trace_memory_report(const std::array<std::string, 7>& values) {
    ADDTIME(0);
    for (int k = 0; k < 4; ++k) {
        DEBUGC.TGG(2 * k + 1) = free_format(kLabels[static_cast<std::size_t>(k)]);
        DEBUGC.TGG(2 * k + 2) = trimmed(values[static_cast<std::size_t>(k)]);
    }
    DEB_GL(8);
    for (int k = 4; k < 7; ++k) {
        DEBUGC.TGG(2 * (k - 4) + 1) = free_format(kLabels[static_cast<std::size_t>(k)]);
        DEBUGC.TGG(2 * (k - 4) + 2) = trimmed(values[static_cast<std::size_t>(k)]);
    }
    DEB_GL(6);
}

// One value line of the report read back in GB: a plain figure is GB
// already, "n bytes" and "nKB" are converted, and "(unrepresentable)" or a
// line without a number counts as 0.
float figure_in_gb(const std::string& line) {
    const char* text = line.c_str();
    char* end = nullptr;
    const double number = std::strtod(text, &end);
    if (end == text) return 0.0F;
    std::string unit(end);
    unit.erase(0, unit.find_first_not_of(' '));
    unit = trimmed(unit);
    if (unit == "bytes") return static_cast<float>(number / 1073741824.0);
    if (unit == "KB") return static_cast<float>(number / 1048576.0);
    return static_cast<float>(number);
}

// Reads the seven figures of Memory.Dat back into GMEMORY.  A line that does
// not hold a number counts as 0; the read-back never ends the run.
void read_memory_report() {
    for (int k = 1; k <= 7; ++k) LABELS.GMEMORY(k) = 0.0F;
    if (!platform::try_open_channel(IU_LABEL, kMemoryFile, platform::OpenMode::Old)) return;
    platform::rewind_channel(IU_LABEL);
    for (int k = 1; k <= 7; ++k) {
        std::string label, value;
        if (platform::try_read_record(IU_LABEL, label) != platform::IoStatus::Ok) break;
        if (platform::try_read_record(IU_LABEL, value) != platform::IoStatus::Ok) break;
        LABELS.GMEMORY(k) = figure_in_gb(value);
    }
    platform::close_channel(IU_LABEL);
}

[[noreturn]] void memory_status_failed(std::uint32_t error_code) {
    const std::string record =
        free_format(std::string_view("GlobalMemoryStatusEx call failed, Error Code = "), static_cast<std::int64_t>(error_code));
    platform::console_line(record);
    open_error_file();
    platform::write_fmt(IUERR, "(A)", record);
    PROGRAMEND(IUEND, IUERR, 1);
    platform::stop_with_message(" PROGRAM IS TERMINATED DUE TO ERROR ");
}

[[noreturn]] void not_enough_memory(float G_TOT, std::int32_t ISSM) {
    if (DEBUGC.iDEBUG >= 1) {
        DEBUGC.TGG(1) = free_format(std::string_view(" NOT ENOUGH RAM / VIRTUAL MEMORY "));
        DEBUGC.TGG(2) = free_format(std::string_view(" PROGRAM IS STOPED "));
        DEB_GL(2);
    }
    open_error_file();
    platform::write_list(IUERR, std::string_view(" Currently Required  Memory (GB) "));
    platform::write_list(IUERR, G_TOT);
    platform::write_list(IUERR, std::string_view(" ISSM = "), ISSM);
    platform::write_list(IUERR, std::string_view(" MASP = "), LABELS.MASP);
    platform::write_list(IUERR, std::string_view(" NOT ENOUGH RAM / VIRTUAL MEMORY "));
    platform::write_list(IUERR, std::string_view(" PROGRAM IS STOPED "));
    PROGRAMEND(IUEND, IUERR, 1);
    platform::stop_with_message(" PROGRAM IS TERMINATED DUE TO ERROR ");
}

std::int64_t probe_count(float R_ADM) { return static_cast<std::int64_t>(R_ADM * 1.0E9F); }

}  // namespace

std::string GV_DWW(std::int64_t N) {
    std::string text;
    if (N == -1) {
        text = "(unrepresentable)";
    } else if (N < 1024) {
        text = platform::format_line("(I0,A)", N, std::string_view(" bytes"));
    } else if (N < 1048576) {
        text = platform::format_line("(I0,A)", N / 1024, std::string_view("KB"));
    } else {
        const float gb = static_cast<float>(N / 1048576) * 0.0009765625F;
        text = platform::format_line("(F20.2)", gb);
        text.erase(0, text.find_first_not_of(' '));
    }
    return fixed_width(text, 30);
}

std::string GV_LIX(std::int64_t N) { return GV_DWW(N); }

void set_probe_source(std::function<bool(std::int64_t)> source) { g_probe_source = std::move(source); }

void GET_MEMORY_INFO(std::int64_t& N_TOT, std::int32_t NSYM, std::int32_t IOPTDB) {
    std::int32_t MEMCK = 0;
    if (platform::file_exists(kMemoryCheckFile)) {
        platform::open_channel(IU_MEMCK, kMemoryCheckFile, platform::OpenMode::Old);
        platform::read_list(IU_MEMCK, MEMCK);
        platform::close_channel(IU_MEMCK);
    }

    platform::MemoryStatus status;
    std::uint32_t error_code = 0;
    if (!platform::memory_status(status, error_code)) memory_status_failed(error_code);
    const auto values = report_values(status);
    write_memory_report(values);
    if (DEBUGC.iDEBUG >= 1) trace_memory_report(values);

    read_memory_report();
    const float G_ARAM = LABELS.GMEMORY(3);
    const float G_ADM = LABELS.GMEMORY(7);

    const float R_TOTi = static_cast<float>(static_cast<double>(N_TOT) / 1.0E9);
    float R_TOT = R_TOTi;
    platform::write_fmt(platform::kConsole, "(/,' INI. N_TOT   =',I13,/,' INI. R_TOTi  =',E13.6,/)", N_TOT, R_TOTi);
    if (N_TOT > kCountLimit) {
        N_TOT = kCountLimit;
        R_TOT = static_cast<float>(kCountLimit) / 1.0E9F;
    }

    if (MEMCK == 0) {
        LABELS.MASP = 1000 + 10 * NSYM + IOPTDB;
        WRITE_LABEL(IU_LABEL, 1);
        return;
    }

    const std::int32_t IERRi = probe(N_TOT) ? 0 : kRequestFailed;
    float R_ADM = R_TOT;
    platform::write_fmt(platform::kConsole,
                        "(' AFT. IERRi   =',I13,/,' AFT. G_ADM   =',E13.6,/,' AFT. N_TOT   =',I13,/,"
                        "' AFT. R_TOT   =',E13.6,/,' AFT. G_ARAM  =',E13.6,/,' AFT. G_ADM   =',E13.6,/,"
                        "' AFT. R_ADM   =',E13.6,/)",
                        IERRi, G_ADM, N_TOT, R_TOT, G_ARAM, G_ADM, R_ADM);

    std::int32_t IERRt = IERRi;
    std::int64_t N_ADM = 0;
    bool probe_exhausted = false;
    if (IERRi != 0) {
        // Step down to the first size that can be obtained.  A machine that
        // cannot give even one step's block does not fit any model.
        do {
            R_ADM -= kProbeStep;
            N_ADM = probe_count(R_ADM);
            if (N_ADM <= 0) {
                probe_exhausted = true;
                break;
            }
            IERRt = probe(N_ADM) ? 0 : kRequestFailed;
        } while (IERRt != 0);
        platform::write_fmt(platform::kConsole, "(' APM. IERRt   =',I13,/,' APM. R_ADM   =',E13.6,/,' APM. N_ADM   =',I13,/)",
                            IERRt, R_ADM, N_ADM);
    } else {
        // Step up to the first size that cannot be obtained.
        do {
            R_ADM += kProbeStep;
            N_ADM = probe_count(R_ADM);
            IERRt = probe(N_ADM) && R_ADM < 1.0E9F ? 0 : kRequestFailed;
        } while (IERRt == 0);
        platform::write_fmt(platform::kConsole, "(' WPM. IERRt   =',I13,/,' WPM. R_ADM   =',E13.6,/,' WPM. N_ADM   =',I13,/)",
                            IERRt, R_ADM, N_ADM);
    }

    // The required memory scaled from the obtainable one; with the probe
    // exhausted, the required count itself.
    const float G_TOT = probe_exhausted ? R_TOTi : G_ADM * (R_TOTi / R_ADM);
    platform::write_fmt(platform::kConsole,
                        "(' END. IERRi   =',I13,/,' END. R_TOTi  =',E13.6,/,' END. R_ADM   =',E13.6,/,"
                        "' END. G_ADM   =',E13.6,/,' END. G_TOT   =',E13.6,/)",
                        IERRi, R_TOTi, R_ADM, G_ADM, G_TOT);

    std::int32_t ISSM = 0;
    if (probe_exhausted || G_TOT > G_ADM) {
        ISSM = 5;
    } else if (G_ARAM < G_ADM && G_TOT >= G_ARAM) {
        ISSM = 1;
    }
    LABELS.MASP = 1000 + 100 * ISSM + 10 * NSYM + IOPTDB + (ISSM == 5 ? 5000 : 0);
    WRITE_LABEL(IU_LABEL, 1);

    if (DEBUGC.iDEBUG >= 1) {
        DEBUGC.TGG(1) = free_format(std::string_view(" Currently Required  Memory (GB) "));
        DEBUGC.TGG(2) = free_format(G_TOT);
        DEBUGC.TGG(3) = free_format(std::string_view("  "));
        DEBUGC.TGG(4) = free_format(std::string_view(" ISSM = "), ISSM);
        DEBUGC.TGG(5) = free_format(std::string_view(" MASP = "), LABELS.MASP);
        DEBUGC.TGG(6) = free_format(std::string_view("  "));
        DEB_GL(6);
    }
    if (ISSM == 5) not_enough_memory(G_TOT, ISSM);
}

}  // namespace zolt
