// One data directory serves one run at a time.  Every program of every run
// writes its status file there under the same name, so a run that leaves
// ZOLT_HOME alone beside another, in another project, would take the other's
// status for its own.  A run is refused, exit status 2, while another run or
// a program that outlived its runner uses the data directory; it names the
// data directory and how to run at the same time, and touches neither its
// project nor the data directory.  With the real programs of both editions,
// a solver held by the system shim where the test wants it.  A relative
// ZOLT_HOME names its folder as seen from where zolt starts.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/frontend/zolt_run.h"
#include "tests/support/temp_run.h"

namespace {

namespace fs = std::filesystem;
using testsupport::read_file;
using testsupport::TempRun;
using zoltrun::EditionExample;
using zoltrun::results_in;
using Results = std::map<std::string, std::string>;

// The line a run refused for its data directory gives.
std::string refusal(const TempRun& run) {
    return "zolt: another zolt run, or a program it started, is still using the data directory " +
           run.data_dir().string() +
           "; wait for it to end, or give each run that goes at the same time a data directory of its own "
           "(ZOLT_HOME=FOLDER zolt run PROJECT_FILE): two runs in one data directory would take each other's "
           "status files\n";
}

// Every file under a folder, by its path relative to it, with its contents.
std::map<std::string, std::string> files_under(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = read_file(entry.path());
    }
    return files;
}

class ZoltOneDataDirectory : public ::testing::TestWithParam<EditionExample> {};

#ifdef ZOLT_SYSTEM_SHIM
// Kills zolt alone once its solver runs (held there by the system shim), as
// a process monitor does: the solver goes on.  The solver; none, with
// zolt's group stopped, when it never came.
std::optional<pid_t> kill_zolt_alone_at_its_solver(pid_t zolt, const char* solver) {
    const auto child = zoltrun::wait_for_child(zolt, solver);
    if (!child) {
        zoltrun::stop_group(zolt);
        return std::nullopt;
    }
    ::kill(zolt, SIGKILL);
    if (!zoltrun::wait_for_exit(zolt)) return std::nullopt;
    return child;
}
#endif  // ZOLT_SYSTEM_SHIM

// Two runs started at the same moment in one data directory, in two
// projects whose models differ: each ends with its model's results, the
// same files as the model run alone, or is refused and keeps what it had.
TEST_P(ZoltOneDataDirectory, TwoRunsStartedAtOnce) {
    const EditionExample& example = GetParam();
    TempRun run;
    const fs::path p = zoltrun::copy_example_with_steps(example, run.root() / "p", example.steps);
    const fs::path q = zoltrun::copy_example_with_steps(example, run.root() / "q", example.steps * 2);
    // The models run alone, one after the other, for their results.
    std::map<fs::path, Results> alone;
    for (const fs::path& project : {p, q}) {
        const fs::path by_itself = run.root() / "alone" / project.parent_path().filename();
        zoltrun::copy_files(project.parent_path(), by_itself);
        const testsupport::RunResult result = zoltrun::run_zolt(run, "run '" + (by_itself / project.filename()).string() + "'", zoltrun::zolt_exe());
        ASSERT_EQ(result.exit_status, 0) << result.err;
        alone[project] = results_in(by_itself);
        ASSERT_FALSE(alone[project].empty());
    }
    ASSERT_NE(alone[p], alone[q]);

    for (int round = 0; round < 3; ++round) {
        std::map<fs::path, Results> before;
        std::map<fs::path, pid_t> started;
        for (const fs::path& project : {p, q}) before[project] = results_in(project.parent_path());
        for (const fs::path& project : {p, q}) {
            // Each its own console files, beside its project.
            started[project] = ::fork();
            if (started[project] == 0) {
                const std::string line = "export ZOLT_HOME='" + run.home().string() + "'; '" +
                                         zoltrun::zolt_exe().string() + "' run '" + project.string() + "' >'" +
                                         (project.parent_path() / "zolt.out").string() + "' 2>'" +
                                         (project.parent_path() / "zolt.err").string() + "' </dev/null";
                ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
                ::_exit(127);
            }
            ASSERT_GT(started[project], 0);
        }
        int ended_well = 0;
        for (const fs::path& project : {p, q}) {
            int status = 0;
            ASSERT_EQ(::waitpid(started[project], &status, 0), started[project]);
            ASSERT_TRUE(WIFEXITED(status));
            const std::string err = read_file(project.parent_path() / "zolt.err");
            if (WEXITSTATUS(status) == 0) {
                ++ended_well;
                EXPECT_EQ(results_in(project.parent_path()), alone[project]) << project;
            } else {
                EXPECT_EQ(WEXITSTATUS(status), 2) << err;
                EXPECT_EQ(err, refusal(run));
                EXPECT_EQ(read_file(project.parent_path() / "zolt.out"), "");
                EXPECT_EQ(results_in(project.parent_path()), before[project]) << project;
            }
            EXPECT_FALSE(fs::exists(project.parent_path() / "work" / "PreviousResults.tmp"));
        }
        EXPECT_GE(ended_well, 1) << "round " << round;
        EXPECT_EQ(testsupport::read_status(run.data_dir() / "ZOLTMS.DAT"), 0);
        EXPECT_TRUE(zoltrun::left_in_data_directory(run).empty());
    }
}

