// The error dialog.  A failing run has just written a header and its message
// lines to its output deck; the dialog steps back over those lines, reads them
// into an eight-line buffer of 60-character lines and hands them to whoever
// watches the run: the user at the console (manual mode) or the front end
// through MESSAGE.INP.
#include "preprocessor/dialog.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/io.h"

namespace kurvo {

namespace {
constexpr int kModeChannel = 66;      // MANUAL.DAT, then MESSAGE.INP
constexpr int kBufferLines = kDialogLines;
constexpr std::size_t kLineWidth = kDialogColumns;
constexpr char kModeFile[] = "C:\\ZOLT\\QV\\QVDATA\\MANUAL.DAT";
constexpr char kMessageFile[] = "MESSAGE.INP";
}  // namespace

void DODIALOG2(int unit, int nlines) {
    // Manual mode (not 0) or front-end mode (0).
    int manual = 0;
    platform::open_channel(kModeChannel, kModeFile, platform::OpenMode::Old);
    platform::read_list(kModeChannel, manual);
    platform::close_channel(kModeChannel);
    if (manual == 0) platform::open_channel(kModeChannel, kMessageFile, platform::OpenMode::New);

    std::array<std::string, kBufferLines> buffer;
    buffer.fill(std::string(kLineWidth, ' '));

    // The buffer holds eight lines; a larger count would run past it, so the
    // dialog shows at most the last eight lines.
    const int shown = std::clamp(nlines, 0, kBufferLines);
    for (int back = 0; back < shown; ++back) platform::backspace_channel(unit);
    for (int line = 0; line < shown; ++line)
        platform::read_fmt(unit, "(A60)", platform::text(buffer[line], kLineWidth));

    if (manual != 0) {
        for (const std::string& line : buffer) platform::write_fmt(platform::kConsole, "(A60)", line);
        platform::console_pause();
    } else {
        platform::write_list(kModeChannel, shown);
        for (const std::string& line : buffer) platform::write_fmt(kModeChannel, "(A60)", line);
        platform::close_channel(kModeChannel);
    }
}

void SHOW_FILE_FAULT(std::span<const std::string> where) {
    // The mode as DODIALOG2 takes it; without MANUAL.DAT the front end.
    int manual = 0;
    if (platform::try_open_channel(kModeChannel, kModeFile, platform::OpenMode::Old)) {
        if (platform::try_read_list(kModeChannel, manual) != platform::IoStatus::Ok) manual = 0;
        platform::close_channel(kModeChannel);
    }
    if (manual != 0) return;

    std::vector<std::string> lines = {" FILE ERROR: RUN STOPPED"};
    lines.insert(lines.end(), where.begin(), where.end());
    const std::string& fault = platform::reported_fault();
    for (std::size_t at = 0; at < fault.size() && lines.size() < kBufferLines; at += kLineWidth - 1)
        lines.push_back(" " + fault.substr(at, kLineWidth - 1));
    lines.resize(std::min<std::size_t>(lines.size(), kBufferLines));
    platform::open_channel(kModeChannel, kMessageFile, platform::OpenMode::New);
    platform::write_list(kModeChannel, static_cast<int>(lines.size()));
    lines.resize(kBufferLines);
    for (std::string& line : lines) {
        line.resize(kLineWidth, ' ');  // "(A60)" would put a shorter text at the right
        platform::write_fmt(kModeChannel, "(A60)", line);
    }
    platform::close_channel(kModeChannel);
}

}  // namespace kurvo
