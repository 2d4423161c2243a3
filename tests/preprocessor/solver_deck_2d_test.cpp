// The 2D solver-deck writer on a renumbering that maps the input nodes 1, 2,
// 3 to 3, 1, 2: every node number the deck carries goes through JNT (the node
// records, a triangle's corners, a pipe's and a chain's nodes, the check-node
// list), while the history list keeps the input numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/io.h"
#include "preprocessor/edition2d/main_program.h"
#include "preprocessor/main_values.h"
#include "preprocessor/status.h"
#include "tests/support/temp_run.h"

namespace {

using testsupport::lines_of;
using testsupport::read_file;

// Builds a three-node model by hand with one triangle, one pipe, one chain, two check nodes and
// two history nodes. It renumbers the nodes through JNT and compares the whole written deck line
// by line.
TEST(SolverDeck2D, PermutedNumberingReachesEveryNodeNumber) {
    testsupport::TempRun run;
    // MAINP is global, so it is reset before the build is chosen; values left by an earlier test
    // would otherwise reach the writer.
    kurvo::MAINP = kurvo::MainValues{};
    kurvo::MAINP.build = kurvo::kBuildT2i;
    kurvo::DimensionCounts dims;
    dims.NUMNP = 3;
    dims.NCONT = 1;
    dims.NMAT = 1;
    dims.NPIPE = 1;
    dims.MAXNODP = 2;
    dims.NCONV = 1;
    dims.MAXNODC = 2;
    dims.N_HPM = 2;
    // The arrays must exist before lay_out_tables takes its table views from them with the same
    // plan and dims, so their lengths come from the same sizing helpers.
    kurvo::WorkArrays work;
    kurvo::create_array(work.IDCODE, kurvo::idcode_length(3), "IDCODE");
    kurvo::create_array(work.NODFLG, 4, "NODFLG");
    kurvo::create_array(work.IELTYP, 2, "IELTYP");
    kurvo::create_array(work.IWORK, kurvo::iwork_length(kurvo::edition2d::kTablePlan, dims, true), "IWORK");
    kurvo::create_array(work.RWORK, kurvo::rwork_length(kurvo::edition2d::kTablePlan, dims), "RWORK");
    kurvo::create_array(work.IELEM, kurvo::ielem_length(dims), "IELEM");
    kurvo::create_array(work.JNT, 4, "JNT");
    const kurvo::ModelTables t = kurvo::lay_out_tables(kurvo::edition2d::kTablePlan, work, dims, 3, true);

    // Input node k gets new_number[k-1], so 1 becomes 3, 2 becomes 1 and 3 becomes 2. The node
    // records are written in the new order: the first is input node 2 (X 2, Y 20) and the third,
    // with ID 1, is input node 1.
    const int new_number[3] = {3, 1, 2};
    for (int node = 1; node <= 3; ++node) {
        t.ID(node) = static_cast<std::int8_t>(node == 1);
        t.X(node) = static_cast<float>(node);
        t.Y(node) = 10.0f * static_cast<float>(node);
        t.T(node) = 20.0f;
        t.JNT(node) = new_number[node - 1];
    }
    // The corners 1, 2, 3 come out on the element record as 3, 1, 2.
    const std::int32_t triangle[10] = {1, 2, 3, 0, 0, 0, 0, 0, 1, 0};
    for (int column = 1; column <= 10; ++column) t.IELEM(column, 1) = triangle[column - 1];
    t.IELTYP(1) = 1;
    t.MATFN(1) = 0;
    t.XCON(1) = 1.0f;
    t.IDP(1) = 1;
    t.MATP(1) = 1;
    t.NODP(1) = 2;
    // The pipe's nodes 1 and 2 are written as "3 1", and the chain's nodes 3 and 1 as "2 3".
    t.NODEP(1, 1) = 1;
    t.NODEP(2, 1) = 2;
    t.FMP(1) = 1.0f;
    t.IDC(1) = 1;
    t.NODC(1) = 2;
    t.NODEC(1, 1) = 3;
    t.NODEC(2, 1) = 1;
    t.FMC(1) = 5.0f;
    t.FMT(1) = 1.0f;
    t.HPM_LIST(1) = 1;
    t.HPM_LIST(2) = 3;

    kurvo::DeckPassState d;
    d.head.title = std::string(60, ' ');
    d.head.NSTEP = 100;
    d.head.NREFORM = 1;
    // Check nodes 1 and 3 become 3 and 2 in the deck.
    d.head.INODCK = 1;
    d.head.NLRNODE = 2;
    d.head.LRNODE[0] = 1;
    d.head.LRNODE[1] = 3;
    d.accepted = 1;
    d.NMAT = 1;
    d.pipes = {1, 0, 2, 2};
    d.chains = {1, 2};
    d.lists.N_HPM = 2;
    kurvo::PassCounts counts;
    counts.NUMNP = 3;
    counts.NCONT = 1;

    platform::open_channel(kurvo::kDeckChannel, "ZOT2IP.DAT", platform::OpenMode::New);
    platform::open_channel(kurvo::kEltypeChannel, "ELTYPE.DAT", platform::OpenMode::New);
    kurvo::edition2d::write_solver_deck(t, counts, d);
    // Both channels are closed before the files are read back, so every record is in them.
    platform::close_channel(kurvo::kDeckChannel);
    platform::close_channel(kurvo::kEltypeChannel);

    const std::vector<std::string> deck = lines_of(read_file(run.work() / "ZOT2IP.DAT"));
    const std::vector<std::string> expected{
        std::string(60, ' '),
        "    0     3     1     1     0     0",
        "  101     1     0     0",
        " 0.00000E+00     0     1  0.00000E+00",
        "    2",
        "    3     2",  // the check-node list in the solver's numbering
        "    0     1     0     2     2",
        "    1     1     2",
        "    0     0     0     0",
        "    0     0  0.00000E+00  0.00000E+00",
        " 0.00000E+00",
        "    0",
        "    0     2     0",
        "      1      3",  // the node history keeps the input numbers
        "    1     0     0  0.20000E+01  0.20000E+02  0.20000E+02  0.00000E+00",
        "    2     0     0  0.30000E+01  0.30000E+02  0.20000E+02  0.00000E+00",
        "    3     1     0  0.10000E+01  0.10000E+02  0.20000E+02  0.00000E+00",
        "      3      1      2",
        "    1     3     1     2     0     1     0",
        "    1     0  0.10000E+01  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00",
        "    1     1     0     2  0.10000E+01",
        "      3      1",
        "    1     0     0     2  0.50000E+01  0.10000E+01",
        "      2      3",
    };
    EXPECT_EQ(deck, expected);
    // ELTYPE.DAT holds one line for the one element of type 1.
    EXPECT_EQ(lines_of(read_file(run.work() / "ELTYPE.DAT")), std::vector<std::string>{" 1"});
}

}  // namespace
