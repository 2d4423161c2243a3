// Status files and the common error path.  The front end learns how a run
// ended only from KURVO.DAT (0 normal, 1 error, 2 mesh listing only) and, after
// an error, from the lines in MESSAGE.INP; every error therefore writes the
// status before the program stops.
#include "preprocessor/status.h"

#include <vector>

#include "platform/host.h"
#include "platform/io.h"
#include "preprocessor/debug.h"
#include "preprocessor/dialog.h"
#include "preprocessor/main_values.h"

namespace kurvo {

namespace {
constexpr char kStatusFile[] = "C:\\ZOLT\\QV\\QVDATA\\KURVO.DAT";
constexpr char kLabel1File[] = "C:\\ZOLT\\QV\\QVDATA\\KURVO_L1.DAT";
constexpr char kLabel2File[] = "C:\\ZOLT\\QV\\QVDATA\\KURVO_L2.DAT";
constexpr char kInputErrorHeader[] = "************* ERROR IN THE USER INPUT ************";

void write_value_file(int unit, std::string_view file, int value) {
    platform::open_channel(unit, file, platform::OpenMode::New);
    platform::write_list(unit, value);
    platform::close_channel(unit);
}
}  // namespace

void END_PROG(int unit, int status) {
    if (status == 1) {
        WRITE_LABEL(kLabelChannel, 1, 1);
        WRITE_LABEL(kLabelChannel, 2, 1);
    } else {
        // A run that ended well (0) or listed the mesh (2) says its files are
        // complete: every file still open (the solver deck, the element flag
        // file, ...) is closed first, and one that cannot be completed ends
        // the run through the file layer with status 1 instead.
        platform::close_all_channels();
    }
    write_value_file(unit, kStatusFile, status);
}

void WRITE_LABEL(int unit, int label, int value) {
    write_value_file(unit, label == 1 ? kLabel1File : kLabel2File, value);
}

// The run that the file layer ends: KURVO.DAT first, so that a fault in
// what follows (a full disk) never leaves an earlier run's 0; then the two
// bandwidth files, each step going on past a failing one; last the fault's
// own lines in MESSAGE.INP for the front end.
void install_error_hook() {
    platform::set_error_hook([] {
        platform::hook_step([] { write_value_file(kStatusChannel, kStatusFile, 1); });
        platform::hook_step([] { WRITE_LABEL(kLabelChannel, 1, 1); });
        platform::hook_step([] { WRITE_LABEL(kLabelChannel, 2, 1); });
        platform::hook_step([] { SHOW_FILE_FAULT({}); });
    });
    // Memory refused anywhere in the run: its lines through the common error
    // path with the stop code of the data errors.  A run stopped before the
    // passes open the solver deck leaves them in its place, as the size
    // stops of pass 1 do.
    platform::set_memory_stop([](const std::vector<std::string>& lines) {
        if (!platform::channel_open(kDeckChannel))
            platform::open_channel(kDeckChannel, MAINP.build.edition.solver_deck, platform::OpenMode::Unknown);
        input_error_stop(lines, static_cast<int>(lines.size()), kInputErrorStop);
    });
}

void stop_with_error_status(int stop_code) {
    END_PROG(kStatusChannel, 1);
    platform::stop_with_code(stop_code);
}

void input_error_stop(std::span<const std::string> lines, int shown, int stop_code, float checkpoint) {
    if (checkpoint >= 0.0f) WDEBUG(checkpoint, 2);
    for (const std::string& line : lines) platform::write_list(kDeckChannel, line);
    DODIALOG2(kDeckChannel, shown);
    stop_with_error_status(stop_code);
}

void input_error_stop(std::initializer_list<std::string_view> lines, int shown, int stop_code,
                      float checkpoint) {
    const std::vector<std::string> copies(lines.begin(), lines.end());
    input_error_stop(std::span<const std::string>(copies), shown, stop_code, checkpoint);
}

void table_range_error(std::string_view card, std::string_view what, long long value, long long upper) {
    const std::string line = platform::format_line("(' CARD ',A,': ',A,' NUMBER ',I0,' NOT IN 1 TO ',I0)",
                                                   card, what, static_cast<std::int64_t>(value),
                                                   static_cast<std::int64_t>(upper));
    input_error_stop({kInputErrorHeader, line}, 2, kInputErrorStop);
}

void table_code_error(std::string_view card, std::string_view what, long long value, long long low,
                      long long high) {
    const std::string line = platform::format_line("(' CARD ',A,': ',A,' ',I0,' NOT IN ',I0,' TO ',I0)", card,
                                                   what, static_cast<std::int64_t>(value),
                                                   static_cast<std::int64_t>(low), static_cast<std::int64_t>(high));
    input_error_stop({kInputErrorHeader, line}, 2, kInputErrorStop);
}

void card_value_error(std::string_view line) { input_error_stop({kInputErrorHeader, line}, 2, kInputErrorStop); }

void table_size_error(std::string_view card, std::string_view what, long long count, long long capacity) {
    const std::string line = platform::format_line("(' CARD ',A,': ',I0,1X,A,' ABOVE LIMIT ',I0)", card,
                                                   static_cast<std::int64_t>(count), what,
                                                   static_cast<std::int64_t>(capacity));
    input_error_stop({kInputErrorHeader, line}, 2, kInputErrorStop);
}

}  // namespace kurvo
