// Formatted reads: what callers rely on beyond the gfortran oracle's reach
// (whole-record texts, arrays, narrow integer kinds, record counting, errors).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/format.h"
#include "platform/io.h"

namespace {

using platform::InItem;
using platform::IoStatus;
namespace fmt = platform::fmt;

// Reads `format` from `records`, counting how many records the read asked for.
IoStatus read(std::string_view format, const std::vector<std::string>& records, std::vector<InItem> items,
              std::size_t* asked = nullptr) {
    // next counts the records handed to the reader; the callback returns false once they run out,
    // which the tests below expect to surface as IoStatus::End.
    std::size_t next = 0;
    const IoStatus status = fmt::read_items(
        format,
        [&](std::string& record) {
            if (next >= records.size()) return false;
            record = records[next++];
            return true;
        },
        items);
    if (asked != nullptr) *asked = next;
    return status;
}

TEST(FormatRead, NumbersByFortranInputRules) {
    std::int32_t a = 0, b = 0;
    double x = 0, y = 0;
    float z = 0;
    // Blanks inside numeric fields are ignored, so " 2  3" reads as 23; "12345" under F10.2 has no
    // point, so the .2 places one and gives 123.45, while the explicit exponent in "1.5E2"
    // overrides the .2 and gives 150.
    ASSERT_EQ(read("(2I5,2F10.2,F5.1)", {"    1 2  3     12345    1.5E2  2.5"}, {&a, &b, &x, &y, &z}), IoStatus::Ok);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 23);
    EXPECT_DOUBLE_EQ(x, 123.45);
    EXPECT_DOUBLE_EQ(y, 150.0);
    EXPECT_FLOAT_EQ(z, 2.5f);
    // A short record reads as blanks: zeros.
    ASSERT_EQ(read("(2I5,F10.2)", {"    7"}, {&a, &b, &x}), IoStatus::Ok);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(x, 0.0);
}

TEST(FormatRead, TextsByCharacterVariableRules) {
    std::string fixed, rest, wide;
    // A8 into a 5-character text keeps the rightmost 5 of the 8 characters, and a bare A into a
    // std::string takes the rest of the record, blanks included.
    ASSERT_EQ(read("(A8,A)", {"abcdefgh the rest  "}, {platform::text(fixed, 5), &rest}), IoStatus::Ok);
    EXPECT_EQ(fixed, "defgh");
    EXPECT_EQ(rest, " the rest  ");
    // Narrower fields are padded on the right with blanks. Only "de" is left for A6, so the short
    // record pads it to six characters.
    ASSERT_EQ(read("(A3,A6)", {"abcde"}, {platform::text(fixed, 5), &wide}), IoStatus::Ok);
    EXPECT_EQ(fixed, "abc  ");
    EXPECT_EQ(wide, "de    ");
    ASSERT_EQ(read("(A)", {"abc"}, {platform::text(fixed, 5)}), IoStatus::Ok);
    EXPECT_EQ(fixed, "abc  ");
    ASSERT_EQ(read("(A)", {""}, {&rest}), IoStatus::Ok);
    EXPECT_EQ(rest, "");
}

