// The card deck read back as written: every record kind through the one
// table, the records that hold no values, the fluid set over two records and
// a deck without elements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/io.h"
#include "preprocessor/card_deck.h"
#include "preprocessor/model_tables.h"
#include "tests/preprocessor/deck_fixture.h"
#include "tests/support/temp_run.h"

namespace {

using kurvo::DeckRecord;
using kurvotest::TestDeck;
using testsupport::lines_of;
using testsupport::read_file;

// The channel the deck is opened on for reading; each test that opens it closes it before opening
// it again or returning.
constexpr int kUnit = 5;

// Derives the table sizes from the test deck's own lists; NumCVBS 2 and MAXNODP 3 are fixed to its
// two convection groups and its longest pipe of three nodes, the counts the read test gets back.
kurvo::DimensionCounts dimensions_of(const TestDeck& deck) {
    kurvo::DimensionCounts d;
    d.NUMNP = deck.numnp();
    d.NCONT = static_cast<int>(deck.elements.size());
    d.NPSET = static_cast<int>(deck.fluids.size());
    d.NDTV = static_cast<int>(deck.steps.size());
    d.NMAT = static_cast<int>(deck.materials.size());
    d.NPIPE = static_cast<int>(deck.pipes.size());
    d.NumCVBS = 2;
    d.MAXNODP = 3;
    d.NTIMF = deck.NTIMF;
    d.NTROWS = deck.NTROWS;
    d.NTEMF = deck.NTEMF;
    d.NTFROWS = deck.NTFROWS;
    d.N_HPRT = static_cast<int>(deck.element_history.size());
    d.N_HPM = static_cast<int>(deck.node_history.size());
    d.NTIME = static_cast<int>(deck.output_times.size());
    return d;
}

// Creates each work array at the length its sizing function gives for the counts, then has
// lay_out_tables lay the 3D model tables out over them, which is why the arrays come first.
struct Tables {
    kurvo::WorkArrays work;
    kurvo::edition3d::ModelTables t;
    explicit Tables(const kurvo::DimensionCounts& d) {
        kurvo::create_array(work.IDCODE, kurvo::idcode_length(d.NUMNP), "IDCODE");
        kurvo::create_array(work.NODFLG, d.NUMNP + 1, "NODFLG");
        kurvo::create_array(work.IELTYP, d.NELTOT() + 1, "IELTYP");
        kurvo::create_array(work.IWORK, kurvo::iwork_length(kurvo::edition3d::kTablePlan, d, true), "IWORK");
        kurvo::create_array(work.RWORK, kurvo::rwork_length(kurvo::edition3d::kTablePlan, d), "RWORK");
        kurvo::create_array(work.IELEM, kurvo::edition3d::ielem_length(d), "IELEM");
        kurvo::create_array(work.JNT, d.NUMNP + 1, "JNT");
        t = kurvo::lay_out_tables(kurvo::edition3d::kTablePlan, work, d, d.NUMNP, true);
    }
};

TEST(CardDeck, EveryRecordKindReadsBackAsWritten) {
    testsupport::TempRun run;
    TestDeck deck;
    // A negative x below 1 in magnitude, -1.25e-3, must read back through the written E field as
    // X(4).
    deck.nodes[3].x = -1.25e-3f;
    deck.write_deck("MESSAGE.TMP");
    Tables tables(dimensions_of(deck));
    const kurvo::edition3d::ModelTables& t = tables.t;

    platform::open_channel(kUnit, "MESSAGE.TMP", platform::OpenMode::Old);
    kurvo::DeckHead head;
    kurvo::read_deck_head(kUnit, head, t.DT_VALUES, deck.numnp());
    // The title reads back padded with blanks to 60 characters.
    EXPECT_EQ(head.title, deck.title + std::string(60 - deck.title.size(), ' '));
    EXPECT_EQ(head.IBATCH, 0);
    EXPECT_EQ(head.IELTEMP, 1);
    EXPECT_EQ(head.NSTEP, 10);
    EXPECT_FLOAT_EQ(head.TOLER, 0.001f);
    EXPECT_EQ(head.IRANGE, 1);
    EXPECT_EQ(head.INODCK, 1);
    EXPECT_FLOAT_EQ(head.RELAX, 1.0f);
    EXPECT_EQ(head.ISCHEME, 1);
    EXPECT_EQ(head.IDT, 1);
    EXPECT_FLOAT_EQ(head.DT, 0.5f);
    ASSERT_EQ(head.NDTV, 3);
    // The third of the three step values is 2.0; SRANGE[1] and LRNODE[1] are the second values on
    // their records, 5.0 and 7, as the written lines '0.10000E+01  0.50000E+01' and '3     7'
    // show.
    EXPECT_FLOAT_EQ(t.DT_VALUES(3), 2.0f);
    ASSERT_EQ(head.NRANGE, 1);
    EXPECT_FLOAT_EQ(head.SRANGE[1], 5.0f);
    ASSERT_EQ(head.NLRNODE, 2);
    EXPECT_EQ(head.LRNODE[1], 7);

    const int node_records = kurvo::read_node_count(kUnit);
    EXPECT_EQ(node_records, 12);
    EXPECT_EQ(kurvo::read_nodes(kUnit, node_records, {t.ID, t.IDF, t.X, t.Y, t.Z, t.T, t.CF}), 12);
    EXPECT_FLOAT_EQ(t.X(4), -1.25e-3f);
    EXPECT_FLOAT_EQ(t.Y(12), 1.0f);
    EXPECT_FLOAT_EQ(t.Z(12), 1.0f);
    EXPECT_FLOAT_EQ(t.T(7), 20.0f);

    const int element_records = kurvo::read_element_count(kUnit);
    ASSERT_EQ(element_records, 2);
    std::string last_title;
    EXPECT_EQ(kurvo::read_materials(kUnit, {t.MATFN, t.XCON, t.SPH, t.RO, t.HLAT1, t.HLAT2, t.HLAT3}, last_title),
              1);
    EXPECT_EQ(last_title.substr(0, 9), "Concrete ");
    EXPECT_FLOAT_EQ(t.SPH(1), 2400.0f);
    // Element 2's eighth node is 11, and row 9, the value after its nodes, is 1.
    EXPECT_EQ(kurvo::read_elements(kUnit, element_records, t.IELEM, t.IELTYP, 12, 1), 2);
    EXPECT_EQ(t.IELEM(8, 2), 11);
    EXPECT_EQ(t.IELEM(9, 2), 1);
    EXPECT_EQ(t.IELTYP(2), 1);

    EXPECT_EQ(kurvo::read_fluid_sets(kUnit, {t.FVOL, t.SPHL, t.ROL, t.HCL, t.DOL, t.PRL}, last_title), 1);
    EXPECT_FLOAT_EQ(t.PRL(1), 7.0f);  // the seventh value, alone on the second record
    // Pipe 2 has no nodes, so NODP(2) is 0, while pipe 1's three nodes end with 3 in NODEP(3, 1).
    const kurvo::PipeCounts pipes =
        kurvo::read_pipes(kUnit, {t.IDP, t.MATP, t.IDFNP, t.NODP, t.FMP, t.NODEP}, 12, last_title);
    EXPECT_EQ(pipes.NPIPE, 2);
    EXPECT_EQ(pipes.NPTS, 3);
    EXPECT_EQ(pipes.MAXNODP, 3);
    EXPECT_EQ(t.NODEP(3, 1), 3);
    EXPECT_EQ(t.NODP(2), 0);
    const int groups = kurvo::read_convection_count(kUnit);
    ASSERT_EQ(groups, 2);
    // Each group's first row holds nine values; group 2, titled Nothing, has no elements, as the
    // empty record after its head in the written deck shows.
    EXPECT_EQ(kurvo::read_convection(kUnit, groups, t.CVB_ELEMENTS, t.CVB_ROWS, 2, last_title), 2);
    EXPECT_EQ(last_title.substr(0, 8), "Nothing ");
    const std::vector<float> first_row{2, 6, 1, 1, 0, 10, 1, 0, 0};
    for (int column = 1; column <= 9; ++column) EXPECT_FLOAT_EQ(t.CVB_ROWS(column, 1), first_row[column - 1]);
    EXPECT_FLOAT_EQ(t.CVB_ROWS(1, 2), 1.0f);

    const auto tif = kurvo::read_function_table(kUnit, DeckRecord::TimeFunctionCounts, t.TIF, 1);
    EXPECT_EQ(tif.functions, 1);
    EXPECT_EQ(tif.rows, 2);
    EXPECT_FLOAT_EQ(t.TIF(2, 2), 30.0f);
    const auto tfun = kurvo::read_function_table(kUnit, DeckRecord::TempFunctionCounts, t.TFUN, 2);
    EXPECT_EQ(tfun.rows, 2);
    EXPECT_FLOAT_EQ(t.TFUN(3, 2), 2.3e6f);

    const kurvo::HistoryLists lists = kurvo::read_history(kUnit, t.HPRT_LIST, t.HPM_LIST, t.TIMES, 2, 12);
    EXPECT_EQ(lists.NHSTEP, 1);
    EXPECT_EQ(lists.N_HPRT, 2);
    EXPECT_EQ(lists.N_HPM, 3);
    EXPECT_EQ(t.HPM_LIST(1), 7);
    EXPECT_EQ(lists.NTIME, 2);
    EXPECT_FLOAT_EQ(t.TIMES(2), 1.0f);
    // Card group 11 follows.
    int nptype = -1;
    // Reading nptype as 0 shows read_history stopped at the end of the history records.
    platform::read_list(kUnit, nptype);
    EXPECT_EQ(nptype, 0);
    platform::close_channel(kUnit);
}

TEST(CardDeck, RecordsAreWrittenInTheirFixedFormats) {
    testsupport::TempRun run;
    TestDeck deck;
    deck.steps.clear();  // IDT 1 with no values: the count 0 and one empty record
    deck.elements[1].nel = -10000 - 2;
    deck.write_deck("MESSAGE.TMP");
    const std::vector<std::string> lines = lines_of(read_file(run.work() / "MESSAGE.TMP"));
    ASSERT_GT(lines.size(), 40u);
    EXPECT_EQ(lines[0], "Two bricks with a cooling pipe");
    EXPECT_EQ(lines[1], "    0     0     0     1     0");
    // The control record holds NSTEP 10 first, TOLER 0.001 in the fifth field and RELAX 1.0 last,
    // as the read test gets them.
    EXPECT_EQ(lines[2], "   10     1     1     1  0.10000E-02     1     1  0.10000E+01");
    EXPECT_EQ(lines[3], "    1  0.10000E+01");
    EXPECT_EQ(lines[4], "    1  0.50000E+00");
    EXPECT_EQ(lines[5], "    0");
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[7], "    1");
    EXPECT_EQ(lines[8], " 0.10000E+01  0.50000E+01");
    // The two LRNODE node numbers, 3 and 7, share one record; the node count 12 follows.
    EXPECT_EQ(lines[10], "    3     7");
    EXPECT_EQ(lines[11], "   12");
    // A 3D node record has three coordinates before the temperature 20.0 and the last value, one
    // field more than a plane one.
    EXPECT_EQ(lines[13], "    1     0     0  0.00000E+00  0.00000E+00  0.00000E+00  0.20000E+02  0.00000E+00");
    // An element record is the number, eight nodes, then 1 and 0; the inactive number -10002 keeps
    // that layout.
    const auto element = std::find(lines.begin(), lines.end(),
                                   " -10002     2     3     6     5     8     9    12    11     1     0");
    EXPECT_NE(element, lines.end());
    const auto fluid = std::find(lines.begin(), lines.end(), "Water");
    ASSERT_NE(fluid, lines.end());
    // In this form the fluid record holds six values and the seventh, 7.0, goes alone on the next
    // record.
    EXPECT_EQ(fluid[1], "    1  0.10000E+01  0.41800E+01  0.10000E+04  0.60000E+00  0.20000E-01");
    EXPECT_EQ(fluid[2], " 0.70000E+01");
    const auto pipe_two = std::find(lines.begin(), lines.end(), "Pipe two");
    ASSERT_NE(pipe_two, lines.end());
    EXPECT_EQ(pipe_two[2], "");  // a pipe without nodes leaves one empty record
    const auto nothing = std::find(lines.begin(), lines.end(), "Nothing");
    ASSERT_NE(nothing, lines.end());
    EXPECT_EQ(nothing[3], "");   // a group without elements leaves one empty record
}

