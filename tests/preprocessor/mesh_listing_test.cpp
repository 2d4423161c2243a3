// The mesh listing and the ends of pass 2 that the front end sees: the
// listing's layout with and without elements, the mesh-listing-only run, and
// a plot request of a type the preprocessor does not draw.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/io.h"
#include "preprocessor/mesh_listing.h"
#include "tests/preprocessor/deck_fixture.h"
#include "tests/support/temp_run.h"

namespace {

namespace fs = std::filesystem;
using kurvotest::TestDeck;
using testsupport::lines_of;
using testsupport::read_file;
using testsupport::RunResult;
using testsupport::TempRun;

// Node and element tables of a small model, laid out as the deck pass holds
// them in pass 2.
struct ListingTables {
    // Every node starts with ID 1, IDF 0 and zero for X, Y, Z, T and CF. A node the test leaves
    // alone therefore lists as "1    0" followed by five zeros.
    std::vector<std::int8_t> ID, IDF;
    std::vector<float> X, Y, Z, T, CF;
    std::vector<std::int32_t> IELEM;
    std::vector<std::int16_t> IELTYP;

    // The element tables always get at least one slot, so ncont 0 still gives 10 IELEM entries and
    // one IELTYP entry. Every IELTYP starts at -1, and the second test relies on that for the
    // elements it does not mark.
    ListingTables(int numnp, int ncont)
        : ID(numnp, 1), IDF(numnp, 0), X(numnp), Y(numnp), Z(numnp), T(numnp), CF(numnp),
          IELEM(10 * std::max(ncont, 1)), IELTYP(std::max(ncont, 1), -1) {}

