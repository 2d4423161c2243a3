// The runner short of what it needs to go on: memory of its own, or a pipe
// to start a program with.  It ends with a line saying what could not be
// had, never an abort: status 2, or 1 when a program of the run has failed
// already; the previous results set aside stay recoverable, and the next
// run puts them back.  Stand-in programs beside a copy of the runner take
// the memory away at the point of the run they stand for.
#include <gtest/gtest.h>

#include <sys/wait.h>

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
using zoltrun::results_in;
using zoltrun::stand_in;
using zoltrun::writes_status;

const std::string kNoMemory = "zolt: out of memory: the runner could not obtain the memory it needs while ";

#ifdef ZOLT_MEMORY_SHIM

// Runs the runner with memory that runs out once `trigger` exists.
testsupport::RunResult run_short_of_memory(const TempRun& run, const fs::path& zolt, const fs::path& trigger) {
    return zoltrun::run_shell(run, std::string("LD_PRELOAD='") + ZOLT_MEMORY_SHIM + "' ZOLT_TEST_NO_MEMORY_FROM='" +
                                       trigger.string() + "' '" + zolt.string() + "' run '" +
                                       (run.project() / "slab.prj").string() + "'");
}

struct MemoryCase {
    const char* name;
    const char* program;       // the stand-in that takes the memory away as it ends; nullptr: gone from the start
    const char* body;          // what that stand-in does before
    int exit_status;
    const char* said;          // the end of the runner's line
    const char* never_started;  // the program that must not start after it; nullptr: none comes after
};
void PrintTo(const MemoryCase& c, std::ostream* os) { *os << c.name; }

const MemoryCase kMemory[] = {
    // Before main: the reader routines the runner shares set up their tables.
    {"FromTheStart", nullptr, "", 2, "starting\n", "RzoltT3"},
    {"AfterTheInputReaderEndedWell", "RzoltT3", "echo 0 > \"$ZOLT_HOME/QV/QVDATA/RZOLT.DAT\"", 2,
     "running the preprocessor KurvoT3i\n", "KurvoT3i"},
    // The solver failed before the memory ran out: the run's status is the failure's.
    {"AfterTheSolverFailed", "ZoltT3i", "echo cut > ../DISPLT.DAT; echo 1 > \"$ZOLT_HOME/QV/QVDATA/ZOLTMS.DAT\"", 1,
     "taking stock after the solver ZoltT3i\n", nullptr},
};

class ZoltOutOfMemory : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(ZoltOutOfMemory, SaysWhatCouldNotBeHadAndKeepsThePreviousResults) {
    const MemoryCase& c = GetParam();
    TempRun run;
    const fs::path trigger = run.root() / "no-memory";
    std::map<std::string, std::string> stand_ins;
    for (const char* program : {"RzoltT3", "KurvoT3i", "ZoltT3i"})
        stand_ins[program] = stand_in(program, ends_well(program) + "; touch ../started." + program);
    stand_ins["ZoltT3i"] = stand_in("ZoltT3i", ends_well("ZoltT3i") + "; echo first > ../DISPLT.DAT");
    const fs::path zolt = zoltrun::stand_in_setting(run, "slab", stand_ins);
    ASSERT_EQ(zoltrun::run_zolt(run, "run '" + (run.project() / "slab.prj").string() + "'", zolt).exit_status, 0);
    const auto previous = results_in(run.project());
    fs::remove(run.project() / "started.RzoltT3");
    fs::remove(run.project() / "started.KurvoT3i");

    if (c.program) {
        run.write(run.root() / "bin" / c.program, stand_in(c.program, std::string(c.body) + "; touch '" + trigger.string() + "'"));
    } else {
        run.write(trigger, "");
    }
    const testsupport::RunResult result = run_short_of_memory(run, zolt, trigger);
    EXPECT_EQ(result.exit_status, c.exit_status) << result.out << result.err;
    EXPECT_NE(result.err.find(kNoMemory + c.said), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("terminate called"), std::string::npos) << result.err;
    if (c.never_started) {
        EXPECT_FALSE(fs::exists(run.project() / ("started." + std::string(c.never_started))));
    }
    const bool set_aside = c.program && std::string(c.program) == "ZoltT3i";
    const fs::path aside = run.project() / "work" / "PreviousResults.tmp";
    EXPECT_EQ(result.err.find("zolt: the previous result files stay in " + aside.string() +
                              ", and the next zolt run in this project puts them back before it runs any program\n") !=
                  std::string::npos,
              set_aside)
        << result.err;