TEST(CardDeck, EmptyRecordsAreConsumedByTheReadOfNoValues) {
    testsupport::TempRun run;
    TestDeck deck;
    deck.steps.clear();
    deck.IRANGE = 0;
    deck.INODCK = 0;
    deck.NTIMF = 3;
    deck.NTROWS = 0;  // counts without rows
    deck.write_deck("MESSAGE.TMP");
    kurvo::DimensionCounts d = dimensions_of(deck);
    d.NDTV = 0;
    Tables tables(d);
    const kurvo::edition3d::ModelTables& t = tables.t;
    platform::open_channel(kUnit, "MESSAGE.TMP", platform::OpenMode::Old);
    kurvo::DeckHead head;
    kurvo::read_deck_head(kUnit, head, t.DT_VALUES, 12);
    EXPECT_EQ(head.NDTV, 0);
    EXPECT_EQ(kurvo::read_node_count(kUnit), 12);  // the read after the empty record
    EXPECT_EQ(kurvo::read_nodes(kUnit, 12, {t.ID, t.IDF, t.X, t.Y, t.Z, t.T, t.CF}), 12);
    EXPECT_EQ(kurvo::read_element_count(kUnit), 2);
    std::string title;
    kurvo::read_materials(kUnit, {t.MATFN, t.XCON, t.SPH, t.RO, t.HLAT1, t.HLAT2, t.HLAT3}, title);
    kurvo::read_elements(kUnit, 2, t.IELEM, t.IELTYP, 12, 1);
    kurvo::read_fluid_sets(kUnit, {t.FVOL, t.SPHL, t.ROL, t.HCL, t.DOL, t.PRL}, title);
    kurvo::read_pipes(kUnit, {t.IDP, t.MATP, t.IDFNP, t.NODP, t.FMP, t.NODEP}, 12, title);
    const int groups = kurvo::read_convection_count(kUnit);
    // The two groups still read after the empty records above, so each empty record was taken by a
    // read of no values and no later record was skipped.
    EXPECT_EQ(kurvo::read_convection(kUnit, groups, t.CVB_ELEMENTS, t.CVB_ROWS, 2, title), 2);
    const auto tif = kurvo::read_function_table(kUnit, DeckRecord::TimeFunctionCounts, t.TIF, 1);
    EXPECT_EQ(tif.functions, 3);
    EXPECT_EQ(tif.rows, 0);
    // The temperature-function counts, 1 function of 2 rows, still come right after three time
    // functions with no rows, so the empty time table took nothing of the next one.
    const auto tfun = kurvo::read_function_table(kUnit, DeckRecord::TempFunctionCounts, t.TFUN, 2);
    EXPECT_EQ(tfun.functions, 1);
    EXPECT_EQ(tfun.rows, 2);
    platform::close_channel(kUnit);
}

