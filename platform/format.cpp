// Formatted and list-directed writes: the records a Fortran WRITE with the
// same format and items would produce, byte for byte as gfortran writes them.
#include "platform/format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/format_program.h"
#include "platform/format_values.h"

namespace platform::fmt {

namespace {

// A record being written.  Positioning with X is only remembered until
// something is written after it, so X at the end of a record adds nothing.
struct RecordWriter {
    // Finished records in order; end_record moves each current line here, and this vector becomes
    // the result of format_items.
    std::vector<std::string> records;
    std::string current;
    // Blanks owed by X steps. They reach current only when put flushes them, and end_record drops
    // any still owed.
    std::size_t pending_blanks = 0;

    void put(std::string_view s) {
        if (pending_blanks > 0) {
            current.append(pending_blanks, ' ');
            pending_blanks = 0;
        }
        current.append(s);
    }
    // Goes through put first so owed X blanks land before the padding. With n 0, owed blanks stay
    // pending.
    void put_blanks(std::size_t n) {
        if (n > 0) put(std::string_view());
        current.append(n, ' ');
    }
    void end_record() {
        records.push_back(std::move(current));
        current.clear();
        // Clearing owed blanks here is what makes X at the end of a record add nothing.
        pending_blanks = 0;
    }
};

// Flushes owed blanks first, as any output does, then fills all w columns with asterisks.
void put_asterisks(RecordWriter& out, int w) {
    out.put(std::string_view());
    out.current.append(static_cast<std::size_t>(w), '*');
}

// Right-justifies `body` in a field of width w (w 0: exactly as wide as the
// body).  A body too wide fills the field with asterisks or, when widening,
// gets its own wider field with one blank before it.
void put_field(RecordWriter& out, int w, std::string_view body, bool may_widen, Overflow overflow) {
    const auto width = static_cast<std::size_t>(w);
    // Width 0 means minimal width: the body is written as it is, with no padding and never
    // asterisks.
    if (w == 0) {
        out.put(body);
    } else if (body.size() <= width) {
        out.put_blanks(width - body.size());
        out.put(body);
    } else if (may_widen && overflow == Overflow::Widen) {
        out.put_blanks(1);
        out.put(body);
    } else {
        put_asterisks(out, w);
    }
}

void write_integer(RecordWriter& out, const Step& step, std::int64_t v, Overflow overflow) {
    const bool negative = v < 0;
    // Negating in unsigned arithmetic keeps the most negative int64 representable:
    // -9223372036854775808 gives magnitude 9223372036854775808, and 24 bytes hold its 19 digits.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    char digits[24];
    char* digits_end = digits;
    // Iw.0 writes a zero as an all-blank field.
    if (!(step.m == 0 && magnitude == 0)) digits_end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
    const auto count = static_cast<int>(digits_end - digits);
    std::string body;
    body.reserve(24);
    if (negative) body += '-';
    // m is the minimum digit count, zero padded after the sign: I6.3 of -5 builds "-005" and
    // writes "  -005".
    if (step.m > count) body.append(static_cast<std::size_t>(step.m - count), '0');
    body.append(digits, digits_end);
    put_field(out, step.w, body, true, overflow);
}

// Infinity and NaN as gfortran writes them in a numeric field.
void write_special(RecordWriter& out, int w, double v) {
    std::string_view body;
    if (std::isnan(v)) {
        body = "NaN";
    } else if (std::signbit(v)) {
        // The long spelling is used only when the field holds it: F8.2 of minus infinity gives "
        // -Inf", and w 9 gives "-Infinity". These are never widened, so F3.1 gives "***".
        body = w >= 9 ? "-Infinity" : "-Inf";
    } else {
        body = w >= 8 ? "Infinity" : "Inf";
    }
    put_field(out, w, body, false, Overflow::Asterisks);
}

// Digits of |v| by the C library's exact conversion; `precision` digits after
// the point.  The buffer holds up to 309 integer digits and the decimals.
struct Digits {
    // Holds fixed text of up to 309 integer digits, the point and 80 decimals; larger precisions
    // use heap sized precision plus 330. text points into this object's own buffer, so it is valid
    // only while this object lives and stays in place.
    char stack[400];
    std::string heap;
    std::string_view text;

