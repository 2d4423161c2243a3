// The 2D records of the card deck: the plane node and element records, the
// fluid set in one record, the boundary node chains and the plot head, each
// written in its fixed format and read back through the shared readers with
// the 2D deck form.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/io.h"
#include "preprocessor/card_deck.h"
#include "preprocessor/edition.h"
#include "tests/preprocessor/deck_fixture.h"
#include "tests/support/temp_run.h"

namespace {

using kurvo::DeckRecord;
using kurvotest::TestDeck;
using testsupport::lines_of;
using testsupport::read_file;

// The channel the read test opens the written deck on; every reader takes it, and close_channel
// ends it before the test returns.
constexpr int kUnit = 5;

// Tables of the sizes the plane deck needs, each its own vector.
template <class T>
struct Table {
    std::vector<T> values;
    explicit Table(std::size_t n) : values(n) {}
    // The view is made over values, so it holds only while this Table lives and the vector keeps
    // its size.
    platform::View1<T> view(const char* name) { return {std::span<T>(values), name}; }
};

TEST(CardDeck2D, RecordsAreWrittenInTheirFixedFormats) {
    testsupport::TempRun run;
    TestDeck deck = TestDeck::plane();
    // Scale and offset are written as given on the record after the node count; the node records
    // keep their unscaled coordinates.
    deck.scale = 2.0f;
    deck.x_offset = 1.5f;
    deck.elements[1].nel = -10000 - 2;
    // Eleven nodes, 1 to 6 then 1 to 5: ten fill the first node record and the eleventh, 5, goes
    // alone on the next.
    std::vector<std::int32_t> long_chain(11);
    for (int k = 0; k < 11; ++k) long_chain[k] = 1 + k % 6;
    deck.chains[1].nodes = long_chain;
    deck.write_deck("MESSAGE.TMP");
    const std::vector<std::string> lines = lines_of(read_file(run.work() / "MESSAGE.TMP"));

    // The scale record follows the node count, then nodes 1 to 6; a plane node record has x and y
    // but no z before the temperature 20.0.
    const auto count = std::find(lines.begin(), lines.end(), "    6");
    ASSERT_NE(count, lines.end());
    EXPECT_EQ(count[1], " 0.20000E+01  0.15000E+01");
    EXPECT_EQ(count[2], "    1     0     0  0.00000E+00  0.00000E+00  0.20000E+02  0.00000E+00");
    EXPECT_EQ(count[7], "    6     0     0  0.20000E+01  0.10000E+01  0.20000E+02  0.00000E+00");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "      1     1     2     5     4     1     0"), lines.end());
    // An inactive element number too wide for its field widens it.
    EXPECT_NE(std::find(lines.begin(), lines.end(), " -10002     2     3     6     5     1     0"), lines.end());
    // In the 2D form all seven fluid values share one record, the last being 7.0.
    const auto fluid = std::find(lines.begin(), lines.end(), "Water");
    ASSERT_NE(fluid, lines.end());
    EXPECT_EQ(fluid[1], "    1  0.10000E+01  0.41800E+01  0.10000E+04  0.60000E+00  0.20000E-01  0.70000E+01");
    const auto bottom = std::find(lines.begin(), lines.end(), "Bottom edge");
    ASSERT_NE(bottom, lines.end());
    // The record before the first chain title holds the chain count, 2.
    EXPECT_EQ(bottom[-1], "    2");
    // The fourth field of a chain head, 3 here and 11 on the next head, is how many node numbers
    // follow.
    EXPECT_EQ(bottom[1], "    1     1     0     3  0.10000E+02  0.10000E+01");
    EXPECT_EQ(bottom[2], "    1     2     3");
    EXPECT_EQ(bottom[3], "Nothing");
    EXPECT_EQ(bottom[4], "    1     1     0    11  0.10000E+01  0.10000E+01");
    EXPECT_EQ(bottom[5], "    1     2     3     4     5     6     1     2     3     4");
    EXPECT_EQ(bottom[6], "    5");
    EXPECT_EQ(bottom[7], "    1     2");  // the time-function counts follow
}

