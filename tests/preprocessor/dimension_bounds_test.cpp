// Counts of the dimension file that no model can fill are refused before an
// array is sized from them, and the element index never holds a material
// number its field cannot give back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/preprocessor/deck_fixture.h"
#include "tests/support/temp_run.h"

namespace {

using kurvotest::TestDeck;
using testsupport::read_file;
using testsupport::read_status;
using testsupport::RunResult;
using testsupport::TempRun;

RunResult run_kurvo(TempRun& run, const TestDeck& deck, const std::string& dimensions) {
    run.write(run.data_dir() / "KURVO.DAT", "0\n");
    run.write(run.data_dir() / "Kurvo" / "Kurvo_T3.dat", "0 0 1\n");
    run.write(run.data_dir() / "MANUAL.DAT", "0\n");
    kurvotest::write_plot_settings(run.data_dir());
    run.write("KEYDIM.TMP", dimensions);
    deck.write_deck("MESSAGE.TMP");
    return testsupport::run_program("KurvoT3i", run.work(), run.home());
}

// The deck's own dimension file with record `record` (1 to 6) replaced.
std::string with_record(const TestDeck& deck, int record, const std::string& values) {
    std::vector<std::string> records = testsupport::lines_of(deck.dimension_file());
    records.at(static_cast<std::size_t>(record - 1)) = values;
    std::string text;
    for (const std::string& line : records) text += line + "\n";
    return text;
}

struct CountCase {
    const char* name;
    int record;
    const char* values;
    const char* fault;
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class DimensionBounds : public ::testing::TestWithParam<CountCase> {};

TEST_P(DimensionBounds, RefusedBeforeAnyArrayIsSized) {
    const CountCase& c = GetParam();
    TempRun run;
    const TestDeck deck;
    const RunResult result = run_kurvo(run, deck, with_record(deck, c.record, c.values));
    EXPECT_EQ(result.exit_status, 2) << result.out << result.err;
    EXPECT_EQ(read_status(run.data_dir() / "KURVO.DAT"), 1);
    EXPECT_NE(result.err.find("KEYDIM.TMP"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(c.fault), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Counts, DimensionBounds,
    ::testing::Values(
        // The element total of the three kinds would wrap in 32 bits.
        CountCase{"element_total_wraps", 2, "12 2147483647 1 0", "NCONT = 2147483647 above the limit 99990"},
        CountCase{"nodes_beyond_the_limit", 2, "99991 2 0 0", "NUMNP = 99991 above the limit 99990"},
        CountCase{"negative_node_count", 2, "-5 2 0 0", "NUMNP = -5 below 0"},
        CountCase{"negative_pipe_count", 4, "1 -2 2 2", "NPIPE = -2 below 0"},
        CountCase{"pipe_nodes_2e9", 4, "1 2 2 2000000000", "MAXNODP = 2000000000 above the limit"},
        CountCase{"time_steps_2e9", 3, "1 2000000000", "NDTV = 2000000000 above the limit"},
        CountCase{"table_rows_times_row_length", 5, "1 1000000 1 2", "(NTIMF + 1) x NTROWS = 2000000 above"},
        CountCase{"pipe_list_product", 4, "1 50000 2 50000", "MAXNODP x NPIPE = 2500000000 above"}),
    [](const auto& info) { return std::string(info.param.name); });

// Material 10000 fills the five columns of its INDEX.DAT field right after
// the last node's, so the element index would read back a node 1210000:
// the element card is refused with its own message instead.
TEST(ElementIndex, MaterialOfFiveDigitsIsRefusedAtItsCard) {
    TempRun run;
    TestDeck deck;
    deck.material_numbers = {10000};
    for (auto& element : deck.elements) element.slots[8] = 10000;
    const RunResult result = run_kurvo(run, deck, with_record(deck, 4, "10000 2 2 3"));
    EXPECT_EQ(result.exit_status, 100) << result.out << result.err;
    EXPECT_EQ(read_status(run.data_dir() / "KURVO.DAT"), 1);
    const std::vector<std::string> message = testsupport::lines_of(read_file(run.work() / "MESSAGE.INP"));
    ASSERT_GE(message.size(), 3u);
    EXPECT_EQ(message[2].substr(0, 50), "  CARD 5.3: MATERIAL NUMBER 10000 NOT IN 1 TO 9999");
}

// The solver deck carries one step more than card 3.1 asks for: a count at
// the 32-bit limit is refused instead of wrapping.
TEST(StepCount, AtThe32BitLimitIsRefusedAtItsCard) {
    TempRun run;
    TestDeck deck;
    deck.NSTEP = 2147483647;
    const RunResult result = run_kurvo(run, deck, deck.dimension_file());
    EXPECT_EQ(result.exit_status, 100) << result.out << result.err;
    EXPECT_EQ(read_status(run.data_dir() / "KURVO.DAT"), 1);
    const std::vector<std::string> message = testsupport::lines_of(read_file(run.work() / "MESSAGE.INP"));
    ASSERT_GE(message.size(), 3u);
    EXPECT_EQ(message[2].substr(0, 49), "  CARD 3.1: 2147483647 STEPS ABOVE LIMIT 21474836");
}

}  // namespace
