/*
 * Exercises the result writers ELEMTP, NODETP, NODETH, ELEMTH and QACTH on small hand-made tables
 * instead of a solver run. CubeModel builds the ModelTables views over its own vectors and resets
 * the work arrays and run control, so every test starts from the same cube, with element 1 active
 * and element 2 inactive. Each test opens channel 21 on a file, calls one writer and reads the
 * file back through written(). ELEMTP has to run before NODETP when fluxes are wanted, because
 * NODETP averages the gradient sums and counts that ELEMTP accumulates.
 */
#include "solver/result_files.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/io.h"
#include "solver/result_blocks.h"
#include "solver/run_data.h"
#include "solver/work_arrays.h"
#include "tests/support/temp_run.h"

namespace {

using namespace zolt;
using namespace zolt::edition3d;

// A unit cube of one hexahedron (nodes 1..8) and a second element slot that
// is inactive; the temperature is linear in x.
struct CubeModel {
    // IX holds 9 entries per element column: eight node numbers and a ninth entry, here 1. The
    // all-zero second column is the slot that NELTP(2) = -1 marks inactive.
    std::vector<std::int32_t> ix = {1, 2, 3, 4, 5, 6, 7, 8, 1,
                                    0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<double> x = {0, 1, 1, 0, 0, 1, 1, 0};
    std::vector<double> y = {0, 0, 1, 1, 0, 0, 1, 1};
    std::vector<double> z = {0, 0, 0, 0, 1, 1, 1, 1};
    std::vector<double> t;
    std::vector<double> xcon = {2.0};
    std::vector<double> agrad = std::vector<double>(3 * 8, 0.0);
    std::vector<std::int32_t> jnt = {1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<std::int32_t> jnp = {1, 2, 3, 4, 5, 6, 7, 8};
    ModelTables tables;

    CubeModel() {
        // T = 10x + 5 gives 5 at the x = 0 nodes and 15 at the x = 1 nodes, so the element mean is
        // 10 and dT/dx is 10. With XCON 2 the summed k grad T is 20 and the written flux is -20.
        for (double xi : x) t.push_back(10.0 * xi + 5.0);
        tables.IX = platform::View2<std::int32_t>(ix.data(), 9, 2, "IX");
        tables.X = platform::View1<double>(x.data(), 8, "X");
        tables.Y = platform::View1<double>(y.data(), 8, "Y");
        tables.Z = platform::View1<double>(z.data(), 8, "Z");
        tables.T = platform::View1<double>(t.data(), 8, "T");
        tables.XCON = platform::View1<double>(xcon.data(), 1, "XCON");
        tables.AGRAD = platform::View2<double>(agrad.data(), 3, 8, "AGRAD");
        tables.JNT = platform::View1<std::int32_t>(jnt.data(), 8, "JNT");
        tables.JNP = platform::View1<std::int32_t>(jnp.data(), 8, "JNP");
        // Clears the work arrays, so the NGRAD counts and the other accumulated values do not
        // carry over from an earlier test.
        reset_work_arrays();
        RUNCTL = RunControl{};
        NELTP(1) = 1;
        NELTP(2) = -1;
    }
};

// Channel 21 is closed before the read, so every record written to it is in the file.
std::string written(const std::string& name) {
    platform::close_channel(21);
    return testsupport::read_file(name);
}

TEST(ResultFiles, ElementBlockAndNodalFluxOfALinearField) {
    testsupport::TempRun run;
    CubeModel cube;
    platform::open_channel(21, "CONTSS.DAT", platform::OpenMode::New);
    // Time 1.5 and two element slots; the inactive slot still gets a row, written as zero.
    ELEMTP(1.5, 2, cube.tables, 21);
    EXPECT_EQ(written("CONTSS.DAT"),
              "\f\n"
              "\n"
              "  Element Temperatures\n"
              "      at Time =  0.150000E+01\n"
              "\n"
              "\n"
              "\n"
              "  ELEMENT        TEMP\n"
              "  NUMBER \n"
              "\n"
              "       1   0.1000E+02\n"
              "       2   0.0000E+00\n");
    // Every node of the single element got one contribution of k grad T.
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(NGRAD(n), 1);
        EXPECT_NEAR(cube.tables.AGRAD(1, n), 20.0, 1e-9);
    }

    platform::open_channel(21, "DISPLT.DAT", platform::OpenMode::New);
    NODETP(8, 1.5, 21, cube.tables);
    const auto lines = testsupport::lines_of(written("DISPLT.DAT"));
    // Ten header lines plus one row for each of the eight nodes.
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[0], "\f");
    EXPECT_EQ(lines[2], "  Nodal Temperatures and Heat Flux per Unit Area");
    EXPECT_EQ(lines[3], "      at Time =  0.150000E+01");
    EXPECT_EQ(lines[7], "  NODE          NODAL              HEAT FLUX PER UNIT AREA  ");
    EXPECT_EQ(lines[8], "  NUMBER  TEMPERATURE           qx           qy           qz");
    // Flux is -k dT/dx exactly; the zero components are written positive.
    EXPECT_EQ(lines[10], "       1   0.5000E+01  -0.2000E+02   0.0000E+00   0.0000E+00");
    EXPECT_EQ(lines[11], "       2   0.1500E+02  -0.2000E+02   0.0000E+00   0.0000E+00");
}

TEST(ResultFiles, NodeBlockAveragesSharedNodesAndZeroesTinyComponents) {
    testsupport::TempRun run;
    CubeModel cube;
    // NODETP divides the sum by the count and negates it: -12 / 4 = -3, so the flux is +3.
    NGRAD(1) = 4;
    cube.tables.AGRAD(1, 1) = 4.0 * -3.0;
    NGRAD(2) = 0;  // a node of no active element
    // Node 3 has one contribution. 5e-12 falls below the zeroing floor, while -2e-11 does not and
    // is written as +0.2000E-10 after negation.
    NGRAD(3) = 1;
    cube.tables.AGRAD(1, 3) = 5.0e-12;
    cube.tables.AGRAD(2, 3) = -2.0e-11;
    platform::open_channel(21, "DISPLT.DAT", platform::OpenMode::New);
    NODETP(3, 0.0, 21, cube.tables);
    const auto lines = testsupport::lines_of(written("DISPLT.DAT"));
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[10], "       1   0.5000E+01   0.3000E+01   0.0000E+00   0.0000E+00");
    EXPECT_EQ(lines[11], "       2   0.1500E+02   0.0000E+00   0.0000E+00   0.0000E+00");
    EXPECT_EQ(lines[12], "       3   0.1500E+02   0.0000E+00   0.2000E-10   0.0000E+00");
}

