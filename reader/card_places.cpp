#include "reader/card_places.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <fstream>
#include <map>

#include "platform/host.h"
#include "platform/io.h"
#include "preprocessor/dialog.h"
#include "reader/card_reading.h"
#include "reader/echo_formats.h"
#include "reader/reader_state.h"
#include "reader/status.h"

namespace rzolt {

CardInRead CURRENT_CARD;
CountedCards COUNTED_CARDS;
PromisedList PROMISED_LIST;

namespace {

// The card read before the card in read: a list's count may stand there (a
// surface's element count, before the card of its multipliers).
CardInRead& card_before() {
    static CardInRead card;
    return card;
}

struct Copy {
    std::string user_file;
    std::vector<CopiedLine> lines;  // in record order, ascending offsets
};

// The comment-free copies of the run, by the name their channel was opened with.
std::map<std::string, Copy>& copies() {
    static std::map<std::string, Copy> noted;
    return noted;
}

struct LaterNumber {
    LaterBound bound;
    std::string label;
    CardPlace place;
    std::string what;
    long long value;
    long long lowest;
    std::optional<WrittenInteger> written;  // as the user wrote it, where its card told
};
std::vector<LaterNumber>& later_numbers() {
    static std::vector<LaterNumber> kept;
    return kept;
}

// The lines of the list last read, and its label.
struct ListInRead {
    std::string label;
    std::vector<ListLine> lines;
};
ListInRead& list_in_read() {
    static ListInRead list;
    return list;
}

// The first record of a copy that starts at `offset` or after it.
std::vector<CopiedLine>::const_iterator first_line_from(const Copy& copy, std::uint64_t offset) {
    return std::lower_bound(copy.lines.begin(), copy.lines.end(), offset,
                            [](const CopiedLine& line, std::uint64_t o) { return line.offset < o; });
}

const CopiedLine* copied_line(const Copy& copy, std::uint64_t offset) {
    const auto at = first_line_from(copy, offset);
    return at != copy.lines.end() && at->offset == offset ? &*at : nullptr;
}

// The card groups that the comment lines right before the record of
// channel IU's copy that starts at `offset` name; none when none does.
std::span<const std::string> groups_before(int IU, std::uint64_t offset) {
    const auto copy = copies().find(platform::channel_name(IU));
    if (copy == copies().end()) return {};
    const CopiedLine* line = copied_line(copy->second, offset);
    return line ? std::span<const std::string>(line->groups_before) : std::span<const std::string>();
}

// The card groups of the model and mesh files that both editions read.
constexpr std::array<std::string_view, 25> kSharedCardGroups{
    "2.1",     "3.1",       "3.2",     "3.2.1",  "3.2.2-1", "3.3",       "3.3.1",  "3.4",    "4.3",
    "5.1",     "5.2.1",     "5.2.2.2", "5.3",    "9.1.1",   "9.1.2.2",   "9.2.1",  "9.2.2.2-1",
    "9.3.1",   "9.3.2.2-1", "9.4.1",   "9.5.1",  "10.1",    "10.2.1",    "10.3.1", "10.4.1"};

std::span<const std::string_view>& own_card_groups() {
    static std::span<const std::string_view> own;
    return own;
}

// Whether a comment before a line of the promised list names a card group
// other than the list's own and its count card's, whatever comments stand
// before it: the user began that card there.
bool names_a_later_card(const PromisedList& list, std::span<const std::string> groups) {
    return std::any_of(groups.begin(), groups.end(), [&](const std::string& group) {
        return group != list.label && group != list.count_label && is_card_group(group);
    });
}

// The line of a file read directly (a table file) that starts at `offset`;
// 0 at the end of the file.
long line_of_file(const std::string& name, std::uint64_t offset) {
    std::ifstream in(platform::host_path(name), std::ios::binary);
    long line = 1;
    std::uint64_t read = 0;
    char c = 0;
    while (read < offset && in.get(c)) {
        ++read;
        if (c == '\n') ++line;
    }
    if (!in || in.peek() == std::ifstream::traits_type::eof()) return 0;
    return line;
}

}  // namespace

std::string COMMENT_CARD_GROUP(std::string_view comment) {
    std::size_t at = comment.find_first_not_of("* \t");
    if (at == std::string_view::npos) return {};
    const std::size_t end = comment.find_first_of(" \t,", at);
    const std::string_view word = comment.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    const auto digit = [&](std::size_t k, char low, char high) { return k < word.size() && word[k] >= low && word[k] <= high; };
    // 2 to 9, or 10 to 12.
    std::size_t k = 0;
    if (digit(0, '1', '1') && digit(1, '0', '2')) {
        k = 2;
    } else if (digit(0, '2', '9')) {
        k = 1;
    } else {
        return {};
    }
    // Then parts of one or two digits after points.
    int parts = 0;
    for (; k < word.size() && word[k] == '.' && digit(k + 1, '1', '9'); ++parts) k += digit(k + 2, '0', '9') ? 3 : 2;
    if (parts == 0) return {};
    if (k < word.size() && word[k] == '-' && digit(k + 1, '1', '2')) k += 2;
    return k == word.size() ? std::string(word) : std::string();
}

void note_card_groups(std::span<const std::string_view> own) { own_card_groups() = own; }

bool is_card_group(std::string_view label) {
    const auto named = [&](std::span<const std::string_view> groups) {
        return std::find(groups.begin(), groups.end(), label) != groups.end();
    };
    return named(kSharedCardGroups) || named(own_card_groups());
}

void NOTE_COPY(int COPY, std::string_view user_file, std::vector<CopiedLine> lines) {
    copies()[platform::channel_name(COPY)] = Copy{std::string(user_file), std::move(lines)};
}

CardPlace NEXT_PLACE(int IU, bool* overlong) {
    if (overlong) *overlong = false;
    const std::string name = platform::channel_name(IU);
    const std::uint64_t offset = platform::record_position(IU);
    const auto copy = copies().find(name);
    if (copy == copies().end()) return CardPlace{name, 0, false, offset};
    const CopiedLine* line = copied_line(copy->second, offset);
    if (overlong && line) *overlong = line->overlong;
    return CardPlace{copy->second.user_file, line ? line->line : 0, true, offset};
}

void START_CARD(int IU, std::string_view label) {
    card_before() = std::move(CURRENT_CARD);
    CURRENT_CARD = CardInRead{};
    CURRENT_CARD.label = label;
    CURRENT_CARD.place = NEXT_PLACE(IU, &CURRENT_CARD.overlong);
}

void note_card_read(std::vector<std::string> lines, long long values) {
    CURRENT_CARD.lines = std::move(lines);
    CURRENT_CARD.values = values;
}

// The line of a place, 0 at the end of its file.
long line_of(const CardPlace& place) { return place.counted ? place.line : line_of_file(place.file, place.offset); }

namespace {

// The file of a place as its line names it, and what follows the name.
std::string place_file(const CardPlace& place) {
    const std::size_t end = place.file.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : place.file.substr(0, end + 1);
}
std::string place_end(const CardPlace& place) {
    const long line = line_of(place);
    return line <= 0 ? ", AT ITS END" : ", LINE " + std::to_string(line);
}

// A byte that continues a character of a UTF-8 name: no cut falls before it.
bool continues_character(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string PLACE_LINE(const CardPlace& place) { return " IN " + place_file(place) + place_end(place); }

std::string one_line_place(const CardPlace& place) {
    const std::string file = place_file(place);
    const std::string end = place_end(place);
    constexpr std::string_view kIn = " IN ";
    constexpr std::string_view kLeftOut = "...";
    if (kIn.size() + file.size() + end.size() <= kurvo::kDialogColumns) return std::string(kIn) + file + end;
    // The start of the name (its folder) and its end (the name proper and
    // its extension), about as much of each.
    const std::size_t room = kurvo::kDialogColumns - kIn.size() - end.size() - kLeftOut.size();
    std::size_t head = room - room / 2;
    std::size_t tail = file.size() - room / 2;
    while (head > 0 && continues_character(file[head])) --head;
    while (tail < file.size() && continues_character(file[tail])) ++tail;
    return std::string(kIn) + file.substr(0, head) + std::string(kLeftOut) + file.substr(tail) + end;
}

void CARD_ERROR_AT(std::string_view label, const CardPlace& place, std::string_view what,
                   const std::vector<std::string>& more, int stop) {
    // The refusal and the lines after its place whole, each in as many of
    // the dialog's lines as it needs; a list that ran on into this card is
    // named last, within the eight lines the dialog shows.
    const std::vector<std::string> refusal =
        dialog_lines("  CARD GROUP " + std::string(label) + ":" + std::string(what));
    const std::vector<std::string> place_lines = place_dialog_lines(" " + PLACE_LINE(place));
    std::vector<std::string> lines;
    for (const std::string& line : more)
        for (std::string& record : dialog_lines(line)) lines.push_back(std::move(record));
    const int shown = 1 + static_cast<int>(refusal.size() + place_lines.size() + lines.size());
    for (const std::string& line : run_on_hint(place, kurvo::kDialogLines - shown)) lines.push_back(line);
    platform::write_list(CH_DECK, ERROR_HEADER);
    for (const std::vector<std::string>& block : {refusal, place_lines, lines})
        for (const std::string& record : block) platform::write_fmt(CH_DECK, "(A)", record);
    REPORTED_ERROR_STOP(1 + static_cast<int>(refusal.size() + place_lines.size() + lines.size()), stop);
}

void size_limit_stop_at(const CardPlace& place, std::string_view message) {
    SIZE_LIMIT_STOP(message, PLACE_LINE(place));
}

void CARD_ERROR(std::string_view what, const std::vector<std::string>& more, int stop) {
    CARD_ERROR_AT(CURRENT_CARD.label, CURRENT_CARD.place, what, more, stop);
}

std::string SHOWN_VALUE(float value) {
    const std::string shown = platform::format_line("(ES12.5)", value);
    const std::size_t first = shown.find_first_not_of(' ');
    return first == std::string::npos ? shown : shown.substr(first);
}

namespace {

// The largest whole number below which single precision holds every whole
// number exactly.
constexpr long long kWholeInSingle = 16777216;
constexpr long long kWholeHeld = 1000000000000000000LL;

// A number the user wrote, in words that are true of it: its digits within
// the 32-bit range, "ABOVE 2147483647" or "BELOW -2147483647" beyond.
std::string integer_words(long long written) {
    if (written > INT_MAX) return "ABOVE " + std::to_string(INT_MAX);
    if (written < -INT_MAX) return "BELOW " + std::to_string(-INT_MAX);
    return std::to_string(written);
}

// The integer that `text` stands for when a check took it as `value`: none
// where the text does not read as that very value.
std::optional<WrittenInteger> written_as(const std::string& text, long long value) {
    float held = 0.0f;
    if (text.empty() || platform::read_list_from(text, held) != platform::IoStatus::Ok || !std::isfinite(held) ||
        truncate_to_int(held) != value)
        return std::nullopt;
    const std::optional<long long> written = whole_part(text);
    if (!written) return std::nullopt;
    return WrittenInteger{*written, held};
}

// The line that says how the reader holds a whole number the user wrote
// within a bound and single precision took past it.
std::string single_precision_line(float held) {
    return "  THE READER HOLDS IT IN SINGLE PRECISION, AS " +
           std::to_string(static_cast<long long>(static_cast<double>(held)));
}

}  // namespace

std::optional<long long> whole_part(std::string_view text) {
    std::size_t at = 0;
    const auto sign_at = [&](std::size_t k) { return k < text.size() && (text[k] == '+' || text[k] == '-'); };
    const auto digit_at = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
    const bool negative = sign_at(at) && text[at] == '-';
    if (sign_at(at)) ++at;
    // The digits of the mantissa, and how many of them stand before its point.
    std::string digits;
    std::optional<std::size_t> point;
    for (; digit_at(at) || (at < text.size() && text[at] == '.' && !point); ++at) {
        if (text[at] == '.') {
            point = digits.size();
        } else {
            digits += text[at];
        }
    }
    if (digits.empty()) return std::nullopt;
    // The exponent: a letter E, D or Q and a signed number, or only the sign.
    long long exponent = 0;
    if (at < text.size()) {
        if (std::string_view("eEdDqQ").find(text[at]) != std::string_view::npos) ++at;
        const bool down = sign_at(at) && text[at] == '-';
        if (sign_at(at)) ++at;
        if (!digit_at(at)) return std::nullopt;
        for (; digit_at(at); ++at) exponent = std::min(exponent * 10 + (text[at] - '0'), 1000000LL);
        if (at != text.size()) return std::nullopt;
        if (down) exponent = -exponent;
    }
    // The whole part: the digits before the point moved by the exponent.
    const long long whole_digits = static_cast<long long>(point.value_or(digits.size())) + exponent;
    long long whole = 0;
    for (long long k = 0; k < whole_digits; ++k) {
        if (whole == 0 && k >= static_cast<long long>(digits.size())) break;  // zeros only from here
        const int digit = k < static_cast<long long>(digits.size()) ? digits[static_cast<std::size_t>(k)] - '0' : 0;
        if (whole > (kWholeHeld - digit) / 10) {
            whole = kWholeHeld;
            break;
        }
        whole = whole * 10 + digit;
    }
    return negative ? -whole : whole;
}

std::optional<WrittenInteger> written_integer(long long value) { return written_integer(CURRENT_CARD, value); }

std::optional<WrittenInteger> written_integer(const CardInRead& card, long long value) {
    if (value > -kWholeInSingle && value < kWholeInSingle) return std::nullopt;
    const std::vector<std::string> written = written_values(card.lines, card.values);
    // The field CARD_INT took last is the one a check refuses right after it.
    const int taken = card.integer_taken;
    if (taken >= 1 && taken <= static_cast<int>(written.size()))
        if (std::optional<WrittenInteger> found = written_as(written[static_cast<std::size_t>(taken - 1)], value))
            return found;
    // Else the number of the card that reads as the value, when the card
    // holds one such number only.
    std::optional<WrittenInteger> found;
    for (const std::string& text : written) {
        const std::optional<WrittenInteger> here = written_as(text, value);
        if (!here) continue;
        if (found && found->written != here->written) return std::nullopt;
        found = here;
    }
    return found;
}

std::string shown_integer(long long value, bool card_in_read) {
    if (card_in_read)
        if (const std::optional<WrittenInteger> written = written_integer(value)) return integer_words(written->written);
    // Without the user's text, a value at an end of the 32-bit range
    // arrived there from beyond it, or near enough for single precision.
    if (value >= INT_MAX) return "ABOVE " + std::to_string(INT_MAX);
    if (value <= INT_MIN) return "BELOW " + std::to_string(-INT_MAX);
    return std::to_string(value);
}

std::string shown_list_count(long long count) {
    for (const CardInRead* card : {&CURRENT_CARD, &card_before()})
        if (const std::optional<WrittenInteger> written = written_integer(*card, count))
            return integer_words(written->written);
    return shown_integer(count, false);
}

std::vector<std::string> held_integer_line(long long value, long long lowest, long long highest) {
    const std::optional<WrittenInteger> written = written_integer(value);
    if (!written || written->written < lowest || written->written > highest || (lowest <= value && value <= highest))
        return {};
    return {single_precision_line(written->held)};
}

std::string deck_digits_line(double held) {
    const std::string digits = platform::format_line("(ES11.4)", held);
    return "  THE DECKS HOLD IT IN FIVE DIGITS, AS " + digits.substr(digits.find_first_not_of(' '));
}

void CHECK_POSITIVE(std::string_view what, float value) {
    if (!(value > 0.0f)) CARD_ERROR(" " + std::string(what) + " " + SHOWN_VALUE(value) + " NOT ABOVE 0");
}

void CHECK_NOT_NEGATIVE(std::string_view what, float value) {
    if (value < 0.0f) CARD_ERROR(" " + std::string(what) + " " + SHOWN_VALUE(value) + " BELOW 0");
}

void CHECK_BETWEEN(std::string_view what, float value, int lowest, int highest) {
    const double held = solver_value(deck_value(value));
    if (held > lowest && held < highest) return;
    // A card value inside the bounds that the decks' five digits take onto
    // one of them: the line after the place says so.
    std::vector<std::string> more;
    if (value > static_cast<float>(lowest) && value < static_cast<float>(highest)) more.push_back(deck_digits_line(held));
    CARD_ERROR(" " + std::string(what) + " " + SHOWN_VALUE(value) + " NOT ABOVE " + std::to_string(lowest) +
                   " AND BELOW " + std::to_string(highest),
               more);
}

void CHECK_INTEGER_FIELDS(std::initializer_list<int> fields) {
    const platform::View1<float> VALUES = VALUES_VIEW();
    for (const int field : fields) {
        const float value = VALUES(field);
        if (value < 2147483648.0f && value >= -2147483648.0f) continue;
        // A number written within the range that single precision took
        // past its end (2147483600 and 2147483647 arrive as 2147483648) is
        // shown with its digits, as held beyond the range, and the line
        // after the place says how.
        const std::vector<std::string> written = written_values(CURRENT_CARD.lines, CURRENT_CARD.values);
        if (field >= 1 && field <= static_cast<int>(written.size()))
            if (const std::optional<WrittenInteger> number = written_as(written[static_cast<std::size_t>(field - 1)],
                                                                        truncate_to_int(value));
                number && number->written >= INT_MIN && number->written <= INT_MAX)
                CARD_ERROR(" FIELD " + std::to_string(field) + " VALUE " + std::to_string(number->written) +
                               " HELD BEYOND THE INTEGER RANGE",
                           {single_precision_line(value)});
        CARD_ERROR(" FIELD " + std::to_string(field) + " VALUE " + SHOWN_VALUE(value) + " BEYOND THE INTEGER RANGE");
    }
}

void check_count_room(int IU, int count, int lines_each, std::string_view cards) {
    const auto copy = copies().find(platform::channel_name(IU));
    if (count <= 0 || copy == copies().end()) return;
    const auto next = first_line_from(copy->second, platform::record_position(IU));
    const long long room = static_cast<long long>(copy->second.lines.end() - next) / lines_each;
    if (count <= room) return;
    CARD_ERROR(" COUNT " + shown_integer(count) + " NOT IN 0 TO " + std::to_string(room),
               {"  THE REST OF THE FILE HOLDS AT MOST " + std::to_string(room) + " " + std::string(cards)});
}

void CHECK_LATER(LaterBound bound, std::string_view what, long long value, long long lowest) {
    // The low end is known now.  Of the rest only a number above every one
    // kept before can be the first to pass the bound, so only those are kept.
    // A value written below the 32-bit range says so itself.
    if (value < lowest) {
        const std::string shown = shown_integer(value);
        CARD_ERROR(" " + std::string(what) + " " + shown +
                   (shown.starts_with("BELOW") ? std::string() : " BELOW " + std::to_string(lowest)));
    }
    for (const LaterNumber& kept : later_numbers())
        if (kept.bound == bound && kept.value >= value) return;
    later_numbers().push_back(LaterNumber{bound, CURRENT_CARD.label, CURRENT_CARD.place, std::string(what), value,
                                          lowest, written_integer(value)});
}

void CHECK_LATER_NUMBERS(LaterBound bound, long long highest, std::string_view reason) {
    std::vector<LaterNumber>& kept = later_numbers();
    for (const LaterNumber& number : kept) {
        if (number.bound != bound || (number.lowest <= number.value && number.value <= highest)) continue;
        // Shown as its card gave it, which is no longer the card in read.
        const std::string what = " " + number.what + " " +
                                 (number.written ? integer_words(number.written->written)
                                                 : shown_integer(number.value, false));
        if (!reason.empty()) CARD_ERROR_AT(number.label, number.place, what + std::string(reason));
        if (number.lowest == LLONG_MIN)
            CARD_ERROR_AT(number.label, number.place, what + " ABOVE THE " + std::to_string(highest) + " AT HAND");
        CARD_ERROR_AT(number.label, number.place,
                      what + " NOT IN " + std::to_string(number.lowest) + " TO " + std::to_string(highest));
    }
    std::erase_if(kept, [bound](const LaterNumber& number) { return number.bound == bound; });
}

void FORGET_LATER_NUMBERS() { later_numbers().clear(); }

void RESET_CARD_PLACES() {
    copies().clear();
    later_numbers().clear();
    list_in_read() = ListInRead{};
    CURRENT_CARD = CardInRead{};
    card_before() = CardInRead{};
    COUNTED_CARDS = CountedCards{};
    PROMISED_LIST = PromisedList{};
}

NumbersSeen::NumbersSeen(int count) : seen_(static_cast<std::size_t>(std::max(count, 0)) + 1, false) {}

void NumbersSeen::note(std::string_view what, int number) {
    if (seen_[static_cast<std::size_t>(number)])
        CARD_ERROR(" " + std::string(what) + " " + std::to_string(number) + " GIVEN TWICE");
    seen_[static_cast<std::size_t>(number)] = true;
}

std::string count_promise(std::string_view counter, int count, std::string_view cards) {
    return std::string(counter) + " GIVES " + shown_integer(count) + " " + std::string(cards);
}

CountedCards headed_cards(std::string_view count_card, int count, std::string_view cards) {
    return CountedCards{count_promise("CARD " + std::string(count_card), count, cards), "EACH AFTER A HEADING LINE"};
}

namespace {

// A promise in fewer words: "CARD 9.3.1: 1000000000 SURFACES".
std::string in_brief(const std::string& promise) {
    constexpr std::string_view kGives = " GIVES ";
    const std::size_t at = promise.find(kGives);
    return at == std::string::npos ? promise : promise.substr(0, at) + ": " + promise.substr(at + kGives.size());
}

// The first of the wordings that fits one of the dialog's lines; the last
// where none does.
std::string first_that_fits(std::initializer_list<std::string> wordings) {
    for (const std::string& wording : wordings)
        if (wording.size() <= kurvo::kDialogColumns) return wording;
    return *std::prev(wordings.end());
}

}  // namespace

std::vector<std::string> count_hint(std::string_view card, bool at_end) {
    const CountedCards& cards = COUNTED_CARDS;
    if (cards.promise.empty()) return {};
    const std::string promise = "  " + cards.promise;
    const std::string brief = "  " + in_brief(cards.promise);
    if (cards.channel == 0) return {first_that_fits({promise + ", " + cards.each, brief + ", " + cards.each, promise})};

    // The cards of the block: those read, the lines taken as headings that
    // are cards, and from the card in hand on every line that reads as one.
    long long holds = static_cast<long long>(cards.read) + cards.headings_as_cards;
    const bool card_in_hand = !at_end && reads_as_numbers(card);
    if (card_in_hand) {
        std::string line;
        for (++holds; platform::try_read_record(cards.channel, line) == platform::IoStatus::Ok &&
                      line.find_first_not_of(" \t\r") != std::string::npos && reads_as_numbers(line);)
            ++holds;
    }
    if (holds != cards.promised) {
        const std::string held = std::to_string(holds);
        return {first_that_fits({promise + ", THE MESH FILE HOLDS " + held, brief + ", THE MESH FILE HOLDS " + held})};
    }
    if (!at_end && !card_in_hand) return {promise + " AFTER TWO HEADING LINES"};
    return {};
}

void PROMISE_LIST(int IU, std::string_view label, std::string_view count_card, const CardPlace& count_place,
                  int count, std::string_view unit) {
    const CardPlace start = NEXT_PLACE(IU);
    PROMISED_LIST = PromisedList{};
    PROMISED_LIST.label = label;
    PROMISED_LIST.promise =
        count_promise("CARD " + std::string(count_card) + " AT LINE " + std::to_string(line_of(count_place)), count,
                      unit);
    PROMISED_LIST.count_label = count_card;
    PROMISED_LIST.count_place = count_place;
    PROMISED_LIST.rows = unit == "ROWS";
    PROMISED_LIST.file = start.file;
    PROMISED_LIST.first = start.offset;
    PROMISED_LIST.next = start.offset;
    // A comment naming another card group between the card before it and
    // its first line: the user began that card there, and the list has no
    // line of its own.
    PROMISED_LIST.broken = names_a_later_card(PROMISED_LIST, groups_before(IU, start.offset));
}

bool LIST_READ_STARTS(int IU, std::string_view label, int values) {
    PromisedList& list = PROMISED_LIST;
    if (list.promise.empty() || list.label != label) return false;
    const CardPlace start = NEXT_PLACE(IU);
    if (start.file != list.file || start.offset != list.next) return false;
    ++list.reads;
    list.last_read_lines = 0;
    list.last_read_values = values;
    list.overfull = false;
    return true;
}

void NOTE_LIST_LINE(int IU, const CardPlace& place, const std::string& record, bool blank) {
    PromisedList& list = PROMISED_LIST;
    // A blank line, or a comment naming another card group, lay between.
    if (list.lines > 0 && (blank || names_a_later_card(list, groups_before(IU, place.offset)))) list.broken = true;
    if (list.last_read_lines == 0) list.last_read_first = place;
    ++list.lines;
    ++list.last_read_lines;
    list.last = place;
    list.last_record = record;
    list.next = platform::record_position(IU);
}

void note_list_overfull() { PROMISED_LIST.overfull = true; }

void NOTE_LIST_RAN_ON(bool at_end) {
    PROMISED_LIST.ran_on = true;
    PROMISED_LIST.at_end = PROMISED_LIST.at_end || at_end;
}

// The promise and what follows it, on one line where it fits the dialog's
// 60 columns, else on two where `room` allows, else the promise alone.
std::vector<std::string> promise_lines(std::string_view promise, std::string_view what, std::string_view second,
                                       int room) {
    const std::string one = "  " + std::string(promise) + ", " + std::string(what);
    if (one.size() <= kurvo::kDialogColumns) return {one};
    if (room < 2) return {"  " + std::string(promise)};
    return {"  " + std::string(promise) + ",", "  " + std::string(second)};
}

std::vector<std::string> run_on_hint(const CardPlace& place, int room, int NMIN, int NMAX) {
    const PromisedList& list = PROMISED_LIST;
    if (room < 1 || list.promise.empty() || list.lines == 0 || place.file != list.file) return {};
    // The block is the list's own (its read, a check of its values) or the
    // card read after it.
    const bool after = place.offset == list.next;
    if (!after && !(list.first <= place.offset && place.offset < list.next)) return {};
    bool ran_on = list.broken || list.ran_on;
    if (!ran_on && after && NMIN <= NMAX && list.last_read_lines >= 2) {
        // The card failed its field count where the list's last line, taken
        // by the read from the line before, would have passed.
        CardColumns card;
        card.fill(' ');
        std::copy_n(list.last_record.begin(), std::min<std::size_t>(list.last_record.size(), CARD_COLUMNS),
                    card.begin());
        const int fields = COUNT_FIELDS(card).count;
        ran_on = NMIN <= fields && fields <= NMAX;
    }
    if (ran_on) {
        const std::string end = list.at_end ? "THE END" : "LINE " + std::to_string(line_of(list.last));
        return promise_lines(list.promise, "RAN ON TO " + end, "ITS LIST RAN ON TO " + end, room);
    }
    // A table's row left over by its count, read as the card after it: as
    // many fields as a row, right below the last row (no comment between,
    // where the user would have begun the next card).
    if (after && list.rows && CURRENT_CARD.fields == list.last_read_values &&
        CURRENT_CARD.place.offset == place.offset && CURRENT_CARD.place.file == place.file && place.counted &&
        list.last.counted && place.line == list.last.line + 1) {
        const std::string line = "LINE " + std::to_string(line_of(place));
        return promise_lines(list.promise, line + " READS AS A ROW", line + " READS AS A ROW OF IT", room);
    }
    // Its last read took two lines or more and their values are more than
    // the read takes: the count is too low, or the last line is the next
    // card's (of a table, the row is short and took the next row's line).
    if (!after && list.overfull && list.last_read_lines >= 2) {
        const std::string count_card = "CARD " + list.count_label + " AT LINE " + std::to_string(line_of(list.count_place));
        if (list.rows) {
            const std::string why = "TOO FEW, OR ROW " + std::to_string(list.reads) + " AT LINE " +
                                    std::to_string(line_of(list.last_read_first)) + " IS SHORT";
            return promise_lines(count_card + " GIVES ROWS OF " + std::to_string(list.last_read_values) + " VALUES",
                                 why, why, room);
        }
        const std::string why = "TOO FEW, OR LINE " + std::to_string(line_of(list.last)) + " IS THE NEXT CARD'S";
        return promise_lines(list.promise, why, why, room);
    }
    return {};
}

void note_list_lines(std::string_view label, std::vector<ListLine> lines) {
    list_in_read() = ListInRead{std::string(label), std::move(lines)};
}

int at_list_value(int k) {
    const ListInRead& list = list_in_read();
    if (list.lines.empty() || list.label != CURRENT_CARD.label || k < 1) return k;
    auto line = std::upper_bound(list.lines.begin(), list.lines.end(), k,
                                 [](int value, const ListLine& l) { return value < l.first_value; });
    if (line == list.lines.begin()) return k;
    --line;
    CURRENT_CARD.place = line->place;
    return k - line->first_value + 1;
}

void REFUSE_FURTHER_CARDS(int IU, std::string_view label, std::string_view what) {
    std::string record;
    for (;;) {
        const CardPlace place = NEXT_PLACE(IU);
        if (platform::try_read_record(IU, record) != platform::IoStatus::Ok) return;
        if (record.find_first_not_of(" \t\r") == std::string::npos) continue;
        if (!reads_as_numbers(record)) CARD_ERROR_AT(label, place, " TEXT WHERE NO CARD IS EXPECTED");
        CARD_ERROR_AT(label, place, what);
    }
}

namespace {

// Where the values of a line stand: the runs of characters other than
// `separators`, each as its first and one past its last position.
std::vector<std::pair<std::size_t, std::size_t>> value_spans(std::string_view line, std::string_view separators) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (std::size_t i = 0; i < line.size();) {
        if (separators.find(line[i]) != std::string_view::npos) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && separators.find(line[end]) == std::string_view::npos) ++end;
        spans.emplace_back(i, end);
        i = end;
    }
    return spans;
}

}  // namespace

std::vector<std::string> line_values(std::string_view line) {
    std::vector<std::string> values;
    for (const auto& [begin, end] : value_spans(line, " \t\r,")) values.emplace_back(line.substr(begin, end - begin));
    return values;
}

bool reads_as_numbers(std::string_view line) {
    // Whether each value reads does not depend on how often it repeats: a
    // repeat count r*c is read as 1*c here, so that no count on a line sizes
    // the values read.
    std::string once;
    std::size_t copied = 0;
    for (const auto& [begin, end] : value_spans(line, " \t\r,/")) {
        const std::size_t star = line.find('*', begin);
        int repeat = 0;
        if (star < end && star > begin &&
            std::from_chars(line.data() + begin, line.data() + star, repeat).ptr == line.data() + star && repeat >= 1) {
            once.append(line.substr(copied, begin - copied));
            once += '1';
            copied = star;
        }
    }
    once.append(line.substr(copied));
    bool ends_read = false;
    std::vector<float> values(static_cast<std::size_t>(LIST_VALUE_COUNT(once, ends_read)));
    return platform::read_list_from(once, std::span<float>(values)) == platform::IoStatus::Ok;
}

namespace {

// Whether a value of a line looks like a number: it begins like one (a
// digit, or a sign or a point before one), or it is one with a character
// mistyped ("l.0", "O.0", "x1", "l800.0"): it holds a digit, and with one of
// its characters written as a digit it reads as a number.  A word of a
// heading holds no digit, or more than one character that is none.
bool looks_like_number(std::string_view value) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t at = 0;
    if (at < value.size() && (value[at] == '+' || value[at] == '-')) ++at;
    if (at < value.size() && value[at] == '.') ++at;
    if (at < value.size() && digit(value[at])) return true;
    if (std::none_of(value.begin(), value.end(), digit)) return false;
    std::string mended(value);
    float number = 0.0f;
    for (std::size_t k = 0; k < mended.size(); ++k) {
        if (digit(value[k])) continue;
        mended[k] = '1';
        if (platform::read_list_from(mended, number) == platform::IoStatus::Ok) return true;
        mended[k] = value[k];
    }
    return false;
}

}  // namespace

