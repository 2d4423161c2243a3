// The echo formats of the normalised card deck MESSAGE.TMP: the record
// formats in which the input readers write every card, list and text line
// of the user's files into the deck, keyed by one letter.  The card tables of
// the model and plot-request groups name their records by these keys; the
// preprocessor, which reads the deck back, takes the same table.
//
// The table, its look-up and the integer truncation are constexpr, so that
// the preprocessor can use them without linking the input reader; the
// writers at the end belong to the input reader.
#pragma once

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "platform/io.h"

namespace rzolt {

struct EchoFormat {
    char key;
    std::string_view format;
    std::string_view used_for;
};

// Every two values written side by side keep a blank between them (keys d
// and n write "2(I5,1X)" and "2(E12.5,1X)" groups), so that a negative value
// never joins its neighbour in the deck.
inline constexpr std::array<EchoFormat, 17> ECHO_FORMATS{{
    {'a', "(20(I5,1X))", "counts and integer cards of every group"},
    {'b', "(I5,1X,5(E12.5,1X))", "cards 3.2, 3.2.1, 9.1.2.2; card 11.3.4"},
    {'c', "(10(E12.5,1X))", "scale record, cards 3.3.1, 9.3.2.2-2; times after 11.3.4; factor cards of group 12"},
    {'d', "(4(I5,1X),E12.5,1X,2(I5,1X),3(E12.5,1X))", "card 3.1"},
    {'e', "(3(I5,1X),5(E12.5,1X))", "node cards 4.3"},
    {'f', "(1X,I6,1X,19(I5,1X))", "element cards 5.3"},
    {'g', "(2(I5,1X),6(E12.5,1X))", "material cards 5.2.2.2"},
    {'h', "(4(I5,1X),4(E12.5,1X))", "pipe cards 9.2.2.2-1"},
    {'j', "(2(I5,1X),3(E12.5,1X))", "group 12"},
    {'k', "(4(E12.5,1X),(I5,1X),2(E12.5,1X))", "group 12"},
    {'l', "(3(E12.5,1X),(I5,1X),2(E12.5,1X))", "group 12"},
    {'m', "(2(I5,1X),2(E12.5,1X))", "group 12"},
    {'n', "(E12.5,1X,3(I5,1X),2(2(E12.5,1X)))", "card 11.3.6"},
    {'I', "(10(I5,1X))", "lists of node and element numbers of groups 3, 9 and 10"},
    {'J', "(10(1X,I6))", "lists of numbers of groups 11 and 12"},
    {'R', "(5(E12.5,1X))", "lists of reals: time-step values, table rows, output times"},
    {'T', "(132A1)", "text lines"},
}};

// The format of echo key `key`; empty for a key that is not in the table.
constexpr std::string_view echo_format(char key) {
    for (const EchoFormat& entry : ECHO_FORMATS)
        if (entry.key == key) return entry.format;
    return {};
}

// An integer field of the deck: the card's single-precision value truncated
// toward zero (2.9 gives 2, -2.9 gives -2).  Values beyond the 32-bit range
// are held at its ends, and a value that is not a number gives 0.
constexpr int truncate_to_int(float value) {
    if (!(value == value)) return 0;
    if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (value < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// ---- The input reader's writers ----------------------------------------------

// Writes the items as records of echo key `key` to channel IU (the card
// deck).  An integer too wide for its field widens the field instead of
// filling it with asterisks, so the deck always reads back.
template <class... Args>
void ECHO(int IU, char key, const Args&... args) {
    platform::write_fmt_widen(IU, echo_format(key), args...);
}

// Reads a text line (a title, a heading, a plot title or label) from channel
// IN and writes it to channel OUT as its first DBLANK columns, or as one
// blank when DBLANK gives 0.  Returns the columns written.
std::string ECHO_TEXT_LINE(int IN, int OUT);

// One free-format read of n values from channel IN into VALUES(1) to
// VALUES(n), written to channel OUT with `format` (integers truncated, when
// `integers`, else reals as read); a count of 0 or below still takes one
// line and writes one empty record.  LABEL names the card group in a size
// error.
void ECHO_VALUE_LIST(int IN, int OUT, std::string_view LABEL, int n, std::string_view format, bool integers);
// The same with the format of echo key `key` (I and J: integers).
void ECHO_VALUE_LIST(int IN, int OUT, std::string_view LABEL, int n, char key);

}  // namespace rzolt
