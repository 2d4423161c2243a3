// A format string turned into a flat list of edit steps, the shared front end
// of formatted writes and reads.  Groups are expanded in place (a repeat count
// on a group copies its steps), so running a format is a walk along one array;
// `reversion` is where the walk restarts when items remain at the end of the
// format (the start of the last top-level group, or 0 when there is none).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io.h"

namespace platform::fmt {

enum class StepKind : std::uint8_t {
    Int,        // Iw, Iw.m, I0
    Fixed,      // Fw.d
    Exp,        // Ew.d, Ew.dEe
    Sci,        // ESw.d, ESw.dEe
    Chars,      // A, Aw (w < 0 when no width)
    Skip,       // nX
    Literal,    // quoted text
    NewRecord,  // '/'
    Colon,      // ':' stops when no item is left
    OpenEnd,    // '\' or '$': the record stays open after the write
};

struct Step {
    StepKind kind = StepKind::Literal;
    int count = 1;  // repeat count of a data descriptor, '/' or X width
    int w = 0;
    int d = 0;
    int m = -1;  // Iw.m minimum digits; -1 when not given
    int e = 0;   // exponent digits; 0 when not given
    std::string text;

    bool is_data() const {
        return kind == StepKind::Int || kind == StepKind::Fixed || kind == StepKind::Exp ||
               kind == StepKind::Sci || kind == StepKind::Chars;
    }
};

struct Program {
    std::vector<Step> steps;
    std::size_t reversion = 0;
    bool has_data = false;  // the reversion part holds a data descriptor
};

// The parsed program for `format`, from a per-thread cache keyed by the
// format string.  Throws FormatError on a malformed format.
std::shared_ptr<const Program> program_for(std::string_view format);

// Parses without the cache.
Program parse_format(std::string_view format);

// A formatted read.  Records of a file let a comma end a numeric field early
// ("1,2" read with (2I5)); text held in memory does not.
IoStatus read_with_format(std::string_view format, const std::function<bool(std::string&)>& next_record,
                          std::span<const InItem> items, bool comma_ends_field);

}  // namespace platform::fmt