    Digits(double magnitude, std::chars_format form, int precision) {
        char* begin = stack;
        char* end = stack + sizeof stack;
        if (precision > 80) {
            heap.resize(static_cast<std::size_t>(precision) + 330);
            begin = heap.data();
            end = begin + heap.size();
        }
        auto result = std::to_chars(begin, end, magnitude, form, precision);
        text = std::string_view(begin, static_cast<std::size_t>(result.ptr - begin));
    }
};

// The first `significant` decimal digits of a positive magnitude, correctly
// rounded, and the decimal exponent of the first one (1.5 gives "15", 0).
struct Significand {
    std::string digits;
    int exponent = 0;

    Significand(double magnitude, int significant) {
        // One conversion with significant-1 decimals gives both the rounded digits and the
        // exponent: 1234.6 with 3 gives "1.23e+03", so "123" and 3. A carry can move the exponent:
        // 9.99 with 2 gives "1.0e+01", so "10" and 1.
        Digits text(magnitude, std::chars_format::scientific, significant - 1);
        const std::size_t e_at = text.text.find('e');
        digits.reserve(static_cast<std::size_t>(significant));
        for (std::size_t i = 0; i < e_at; ++i) {
            if (text.text[i] != '.') digits += text.text[i];
        }
        // Steps past a '+', which from_chars does not accept, but leaves a '-' for it to parse.
        const char* from = text.text.data() + e_at + (text.text[e_at + 1] == '+' ? 2 : 1);
        std::from_chars(from, text.text.data() + text.text.size(), exponent);
    }
};

// Appends "E+dd"-style exponent digits, zero padded to `width`.
void append_exponent_digits(std::string& body, int exponent, int width) {
    // The sign is always written and digits are never cut: -5 at width 2 gives "-05", and 123 at
    // width 2 gives "+123".
    body += exponent < 0 ? '-' : '+';
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, std::abs(exponent)).ptr;
    const auto written = static_cast<int>(end - digits);
    if (width > written) body.append(static_cast<std::size_t>(width - written), '0');
    body.append(digits, end);
}

void write_fixed(RecordWriter& out, const Step& step, double v, Overflow overflow) {
    if (!std::isfinite(v)) return write_special(out, step.w, v);
    // to_chars rounds to d decimals. The sign comes from signbit, so -0.0 and negatives that round
    // to zero keep a minus: F5.2 of -0.001 gives "-0.00".
    Digits digits(std::fabs(v), std::chars_format::fixed, step.d);
    std::string body;
    body.reserve(digits.text.size() + 3);
    if (std::signbit(v)) body += '-';
    std::string_view number = digits.text;
    // The zero before the point is optional: it goes when the field is
    // otherwise too narrow (never when it is the only digit).
    if (number.size() > 1 && number[0] == '0' && number[1] == '.' &&
        body.size() + number.size() > static_cast<std::size_t>(step.w)) {
        // Example: F4.2 of -0.5 builds "-0.50", which is 5 wide, so "-.50" is written. With w 0
        // every body counts as too wide, so F0.2 of 0.5 gives ".50".
        number.remove_prefix(1);
    }
    body += number;
    // Precision 0 makes to_chars print no point, so F4.0 of 2.6 becomes "3" plus this point,
    // written "  3.".
    if (step.d == 0) body += '.';
    put_field(out, step.w, body, true, overflow);
}

void write_exponential(RecordWriter& out, const Step& step, double v, Overflow overflow) {
    if (!std::isfinite(v)) return write_special(out, step.w, v);
    // ES writes one digit, the point, then d digits, with the exponent as found. E writes "0."
    // then d digits, so its exponent is one higher: E10.3 of 1234.6 gives " 0.123E+04", and ES10.3
    // gives " 1.235E+03".
    const bool scientific = step.kind == StepKind::Sci;
    const int significant = scientific ? step.d + 1 : step.d;
    const double magnitude = std::fabs(v);
    std::string mantissa;  // the significant digits
    int exponent = 0;
    if (magnitude == 0.0) {
        // Zero gets all-zero digits with exponent 0: E10.3 of 0 gives " 0.000E+00".
        mantissa.assign(static_cast<std::size_t>(significant), '0');
    } else {
        Significand split(magnitude, significant);
        mantissa = std::move(split.digits);
        exponent = scientific ? split.exponent : split.exponent + 1;
    }

    std::string body;
    body.reserve(mantissa.size() + 10);
    if (std::signbit(v)) body += '-';
    if (scientific) {
        body += mantissa[0];
        body += '.';
        body.append(mantissa, 1);
    } else {
        body += "0.";
        body += mantissa;
    }
    const int abs_exponent = std::abs(exponent);
    int exp_width = step.e;
    if (step.e > 0) {
        // limit is 10^e, and only e from 1 to 3 is checked against it: E12.3E2 with exponent 100
        // gives asterisks.
        int limit = 1;
        for (int i = 0; i < step.e && limit <= 1000; ++i) limit *= 10;
        if (step.e <= 3 && abs_exponent >= limit) return put_asterisks(out, step.w);
        body += 'E';
    } else if (abs_exponent <= 99) {
        exp_width = 2;
        body += 'E';
    } else if (abs_exponent <= 999) {
        exp_width = 3;
    } else {
        return put_asterisks(out, step.w);
    }
    append_exponent_digits(body, exponent, exp_width);
    // Only E has the optional zero, and it goes only when the body is over w. find reaches it
    // after any minus sign.
    if (!scientific && body.size() > static_cast<std::size_t>(step.w)) {
        body.erase(body.find("0."), 1);  // the optional leading zero
    }
    put_field(out, step.w, body, true, overflow);
}

void write_chars(RecordWriter& out, const Step& step, std::string_view text) {
    // A negative width stands for A with no width: the whole text is written.
    if (step.w < 0) return out.put(text);
    const auto width = static_cast<std::size_t>(step.w);
    // Text that is too long keeps its leftmost w characters (A2 of "abcd" gives "ab"). Text that
    // is too short is right-justified (A5 of "ab" gives "   ab").
    if (text.size() >= width) return out.put(text.substr(0, width));
    out.put_blanks(width - text.size());
    out.put(text);
}

[[noreturn]] void mismatch(std::string_view format, const char* what) {
    throw FormatError{std::string("format ") + std::string(format) + ": " + what};
}

void write_value(RecordWriter& out, const Step& step, const OutValue& value, std::string_view format,
                 Overflow overflow) {
    // Each data descriptor checks the item kind and throws FormatError on a mismatch. Single and
    // Double both read value.real. Non-data kinds write nothing.
    switch (step.kind) {
        case StepKind::Int:
            if (value.kind != OutValue::Integer) mismatch(format, "I needs an integer item");
            return write_integer(out, step, value.integer, overflow);
        case StepKind::Fixed:
            if (value.kind != OutValue::Single && value.kind != OutValue::Double) {
                mismatch(format, "F needs a real item");
            }
            return write_fixed(out, step, value.real, overflow);
        case StepKind::Exp:
        case StepKind::Sci:
            if (value.kind != OutValue::Single && value.kind != OutValue::Double) {
                mismatch(format, "E needs a real item");
            }
            return write_exponential(out, step, value.real, overflow);
        case StepKind::Chars:
            if (value.kind != OutValue::Text) mismatch(format, "A needs a text item");
            return write_chars(out, step, value.text);
        default:
            return;
    }
}

// ---- List-directed layout --------------------------------------------------

// gfortran writes a list-directed real like a G edit with 9 (single) or 17
// (double) significant digits: a fixed form for magnitudes from 0.1 to below
// 10^digits, padded on the right where an exponent would stand, otherwise a
// scientific form with 2 (single) or 3 (double) exponent digits.
void list_real(std::string& line, double v, bool single) {
    const int significant = single ? 9 : 17;
    const std::size_t width = single ? 16 : 25;
    const std::size_t exponent_room = single ? 4 : 5;
    std::string body;
    // NaN is kept unsigned. -0.0 gets the minus and is written "-0.00000000" in single.
    if (std::signbit(v) && !std::isnan(v)) body += '-';
    bool fixed_form = false;
    if (std::isnan(v)) {
        body = "NaN";
    } else if (std::isinf(v)) {
        body += "Infinity";
    } else if (v == 0.0) {
        fixed_form = true;
        body += "0.";
        body.append(static_cast<std::size_t>(significant - 1), '0');
    } else {
        Significand split(std::fabs(v), significant);
        const std::string& mantissa = split.digits;
        const int exponent = split.exponent;
        // The fixed form covers rounded magnitudes from 0.1 to below 10^significant. Exponent -1
        // puts "0." before all digits; otherwise the point follows exponent+1 digits.
        fixed_form = exponent >= -1 && exponent < significant;
        if (fixed_form && exponent == -1) {
            body += "0.";
            body += mantissa;
        } else if (fixed_form) {
            body.append(mantissa, 0, static_cast<std::size_t>(exponent) + 1);
            body += '.';
            body.append(mantissa, static_cast<std::size_t>(exponent) + 1);
        } else {
            body += mantissa[0];
            body += '.';
            body.append(mantissa, 1);
            body += 'E';
            append_exponent_digits(body, exponent, single ? 2 : 3);
        }
    }
    // A fixed body is right-justified in width minus exponent_room, then exponent_room blanks
    // follow, so both forms end in the same column. Single 1.5 gives "  1.50000000    " and 1e-5
    // gives "  1.00000000E-05". A body wider than its field is written without padding.
    const std::size_t field = fixed_form ? width - exponent_room : width;
    if (body.size() < field) line.append(field - body.size(), ' ');
    line += body;
    if (fixed_form) line.append(exponent_room, ' ');
}

}  // namespace

