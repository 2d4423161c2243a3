// Ctrl-C while the runner works: the running program stops, the runner exits
// non-zero, no program is left running and the next one is never started.
// zolt runs in a process group of its own, so a signal to the group reaches
// it and its program the way a terminal's Ctrl-C does, and nothing else.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/frontend/zolt_run.h"
#include "tests/support/temp_run.h"

namespace {

namespace fs = std::filesystem;
using testsupport::read_file;
using testsupport::TempRun;
using zoltrun::gone;
using zoltrun::start_zolt;
using zoltrun::stop_group;
using zoltrun::wait_for_child;
using zoltrun::wait_for_exit;

struct InterruptCase {
    const char* name;
    int signal_number;
    bool to_group;  // the whole process group, as a terminal's Ctrl-C; otherwise zolt alone
};

void PrintTo(const InterruptCase& c, std::ostream* out) { *out << c.name; }

class ZoltInterrupt : public ::testing::TestWithParam<InterruptCase> {};

// The slab example made to run for a very long time, with a sparse history so
// that its files stay small while it runs.
void write_long_slab(const TempRun& run) {
    zoltrun::copy_example("slab", run.project());
    std::string model = read_file(run.project() / "slab.mod");
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"\n100 1 1 0 0.001", "\n10000000 1 1 0 0.001"},
                                   {"history interval\n1\n", "history interval\n100000\n"}}) {
        const auto at = model.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        model.replace(at, from.size(), to);
    }
    run.write(run.project() / "slab.mod", model);
}

// Starts zolt on the project, waits until it runs the program named
// `program`, sends the case's signal and checks that zolt then exits with
// 128 + the signal number, reports the interruption, and leaves the program
// gone.  Whatever fails, nothing of the group is left running.
void interrupt_while_running(const TempRun& run, const fs::path& exe, const fs::path& project,
                             const std::string& program, const InterruptCase& c) {
    const pid_t zolt = start_zolt(run, exe, project);
    ASSERT_GT(zolt, 0);
    const auto child = wait_for_child(zolt, program);
    if (!child) stop_group(zolt);
    ASSERT_TRUE(child) << program << " never ran\n"
                       << read_file(run.root() / "zolt.out") << read_file(run.root() / "zolt.err");

    const int sent = c.to_group ? ::kill(-zolt, c.signal_number) : ::kill(zolt, c.signal_number);
    const auto status = wait_for_exit(zolt);
    if (!status) stop_group(zolt);
    const bool child_gone = gone(*child);
    if (!child_gone) ::kill(*child, SIGKILL);
    ASSERT_EQ(sent, 0);
    ASSERT_TRUE(status) << "zolt still running after the signal";
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 128 + c.signal_number);
    EXPECT_TRUE(child_gone) << program << " is still running";
    const std::string err = read_file(run.root() / "zolt.err");
    EXPECT_NE(err.find("zolt: interrupted"), std::string::npos) << err;
    EXPECT_EQ(read_file(run.root() / "zolt.out").find("zolt: results in"), std::string::npos);
}

TEST_P(ZoltInterrupt, StopsTheRunningSolverAndExitsNonZero) {
    TempRun run;
    write_long_slab(run);
    interrupt_while_running(run, zoltrun::zolt_exe(), run.project() / "slab.prj", "ZoltT3i", GetParam());
}

// Stand-in programs beside a copy of the runner: the input reader waits, the
// preprocessor and the solver only leave a mark that they were started.  The
// example's project file decides the edition whose programs the runner starts.
void never_starts_the_next_program(const std::string& example, const std::vector<std::string>& programs,
                                   const InterruptCase& c) {
    TempRun run;
    const fs::path bin = run.root() / "bin";
    fs::create_directories(bin);
    fs::copy_file(zoltrun::zolt_exe(), bin / "zolt");
    const fs::path mark = run.root() / "started";
    run.write(bin / programs[0], "#!/bin/sh\nexec sleep 60\n");
    for (std::size_t later = 1; later < programs.size(); ++later) {
        run.write(bin / programs[later], "#!/bin/sh\ntouch '" + mark.string() + "'\n");
    }
    for (const std::string& program : programs) {
        fs::permissions(bin / program, fs::perms::owner_all, fs::perm_options::add);
    }
    zoltrun::copy_example(example, run.project());
    interrupt_while_running(run, bin / "zolt", run.project() / (example + ".prj"), "sleep", c);
    EXPECT_FALSE(fs::exists(mark)) << "a program after the interrupted one was started";
    EXPECT_EQ(read_file(run.root() / "zolt.out").find("running the preprocessor"), std::string::npos);
    EXPECT_NE(read_file(run.root() / "zolt.out").find("running the input reader " + programs[0]), std::string::npos);
}

TEST_P(ZoltInterrupt, NeverStartsTheNextProgram) {
    never_starts_the_next_program("slab", {"RzoltT3", "KurvoT3i", "ZoltT3i"}, GetParam());
}

TEST_P(ZoltInterrupt, NeverStartsTheNextProgramOfThe2DEdition) {
    never_starts_the_next_program("wall", {"RzoltT2", "KurvoT2i", "ZoltT2i"}, GetParam());
}

// Ctrl-C while the solver has begun its result files: the project gets back
// exactly what it held before the run, and zolt says so in one line.
struct ResultsCase {
    const char* name;
    bool previous_run;  // a run that ended well came before
    const char* said;   // zolt's one line on the interruption
};
void PrintTo(const ResultsCase& c, std::ostream* out) { *out << c.name; }

