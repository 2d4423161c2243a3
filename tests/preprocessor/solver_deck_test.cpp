// The solver deck and the other files of pass 2, read back through the solver
// deck's record table, and the chain from the card deck into the solver.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/io.h"
#include "preprocessor/deck_passes.h"
#include "solver/deck_format.h"
#include "tests/preprocessor/deck_fixture.h"
#include "tests/support/temp_run.h"

namespace {

namespace fs = std::filesystem;
using kurvotest::TestDeck;
using testsupport::lines_of;
using testsupport::read_file;
using testsupport::RunResult;
using testsupport::TempRun;

// Writes the files the preprocessor reads into the run's data and work directories: settings,
// MANUAL.DAT, plot settings, an optional debug card, the dimension file KEYDIM.TMP and the card
// deck MESSAGE.TMP. It then runs KurvoT3i there and returns its exit status and output. A
// non-empty dimensions string replaces the one the deck would give.
RunResult run_kurvo(TempRun& run, const TestDeck& deck, const std::string& debug_card = {},
                    std::string dimensions = {}) {
    run.write(run.data_dir() / "Kurvo" / "Kurvo_T3.dat", "0 0 1\n");
    run.write(run.data_dir() / "MANUAL.DAT", "0\n");
    kurvotest::write_plot_settings(run.data_dir());
    // The debug file is written only when a card is given.
    if (!debug_card.empty()) run.write(run.data_dir() / "DEBUG" / "Kurvo_T3.dat", debug_card + "\n");
    run.write("KEYDIM.TMP", dimensions.empty() ? deck.dimension_file() : dimensions);
    deck.write_deck("MESSAGE.TMP");
    return testsupport::run_program("KurvoT3i", run.work(), run.home());
}

using testsupport::read_status;

// The head of the solver deck up to the history lists, and its model records.
struct SolverDeck {
    solverdeck::ModelCtl model;
    solverdeck::StepCtl step;
    solverdeck::IterCtl iter;
    // jnt stays empty unless the deck carries the JNT record (IRENUM 1), and the history vectors
    // are sized from the history counts.
    std::vector<std::int32_t> check_nodes, history_elements, history_nodes, jnt;
    std::vector<double> times;
    solverdeck::PipeCtl pipes;
    solverdeck::BoundCtl bounds;
    solverdeck::TableCtl tables;
    std::vector<solverdeck::NodeRec> nodes;
    std::vector<solverdeck::ElementRec> elements;
};

// Reads the records in the order the deck holds them. Each optional record is read only when its
// flag or count says it is present, because reading an absent one would shift every later record.
// The title, range pairs, time and offset records are read and then dropped.
SolverDeck read_solver_deck(const std::string& file) {
    using namespace solverdeck;
    constexpr int unit = 60;
    SolverDeck d;
    platform::open_channel(unit, file, platform::OpenMode::Old);
    Title title;
    read_deck_record(unit, title);
    read_deck_record(unit, d.model);
    read_deck_record(unit, d.step);
    read_deck_record(unit, d.iter);
    if (d.iter.IRANGE > 0) {
        RangeCount count;
        read_deck_record(unit, count);
        for (int i = 0; i < count.N; ++i) {
            RangePair pair;
            read_deck_record(unit, pair);
        }
    }
    if (d.iter.INODCK > 0) {
        NodeCheckCount count;
        read_deck_record(unit, count);
        // Each vector is resized before its span is made, because the span takes the vector's data
        // and size at that moment; read_deck_record then fills the vector through it.
        d.check_nodes.resize(static_cast<std::size_t>(count.N));
        NodeCheckList list{.values = std::span<std::int32_t>(d.check_nodes)};
        // A count of zero means no list record follows.
        if (count.N > 0) read_deck_record(unit, list);
    }
    read_deck_record(unit, d.pipes);
    read_deck_record(unit, d.bounds);
    read_deck_record(unit, d.tables);
    TimeCtl time;
    read_deck_record(unit, time);
    OffsetCtl offset;
    read_deck_record(unit, offset);
    OutputTimesCount ntime;
    read_deck_record(unit, ntime);
    d.times.resize(static_cast<std::size_t>(ntime.N));
    OutputTimesList times{.values = std::span<double>(d.times)};
    if (ntime.N > 0) read_deck_record(unit, times);
    HistoryCtl history;
    read_deck_record(unit, history);
    d.history_elements.resize(static_cast<std::size_t>(history.N_HPRT));
    d.history_nodes.resize(static_cast<std::size_t>(history.N_HPM));
    HistoryElements elements{.values = std::span<std::int32_t>(d.history_elements)};
    HistoryNodes nodes{.values = std::span<std::int32_t>(d.history_nodes)};
    if (history.N_HPRT > 0) read_deck_record(unit, elements);
    if (history.N_HPM > 0) read_deck_record(unit, nodes);
    // NUMNP node records come first, then JNT only when the deck is renumbered, then NCONT element
    // records.
    d.nodes.resize(static_cast<std::size_t>(d.model.NUMNP));
    for (auto& node : d.nodes) read_deck_record(unit, node);
    if (d.model.IRENUM == 1) {
        d.jnt.resize(static_cast<std::size_t>(d.model.NUMNP));
        JntRec jnt{.values = std::span<std::int32_t>(d.jnt)};
        read_deck_record(unit, jnt);
    }
    d.elements.resize(static_cast<std::size_t>(d.model.NCONT));
    for (auto& element : d.elements) read_deck_record(unit, element);
    platform::close_channel(unit);
    return d;
}

TEST(KurvoSolverDeck, ModelIsWrittenInTheNewNumbering) {
    TempRun run;
    TestDeck deck;
    // Erasing index 10 drops node 11's card, and the added element -4 leaves element 3 given by no
    // card. Replacing "12 3 " with "12 4 " in the dimension line gives the model room for four
    // elements.
    deck.nodes.erase(deck.nodes.begin() + 10);  // node 11 given by no card
    deck.elements.push_back({-4, {1, 2, 3, 4, 5, 6, 7, 8, 1, 0}});  // inactive; 3 missing
    std::string dims = deck.dimension_file();
    dims.replace(dims.find("\n12 3 "), 6, "\n12 4 ");  // room for element 4
    const RunResult result = run_kurvo(run, deck, {}, dims);
    ASSERT_EQ(result.exit_status, 0) << result.out << result.err;
    const SolverDeck d = read_solver_deck("ZOT3IP.DAT");

    EXPECT_EQ(d.model.NUMNP, 12);
    EXPECT_EQ(d.model.NCONT, 4);
    ASSERT_EQ(d.model.IRENUM, 1);
    EXPECT_EQ(d.step.NSTEP, 11);
    EXPECT_EQ(d.history_elements, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(d.history_nodes, (std::vector<std::int32_t>{3, 5, 7}));  // sorted, input numbers
    EXPECT_EQ(d.times, (std::vector<double>{1.0, 2.0}));
    EXPECT_EQ(d.pipes.NPTS, 3);
    EXPECT_EQ(d.bounds.NumCVBS, 2);

    // JNT is a permutation; record n holds the input node whose new number is n.
    std::vector<std::int32_t> sorted = d.jnt;
    std::sort(sorted.begin(), sorted.end());
    for (int n = 1; n <= 12; ++n) EXPECT_EQ(sorted[n - 1], n);
    for (const auto& card : deck.nodes) {
        // Input node k's record sits at index JNT(k)-1 and carries JNT(k) as its number, with that
        // card's coordinates and ID.
        const auto& rec = d.nodes[static_cast<std::size_t>(d.jnt[card.node - 1] - 1)];
        EXPECT_EQ(rec.N, d.jnt[card.node - 1]);
        EXPECT_FLOAT_EQ(static_cast<float>(rec.X), card.x);
        EXPECT_FLOAT_EQ(static_cast<float>(rec.Z), card.z);
        EXPECT_EQ(rec.ID, card.id);
    }
    // Node 11, given by no card, is written with ID 1 and X 0.
    const auto& missing = d.nodes[static_cast<std::size_t>(d.jnt[10] - 1)];
    EXPECT_EQ(missing.ID, 1);
    EXPECT_EQ(missing.X, 0.0);
    // Element 2's eight corners go through JNT like the node records.
    for (int slot = 0; slot < 8; ++slot)
        EXPECT_EQ(d.elements[1].I[slot], d.jnt[deck.elements[1].slots[slot] - 1]) << slot;
    EXPECT_EQ(d.elements[0].ICVB, 1);
    EXPECT_EQ(d.elements[1].ICVB, 2);
    // Element 3, given by no card, is written as inactive -3; element -4 keeps its sign, and its
    // first corner is written as 0.
    EXPECT_EQ(d.elements[2].M, -3);
    EXPECT_EQ(d.elements[3].M, -4);
    EXPECT_EQ(d.elements[3].I[0], 0);
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ(d.check_nodes[c], d.jnt[deck.check_nodes[c] - 1]);

    // ELTYPE.DAT holds 1 for each of the two active elements and -1 for the two inactive ones.
    EXPECT_EQ(lines_of(read_file(run.work() / "ELTYPE.DAT")), (std::vector<std::string>{" 1", " 1", "-1", "-1"}));
    EXPECT_EQ(lines_of(read_file(run.work() / "TimeList.Dat")),
              (std::vector<std::string>{"    2", "  1.00000E+00", "  2.00000E+00"}));
    const std::vector<std::string> xy = lines_of(read_file(run.work() / "PLTXYI.DAT"));
    // PLTXYI.DAT has ten lines; its seventh holds the history nodes in input numbers.
    ASSERT_EQ(xy.size(), 10u);
    EXPECT_EQ(xy[2], "   11     1");
    EXPECT_EQ(xy[6], "      3      5      7");
    EXPECT_EQ(xy[9], "    0" + std::string(121, ' '));
    // The bandwidth figure after the renumbering is that of the deck's elements.
    int widest = 0;
    // Only elements with M > 0 count. widest is the largest corner-number difference within one
    // element, and KURVO_L2 holds widest plus one, so a widest difference of 9 reads 10.
    for (const auto& element : d.elements)
        for (int a = 0; a < 8 && element.M > 0; ++a)
            for (int b = 0; b < 8; ++b) widest = std::max(widest, std::abs(element.I[a] - element.I[b]));
    EXPECT_EQ(read_status(run.data_dir() / "KURVO_L2.DAT"), widest + 1);
}

// The debug card "0 0 1" keeps the input numbering: IRENUM is 0, there is no JNT record, element
// 1's eighth corner stays 10 and the check nodes stay 3 and 7.
TEST(KurvoSolverDeck, KeepNumberingCardWritesTheInputNumbering) {
    TempRun run;
    const RunResult result = run_kurvo(run, TestDeck{}, "0 0 1");
    ASSERT_EQ(result.exit_status, 0) << result.err;
    const SolverDeck d = read_solver_deck("ZOT3IP.DAT");
    EXPECT_EQ(d.model.IRENUM, 0);
    EXPECT_TRUE(d.jnt.empty());
    EXPECT_EQ(d.elements[0].I[7], 10);
    EXPECT_EQ(d.check_nodes, (std::vector<std::int32_t>{3, 7}));
    // The renumbering still reports its figures.
    EXPECT_EQ(read_status(run.data_dir() / "KURVO_L1.DAT"), 11);
    EXPECT_EQ(read_status(run.data_dir() / "KURVO_L2.DAT"), 10);
}

TEST(KurvoSolverDeck, SolverReadsTheDeckWithTheNewBandwidth) {
    // Runs once renumbered and once with the keep-numbering card. The solver ZoltT3i must read
    // each deck, end with status 0 and report MBAND 10 for the renumbered deck and 11 for the
    // input numbering.
    for (const std::string card : {"", "0 0 1"}) {
        TempRun run;
        // The solver needs elements of positive volume: slots 1-4 on the
        // upper face, counter-clockwise seen from outside.
        TestDeck deck;
        deck.elements = {{1, {7, 8, 11, 10, 1, 2, 5, 4, 1, 0}}, {2, {8, 9, 12, 11, 2, 3, 6, 5, 1, 0}}};
        ASSERT_EQ(run_kurvo(run, deck, card).exit_status, 0);
        const RunResult solver = testsupport::run_program("ZoltT3i", run.work(), run.home());
        EXPECT_EQ(solver.exit_status, 0) << solver.out << solver.err;
        EXPECT_EQ(read_status(run.data_dir() / "ZOLTMS.DAT"), 0) << solver.out;
        const std::string mband = card.empty() ? "10" : "11";
        EXPECT_NE(solver.out.find(" MBAND        =           " + mband), std::string::npos) << solver.out;
    }
}

// WRANGE writes the count of pairs and then one pair per line. A negative value is written without
// its leading zero, as " -.10000E+01", which keeps a blank before the sign so a free-format read
// still separates the two values.
TEST(KurvoSolverDeck, NegativeRangeValuesKeepABlankBeforeThem) {
    TempRun run;
    const std::vector<float> ranges{-1.0f, -5.0f, 2.0f, -0.5f, 3.0f, 4.0f};
    platform::open_channel(61, "R.TMP", platform::OpenMode::New);
    kurvo::edition3d::WRANGE(61, 3, ranges);
    platform::close_channel(61);
    EXPECT_EQ(lines_of(read_file(run.work() / "R.TMP")),
              (std::vector<std::string>{"    3", " -.10000E+01 -.50000E+01", " 0.20000E+01 -.50000E+00",
                                        " 0.30000E+01 0.40000E+01"}));
    platform::open_channel(61, "R.TMP", platform::OpenMode::Old);
    int count = 0;
    platform::read_list(61, count);
    std::vector<float> read(6);
    // The pairs are read back one per record and must equal the values written.
    for (int i = 0; i < count; ++i) platform::read_list(61, read[2 * i], read[2 * i + 1]);
    platform::close_channel(61);
    EXPECT_EQ(read, ranges);
}

TEST(KurvoSolverDeck, FunctionTableCountsAgreeWithTheRows) {
    TempRun run;
    TestDeck deck;
    deck.NTIMF = 0;
    // With NTIMF 0 the three rows hold no functions, so the deck's table record gives NTROWS 0.
    deck.NTROWS = 3;  // rows without functions: none stand in the deck
    ASSERT_EQ(run_kurvo(run, deck).exit_status, 0);
    EXPECT_EQ(read_solver_deck("ZOT3IP.DAT").tables.NTROWS, 0);

    TempRun bad;
    TestDeck no_rows;
    no_rows.NTFROWS = 0;
    no_rows.tfun.clear();
    // KURVO.DAT is preset to 0, so the 1 read afterwards is what the run wrote.
    bad.write(bad.data_dir() / "KURVO.DAT", "0\n");
    const RunResult result = run_kurvo(bad, no_rows);
    // A temperature function with no rows is refused with exit 100, status 1 and a nine-line
    // MESSAGE.INP whose third line names card 9.5.1.
    EXPECT_EQ(result.exit_status, 100);
    EXPECT_EQ(read_status(bad.data_dir() / "KURVO.DAT"), 1);
    const std::vector<std::string> message = lines_of(read_file(bad.work() / "MESSAGE.INP"));
    ASSERT_EQ(message.size(), 9u);
    EXPECT_NE(message[2].find("CARD 9.5.1: 1 TEMPERATURE FUNCTIONS WITHOUT ROWS"), std::string::npos);
}

TEST(KurvoSolverDeck, MeshListingOnlyLeavesTheEarlierDeckUntouched) {
    TempRun run;
    run.write("ZOT3IP.DAT", "earlier deck\n");
    TestDeck deck;
    // With card21[2] set to 2 the run ends with exit 1 and status 2. ZOT3IP.DAT keeps its earlier
    // content, PlotMesh.Mes is written and MeshFile.Mes is not.
    deck.card21[2] = 2;
    const RunResult result = run_kurvo(run, deck);
    EXPECT_EQ(result.exit_status, 1) << result.err;
    EXPECT_EQ(read_status(run.data_dir() / "KURVO.DAT"), 2);
    EXPECT_EQ(read_file(run.work() / "ZOT3IP.DAT"), "earlier deck\n");
    EXPECT_TRUE(fs::exists(run.work() / "PlotMesh.Mes"));
    EXPECT_FALSE(fs::exists(run.work() / "MeshFile.Mes"));
}

}  // namespace