#ifdef ZOLT_SYSTEM_SHIM

// Projects P and Q with one data directory, both run once (their run A).
// P's run B: its solver held before its run starts, zolt killed alone (as a
// process monitor does): the solver goes on and keeps the data directory.
// Q, started meanwhile, is refused and touches nothing.  Once P's solver
// has ended well, Q's run is killed with its group while its solver is
// held, and Q's next start (the input reader refuses the model) puts back
// Q's run A, calling nothing "ended well"; P's next start keeps P's run B,
// the same files as its model run alone.
TEST_P(ZoltOneDataDirectory, AnOrphanedSolverKeepsItAndAnotherProjectIsRefused) {
    const EditionExample& example = GetParam();
    TempRun run;
    const fs::path go = run.root() / "go";
    const std::vector<std::string> held = {std::string("LD_PRELOAD=") + ZOLT_SYSTEM_SHIM,
                                           "ZOLT_TEST_SOLVER_STARTS_WHEN=" + go.string()};
    const auto zolt_run = [&](const fs::path& project) {
        return zoltrun::run_shell(run, zoltrun::zolt_run_line(zoltrun::zolt_exe(), project));
    };
    const fs::path p = zoltrun::copy_example_with_steps(example, run.root() / "p", example.steps);
    const fs::path q = zoltrun::copy_example_with_steps(example, run.root() / "q", example.steps * 2);
    const fs::path p_dir = p.parent_path(), q_dir = q.parent_path();
    for (const fs::path& project : {p, q}) ASSERT_EQ(zolt_run(project).exit_status, 0) << read_file(run.root() / "zolt.err");
    const Results q_a = results_in(q_dir);

    // P's run B, its solver held, zolt killed alone.
    zoltrun::set_steps(example, p_dir, example.steps * 3);
    const pid_t b = zoltrun::start_zolt(run, zoltrun::zolt_exe(), p, 0, held);
    ASSERT_GT(b, 0);
    ASSERT_TRUE(kill_zolt_alone_at_its_solver(b, example.solver)) << read_file(run.root() / "zolt.err");

    // Q meanwhile: refused, nothing touched.
    const auto q_files = files_under(q_dir);
    const auto data_files = files_under(run.data_dir());
    const testsupport::RunResult refused = zolt_run(q);
    EXPECT_EQ(refused.exit_status, 2);
    EXPECT_EQ(refused.err, refusal(run));
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(files_under(q_dir), q_files);
    EXPECT_EQ(files_under(run.data_dir()), data_files);
    EXPECT_TRUE(fs::equivalent(p_dir / "work" / "PreviousResults.tmp" / "ZOLTMS.DAT", run.data_dir() / "ZOLTMS.DAT"));

    // P's solver goes on and ends well.
    run.write(go, "");
    ASSERT_TRUE(zoltrun::wait_until_unlocked(run.data_dir()));
    EXPECT_EQ(testsupport::read_status(run.data_dir() / "ZOLTMS.DAT"), 0);
    const Results p_b = results_in(p_dir);
    const fs::path by_itself = run.root() / "alone";
    zoltrun::copy_files(p_dir, by_itself);
    for (const auto& [name, contents] : p_b) fs::remove(by_itself / name);
    ASSERT_EQ(zolt_run(by_itself / p.filename()).exit_status, 0);
    EXPECT_EQ(p_b, results_in(by_itself));

    // Q's run killed with its group while its solver is held; then a start
    // whose input reader refuses the model.
    fs::remove(go);
    const pid_t q_killed = zoltrun::start_zolt(run, zoltrun::zolt_exe(), q, 0, held);
    ASSERT_GT(q_killed, 0);
    const auto q_solver = zoltrun::wait_for_child(q_killed, example.solver);
    zoltrun::stop_group(q_killed);
    ASSERT_TRUE(q_solver);
    ASSERT_TRUE(zoltrun::gone(*q_solver));
    const std::string mesh = std::string(example.name) + ".msh";
    for (const fs::path& dir : {p_dir, q_dir}) fs::rename(dir / mesh, dir / (mesh + ".away"));
    const testsupport::RunResult q_next = zolt_run(q);
    EXPECT_EQ(q_next.exit_status, 1) << q_next.err;
    EXPECT_NE(q_next.err.find("zolt: the last run in this project was stopped before its end: the result files of "
                              "the run before it are put back ("),
              std::string::npos)
        << q_next.err;
    EXPECT_EQ(q_next.err.find("ended well"), std::string::npos) << q_next.err;
    EXPECT_EQ(results_in(q_dir), q_a);

    const testsupport::RunResult p_next = zolt_run(p);
    EXPECT_EQ(p_next.exit_status, 1) << p_next.err;
    EXPECT_NE(p_next.err.find("zolt: the last run in this project was stopped, but its solver ended well: its "
                              "result files stay ("),
              std::string::npos)
        << p_next.err;
    EXPECT_EQ(results_in(p_dir), p_b);
    EXPECT_TRUE(zoltrun::left_in_data_directory(run).empty());
}

