// A value as the later programs read it back from the card deck, where the
// echo writes it "E12.5": the reader's own rounding to five significant
// digits against the record formatter and the free-format read the
// preprocessor and the solver use.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "platform/io.h"
#include "reader/echo_formats.h"

namespace {

float written_and_read_as_float(float value) {
    float read = 0.0f;
    EXPECT_EQ(platform::read_list_from(platform::format_line("(E12.5)", value), read), platform::IoStatus::Ok);
    return read;
}

double written_and_read_as_double(float value) {
    double read = 0.0;
    EXPECT_EQ(platform::read_list_from(platform::format_line("(E12.5)", value), read), platform::IoStatus::Ok);
    return read;
}

void expect_as_the_decks_carry_it(float value) {
    const float as_float = written_and_read_as_float(value);
    const double as_double = written_and_read_as_double(value);
    EXPECT_EQ(std::signbit(rzolt::deck_value(value)), std::signbit(as_float)) << value;
    EXPECT_EQ(rzolt::deck_value(value), as_float) << value;
    EXPECT_EQ(rzolt::solver_value(value), as_double) << value;
}

TEST(DeckValues, FiveSignificantDigitsAsTheEchoWritesThem) {
    const std::vector<float> chosen = {0.0f,      -0.0f,     1.0f,       -1.0f,     0.025f,    0.1f,
                                       0.123455f, 0.123465f, 1.234550f,  99999.5f,  1.0e-30f,  3.0e38f,
                                       -4.9975f,  1.0e-45f,  0.3333333f, 1000.015f, 12345.65f, -0.05f};
    for (const float value : chosen) expect_as_the_decks_carry_it(value);

    // Values at every scale, and the halfway cases of the fifth digit.
    std::mt19937 random(37);
    std::uniform_int_distribution<std::uint32_t> bits(0, 0x7f7fffffu);
    for (int k = 0; k < 20000; ++k) {
        std::uint32_t pattern = bits(random);
        if (k % 2 == 1) pattern |= 0x80000000u;
        float value = 0.0f;
        static_assert(sizeof value == sizeof pattern);
        std::memcpy(&value, &pattern, sizeof value);
        expect_as_the_decks_carry_it(value);
    }
    for (int digits = 10000; digits < 100000; digits += 7) {
        for (const float scale : {1.0e-3f, 1.0f, 1.0e4f}) {
            expect_as_the_decks_carry_it((static_cast<float>(digits) + 0.5f) * scale);
        }
    }
}

}  // namespace