TEST(CardDeck2D, PlaneDeckReadsBackThroughTheSharedReaders) {
    testsupport::TempRun run;
    TestDeck deck = TestDeck::plane();
    deck.scale = 2.0f;
    deck.x_offset = 1.5f;
    // Node 5's record carries the number 7, so the tables must reach index 6 and read_nodes
    // returns 7 from six records.
    deck.nodes[4] = {7, 0, 0, 1.0f, 3.0f, 0.0f, 20.0f, 1.0f};  // node 5 given as node 7
    deck.elements.push_back({3, {2, 6, 7, 0, 0, 0, 0, 0, 1, 4}});  // a triangle
    deck.write_deck("MESSAGE.TMP");

    // Eight entries give room for node numbers up to 7, each at index number minus one.
    Table<float> dt(8);
    Table<std::int8_t> id(8), idf(8);
    Table<float> x(8), y(8), temperature(8), cf(8);
    platform::open_channel(kUnit, "MESSAGE.TMP", platform::OpenMode::Old);
    kurvo::DeckHead head;
    kurvo::read_deck_head(kUnit, head, dt.view("DT"), 7);
    EXPECT_EQ(head.title.substr(0, 31), "Two squares with a cooling pipe");
    ASSERT_EQ(head.NLRNODE, 2);
    EXPECT_EQ(head.LRNODE[1], 5);

    const int node_records = kurvo::read_node_count(kUnit);
    ASSERT_EQ(node_records, 6);
    // Z is an empty view, as plane node records carry no z.
    const kurvo::NodeTables nodes{id.view("ID"), idf.view("IDF"), x.view("X"), y.view("Y"), {},
                                  temperature.view("T"), cf.view("CF")};
    EXPECT_EQ(kurvo::read_nodes(kUnit, node_records, nodes, kurvo::kDeckForm2D), 7);
    // Scale 2.0 and x offset 1.5 on the node 7, 0, 0, 1.0, 3.0, 20.0, 1.0.
    EXPECT_FLOAT_EQ(x.values[6], 5.0f);
    EXPECT_FLOAT_EQ(y.values[6], 6.0f);
    EXPECT_FLOAT_EQ(temperature.values[6], 20.0f);
    EXPECT_FLOAT_EQ(cf.values[6], 1.0f);
    // Node 3 has x 2.0, so offset then scale give 2.0 * (2.0 + 1.5) = 7.0; y is only scaled, node
    // 6's 1.0 becoming 2.0.
    EXPECT_FLOAT_EQ(x.values[2], 2.0f * (2.0f + 1.5f));
    EXPECT_FLOAT_EQ(y.values[5], 2.0f);

    const int element_records = kurvo::read_element_count(kUnit);
    ASSERT_EQ(element_records, 3);
    std::string last_title;
    Table<std::int32_t> matfn(1);
    Table<float> xcon(1), sph(1), ro(1), h1(1), h2(1), h3(1);
    EXPECT_EQ(kurvo::read_materials(kUnit,
                                    {matfn.view("MATFN"), xcon.view("XCON"), sph.view("SPH"), ro.view("RO"),
                                     h1.view("HLAT1"), h2.view("HLAT2"), h3.view("HLAT3")},
                                    last_title),
              1);
    // Slots start at -7 so untouched ones would show; element 2's fifth slot reading 0 shows
    // unused node slots are written as zeros.
    std::vector<std::int32_t> ielem_values(10 * 3, -7);
    const platform::View2<std::int32_t> ielem(ielem_values.data(), 10, 3, "IELEM");
    Table<std::int16_t> ieltyp(3);
    // The triangle's ten values land unchanged in column 3, with zeros in node slots 4 to 8.
    EXPECT_EQ(kurvo::read_elements(kUnit, element_records, ielem, ieltyp.view("IELTYP"), 7, 1, kurvo::kDeckForm2D),
              3);
    const std::vector<std::int32_t> triangle{2, 6, 7, 0, 0, 0, 0, 0, 1, 4};
    for (int column = 1; column <= 10; ++column) EXPECT_EQ(ielem(column, 3), triangle[column - 1]) << column;
    EXPECT_EQ(ielem(4, 2), 5);
    EXPECT_EQ(ielem(5, 2), 0);

    Table<float> fvol(1), sphl(1), rol(1), hcl(1), dol(1), prl(1);
    EXPECT_EQ(kurvo::read_fluid_sets(kUnit,
                                     {fvol.view("FVOL"), sphl.view("SPHL"), rol.view("ROL"), hcl.view("HCL"),
                                      dol.view("DOL"), prl.view("PRL")},
                                     last_title),
              1);
    EXPECT_FLOAT_EQ(prl.values[0], 7.0f);  // the seventh value, on the same record

    Table<std::int32_t> idp(2), matp(2), idfnp(2), nodp(2);
    Table<float> fmp(2);
    std::vector<std::int32_t> nodep_values(3 * 2);
    // The pipe records are read with the same reader as in 3D; only the chain records after them
    // are checked.
    kurvo::read_pipes(kUnit,
                      {idp.view("IDP"), matp.view("MATP"), idfnp.view("IDFNP"), nodp.view("NODP"), fmp.view("FMP"),
                       platform::View2<std::int32_t>(nodep_values.data(), 3, 2, "NODEP")},
                      7, last_title);

    Table<std::int32_t> idc(2), idfnc(2), idfnt(2), nodc(2);
    Table<float> fmc(2), fmt(2);
    std::vector<std::int32_t> nodec_values(3 * 2);
    const kurvo::ChainTables chains{idc.view("IDC"), idfnc.view("IDFNC"), idfnt.view("IDFNT"), nodc.view("NODC"),
                                    fmc.view("FMC"), fmt.view("FMT"),
                                    platform::View2<std::int32_t>(nodec_values.data(), 3, 2, "NODEC")};
    // Chain 1's nodes 1, 2, 3 fill NODEC's first column, so index 2 holds 3; chain 2 lists no
    // nodes, so NODC's second entry is 0.
    const kurvo::ChainCounts counts = kurvo::read_chains(kUnit, kurvo::read_chain_count(kUnit), chains, 7, last_title);
    EXPECT_EQ(counts.NCONV, 2);
    EXPECT_EQ(counts.MAXNODC, 3);
    EXPECT_EQ(last_title.substr(0, 8), "Nothing ");
    EXPECT_EQ(idc.values[0], 1);
    EXPECT_EQ(nodc.values[1], 0);
    EXPECT_FLOAT_EQ(fmc.values[0], 10.0f);
    EXPECT_EQ(nodec_values[2], 3);

    // The time-function table reuses DT's storage as a 2 by 2 view over its first four floats.
    const auto tif = kurvo::read_function_table(kUnit, DeckRecord::TimeFunctionCounts,
                                                platform::View2<float>(dt.values.data(), 2, 2, "TIF"), 1);
    EXPECT_EQ(tif.rows, 2);
    platform::close_channel(kUnit);
}

}  // namespace

namespace {

TEST(Edition2D, DescriptorCarriesTheTwoDimensionalNamesAndCodes) {
    const kurvo::Edition& e = kurvo::kEdition2D;
    EXPECT_EQ(e.solver_deck, "ZOT2IP.DAT");
    EXPECT_EQ(e.trace_file, "Kurvo_T2.deb");
    EXPECT_EQ(e.node_limit_header.size(), 52u);
    EXPECT_EQ(e.element_limit_header.size(), 51u);
    EXPECT_EQ(e.element_total_header.size(), 52u);
    EXPECT_EQ(e.plot_code, 1);
    EXPECT_EQ(e.time_list_channel, 89);
    // kBuildT2w carries an edition of its own, with time-list channel 8 against 89 and
    // checkpoint_before_steps set.
    EXPECT_EQ(kurvo::kBuildT2w.edition.time_list_channel, 8);
    EXPECT_TRUE(kurvo::kBuildT2w.edition.checkpoint_before_steps);
    EXPECT_EQ(kurvo::kBuildT2.edition.banner[2], "Please wait ...  ");
    EXPECT_EQ(kurvo::kBuildT2.MTOTL, 2'731'540);
    EXPECT_EQ(kurvo::kEdition3D.plot_code, 6);
}

}  // namespace
