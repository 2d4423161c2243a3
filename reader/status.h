// The input reader's end status and its error ends.  Every failure the
// reader reports, and every fault of the file layer, first leaves status 1 in
// RZOLT.DAT, so that no failed run shows the previous run's success.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rzolt {

inline constexpr std::string_view RZOLT_STATUS_FILE = "C:\\ZOLT\\QV\\QVDATA\\RZOLT.DAT";
inline constexpr std::string_view ERROR_HEADER = "************* ERROR IN THE USER INPUT **************";

// Writes ISTAT (0 normal end, 1 error) as the only record of RZOLT.DAT on
// channel IU, status 0 only after every open file is closed.  It does not
// end the program.
void END_PROG(int IU, int ISTAT);

// Registers the file layer's error hook: status 1 through END_PROG; and the
// memory stop: memory refused anywhere in the run ends it with its lines in
// the card deck and the dialog, status 1 and stop code 100.
void INSTALL_ERROR_HOOK();

// The common end of a reported error: the dialog showing the last `nlines`
// lines of the card deck, status 1, and the stop with `stop_code`.
[[noreturn]] void REPORTED_ERROR_STOP(int nlines, int stop_code);

// The records of one line of an error block as the dialog shows them, in
// its 60 columns: a line wider than that is carried on at a blank to further
// records, each after two blanks, so that nothing of it is cut.  `line` is
// the record as written, its leading blanks included.  The first record is
// cut at no blank before position `first_cut_from` (from 0): what stands
// there begins on it.
std::vector<std::string> dialog_lines(std::string_view line, std::size_t first_cut_from = 0);
// Writes the line to the card deck in those records; returns how many.
int write_dialog_line(std::string_view line);
// The records of a line naming a place in a user file ("IN <file>, LINE
// <n>" after its leading blanks), carried on as any line, but with the file
// name starting on the record of "IN": no record holds "IN" alone.
std::vector<std::string> place_dialog_lines(std::string_view place_line);
// Writes the place line to the card deck in those records; returns how many.
int write_place_line(std::string_view place_line);

// A capacity of the reader exceeded, or a card value outside what its
// table holds: the error header, `message` (in as many of the dialog's
// lines as it needs) and `place_line` where one is given, written to the
// card deck, the dialog of those lines, status 1, stop code 100.
[[noreturn]] void SIZE_LIMIT_STOP(std::string_view message, std::string_view place_line = {});

// Refuses `what` (starting with a blank) of card group LABEL: at its place
// in the user's file (CARD_ERROR, with the lines `more` after it) when LABEL
// is the card being read, else as the two lines of SIZE_LIMIT_STOP.
[[noreturn]] void refuse_card_value(std::string_view label, std::string_view what,
                                    const std::vector<std::string>& more = {});

// Ends the run unless lowest <= value <= highest, through refuse_card_value
// with the card group's value and bounds.
void CHECK_RANGE(std::string_view label, std::string_view what, int value, int lowest, int highest);

// A count read from a card: never below 0.
void CHECK_COUNT(std::string_view label, int count);

// The project file or the mesh heading ended too early: the error header,
// `what` and the line naming `file` at its end go to the card deck and the
// dialog, status 1 and stop code 1111.  `what` starts with a blank.
[[noreturn]] void EARLY_END_STOP(std::string_view file, std::string_view what);

}  // namespace rzolt
