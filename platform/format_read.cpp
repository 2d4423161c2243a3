// Formatted reads: fields cut from records by a format string and converted
// by Fortran's input rules (blanks in numeric fields ignored, an all-blank
// field reads as zero, an implied decimal point for F, E and ES fields
// without one, a short record padded with blanks, an over-long one cut).
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/format.h"
#include "platform/format_program.h"
#include "platform/format_values.h"
#include "platform/io.h"

namespace platform::fmt {

namespace {

// One variable to read into: arrays are taken apart into their elements.
struct InTarget {
    enum Kind { Int8, Int16, Int32, Int64, Single, Double, String, Fixed, Char } kind;
    void* address;
    std::size_t length = 0;  // declared length of a fixed text
};

InTarget target_of(std::int8_t* p) { return {InTarget::Int8, p}; }
InTarget target_of(std::int16_t* p) { return {InTarget::Int16, p}; }
InTarget target_of(std::int32_t* p) { return {InTarget::Int32, p}; }
InTarget target_of(std::int64_t* p) { return {InTarget::Int64, p}; }
InTarget target_of(float* p) { return {InTarget::Single, p}; }
InTarget target_of(double* p) { return {InTarget::Double, p}; }
InTarget target_of(std::string* p) { return {InTarget::String, p}; }
InTarget target_of(char* p) { return {InTarget::Char, p, 1}; }
InTarget target_of(FixedText t) { return {InTarget::Fixed, t.target, t.length}; }
template <class T>
InTarget target_of(T& element) {  // an element of an array item
    return target_of(&element);
}

class InCursor {
public:
    explicit InCursor(std::span<const InItem> items) : cursor_(items) {}
    bool more() { return cursor_.more(); }
    InTarget next() {
        return cursor_.next([](auto& x) { return target_of(x); });
    }

private:
    ElementCursor<InItem> cursor_;
};

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool parse_integer(std::string_view field, std::int64_t& value) {
    bool negative = false;
    bool sign_seen = false;
    bool digit_seen = false;
    std::uint64_t magnitude = 0;
    for (char c : field) {
        if (is_blank(c)) continue;
        if ((c == '+' || c == '-') && !sign_seen && !digit_seen) {
            sign_seen = true;
            negative = c == '-';
        } else if (c >= '0' && c <= '9') {
            digit_seen = true;
            if (magnitude > (std::numeric_limits<std::uint64_t>::max() - 9) / 10) return false;
            magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
        } else {
            return false;
        }
    }
    if (sign_seen && !digit_seen) return false;
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    if (magnitude > limit) return false;
    value = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
}

// A real field: [sign] digits [. digits] [exponent], blanks ignored; the
// exponent is a letter E, D or Q with an optional sign, or a sign alone.
// Without a decimal point the last `decimals` digits are the fraction.
template <class Real>
bool parse_real(std::string_view field, int decimals, Real& value) {
    std::string text;
    text.reserve(field.size() + 16);
    for (char c : field) {
        if (!is_blank(c)) text += c;
    }
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';

    // Infinity and NaN, as gfortran accepts them.
    std::string word;
    for (std::size_t i = at; i < text.size(); ++i) word += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    if (word == "inf" || word == "infinity") {
        value = negative ? -std::numeric_limits<Real>::infinity() : std::numeric_limits<Real>::infinity();
        return true;
    }
    if (word == "nan") {
        value = std::numeric_limits<Real>::quiet_NaN();
        return true;
    }

    std::string digits;
    long point_shift = 0;  // power of ten the digit string is scaled by
    bool point_seen = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c >= '0' && c <= '9') {
            digits += c;
            if (point_seen) --point_shift;
        } else if (c == '.' && !point_seen) {
            point_seen = true;
        } else {
            break;
        }
    }
    if (!point_seen) point_shift = -decimals;
    long exponent = 0;
    if (at < text.size()) {
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[at])));
        if (c == 'E' || c == 'D' || c == 'Q') {
            ++at;
            if (at == text.size()) return false;
        } else if (c != '+' && c != '-') {
            return false;
        }
        bool exp_negative = false;
        if (text[at] == '+' || text[at] == '-') exp_negative = text[at++] == '-';
        if (at == text.size()) return false;
        for (; at < text.size(); ++at) {
            if (text[at] < '0' || text[at] > '9') return false;
            if (exponent < 100000) exponent = exponent * 10 + (text[at] - '0');
        }
        if (exp_negative) exponent = -exponent;
    }
    // A sign alone reads as zero; a sign with a point or an exponent but no
    // digit reads as a signed zero, as gfortran reads them.
    if (text.size() == 1 && (text[0] == '+' || text[0] == '-')) negative = false;
    if (digits.find_first_not_of('0') == std::string::npos) {
        value = negative ? -Real(0) : Real(0);
        return true;
    }
    std::string number = digits + 'e' + std::to_string(exponent + point_shift);
    Real parsed{};
    const auto result = std::from_chars(number.data(), number.data() + number.size(), parsed);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large reads as infinity, too small as zero, as the C library does.
        const bool large = exponent + point_shift + static_cast<long>(digits.size()) > 0;
        parsed = large ? std::numeric_limits<Real>::infinity() : Real(0);
    } else if (result.ec != std::errc()) {
        return false;
    }
    value = negative ? -parsed : parsed;
    return true;
}

