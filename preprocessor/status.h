// How the preprocessor reports to the front end: the status files KURVO.DAT,
// KURVO_L1.DAT and KURVO_L2.DAT in the data directory, and the common error
// path that every reported error stop follows.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace kurvo {

inline constexpr int kStatusChannel = 88;  // KURVO.DAT
inline constexpr int kLabelChannel = 678;  // KURVO_L1.DAT, KURVO_L2.DAT
inline constexpr int kDeckChannel = 6;     // ZOT3IP.DAT, where error lines go first
inline constexpr int kInputErrorStop = 100;

// End status: 0 normal end, 1 error, 2 mesh listing only.  Status 1 also puts
// 1 into both bandwidth files; status 0 and 2 are written only after every
// open file is closed.  Does not end the run.
void END_PROG(int unit, int status);
// Writes `value` into KURVO_L1.DAT (label 1) or KURVO_L2.DAT (any other label).
void WRITE_LABEL(int unit, int label, int value);

// Makes every fault of the file layer write status 1 before the run ends, so
// that no failure leaves a previous run's 0 behind, and installs the memory
// stop: memory refused anywhere in the run (an array, a table of the
// renumbering, on any of its threads) ends it through the common error path
// with the lines that say what could not be had and stop code 100.
void install_error_hook();

// Writes status 1 and stops with `stop_code` (the stops that show no dialog).
[[noreturn]] void stop_with_error_status(int stop_code);

// The common error path: a checkpoint at depth 2 when `checkpoint` is not
// negative, the lines free-format on channel 6, the dialog over the last
// `shown` of them, status 1 and the stop code.
[[noreturn]] void input_error_stop(std::span<const std::string> lines, int shown, int stop_code,
                                   float checkpoint = -1.0f);
[[noreturn]] void input_error_stop(std::initializer_list<std::string_view> lines, int shown,
                                   int stop_code, float checkpoint = -1.0f);

// The error path for a number of the card deck outside the table it indexes
// (or a count above the table's size): header and one line, stop code 100.
[[noreturn]] void table_range_error(std::string_view card, std::string_view what, long long value,
                                    long long upper);
// A code outside the values its table keeps.
[[noreturn]] void table_code_error(std::string_view card, std::string_view what, long long value, long long low,
                                   long long high);
[[noreturn]] void table_size_error(std::string_view card, std::string_view what, long long count,
                                   long long capacity);
// Any other fault of a value of the card deck: the header and `line`, stop
// code 100.
[[noreturn]] void card_value_error(std::string_view line);

}  // namespace kurvo
