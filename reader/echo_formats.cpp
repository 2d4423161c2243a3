#include "reader/echo_formats.h"

#include "reader/card_reading.h"

namespace rzolt {

std::string ECHO_TEXT_LINE(int IN, int OUT) {
    CardColumns line;
    READ_CARD_COLUMNS_OR_FAIL(IN, line);
    const int length = DBLANK(line);
    const std::string written = length > 0 ? std::string(line.data(), static_cast<std::size_t>(length)) : " ";
    platform::write_fmt(OUT, echo_format('T'), std::span<const char>(written.data(), written.size()));
    return written;
}

}  // namespace rzolt
