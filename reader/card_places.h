// Where each card of a run stands in the user's files, and the refusal of a
// card value that no run can use.  The cards are read from the comment-free
// copies of the user's files (TT55.TMP, TEMPMESH.TMP, TEMPPOST.TMP); CKCOMT
// notes for every copy the user's file and the line each copied record came
// from, so that a refusal names the file and line the user wrote, not the
// scratch copy.  Every card read says which card group it reads; a check
// that can only be made once a later count is known keeps the card's place
// until then.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rzolt {

// A place in a user file: the file as the reader opened it and its line,
// from 1; line 0 stands for the end of the file.  A file read directly (a
// table file) keeps the byte offset of the record instead, and its line is
// counted only when a message shows it.
struct CardPlace {
    std::string file;
    long line = 0;
    bool counted = true;       // false: `line` is still to be counted from `offset`
    std::uint64_t offset = 0;
};

// One record of a comment-free copy: the line of the user's file it came
// from, whether that line ran on past the card's 132 columns, and the card
// groups that the comment lines right before it name, as the examples head
// their cards ("* 9.4.1  time functions"), in their order.
struct CopiedLine {
    std::uint64_t offset = 0;  // where the record starts in the copy
    long line = 0;
    bool overlong = false;
    std::vector<std::string> groups_before;  // empty: no comment before it names a card group
};

// The card group a comment line names with its first word: a number of the
// card groups' form, 2 to 12 and then numbers of one or two digits after
// points, with an optional "-1" or "-2" ("9.4.1", "10.2.1", "9.3.2.2-1",
// "12.13.5-1"); empty when it names none.
std::string COMMENT_CARD_GROUP(std::string_view comment);

// The card groups whose label, as the first word of a comment, shows that
// the user began that card there: every card of the model and mesh files
// that both editions read, and the edition's own (`own`), noted at the
// start of a run.  Any other number of the card groups' form ("* 2.5 m
// from the end", "* 7.85 g per cm3") is a unit or a value, no card.
void note_card_groups(std::span<const std::string_view> own);
bool is_card_group(std::string_view label);

// Notes that the records of channel COPY come, in order, from the lines
// `lines` of `user_file`.  Called by CKCOMT for every copy it makes.
void NOTE_COPY(int COPY, std::string_view user_file, std::vector<CopiedLine> lines);

// The place of the next record of channel IU; `overlong`, when given, is
// set when that record is a line of more than 132 columns.
CardPlace NEXT_PLACE(int IU, bool* overlong = nullptr);

// The card being read: its group label and where it stands.  Every card,
// list and text read of the user's files sets it first.
struct CardInRead {
    std::string label;
    CardPlace place;
    bool overlong = false;  // its line runs past column 132
    int fields = -1;        // its field count, once CKNVAR has counted it
    // The lines its read took and how many values it took from them, once
    // read, so that a refusal can show a value as the user wrote it; and
    // the value CARD_INT took last.
    std::vector<std::string> lines{};
    long long values = 0;
    int integer_taken = 0;
};
extern CardInRead CURRENT_CARD;
void START_CARD(int IU, std::string_view label);

// Notes the lines that the read of the card in read took, and how many
// values it took from them.
void note_card_read(std::vector<std::string> lines, long long values);
// The texts of the first `n` values that a free-format read takes from
// `lines`, each as written: a repeat count r*c gives r texts c, an empty
// value (two commas, r*) an empty text, and after a slash every value is
// empty, as those values keep their presets.
std::vector<std::string> written_values(std::span<const std::string> lines, long long n);

// The line of a place, 0 at the end of its file.
long line_of(const CardPlace& place);
// The line that names a place: " IN <file>, LINE <n>".
std::string PLACE_LINE(const CardPlace& place);
// The same line within the dialog's 60 columns, for a block whose other
// lines must stay in view (the field-count block): where the whole would
// pass them, the file name loses its middle, keeping about as much of its
// start as of its end (" IN ..\\slab_heated_at_one_...el_bar_100_degrees.mod,
// LINE 39"), and never a part of a character.
std::string one_line_place(const CardPlace& place);

// A card value no run can use: the error header, " CARD GROUP <label>:
// <what>", the place line and then the lines `more` (each with its own
// leading blank) go to the card deck, the dialog shows them, status 1, stop
// code `stop` (100 unless a card's own code fits better).  `what` starts
// with a blank.
[[noreturn]] void CARD_ERROR(std::string_view what, const std::vector<std::string>& more = {}, int stop = 100);
// A size limit of the reader exceeded by the count at `place`: the error
// header, `message` as the limit says it (" MAX. NUMBER OF NODES IS LIMITED
// TO 99990") and the place line go to the card deck, the dialog shows them,
// status 1, stop code 100.
[[noreturn]] void size_limit_stop_at(const CardPlace& place, std::string_view message);
[[noreturn]] void CARD_ERROR_AT(std::string_view label, const CardPlace& place, std::string_view what,
                                const std::vector<std::string>& more = {}, int stop = 100);

