#include "reader/status.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/io.h"
#include "preprocessor/dialog.h"
#include "reader/card_places.h"
#include "reader/reader_state.h"

namespace rzolt {

void END_PROG(int IU, int ISTAT) {
    if (ISTAT == 0) {
        // Status 0 says the card deck and every other file of the run are
        // complete: the files still open are closed first, and one that
        // cannot be completed ends the run through the file layer with
        // status 1 instead.
        platform::close_all_channels();
    }
    platform::open_channel(IU, RZOLT_STATUS_FILE, platform::OpenMode::New);
    platform::write_list(IU, ISTAT);
    platform::close_channel(IU);
}


void INSTALL_ERROR_HOOK() {
    // The status is the hook's first step: a fault after it cannot leave
    // an earlier run's 0.  Then the front end gets the fault and the card.
    platform::set_error_hook([] {
        platform::hook_step([] { END_PROG(CH_STATUS, 1); });
        platform::hook_step([] {
            // Where the reader stood: the card being read and its line.
            std::vector<std::string> where;
            if (!CURRENT_CARD.label.empty()) {
                where = place_dialog_lines(PLACE_LINE(CURRENT_CARD.place));
                where.insert(where.begin(), " AT CARD GROUP " + CURRENT_CARD.label);
            }
            kurvo::SHOW_FILE_FAULT(where);
        });
    });
    // Memory refused anywhere in the run: its lines into the card deck and
    // the dialog, as every reported error's, status 1 and the stop code of
    // the size limits.
    platform::set_memory_stop([](const std::vector<std::string>& lines) {
        if (!platform::channel_open(CH_DECK)) platform::open_channel(CH_DECK, DECK_FILE, platform::OpenMode::Unknown);
        for (const std::string& line : lines) platform::write_list(CH_DECK, line);
        REPORTED_ERROR_STOP(static_cast<int>(lines.size()), 100);
    });
}

void REPORTED_ERROR_STOP(int nlines, int stop_code) {
    kurvo::DODIALOG2(CH_DECK, nlines);
    END_PROG(CH_STATUS, 1);
    platform::stop_with_code(stop_code);
}

std::vector<std::string> dialog_lines(std::string_view line, std::size_t first_cut_from) {
    std::vector<std::string> records;
    std::string rest(line);
    while (rest.size() > kurvo::kDialogColumns) {
        // At the last blank within the columns after the line's leading
        // blanks; a word wider than the columns is cut where they end.
        // A word that no carried record holds either (a long file name) is
        // cut where the columns end, not moved whole to the next record.
        const std::size_t text = rest.find_first_not_of(' ');
        std::size_t cut = rest.rfind(' ', kurvo::kDialogColumns);
        bool at_blank = cut != std::string::npos && text != std::string::npos && cut > text &&
                        (!records.empty() || cut >= first_cut_from);
        if (at_blank) {
            const std::size_t word = rest.find_first_not_of(' ', cut);
            const std::size_t word_end = std::min(rest.find(' ', word), rest.size());
            if (word != std::string::npos && word_end - word > kurvo::kDialogColumns - 2) at_blank = false;
        }
        // A cut inside a word leaves no comma to begin the next record.
        if (!at_blank) cut = rest[kurvo::kDialogColumns] == ',' ? kurvo::kDialogColumns - 1 : kurvo::kDialogColumns;
        std::string head = rest.substr(0, cut);
        head.erase(head.find_last_not_of(' ') + 1);
        records.push_back(std::move(head));
        const std::size_t next = at_blank ? rest.find_first_not_of(' ', cut) : cut;
        if (next == std::string::npos) return records;
        rest = "  " + rest.substr(next);
    }
    records.push_back(std::move(rest));
    return records;
}

namespace {

int write_records(const std::vector<std::string>& records) {
    for (const std::string& record : records) platform::write_fmt(CH_DECK, "(A)", record);
    return static_cast<int>(records.size());
}

}  // namespace

int write_dialog_line(std::string_view line) { return write_records(dialog_lines(line)); }

std::vector<std::string> place_dialog_lines(std::string_view place_line) {
    // The file name is the first word after "IN".
    const std::size_t in = place_line.find_first_not_of(' ');
    const std::size_t name = in == std::string_view::npos ? 0 : place_line.find_first_not_of(' ', in + 2);
    return dialog_lines(place_line, name == std::string_view::npos ? 0 : name);
}

int write_place_line(std::string_view place_line) { return write_records(place_dialog_lines(place_line)); }

void SIZE_LIMIT_STOP(std::string_view message, std::string_view place_line) {
    platform::write_list(CH_DECK, ERROR_HEADER);
    int lines = 1 + write_dialog_line(" " + std::string(message));
    if (!place_line.empty()) lines += write_place_line(" " + std::string(place_line));
    REPORTED_ERROR_STOP(lines, 100);
}

void refuse_card_value(std::string_view label, std::string_view what, const std::vector<std::string>& more) {
    // The card being read is named with its place in the user's file.
    if (label == CURRENT_CARD.label) CARD_ERROR(what, more);
    SIZE_LIMIT_STOP(" CARD GROUP " + std::string(label) + ":" + std::string(what));
}

void CHECK_RANGE(std::string_view label, std::string_view what, int value, int lowest, int highest) {
    if (lowest <= value && value <= highest) return;
    // The number as the user wrote it, where the card in read is its own.
    const bool card_in_read = label == CURRENT_CARD.label;
    const std::string refusal = " " + std::string(what) + " " + shown_integer(value, card_in_read) + " NOT IN " +
                                std::to_string(lowest) + " TO " + std::to_string(highest);
    refuse_card_value(label, refusal, card_in_read ? held_integer_line(value, lowest, highest)
                                                   : std::vector<std::string>());
}

void CHECK_COUNT(std::string_view label, int count) { CHECK_RANGE(label, "COUNT", count, 0, INT_MAX); }

void EARLY_END_STOP(std::string_view file, std::string_view what) {
    platform::console_line(" END OF FILE REACHED TOO EARLY IN " + std::string(file));
    platform::write_list(CH_DECK, ERROR_HEADER);
    platform::write_list(CH_DECK, what);
    REPORTED_ERROR_STOP(2 + write_place_line(" " + PLACE_LINE(CardPlace{std::string(file), 0})), 1111);
}

}  // namespace rzolt
