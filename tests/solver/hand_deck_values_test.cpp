// Values of a solver deck made by hand (or by another front end) that the
// input reader judges at the user's cards, judged alike by the solvers'
// model readers: a node below the axis of an axisymmetric model is refused
// at its node record, while rounding noise about the axis is the axis; a
// heat-flux chain's ambient-temperature function,
// which it never looks up, is not checked; a negative IDH, which the long
// element cards pass on unchanged, generates no heat in either edition; a
// real is refused beyond single precision only, the largest value the deck
// holds runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "solver/run_data.h"
#include "solver/work_arrays.h"
#include "tests/solver/bad_decks.h"
#include "tests/solver/deck_builder.h"
#include "tests/solver/solver_run.h"
#include "tests/support/temp_run.h"

namespace {

using namespace zolt;
using decktest::TestDeck;
using decktest::TestDeck2D;

platform::ProgramExit run_deck(const TestDeck& deck) {
    deck.write("ZOT3IP.DAT");
    return decktest::run_solver();
}

platform::ProgramExit run_deck(const TestDeck2D& deck) {
    deck.write("ZOT2IP.DAT");
    return decktest::run_solver_2d();
}

// A deck that must run: status 0 and no message.
template <class Deck>
void expect_run(const testsupport::TempRun& run, const Deck& deck) {
    const platform::ProgramExit end = run_deck(deck);
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(end.message, "");
    EXPECT_EQ(decktest::end_status(run), "           0\n");
}

// ---- A node below the axis --------------------------------------------------------------

struct RadiusCase {
    const char* name;
    std::int32_t IPLANE;
    std::int32_t node;  // the node moved, 0 for none
    double X;           // its x
    double XOFF;
    std::string refusal;  // "" when the deck runs
};
void PrintTo(const RadiusCase& c, std::ostream* os) { *os << c.name; }

class RadiusTest : public ::testing::TestWithParam<RadiusCase> {};

// The small 2D model has its left nodes 1 and 4 at x = 0, on the axis.
TEST_P(RadiusTest, ANodeBelowTheAxisOfAnAxisymmetricModelIsRefusedAtItsRecord) {
    const RadiusCase& c = GetParam();
    testsupport::TempRun run;
    run.write(run.data_dir() / "ZOLTMS.DAT", " 0\n");
    TestDeck2D deck = decktest::small_model_2d();
    deck.model.IPLANE = c.IPLANE;
    deck.offset.XOFF = c.XOFF;
    if (c.node > 0) deck.nodes[static_cast<std::size_t>(c.node - 1)].X = c.X;
    if (c.refusal.empty()) {
        expect_run(run, deck);
    } else {
        decktest::expect_error_stop(run, run_deck(deck), c.refusal);
    }
}

INSTANTIATE_TEST_SUITE_P(
    HandDecks, RadiusTest,
    ::testing::Values(
        RadiusCase{"NodeBelowTheAxis", 0, 4, -0.5, 0.0, "ZOT2IP.DAT NODE_REC 4: X+XOFF=-0.5 BELOW 0 WITH IPLANE=0"},
        RadiusCase{"OffsetMovesTheAxisNodesBelowIt", 0, 0, 0.0, -0.25,
                   "ZOT2IP.DAT NODE_REC 1: X+XOFF=-0.25 BELOW 0 WITH IPLANE=0"},
        RadiusCase{"NodesOnTheAxisRun", 0, 0, 0.0, 0.0, ""},
        RadiusCase{"OffsetLiftsANodeOntoTheAxis", 0, 4, -1.0, 1.0, ""},
        RadiusCase{"PlaneModelLeftOfTheOrigin", 1, 0, 0.0, -10.0, ""},
        // The model is 3 wide: a millionth of it, 3E-06, is rounding noise
        // about the axis; beyond it a radius lies below the axis.
        RadiusCase{"RoundingNoiseOfCosAndSinOnTheAxis", 0, 4, -1.8370e-16, 0.0, ""},
        RadiusCase{"NoiseOfAMillionthOfTheModelOnTheAxis", 0, 4, -3.0e-6, 0.0, ""},
        RadiusCase{"OffsetLeavingNoiseBelowTheAxis", 0, 0, 0.0, -1.0e-9, ""},
        RadiusCase{"NodeJustBelowTheNoise", 0, 4, -1.0e-5, 0.0,
                   "ZOT2IP.DAT NODE_REC 4: X+XOFF=-1E-05 BELOW 0 WITH IPLANE=0"},
        RadiusCase{"NodeBelowTheAxisAfterNoise", 0, 6, -0.5, -1.0e-9,
                   "ZOT2IP.DAT NODE_REC 6: X+XOFF=-0.5 BELOW 0 WITH IPLANE=0"}),
    [](const ::testing::TestParamInfo<RadiusCase>& info) { return std::string(info.param.name); });

// Noise about the axis is the axis: the solver takes those radii as 0, so
// that the model runs exactly as with its axis nodes at x = 0.  The other
// nodes keep their radii.
TEST(AxisNoise, RadiiBelowTheAxisByRoundingNoiseAreTakenAs0) {
    testsupport::TempRun run;
    run.write(run.data_dir() / "ZOLTMS.DAT", " 0\n");
    TestDeck2D deck = decktest::small_model_2d();
    deck.model.IPLANE = 0;
    deck.nodes[0].X = -1.8370e-16;
    deck.nodes[3].X = -3.0e-6;
    expect_run(run, deck);
    EXPECT_EQ(MODEL.X(1), 0.0);
    EXPECT_FALSE(std::signbit(MODEL.X(1)));
    EXPECT_EQ(MODEL.X(4), 0.0);
    EXPECT_FALSE(std::signbit(MODEL.X(4)));
    EXPECT_EQ(MODEL.X(2), 1.0);
    EXPECT_EQ(MODEL.X(7), 3.0);
}

// ---- A chain's ambient-temperature function ------------------------------------------------

struct ChainCase {
    const char* name;
    std::int32_t IDC;
    std::string refusal;  // "" when the deck runs
};
void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class AmbientFunctionTest : public ::testing::TestWithParam<ChainCase> {};

// IDFNT 99 beyond the one function of the table: a heat-flux chain never
// looks it up; convection and radiation do, and are refused as before.
TEST_P(AmbientFunctionTest, IsCheckedOnlyForChainsThatUseIt) {
    const ChainCase& c = GetParam();
    testsupport::TempRun run;
    run.write(run.data_dir() / "ZOLTMS.DAT", " 0\n");
    TestDeck2D deck = decktest::small_model_2d();
    decktest::with_time_table(deck);
    deck.chains.push_back(
        {.rec = {.IDC = c.IDC, .IDFNC = 1, .IDFNT = 99, .NODC = 2, .FMC = 5.0, .FMT = 20.0}, .nodes = {1, 2}});
    deck.complete();
    if (c.refusal.empty()) {
        expect_run(run, deck);
        EXPECT_EQ(MODEL.IDFNT(1), 99);
    } else {
        decktest::expect_error_stop(run, run_deck(deck), c.refusal);
    }
}

INSTANTIATE_TEST_SUITE_P(HandDecks, AmbientFunctionTest,
                         ::testing::Values(ChainCase{"HeatFlux", 0, ""},
                                           ChainCase{"Convection", 1, "CHAIN_REC 1: IDFNT=99 NOT IN 0..1"},
                                           ChainCase{"Radiation", -1, "CHAIN_REC 1: IDFNT=99 NOT IN 0..1"}),
                         [](const ::testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

// ---- A negative IDH -----------------------------------------------------------------------

template <class Deck>
class NegativeIdhTest : public ::testing::Test {};
using BothDecks = ::testing::Types<TestDeck, TestDeck2D>;
TYPED_TEST_SUITE(NegativeIdhTest, BothDecks);

template <class Deck>
Deck small_model();
template <>
TestDeck small_model<TestDeck>() {
    return decktest::small_model();
}
template <>
TestDeck2D small_model<TestDeck2D>() {
    return decktest::small_model_2d();
}

// The temperatures after three steps with element 2's IDH as given; the
// material's window takes in every temperature, and function 1 is 1000
// W/m3, so IDH 1 heats the model.
template <class Deck>
std::vector<double> temperatures_with_idh(std::int32_t IDH) {
    testsupport::TempRun run;
    Deck deck = small_model<Deck>();
    deck.step.NSTEP = 3;
    deck.table.NTIMF = 1;
    deck.tif_rows = {{0.0, 1000.0}, {100.0, 1000.0}};
    deck.materials[0].HLAT = {-1000.0, 1000.0, 1.0e30};
    deck.elements[1].IDH = IDH;
    deck.complete();
    expect_run(run, deck);
    EXPECT_EQ(RUNCTL.NHEAT, IDH > 0 ? 1 : 0);
    EXPECT_EQ(MODEL.IH(2), IDH);
    std::vector<double> T;
    for (std::int32_t n = 1; n <= RUNCTL.NUMNP; ++n) T.push_back(MODEL.T(n));
    return T;
}

TYPED_TEST(NegativeIdhTest, GeneratesNoHeatAsZeroDoes) {
    const std::vector<double> none = temperatures_with_idh<TypeParam>(0);
    EXPECT_EQ(temperatures_with_idh<TypeParam>(-3), none);
    EXPECT_NE(temperatures_with_idh<TypeParam>(1), none);
}

// Without a material a negative IDH is no heat generation either, so the
// element is skipped as one without heat generation is.
TYPED_TEST(NegativeIdhTest, NeedsNoMaterial) {
    testsupport::TempRun run;
    TypeParam deck = small_model<TypeParam>();
    deck.elements[1].MATNO = 0;
    deck.elements[1].IDH = -2;
    deck.complete();
    expect_run(run, deck);
}

// ---- The end of single precision ---------------------------------------------------------

template <class Deck>
class SingleRangeTest : public ::testing::Test {};
TYPED_TEST_SUITE(SingleRangeTest, BothDecks);

// The largest single-precision value, as the deck writes it (0.34028E+39),
// in the node, material, table and time-step values that feed the run: the
// deck runs to its end.
TYPED_TEST(SingleRangeTest, TheLargestValueTheDeckHoldsRuns) {
    using decktest::kSingleMax;
    testsupport::TempRun run;
    TypeParam deck = small_model<TypeParam>();
    deck.step.NSTEP = 3;
    decktest::with_time_table(deck);
    deck.tif_rows = {{0.0, kSingleMax}, {kSingleMax, kSingleMax}};
    for (auto& node : deck.nodes) {
        node.T = kSingleMax;
        node.CF = -kSingleMax;
    }
    deck.materials[0].HLAT = {-kSingleMax, kSingleMax, kSingleMax};
    deck.elements[1].IDH = 1;
    deck.time.DT = kSingleMax;
    deck.complete();
    expect_run(run, deck);
    EXPECT_EQ(MODEL.CF(1), -3.4028E+38);
}

// A model as large as single precision reaches: its coordinates stretched
// until the largest is the largest single-precision value.
TYPED_TEST(SingleRangeTest, AModelOfTheLargestSizeRuns) {
    testsupport::TempRun run;
    TypeParam deck = small_model<TypeParam>();
    deck.step.NSTEP = 3;
    double largest = 0.0;
    for (const auto& node : deck.nodes) largest = std::max({largest, std::abs(node.X), std::abs(node.Y)});
    decktest::stretch(deck, decktest::kSingleMax / largest);
    expect_run(run, deck);
}

// The bound is the one of a single-precision read, which the input reader
// makes: 3.4028235E+38, the largest value as it is often printed, lies above
// it in double precision and still reads as that value; 3.4028236E+38 reads
// as an infinity and is refused, as is anything beyond.  Near 0 nothing is
// refused.
struct SingleEndCase {
    const char* name;
    const char* text;   // node 1's CF as the deck holds it
    std::string fault;  // "" when the deck runs; else the line after the record's
};
void PrintTo(const SingleEndCase& c, std::ostream* os) { *os << c.name; }

const SingleEndCase kSingleEnds[] = {
    {"FiveDigits", "0.34028E+39", ""},
    {"SixDigits", "3.40282E+38", ""},
    {"TheLargestValuePrintedInEightDigits", "3.4028235E+38", ""},
    {"BelowTheLargestNegativeValue", "-3.4028235E+38", ""},
    {"TheSmallestValueAbove0", "1.4E-45", ""},
    {"FarBelowSinglePrecisionIsNoFault", "1E-300", ""},
    {"JustBeyond", "3.4028236E+38", "CF=3.4028236E+38 BEYOND SINGLE PRECISION"},
    {"JustBeyondBelow0", "-3.4028236E+38", "CF=-3.4028236E+38 BEYOND SINGLE PRECISION"},
    {"OneMoreDecade", "3.4E+39", "CF=3.4E+39 BEYOND SINGLE PRECISION"},
};

template <class Deck>
class SingleEndTest : public ::testing::TestWithParam<SingleEndCase> {
  protected:
    // Runs the small model with node 1's CF (no function) written as `text`.
    void run_with_cf(const SingleEndCase& c) {
        testsupport::TempRun run;
        run.write(run.data_dir() / "ZOLTMS.DAT", " 0\n");
        Deck deck = small_model<Deck>();
        deck.nodes[0].CF = 7.0;
        const std::string name = Deck::Edition::deck;
        deck.write(name);
        std::string text = testsupport::read_file(name);
        const auto at = text.find(" 0.70000E+01");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, 12, std::string(" ") + c.text);
        run.write(run.work() / name, text);
        const platform::ProgramExit end = Deck::Edition::two_d ? decktest::run_solver_2d() : decktest::run_solver();
        if (c.fault.empty()) {
            EXPECT_EQ(end.status, 0);
            EXPECT_EQ(decktest::end_status(run), "           0\n");
            return;
        }
        // The record, then the fault: on one line, or whole on the next.
        decktest::expect_error_stop(run, end, c.fault);
        std::string said;
        for (std::string line : decktest::message_lines(run)) {
            said += line.erase(line.find_last_not_of(' ') + 1) + " ";
        }
        EXPECT_NE(said.find(name + " NODE_REC 1: " + c.fault), std::string::npos) << said;
    }
};
using SingleEnd3DTest = SingleEndTest<TestDeck>;
using SingleEnd2DTest = SingleEndTest<TestDeck2D>;
TEST_P(SingleEnd3DTest, OnlyBeyondSinglePrecisionIsRefused) { run_with_cf(GetParam()); }
TEST_P(SingleEnd2DTest, OnlyBeyondSinglePrecisionIsRefused) { run_with_cf(GetParam()); }
INSTANTIATE_TEST_SUITE_P(HandDecks, SingleEnd3DTest, ::testing::ValuesIn(kSingleEnds),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(HandDecks, SingleEnd2DTest, ::testing::ValuesIn(kSingleEnds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
