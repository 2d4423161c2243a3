// Result files of two runs of one model compared value by value: texts and
// integers exactly, reals to one unit in their last written digit.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_run.h"

namespace kurvotest {

// One written value: its text and, for a number, its value and the size of
// one unit in its last written digit.
struct Token {
    std::string text;
    bool number = false;
    double value = 0.0, last_digit = 0.0;
};

inline Token token_of(const std::string& text) {
    Token t{text};
    char* end = nullptr;
    t.value = std::strtod(text.c_str(), &end);
    t.number = end != text.c_str() && *end == '\0';
    if (!t.number) return t;
    const auto point = text.find('.');
    const auto exponent = text.find_first_of("Ee");
    if (point == std::string::npos) {
        t.last_digit = 1.0;  // an integer
    } else {
        const auto digits = (exponent == std::string::npos ? text.size() : exponent) - point - 1;
        const int power = exponent == std::string::npos ? 0 : std::atoi(text.c_str() + exponent + 1);
        t.last_digit = std::pow(10.0, power - static_cast<int>(digits));
    }
    return t;
}

// Compares two result files value by value.  The two runs solve the same
// equations with the nodes in different orders, so the band solver eliminates
// in a different order and the temperatures differ in their last binary
// places; a written value may therefore differ by one unit in its last
// written digit where the exact result lies near a rounding boundary, and no
// more.  Texts and integers (node and element numbers) must agree exactly.
// Returns the number of values that differ at all.
inline int compare_results(const std::string& name, const std::string& renumbered, const std::string& by_hand) {
    const auto a = testsupport::lines_of(renumbered), b = testsupport::lines_of(by_hand);
    EXPECT_EQ(a.size(), b.size()) << name;
    int differing = 0;
    for (std::size_t l = 0; l < std::min(a.size(), b.size()); ++l) {
        if (a[l] == b[l]) continue;
        std::istringstream sa(a[l]), sb(b[l]);
        std::vector<Token> ta, tb;
        for (std::string w; sa >> w;) ta.push_back(token_of(w));
        for (std::string w; sb >> w;) tb.push_back(token_of(w));
        if (ta.size() != tb.size()) {
            ADD_FAILURE() << name << " line " << l + 1 << ":\n" << a[l] << "\n" << b[l];
            continue;
        }
        for (std::size_t k = 0; k < ta.size(); ++k) {
            if (ta[k].text == tb[k].text) continue;
            ++differing;
            const bool close = ta[k].number && tb[k].number && ta[k].last_digit < 1.0 &&
                               std::abs(ta[k].value - tb[k].value) <=
                                   1.001 * std::max(ta[k].last_digit, tb[k].last_digit);
            EXPECT_TRUE(close) << name << " line " << l + 1 << ":\n" << a[l] << "\n" << b[l];
        }
    }
    return differing;
}

}  // namespace kurvotest
