// The runner that plays the front end: its usage, its refusals, and a model
// run from the user's files to the result files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/frontend/zolt_run.h"
#include "tests/support/temp_run.h"

namespace {

namespace fs = std::filesystem;
using testsupport::read_file;
using testsupport::run_program;
using testsupport::TempRun;
using zoltrun::copy_example;
using zoltrun::run_zolt;
using zoltrun::zolt_exe;

TEST(ZoltRunner, HelpAndUsage) {
    TempRun run;
    auto help = run_zolt(run, "--help", zolt_exe());
    EXPECT_EQ(help.exit_status, 0);
    EXPECT_NE(help.out.find("usage: zolt run PROJECT_FILE"), std::string::npos);
    auto wrong = run_zolt(run, "start", zolt_exe());
    EXPECT_EQ(wrong.exit_status, 2);
    EXPECT_NE(wrong.err.find("usage:"), std::string::npos);
}

TEST(ZoltRunner, MissingProjectFileIsReported) {
    TempRun run;
    auto result = run_zolt(run, "run '" + (run.root() / "none.prj").string() + "'", zolt_exe());
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_NE(result.err.find("project file not found"), std::string::npos);
}

TEST(ZoltRunner, MissingProgramIsReported) {
    TempRun run;
    // A runner standing alone, without the three programs beside it.
    const fs::path lonely = run.root() / "bin" / "zolt";
    fs::create_directories(lonely.parent_path());
    fs::copy_file(zolt_exe(), lonely);
    copy_example("slab", run.project());
    auto result = run_zolt(run, "run '" + (run.project() / "slab.prj").string() + "'", lonely);
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_NE(result.err.find("program RzoltT3 not found"), std::string::npos);
}

TEST(ZoltRunner, DefaultSettingsNeverOverwriteTheUsersOwn) {
    TempRun run;
    run.write(run.data_dir() / "UNIT.DAT", "my own units\n");
    zoltrun::run_example(run, "slab");
    EXPECT_EQ(read_file(run.data_dir() / "UNIT.DAT"), "my own units\n");
    EXPECT_EQ(read_file(run.data_dir() / "MANUAL.DAT"), "0\n");
    EXPECT_TRUE(fs::exists(run.data_dir() / "Kurvo" / "Kurvo_T3.dat"));
    EXPECT_EQ(read_file(run.project() / "work" / "TFNAME.TMP"), "..\\slab.prj\n");
}

TEST(ZoltRunner, CardErrorStopsAtTheInputReaderWithItsMessage) {
    TempRun run;
    copy_example("slab", run.project());
    // Card 3.2.1 needs two fields; give it one.
    std::string model = read_file(run.project() / "slab.mod");
    const std::string card = "0 10.0\n";
    const auto at = model.find(card);
    ASSERT_NE(at, std::string::npos);
    model.replace(at, card.size(), "0\n");
    run.write(run.project() / "slab.mod", model);
    auto result = run_zolt(run, "run '" + (run.project() / "slab.prj").string() + "'", zolt_exe());
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_NE(result.err.find("the input reader RzoltT3 failed"), std::string::npos);
    EXPECT_NE(result.err.find("Card Group No: 3.2.1"), std::string::npos);
    EXPECT_EQ(result.out.find("running the preprocessor"), std::string::npos);
    // The stop code as the program gave it, not its remainder modulo 256 (44).
    EXPECT_NE(result.err.find("failed: stop code 300 (exit status 44), status 1 in RZOLT.DAT"), std::string::npos)
        << result.err;
}

// A rerun whose solver fails (here on a malformed memory-probe file) keeps
// the result files of the run before it, byte for byte.
TEST(ZoltRunner, FailedSolverKeepsThePreviousResults) {
    TempRun run;
    ASSERT_EQ(zoltrun::run_example(run, "slab").exit_status, 0);
    std::map<std::string, std::string> before;
    for (const auto& entry : fs::directory_iterator(run.project()))
        if (entry.is_regular_file()) before[entry.path().filename().string()] = read_file(entry.path());
    ASSERT_TRUE(before.count("DISPLT.DAT"));
    run.write(run.data_dir() / "MemoryCheck.inp", "not a number\n");
    auto result = run_zolt(run, "run '" + (run.project() / "slab.prj").string() + "'", zolt_exe());
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_NE(result.err.find("the solver ZoltT3i failed"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("MemoryCheck.inp"), std::string::npos) << result.err;
    std::map<std::string, std::string> after;
    for (const auto& entry : fs::directory_iterator(run.project()))
        if (entry.is_regular_file()) after[entry.path().filename().string()] = read_file(entry.path());
    EXPECT_EQ(after, before);
    EXPECT_FALSE(fs::exists(run.project() / "work" / "PreviousResults.tmp"));
}

// TFNAME.TMP carries 132 columns: a longer project name is refused before
// any program runs, not cut and then reported as missing.
TEST(ZoltRunner, ProjectNameBeyond132ColumnsIsRefused) {
    TempRun run;
    const std::string name = std::string(126, 'p') + ".prj";  // "..\" makes it 133 columns
    run.write(run.project() / name, "\n");
    auto result = run_zolt(run, "run '" + (run.project() / name).string() + "'", zolt_exe());
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_NE(result.err.find("has 133 characters; the input reader takes at most 132"), std::string::npos)
        << result.err;
    EXPECT_EQ(result.out.find("running the input reader"), std::string::npos);
}

}  // namespace
