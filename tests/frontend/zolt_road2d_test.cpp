// What the runner does for a 3D project it does for a 2D one: the data
// directory's defaults, TFNAME.TMP, the status files removed before the first
// program, the failing program's messages, the previous results kept when the
// solver fails, the result list.  Stand-in programs beside a copy of the
// runner play the 2D programs, so these tests need none of them built: each
// stand-in reports through the same files as the program it stands for.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include "tests/frontend/zolt_run.h"
#include "tests/support/temp_run.h"

namespace {

namespace fs = std::filesystem;
using testsupport::read_file;
using testsupport::TempRun;

using zoltrun::ends_well;
using zoltrun::stand_in;

// A runner copy with the three 2D stand-ins beside it, the wall example in
// the project directory and a stale 0 in every status file.
fs::path setting(const TempRun& run, const std::map<std::string, std::string>& scripts) {
    return zoltrun::stand_in_setting(run, "wall", scripts);
}

const char* const kSolverResults = "echo first > ../DISPLT.DAT; echo first > ../CONTSS.DAT; echo first > ../Phase_Change_Info.out";

testsupport::RunResult run_wall(const TempRun& run, const fs::path& zolt) {
    return zoltrun::run_zolt(run, "run '" + (run.project() / "wall.prj").string() + "'", zolt);
}

TEST(ZoltRoad2D, RunsTheThreeProgramsInTheirSettingAndListsTheResults) {
    TempRun run;
    const fs::path zolt = setting(run, {{"RzoltT2", stand_in("RzoltT2", ends_well("RzoltT2"))},
                                        {"KurvoT2i", stand_in("KurvoT2i", ends_well("KurvoT2i"))},
                                        {"ZoltT2i", stand_in("ZoltT2i", ends_well("ZoltT2i") + "; " + kSolverResults)}});
    const auto result = run_wall(run, zolt);
    ASSERT_EQ(result.exit_status, 0) << result.out << result.err;
    EXPECT_FALSE(fs::exists(run.project() / "stale.txt")) << read_file(run.project() / "stale.txt");
    for (const char* line : {"zolt: running the input reader RzoltT2", "zolt: running the preprocessor KurvoT2i",
                             "zolt: running the solver ZoltT2i", "  DISPLT.DAT  6 bytes", "  CONTSS.DAT  6 bytes",
                             "  Phase_Change_Info.out  6 bytes"})
        EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n" << result.out;
    EXPECT_EQ(read_file(run.project() / "work" / "TFNAME.TMP"), "..\\wall.prj\n");
    EXPECT_EQ(read_file(run.data_dir() / "MANUAL.DAT"), "0\n");
    EXPECT_TRUE(fs::exists(run.data_dir() / "Kurvo" / "Kurvo_T2.dat"));
    EXPECT_TRUE(fs::exists(run.data_dir() / "UNIT.DAT"));
}

TEST(ZoltRoad2D, FailingInputReaderShowsItsMessagesAndStopsTheRun) {
    TempRun run;
    const std::string fails = "echo 1 > \"$ZOLT_HOME/QV/QVDATA/RZOLT.DAT\"\n"
                              "printf '2\\n ERROR IN CARD GROUP 4.2\\n the second line\\n' > MESSAGE.INP\n"
                              "echo 'STOP 300' >&2";
    const fs::path zolt = setting(run, {{"RzoltT2", stand_in("RzoltT2", fails, 300 % 256)},
                                        {"KurvoT2i", stand_in("KurvoT2i", "touch ../started")},
                                        {"ZoltT2i", stand_in("ZoltT2i", "touch ../started")}});
    const auto result = run_wall(run, zolt);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_NE(result.err.find("the input reader RzoltT2 failed: stop code 300 (exit status 44), status 1 in RZOLT.DAT"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("   ERROR IN CARD GROUP 4.2\n   the second line\n"), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(run.project() / "started"));
    EXPECT_FALSE(fs::exists(run.project() / "stale.txt"));
}

// A program that ends without writing its status fails the run, however the
// status file read before it started.
TEST(ZoltRoad2D, StaleStatusNeverPassesForThisRunsOwn) {
    TempRun run;
    const fs::path zolt = setting(run, {{"RzoltT2", stand_in("RzoltT2", ends_well("RzoltT2"))},
                                        {"KurvoT2i", stand_in("KurvoT2i", "true")},
                                        {"ZoltT2i", stand_in("ZoltT2i", "touch ../started")}});
    const auto result = run_wall(run, zolt);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_NE(result.err.find("the preprocessor KurvoT2i failed: exit status 0, no status written in KURVO.DAT"),
              std::string::npos)
        << result.err;
    EXPECT_FALSE(fs::exists(run.project() / "started"));
}

TEST(ZoltRoad2D, FailedSolverKeepsThePreviousResults) {
    TempRun run;
    const fs::path zolt = setting(run, {{"RzoltT2", stand_in("RzoltT2", ends_well("RzoltT2"))},
                                        {"KurvoT2i", stand_in("KurvoT2i", ends_well("KurvoT2i"))},
                                        {"ZoltT2i", stand_in("ZoltT2i", ends_well("ZoltT2i") + "; " + kSolverResults)}});
    ASSERT_EQ(run_wall(run, zolt).exit_status, 0);
    // The rerun's solver writes half its files and fails.
    run.write(run.root() / "bin" / "ZoltT2i",
              stand_in("ZoltT2i", "echo second > ../DISPLT.DAT; echo second > ../THDIS.DAT; echo 1 > \"$ZOLT_HOME/QV/QVDATA/ZOLTMS.DAT\"; "
                                  "printf '1\\n NEGATIVE VOLUME IN ELEMENT NO :     12\\n' > MESSAGE.INP"));
    const auto result = run_wall(run, zolt);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_NE(result.err.find("the solver ZoltT2i failed"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("the previous result files are kept"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("NEGATIVE VOLUME IN ELEMENT NO :     12"), std::string::npos) << result.err;
    EXPECT_EQ(read_file(run.project() / "DISPLT.DAT"), "first\n");
    EXPECT_EQ(read_file(run.project() / "Phase_Change_Info.out"), "first\n");
    EXPECT_FALSE(fs::exists(run.project() / "THDIS.DAT"));
}

// The runner says whether a 2D model is a plane or an axisymmetric section,
// from IPLANE, the first value of MODEL_CTL in the solver deck the
// preprocessor wrote: on the console before the solver runs, and in the
// summary after it.  A deck it cannot read, or an IPLANE the solver refuses,
// gives no such line.
struct SectionCase {
    const char* name;
    const char* deck;     // what the stand-in preprocessor writes as ZOT2IP.DAT; nullptr: no deck
    const char* section;  // what the runner says the model is; nullptr: nothing
};
void PrintTo(const SectionCase& c, std::ostream* os) { *os << c.name; }

class ZoltSection2D : public ::testing::TestWithParam<SectionCase> {};

TEST_P(ZoltSection2D, ConsoleAndSummarySayPlaneOrAxisymmetric) {
    const SectionCase& c = GetParam();
    TempRun run;
    const std::string deck = c.deck ? "; printf '" + std::string(c.deck) + "' > ZOT2IP.DAT" : "";
    const fs::path zolt = setting(run, {{"RzoltT2", stand_in("RzoltT2", ends_well("RzoltT2"))},
                                        {"KurvoT2i", stand_in("KurvoT2i", ends_well("KurvoT2i") + deck)},
                                        {"ZoltT2i", stand_in("ZoltT2i", ends_well("ZoltT2i") + "; " + kSolverResults)}});
    const auto result = run_wall(run, zolt);
    ASSERT_EQ(result.exit_status, 0) << result.out << result.err;
    if (!c.section) {
        EXPECT_EQ(result.out.find("model is"), std::string::npos) << result.out;
        EXPECT_EQ(result.out.find("model ran as"), std::string::npos) << result.out;
        return;
    }
    const std::string before = "zolt: running the solver ZoltT2i\nzolt: the 2D model is " + std::string(c.section) + "\n";
    const std::string after = "zolt: the 2D model ran as " + std::string(c.section) + "\nzolt: results in ";
    EXPECT_NE(result.out.find(before), std::string::npos) << result.out;
    EXPECT_NE(result.out.find(after), std::string::npos) << result.out;
}

INSTANTIATE_TEST_SUITE_P(
    Runner, ZoltSection2D,
    ::testing::Values(
        SectionCase{"Plane", "Wall\\n    1   78   60    1    0    1\\n",
                    "a plane section (card 2.1: IPLANE 1), heat flows and energies per metre of thickness"},
        SectionCase{"Axisymmetric", "Frost\\n    0   78   60    1    0    1\\n",
                    "an axisymmetric section (card 2.1: IPLANE 0), x the radius, heat flows and energies per radian"},
        SectionCase{"NeitherValue", "Odd\\n    7   78   60    1    0    1\\n", nullptr},
        SectionCase{"UnreadableDeck", "Short\\n    1   x\\n", nullptr},
        SectionCase{"NoDeck", nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
