// A signal in the moment between the solver's status 0 and its exit.  The
// solver writes status 0 only after it has closed every result file, so its
// results are complete, and they stay however the signal comes: Ctrl-C or
// SIGTERM to the group (zolt says it was interrupted after the solver ended
// well, exit status 128 + the signal), the solver killed alone (zolt says
// so and ends well), or the group killed (the next start says the solver
// ended well).  No line calls the results partial or puts the previous
// ones back.  The real programs of both editions, the solver held in its
// exit by the system shim.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "tests/frontend/zolt_run.h"
#include "tests/support/temp_run.h"

#ifdef ZOLT_SYSTEM_SHIM

namespace {

namespace fs = std::filesystem;
using testsupport::read_file;
using testsupport::TempRun;
using zoltrun::EditionExample;
using zoltrun::results_in;
using Results = std::map<std::string, std::string>;

enum class Target { Group, SolverAlone };

struct SignalCase {
    const char* name;
    int signal_number;
    Target target;
};
void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

const SignalCase kSignals[] = {{"CtrlC", SIGINT, Target::Group},
                               {"Terminate", SIGTERM, Target::Group},
                               {"SolverKilledAlone", SIGKILL, Target::SolverAlone},
                               {"GroupKilled", SIGKILL, Target::Group}};

// The names of result files as the runner lists them: in the order of the
// solver's files, joined by commas.
std::string runner_list(const Results& files) {
    std::string names;
    for (const char* name : {"ELTEMP.DAT", "CONTSS.DAT", "DISPLT.DAT", "THSTR.DAT", "THDIS.DAT", "THPWD.DAT",
                             "Phase_Change_Info.out"})
        if (files.count(name)) names += (names.empty() ? "" : ", ") + std::string(name);
    return names;
}

class ZoltSignalAfterTheSolversStatus : public ::testing::TestWithParam<std::tuple<EditionExample, SignalCase>> {};

TEST_P(ZoltSignalAfterTheSolversStatus, KeepsTheCompleteResults) {
    const auto& [example, c] = GetParam();
    TempRun run;
    const fs::path project = zoltrun::copy_example_with_steps(example, run.project(), example.steps);
    // The model run alone, for its results.
    const fs::path alone = run.root() / "alone";
    zoltrun::copy_files(run.project(), alone);
    ASSERT_EQ(zoltrun::run_zolt(run, "run '" + (alone / project.filename()).string() + "'", zoltrun::zolt_exe()).exit_status, 0);
    const Results complete = results_in(alone);
    ASSERT_FALSE(complete.empty());
    const Results previous{{"CONTSS.DAT", "previous\n"}, {"DISPLT.DAT", "previous\n"}};
    for (const auto& [name, contents] : previous) run.write(run.project() / name, contents);

    const std::vector<std::string> held = {std::string("LD_PRELOAD=") + ZOLT_SYSTEM_SHIM,
                                           "ZOLT_TEST_SOLVER_EXITS_WHEN=" + (run.root() / "never").string()};
    const pid_t zolt = zoltrun::start_zolt(run, zoltrun::zolt_exe(), project, 0, held);
    ASSERT_GT(zolt, 0);
    const auto solver = zoltrun::wait_for_child(zolt, example.solver);
    bool status_zero = false;
    for (const auto end = zoltrun::Clock::now() + zoltrun::kStartTimeout; solver && !status_zero && zoltrun::Clock::now() < end;
         std::this_thread::sleep_for(zoltrun::kPoll)) {
        status_zero = testsupport::read_status(run.data_dir() / "ZOLTMS.DAT") == 0;
    }
    if (!status_zero) zoltrun::stop_group(zolt);
    ASSERT_TRUE(status_zero) << read_file(run.root() / "zolt.err");
    ASSERT_EQ(c.target == Target::Group ? ::kill(-zolt, c.signal_number) : ::kill(*solver, c.signal_number), 0);
    const auto status = zoltrun::wait_for_exit(zolt);
    if (!status) zoltrun::stop_group(zolt);
    ASSERT_TRUE(status);
    ASSERT_TRUE(zoltrun::gone(*solver));
    const std::string err = read_file(run.root() / "zolt.err");
    const std::string out = read_file(run.root() / "zolt.out");

    if (c.signal_number == SIGKILL && c.target == Target::Group) {
        ASSERT_TRUE(WIFSIGNALED(*status));
        // The next start: the input reader finds no mesh file, so the project keeps what the start left.
        const std::string mesh = std::string(example.name) + ".msh";
        fs::rename(run.project() / mesh, run.project() / (mesh + ".away"));
        const testsupport::RunResult next = zoltrun::run_zolt(run, "run '" + project.string() + "'", zoltrun::zolt_exe());
        EXPECT_EQ(next.exit_status, 1) << next.err;
        EXPECT_NE(next.err.find("zolt: the last run in this project was stopped, but its solver ended well: its "
                                "result files stay (" + runner_list(complete) + "), and those of the run before it "
                                "are removed (CONTSS.DAT, DISPLT.DAT)\n"),
                  std::string::npos)
            << next.err;
        for (const char* untrue : {"partial", "put back"})
            EXPECT_EQ(next.err.find(untrue), std::string::npos) << untrue << "\n" << next.err;
    } else if (c.target == Target::Group) {
        ASSERT_TRUE(WIFEXITED(*status));
        EXPECT_EQ(WEXITSTATUS(*status), 128 + c.signal_number) << err;
        EXPECT_NE(err.find("zolt: interrupted after the solver ended well: its results stay in " +
                           run.project().string() + "\n"),
                  std::string::npos)
            << err;
    } else {
        ASSERT_TRUE(WIFEXITED(*status));
        EXPECT_EQ(WEXITSTATUS(*status), 0) << err;
        EXPECT_NE(err.find(std::string("zolt: the solver ") + example.solver + " ended well (status 0 in ZOLTMS.DAT, "
                           "written after it had closed every result file) and was then ended by signal 9 (Killed): "
                           "its results are complete and stay in " + run.project().string() + "\n"),
                  std::string::npos)
            << err;
        EXPECT_NE(out.find("zolt: results in " + run.project().string()), std::string::npos) << out;
    }
    EXPECT_EQ(results_in(run.project()), complete);
    for (const char* untrue : {"partial", "put back", "previous result files are kept", "failed"})
        EXPECT_EQ(err.find(untrue), std::string::npos) << untrue << "\n" << err;
    for (const char* folder : {"PreviousResults.tmp", "PreviousResults.drop", "UnfinishedResults"})
        EXPECT_FALSE(fs::exists(run.project() / "work" / folder)) << folder;
}

INSTANTIATE_TEST_SUITE_P(Moments, ZoltSignalAfterTheSolversStatus,
                         ::testing::Combine(::testing::ValuesIn(zoltrun::kEditionExamples), ::testing::ValuesIn(kSignals)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace

#endif  // ZOLT_SYSTEM_SHIM