// A real value of the card being read as the messages show it ("1.00000E+01").
std::string SHOWN_VALUE(float value);

// An integer of the card in read as the user wrote it.  The reader takes
// every value through single precision, which holds whole numbers exactly
// only up to 16777216: beyond, the checks see the nearest value it holds
// (2147483600 and 2147483647 both arrive as 2147483648, and as the integer
// range's end 2147483647), so a refusal must take the number from the
// user's own text.  `held` is the value as the reader holds it.
struct WrittenInteger {
    long long written;  // toward zero, as the text says it; held at +-10^18
    float held;
};
// The integer a check took as `value` from the card in read (the field
// CARD_INT took last, else the only number of the card that reads as that
// value); none where single precision holds `value` exactly, or where the
// card's text cannot tell it.
std::optional<WrittenInteger> written_integer(long long value);
// The same of a card read earlier.
std::optional<WrittenInteger> written_integer(const CardInRead& card, long long value);
// The whole part of a decimal number as written ("2147483600",
// "2.1474836E9", "-3E9"), toward zero and exact, held at +-10^18; none for
// a text that is no decimal number.
std::optional<long long> whole_part(std::string_view text);

// An integer of a card as the messages show it: with the digits the user
// wrote where the card in read tells them (`card_in_read`), and a number
// beyond the 32-bit range as "ABOVE 2147483647" or "BELOW -2147483647",
// which are true of it, never as the range's end it arrived as.
std::string shown_integer(long long value, bool card_in_read = true);
// The count of a list as the messages show it: as written on the card in
// read or on the card read before it, where the count may stand (a
// surface's element count, read before the card of its multipliers).
std::string shown_list_count(long long count);
// The line after a refusal of an integer that the user wrote within
// lowest..highest and that single precision took outside them: "  THE
// READER HOLDS IT IN SINGLE PRECISION, AS 2147483648"; none otherwise.
std::vector<std::string> held_integer_line(long long value, long long lowest, long long highest);
// The line after a refusal of a value that the decks' five digits (`held`,
// as the solver reads it) take onto a bound or onto another value: "  THE
// DECKS HOLD IT IN FIVE DIGITS, AS 2.0000E+00".
std::string deck_digits_line(double held);
// Ends the run with CARD_ERROR unless the value is above 0 (a time step, a
// value something is divided by) or, for the second, not below 0.
void CHECK_POSITIVE(std::string_view what, float value);
void CHECK_NOT_NEGATIVE(std::string_view what, float value);
// Ends the run with CARD_ERROR unless lowest < value < highest, the value
// judged as the solver will read it: five significant digits through the
// card deck and the solver deck.
void CHECK_BETWEEN(std::string_view what, float value, int lowest, int highest);
// Ends the run with CARD_ERROR when one of the card's `fields` that are
// taken as integers holds a value beyond the 32-bit range, which no integer
// of the decks can carry.
void CHECK_INTEGER_FIELDS(std::initializer_list<int> fields);

// A count of cards that each take `lines_each` lines of channel IU (a
// heading and a card), refused at the card being read when the rest of the
// file cannot hold them, before anything is sized by it: " COUNT n NOT IN
// 0 TO m", then "THE REST OF THE FILE HOLDS AT MOST m <cards>".  Lines of
// the comment-free copy count, blank ones among them.
void check_count_room(int IU, int count, int lines_each, std::string_view cards);

// A number that can only be checked once a later card has given its bound:
// kept with its card's place until CHECK_LATER_NUMBERS.
enum class LaterBound {
    Nodes,                 // a node number where the node count follows: 1 to NUMNP
    TimeFunctions,         // a time-function number, lowest to NTIMF
    TimeTable,             // a number whose load looks the time table up, even 0: needs table rows
    TemperatureFunctions,  // a temperature-function number, lowest to NTEMF
    TemperatureTable,      // a material's temperature function: needs a table it can be looked up in
};
void CHECK_LATER(LaterBound bound, std::string_view what, long long value, long long lowest);
// Checks every number kept for `bound` against `highest` and forgets them;
// a number outside is refused at its own card, with `reason` in place of
// "NOT IN lowest TO highest" when one is given.
void CHECK_LATER_NUMBERS(LaterBound bound, long long highest, std::string_view reason = {});
// Forgets every kept number (the start of a model pass).
void FORGET_LATER_NUMBERS();

