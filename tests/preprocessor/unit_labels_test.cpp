// The unit labels of the plot texts from the five codes of UNIT.DAT.
#include <gtest/gtest.h>

#include <string>

#include "preprocessor/unit_labels.h"
#include "tests/support/temp_run.h"

namespace {

// Holds one case per ending of UNIT.DAT, with the expected labels including their padding blanks.
struct UnitCase {
    const char* name;
    std::string codes;  // what follows the fifteen lines of text
    std::string length, time, temperature;
};
void PrintTo(const UnitCase& c, std::ostream* os) { *os << c.name; }

class ReadUnit : public ::testing::TestWithParam<UnitCase> {};

TEST_P(ReadUnit, SetsTheLengthTimeAndTemperatureLabels) {
    const UnitCase& c = GetParam();
    testsupport::TempRun run;
    std::string text;
    for (int line = 1; line <= 15; ++line) text += line == 5 ? std::string(90, 'T') + "\n" : "1 2 3 4 5\n";
    run.write(run.data_dir() / "UNIT.DAT", text + c.codes + "\n");
    kurvo::UNITL.length = "??";  // a previous run's labels do not survive
    kurvo::READ_UNIT();
    EXPECT_EQ(kurvo::UNITL.length, c.length);
    EXPECT_EQ(kurvo::UNITL.time, c.time);
    EXPECT_EQ(kurvo::UNITL.temperature, c.temperature);
}

// The labels follow the second, third and fifth codes, read across records with blank records
// passed over. Mixed "1 2 3 1 4" gives " m", "(hr) " and "(K)  ", and OverSeveralRecords reads 9,
// 4, 1, 0, 2 to give ft, sec and F. Whole reals such as 2.0 count, but 0, 5 or 2.5 leave their
// label blank.
INSTANTIATE_TEST_SUITE_P(
    Codes, ReadUnit,
    ::testing::Values(UnitCase{"Ones", "1 1 1 1 1", "cm", "(sec)", "(o C)"},
                      UnitCase{"Twos", "2 2 2 2 2", " m", "(min)", "(o F)"},
                      UnitCase{"Threes", "3 3 3 3 3", "in", "(hr) ", "(o R)"},
                      UnitCase{"Fours", "4 4 4 4 4", "ft", "(day)", "(K)  "},
                      UnitCase{"Mixed", "1 2 3 1 4", " m", "(hr) ", "(K)  "},
                      UnitCase{"RealCodes", "7.5 1.0 2.0 -3 3.0", "cm", "(min)", "(o R)"},
                      UnitCase{"OverSeveralRecords", "9\n4\n\n1 0\n2", "ft", "(sec)", "(o F)"},
                      UnitCase{"OutsideOneToFourStaysBlank", "1 0 5 1 2.5", "  ", "     ", "     "}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
