// Counts of the dimension file that no model can fill are refused before an
// array is sized from them, and the element index never holds a material
// number its field cannot give back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "preprocessor/edition2d/main_program.h"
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
    if (std::string_view(c.fault).ends_with("above the")) {
        EXPECT_NE(result.err.find(" values of MESSAGE.TMP"), std::string::npos) << result.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Counts, DimensionBounds,
    ::testing::Values(
        // The element total of the three kinds would wrap in 32 bits.
        CountCase{"element_total_wraps", 2, "12 2147483647 1 0", "NCONT = 2147483647 above the limit 99990"},
        CountCase{"nodes_beyond_the_limit", 2, "99991 2 0 0", "NUMNP = 99991 above the limit 99990"},
        CountCase{"negative_node_count", 2, "-5 2 0 0", "NUMNP = -5 below 0"},
        CountCase{"negative_pipe_count", 4, "1 -2 2 2", "NPIPE = -2 below 0"},
        // A list longer than the values the card deck holds.
        CountCase{"pipe_nodes_2e9", 4, "1 2 2 2000000000", "MAXNODP = 2000000000 above the"},
        CountCase{"time_steps_2e9", 3, "1 2000000000", "NDTV = 2000000000 above the"},
        CountCase{"pipes_5e4", 4, "1 50000 2 3", "NPIPE = 50000 above the"},
        CountCase{"table_rows", 5, "1 1000000 1 2", "NTROWS = 1000000 above the"},
        CountCase{"temperature_rows_negative", 5, "1 2 1 -2", "NTFROWS = -2 below 0"},
        // Rows and functions each within the deck, their values not.
        CountCase{"table_rows_times_row_length", 5, "100 100 1 2", "(NTIMF + 1) x NTROWS = 10100 above the"}),
    [](const auto& info) { return std::string(info.param.name); });

// MESSAGE.TMP's title holds no values: a repeat count at its end lifts
// nothing, and a list beyond what the rest of the deck holds is refused.
TEST(DimensionBoundsTitle, ARepeatCountInTheTitleLiftsNoBound) {
    TempRun run;
    TestDeck deck;
    deck.title += " 2000000000*1";
    const RunResult result = run_kurvo(run, deck, with_record(deck, 4, "1 2 2 2000000000"));
    EXPECT_EQ(result.exit_status, 2) << result.out << result.err;
    EXPECT_EQ(read_status(run.data_dir() / "KURVO.DAT"), 1);
    EXPECT_NE(result.err.find("MAXNODP = 2000000000 above the "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(" values of MESSAGE.TMP"), std::string::npos) << result.err;
}

// Material 10000 fills the five columns of its INDEX.DAT field right after
// the last node's, so the element index would read back a node 1210000:
// the element card is refused with its own message instead.  The deck
// holds 10000 materials, so that the number names one of them.
TEST(ElementIndex, MaterialOfFiveDigitsIsRefusedAtItsCard) {
    TempRun run;
    TestDeck deck;
    deck.material_titles.assign(10000, "Concrete");
    deck.materials.assign(10000, deck.materials[0]);
    deck.material_functions.assign(10000, 0);
    deck.material_numbers.clear();
    for (int m = 1; m <= 10000; ++m) deck.material_numbers.push_back(m);
    for (auto& element : deck.elements) element.slots[8] = 10000;
    const RunResult result = run_kurvo(run, deck, deck.dimension_file());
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

namespace {

// A table that only the memory limits: the chain table of the long strip,
// 1001 node slots for each of 301 chains, on a machine said to hold 1 MB.
// The array is refused before it is tried, with that table named and
// sized, and the run ends with status 1 and stop code 100.
TEST(WorkArrays, ATableTheMachineCannotHoldIsNamedWithItsSize) {
    testsupport::TempRun run;
    run.write(run.data_dir() / "KURVO.DAT", "0\n");
    run.write(run.data_dir() / "Kurvo" / "Kurvo_T2.dat", "0 0 1\n");
    run.write(run.data_dir() / "MANUAL.DAT", "0\n");
    kurvotest::write_plot_settings(run.data_dir());
    const TestDeck deck = TestDeck::long_strip(1000, 300);
    run.write("KEYDIM.TMP", deck.dimension_file());
    deck.write_deck("MESSAGE.TMP");
    platform::set_memory_status_source([](platform::MemoryStatus& status, std::uint32_t& error_code) {
        status = platform::MemoryStatus{};
        status.total_physical = status.available_physical = std::uint64_t{1} << 20;
        status.total_pageable = status.available_pageable = std::uint64_t{1} << 20;
        status.total_virtual = status.available_virtual = std::uint64_t{1} << 40;
        error_code = 0;
        return true;
    });
    const auto [end, err] = kurvotest::run_in_process([] { kurvo::edition2d::KURVO_MAIN(kurvo::kBuildT2i); });
    platform::set_memory_status_source(nullptr);
    // The stop of every memory the run cannot have: the data errors' code.
    EXPECT_EQ(end.status, 100) << err;
    EXPECT_EQ(read_status(run.data_dir() / "KURVO.DAT"), 1);
    // The front end reads the sentence in MESSAGE.INP, in lines of 60
    // columns broken between words.
    const std::vector<std::string> message = testsupport::lines_of(read_file(run.work() / "MESSAGE.INP"));
    ASSERT_GE(message.size(), 9u);
    const int count = std::stoi(message[0]);
    std::string shown;
    for (int k = 1; k <= count; ++k) {
        std::string line = message[static_cast<std::size_t>(k)];
        EXPECT_EQ(line.size(), 60u);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        shown += line.substr(1);
    }
    EXPECT_EQ(shown, " Array IWORK of 302529 entries (2 MB) does not fit in this machine's memory; its table"
                     " NODEC takes MAXNODC x NCONV = 1001 x 301 = 301301 entries");
}

}  // namespace
