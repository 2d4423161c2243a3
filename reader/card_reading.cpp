#include "reader/card_reading.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/host.h"
#include "reader/card_places.h"
#include "reader/echo_formats.h"
#include "reader/status.h"

namespace rzolt {

namespace {

// A tab separates fields as a blank does; CKCOMT turns it into a blank in
// every copy, so that a field count and the value read agree.
bool is_separator(char c) { return c == ' ' || c == ',' || c == '\t'; }

// The card label as it stands in the message: 11 columns, blank padded.
std::string label_columns(std::string_view label) {
    std::string columns(label.substr(0, LABEL_COLUMNS));
    columns.resize(LABEL_COLUMNS, ' ');
    return columns;
}

// A list beyond the value buffer, refused at the card that holds its
// count: the promised list's count card, else the card read last, which
// gave the count; before any card, the two-line size error.
// A value no card or list may hold, by its place in the card or the line.
std::string not_finite(std::size_t place) { return " VALUE " + std::to_string(place) + " NOT A NUMBER OR TOO LARGE"; }

[[noreturn]] void list_too_long(std::string_view label, long long capacity) {
    const std::string what = " A LIST IS LIMITED TO " + std::to_string(capacity) + " VALUES";
    if (!PROMISED_LIST.promise.empty() && PROMISED_LIST.label == label)
        CARD_ERROR_AT(PROMISED_LIST.count_label, PROMISED_LIST.count_place, what);
    if (!CURRENT_CARD.label.empty()) CARD_ERROR(what);
    SIZE_LIMIT_STOP(" CARD GROUP " + std::string(label) + ":" + what);
}

// The card as the error blocks list it: a ruler, the card and the ruler
// again, each cut at the end of the last counted field.
std::vector<std::string> card_listing(const CardColumns& card, const FieldCount& fields) {
    const std::string ruler(static_cast<std::size_t>(fields.last_end), '-');
    const std::span<const char> listed(card.data(), static_cast<std::size_t>(fields.last_end));
    return {platform::format_line("(1X,132A)", std::span<const char>(ruler)),
            platform::format_line("(1X,132A)", listed),
            platform::format_line("(1X,132A)", std::span<const char>(ruler))};
}

// The counted fields of a card, in order.
std::vector<std::string> counted_fields(const CardColumns& card, const FieldCount& fields) {
    std::vector<std::string> found;
    for (int column = 1; column <= fields.last_end; ++column) {
        if (is_separator(card[column - 1])) continue;
        if (column == 1 || is_separator(card[column - 2])) found.emplace_back();
        found.back() += card[column - 1];
    }
    return found;
}

// A refusal of one field of the card just read: the error header, the
// refusal, the place line and the card listed as the field-count block
// lists it; status 1, stop code 100.
[[noreturn]] void refuse_field(const CardColumns& card, const FieldCount& fields, std::size_t field,
                               std::string_view what) {
    CARD_ERROR(" FIELD " + std::to_string(field + 1) + " " + std::string(what), card_listing(card, fields));
}

// A card holds one value per field.  A slash ends a free-format read, so
// the fields after it would keep their presets, and a repeat count r*c
// stands for r values, so the fields after it would shift: both are
// refused, as is a field that does not read as a number.
void check_field_values(const CardColumns& card, const FieldCount& fields) {
    const auto end = card.begin() + fields.last_end;
    if (std::find_if(card.begin(), end, [](char c) { return c == '/' || c == '*'; }) == end) return;
    const std::vector<std::string> found = counted_fields(card, fields);
    for (std::size_t k = 0; k < found.size(); ++k) {
        if (found[k].find('/') != std::string::npos) refuse_field(card, fields, k, "HOLDS A SLASH");
        if (found[k].find('*') != std::string::npos) refuse_field(card, fields, k, "HOLDS A REPEAT COUNT");
    }
}

[[noreturn]] void refuse_field_not_a_number(const CardColumns& card, const FieldCount& fields) {
    const std::vector<std::string> found = counted_fields(card, fields);
    for (std::size_t k = 0; k < found.size(); ++k) {
        float value = 0.0f;
        if (platform::read_list_from(found[k], value) != platform::IoStatus::Ok)
            refuse_field(card, fields, k, "IS NOT A NUMBER");
    }
    CARD_ERROR(" A FIELD IS NOT A NUMBER", card_listing(card, fields));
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
    std::vector<CopiedLine> copied;
    std::string record;
    std::vector<std::string> groups_before;  // named by the comment lines since the last copied record
    for (long line = 1; platform::try_read_record(IN, record) == platform::IoStatus::Ok; ++line) {
        if (!record.empty() && record.back() == '\r') record.pop_back();
        if (!record.empty() && record[0] == '*') {
            // Every comment counts: a unit's number ("* 2.5 m") may stand
            // before the comment that heads the next card.
            if (std::string group = COMMENT_CARD_GROUP(record); !group.empty()) groups_before.push_back(std::move(group));
            continue;
        }
        // A tab is a blank; what stands past column 132 is not part of the
        // card, and a card that has anything there is refused when read.
        std::replace(record.begin(), record.end(), '\t', ' ');
        const bool overlong = record.size() > CARD_COLUMNS &&
                              record.find_first_not_of(' ', CARD_COLUMNS) != std::string::npos;
        CardColumns card;
        card.fill(' ');
        std::copy_n(record.begin(), std::min<std::size_t>(record.size(), CARD_COLUMNS), card.begin());
        copied.push_back(CopiedLine{platform::record_position(OUT), line, overlong, std::move(groups_before)});
        groups_before.clear();
        platform::write_fmt(OUT, "(132A1)", std::span<const char>(card));
    }
    platform::rewind_channel(OUT);
    NOTE_COPY(OUT, platform::channel_name(IN), std::move(copied));
}

void READ_CARD_LINE(int IU, std::string_view LABEL, CardColumns& card) {
    START_CARD(IU, LABEL);
    if (CURRENT_CARD.overlong) CARD_ERROR(" THE LINE RUNS PAST COLUMN 132");
    if (READ_CARD_COLUMNS(IU, card) != platform::IoStatus::Ok)
        CARD_ERROR(" THE FILE ENDS BEFORE THIS CARD", count_hint({}, true));
}

void READ_TEXT_LINE(int IU, std::string_view LABEL, CardColumns& line) {
    if (LABEL.empty())
        CURRENT_CARD.place = NEXT_PLACE(IU);
    else
        START_CARD(IU, LABEL);
    if (READ_CARD_COLUMNS(IU, line) != platform::IoStatus::Ok)
        CARD_ERROR(" THE FILE ENDS BEFORE THIS LINE", count_hint({}, true));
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
    READ_CARD_LINE(IU, LABEL, card);
    const FieldCount fields = COUNT_FIELDS(card);
    if (!PASSCTL.capture) PASSCTL.NFNODE = fields.count;
    CURRENT_CARD.fields = fields.count;

    // A card has at most 66 fields, far within VALUES.
    if (NMIN <= fields.count && fields.count <= NMAX) {
        check_field_values(card, fields);
        platform::backspace_channel(IU);
        if (platform::try_read_list(IU, VALUES.span(1, fields.count)) != platform::IoStatus::Ok)
            refuse_field_not_a_number(card, fields);
        note_card_read({std::string(card.data(), card.size())}, fields.count);
        CHECK_CARD_VALUES(LABEL, VALUES.span(1, fields.count), &card);
        return;
    }

    // The message names the largest accepted count whether the card had too
    // few fields or too many; the line after it names the user's file and
    // the card's line in it, in one line whatever the file's name (a long
    // name shortened in its middle).  A card of a counted series may get a
    // line after the block saying what the count promised; the dialog then
    // shows the last eight lines, from "Card Group No:" on.
    platform::write_list(CH_DECK, ERROR_HEADER);
    platform::write_fmt(CH_DECK,
                        "(' Card Group No: ',A11,' requires ',I5,' data entry',/,"
                        "' But user input contains ',I5,' data ',/,"
                        "' Please check the following listing of input data   ')",
                        label_columns(LABEL), NMAX, fields.count);
    platform::write_fmt(CH_DECK, "(A)", one_line_place(CURRENT_CARD.place));
    if (fields.count > 0) {
        for (const std::string& line : card_listing(card, fields)) platform::write_fmt(CH_DECK, "(A)", line);
    } else {
        platform::write_list(CH_DECK, "------------");
        platform::write_list(CH_DECK, " Blank data ");
        platform::write_list(CH_DECK, "------------");
    }
    // A list that ran on into this card says so in the one line left; it is
    // the nearer cause than a count of the series the card belongs to.
    std::vector<std::string> hint = run_on_hint(CURRENT_CARD.place, 1, NMIN, NMAX);
    if (hint.empty()) hint = count_hint(std::string_view(card.data(), card.size()), false);
    for (const std::string& line : hint) platform::write_fmt(CH_DECK, "(A)", line);
    REPORTED_ERROR_STOP(8 + static_cast<int>(hint.size()), 300);
}

int DBLANK(std::span<const char, CARD_COLUMNS> LINE) {
    int word_end = 0;
    for (int column = 2; column <= CARD_COLUMNS; ++column) {
        if (LINE[column - 2] != ' ' && LINE[column - 1] == ' ') word_end = column - 1;
    }
    return std::min(word_end, 80);
}

int CARD_INT(int k) {
    // A check right after it refuses this field: its message shows the
    // number as the user wrote it.
    CURRENT_CARD.integer_taken = k;
    return truncate_to_int(VALUES_VIEW()(k));
}
float CARD_REAL(int k) { return VALUES_VIEW()(k); }

void CHECK_CARD_VALUES(std::string_view LABEL, std::span<const float> values, const CardColumns* card) {
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (std::isfinite(values[k])) continue;
        // Refused as a field that is no number is: at the card's place, with
        // the card listed when it is in hand.
        const std::string what = not_finite(k + 1);
        if (card == nullptr) CARD_ERROR_AT(LABEL, CURRENT_CARD.place, what);
        CARD_ERROR_AT(LABEL, CURRENT_CARD.place, what, card_listing(*card, COUNT_FIELDS(*card)));
    }
}

void CHECK_LIST_LENGTH(std::string_view LABEL, long long N) {
    if (N > MAXVAL) list_too_long(LABEL, MAXVAL);
}

void READ_VALUE_LIST(int IU, std::string_view LABEL, int N, platform::View1<float> VALUES) {
    // A list a count promised notes its lines: whether it ran on past them.
    const bool promised = LIST_READ_STARTS(IU, LABEL, N);
    if (N > VALUES.size()) list_too_long(LABEL, VALUES.size());
    // A count below 0 is shown as the card that gave it wrote it.
    const std::string count_shown = N < 0 ? shown_list_count(N) : std::string();
    START_CARD(IU, LABEL);

    // The lines the read will take: as many as it needs for N values, and
    // one for none.  A value left over on its last line would be lost, since
    // the next read starts on a new line, so it is refused, as is a line
    // past column 132: a count of 0 takes its line, which must be empty.  A
    // line of text is no line of the list: its words are not counted as
    // values, and it is refused where it stands.
    long long seen = 0;
    bool ends_read = false;
    bool text = false;
    std::vector<std::string> records;
    std::vector<ListLine> lines;
    std::string record;
    while ((seen < N || records.empty()) && !ends_read && !text) {
        CURRENT_CARD.place = NEXT_PLACE(IU, &CURRENT_CARD.overlong);
        if (CURRENT_CARD.overlong) CARD_ERROR(" THE LINE RUNS PAST COLUMN 132");
        if (platform::try_read_record(IU, record) != platform::IoStatus::Ok) {
            // Within the list, or at the start of a table's later row: the
            // list took the lines of every card after it.
            if (promised && PROMISED_LIST.lines > 0) NOTE_LIST_RAN_ON(true);
            CARD_ERROR(records.empty() ? " THE FILE ENDS BEFORE THIS LIST"
                                       : " FILE ENDS WITHIN A LIST OF " + std::to_string(N));
        }
        const long long values = LIST_VALUE_COUNT(record, ends_read);
        text = reads_as_text(record);
        if (promised) NOTE_LIST_LINE(IU, CURRENT_CARD.place, record, values == 0 && !ends_read);
        records.push_back(record);
        lines.push_back(ListLine{CURRENT_CARD.place, static_cast<int>(std::min<long long>(seen, MAXVAL)) + 1});
        if (!text) seen += values;
    }
    // The first line whose values do not all read as numbers: a mistyped
    // number, or the line of text that ended the lines.
    const auto not_numbers = [&] {
        for (std::size_t k = 0; k < records.size(); ++k)
            if (!reads_as_numbers(records[k])) return lines[k].place;
        return lines.front().place;
    };
    if (text) {
        // A heading the list ran into.
        if (promised) NOTE_LIST_RAN_ON(false);
        CURRENT_CARD.place = not_numbers();
        if (N < 0) CARD_ERROR(" COUNT " + count_shown + " LISTS NO VALUES, THE LINE HOLDS TEXT");
        if (N == 0) CARD_ERROR(" 0 VALUES LISTED, THE LINE HOLDS TEXT");
        CARD_ERROR(" A VALUE OF THE LIST IS NOT A NUMBER");
    }
    if (N < 0 && seen > 0)
        CARD_ERROR(" COUNT " + count_shown + " LISTS NO VALUES, THE LINE HOLDS " + std::to_string(seen));
    if (N == 0 && seen > 0) CARD_ERROR(" 0 VALUES LISTED, THE LINE HOLDS " + std::to_string(seen));
    // More values than the count on the list's lines: the count is too low,
    // or the list took the next card's line, which only its other signs can
    // tell; the block names the count.
    if (N > 0 && seen > N) {
        if (promised) note_list_overfull();
        CARD_ERROR(" " + std::to_string(N) + " VALUES LISTED, THE LINES HOLD " + std::to_string(seen));
    }
    for (std::size_t line = 0; line < records.size(); ++line) platform::backspace_channel(IU);
    START_CARD(IU, LABEL);
    const std::span<float> list = VALUES.span(1, std::max(N, 0));
    switch (platform::try_read_list(IU, list)) {
        case platform::IoStatus::Ok:
            break;
        case platform::IoStatus::End:
            CARD_ERROR(" THE FILE ENDS BEFORE THIS LIST");
        case platform::IoStatus::BadValue:
            CURRENT_CARD.place = not_numbers();
            CARD_ERROR(" A VALUE OF THE LIST IS NOT A NUMBER");
    }
    note_card_read(std::move(records), N);
    note_list_lines(LABEL, std::move(lines));
    // A value no list may hold, refused at its line by its place in it.
    for (std::size_t k = 0; k < list.size(); ++k) {
        if (std::isfinite(list[k])) continue;
        CARD_ERROR(not_finite(static_cast<std::size_t>(at_list_value(static_cast<int>(k) + 1))));
    }
}

}  // namespace rzolt