class ZoltInterruptResults : public ::testing::TestWithParam<ResultsCase> {};

TEST_P(ZoltInterruptResults, ProjectHoldsWhatItHeldBeforeTheRun) {
    const ResultsCase& c = GetParam();
    TempRun run;
    std::map<std::string, std::string> stand_ins;
    for (const char* program : {"RzoltT3", "KurvoT3i"})
        stand_ins[program] = zoltrun::stand_in(program, zoltrun::ends_well(program));
    stand_ins["ZoltT3i"] = zoltrun::stand_in("ZoltT3i", zoltrun::ends_well("ZoltT3i") +
                                                            "; echo first > ../DISPLT.DAT; echo first > ../CONTSS.DAT");
    const fs::path zolt = zoltrun::stand_in_setting(run, "slab", stand_ins);
    const fs::path project = run.project() / "slab.prj";
    if (c.previous_run) {
        ASSERT_EQ(zoltrun::run_zolt(run, "run '" + project.string() + "'", zolt).exit_status, 0);
    }
    const std::string before_displt = read_file(run.project() / "DISPLT.DAT");
    const std::string before_contss = read_file(run.project() / "CONTSS.DAT");
    run.write(run.root() / "bin" / "ZoltT3i",
              zoltrun::stand_in("ZoltT3i", "echo second > ../DISPLT.DAT; : > ../THDIS.DAT; exec sleep 60"));

    interrupt_while_running(run, zolt, project, "sleep", InterruptCase{"CtrlC", SIGINT, true});
    const std::string err = read_file(run.root() / "zolt.err");
    std::string said = c.said;
    if (const auto at = said.find("PROJECT"); at != std::string::npos) said.replace(at, 7, run.project().string());
    EXPECT_NE(err.find(said + "\n"), std::string::npos) << err;
    EXPECT_EQ(err.find("zolt: interrupted"), err.rfind("zolt: interrupted")) << "one line\n" << err;
    EXPECT_EQ(read_file(run.project() / "DISPLT.DAT"), before_displt);
    EXPECT_EQ(read_file(run.project() / "CONTSS.DAT"), before_contss);
    EXPECT_EQ(fs::exists(run.project() / "DISPLT.DAT"), c.previous_run);
    EXPECT_FALSE(fs::exists(run.project() / "THDIS.DAT"));
    EXPECT_FALSE(fs::exists(run.project() / "work" / "PreviousResults.tmp"));
}

// An interruption that comes when the solver has ended well (here a solver
// that takes no notice of SIGTERM, sends it to zolt after its status 0 and
// ends) stops nothing: the run's results stay and the set aside goes.
TEST(ZoltInterruptAfterTheSolver, KeepsTheResultsOfTheSolverThatEndedWell) {
    TempRun run;
    std::map<std::string, std::string> stand_ins;
    for (const char* program : {"RzoltT3", "KurvoT3i"})
        stand_ins[program] = zoltrun::stand_in(program, zoltrun::ends_well(program));
    stand_ins["ZoltT3i"] = zoltrun::stand_in("ZoltT3i", zoltrun::ends_well("ZoltT3i") + "; echo first > ../DISPLT.DAT");
    const fs::path zolt = zoltrun::stand_in_setting(run, "slab", stand_ins);
    const fs::path project = run.project() / "slab.prj";
    ASSERT_EQ(zoltrun::run_zolt(run, "run '" + project.string() + "'", zolt).exit_status, 0);
    run.write(run.root() / "bin" / "ZoltT3i",
              zoltrun::stand_in("ZoltT3i", "trap '' TERM; echo second > ../DISPLT.DAT; " + zoltrun::ends_well("ZoltT3i") +
                                               "; kill -TERM $PPID"));

    const auto zolt_run = zoltrun::run_zolt(run, "run '" + project.string() + "'", zolt);
    EXPECT_EQ(zolt_run.exit_status, 128 + SIGTERM) << zolt_run.err;
    EXPECT_NE(zolt_run.err.find("zolt: interrupted after the solver ended well: its results stay in " +
                                run.project().string() + "\n"),
              std::string::npos)
        << zolt_run.err;
    EXPECT_EQ(read_file(run.project() / "DISPLT.DAT"), "second\n");
    EXPECT_FALSE(fs::exists(run.project() / "work" / "PreviousResults.tmp"));
    EXPECT_FALSE(fs::exists(run.project() / "work" / "UnfinishedResults"));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ZoltInterruptResults,
    ::testing::Values(ResultsCase{"Rerun", true, "zolt: interrupted: the previous results in PROJECT are put back"},
                      ResultsCase{"FirstRun", false,
                                  "zolt: interrupted: this run's partial result files are removed (DISPLT.DAT, THDIS.DAT)"}),
    [](const ::testing::TestParamInfo<ResultsCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Signals, ZoltInterrupt,
                         ::testing::Values(InterruptCase{"CtrlCToTheProcessGroup", SIGINT, true},
                                           InterruptCase{"InterruptToZoltAlone", SIGINT, false},
                                           InterruptCase{"TerminateToZoltAlone", SIGTERM, false},
                                           // A closed terminal hangs up the whole process group.
                                           InterruptCase{"HangUpToTheProcessGroup", SIGHUP, true}),
                         [](const ::testing::TestParamInfo<InterruptCase>& info) { return std::string(info.param.name); });

}  // namespace