bool reads_as_text(std::string_view line) {
    const std::vector<std::string> values = line_values(line);
    const auto like_numbers = static_cast<std::size_t>(std::count_if(values.begin(), values.end(), looks_like_number));
    // A line of numbers is told by the shape of its values first: only a
    // line that looks like text is read to see whether it reads as numbers.
    return 2 * like_numbers <= values.size() && !reads_as_numbers(line);
}

namespace {

// Walks the values of one line of a free-format read: blanks, tabs and
// commas separate them, two commas in a row hold an empty value between
// them, "r*c" stands for r values c and "r*" for r empty ones, and a slash
// ends the read.  Calls `value(repeat, text)` for each item in order (an
// empty text for empty values); true when a slash ended the read.
template <class Value>
bool for_each_list_item(std::string_view line, Value&& value) {
    bool value_open = false;  // a value was read and no comma has ended it yet
    std::size_t i = 0;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (i < line.size()) {
        const char c = line[i];
        if (blank(c)) {
            ++i;
        } else if (c == ',') {
            if (!value_open) value(1, std::string_view());  // an empty value between two commas
            value_open = false;
            ++i;
        } else if (c == '/') {
            return true;
        } else {
            std::size_t end = i;
            while (end < line.size() && !blank(line[end]) && line[end] != ',' && line[end] != '/') ++end;
            std::string_view field = line.substr(i, end - i);
            const std::size_t star = field.find('*');
            int repeat = 1;
            if (star != std::string_view::npos) {
                const auto [ptr, ec] = std::from_chars(field.data(), field.data() + star, repeat);
                if (ec != std::errc() || ptr != field.data() + star || repeat < 1) {
                    repeat = 1;
                } else {
                    field.remove_prefix(star + 1);
                }
            }
            value(repeat, field);
            value_open = true;
            i = end;
        }
    }
    return false;
}

}  // namespace

long long LIST_VALUE_COUNT(std::string_view line, bool& ends_read) {
    long long count = 0;
    ends_read = for_each_list_item(line, [&count](int repeat, std::string_view) { count += repeat; });
    return count;
}

std::vector<std::string> written_values(std::span<const std::string> lines, long long n) {
    std::vector<std::string> texts;
    const auto wanted = static_cast<std::size_t>(std::max(n, 0LL));
    for (const std::string& line : lines) {
        if (texts.size() >= wanted) break;
        const bool ends_read = for_each_list_item(line, [&](int repeat, std::string_view text) {
            for (; repeat > 0 && texts.size() < wanted; --repeat) texts.emplace_back(text);
        });
        if (ends_read) break;
    }
    // The values after a slash keep their presets.
    texts.resize(wanted);
    return texts;
}

}  // namespace rzolt
