// Formatted and list-directed writes: the behaviours callers rely on, so a
// fault shows here even where the gfortran oracle cannot reach (the
// no-line-end control, widened fields, arrays, errors, in-memory records).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/format.h"
#include "platform/io.h"

namespace {

using platform::OutItem;
using platform::Overflow;
namespace fmt = platform::fmt;

// Helper that runs format_items and keeps only the records, dropping the open_end flag; overflow
// defaults to Asterisks, so a test must pass Widen to see widened fields.
std::vector<std::string> records(std::string_view format, std::vector<OutItem> items,
                                 Overflow overflow = Overflow::Asterisks) {
    return fmt::format_items(format, items, overflow).records;
}

// One table row: a format string, the items fed to it in order, and the exact records expected,
// one string per record with no line terminator.
struct LineCase {
    const char* format;
    std::vector<OutItem> items;
    std::vector<std::string> expected;
};

TEST(FormatWrite, RecordsFromFormats) {
    const float inf = std::numeric_limits<float>::infinity();
    // Worked cases: 123456 under I5 needs six columns, so the field becomes five asterisks;
    // "(2I3)" with three items reuses the format, so 3 opens a second record; "(I5,1X,I5)" with
    // one item stops at the second I5, so 1X adds nothing; a trailing 3X is dropped but a leading
    // one kept; A5 right-aligns "abc" and A2 keeps "ab"; blanks inside the format are ignored.
    const std::vector<LineCase> cases = {
        {"(2I5,2F10.2)", {1, 22, 3.5, -0.25f}, {"    1   22      3.50     -0.25"}},
        {"(' Pass ',F4.0)", {3.0f}, {" Pass   3."}},
        {"(I0,A)", {42, std::string_view(" nodes")}, {"42 nodes"}},
        {"(I5)", {std::int64_t{123456}}, {"*****"}},
        {"(F5.2,F5.2)", {0.125, -0.0}, {" 0.12-0.00"}},
        {"(E12.5,ES12.5)", {9.9999999, 12345.678}, {" 0.10000E+02 1.23457E+04"}},
        {"(E13.6)", {1e100}, {" 0.100000+101"}},
        {"(F8.3,F8.3,E12.5,F2.0)", {inf, -inf, std::nan(""), inf}, {"Infinity    -Inf         NaN**"}},
        {"(2I3)", {1, 2, 3}, {"  1  2", "  3"}},
        {"(I5,1X,I5)", {1}, {"    1"}},
        {"(I5,'x',/,I5)", {1}, {"    1x", ""}},
        {"(/,' DATIN:',/,' MBAND =',I3)", {7}, {"", " DATIN:", " MBAND =  7"}},
        {"('a',3X)", {}, {"a"}},
        {"(3X,'a')", {}, {"   a"}},
        {"(A5,A2,A)", {std::string_view("abc"), std::string_view("abc"), std::string_view("")}, {"  abcab"}},
        {"('It''s ',A)", {std::string_view("ok")}, {"It's ok"}},
        {"(i3 , 2 x, f 5 . 1)", {1, 2.5}, {"  1    2.5"}},
    };
    // All rows share one assertion, so streaming the format string into it names the row that
    // failed.
    for (const LineCase& c : cases) {
        EXPECT_EQ(records(c.format, c.items), c.expected) << c.format;
    }
}

TEST(FormatWrite, ArraysAreTakenApartInOrder) {
    const std::vector<std::int32_t> ints{1, 2, 3, 4, 5};
    const std::vector<double> reals{1.5, 2.5};
    const std::vector<float> singles{0.1f};
    const std::vector<char> chars{'a', 'b', ' ', 'c'};
    const std::vector<std::string> texts{"one", "two"};
    const std::vector<std::int16_t> shorts{-7, 8};
    // A span is taken apart element by element as if each were its own item; "(10I3)" has ten
    // descriptors but only five elements, so the record ends after the fifth with no padding.
    EXPECT_EQ(records("(10I3)", {std::span<const std::int32_t>(ints)}), std::vector<std::string>{"  1  2  3  4  5"});
    // Each char fills one A1 field, the blank included, and output stops when the elements run
    // out, well short of 132.
    EXPECT_EQ(records("(132A1)", {std::span<const char>(chars)}), std::vector<std::string>{"ab c"});
    EXPECT_EQ(records("(A,'|',A)", {std::span<const std::string>(texts)}), std::vector<std::string>{"one|two"});
    // Scalars and spans of four element types are consumed as one sequence; 0.1f under F12.9
    // prints as 0.100000001, the single-precision value widened.
    EXPECT_EQ(records("(I2,2F5.1,F12.9,2I3)", {0, std::span<const double>(reals), std::span<const float>(singles),
                                               std::span<const std::int16_t>(shorts)}),
              std::vector<std::string>{" 0  1.5  2.5 0.100000001 -7  8"});
    // An empty array contributes nothing.
    EXPECT_EQ(records("(I3,I3)", {std::span<const std::int32_t>(), 4}), std::vector<std::string>{"  4"});
}

TEST(FormatWrite, BackslashLeavesTheRecordOpen) {
    // The doubled backslash in the C++ literal is a single backslash in the format; the record is
    // kept, trailing blank included, and open_end is set so no line end follows it.
    const auto open = fmt::format_items("(A\\)", std::vector<OutItem>{std::string_view("Enter: ")},
                                        Overflow::Asterisks);
    EXPECT_TRUE(open.open_end);
    EXPECT_EQ(open.records, std::vector<std::string>{"Enter: "});
    // A trailing $ has the same effect as the backslash.
    const auto dollar = fmt::format_items("(A,$)", std::vector<OutItem>{std::string_view("x")}, Overflow::Asterisks);
    EXPECT_TRUE(dollar.open_end);
    EXPECT_FALSE(fmt::format_items("(A)", std::vector<OutItem>{std::string_view("x")}, Overflow::Asterisks).open_end);
}

TEST(FormatWrite, WidenGivesAnIntegerThatDoesNotFitItsOwnField) {
    // Under Widen an overflowing value is written in as many columns as it needs plus a leading
    // blank: 123456 under I5 becomes " 123456"; the next field is unaffected.
    EXPECT_EQ(records("(2I5)", {123456, 7}, Overflow::Widen), std::vector<std::string>{" 123456    7"});
    EXPECT_EQ(records("(I3)", {-1000}, Overflow::Widen), std::vector<std::string>{" -1000"});
    // A value that fits its field exactly is not widened: 12345 under I5 stays five columns.
    EXPECT_EQ(records("(I5)", {12345}, Overflow::Widen), std::vector<std::string>{"12345"});
    EXPECT_EQ(records("(F6.2)", {12345.5}, Overflow::Widen), std::vector<std::string>{" 12345.50"});
    // The widened E field drops the leading zero of the mantissa, giving " -.10E+01".
    EXPECT_EQ(records("(E7.2)", {-1.0}, Overflow::Widen), std::vector<std::string>{" -.10E+01"});
    // The same input without Widen fills only the overflowing field with asterisks.
    EXPECT_EQ(records("(2I5)", {123456, 7}), std::vector<std::string>{"*****    7"});
}

TEST(FormatWrite, MalformedFormatsAndMismatchedItemsAreErrors) {
    // Each string must be rejected: missing or extra parentheses, an unknown letter, F without
    // decimals, zero counts or widths, a repeat count on a literal, a huge width, deep repeat
    // nesting, and the T and P descriptors.
    for (const char* bad : {"", "I5", "(I5", "(I5))", "(Q5)", "(F5)", "(F.2)", "(E12.0)", "('abc)", "(,I5)",
                            "(I5,)", "(I5,,I5)", "(0I5)", "(A0)", "(2'x')", "(I99999999)", "(E12.5E0)",
                            "(1000(1000(I5)))", "(T5,I2)", "(1P,E12.5)"}) {
        EXPECT_THROW(records(bad, {1}), fmt::FormatError) << bad;
    }
    EXPECT_THROW(records("(I5)", {1.5}), fmt::FormatError);
    EXPECT_THROW(records("(F5.1)", {1}), fmt::FormatError);
    EXPECT_THROW(records("(A)", {1}), fmt::FormatError);
    EXPECT_THROW(records("(I5)", {std::string_view("x")}), fmt::FormatError);
    // Items left over with no descriptor to take them would loop for ever.
    EXPECT_THROW(records("('x')", {1}), fmt::FormatError);
    // After I5 takes 1, the second item meets only the group ('x'), which takes no item, so it is
    // an error rather than an endless loop.
    EXPECT_THROW(records("(I5,('x'))", {1, 2}), fmt::FormatError);
    // With no items, a format without data descriptors is valid.
    EXPECT_NO_THROW(records("('x')", {}));
}

TEST(FormatWrite, ListDirectedLayout) {
    const std::vector<std::int32_t> ints{1, 2};
    // Layout rules shown: an empty list gives an empty record; int32 takes twelve columns and
    // int64 twenty-one; text items run together with no separator; floats show nine digits,
    // doubles seventeen, and very large or small values use an exponent, three digits wide for a
    // double.
    const std::vector<std::pair<std::vector<OutItem>, std::string>> cases = {
        {{}, ""},
        {{0}, "           0"},
        {{std::int64_t{5}}, "                    5"},
        {{std::string_view("Time = "), 0.25f, std::string_view(" s")}, " Time =   0.250000000      s"},
        {{std::string_view("a"), std::string_view("b")}, " ab"},
        {{1.0}, "   1.0000000000000000     "},
        {{1e10f, -1e-5}, "   1.00000000E+10  -1.0000000000000001E-005"},
        {{std::span<const std::int32_t>(ints)}, "           1           2"},
    };
    // Each pair is unpacked into the items and the one record they must give.
    for (const auto& [items, expected] : cases) EXPECT_EQ(fmt::list_directed(items), expected);
}

TEST(FormatWrite, InMemoryRecordsArePaddedToTheirLength) {
    const std::vector<OutItem> items{1, 2};
    // The third argument is the record length: each record is padded with blanks to five columns.
    EXPECT_EQ(platform::format_records("(I3,/,I3)", items, 5), (std::vector<std::string>{"  1  ", "  2  "}));
    // Without a length the records keep their natural width.
    EXPECT_EQ(platform::format_records("(I3,/,I3)", items), (std::vector<std::string>{"  1", "  2"}));
    // "(2I3)" makes six columns, more than the length five, so it throws.
    EXPECT_THROW(platform::format_records("(2I3)", items, 5), fmt::FormatError);
    // format_line takes its items as arguments and returns the single record.
    EXPECT_EQ(platform::format_line("(A,F6.2)", "T=", 1.5), "T=  1.50");
}

}  // namespace