template <class Int>
bool store_integer(void* address, std::int64_t v) {
    if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max()) return false;
    *static_cast<Int*>(address) = static_cast<Int>(v);
    return true;
}

// A text field into a text variable: a fixed text of length n keeps the
// rightmost n characters of a wider field and pads a narrower one on the right.
void store_text(const InTarget& target, std::string_view field) {
    switch (target.kind) {
        case InTarget::String:
            static_cast<std::string*>(target.address)->assign(field);
            break;
        case InTarget::Char:
            *static_cast<char*>(target.address) = field.empty() ? ' ' : field.back();
            break;
        default: {
            std::string& s = *static_cast<std::string*>(target.address);
            if (field.size() >= target.length) {
                s.assign(field.substr(field.size() - target.length));
            } else {
                s.assign(field);
                s.append(target.length - field.size(), ' ');
            }
        }
    }
}

class RecordReader {
public:
    RecordReader(const std::function<bool(std::string&)>& next_record, bool comma_ends_field)
        : next_record_(next_record), comma_ends_field_(comma_ends_field) {}

    bool next() {
        column_ = 0;
        if (!next_record_(record_)) return false;
        return true;
    }

    void skip(std::size_t n) { column_ += n; }

    // The next w columns, blank padded past the record's end.  A numeric field
    // of an external record ends early at a comma, which is passed over.
    std::string_view field(std::size_t w, bool numeric) {
        scratch_.clear();
        std::size_t taken = 0;
        while (taken < w) {
            const std::size_t at = column_ + taken;
            const char c = at < record_.size() ? record_[at] : ' ';
            if (numeric && comma_ends_field_ && c == ',') {
                column_ += taken + 1;
                return scratch_;
            }
            scratch_ += c;
            ++taken;
        }
        column_ += w;
        return scratch_;
    }

    // The rest of the record from the current column.
    std::string_view rest() {
        scratch_ = column_ < record_.size() ? record_.substr(column_) : std::string();
        column_ = std::max(column_, record_.size());
        return scratch_;
    }

private:
    const std::function<bool(std::string&)>& next_record_;
    bool comma_ends_field_;
    std::string record_;
    std::string scratch_;
    std::size_t column_ = 0;
};

[[noreturn]] void mismatch(std::string_view format, const char* what) {
    throw FormatError{std::string("format ") + std::string(format) + ": " + what};
}