TEST(ResultFiles, RenumberedAndPipeNodesReportUnderTheUserNumber) {
    testsupport::TempRun run;
    CubeModel cube;
    cube.jnt[0] = 2;
    cube.jnt[1] = 1;
    // With IRENUM 1, row k reports T at entry JNT(k). Swapping JNT(1) and JNT(2) therefore swaps
    // the temperatures 5 and 15 under unchanged node numbers.
    RUNCTL.IRENUM = 1;
    platform::open_channel(21, "DISPLT.DAT", platform::OpenMode::New);
    NODETP(2, 0.0, 21, cube.tables);
    auto lines = testsupport::lines_of(written("DISPLT.DAT"));
    EXPECT_EQ(lines[10].substr(0, 21), "       1   0.1500E+02");
    EXPECT_EQ(lines[11].substr(0, 21), "       2   0.5000E+01");

    RUNCTL.IRENUM = 0;
    // With IPIPOUT 1 and renumbering off, the row reads T through JNP instead.
    RUNCTL.IPIPOUT = 1;
    cube.jnp[0] = 8;  // node 1 is a wall node whose pipe point is entry 8 of T
    cube.t[7] = 42.0;
    platform::open_channel(21, "DISPLT.DAT", platform::OpenMode::New);
    NODETP(1, 0.0, 21, cube.tables);
    lines = testsupport::lines_of(written("DISPLT.DAT"));
    EXPECT_EQ(lines[10].substr(0, 21), "       1   0.4200E+02");
}