TEST(CardDeck, DeckWithoutElementsHoldsNoMaterialRecords) {
    testsupport::TempRun run;
    TestDeck deck;
    // With no elements the material records are left out altogether; deck_has_materials gives that
    // rule for counts of 0 and 1.
    deck.element_count = 0;
    deck.write_deck("MESSAGE.TMP");
    const std::string text = read_file(run.work() / "MESSAGE.TMP");
    EXPECT_EQ(text.find("Concrete"), std::string::npos);
    EXPECT_FALSE(kurvo::deck_has_materials(0));
    EXPECT_TRUE(kurvo::deck_has_materials(1));
}

TEST(CardDeck, LongTitlesAreWrittenUpToEightyAndReadAsSixty) {
    testsupport::TempRun run;
    const std::string title(70, 'a');
    platform::open_channel(kUnit, "T.TMP", platform::OpenMode::New);
    // 93 characters are written: 70 a, 20 b and three blanks.
    kurvo::write_deck_text(kUnit, DeckRecord::Title, title + std::string(20, 'b') + "   ");
    kurvo::write_deck_text(kUnit, DeckRecord::PipeTitle, "   ");
    platform::close_channel(kUnit);
    const std::vector<std::string> lines = lines_of(read_file(run.work() / "T.TMP"));
    ASSERT_EQ(lines.size(), 2u);
    // The written title stops at 80 characters, 70 a and 10 b; the blank pipe title is written as
    // a single blank.
    EXPECT_EQ(lines[0], title + std::string(10, 'b'));
    EXPECT_EQ(lines[1], " ");
    platform::open_channel(kUnit, "T.TMP", platform::OpenMode::Old);
    // Read back, the title keeps only its first 60 characters, all a.
    EXPECT_EQ(kurvo::read_deck_text(kUnit, DeckRecord::Title), std::string(60, 'a'));
    platform::close_channel(kUnit);
}

}  // namespace
