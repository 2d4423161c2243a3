// The error dialog shared by the preprocessor and the input reader of both
// editions: after a program has written its error lines to an output deck,
// DODIALOG2 reads the last of them back and shows them to the user, on the
// console with a pause in manual mode, or in MESSAGE.INP for the front end.
#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace kurvo {

// What the dialog shows: the last eight lines of a block at most, each of
// 60 columns.  A block that runs longer loses its first lines; a longer
// line is cut.
inline constexpr int kDialogLines = 8;
inline constexpr std::size_t kDialogColumns = 60;

// Shows the last `nlines` records written to channel `unit` (a sequential
// file open for writing).  Reads the mode from C:\ZOLT\QV\QVDATA\MANUAL.DAT:
// 0 (front end) writes the count and eight "(A60)" lines to MESSAGE.INP in the
// working directory; any other value writes the eight lines to the console and
// waits for Enter.  On return `unit` stands after its last record again.  The
// caller then writes its error status and stops.
void DODIALOG2(int unit, int nlines);

// The fault that ends a run on the file layer, for the front end: the lines
// `where` (what the program was reading) and then the fault itself, cut into
// lines of 60 columns, at most eight lines in all, in MESSAGE.INP as
// DODIALOG2 writes it.  In manual mode the console shows the fault already.
// Called from a program's error hook.
void SHOW_FILE_FAULT(std::span<const std::string> where);

}  // namespace kurvo