TEST(ResultFiles, NodeHistoryWritesAscendingEntriesAndSkipsTheOthers) {
    struct Case {
        std::vector<std::int32_t> list;
        std::string expected;
    };
    // An entry is written only when it lies above the last one written and within the node count.
    // 5 after 7 is dropped, and a repeated 3 is dropped while a later 5 is kept. 9, beyond the 8
    // nodes, is skipped without blocking 2.
    const Case cases[] = {
        {{3, 7, 5}, "       3   0.1500E+02\n       7   0.1500E+02\n"},
        {{3, 3}, "       3   0.1500E+02\n"},
        {{3, 3, 5}, "       3   0.1500E+02\n       5   0.5000E+01\n"},
        {{9, 2}, "       2   0.1500E+02\n"},
    };
    for (const Case& c : cases) {
        testsupport::TempRun run;
        CubeModel cube;
        std::vector<std::int32_t> list = c.list;
        OUTLST.N_HPM = static_cast<std::int32_t>(list.size());
        OUTLST.NHPM = platform::View1<std::int32_t>(list.data(), OUTLST.N_HPM, "NHPM");
        platform::open_channel(21, "THDIS.DAT", platform::OpenMode::New);
        NODETH(8, 21, cube.tables);
        EXPECT_EQ(written("THDIS.DAT"), c.expected);
        // OUTLST is reset because NHPM views the loop-local list, which ends with this iteration.
        OUTLST = OutputLists{};
    }
}

TEST(ResultFiles, ElementHistoryRecord) {
    testsupport::TempRun run;
    platform::open_channel(21, "THSTR.DAT", platform::OpenMode::New);
    // One record holding the element number, the value 20.5 and then the three given values, each
    // in a fixed-width field.
    ELEMTH(12, 21, 20.5, {1.0, -2.5, 0.0});
    EXPECT_EQ(written("THSTR.DAT"), "      12   0.2050E+02   0.1000E+01  -0.2500E+01   0.0000E+00\n");
}

TEST(ResultFiles, PowerDensityPerStreamSinceItsOwnLastReport) {
    // HLAT rows: 4 heat volume, 5 mean temperature, 6 total energy, 7 and 8
    // the two streams' energy marks.
    std::vector<double> hlat(8 * 2, 0.0);
    platform::View2<double> HLAT(hlat.data(), 8, 2, "HLAT");
    // GTPDE starts at -1, so zeros written for an empty heat volume can be told apart from
    // untouched entries.
    std::vector<double> gtpde(3 * 2, -1.0);
    platform::View2<double> GTPDE(gtpde.data(), 3, 2, "GTPDE");
    HLAT(4, 1) = 2.0;
    HLAT(5, 1) = 30.0;
    HLAT(6, 1) = 100.0;
    // Stream 0, two columns, factor 10. Column 1 gets mean temperature 30, power density (100 - 0)
    // / (2 x 10) = 5 and total energy 100, and stream 0's mark moves to 100.
    QACTH(0, 2, HLAT, 10.0, GTPDE);
    EXPECT_DOUBLE_EQ(GTPDE(1, 1), 30.0);
    EXPECT_DOUBLE_EQ(GTPDE(2, 1), 100.0 / (2.0 * 10.0));
    EXPECT_DOUBLE_EQ(GTPDE(3, 1), 100.0);
    EXPECT_DOUBLE_EQ(GTPDE(2, 2), 0.0);  // no heat volume: zeros
    HLAT(6, 1) = 160.0;
    QACTH(0, 2, HLAT, 10.0, GTPDE);
    // Only the 60 gained since stream 0's mark of 100 counts: 60 / (2 x 10) = 3.
    EXPECT_DOUBLE_EQ(GTPDE(2, 1), 60.0 / 20.0);
    QACTH(1, 2, HLAT, 20.0, GTPDE);  // the other stream has its own mark
    // Stream 1 has not reported yet, so its mark is still 0: 160 / (2 x 20) = 4.
    EXPECT_DOUBLE_EQ(GTPDE(2, 1), 160.0 / 40.0);
}

}  // namespace
