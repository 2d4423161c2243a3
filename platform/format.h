// The format engine behind io.h: turns a format string and a list of items
// into records, and records back into items.  It knows nothing of channels;
// io.cpp feeds it records and writes what it returns.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io.h"

namespace platform::fmt {

// Records produced by one formatted write.  `open_end` is set when the format
// ended with a backslash: the last record stays open and the next write to the
// same channel continues it.
struct Formatted {
    std::vector<std::string> records;
    bool open_end = false;
};

// A formatted write.  Throws FormatError on a malformed format string or an
// item that does not suit its descriptor (a text for I, a number for A).
Formatted format_items(std::string_view format, std::span<const OutItem> items, Overflow overflow);

// A list-directed (free-format) write: the record, beginning with one blank,
// laid out as gfortran lays it out.
std::string list_directed(std::span<const OutItem> items);

// A formatted read.  `next_record` gives the next record (false at end of
// file); the engine asks for one record at the start and one more at every
// slash or format reversion.
IoStatus read_items(std::string_view format, const std::function<bool(std::string&)>& next_record,
                    std::span<const InItem> items);

// A list-directed (free-format) read, with the same record source.
IoStatus read_list(const std::function<bool(std::string&)>& next_record, std::span<const InItem> items);

struct FormatError {
    std::string what;
};

}  // namespace platform::fmt