#endif  // ZOLT_SYSTEM_SHIM

INSTANTIATE_TEST_SUITE_P(Editions, ZoltOneDataDirectory, ::testing::ValuesIn(zoltrun::kEditionExamples),
                         [](const auto& info) { return std::string(info.param.name); });

// A relative ZOLT_HOME, given to a zolt started in a folder that is not the
// project's: the folder as seen from there, for the runner's lock, the
// settings files it makes and every program it starts in the working
// directory.
struct RelativeHome {
    const char* name;
    const char* home;  // seen from the folder "started", where zolt starts: each is started/h2
};
void PrintTo(const RelativeHome& c, std::ostream* out) { *out << c.name; }
const RelativeHome kRelativeHomes[] = {{"Plain", "h2"}, {"ThroughItsParent", "../started/./h2"}};

class ZoltRelativeDataDirectory : public ::testing::TestWithParam<std::tuple<EditionExample, RelativeHome>> {};

TEST_P(ZoltRelativeDataDirectory, IsTheFolderSeenFromWhereZoltStarts) {
    const auto& [example, relative] = GetParam();
    TempRun run;
    zoltrun::copy_example(example.name, run.project());
    const fs::path started = run.root() / "started";
    fs::create_directories(started);
    const testsupport::RunResult result = zoltrun::run_shell(
        run, "cd '" + started.string() + "' || exit 99; " +
                 zoltrun::zolt_run_line(zoltrun::zolt_exe(), run.project() / (std::string(example.name) + ".prj"),
                                        {std::string("ZOLT_HOME=") + relative.home}));
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_FALSE(results_in(run.project()).empty());
    for (const char* status : {"RZOLT.DAT", "KURVO.DAT", "ZOLTMS.DAT"})
        EXPECT_EQ(testsupport::read_status(started / "h2" / "QV" / "QVDATA" / status), 0) << status;
    EXPECT_FALSE(fs::exists(run.work() / relative.home));
}

