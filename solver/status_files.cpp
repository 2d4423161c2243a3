// The solver's status, message and trace files, its clock and its end of run.
#include "solver/status_files.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/io.h"
#include "solver/run_data.h"

namespace zolt {

namespace {

// These are fixed paths in the data folder, used by WRITE_LABEL and write_end_status. The error
// and message files are relative to the working folder.
constexpr std::string_view kTitleFile = "C:\\ZOLT\\QV\\QVDATA\\TITLE.DAT";
constexpr std::string_view kTimeFile = "C:\\ZOLT\\QV\\QVDATA\\ZOLTTIME.DAT";
constexpr std::string_view kStatusFile = "C:\\ZOLT\\QV\\QVDATA\\ZOLTMS.DAT";
constexpr std::string_view kErrorFile = "ERROR.TMP";
constexpr std::string_view kMessageFile = "MESSAGE.INP";
// MESSAGE.INP takes at most 10 lines of 60 characters. ERRORLIST and error_stop_parts both keep to
// this size.
constexpr int kMessageLines = 10;
constexpr int kMessageWidth = 60;

// The name of a file without its folder, for error lines.
std::string_view file_part(std::string_view path) {
    // "A\\B\\C.DAT" gives "C.DAT"; a path with no backslash is returned whole.
    const auto slash = path.find_last_of('\\');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The end status alone, in ZOLTMS.DAT.
void write_end_status(std::int32_t IUE, std::int32_t IERR) {
    // The file is made afresh, so only the status of the latest run stays in it.
    platform::open_channel(IUE, kStatusFile, platform::OpenMode::New);
    platform::write_list(IUE, IERR);
    platform::close_channel(IUE);
}

// The run that the file layer ends: the end status 1 first, so that no
// later fault (a full disk, a folder that refuses the message file) leaves
// an earlier run's 0; then the fault's own lines into ERROR.TMP and
// MESSAGE.INP; then the result files.  Each step that fails is reported and
// the next one still runs.
void write_error_status() {
    platform::hook_step([] { write_end_status(IUEND, 1); });
    platform::hook_step([] {
        open_error_file();
        // open_error_file may fail to open ERROR.TMP; the fault lines are then skipped, but
        // ERRORLIST still writes MESSAGE.INP.
        if (platform::channel_open(IUERR)) {
            platform::write_fmt(IUERR, "(A)", std::string_view(" FILE ERROR: RUN STOPPED"));
            for (const std::string& line : platform::message_lines(platform::reported_fault(), kMessageWidth))
                platform::write_fmt(IUERR, "(A)", line);
        }
        ERRORLIST(IUERR, 0);
    });
    platform::hook_step(CLOSE_FILES);
}

}  // namespace

// The text is cut or padded with blanks to exactly n characters: "AB" with n 4 gives "AB  ", and
// "ABCDEF" gives "ABCD".
std::string fixed_width(std::string_view text, std::size_t n) {
    std::string line(text.substr(0, n));
    line.resize(n, ' ');
    return line;
}

// ---- Debug trace -------------------------------------------------------------------

void OPEN_DEBUG_FILE() {
    // The trace state is cleared first, so a missing control file leaves the trace off.
    DEBUGC.iDEBUG = 0;
    DEBUGC.IUDEB = IU_TRACE;
    DEBUGC.trace_open = false;
    const std::string_view control = EDITION->debug_control;
    if (!platform::file_exists(control)) return;
    platform::open_channel(IU_DEBCTL, control, platform::OpenMode::Old);
    // Level and stop value are read together. End of file and a bad number get different error
    // lines, and either one stops the run.
    const auto status = platform::try_read_list(IU_DEBCTL, DEBUGC.iDEBUG, DEBUGC.DEBSTP);
    if (status != platform::IoStatus::Ok) {
        DEBUGC.iDEBUG = 0;
        error_stop(std::string(file_part(control)) +
                   (status == platform::IoStatus::End ? ": LEVEL OR STOP VALUE MISSING"
                                                      : ": LEVEL OR STOP VALUE NOT A NUMBER"));
    }
    // The trace file is made only for a positive level. A level of 0 or below reads the control
    // file but writes nothing.
    if (DEBUGC.iDEBUG > 0) {
        platform::open_channel(DEBUGC.IUDEB, EDITION->trace_file, platform::OpenMode::New);
        DEBUGC.trace_open = true;
        platform::write_list(DEBUGC.IUDEB, std::string_view("Start Debugging ... "));
        platform::write_list(DEBUGC.IUDEB, std::string_view("iDEBUG = "), DEBUGC.iDEBUG);
    }
}

bool trace_writable() { return DEBUGC.iDEBUG >= 1 && DEBUGC.trace_open; }

void WDEBUG(float PASS, std::int32_t LEVEL) {
    // The stop value is held in double precision; the checkpoint is widened.
    const double pass = static_cast<double>(PASS);
    // A line is written only while the trace is open, the level reaches LEVEL and the checkpoint
    // is not past DEBSTP.
    if (!DEBUGC.trace_open || DEBUGC.iDEBUG < LEVEL || DEBUGC.DEBSTP < pass) return;
    // Level-1 checkpoints are whole numbers and show no decimals; deeper levels show two, as in
    // 8.25.
    if (LEVEL == 1) {
        platform::write_fmt(DEBUGC.IUDEB, "(' Pass ',F4.0)", PASS);
    } else {
        platform::write_fmt(DEBUGC.IUDEB, "(' Pass ',F6.2)", PASS);
    }
    // The trace closes at the checkpoint equal to the stop value. With DEBSTP 5, checkpoint 5 is
    // written, then nothing after it, since trace_open is set again only by OPEN_DEBUG_FILE.
    if (pass == DEBUGC.DEBSTP) {
        platform::close_channel(DEBUGC.IUDEB);
        DEBUGC.trace_open = false;
    }
}

void DEB_GL(std::int32_t N) {
    if (DEBUGC.iDEBUG == 0 || !DEBUGC.trace_open) return;
    // With N 1 the single line comes from TGLINE; for larger N the caller fills TGG(1..N) first.
    // Each line is padded to 126 characters.
    if (N == 1) DEBUGC.TGG(1) = DEBUGC.TGLINE;
    for (std::int32_t line = 1; line <= N; ++line) {
        platform::write_fmt(DEBUGC.IUDEB, "(A126)", fixed_width(DEBUGC.TGG(line), TRACE_LINE));
    }
}

// ---- Clock ------------------------------------------------------------------------------

void start_clock() {
    // ETMIN restarts at zero, and the reading becomes the reference for ADDTIME.
    const platform::WallClock now = platform::wall_clock();
    CLOCK.ETMIN = 0.0;
    CLOCK.IHOUR = static_cast<std::int16_t>(now.hour);
    CLOCK.IMIN = static_cast<std::int16_t>(now.minute);
    CLOCK.ISEC = static_cast<std::int16_t>(now.second);
}

void ADDTIME(std::int32_t /*IDUM*/) {
    const platform::WallClock now = platform::wall_clock();
    const int h0 = CLOCK.IHOUR, m0 = CLOCK.IMIN, s0 = CLOCK.ISEC;
    int seconds;
    // The hour going back means a day change. From 23:59:50 to 00:00:10 this gives 0 + 0 + 10 + 0
    // + 0 + 10 = 20 seconds.
    if (now.hour < h0) {
        // Midnight has passed (only the hour decides).
        seconds = 3600 * (23 - h0) + 60 * (59 - m0) + (60 - s0) + 3600 * now.hour + 60 * now.minute + now.second;
    } else {
        // Negative parts balance: from 10:05:30 to 10:07:10 gives 120 - 20 = 100 seconds.
        seconds = 3600 * (now.hour - h0) + 60 * (now.minute - m0) + (now.second - s0);
    }
    // The new reading replaces the reference, so each call adds only the time since the last one.
    CLOCK.ETMIN += static_cast<double>(seconds) / 60.0;
    CLOCK.IHOUR = static_cast<std::int16_t>(now.hour);
    CLOCK.IMIN = static_cast<std::int16_t>(now.minute);
    CLOCK.ISEC = static_cast<std::int16_t>(now.second);
}

// ---- Title and progress files ------------------------------------------------------------

void WRITE_LABEL(std::int32_t IU, std::int32_t MODE) {
    // MODE 1 writes TITLE.DAT, then echoes the labels cut to 70 characters with MASP plus 2000 on
    // the console. MODE 2 writes the progress line, and any other mode does nothing.
    if (MODE == 1) {
        const std::string label1 = fixed_width(LABELS.LABEL1, 80);
        const std::string label2 = fixed_width(LABELS.LABEL2, 80);
        platform::open_channel(IU, kTitleFile, platform::OpenMode::New);
        platform::write_fmt(IU, "(A80)", label1);
        platform::write_fmt(IU, "(A80)", label2);
        platform::write_list(IU, LABELS.MASP);
        platform::close_channel(IU);
        platform::write_fmt(platform::kConsole, "(A70,/,A70,/,'  Masp = ',I4,/)", label1.substr(0, 70),
                            label2.substr(0, 70), LABELS.MASP + 2000);
    } else if (MODE == 2) {
        platform::open_channel(IU, kTimeFile, platform::OpenMode::New);
        // At 100 percent or more the progress shows one decimal instead of two.
        if (LABELS.PCDONE >= 100.0) {
            platform::write_fmt(IU, "(1X,F10.1,10X,I6,10X,F10.2)", LABELS.PCDONE, LABELS.ISTEPP, LABELS.ETPROG);
        } else {
            platform::write_fmt(IU, "(1X,F10.2,10X,I6,10X,F10.2)", LABELS.PCDONE, LABELS.ISTEPP, LABELS.ETPROG);
        }
        platform::close_channel(IU);
    }
}

// ---- End of the run -------------------------------------------------------------------------

void CLOSE_FILES() {
    // Only channels still open are closed, so a second call does nothing.
    for (const int unit : EDITION->result_channels) {
        if (platform::channel_open(unit)) platform::close_channel(unit);
    }
}

void ERRORLIST(std::int32_t IU, std::int32_t MODE) {
    // The channel is closed first so it can be reopened on ERROR.TMP from the start. If ERROR.TMP
    // cannot be opened, count stays 0.
    if (platform::channel_open(IU)) platform::close_channel(IU);
    std::string lines[kMessageLines];
    int count = 0;
    if (platform::try_open_channel(IU, kErrorFile, platform::OpenMode::Old)) {
        platform::rewind_channel(IU);
        // At most 10 lines are read; the loop stops at end of file or on a failed read.
        while (count < kMessageLines) {
            std::string line;
            if (platform::try_read_fmt(IU, "(A60)", platform::text(line, kMessageWidth)) != platform::IoStatus::Ok) {
                break;
            }
            lines[count++] = fixed_width(line, kMessageWidth);
        }
        platform::close_channel(IU);
    }
    // MESSAGE.INP is always made afresh. Only MODE 0 fills it with the count and then the lines.
    platform::open_channel(IU, kMessageFile, platform::OpenMode::New);
    if (MODE == 0) {
        platform::write_list(IU, count);
        for (int k = 0; k < count; ++k) platform::write_fmt(IU, "(A60)", lines[k]);
    }
    platform::close_channel(IU);
}

void PROGRAMEND(std::int32_t IUE, std::int32_t IUM, std::int32_t IERR) {
    // On error, the lines of ERROR.TMP are copied into MESSAGE.INP through channel IUM.
    if (IERR != 0) ERRORLIST(IUM, 0);
    CLOSE_FILES();
    // Status 0 says every file of the run is complete: the files still open
    // (..\THPWD.DAT, ERROR.TMP, ...) are closed first, and one that cannot be
    // completed ends the run through the file layer with status 1 instead.
    if (IERR == 0) platform::close_all_channels();
    // The status goes to ZOLTMS.DAT only after the files are closed, and a nonzero status then
    // stops the program.
    write_end_status(IUE, IERR);
    if (IERR != 0) platform::stop_with_message(" PROGRAM IS TERMINATED DUE TO ERROR ");
}

void open_error_file() {
    // ERROR.TMP is opened once and stays open. A failed open leaves the channel closed, which is
    // why every writer tests channel_open.
    if (!platform::channel_open(IUERR)) platform::try_open_channel(IUERR, kErrorFile, platform::OpenMode::Unknown);
}

void error_stop(std::string_view line) {
    open_error_file();
    if (platform::channel_open(IUERR)) platform::write_fmt(IUERR, "(A)", line);
    PROGRAMEND(IUEND, IUERR, 1);
    platform::stop_with_message(" PROGRAM IS TERMINATED DUE TO ERROR ");
}

// The first line is written here; error_stop writes the second and ends the run.
void error_stop_lines(std::string_view first, std::string_view second) {
    open_error_file();
    if (platform::channel_open(IUERR)) platform::write_fmt(IUERR, "(A)", first);
    error_stop(second);
}

std::string shown_deck_number(double value, int digits) {
    char shown[48];
    // %G keeps `digits` significant figures: 1234.5 with 3 gives "1.23E+03".
    std::snprintf(shown, sizeof shown, "%.*G", digits, value);
    return shown;
}

void check_result_record(std::string_view file, std::string_view item, std::int64_t number,
                         std::initializer_list<double> values) {
    // The first value that is not finite stops the run, naming the time, the file, the item and
    // its number.
    for (const double value : values) {
        if (std::isfinite(value)) continue;
        error_stop_parts(" RESULT NOT FINITE AT TIME " + shown_deck_number(RUNCTL.TNOW) + ",",
                         std::string(file) + " " + std::string(item) + " " + std::to_string(number));
    }
}

void error_stop_parts(std::string_view first, std::string_view second) {
    // Both parts share one line when they fit in 60 characters: parts of 30 and 25 make 56. Longer
    // pairs go on two lines.
    if (first.size() + 1 + second.size() <= static_cast<std::size_t>(kMessageWidth)) {
        error_stop(std::string(first).append(" ").append(second));
    }
    error_stop_lines(first, second);
}

void install_error_hook() {
    platform::set_error_hook(write_error_status);
    // Memory refused anywhere in the run: its lines into ERROR.TMP, then the
    // error stop, as every other stop of the solver.
    platform::set_memory_stop([](const std::vector<std::string>& lines) {
        open_error_file();
        // Every line but the last goes into ERROR.TMP, and the last becomes error_stop's line. An
        // empty list stops with an empty line.
        for (std::size_t k = 0; k + 1 < lines.size(); ++k)
            if (platform::channel_open(IUERR)) platform::write_fmt(IUERR, "(A)", lines[k]);
        error_stop(lines.empty() ? std::string_view() : std::string_view(lines.back()));
    });
}

}  // namespace zolt