    // The next run, with memory, begins with the previous results back.
    fs::remove(trigger);
    run.write(run.root() / "bin" / "RzoltT3", stand_in("RzoltT3", writes_status("RzoltT3", 1), 100));
    const testsupport::RunResult next = zoltrun::run_zolt(run, "run '" + (run.project() / "slab.prj").string() + "'", zolt);
    EXPECT_EQ(next.exit_status, 1) << next.err;
    EXPECT_EQ(results_in(run.project()), previous);
    EXPECT_FALSE(fs::exists(aside));
}

INSTANTIATE_TEST_SUITE_P(Runner, ZoltOutOfMemory, ::testing::ValuesIn(kMemory),
                         [](const auto& info) { return std::string(info.param.name); });

#endif  // ZOLT_MEMORY_SHIM

// No pipe for the first program's standard error: the runner holds the
// console and the locks of its project and data directory, and may open no
// more than one descriptor.
// (Under the sanitizers their runtime needs descriptors of its own.)
TEST(ZoltOutOfResources, NoPipeForTheInputReader) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own";
#endif
    TempRun run;
    zoltrun::copy_example("slab", run.project());
    const pid_t zolt = zoltrun::start_zolt(run, zoltrun::zolt_exe(), run.project() / "slab.prj", 6);
    ASSERT_GT(zolt, 0);
    const auto status = zoltrun::wait_for_exit(zolt);
    if (!status) zoltrun::stop_group(zolt);
    ASSERT_TRUE(status);
    ASSERT_TRUE(WIFEXITED(*status));
    const std::string err = read_file(run.root() / "zolt.err");
    EXPECT_EQ(WEXITSTATUS(*status), 2) << err;
    EXPECT_NE(err.find("zolt: could not start RzoltT3: no pipe for its standard error could be had (Too many open "
                       "files)\n"),
              std::string::npos)
        << err;
}

// No pipe for the solver: the preprocessor's stand-in lowers the runner's
// descriptor limit to its first free descriptor, so that once the
// preprocessor's pipe is closed the runner may open one file, not two.  The
// previous results are put back, and said so.
TEST(ZoltOutOfResources, NoPipeForTheSolverKeepsThePreviousResults) {
    TempRun run;
    const fs::path zolt = zoltrun::stand_in_setting(
        run, "slab",
        {{"RzoltT3", stand_in("RzoltT3", ends_well("RzoltT3"))},
         {"KurvoT3i", stand_in("KurvoT3i", ends_well("KurvoT3i"))},
         {"ZoltT3i", stand_in("ZoltT3i", ends_well("ZoltT3i") + "; echo first > ../DISPLT.DAT")}});
    const std::string project = "'" + (run.project() / "slab.prj").string() + "'";
    ASSERT_EQ(zoltrun::run_zolt(run, "run " + project, zolt).exit_status, 0);
    const auto previous = results_in(run.project());
    run.write(run.root() / "bin" / "KurvoT3i",
              stand_in("KurvoT3i", ends_well("KurvoT3i") +
                                       "; fd=0; while [ -e /proc/$PPID/fd/$fd ]; do fd=$((fd + 1)); done; "
                                       "prlimit --pid $PPID --nofile=$fd"));
    run.write(run.root() / "bin" / "ZoltT3i", stand_in("ZoltT3i", "touch ../started.ZoltT3i"));
    const testsupport::RunResult result = zoltrun::run_zolt(run, "run " + project, zolt);
    EXPECT_EQ(result.exit_status, 2) << result.out << result.err;
    EXPECT_NE(result.err.find("zolt: could not start ZoltT3i: no pipe for its standard error could be had (Too many "
                              "open files)\nzolt: the previous result files are kept\n"),
              std::string::npos)
        << result.err;
    EXPECT_FALSE(fs::exists(run.project() / "started.ZoltT3i"));
    EXPECT_EQ(results_in(run.project()), previous);
    EXPECT_FALSE(fs::exists(run.project() / "work" / "PreviousResults.tmp"));
}

}  // namespace
