// The 2D solver deck's own records through the shared record table: golden
// lines as gfortran writes the formats, and the values read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/io.h"
#include "solver/deck_format.h"
#include "tests/support/temp_run.h"

namespace {

using testsupport::lines_of;
using testsupport::read_file;

// The channel both the writer and the reader pass, opened and closed around each of the two
// passes.
constexpr int kUnit = 62;

TEST(Deck2DRecords, WriteAsTheFormatsSayAndReadBack) {
    testsupport::TempRun run;
    using namespace solverdeck;
    std::vector<std::int32_t> chain_nodes;
    // Eleven chain nodes 3, 6, ..., 33: ten fill the first line and the last goes on its own.
    for (int k = 1; k <= 11; ++k) chain_nodes.push_back(3 * k);
    // An empty chain group is written as a blank line.
    std::vector<std::int32_t> no_nodes;

    // OpenMode::New is used for the writing pass and OpenMode::Old for the reading pass.
    platform::open_channel(kUnit, "deck2d.dat", platform::OpenMode::New);
    write_deck_record(kUnit, ModelCtl2D{.IPLANE = 0, .NUMNP = 16, .NCONT = 9, .IRENUM = 1, .IBATCH = -11,
                                        .IELTEMP = 1});
    write_deck_record(kUnit, BoundCtl2D{.NMAT = 2, .NCONV = 2, .MAXNODC = 11});
    write_deck_record(kUnit, NodeRec2D{.N = 3, .ID = 1, .IDF = 2, .X = 2.5, .Y = -0.125, .T = 20.0, .CF = 1.0});
    write_deck_record(kUnit, ElementRec2D{.M = 7, .I = {10, 11, 30, 0}, .MATNO = 1, .IDH = 0});
    // An inactive element with empty slots writes its slots as zeros.
    write_deck_record(kUnit, ElementRec2D{.M = -8, .I = {}, .MATNO = 0, .IDH = 0});
    write_deck_record(kUnit, FluidRec2D{.J = 1, .FVOL = 0.1, .SPHL = 4180.0, .ROL = 1000.0, .HCL = 300.0,
                                        .DOL = 0.025, .PRL = 0.0785});
    write_deck_record(kUnit, ChainRec{.IDC = -1, .IDFNC = 2, .IDFNT = 0, .NODC = 11, .FMC = 5.67e-8, .FMT = 1.0});
    write_deck_record(kUnit, ChainNodes{chain_nodes});
    write_deck_record(kUnit, ChainNodes{no_nodes});
    // A pipe group of the 2D deck: no comment line before its record.
    write_deck_record(kUnit, PipeRec{.IDP = 7, .MATP = 1, .IDFNP = 0, .NODP = 2, .FMP = 1.5});
    platform::close_channel(kUnit);

    // Integers are written five wide, reals thirteen wide with five digits, and chain nodes seven
    // wide, ten to a line.
    const std::vector<std::string> expected = {
        "    0    16     9     1   -11     1",
        "    2     2    11",
        "    3     1     2  0.25000E+01 -0.12500E+00  0.20000E+02  0.10000E+01",
        "    7    10    11    30     0     1     0",
        "   -8     0     0     0     0     0     0",
        "    1  0.10000E+00  0.41800E+04  0.10000E+04  0.30000E+03  0.25000E-01  0.78500E-01",
        "   -1     2     0    11  0.56700E-07  0.10000E+01",
        "      3      6      9     12     15     18     21     24     27     30",
        "     33",
        "",
        "    7     1     0     2  0.15000E+01",
    };
    EXPECT_EQ(lines_of(read_file(run.work() / "deck2d.dat")), expected);

    platform::open_channel(kUnit, "deck2d.dat", platform::OpenMode::Old);
    ModelCtl2D model;
    ASSERT_EQ(read_deck_record(kUnit, model), platform::IoStatus::Ok);
    EXPECT_EQ(model.IPLANE, 0);
    // A negative IBATCH survives the round trip.
    EXPECT_EQ(model.IBATCH, -11);
    EXPECT_EQ(model.IELTEMP, 1);
    BoundCtl2D bound;
    ASSERT_EQ(read_deck_record(kUnit, bound), platform::IoStatus::Ok);
    EXPECT_EQ(bound.MAXNODC, 11);
    NodeRec2D node;
    ASSERT_EQ(read_deck_record(kUnit, node), platform::IoStatus::Ok);
    EXPECT_EQ(node.IDF, 2);
    EXPECT_DOUBLE_EQ(node.X, 2.5);
    EXPECT_DOUBLE_EQ(node.Y, -0.125);
    EXPECT_DOUBLE_EQ(node.CF, 1.0);
    ElementRec2D triangle, inactive;
    ASSERT_EQ(read_deck_record(kUnit, triangle), platform::IoStatus::Ok);
    ASSERT_EQ(read_deck_record(kUnit, inactive), platform::IoStatus::Ok);
    EXPECT_EQ(triangle.I, (std::array<std::int32_t, 4>{10, 11, 30, 0}));
    EXPECT_EQ(triangle.MATNO, 1);
    EXPECT_EQ(inactive.M, -8);
    FluidRec2D fluid;
    ASSERT_EQ(read_deck_record(kUnit, fluid), platform::IoStatus::Ok);
    EXPECT_DOUBLE_EQ(fluid.PRL, 0.0785);
    ChainRec chain;
    ASSERT_EQ(read_deck_record(kUnit, chain), platform::IoStatus::Ok);
    EXPECT_EQ(chain.IDC, -1);
    EXPECT_EQ(chain.NODC, 11);
    EXPECT_DOUBLE_EQ(chain.FMC, 5.67e-8);
    // The list is sized to the chain's 11 nodes before it is read.
    std::vector<std::int32_t> back(11);
    ChainNodes list{back};
    ASSERT_EQ(read_deck_record(kUnit, list), platform::IoStatus::Ok);
    EXPECT_EQ(back, chain_nodes);
    ChainNodes empty{no_nodes};
    // Reading the empty group takes up its blank line, so the pipe record comes next.
    ASSERT_EQ(read_deck_record(kUnit, empty), platform::IoStatus::Ok);
    PipeRec pipe;
    ASSERT_EQ(read_deck_record(kUnit, pipe), platform::IoStatus::Ok);
    EXPECT_EQ(pipe.NODP, 2);
    platform::close_channel(kUnit);
}

TEST(Deck2DRecords, EachTwoDRowCarriesTheRecordsName) {
    using solverdeck::Record;
    using solverdeck::spec;
    // The 2D rows carry the same record names as the shared ones, and CHAIN_NODES is named
    // CHAIN_GROUP, the name in its error messages.
    EXPECT_EQ(spec(Record::MODEL_CTL_2D).name, "MODEL_CTL");
    EXPECT_EQ(spec(Record::BOUND_CTL_2D).name, "BOUND_CTL");
    EXPECT_EQ(spec(Record::NODE_REC_2D).name, "NODE_REC");
    EXPECT_EQ(spec(Record::ELEMENT_REC_2D).name, "ELEMENT_REC");
    EXPECT_EQ(spec(Record::FLUID_REC_2D).name, "FLUID_REC");
    EXPECT_EQ(spec(Record::CHAIN_REC).name, "CHAIN_REC");
    EXPECT_EQ(spec(Record::CHAIN_NODES).name, "CHAIN_GROUP");
}

TEST(Deck2DRecords, FunctionTablesStandOnlyWithBothCounts) {
    struct Case {
        std::int32_t functions, rows, tif_2d, tif_3d;
    };
    // tif_rows_2d gives rows only when both counts are nonzero; tif_rows takes the row count
    // alone, so {0, 5} gives 0 for the 2D deck and 5 for the 3D one.
    for (const Case& k : {Case{0, 0, 0, 0}, Case{0, 5, 0, 5}, Case{2, 0, 0, 0}, Case{2, 10, 10, 10}}) {
        EXPECT_EQ(solverdeck::tif_rows_2d(k.functions, k.rows), k.tif_2d);
        EXPECT_EQ(solverdeck::tif_rows(k.rows), k.tif_3d);
    }
    // Temperature functions: the 2D deck keeps NTFROWS as it is, 0 included.
    EXPECT_EQ(solverdeck::tfun_rows_2d(2, 0), 0);
    // For the same counts the shared tfun_rows gives 1 where the 2D deck keeps 0.
    EXPECT_EQ(solverdeck::tfun_rows(2, 0), 1);
    EXPECT_EQ(solverdeck::tfun_rows_2d(0, 5), 0);
    EXPECT_EQ(solverdeck::tfun_rows_2d(1, 4), 4);
}

}  // namespace