// Forgets the copies, the card in read, the kept numbers and the promised
// list (start of a run).
void RESET_CARD_PLACES();

// Numbers that name one card each (nodes, elements, materials, fluid sets):
// a number given twice leaves another without its card, whose values the
// later programs would take as zeros.  The number has been range-checked
// against the count; a repeat is refused at the card being read.
class NumbersSeen {
public:
    explicit NumbersSeen(int count);
    void note(std::string_view what, int number);

private:
    std::vector<bool> seen_;
};

// The cards a count promised, while they are read.  A heading line too few,
// or a count above the cards present, shows itself only at a later card:
// a card of the series refused for its field count, or missing at the end
// of its file, is followed in the error block by a line saying what the
// count promised.
struct CountedCards {
    std::string promise;        // "CARD 4.1 GIVES 44 NODES"; empty: no series in read
    std::string each;           // what comes with each of them, where not a card alone
    int channel = 0;            // a block of the mesh copy: the channel of its cards
    int promised = 0;
    int read = 0;               // cards of the block read before the one in hand
    int headings_as_cards = 0;  // lines taken as the block's headings that read as cards
};
extern CountedCards COUNTED_CARDS;

// Holds COUNTED_CARDS for the life of the object: the series being read.
class CountedSeries {
public:
    explicit CountedSeries(CountedCards cards) { COUNTED_CARDS = std::move(cards); }
    ~CountedSeries() { COUNTED_CARDS = CountedCards{}; }
    CountedSeries(const CountedSeries&) = delete;
    CountedSeries& operator=(const CountedSeries&) = delete;
};

// What a count promised, as the line after an error block says it:
// "CARD 4.1 GIVES 44 NODES" (`counter` "CARD 4.1", `cards` "NODES"), the
// count as the card in read wrote it.
std::string count_promise(std::string_view counter, int count, std::string_view cards);

// A series of cards each after its heading line (materials, fluid sets,
// pipes, chains, surfaces), as `count_card` counts them.
CountedCards headed_cards(std::string_view count_card, int count, std::string_view cards);

// The line that says what the count of the series in read promised, for
// the card in hand (`card`, its text; `at_end` when the file ended before
// it); none where no series is read or a block's count agrees with its
// cards.  A block of the mesh counts the lines that read as cards from its
// headings on: a count above them shows as "CARD 4.1 GIVES 44 NODES, THE
// MESH FILE HOLDS 42", a count that agrees, at a line of text, points at the
// two heading lines.  The line is one of the dialog's, whole: where the
// sentence would pass its 60 columns it is said in fewer words ("CARD
// 9.3.1: 1000000000 SURFACES, EACH AFTER A HEADING LINE"), or as the
// promise alone, so that the field-count block above it keeps its lines in
// the dialog.
// Reads on in the block's channel: for an error end only.
std::vector<std::string> count_hint(std::string_view card, bool at_end);

// A list that a count promised (node or element numbers, times, the rows
// of a function table), as its reads go.  A free-format read takes as many
// lines as its count asks for, so a count above the values the user listed
// runs the list on into the lines of the cards after it, and a later card,
// or the list's own read or the check of its values, then fails under its
// own name.  That error block ends with a line saying what the count
// promised and how far the list ran, "CARD 10.3.1 AT LINE 35 GIVES 3 NODES,
// RAN ON TO LINE 38", once the list shows that it ran on:
// - a blank line stood between two of its lines, or a comment naming
//   another of the edition's card groups (COMMENT_CARD_GROUP,
//   is_card_group: where the user began that card) stood between them or
//   between the card before it and its first line;
// - a line of text stood among its lines (a heading it ran into: a line
//   whose values mostly do not look like numbers, reads_as_text), which
//   is never counted as values;
// - the file ended within it;
// - the card after it failed its field count where the list's last line
//   would have passed as that card.
// A line of numbers with a mistyped one ("61 7G", "1.0E9 l.0") and more
// values than the count on its own lines are mistakes of the list itself,
// no such sign.
// A table whose count of rows is too low leaves rows over: where the card
// after it is refused and holds just as many values as a row, the block
// ends with the count's card and "LINE 26 READS AS A ROW" instead.  A
// read whose two or more lines hold more values than it takes, with no
// such sign, cannot tell a count too low from a list that took the next
// card's line, and says both: "CARD 9.3.2.2-1 AT LINE 16 GIVES 3 NODES,
// TOO FEW, OR LINE 18 IS THE NEXT CARD'S" (a table's row: "CARD 9.4.1 AT
// LINE 36 GIVES ROWS OF 2 VALUES, TOO FEW, OR ROW 1 AT LINE 37 IS SHORT").
struct PromisedList {
    std::string label;        // the card group its reads are labelled with
    std::string promise;      // "CARD 10.3.1 AT LINE 35 GIVES 3 NODES"; empty: none
    std::string count_label;  // the card group of its count card
    CardPlace count_place;    // where its count card stands
    bool rows = false;        // a table: each read is one row
    std::string file;         // the file its lines are read from
    std::uint64_t first = 0;  // where its first line starts in that file
    std::uint64_t next = 0;   // where the line after its last line starts
    int lines = 0;            // lines its reads took
    CardPlace last;           // its last line
    std::string last_record;  // the text of its last line
    int reads = 0;            // reads begun (of a table, rows)
    CardPlace last_read_first; // the first line of its last read
    int last_read_lines = 0;  // lines its last read took (of a table, its last row)
    int last_read_values = 0; // values its last read took (of a table, a row's)
    bool overfull = false;    // the lines of its last read hold more values than it takes
    bool broken = false;      // a blank line or a card's comment stood among its lines
    bool ran_on = false;      // a read failed past its first line
    bool at_end = false;      // a read met the end of the file
};
extern PromisedList PROMISED_LIST;

