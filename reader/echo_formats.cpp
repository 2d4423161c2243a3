#include "reader/echo_formats.h"

#include <vector>

#include "reader/card_reading.h"
#include "reader/reader_state.h"

namespace rzolt {

float deck_value(float value) {
    float read = 0.0f;
    platform::read_list_from(platform::format_line("(E12.5)", value), read);
    return read;
}

double solver_value(float value) {
    double read = 0.0;
    platform::read_list_from(platform::format_line("(E12.5)", value), read);
    return read;
}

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
