#include "reader/echo_formats.h"

#include <charconv>
#include <vector>

#include "reader/card_reading.h"
#include "reader/reader_state.h"

namespace rzolt {

namespace {

// The digits "E12.5" writes: five significant digits, correctly rounded (a
// model's every node passes here, so the record formatter is not run for
// it; the tests hold the two to the same values).
template <class Read>
Read read_back(float value) {
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, static_cast<double>(value),
                                       std::chars_format::scientific, 4);
    Read read = 0;
    std::from_chars(digits, written.ptr, read, std::chars_format::scientific);
    return read;
}

}  // namespace

float deck_value(float value) { return read_back<float>(value); }

double solver_value(float value) { return read_back<double>(value); }

std::string ECHO_TEXT_LINE(int IN, int OUT, std::string_view LABEL) {
    CardColumns line;
    READ_TEXT_LINE(IN, LABEL, line);
    const int length = DBLANK(line);
    const std::string written = length > 0 ? std::string(line.data(), static_cast<std::size_t>(length)) : " ";
    platform::write_fmt(OUT, echo_format('T'), std::span<const char>(written.data(), written.size()));
    return written;
}

void ECHO_VALUE_LIST(int IN, int OUT, std::string_view LABEL, int n, std::string_view format, bool integers) {
    const platform::View1<float> VALUES = VALUES_VIEW();
    READ_VALUE_LIST(IN, LABEL, n, VALUES);
    const int count = n > 0 ? n : 0;
    if (integers) {
        std::vector<int> numbers;
        for (int k = 1; k <= count; ++k) numbers.push_back(truncate_to_int(VALUES(k)));
        platform::write_fmt_widen(OUT, format, numbers);
    } else {
        platform::write_fmt_widen(OUT, format, VALUES.span(1, count));
    }
}

void ECHO_VALUE_LIST(int IN, int OUT, std::string_view LABEL, int n, char key) {
    ECHO_VALUE_LIST(IN, OUT, LABEL, n, echo_format(key), key == 'I' || key == 'J');
}

}  // namespace rzolt