Formatted format_items(std::string_view format, std::span<const OutItem> items, Overflow overflow) {
    // at walks the parsed steps, and cursor hands out the items in order across every pass over
    // the format.
    const std::shared_ptr<const Program> program = program_for(format);
    const std::vector<Step>& steps = program->steps;
    OutCursor cursor(items);
    RecordWriter out;
    Formatted result;
    std::size_t at = 0;
    while (true) {
        // With the steps used up, the loop stops if no items remain. Otherwise a new record starts
        // at program->reversion. Without data descriptors this throws, since another pass would
        // take no item.
        if (at == steps.size()) {
            if (!cursor.more()) break;
            if (!program->has_data) mismatch(format, "items left over but no edit descriptor takes them");
            out.end_record();
            at = program->reversion;
            continue;
        }
        const Step& step = steps[at++];
        if (step.is_data()) {
            for (int r = 0; r < step.count; ++r) {
                // Running out of items ends the format at the next data descriptor. What comes
                // before it is written, what comes after is not: (I3,'x',I3) with the single item
                // 7 gives "  7x".
                if (!cursor.more()) goto done;
                write_value(out, step, cursor.next(), format, overflow);
            }
            continue;
        }
        switch (step.kind) {
            case StepKind::Literal:
                out.put(step.text);
                break;
            case StepKind::Skip:
                // X only adds owed blanks; they appear only if something follows in the same
                // record.
                out.pending_blanks += static_cast<std::size_t>(step.count);
                break;
            case StepKind::NewRecord:
                // Each slash ends a record. Since the last record is ended after done, (I3,/) with
                // one item gives "  7" and then an empty record.
                for (int r = 0; r < step.count; ++r) out.end_record();
                break;
            case StepKind::Colon:
                if (!cursor.more()) goto done;
                break;
            case StepKind::OpenEnd:
                // Only flagged in the result; the records are not changed.
                result.open_end = true;
                break;
            default:
                break;
        }
    }
done:
    // The last record is always ended, so a format that writes nothing still yields one empty
    // record.
    out.end_record();
    result.records = std::move(out.records);
    return result;
}