INSTANTIATE_TEST_SUITE_P(Editions, ZoltRelativeDataDirectory,
                         ::testing::Combine(::testing::ValuesIn(zoltrun::kEditionExamples),
                                            ::testing::ValuesIn(kRelativeHomes)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

#ifdef ZOLT_SYSTEM_SHIM

// A relative ZOLT_HOME is the real folder it leads to when zolt starts:
// nothing of the run, nor what a stopped run leaves for the next start,
// depends on the folder zolt was started in staying there.
class ZoltRelativeHomeOutlivesItsStartFolder : public ::testing::TestWithParam<EditionExample> {
protected:
    // Starts `zolt run project` in a process group of its own from `folder`,
    // with `environment` (ZOLT_HOME among it) and the system shim preloaded.
    static pid_t start_in(const TempRun& run, const fs::path& folder, const fs::path& project,
                          std::vector<std::string> environment) {
        const fs::path from_folder = run.root() / "zolt_from_folder";
        run.write(from_folder, "#!/bin/sh\ncd \"$ZOLT_TEST_START_FOLDER\" || exit 99\nexec '" +
                                   zoltrun::zolt_exe().string() + "' \"$@\"\n");
        fs::permissions(from_folder, fs::perms::owner_all);
        environment.push_back(std::string("LD_PRELOAD=") + ZOLT_SYSTEM_SHIM);
        environment.push_back("ZOLT_TEST_START_FOLDER=" + folder.string());
        return zoltrun::start_zolt(run, from_folder, project, 0, environment);
    }
    // Waits for zolt's end, however long its run takes; its exit status,
    // or -1 when it did not exit.
    static int exit_status_of(pid_t zolt) {
        int status = 0;
        if (::waitpid(zolt, &status, 0) != zolt || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }
};

// The start folder removed while the solver runs: the programs find the
// data directory all the same, and the run ends well.
TEST_P(ZoltRelativeHomeOutlivesItsStartFolder, TheStartFolderRemovedWhileTheSolverRuns) {
    const EditionExample& example = GetParam();
    TempRun run;
    zoltrun::copy_example(example.name, run.project());
    const fs::path project = run.project() / (std::string(example.name) + ".prj");
    const fs::path started = run.root() / "started";
    fs::create_directories(started);
    const fs::path go = run.root() / "go";
    const pid_t zolt = start_in(run, started, project, {"ZOLT_HOME=../dh", "ZOLT_TEST_SOLVER_STARTS_WHEN=" + go.string()});
    ASSERT_GT(zolt, 0);
    const auto solver = zoltrun::wait_for_child(zolt, example.solver);
    if (!solver) zoltrun::stop_group(zolt);
    ASSERT_TRUE(solver) << read_file(run.root() / "zolt.err");
    fs::remove_all(started);
    run.write(go, "");
    EXPECT_EQ(exit_status_of(zolt), 0) << read_file(run.root() / "zolt.err");
    EXPECT_FALSE(results_in(run.project()).empty());
    for (const char* status : {"RZOLT.DAT", "KURVO.DAT", "ZOLTMS.DAT"})
        EXPECT_EQ(testsupport::read_status(run.root() / "dh" / "QV" / "QVDATA" / status), 0) << status;
}

// zolt killed alone while its solver is held, the data directory on another
// file system than the project (a tmpfs), so that the solver's status is
// tied to the set aside by a second name.  The solver then ends well, and
// the folder zolt was started in is removed.  The next start, from another
// folder, keeps the stopped run's results: the tie holds.
TEST_P(ZoltRelativeHomeOutlivesItsStartFolder, TheStartFolderRemovedBeforeTheNextStart) {
    const EditionExample& example = GetParam();
    TempRun run;
    struct RemovedAtEnd {
        fs::path folder;
        ~RemovedAtEnd() {
            std::error_code ec;
            fs::remove_all(folder, ec);
        }
    } const tmpfs{fs::path("/dev/shm") / ("zolt-" + run.root().filename().string())};
    const fs::path& shm = tmpfs.folder;
    std::error_code ec;
    fs::create_directories(shm / "started", ec);
    struct stat data_disk {}, project_disk {};
    if (ec || ::stat(shm.c_str(), &data_disk) != 0 || ::stat(run.root().c_str(), &project_disk) != 0 ||
        data_disk.st_dev == project_disk.st_dev)
        GTEST_SKIP() << "no tmpfs apart from the project's file system at /dev/shm";
    const fs::path project = zoltrun::copy_example_with_steps(example, run.project(), example.steps);
    const fs::path go = run.root() / "go";
    const std::vector<std::string> home = {"ZOLT_HOME=../dh"};

    const pid_t a = start_in(run, shm / "started", project, home);
    ASSERT_GT(a, 0);
    ASSERT_EQ(exit_status_of(a), 0) << read_file(run.root() / "zolt.err");
    const Results a_results = results_in(run.project());

    // Run B, its solver held, zolt killed alone; then the solver ends well.
    zoltrun::set_steps(example, run.project(), example.steps * 2);
    const pid_t b = start_in(run, shm / "started", project, {home[0], "ZOLT_TEST_SOLVER_STARTS_WHEN=" + go.string()});
    ASSERT_GT(b, 0);
    const auto solver = kill_zolt_alone_at_its_solver(b, example.solver);
    ASSERT_TRUE(solver) << read_file(run.root() / "zolt.err");
    run.write(go, "");
    ASSERT_TRUE(zoltrun::gone(*solver));
    EXPECT_EQ(testsupport::read_status(shm / "dh" / "QV" / "QVDATA" / "ZOLTMS.DAT"), 0);
    const Results b_results = results_in(run.project());
    EXPECT_NE(b_results, a_results);

    // The start folder goes; the next start, whose input reader finds no
    // mesh file, keeps B's results.
    fs::remove_all(shm / "started");
    fs::create_directories(shm / "again");
    const std::string mesh = std::string(example.name) + ".msh";
    fs::rename(run.project() / mesh, run.project() / (mesh + ".away"));
    const pid_t next = start_in(run, shm / "again", project, home);
    ASSERT_GT(next, 0);
    EXPECT_EQ(exit_status_of(next), 1);
    const std::string said = read_file(run.root() / "zolt.err");
    EXPECT_NE(said.find("zolt: the last run in this project was stopped, but its solver ended well: its result files "
                        "stay ("),
              std::string::npos)
        << said;
    EXPECT_EQ(results_in(run.project()), b_results);
    EXPECT_FALSE(fs::exists(run.project() / "work" / "UnfinishedResults"));
}

INSTANTIATE_TEST_SUITE_P(Editions, ZoltRelativeHomeOutlivesItsStartFolder, ::testing::ValuesIn(zoltrun::kEditionExamples),
                         [](const auto& info) { return std::string(info.param.name); });

#endif  // ZOLT_SYSTEM_SHIM

}  // namespace