// The list that follows on channel IU, labelled `label`: card `count_card`
// at `count_place` promised `count` `unit` ("NODES", "ROWS", ...).  Its
// reads are those of READ_VALUE_LIST that carry its label and go on where
// the one before ended.
void PROMISE_LIST(int IU, std::string_view label, std::string_view count_card, const CardPlace& count_place,
                  int count, std::string_view unit);
// Whether the read of `values` values of `label` about to start on channel
// IU is (a part of) the promised list; it then notes its lines, and what
// made it fail.
bool LIST_READ_STARTS(int IU, std::string_view label, int values);
void NOTE_LIST_LINE(int IU, const CardPlace& place, const std::string& record, bool blank);
void NOTE_LIST_RAN_ON(bool at_end);
// The lines of the read in hand hold more values than it takes.
void note_list_overfull();

// The line (two where `room` allows and one would pass the dialog's 60
// columns) saying how far the promised list ran, for an error block at
// `place`: the list's own lines or the line after them; none where the
// list shows no sign of running on.  A card refused for its field count
// gives its bounds NMIN..NMAX: its failing where the list's last line would
// have passed as the card is such a sign.  For a card after a table that
// holds as many fields as a row (CURRENT_CARD.fields), the line says that
// it reads as a row the count left over.  For the list's own refusal of a
// read whose two or more lines hold more values than it takes
// (note_list_overfull), with no such sign, the lines name the count's card
// and both readings.
std::vector<std::string> run_on_hint(const CardPlace& place, int room, int NMIN = 1, int NMAX = 0);

// The lines of the list last read (READ_VALUE_LIST): where each stands and
// the first of the list's values the read took from it, so that a value
// the list refuses is refused at the line that holds it.
struct ListLine {
    CardPlace place;
    int first_value = 1;  // the list's value that begins the line, from 1
};
void note_list_lines(std::string_view label, std::vector<ListLine> lines);
// Makes the line of the list last read that holds its value k the place
// of the card being read, so that a check of that value refuses it there;
// returns k's position within that line, from 1.  Outside the list (or
// after another card), nothing changes and k itself is returned.
int at_list_value(int k);

// Refuses, at its own place, the first line of channel IU that is not
// blank: what stands after the last card a count asked for is a card the
// count left out (`what` says so), or, where it is not numbers, text where
// no card is expected.
void REFUSE_FURTHER_CARDS(int IU, std::string_view label, std::string_view what);

// The values of a line as a free-format read separates them (blanks, tabs
// and commas between them), each as written.
std::vector<std::string> line_values(std::string_view line);

// Whether a free-format read takes every value of the line as a number: a
// card (or a list line) as against a line of text.
bool reads_as_numbers(std::string_view line);

// Whether a line that does not read as numbers is text (a heading, a title)
// rather than a line of numbers with a mistyped one: no more than half of
// its values look like numbers, by beginning like one (a digit, or a sign
// or a point before one) or by reading as one with a single character
// written as a digit.  "Top: convection to air, h = 10" is text; "91 92 93
// 94 9G 96", "300.0 6OO.0", "1.0E9 l.0", "O.0 1.0", "1 x1" and "l800.0" are
// numbers mistyped.
bool reads_as_text(std::string_view line);

// How many values a free-format read takes from one line: blanks, tabs and
// commas separate values, two commas in a row hold an empty value between
// them, "r*c" stands for r values and "r*" for r empty ones, and a slash
// ends the read (`ends_read` is then set).  Counted in 64 bits: a line of
// 132 columns cannot pass that range, however its repeat counts run.
long long LIST_VALUE_COUNT(std::string_view line, bool& ends_read);

}  // namespace rzolt