std::string list_directed(std::span<const OutItem> items) {
    OutCursor cursor(items);
    std::string line;
    bool after_text = false;
    while (cursor.more()) {
        const OutValue value = cursor.next();
        // Every item is preceded by one blank, except a text that follows a
        // text: consecutive texts are joined.
        if (!(value.kind == OutValue::Text && after_text)) line += ' ';
        after_text = value.kind == OutValue::Text;
        switch (value.kind) {
            case OutValue::Integer: {
                char digits[24];
                auto end = std::to_chars(digits, digits + sizeof digits, value.integer).ptr;
                const auto size = static_cast<std::size_t>(end - digits);
                // Right-justified in 11 columns, or 20 when wide, after the item's blank: 42
                // becomes ten blanks and then "42".
                const std::size_t width = value.wide ? 20 : 11;
                if (size < width) line.append(width - size, ' ');
                line.append(digits, end);
                break;
            }
            case OutValue::Single:
                list_real(line, value.real, true);
                break;
            case OutValue::Double:
                list_real(line, value.real, false);
                break;
            case OutValue::Text:
                line += value.text;
                break;
        }
    }
    return line;
}

}  // namespace platform::fmt

namespace platform {

std::vector<std::string> format_records(std::string_view format, std::span<const OutItem> items,
                                        std::size_t record_length, Overflow overflow) {
    fmt::Formatted formatted = fmt::format_items(format, items, overflow);
    // A record_length of 0 leaves the records as formatted. Otherwise each record must fit and is
    // padded with blanks to exactly record_length: 8 turns "abc" into "abc     ".
    if (record_length > 0) {
        for (std::string& record : formatted.records) {
            if (record.size() > record_length) {
                throw fmt::FormatError{"format " + std::string(format) + ": record of " +
                                       std::to_string(record.size()) + " characters exceeds the buffer length " +
                                       std::to_string(record_length)};
            }
            record.resize(record_length, ' ');
        }
    }
    return std::move(formatted.records);
}

}  // namespace platform