bool is_text(const InTarget& t) {
    return t.kind == InTarget::String || t.kind == InTarget::Fixed || t.kind == InTarget::Char;
}

// Reads one field for `step` into `target`; false on a value that does not read.
bool read_value(RecordReader& in, const Step& step, const InTarget& target, std::string_view format) {
    if (step.kind == StepKind::Chars) {
        if (!is_text(target)) mismatch(format, "A needs a text item");
        if (step.w < 0 && target.kind == InTarget::String) {
            store_text(target, in.rest());
        } else {
            const std::size_t w = step.w >= 0 ? static_cast<std::size_t>(step.w) : target.length;
            store_text(target, in.field(w, false));
        }
        return true;
    }
    if (is_text(target)) mismatch(format, "a numeric descriptor needs a numeric item");
    const std::string_view field = in.field(static_cast<std::size_t>(step.w), true);
    if (step.kind == StepKind::Int) {
        if (step.w == 0) return false;  // I0 has no width to read
        std::int64_t v = 0;
        if (!parse_integer(field, v)) return false;
        switch (target.kind) {
            case InTarget::Int8: return store_integer<std::int8_t>(target.address, v);
            case InTarget::Int16: return store_integer<std::int16_t>(target.address, v);
            case InTarget::Int32: return store_integer<std::int32_t>(target.address, v);
            case InTarget::Int64: return store_integer<std::int64_t>(target.address, v);
            default: mismatch(format, "I needs an integer item");
        }
    }
    switch (target.kind) {
        case InTarget::Single: return parse_real(field, step.d, *static_cast<float*>(target.address));
        case InTarget::Double: return parse_real(field, step.d, *static_cast<double*>(target.address));
        default: mismatch(format, "F, E and ES need a real item");
    }
}

}  // namespace

IoStatus read_with_format(std::string_view format, const std::function<bool(std::string&)>& next_record,
                          std::span<const InItem> items, bool comma_ends_field) {
    const std::shared_ptr<const Program> program = program_for(format);
    const std::vector<Step>& steps = program->steps;
    InCursor cursor(items);
    RecordReader in(next_record, comma_ends_field);
    if (!in.next()) return IoStatus::End;
    std::size_t at = 0;
    while (true) {
        if (at == steps.size()) {
            if (!cursor.more()) return IoStatus::Ok;
            if (!program->has_data) mismatch(format, "items left over but no edit descriptor takes them");
            if (!in.next()) return IoStatus::End;
            at = program->reversion;
            continue;
        }
        const Step& step = steps[at++];
        if (step.is_data()) {
            for (int r = 0; r < step.count; ++r) {
                if (!cursor.more()) return IoStatus::Ok;
                if (!read_value(in, step, cursor.next(), format)) return IoStatus::BadValue;
            }
            continue;
        }
        switch (step.kind) {
            case StepKind::Literal:
                mismatch(format, "quoted text cannot be read into");
            case StepKind::Skip:
                in.skip(static_cast<std::size_t>(step.count));
                break;
            case StepKind::NewRecord:
                for (int r = 0; r < step.count; ++r) {
                    if (!in.next()) return IoStatus::End;
                }
                break;
            case StepKind::Colon:
                if (!cursor.more()) return IoStatus::Ok;
                break;
            default:
                break;
        }
    }
}

IoStatus read_items(std::string_view format, const std::function<bool(std::string&)>& next_record,
                    std::span<const InItem> items) {
    return read_with_format(format, next_record, items, true);
}

}  // namespace platform::fmt

namespace platform {

IoStatus try_read_fmt_text(std::span<const std::string> records, std::string_view format,
                           std::span<const InItem> items) {
    std::size_t next = 0;
    const std::function<bool(std::string&)> source = [&](std::string& record) {
        if (next >= records.size()) return false;
        record = records[next++];
        return true;
    };
    // Text held in memory is read as an internal file: a comma is data there.
    return fmt::read_with_format(format, source, items, false);
}

}  // namespace platform
