// Card reading of the input reader.  Every value taken from the user's files
// passes through these routines: CKCOMT strips the comment lines of a user
// file, CKNVAR reads one card, counts its fields and either takes its values
// into VALUES or ends the run with the field-count error block, DBLANK
// measures a text line for its echo, and READ_VALUE_LIST reads a free-format
// list into VALUES within the buffer's capacity.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "platform/io.h"
#include "platform/view.h"
#include "reader/reader_state.h"

namespace rzolt {

// One card: 132 columns, a shorter line padded with blanks.
using CardColumns = std::array<char, CARD_COLUMNS>;

// Reads the next line of channel IU as a card; a carriage return ending the
// line is not part of it.  End at the end of the file.
platform::IoStatus READ_CARD_COLUMNS(int IU, CardColumns& card);
// The same; the end of the file takes the file layer's error path.
void READ_CARD_COLUMNS_OR_FAIL(int IU, CardColumns& card);

// Copies every line of channel IN whose column 1 is not "*" to channel OUT,
// then rewinds OUT.  IN is left at its end.  Tabs become blanks, and the
// copy notes for each record the line of IN it came from.
void CKCOMT(int IN, int OUT);

// Reads the next line of channel IU as card LABEL: the card being read from
// here on.  A line past column 132 or the end of the file is refused,
// naming the card, the user's file and the line.
void READ_CARD_LINE(int IU, std::string_view LABEL, CardColumns& card);
// The same for a text line (a title, a heading, a unit text), which may run
// past column 132; an empty LABEL keeps the card group of the card before.
void READ_TEXT_LINE(int IU, std::string_view LABEL, CardColumns& line);

// The field count of a card: fields are runs of characters other than blank
// and comma, and a field counts only where a separator follows it, so that a
// field running into column 132 is not counted.  `last_end` is the column
// where the last counted field ends (0 when none).
struct FieldCount {
    int count = 0;
    int last_end = 0;
};
FieldCount COUNT_FIELDS(std::span<const char, CARD_COLUMNS> card);

// Reads one card from channel IU.  With NMIN <= count <= NMAX its values go
// into VALUES(1) to VALUES(count), every other entry keeping its preset;
// otherwise the eight-line error block is written to the card deck and the
// run ends (status 1, stop code 300).  A field that does not give the read
// one number (a slash, a repeat count r*c, a letter) ends the run at the
// card naming the field, with the card listed (stop code 100).  LABEL is the
// card group number.
void CKNVAR(int IU, std::string_view LABEL, int NMIN, int NMAX, platform::View1<float> VALUES);

// The column where the last word of LINE ends, at most 80; 0 when none.
int DBLANK(std::span<const char, CARD_COLUMNS> LINE);

// Refuses values that no card may hold: NaN, an infinity, or a number
// beyond the single-precision range (which the read leaves as an infinity,
// so 1E39 and 3.5E38 are caught here).  The first such value ends the run
// with the block naming the card group LABEL, the value's place in the card
// and the card's place in the user's file, and, when `card` is given, the
// card listed as a field that is no number is listed; status 1 and stop
// code 100.  CKNVAR checks every value it reads (READ_VALUE_LIST does the
// same for a list, at the line that holds the value); other reads of user
// values call it themselves, after START_CARD.
void CHECK_CARD_VALUES(std::string_view LABEL, std::span<const float> values, const CardColumns* card = nullptr);

// VALUES(k) after a card is read: as an integer field (truncated toward
// zero) and as a real field.
int CARD_INT(int k);
float CARD_REAL(int k);

// One free-format read of N values into VALUES(1) to VALUES(N), from as many
// lines as it needs; N of 0 or below still consumes one line, which must
// hold no value.  Values beyond N on the lines read are refused at the
// list's last line, a line of text among them at its own line (its words
// are no values), a value that is no number at the line that holds it; a
// list longer than VALUES holds is refused at the card of its count.  The
// list's lines are noted: at_list_value(k) makes the line of value k the
// place of a refusal.  On return the card being read is the list, at its
// first line.
void READ_VALUE_LIST(int IU, std::string_view LABEL, int N, platform::View1<float> VALUES);

// The size error of READ_VALUE_LIST for a list of N values (N counted in 64
// bits, so that a product of two card values cannot wrap) that VALUES cannot
// hold; nothing when it fits.
void CHECK_LIST_LENGTH(std::string_view LABEL, long long N);

}  // namespace rzolt
