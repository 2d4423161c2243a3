// The element routines' error stops and the ELTEMP.DAT element block, run
// in-process in a temporary data and working directory: the lines in
// ERROR.TMP and MESSAGE.INP, the end status, and the records to the column.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/host.h"
#include "platform/io.h"
#include "solver/core/assembly.h"
#include "solver/core/element_geometry.h"
#include "solver/core/element_matrices.h"
#include "solver/run_data.h"
#include "solver/work_arrays.h"
#include "tests/solver/element_test_support.h"
#include "tests/support/temp_run.h"

namespace {

using namespace zolt;
using namespace zolt::edition3d;
using testsupport::lines_of;
using testsupport::read_file;

class ElementStops : public ::testing::Test {
protected:
    void SetUp() override {
        reset_run_data();
        reset_work_arrays();
        platform::set_exit_throws(true);
        platform::open_channel(IUERR, "ERROR.TMP", platform::OpenMode::Unknown);
    }
    void TearDown() override {
        platform::close_all_channels();
        platform::set_exit_throws(false);
    }
    // Runs `body`, which must end the run with the error end; returns its exit.
    template <class F>
    platform::ProgramExit expect_error_end(F body) {
        try {
            body();
        } catch (const platform::ProgramExit& exit) {
            EXPECT_EQ(exit.status, 0);
            const std::string status = read_file(run.data_dir() / "ZOLTMS.DAT");
            EXPECT_EQ(status.substr(status.find_first_not_of(' ')), "1\n");
            return exit;
        }
        ADD_FAILURE() << "the run did not end";
        return {};
    }
    std::vector<std::string> message_lines() { return lines_of(read_file(run.work() / "MESSAGE.INP")); }