TEST(FormatRead, ArraysAndNarrowIntegers) {
    std::vector<char> line(8, '?');
    // The format stops once the 8-element span is filled, long before 80 items, and the record's
    // missing columns read as blanks.
    ASSERT_EQ(read("(80A1)", {"abc"}, {std::span<char>(line)}), IoStatus::Ok);
    EXPECT_EQ(std::string(line.begin(), line.end()), "abc     ");
    std::vector<std::int32_t> ints(5, -1);
    // Each time the format is reused, a new record starts; five integers at two per record need
    // all three records.
    ASSERT_EQ(read("(2I3)", {"  1  2", "  3  4", "  5"}, {std::span<std::int32_t>(ints)}), IoStatus::Ok);
    EXPECT_EQ(ints, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    std::int8_t small = 0;
    std::int16_t mid = 0;
    // "-128" fills the I4 field. Only "32767" is left for I6, so the field is padded and still
    // reads 32767.
    ASSERT_EQ(read("(I4,I6)", {"-12832767"}, {&small, &mid}), IoStatus::Ok);
    EXPECT_EQ(small, -128);
    EXPECT_EQ(mid, 32767);
    // 128 does not fit std::int8_t and is rejected rather than wrapped.
    EXPECT_EQ(read("(I4)", {" 128"}, {&small}), IoStatus::BadValue);
    std::vector<double> reals(3, -1);
    // The third field lies past the record's end, so it reads as blanks and gives 0.0.
    ASSERT_EQ(read("(7F10.2)", {"      1.25       2.5"}, {std::span<double>(reals)}), IoStatus::Ok);
    EXPECT_EQ(reals, (std::vector<double>{1.25, 2.5, 0.0}));
}

TEST(FormatRead, RecordsAskedForAndStatus) {
    std::int32_t a = -1, b = -1;
    std::size_t asked = 0;
    EXPECT_EQ(read("(I5)", {"1", "2"}, {}, &asked), IoStatus::Ok);
    EXPECT_EQ(asked, 1u);  // a read of nothing still takes one record
    // The slash moves to the second record, so b reads "2" and the third record is never asked
    // for.
    EXPECT_EQ(read("(I2,/,I2)", {"1", "2", "3"}, {&a, &b}, &asked), IoStatus::Ok);
    EXPECT_EQ(asked, 2u);
    EXPECT_EQ(b, 2);
    // A slash after the last item still passes its record, as gfortran does.
    EXPECT_EQ(read("(I2,/)", {"1", "2", "3"}, {&a}, &asked), IoStatus::Ok);
    EXPECT_EQ(asked, 2u);
    // The first item is stored before the missing second record ends the read.
    EXPECT_EQ(read("(I2,/,I2)", {"5"}, {&a, &b}), IoStatus::End);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(read("(I2)", {}, {&a}), IoStatus::End);
    // A decimal point in an integer field and a letter in a real field are both value errors.
    EXPECT_EQ(read("(I5)", {"  1.5"}, {&a}), IoStatus::BadValue);
    double x = 0;
    EXPECT_EQ(read("(F5.1)", {"  1x5"}, {&x}), IoStatus::BadValue);
}

TEST(FormatRead, MismatchedItemsAndBadFormatsAreErrors) {
    std::int32_t a = 0;
    double x = 0;
    std::string s;
    // Mismatches between item type and edit descriptor, and malformed formats, throw instead of
    // returning a status.
    EXPECT_THROW(read("(A)", {"x"}, {&a}), fmt::FormatError);
    EXPECT_THROW(read("(I5)", {"1"}, {&s}), fmt::FormatError);
    EXPECT_THROW(read("(I5)", {"1"}, {&x}), fmt::FormatError);
    EXPECT_THROW(read("(F5.1)", {"1"}, {&a}), fmt::FormatError);
    EXPECT_THROW(read("(I5", {"1"}, {&a}), fmt::FormatError);
    EXPECT_THROW(read("('ab',I2)", {"ab 1"}, {&a}), fmt::FormatError);
}

TEST(FormatRead, TextHeldInMemory) {
    std::int32_t a = 0, b = 0;
    const std::string buffer = "   12   34";
    ASSERT_EQ(platform::read_fmt_from(buffer, "(2I5)", a, b), IoStatus::Ok);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 34);
    // A comma is data in memory, not a field end.
    EXPECT_EQ(platform::read_fmt_from(std::string("1,2"), "(2I5)", a, b), IoStatus::BadValue);
    const std::vector<std::string> lines{"  1", "  2"};
    std::vector<platform::InItem> items{&a, &b};
    ASSERT_EQ(platform::try_read_fmt_text(lines, "(I3)", items), IoStatus::Ok);
    EXPECT_EQ(b, 2);
    // Format reversion needs a second line for b, and the span offers only one.
    EXPECT_EQ(platform::try_read_fmt_text(std::span<const std::string>(lines.data(), 1), "(I3)", items),
              IoStatus::End);
}

}  // namespace