    // The views wrap the vectors' own storage, so this object must outlive the WMESH call that
    // uses them. IELEM is viewed as 10 entries per element, with element k at offsets 10*(k-1) to
    // 10*k-1. Its element count comes from IELTYP's size, which stays 1 even when ncont is 0.
    kurvo::edition3d::ModelTables views() {
        kurvo::edition3d::ModelTables t;
        const auto n = static_cast<std::int64_t>(ID.size());
        t.ID = {ID.data(), n, "ID"};
        t.IDF = {IDF.data(), n, "IDF"};
        t.X = {X.data(), n, "X"};
        t.Y = {Y.data(), n, "Y"};
        t.Z = {Z.data(), n, "Z"};
        t.T = {T.data(), n, "T"};
        t.CF = {CF.data(), n, "CF"};
        t.IELEM = {IELEM.data(), 10, static_cast<std::int64_t>(IELTYP.size()), "IELEM"};
        t.IELTYP = {IELTYP.data(), static_cast<std::int64_t>(IELTYP.size()), "IELTYP"};
        return t;
    }
};

// Five records open every listing: the 60-character title, the count header, the caller's counts
// record (e.g. "     2       0       0       0" for NUMNP 2 and no elements), the coordinates
// header and the node column header.
std::vector<std::string> listing_head(const std::string& counts) {
    return {std::string("Listed model") + std::string(48, ' '), "  NUMNP   NCONT   NBEAM   NTRUSS  ", counts,
            "     NODAL COORDINATES ",
            "   NODE   ID  IDF            XC            YC            ZC             T            CF "};
}

TEST(MeshListing, NodesOnlyWhenThereAreNoElements) {
    TempRun run;
    ListingTables tables(2, 0);
    tables.ID[0] = 0;
    tables.IDF[0] = 2;
    tables.X[0] = 1.5f;
    tables.Y[0] = -2.0f;
    tables.T[0] = 20.0f;
    tables.CF[0] = 1.0f;
    // The title is padded to 60 characters to match the first record of listing_head, and the
    // counts 2, 0, 0, 0 are the ones the expected counts record shows.
    kurvo::edition3d::WMESH(1, "Listed model" + std::string(48, ' '), 2, 0, 0, 0, tables.views());

    std::vector<std::string> expected = listing_head("     2       0       0       0");
    // Node 1 shows the fields the test changed, so 1.5 lists as 0.150000E+01 and -2.0 as
    // -0.200000E+01.
    expected.push_back("      1    0    2  0.150000E+01 -0.200000E+01  0.000000E+00  0.200000E+02  0.100000E+01");
    // A node no card gives keeps the values the deck pass set.
    expected.push_back("      2    1    0  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00");
    // With no elements the element header records are left out, and the listing ends with these
    // two records of 0.
    expected.push_back("     0");
    expected.push_back("     0");
    EXPECT_EQ(lines_of(read_file(run.work() / "MeshFile.Mes")), expected);
    // A listing made by this direct call goes to MeshFile.Mes only; PlotMesh.Mes is where the
    // mesh-only run below puts it.
    EXPECT_FALSE(fs::exists(run.work() / "PlotMesh.Mes"));
}

TEST(MeshListing, InactiveAndMissingSlotsShowMinusTheirNumberAndZeros) {
    TempRun run;
    ListingTables tables(3, 3);
    // Each element's ten entries are I1 to I8, then MATNO, then IDH, as the expected line for
    // element 1 shows (1 2 3 0 0 0 0 0, MATNO 1, IDH 0).
    const std::array<std::int32_t, 10> first{1, 2, 3, 0, 0, 0, 0, 0, 1, 0};
    const std::array<std::int32_t, 10> inactive{3, 2, 1, 0, 0, 0, 0, 0, 2, 7};  // read, then made inactive
    std::copy(first.begin(), first.end(), tables.IELEM.begin());
    std::copy(inactive.begin(), inactive.end(), tables.IELEM.begin() + 10);
    tables.IELTYP[0] = 1;  // element 2 inactive, element 3 given by no card
    kurvo::edition3d::WMESH(1, "Listed model" + std::string(48, ' '), 3, 3, 0, 0, tables.views());

    std::vector<std::string> expected = listing_head("     3       3       0       0");
    for (int node = 1; node <= 3; ++node)
        expected.push_back("      " + std::to_string(node) +
                           "    1    0  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00");
    expected.push_back("    ELEMENT INDEX ");
    expected.push_back("    NEL      I1     I2     I3     I4     I5     I6     I7     I8MATNO IDH");
    expected.push_back("      1      1      2      3      0      0      0      0      0    1    0");
    // Element 2 still holds IELEM data (3, 2, 1, MATNO 2, IDH 7), yet with IELTYP -1 it lists as
    // -2 with zeros only. That is the same as element 3, which has no data at all.
    expected.push_back("     -2      0      0      0      0      0      0      0      0    0    0");
    expected.push_back("     -3      0      0      0      0      0      0      0      0    0    0");
    expected.push_back("     0");
    expected.push_back("     0");
    EXPECT_EQ(lines_of(read_file(run.work() / "MeshFile.Mes")), expected);
}

// ---- Whole runs ---------------------------------------------------------------------

RunResult run_kurvo(TempRun& run, const TestDeck& deck, const std::string& group11 = {}) {
    // The setting files go into the data directory and the dimension file KEYDIM.TMP into the work
    // directory. The deck itself goes to MESSAGE.TMP.
    run.write(run.data_dir() / "Kurvo" / "Kurvo_T3.dat", "0 0 1\n");
    run.write(run.data_dir() / "MANUAL.DAT", "0\n");
    kurvotest::write_plot_settings(run.data_dir());
    run.write("KEYDIM.TMP", deck.dimension_file());
    deck.write_deck("MESSAGE.TMP");
    if (!group11.empty()) {
        // The fixture closes group 11 at once; put the given requests in front.
        std::vector<std::string> records = lines_of(read_file(run.work() / "MESSAGE.TMP"));
        // end() - 2 puts the requests ahead of the deck's last two records, where the fixture's
        // group 11 closes. The deck is then written back one record per line.
        records.insert(records.end() - 2, group11);
        std::string text;
        for (const std::string& record : records) text += record + "\n";
        run.write("MESSAGE.TMP", text);
    }
    // The program runs in the work directory with its own home, and its exit status and both
    // output streams come back for the checks.
    return testsupport::run_program("KurvoT3i", run.work(), run.home());
}

// Reads the status the program leaves in KURVO.DAT in the data directory.
int status_value(const TempRun& run) { return testsupport::read_status(run.data_dir() / "KURVO.DAT"); }

TEST(MeshListing, MeshOnlyRunEndsWithStatusTwoAndLeavesTheEarlierDeck) {
    TempRun run;
    run.write("ZOT3IP.DAT", "earlier solver deck\n");
    run.write("MeshFile.Mes", "earlier listing\n");
    run.write(run.data_dir() / "KURVO.DAT", "0\n");
    TestDeck deck;
    // With IBATCH 2 the run stops after the listing with exit status 1 and status 2. The earlier
    // ZOT3IP.DAT and MeshFile.Mes written above must survive byte for byte.
    deck.card21[2] = 2;  // IBATCH: the mesh listing only
    const RunResult result = run_kurvo(run, deck);
    EXPECT_EQ(result.exit_status, 1) << result.out << result.err;
    EXPECT_EQ(status_value(run), 2);
    EXPECT_EQ(read_file(run.work() / "ZOT3IP.DAT"), "earlier solver deck\n");
    EXPECT_EQ(read_file(run.work() / "MeshFile.Mes"), "earlier listing\n");
    const std::vector<std::string> listing = lines_of(read_file(run.work() / "PlotMesh.Mes"));
    // 23 records: the five head records, one per node for the deck's 12 nodes, two element
    // headers, one per each of its 2 elements, and the two closing 0 records.
    ASSERT_EQ(listing.size(), 2u + 3u + 12u + 2u + 2u + 2u);
    EXPECT_EQ(listing[0], deck.title + std::string(60 - deck.title.size(), ' '));
    EXPECT_EQ(listing[2], "    12       2       0       0");
    EXPECT_EQ(listing.back(), "     0");
    // The mesh-only run writes no plot-command files and never reaches the END OF KURVO message.
    EXPECT_FALSE(fs::exists(run.project() / "Plot2d.dat"));
    EXPECT_FALSE(fs::exists(run.work() / "PLT3DI.DAT"));
    EXPECT_EQ(result.out.find("END OF KURVO"), std::string::npos);
}

TEST(MeshListing, NormalRunListsTheMeshAndWritesThePlotFiles) {
    TempRun run;
    TestDeck deck;
    const RunResult result = run_kurvo(run, deck);
    EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
    EXPECT_EQ(status_value(run), 0);
    // The normal run lists the same 23 records, but into MeshFile.Mes.
    EXPECT_EQ(lines_of(read_file(run.work() / "MeshFile.Mes")).size(), 2u + 3u + 12u + 2u + 2u + 2u);
    EXPECT_FALSE(fs::exists(run.work() / "PlotMesh.Mes"));
    EXPECT_EQ(lines_of(read_file(run.project() / "Plot2d.dat"))[1].substr(0, 40),
              "*                           PLOT NO:   1");
    EXPECT_EQ(read_file(run.work() / "PLT3DI.DAT"),
              "    6    12     2     0     0     1     0     0     1     1     3     2\n");
}

TEST(MeshListing, PlotRequestOfAnUnknownTypeFollowsTheCompleteDeck) {
    TempRun normal;
    TestDeck deck;
    // A run of the same deck with no extra requests gives the complete ZOT3IP.DAT that the failing
    // run must reproduce before its error lines.
    ASSERT_EQ(run_kurvo(normal, deck).exit_status, 0);
    const std::string complete = read_file(normal.work() / "ZOT3IP.DAT");

    TempRun run;
    // The extra record has the shape of a request's first record, but with type 3, which the
    // preprocessor does not draw.
    const RunResult result = run_kurvo(run, deck, "    3     0     0");
    EXPECT_EQ(result.exit_status, 100) << result.out << result.err;
    EXPECT_EQ(status_value(run), 1);
    EXPECT_EQ(read_file(run.work() / "ZOT3IP.DAT"),
              complete + " ************ ERROR IN THE USER INPUT *************\n"
                         "  NPTYPE =           3  IS NOT AVAILABLE\n");
    const std::vector<std::string> message = lines_of(read_file(run.work() / "MESSAGE.INP"));
    // MESSAGE.INP holds a count record and then eight message records. The count here is 2, for
    // the header line and the NPTYPE line.
    ASSERT_EQ(message.size(), 9u);
    EXPECT_EQ(std::stoi(message[0]), 2);
    EXPECT_EQ(message[2].substr(0, 40), "  NPTYPE =           3  IS NOT AVAILABLE");
    // The error ends the run before either plot index file is written.
    EXPECT_FALSE(fs::exists(run.work() / "PLT3DI.DAT"));
    EXPECT_FALSE(fs::exists(run.work() / "PLTXYI.DAT"));
}

}  // namespace