    testsupport::TempRun run;
};

void threed(const elemtest::Element& e, int N) {
    PointGeometry g;
    THREED(e.X, e.Y, e.Z, e.SHAPE(), 2, 2, 2, N, g);
}

// The cube with its two t faces exchanged: negative determinant, ten lines.
TEST_F(ElementStops, ZeroJacobianReportsElementDeterminantAndSlots) {
    elemtest::Element mirror = elemtest::unit_cube();
    for (int m = 1; m <= 4; ++m) std::swap(mirror.Z(m), mirror.Z(m + 4));
    expect_error_end([&] { threed(mirror, 17); });
    const auto error_lines = lines_of(read_file(run.work() / "ERROR.TMP"));
    ASSERT_EQ(error_lines.size(), 10u);
    EXPECT_EQ(error_lines[0], " ERROR, ZERO JACOBIAN FOR ELEMENT =    17");
    // free format: the record's own blank, the text, the value as gfortran lays it out
    EXPECT_EQ(error_lines[1].substr(0, error_lines[1].find_last_not_of(' ') + 1),
              "  DETERMINANT OF JACOBIAN =  -0.12500000000000000");
    EXPECT_EQ(error_lines[2], " K =  1 X =  1.00000E+00 Y =  1.00000E+00 Z =  0.00000E+00");
    EXPECT_EQ(error_lines[8], " K =  7 X =  0.00000E+00 Y =  0.00000E+00 Z =  1.00000E+00");
    const auto message = message_lines();
    ASSERT_EQ(message.size(), 11u);
    EXPECT_EQ(message[0], "          10");
    EXPECT_EQ(message[1], error_lines[0] + std::string(60 - error_lines[0].size(), ' '));
}

// A determinant that is not a number rejects the element too; an element
// number beyond five digits prints as asterisks.
TEST_F(ElementStops, NotANumberDeterminantIsAZeroJacobian) {
    elemtest::Element cube = elemtest::unit_cube();
    cube.X(3) = std::numeric_limits<double>::quiet_NaN();
    expect_error_end([&] { threed(cube, 123456); });
    const auto error_lines = lines_of(read_file(run.work() / "ERROR.TMP"));
    ASSERT_EQ(error_lines.size(), 10u);
    EXPECT_EQ(error_lines[0], " ERROR, ZERO JACOBIAN FOR ELEMENT = *****");
    EXPECT_NE(error_lines[1].find("NaN"), std::string::npos) << error_lines[1];
}

// ---- Assembly stops and the element block ----------------------------------------

// One unit cube, nodes 1..8 in slot order, material 1.
struct Cube {
    Cube() {
        const elemtest::Element e = elemtest::unit_cube();
        for (int m = 1; m <= 8; ++m) {
            x[m - 1] = e.X(m);
            y[m - 1] = e.Y(m);
            z[m - 1] = e.Z(m);
            ix[m - 1] = m;
            t[m - 1] = t_old[m - 1] = 10.0 * x[m - 1] + 20.0;
        }
        ix[8] = 1;
        NELTP(1) = 1;
        RUNCTL.NCONT = 1;
        RUNCTL.NUMNP = 8;
        RUNCTL.MBAND = 8;
        RUNCTL.IFORM = 1;
        tables.X = {x.data(), 8, "X"};
        tables.Y = {y.data(), 8, "Y"};
        tables.Z = {z.data(), 8, "Z"};
        tables.T = {t.data(), 8, "T"};
        tables.T_OLD = {t_old.data(), 8, "T_OLD"};
        tables.IX = {ix.data(), 9, 1, "IX"};
        tables.MATFN = {&matfn, 1, "MATFN"};
        tables.XCON = {&xcon, 1, "XCON"};
        tables.SPH = {&sph, 1, "SPH"};
        tables.RO = {&ro, 1, "RO"};
        tables.VOL = {&vol, 1, "VOL"};
        tables.DAAA = {daaa.data(), DAAA_RECORD, 1, "DAAA"};
        tables.A = {a.data(), 8, 8, "A"};
        tables.B = {b.data(), 8, 8, "B"};
        tables.GHFUN = {ghfun.data(), 2, 3, "GHFUN"};
        tables.TFUN = tables.GHFUN;
    }
    std::array<double, 8> x{}, y{}, z{}, t{}, t_old{};
    std::array<std::int32_t, 9> ix{};
    std::int32_t matfn = 0;
    double xcon = 1, sph = 1, ro = 1, vol = 0;
    std::vector<double> daaa = std::vector<double>(DAAA_RECORD), a = std::vector<double>(64),
                        b = std::vector<double>(64);
    std::array<double, 6> ghfun = {0, 100, 0, 100, 0, 100};  // rows (0, 0, 0), (100, 100, 100)
    ModelTables tables;
};

TEST_F(ElementStops, NotANumberTemperatureNamesTheElement) {
    Cube cube;
    cube.matfn = 1;
    cube.t[5] = std::numeric_limits<double>::quiet_NaN();
    int ktime = 0;
    expect_error_end([&] { ADCON_3D(0, 0, 2, cube.tables, ktime); });
    const auto error_lines = lines_of(read_file(run.work() / "ERROR.TMP"));
    ASSERT_EQ(error_lines.size(), 2u);
    EXPECT_EQ(error_lines[0], " ERROR, TEMPERATURE NOT A NUMBER IN ELEMENT =     1");
    EXPECT_EQ(error_lines[1], " AT NODE =      6");
}

TEST_F(ElementStops, TemperatureTableThatCannotServeIsRefused) {
    struct Case {
        std::vector<double> tfun;  // column after column
        int rows;
        const char* second_line;
    };
    const Case cases[] = {
        {{0, 1, 2}, 1, " THE TEMPERATURE TABLE HAS FEWER THAN 2 ROWS"},
        {{0, 10, 10, 1, 1, 1, 2, 2, 2}, 3, " THE TABLE TEMPERATURES DO NOT ASCEND"},
    };
    for (const Case& c : cases) {
        std::vector<double> tfun = c.tfun;
        std::vector<std::int32_t> matfn = {0, 1};
        platform::open_channel(IUERR, "ERROR.TMP", platform::OpenMode::New);
        expect_error_end([&] {
            CHECK_TEMPERATURE_TABLE(2, {matfn.data(), 2, "MATFN"}, {tfun.data(), c.rows, 3, "TFUN"}, c.rows);
        });
        const auto error_lines = lines_of(read_file(run.work() / "ERROR.TMP"));
        ASSERT_EQ(error_lines.size(), 2u);
        EXPECT_EQ(error_lines[0], " ERROR, MATERIAL     2 USES TEMPERATURE FUNCTION     1");
        EXPECT_EQ(error_lines[1], c.second_line);
    }
    // A sound table, or a table no material uses, passes.
    std::vector<double> tfun = {0, 1, 1, 1};
    std::vector<std::int32_t> matfn = {0};
    CHECK_TEMPERATURE_TABLE(1, {matfn.data(), 1, "MATFN"}, {tfun.data(), 1, 3, "TFUN"}, 1);
}

// The block of one output time: head with the time, the element's mean
// temperature twice and its centre gradient, the closing record; KTIME is
// cleared.  Without IELTEMP nothing is written and KTIME stays.
TEST_F(ElementStops, ElementBlockOfElementTemperatureFile) {
    Cube cube;
    RUNCTL.TNOW = 1.5;
    RUNCTL.IELTEMP = 1;
    platform::open_channel(IU_ELTEMP, "..\\ELTEMP.DAT", platform::OpenMode::New);
    int ktime = 1;
    ADCON_3D(0, 0, 1, cube.tables, ktime);
    EXPECT_EQ(ktime, 0);
    ADCON_3D(0, 0, 1, cube.tables, ktime);  // no block without KTIME
    platform::close_channel(IU_ELTEMP);
    EXPECT_EQ(read_file(run.project() / "ELTEMP.DAT"),
              " Time        \n"
              "  0.15000E+01\n"
              " NELNO MN  Ttop        Tbot        T,x         T,y         T,z\n"
              "     1  1  0.2500E+02  0.2500E+02  0.1000E+02  0.0000E+00  0.0000E+00\n"
              "    -1  0  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00\n");

    RUNCTL.IELTEMP = 0;
    ktime = 1;
    ADCON_3D(0, 0, 1, cube.tables, ktime);
    EXPECT_EQ(ktime, 1);
}

}  // namespace
