// Debug set-up and checkpoints.  A control card in the data directory's DEBUG
// folder asks for a trace of numbered checkpoints in the working directory:
// level, stop value and an optional switch that keeps the input numbering.
#include "preprocessor/debug.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/host.h"
#include "platform/io.h"
#include "preprocessor/status.h"

namespace kurvo {

// Reset at the start of each OPEN_DEBUG_FILE; WDEBUG, trace_record and close_trace act only on
// what it holds.
DebugState DEBUGP;

namespace {
constexpr int kCardChannel = 804;
constexpr int kCardWidth = 132;
constexpr std::string_view kCardGroup = "1.0        ";  // the card group name, 11 characters

// The NUL character counts as a separator, so a field that runs into the zero-filled tail of the
// card array still ends.
bool is_separator(char c) { return c == ' ' || c == ',' || c == '\0'; }

// The block that shows a wrong field count on the console, then the stop.
[[noreturn]] void reject_card(const std::array<char, kCardWidth>& card, const CardFields& fields) {
    const int console = platform::kConsole;
    platform::write_list(console, "************* ERROR IN THE USER INPUT **************");
    platform::write_fmt(console,
                        "(' Card Group No: ',A11,' requires ',I5,' data entry',/,"
                        "' But user input contains ',I5,' data ',/,"
                        "' Please check the following listing of input data   ',/)",
                        kCardGroup, 3, fields.count);
    if (fields.count == 0) {
        platform::write_list(console, "------------");
        platform::write_list(console, " Blank data ");
        platform::write_list(console, "------------");
    } else {
        const std::string dashes(static_cast<std::size_t>(fields.last_column), '-');
        const std::span<const char> dash_span(dashes.data(), dashes.size());
        const std::span<const char> card_span(card.data(), static_cast<std::size_t>(fields.last_column));
        platform::write_fmt(console, "(1X,132A)", dash_span);
        platform::write_fmt(console, "(1X,132A)", card_span);
        platform::write_fmt(console, "(1X,132A)", dash_span);
    }
    stop_with_error_status(300);
}
}  // namespace

CardFields count_card_fields(std::string_view card) {
    CardFields fields;
    const auto column = [&](int col) {  // 1-based, blank beyond the record
        return col <= static_cast<int>(card.size()) ? card[static_cast<std::size_t>(col - 1)] : ' ';
    };
    // Scanning starts at column 2 so that column col-1 always exists. A field is counted where a
    // separator follows it. For the card "3 13.5", columns 2 and 7 close fields, so count is 2 and
    // last_column is 6.
    for (int col = 2; col <= kCardWidth; ++col) {
        if (is_separator(column(col)) && !is_separator(column(col - 1))) {
            ++fields.count;
            fields.last_column = col - 1;
        }
    }
    return fields;
}

void OPEN_DEBUG_FILE(const Edition& edition) {
    // The reset comes before the early return, so a run without a control card keeps level 0 and
    // signed level 0, and WDEBUG writes nothing.
    DEBUGP = DebugState{};
    if (!platform::file_exists(edition.debug_control)) return;

    platform::open_channel(kCardChannel, edition.debug_control, platform::OpenMode::Old);
    std::array<char, kCardWidth> card{};
    platform::read_fmt(kCardChannel, "(132A1)", std::span<char>(card));
    const CardFields fields = count_card_fields(std::string_view(card.data(), card.size()));
    if (fields.count < 2 || fields.count > 3) reject_card(card, fields);

    // Backspacing lets the list read take its numbers from the same record that was just read as
    // text for the field count.
    platform::backspace_channel(kCardChannel);
    float level = 0.0f, stop = 0.0f, keep = 0.0f;
    if (fields.count == 2)
        platform::read_list(kCardChannel, level, stop);
    else
        platform::read_list(kCardChannel, level, stop, keep);
    // For example, a level of -2.7 gives a signed level of -2 and a level of 2: checkpoints of
    // depth 1 and 2 go to the trace, and all of them also go to the console.
    DEBUGP.signed_level = static_cast<int>(level);  // truncated, as an integer field
    DEBUGP.level = std::abs(DEBUGP.signed_level);
    DEBUGP.stop_value = stop;
    DEBUGP.keep_numbering = static_cast<int>(keep);

    if (DEBUGP.level > 0) {
        platform::open_channel(DEBUGP.channel, edition.trace_file, platform::OpenMode::New);
        DEBUGP.trace_open = true;
        platform::write_list(DEBUGP.channel, "Start Debugging ... ");
    }
    platform::close_channel(kCardChannel);
}

void WDEBUG(float pass, int level) {
    const std::string_view format = level == 1 ? "(' Pass ',F4.0)" : "(' Pass ',F6.2)";
    // The console echo comes before the depth test, so a negative level shows checkpoints of every
    // depth.
    if (DEBUGP.signed_level < 0) platform::write_fmt(platform::kConsole, format, pass);
    if (level > DEBUGP.level) return;
    // With a stop value of 9.2, pass 9.1 is written, pass 9.2 is written and the trace is closed,
    // and 9.7 no longer reaches it.
    if (DEBUGP.stop_value >= pass && DEBUGP.trace_open) {
        platform::write_fmt(DEBUGP.channel, format, pass);
        if (DEBUGP.stop_value == pass) {
            platform::close_channel(DEBUGP.channel);
            DEBUGP.trace_open = false;
        }
    }
}

void trace_record(std::string_view record) {
    if (DEBUGP.trace_open) platform::write_record(DEBUGP.channel, record);
}

void close_trace(std::string_view last_record) {
    // If the stop value already closed the trace, the final record is not written.
    if (!DEBUGP.trace_open) return;
    platform::write_list(DEBUGP.channel, last_record);
    platform::close_channel(DEBUGP.channel);
    DEBUGP.trace_open = false;
}

}  // namespace kurvo
