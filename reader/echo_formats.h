// The input reader's writers of the normalised card deck MESSAGE.TMP: every
// card, list and text line of the user's files goes into the deck in one of
// the echo formats, keyed by one letter.  The table of those formats lies
// beside the card deck's record table in the preprocessor, which reads the
// deck back; the reader takes it from there.
#pragma once

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "platform/io.h"
#include "preprocessor/card_deck_formats.h"

namespace rzolt {

using kurvo::ECHO_FORMATS;
using kurvo::echo_format;
using kurvo::EchoFormat;

// An integer field of the deck: the card's single-precision value truncated
// toward zero (2.9 gives 2, -2.9 gives -2).  Values beyond the 32-bit range
// are held at its ends, and a value that is not a number gives 0.
constexpr int truncate_to_int(float value) {
    if (!(value == value)) return 0;
    if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (value < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// A real as the card deck carries it: the echo writes it "E12.5", so the
// preprocessor reads back five significant digits, as a single-precision
// value (deck_value) and the solver, from the solver deck's "E12.5", as a
// double (solver_value).  Checks that must judge a value as the later
// programs will see it take it from here.
float deck_value(float value);
double solver_value(float value);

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
// blank when DBLANK gives 0.  Returns the columns written.  LABEL names the
// card group of the line in a refusal; empty, the group of the card before.
std::string ECHO_TEXT_LINE(int IN, int OUT, std::string_view LABEL = {});

// One free-format read of n values from channel IN into VALUES(1) to
// VALUES(n), written to channel OUT with `format` (integers truncated, when
// `integers`, else reals as read); a count of 0 or below still takes one
// line and writes one empty record.  LABEL names the card group in a size
// error.
void ECHO_VALUE_LIST(int IN, int OUT, std::string_view LABEL, int n, std::string_view format, bool integers);
// The same with the format of echo key `key` (I and J: integers).
void ECHO_VALUE_LIST(int IN, int OUT, std::string_view LABEL, int n, char key);

}  // namespace rzolt
