// How the solver reports to the front end and to a developer: the title and
// progress files (WRITE_LABEL), the end of every run with its end status and
// message lines (PROGRAMEND, ERRORLIST, CLOSE_FILES, error_stop), the
// elapsed-time clock (ADDTIME) and the debug trace (OPEN_DEBUG_FILE, WDEBUG,
// DEB_GL).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace zolt {

// Switches the trace on when the edition's debug control file asks for it.
void OPEN_DEBUG_FILE();
// Writes checkpoint PASS of depth LEVEL to the trace; closes the trace for
// good at the checkpoint equal to the stop value.
void WDEBUG(float PASS, std::int32_t LEVEL);
// Copies TGLINE (N = 1) or TGG(1..N) to the trace.
void DEB_GL(std::int32_t N);
// True while routines may write records of their own to the trace channel.
bool trace_writable();

// Takes the first clock reading of the run and sets ETMIN to 0.
void start_clock();
// Adds the wall-clock time since the last reading to ETMIN.
void ADDTIME(std::int32_t IDUM = 0);

// Mode 1: TITLE.DAT and its console echo; mode 2: ZOLTTIME.DAT.
void WRITE_LABEL(std::int32_t IU, std::int32_t MODE);

// Closes the solver deck and the result files of the main program.
void CLOSE_FILES();
// Copies up to ten lines of ERROR.TMP into MESSAGE.INP.
void ERRORLIST(std::int32_t IU, std::int32_t MODE);
// Ends a run: the message lines on an error, the end status in ZOLTMS.DAT,
// and for IERR != 0 the error-stop message; returns only when IERR is 0.
// Status 0 is written only after every open file is closed.
void PROGRAMEND(std::int32_t IUE, std::int32_t IUM, std::int32_t IERR);

// The solver's error path for faults it finds itself: one line into
// ERROR.TMP (opened first when it is not yet), then PROGRAMEND(991, 992, 1).
[[noreturn]] void error_stop(std::string_view line);
// The same with two lines.
[[noreturn]] void error_stop_lines(std::string_view first, std::string_view second);
// The same with `first` and `second` parted by a blank on one line when that
// fits the 60 characters of a message line, else on two lines, so that the
// second part stays whole on a line of its own.
[[noreturn]] void error_stop_parts(std::string_view first, std::string_view second);
// Opens ERROR.TMP on its channel when it is not open yet.
void open_error_file();
// Registers the hook that leaves end status 1 and the message lines when the
// file layer ends the run (so no failure leaves an earlier run's 0), and the
// memory stop: memory refused anywhere in the run ends it through
// error_stop with the lines that say what could not be had.
void install_error_hook();

// A real as a fault line shows it: six significant digits, or `digits`.
std::string shown_deck_number(double value, int digits = 6);

// A result that is not a number never reaches its file: ends the run at the
// first record of the result file `file` that holds a value that is not
// finite, naming the time, the file and the record's `item` and number.
void check_result_record(std::string_view file, std::string_view item, std::int64_t number,
                         std::initializer_list<double> values);

// Blank-pads or cuts a text to exactly n characters.
std::string fixed_width(std::string_view text, std::size_t n);

}  // namespace zolt
