#include "reader/card_reading.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/host.h"
#include "reader/echo_formats.h"
#include "reader/status.h"

namespace rzolt {

namespace {

bool is_separator(char c) { return c == ' ' || c == ','; }

// The card label as it stands in the message: 11 columns, blank padded.
std::string label_columns(std::string_view label) {
    std::string columns(label.substr(0, LABEL_COLUMNS));
    columns.resize(LABEL_COLUMNS, ' ');
    return columns;
}

[[noreturn]] void list_too_long(std::string_view label, long long capacity) {
    SIZE_LIMIT_STOP(" CARD GROUP " + std::string(label) + ": A LIST IS LIMITED TO " + std::to_string(capacity) +
                    " VALUES");
}

}  // namespace

platform::IoStatus READ_CARD_COLUMNS(int IU, CardColumns& card) {
    std::string line;
    if (platform::try_read_record(IU, line) != platform::IoStatus::Ok) return platform::IoStatus::End;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    card.fill(' ');
    std::copy_n(line.begin(), std::min<std::size_t>(line.size(), CARD_COLUMNS), card.begin());
    return platform::IoStatus::Ok;
}

void READ_CARD_COLUMNS_OR_FAIL(int IU, CardColumns& card) {
    if (READ_CARD_COLUMNS(IU, card) != platform::IoStatus::Ok)
        platform::file_error(IU, platform::channel_name(IU), "end of file: a card is missing");
}

void CKCOMT(int IN, int OUT) {
    CardColumns line;
    while (READ_CARD_COLUMNS(IN, line) == platform::IoStatus::Ok) {
        if (line[0] != '*') platform::write_fmt(OUT, "(132A1)", std::span<const char>(line));
    }
    platform::rewind_channel(OUT);
}

FieldCount COUNT_FIELDS(std::span<const char, CARD_COLUMNS> card) {
    FieldCount fields;
    for (int column = 2; column <= CARD_COLUMNS; ++column) {
        const bool field_before = !is_separator(card[column - 2]);
        const bool separator_here = is_separator(card[column - 1]);
        if (field_before && separator_here) {
            ++fields.count;
            fields.last_end = column - 1;
        }
    }
    return fields;
}

void CKNVAR(int IU, std::string_view LABEL, int NMIN, int NMAX, platform::View1<float> VALUES) {
    CardColumns card;
    READ_CARD_COLUMNS_OR_FAIL(IU, card);
    const FieldCount fields = COUNT_FIELDS(card);
    if (!PASSCTL.capture) PASSCTL.NFNODE = fields.count;

    // A card has at most 66 fields, far within VALUES.
    if (NMIN <= fields.count && fields.count <= NMAX) {
        platform::backspace_channel(IU);
        platform::read_list(IU, VALUES.span(1, fields.count));
        CHECK_CARD_VALUES(LABEL, VALUES.span(1, fields.count));
        return;
    }

    // The message names the largest accepted count whether the card had too
    // few fields or too many.
    platform::write_list(CH_DECK, ERROR_HEADER);
    platform::write_fmt(CH_DECK,
                        "(' Card Group No: ',A11,' requires ',I5,' data entry',/,"
                        "' But user input contains ',I5,' data ',/,"
                        "' Please check the following listing of input data   ',/)",
                        label_columns(LABEL), NMAX, fields.count);
    if (fields.count > 0) {
        const std::string ruler(static_cast<std::size_t>(fields.last_end), '-');
        const std::span<const char> listed(card.data(), static_cast<std::size_t>(fields.last_end));
        platform::write_fmt(CH_DECK, "(1X,132A)", std::span<const char>(ruler));
        platform::write_fmt(CH_DECK, "(1X,132A)", listed);
        platform::write_fmt(CH_DECK, "(1X,132A)", std::span<const char>(ruler));
    } else {
        platform::write_list(CH_DECK, "------------");
        platform::write_list(CH_DECK, " Blank data ");
        platform::write_list(CH_DECK, "------------");
    }
    REPORTED_ERROR_STOP(8, 300);
}

int DBLANK(std::span<const char, CARD_COLUMNS> LINE) {
    int word_end = 0;
    for (int column = 2; column <= CARD_COLUMNS; ++column) {
        if (LINE[column - 2] != ' ' && LINE[column - 1] == ' ') word_end = column - 1;
    }
    return std::min(word_end, 80);
}

int CARD_INT(int k) { return truncate_to_int(VALUES_VIEW()(k)); }
float CARD_REAL(int k) { return VALUES_VIEW()(k); }

void CHECK_CARD_VALUES(std::string_view LABEL, std::span<const float> values) {
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (std::isfinite(values[k])) continue;
        SIZE_LIMIT_STOP(" CARD GROUP " + std::string(LABEL) + ": VALUE " + std::to_string(k + 1) +
                        " NOT A NUMBER OR TOO LARGE");
    }
}

void CHECK_LIST_LENGTH(std::string_view LABEL, long long N) {
    if (N > MAXVAL) list_too_long(LABEL, MAXVAL);
}

void READ_VALUE_LIST(int IU, std::string_view LABEL, int N, platform::View1<float> VALUES) {
    if (N > VALUES.size()) list_too_long(LABEL, VALUES.size());
    const std::span<float> list = VALUES.span(1, std::max(N, 0));
    platform::read_list(IU, list);
    CHECK_CARD_VALUES(LABEL, list);
}

}  // namespace rzolt
