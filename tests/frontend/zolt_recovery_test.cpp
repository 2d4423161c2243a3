// A run stopped with its programs before it could put the previous results
// back (killed, its terminal closed, a job limit): the next run puts them
// back before any program starts, keeps what the stopped run wrote out of
// the project, and says so in one line; a set it cannot put back stays
// where it is and no program runs.  A run whose solver ended well all the
// same (zolt killed alone while the solver went on, or killed with it just
// after the solver's status) keeps its results, and the next run says so.
// Whatever state the runner was stopped in (moving the files aside, the
// solver running, putting back, dropping the set after a good run), the
// project ends with the results of the last run that completed.  Two runs
// never share a project folder at once.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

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
using Results = std::map<std::string, std::string>;

const std::string kStopped = "zolt: the last run in this project was stopped before its end";
const std::string kEndedWell = "zolt: the last run in this project was stopped, but its solver ended well";

// How many lines a start said on a set an earlier run left: one at most.
std::size_t lines_on_the_last_run(const std::string& err) {
    std::size_t count = 0;
    for (const std::string& line : testsupport::lines_of(err))
        count += line.starts_with("zolt: the last run in this project") ? 1 : 0;
    return count;
}

// The three stand-ins of the 3D programs beside a runner copy, the slab in
// the project: the input reader as `reader` says, the others only leaving a
// mark that they were started.
fs::path three_stand_ins(const TempRun& run, const std::string& reader, int reader_exit) {
    return zoltrun::stand_in_setting(run, "slab",
                                     {{"RzoltT3", stand_in("RzoltT3", reader, reader_exit)},
                                      {"KurvoT3i", stand_in("KurvoT3i", "touch ../started.KurvoT3i")},
                                      {"ZoltT3i", stand_in("ZoltT3i", "touch ../started.ZoltT3i")}});
}

// Replaces the one occurrence of `from` in a file of the project.
void edit(const TempRun& run, const std::string& file, const std::string& from, const std::string& to) {
    std::string text = read_file(run.project() / file);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    ASSERT_EQ(text.find(from, at + 1), std::string::npos) << from;
    text.replace(at, from.size(), to);
    run.write(run.project() / file, text);
}

// Kills zolt's process group with SIGKILL once `ready` holds while the
// program `program` runs; true when that came and everything ended.
bool kill_group_while(pid_t zolt, const std::string& program, const std::function<bool()>& ready) {
    const auto child = zoltrun::wait_for_child(zolt, program);
    bool came = false;
    for (const auto end = zoltrun::Clock::now() + zoltrun::kStartTimeout; child && zoltrun::Clock::now() < end;
         std::this_thread::sleep_for(zoltrun::kPoll)) {
        if ((came = ready())) break;
    }
    ::kill(-zolt, SIGKILL);
    const auto status = zoltrun::wait_for_exit(zolt);
    if (!status) zoltrun::stop_group(zolt);
    return came && status && WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL && zoltrun::gone(*child);
}

// The wall with the real 2D programs: a run that ends well; a run of two
// million steps killed with its process group while the solver writes its
// files; a run the solver refuses (element 1 collapsed); then the first
// model again.  The first run's results survive byte for byte at each step.
TEST(ZoltStoppedRun, KilledWhileTheSolverWritesThenAFailingRunThenAGoodOne) {
    TempRun run;
    zoltrun::copy_example("wall", run.project());
    const fs::path project = run.project() / "wall.prj";
    const fs::path work = run.project() / "work";
    const auto zolt_run = [&] { return zoltrun::run_zolt(run, "run '" + project.string() + "'", zoltrun::zolt_exe()); };
    const testsupport::RunResult first = zolt_run();
    ASSERT_EQ(first.exit_status, 0) << first.err;
    const auto good = results_in(run.project());
    ASSERT_EQ(good.size(), 6U);

    edit(run, "wall.mod", "\n288 1 1 0 0.001", "\n2000000 1 1 0 0.001");
    const pid_t zolt = zoltrun::start_zolt(run, zoltrun::zolt_exe(), project);
    ASSERT_GT(zolt, 0);
    const bool killed = kill_group_while(zolt, "ZoltT2i", [&] {
        std::error_code ec;
        return fs::file_size(run.project() / "THSTR.DAT", ec) > 0 && !ec;
    });
    ASSERT_TRUE(killed) << read_file(run.root() / "zolt.out") << read_file(run.root() / "zolt.err");
    // As the killed run left them: its own files in the project, the good ones aside.
    EXPECT_NE(results_in(run.project()), good);
    EXPECT_EQ(results_in(work / "PreviousResults.tmp"), good);
    const std::string cut_history = read_file(run.project() / "THSTR.DAT");

    edit(run, "wall.mod", "\n2000000 1 1 0 0.001", "\n288 1 1 0 0.001");
    edit(run, "wall.msh", "\n1 1 4 5 2 1 0\n", "\n1 1 4 1 2 1 0\n");
    const testsupport::RunResult failing = zolt_run();
    EXPECT_EQ(failing.exit_status, 1) << failing.out << failing.err;
    for (const std::string& said :
         {kStopped + ": the result files of the run before it are put back (ELTEMP.DAT, CONTSS.DAT, DISPLT.DAT, "
                     "THSTR.DAT, THDIS.DAT, THPWD.DAT), and the files the stopped run wrote are moved to " +
              (work / "UnfinishedResults").string() + " (",
          std::string("zolt: the solver ZoltT2i failed: exit status 0, status 1 in ZOLTMS.DAT\n"),
          std::string("NEGATIVE VOLUME IN ELEMENT NO :      1"),
          std::string("zolt: the previous result files are kept; this run's partial ones are removed\n")})
        EXPECT_NE(failing.err.find(said), std::string::npos) << said << "\n" << failing.err;
    EXPECT_EQ(results_in(run.project()), good);
    EXPECT_EQ(read_file(work / "UnfinishedResults" / "THSTR.DAT"), cut_history);
    EXPECT_FALSE(fs::exists(work / "PreviousResults.tmp"));

    edit(run, "wall.msh", "\n1 1 4 1 2 1 0\n", "\n1 1 4 5 2 1 0\n");
    const testsupport::RunResult again = zolt_run();
    EXPECT_EQ(again.exit_status, 0) << again.err;
    EXPECT_EQ(again.err.find(kStopped), std::string::npos) << again.err;
    EXPECT_EQ(results_in(run.project()), good);  // the same model, the same files
}

// Stand-ins of the 3D programs ending well beside a runner copy, the slab
// in the project, the solver writing "first" into DISPLT.DAT and CONTSS.DAT
// until a test gives it another body.
struct StandInRoad {
    TempRun run;
    const fs::path project = run.project() / "slab.prj";
    const fs::path work = run.project() / "work";
    const fs::path zolt = zoltrun::stand_in_setting(
        run, "slab",
        {{"RzoltT3", stand_in("RzoltT3", ends_well("RzoltT3"))},
         {"KurvoT3i", stand_in("KurvoT3i", ends_well("KurvoT3i"))},
         {"ZoltT3i", stand_in("ZoltT3i", ends_well("ZoltT3i") + "; echo first > ../DISPLT.DAT; echo first > ../CONTSS.DAT")}});
    testsupport::RunResult zolt_run() const { return zoltrun::run_zolt(run, "run '" + project.string() + "'", zolt); }
    void solver(const std::string& body) const { run.write(run.root() / "bin" / "ZoltT3i", stand_in("ZoltT3i", body)); }
};

// The same road with stand-ins for the 3D programs: the solver killed with
// its group while it sleeps over half-written files, then a solver that
// fails, then one that ends well.
TEST(ZoltStoppedRun, StandInSolverKilledThenFailingThenGood) {
    const StandInRoad road;
    const TempRun& run = road.run;
    const fs::path& work = road.work;
    ASSERT_EQ(road.zolt_run().exit_status, 0);
    const auto good = results_in(run.project());

    road.solver("echo killed > ../DISPLT.DAT; : > ../THDIS.DAT; exec sleep 60");
    const pid_t running = zoltrun::start_zolt(run, road.zolt, road.project);
    ASSERT_GT(running, 0);
    ASSERT_TRUE(kill_group_while(running, "sleep", [] { return true; }));

    road.solver("echo second > ../DISPLT.DAT; " + writes_status("ZoltT3i", 1));
    const testsupport::RunResult failing = road.zolt_run();
    EXPECT_EQ(failing.exit_status, 1) << failing.err;
    EXPECT_NE(failing.err.find(kStopped + ": the result files of the run before it are put back (CONTSS.DAT, "
                                          "DISPLT.DAT), and the files the stopped run wrote are moved to " +
                               (work / "UnfinishedResults").string() + " (DISPLT.DAT, THDIS.DAT)\n"),
              std::string::npos)
        << failing.err;
    EXPECT_EQ(failing.err.find(kStopped), failing.err.rfind(kStopped)) << "one line\n" << failing.err;
    EXPECT_NE(failing.err.find("zolt: the previous result files are kept; this run's partial ones are removed\n"),
              std::string::npos)
        << failing.err;
    EXPECT_EQ(results_in(run.project()), good);
    EXPECT_EQ(results_in(work / "UnfinishedResults"),
              (std::map<std::string, std::string>{{"DISPLT.DAT", "killed\n"}, {"THDIS.DAT", ""}}));

    road.solver(ends_well("ZoltT3i") + "; echo third > ../DISPLT.DAT");
    const testsupport::RunResult third = road.zolt_run();
    EXPECT_EQ(third.exit_status, 0) << third.err;
    EXPECT_EQ(third.err.find(kStopped), std::string::npos) << third.err;
    EXPECT_EQ(results_in(run.project()), (std::map<std::string, std::string>{{"DISPLT.DAT", "third\n"}}));
    for (const char* folder : {"PreviousResults.tmp", "PreviousResults.drop"})
        EXPECT_FALSE(fs::exists(work / folder)) << folder;
}

// ---- A solver that ended well after its runner was stopped -----------------------------

// Kills zolt alone with SIGKILL once the program `program` runs, then waits
// for that program to end on its own and leave the folder `locked` (the
// project, or the data directory) free; true when all that came.
bool kill_zolt_alone_while(pid_t zolt, const std::string& program, const fs::path& locked,
                           const std::function<void()>& then = [] {}) {
    const auto child = zoltrun::wait_for_child(zolt, program);
    if (!child) {
        zoltrun::stop_group(zolt);
        return false;
    }
    ::kill(zolt, SIGKILL);
    const auto status = zoltrun::wait_for_exit(zolt);
    then();
    const bool free = zoltrun::wait_until_unlocked(locked);
    return status && WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL && free;
}

// The road of a lost result with the real 2D programs, on the wall.  A ends
// well.  B's zolt is killed alone while its solver runs a hundred thousand
// steps: the solver goes on and ends well.  C is killed with its process
// group while its solver writes.  D is refused by the solver (element 1
// collapsed).  C's start keeps B's results and removes A's; D's start puts
// B's back, keeping C's cut files in UnfinishedResults; the project ends
// with B's results byte for byte.
TEST(ZoltStoppedRun, ARunWhoseSolverEndedWellAfterZoltWasKilledKeepsItsResults) {
    TempRun run;
    zoltrun::copy_example("wall", run.project());
    const fs::path project = run.project() / "wall.prj";
    const fs::path work = run.project() / "work";
    const std::string all = "ELTEMP.DAT, CONTSS.DAT, DISPLT.DAT, THSTR.DAT, THDIS.DAT, THPWD.DAT";
    const auto zolt_run = [&] { return zoltrun::run_zolt(run, "run '" + project.string() + "'", zoltrun::zolt_exe()); };
    const auto said = [&] { return read_file(run.root() / "zolt.out") + read_file(run.root() / "zolt.err"); };
    const testsupport::RunResult a = zolt_run();
    ASSERT_EQ(a.exit_status, 0) << a.err;
    const auto a_results = results_in(run.project());
    ASSERT_EQ(a_results.size(), 6U);

    edit(run, "wall.mod", "\n288 1 1 0 0.001", "\n100000 1 1 0 0.001");
    const pid_t b = zoltrun::start_zolt(run, zoltrun::zolt_exe(), project);
    ASSERT_GT(b, 0);
    ASSERT_TRUE(kill_zolt_alone_while(b, "ZoltT2i", run.project())) << said();
    EXPECT_NE(read_file(run.root() / "zolt.out").find(" FINISHED  100.00%  AT STEP #"), std::string::npos)
        << said();
    EXPECT_EQ(results_in(work / "PreviousResults.tmp"), a_results) << "zolt was killed before it dropped the set";
    EXPECT_EQ(testsupport::read_status(run.data_dir() / "ZOLTMS.DAT"), 0);
    const auto b_results = results_in(run.project());
    ASSERT_EQ(b_results.size(), 6U);
    EXPECT_NE(b_results, a_results);

    edit(run, "wall.mod", "\n100000 1 1 0 0.001", "\n2000000 1 1 0 0.001");
    const pid_t c = zoltrun::start_zolt(run, zoltrun::zolt_exe(), project);
    ASSERT_GT(c, 0);
    ASSERT_TRUE(kill_group_while(c, "ZoltT2i", [&] {
        std::error_code ec;
        return fs::file_size(run.project() / "THSTR.DAT", ec) > 0 && !ec;
    })) << said();
    const std::string c_err = read_file(run.root() / "zolt.err");
    EXPECT_NE(c_err.find(kEndedWell + ": its result files stay (" + all + "), and those of the run before it are "
                                      "removed (" + all + ")\n"),
              std::string::npos)
        << c_err;
    EXPECT_EQ(lines_on_the_last_run(c_err), 1U) << c_err;
    EXPECT_EQ(results_in(work / "PreviousResults.tmp"), b_results);
    const auto c_cut = results_in(run.project());
    EXPECT_FALSE(c_cut.empty());

    edit(run, "wall.mod", "\n2000000 1 1 0 0.001", "\n288 1 1 0 0.001");
    edit(run, "wall.msh", "\n1 1 4 5 2 1 0\n", "\n1 1 4 1 2 1 0\n");
    const testsupport::RunResult d = zolt_run();
    EXPECT_EQ(d.exit_status, 1) << d.out << d.err;
    for (const std::string& line :
         {kStopped + ": the result files of the run before it are put back (" + all + "), and the files the stopped "
                     "run wrote are moved to " + (work / "UnfinishedResults").string() + " (",
          std::string("zolt: the solver ZoltT2i failed: exit status 0, status 1 in ZOLTMS.DAT\n"),
          std::string("zolt: the previous result files are kept; this run's partial ones are removed\n")})
        EXPECT_NE(d.err.find(line), std::string::npos) << line << "\n" << d.err;
    EXPECT_EQ(lines_on_the_last_run(d.err), 1U) << d.err;
    EXPECT_EQ(results_in(run.project()), b_results);
    EXPECT_EQ(results_in(work / "UnfinishedResults"), c_cut);
    EXPECT_FALSE(fs::exists(work / "PreviousResults.tmp"));
}

// ---- The solver's status tied to its set, wherever the data directory lies --------------

// Whether the tie holds whatever runs later: everywhere a link can be made
// (the status file linked into the set, or given a second name beside it);
// where none can, the set records which file it is, and that counts only
// until another run makes a new status file.
bool tie_holds_whatever_runs_later(zoltrun::DataPlace place) { return place != zoltrun::DataPlace::WithoutLinks; }

class ZoltStatusTie : public ::testing::TestWithParam<zoltrun::DataPlaceCase> {};

// The process group killed in the moment after the solver's status 0 and
// before the runner's clean-up: the stand-in solver kills its own group
// right after it.  Another project then runs with the same data directory,
// making its status file anew.  The next start keeps the killed run's
// results all the same; its solver is refused, so that the project then
// shows the results it kept; and after a later run stopped while its solver
// writes, the next start puts them back rather than removing them.
TEST_P(ZoltStatusTie, KilledWithItsGroupRightAfterTheSolversStatusZero) {
    const StandInRoad road;
    const TempRun& run = road.run;
    const fs::path& work = road.work;
    const zoltrun::DataDirectoryPlace place(run, GetParam().place);
    if (!place.refusal().empty()) GTEST_SKIP() << place.refusal();
    const auto zolt_run = [&](const fs::path& project) {
        return zoltrun::run_shell(run, zoltrun::zolt_run_line(road.zolt, project, place.environment()));
    };
    const auto start = [&] { return zoltrun::start_zolt(run, road.zolt, road.project, 0, place.environment()); };
    ASSERT_EQ(zolt_run(road.project).exit_status, 0);
    const auto first = results_in(run.project());

    road.solver("echo second > ../DISPLT.DAT; echo second > ../THDIS.DAT; " + ends_well("ZoltT3i") + "; kill -9 0");
    const pid_t killed = start();
    ASSERT_GT(killed, 0);
    const auto status = zoltrun::wait_for_exit(killed);
    if (!status) zoltrun::stop_group(killed);
    ASSERT_TRUE(status && WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL) << read_file(run.root() / "zolt.err");
    EXPECT_EQ(results_in(work / "PreviousResults.tmp"), first);
    const Results second{{"DISPLT.DAT", "second\n"}, {"THDIS.DAT", "second\n"}};

    // Another project, the same data directory: its runner makes the status file anew.
    const fs::path other = run.root() / "other";
    zoltrun::copy_example("slab", other);
    road.solver("echo other > ../DISPLT.DAT; " + writes_status("ZoltT3i", 1));
    const testsupport::RunResult other_run = zolt_run(other / "slab.prj");
    ASSERT_EQ(other_run.exit_status, 1) << other_run.err;
    EXPECT_EQ(read_file(run.data_dir() / "ZOLTMS.DAT"), "1\n");

    road.solver("echo third > ../DISPLT.DAT; " + writes_status("ZoltT3i", 1));
    const testsupport::RunResult next = zolt_run(road.project);
    EXPECT_EQ(next.exit_status, 1) << next.err;
    EXPECT_EQ(lines_on_the_last_run(next.err), 1U) << next.err;
    if (tie_holds_whatever_runs_later(GetParam().place)) {
        EXPECT_NE(next.err.find(kEndedWell + ": its result files stay (DISPLT.DAT, THDIS.DAT), and those of the run "
                                             "before it are removed (CONTSS.DAT, DISPLT.DAT)\n"),
                  std::string::npos)
            << next.err;
        EXPECT_EQ(results_in(run.project()), second);
    } else {
        EXPECT_NE(next.err.find(kStopped + ": the result files of the run before it are put back"), std::string::npos)
            << next.err;
        EXPECT_EQ(results_in(run.project()), first);
        EXPECT_EQ(results_in(work / "UnfinishedResults"), second);
    }
    for (const char* folder : {"PreviousResults.tmp", "PreviousResults.drop"})
        EXPECT_FALSE(fs::exists(work / folder)) << folder;
    EXPECT_TRUE(zoltrun::left_in_data_directory(run).empty()) << testing::PrintToString(zoltrun::left_in_data_directory(run));

    // A later run stopped while its solver writes: the next start puts back what the project held.
    const auto kept = results_in(run.project());
    road.solver("echo cut > ../DISPLT.DAT; : > ../THSTR.DAT; exec sleep 60");
    const pid_t stopped = start();
    ASSERT_GT(stopped, 0);
    ASSERT_TRUE(kill_group_while(stopped, "sleep", [] { return true; }));
    road.solver(writes_status("ZoltT3i", 1));
    const testsupport::RunResult after = zolt_run(road.project);
    EXPECT_EQ(after.exit_status, 1) << after.err;
    EXPECT_NE(after.err.find(kStopped + ": the result files of the run before it are put back"), std::string::npos)
        << after.err;
    EXPECT_EQ(results_in(run.project()), kept);
    EXPECT_EQ(results_in(work / "UnfinishedResults"), (Results{{"DISPLT.DAT", "cut\n"}, {"THSTR.DAT", ""}}));
    EXPECT_TRUE(zoltrun::left_in_data_directory(run).empty());
}

// zolt killed alone while its solver runs: the solver goes on and ends well,
// and the next start keeps its results.  The solver's status file is linked
// into the set where the data directory shares the project's file system,
// given a second name beside it where it does not, and recorded (which file
// it is) where no link can be made.  Then the same once more, with runs
// between of another project, whose runner makes the status file anew, and
// of a copy of the project made while the set was there (cp -r), which ends
// with the results the project ends with: the tie holds all the same but
// where it is only a record.
TEST_P(ZoltStatusTie, KilledAloneWhileTheSolverGoesOnAndEndsWell) {
    const zoltrun::DataPlace where = GetParam().place;
    TempRun run;
    const zoltrun::DataDirectoryPlace place(run, where);
    if (!place.refusal().empty()) GTEST_SKIP() << place.refusal();
    // The solver writes the run's label once the test says go.
    const std::string waits = "while [ ! -e ../go ]; do sleep 0.01; done; cat ../label > ../DISPLT.DAT; "
                              "cat ../label > ../THDIS.DAT; " + ends_well("ZoltT3i");
    const fs::path zolt = zoltrun::stand_in_setting(run, "slab",
                                                    {{"RzoltT3", stand_in("RzoltT3", ends_well("RzoltT3"))},
                                                     {"KurvoT3i", stand_in("KurvoT3i", ends_well("KurvoT3i"))},
                                                     {"ZoltT3i", stand_in("ZoltT3i", waits)}});
    const fs::path project = run.project() / "slab.prj";
    const fs::path work = run.project() / "work";
    const fs::path aside = work / "PreviousResults.tmp";
    const auto labelled = [&](const std::string& label) {
        return Results{{"DISPLT.DAT", label + "\n"}, {"THDIS.DAT", label + "\n"}};
    };
    const auto zolt_run = [&](const fs::path& project_file) {
        return zoltrun::run_shell(run, zoltrun::zolt_run_line(zolt, project_file, place.environment()));
    };
    // The run `label`, zolt killed alone while its solver waits.
    const auto killed_alone = [&](const std::string& label) {
        run.write(run.project() / "label", label + "\n");
        fs::remove(run.project() / "go");
        const pid_t killed = zoltrun::start_zolt(run, zolt, project, 0, place.environment());
        return killed > 0 && kill_zolt_alone_while(killed, "ZoltT3i", run.data_dir(), [&] {
                   const fs::path status = run.data_dir() / "ZOLTMS.DAT";
                   const std::string record = read_file(aside / "SolverStatus.txt");
                   EXPECT_FALSE(fs::is_symlink(status));
                   if (where == zoltrun::DataPlace::BesideTheProject) {
                       EXPECT_TRUE(fs::equivalent(aside / "ZOLTMS.DAT", status));
                       EXPECT_EQ(record, "");
                   } else if (where == zoltrun::DataPlace::WithoutLinks) {
                       EXPECT_FALSE(fs::exists(aside / "ZOLTMS.DAT"));
                       EXPECT_TRUE(record.starts_with(status.string() + "\n")) << record;
                   } else {
                       EXPECT_FALSE(fs::exists(aside / "ZOLTMS.DAT"));
                       const std::string second = record.substr(0, record.find('\n'));
                       EXPECT_TRUE(second.starts_with(status.string() + ".")) << record;
                       EXPECT_TRUE(fs::exists(second) && fs::equivalent(second, status)) << record;
                   }
                   run.write(run.project() / "go", "");
               });
    };
    // A start that only recovers: the input reader fails.
    const auto reader = [&](bool ends) {
        run.write(run.root() / "bin" / "RzoltT3",
                  ends ? stand_in("RzoltT3", ends_well("RzoltT3")) : stand_in("RzoltT3", writes_status("RzoltT3", 1), 100));
    };
    const std::string kept = kEndedWell + ": its result files stay (DISPLT.DAT, THDIS.DAT), and those of the run "
                                          "before it are removed (DISPLT.DAT, THDIS.DAT)\n";

    run.write(run.project() / "label", "A\n");
    run.write(run.project() / "go", "");
    ASSERT_EQ(zolt_run(project).exit_status, 0);
    ASSERT_TRUE(killed_alone("B")) << read_file(run.root() / "zolt.err");
    EXPECT_EQ(results_in(run.project()), labelled("B"));
    EXPECT_EQ(results_in(aside), labelled("A"));
    EXPECT_EQ(read_file(run.data_dir() / "ZOLTMS.DAT"), "0\n");
    reader(false);
    const testsupport::RunResult after_b = zolt_run(project);
    EXPECT_EQ(after_b.exit_status, 1) << after_b.err;
    EXPECT_NE(after_b.err.find(kept), std::string::npos) << after_b.err;
    EXPECT_EQ(results_in(run.project()), labelled("B"));
    EXPECT_FALSE(fs::exists(aside));
    EXPECT_TRUE(zoltrun::left_in_data_directory(run).empty());

    reader(true);
    ASSERT_TRUE(killed_alone("C")) << read_file(run.root() / "zolt.err");
    const fs::path other = run.root() / "other";
    zoltrun::copy_example("slab", other);
    run.write(other / "label", "other\n");
    run.write(other / "go", "");
    const testsupport::RunResult other_run = zolt_run(other / "slab.prj");
    ASSERT_EQ(other_run.exit_status, 0) << other_run.err;
    reader(false);
    const fs::path copied = run.root() / "copied";
    fs::copy(run.project(), copied, fs::copy_options::recursive);
    const testsupport::RunResult copied_run = zolt_run(copied / "slab.prj");
    EXPECT_EQ(copied_run.exit_status, 1) << copied_run.err;
    const testsupport::RunResult after_c = zolt_run(project);
    EXPECT_EQ(after_c.exit_status, 1) << after_c.err;
    EXPECT_EQ(lines_on_the_last_run(after_c.err), 1U) << after_c.err;
    if (tie_holds_whatever_runs_later(where)) {
        EXPECT_NE(after_c.err.find(kept), std::string::npos) << after_c.err;
        EXPECT_EQ(results_in(run.project()), labelled("C"));
        EXPECT_FALSE(fs::exists(work / "UnfinishedResults"));
    } else {
        EXPECT_NE(after_c.err.find(kStopped + ": the result files of the run before it are put back (DISPLT.DAT, "
                                              "THDIS.DAT), and the files the stopped run wrote are moved to " +
                                   (work / "UnfinishedResults").string() + " (DISPLT.DAT, THDIS.DAT)\n"),
                  std::string::npos)
            << after_c.err;
        EXPECT_EQ(results_in(run.project()), labelled("B"));
        EXPECT_EQ(results_in(work / "UnfinishedResults"), labelled("C"));
    }
    EXPECT_EQ(results_in(copied), results_in(run.project()));
    EXPECT_FALSE(fs::exists(aside));
    EXPECT_TRUE(zoltrun::left_in_data_directory(run).empty());
}

INSTANTIATE_TEST_SUITE_P(DataDirectories, ZoltStatusTie, ::testing::ValuesIn(zoltrun::kDataPlaces),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Every state a stopped runner can leave ---------------------------------------------

// Files under the project directory, by their path relative to it: the
// result files, and what the runner keeps in the working directory.
using Files = std::map<std::string, std::string>;

Files runner_files_in(const fs::path& project) {
    Files files;
    for (const auto& [name, text] : results_in(project)) files[name] = text;
    for (const char* folder : {"work/PreviousResults.tmp", "work/PreviousResults.drop", "work/UnfinishedResults",
                               "work/PreviousResults"}) {
        if (!fs::exists(project / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(project / folder)) {
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), project).generic_string()] = read_file(entry.path());
        }
    }
    return files;
}

struct LeftCase {
    const char* name;
    Files before;      // what the stopped runner left
    Files after;       // what the next start leaves, before any program
    std::string said;  // its line on standard error, WORK for the working directory; "" when it says nothing
                       // (DATA, in a file before, is the data directory)
    int exit_status = 1;  // 1: the stand-in input reader that follows fails; 2: refused before it
};
void PrintTo(const LeftCase& c, std::ostream* os) { *os << c.name; }

const std::string kAside = "work/PreviousResults.tmp/";
const std::string kList = kAside + "SetAside.txt";
const std::string kUnfinished = "work/UnfinishedResults/";
const std::string kStatus = kAside + "ZOLTMS.DAT";        // the solver's status file, linked into the set
const std::string kRecord = kAside + "SolverStatus.txt";  // which file it is, where it could not be linked

const LeftCase kLeft[] = {
    {"NothingLeft", {{"ELTEMP.DAT", "good"}}, {{"ELTEMP.DAT", "good"}}, ""},
    // Moving aside: no list yet, so no solver ran; what is aside goes back, nothing else is touched.
    {"StoppedWhileMovingAside",
     {{kAside + "ELTEMP.DAT", "good"}, {kAside + "CONTSS.DAT", "good"}, {"DISPLT.DAT", "good"}, {"THDIS.DAT", "good"}},
     {{"ELTEMP.DAT", "good"}, {"CONTSS.DAT", "good"}, {"DISPLT.DAT", "good"}, {"THDIS.DAT", "good"}},
     kStopped + ": the result files of the run before it are put back (ELTEMP.DAT, CONTSS.DAT)\n"},
    {"StoppedBeforeTheSolverWrote",
     {{kAside + "ELTEMP.DAT", "good"}, {kAside + "DISPLT.DAT", "good"}, {kList, "ELTEMP.DAT\nDISPLT.DAT\n"}},
     {{"ELTEMP.DAT", "good"}, {"DISPLT.DAT", "good"}},
     kStopped + ": the result files of the run before it are put back (ELTEMP.DAT, DISPLT.DAT)\n"},
    {"StoppedWhileTheSolverWrote",
     {{kAside + "ELTEMP.DAT", "good"}, {kAside + "CONTSS.DAT", "good"}, {kAside + "DISPLT.DAT", "good"},
      {kList, "ELTEMP.DAT\nCONTSS.DAT\nDISPLT.DAT\n"}, {"ELTEMP.DAT", "cut"}, {"CONTSS.DAT", ""}, {"THDIS.DAT", "cut"}},
     {{"ELTEMP.DAT", "good"}, {"CONTSS.DAT", "good"}, {"DISPLT.DAT", "good"}, {kUnfinished + "ELTEMP.DAT", "cut"},
      {kUnfinished + "CONTSS.DAT", ""}, {kUnfinished + "THDIS.DAT", "cut"}},
     kStopped + ": the result files of the run before it are put back (ELTEMP.DAT, CONTSS.DAT, DISPLT.DAT), and the "
                "files the stopped run wrote are moved to WORK/UnfinishedResults (ELTEMP.DAT, CONTSS.DAT, THDIS.DAT)\n"},
    {"FirstRunStoppedWhileTheSolverWrote",
     {{kList, ""}, {"DISPLT.DAT", ""}, {"THDIS.DAT", "cut"}},
     {{kUnfinished + "DISPLT.DAT", ""}, {kUnfinished + "THDIS.DAT", "cut"}},
     kStopped + ": the files the stopped run wrote are moved to WORK/UnfinishedResults (DISPLT.DAT, THDIS.DAT)\n"},
    // Putting back after a failed solver: two listed files are back already, the failed run's THDIS.DAT not yet removed.
    {"StoppedWhilePuttingBack",
     {{kAside + "DISPLT.DAT", "good"}, {kList, "ELTEMP.DAT\nCONTSS.DAT\nDISPLT.DAT\n"}, {"ELTEMP.DAT", "good"},
      {"CONTSS.DAT", "good"}, {"THDIS.DAT", "cut"}},
     {{"ELTEMP.DAT", "good"}, {"CONTSS.DAT", "good"}, {"DISPLT.DAT", "good"}, {kUnfinished + "THDIS.DAT", "cut"}},
     kStopped + ": the result files of the run before it are put back (ELTEMP.DAT, CONTSS.DAT, DISPLT.DAT), and the "
                "files the stopped run wrote are moved to WORK/UnfinishedResults (THDIS.DAT)\n"},
    // A start stopped while it put back: its staged files join the rest, an older stopped run's go.
    {"StoppedWhileAnEarlierStartPutBack",
     {{kAside + "DISPLT.DAT", "good"}, {kList, "ELTEMP.DAT\nDISPLT.DAT\n"}, {kAside + "Unfinished/ELTEMP.DAT", "cut"},
      {kAside + "Unfinished/THDIS.DAT", "cut"}, {"ELTEMP.DAT", "good"}, {"DISPLT.DAT", "cut"},
      {kUnfinished + "CONTSS.DAT", "older"}},
     {{"ELTEMP.DAT", "good"}, {"DISPLT.DAT", "good"}, {kUnfinished + "ELTEMP.DAT", "cut"},
      {kUnfinished + "DISPLT.DAT", "cut"}, {kUnfinished + "THDIS.DAT", "cut"}},
     kStopped + ": the result files of the run before it are put back (ELTEMP.DAT, DISPLT.DAT), and the files the "
                "stopped run wrote are moved to WORK/UnfinishedResults (ELTEMP.DAT, DISPLT.DAT, THDIS.DAT) in place of "
                "an earlier stopped run's, which are removed (CONTSS.DAT)\n"},
    // The solver's own status, linked into the set before it started.  Status 0: it ended well after the runner
    // was stopped (killed alone while the solver went on, or with it right after the status), and its files stay.
    {"SolverEndedWell",
     {{kAside + "ELTEMP.DAT", "older"}, {kAside + "CONTSS.DAT", "older"}, {kList, "ELTEMP.DAT\nCONTSS.DAT\n"},
      {kStatus, "           0\n"}, {"ELTEMP.DAT", "new"}, {"CONTSS.DAT", "new"}, {"DISPLT.DAT", "new"},
      {kUnfinished + "THDIS.DAT", "cut"}},
     {{"ELTEMP.DAT", "new"}, {"CONTSS.DAT", "new"}, {"DISPLT.DAT", "new"}, {kUnfinished + "THDIS.DAT", "cut"}},
     kEndedWell + ": its result files stay (ELTEMP.DAT, CONTSS.DAT, DISPLT.DAT), and those of the run before it are "
                  "removed (ELTEMP.DAT, CONTSS.DAT)\n"},
    {"FirstRunsSolverEndedWell",
     {{kList, ""}, {kStatus, "           0\n"}, {"DISPLT.DAT", "new"}, {"THDIS.DAT", "new"}},
     {{"DISPLT.DAT", "new"}, {"THDIS.DAT", "new"}},
     kEndedWell + ": its result files stay (DISPLT.DAT, THDIS.DAT)\n"},
    // Any other status, or none: the run was stopped (the solver failed, or was killed with the runner).
    {"SolverFailed",
     {{kAside + "ELTEMP.DAT", "good"}, {kList, "ELTEMP.DAT\n"}, {kStatus, "           1\n"}, {"ELTEMP.DAT", "cut"}},
     {{"ELTEMP.DAT", "good"}, {kUnfinished + "ELTEMP.DAT", "cut"}},
     kStopped + ": the result files of the run before it are put back (ELTEMP.DAT), and the files the stopped run "
                "wrote are moved to WORK/UnfinishedResults (ELTEMP.DAT)\n"},
    {"SolverWroteNoStatus",
     {{kAside + "ELTEMP.DAT", "good"}, {kList, "ELTEMP.DAT\n"}, {kStatus, ""}, {"ELTEMP.DAT", "cut"}},
     {{"ELTEMP.DAT", "good"}, {kUnfinished + "ELTEMP.DAT", "cut"}},
     kStopped + ": the result files of the run before it are put back (ELTEMP.DAT), and the files the stopped run "
                "wrote are moved to WORK/UnfinishedResults (ELTEMP.DAT)\n"},
    {"SolverStatusCut",
     {{kAside + "ELTEMP.DAT", "good"}, {kList, "ELTEMP.DAT\n"}, {kStatus, "   "}, {"ELTEMP.DAT", "cut"}},
     {{"ELTEMP.DAT", "good"}, {kUnfinished + "ELTEMP.DAT", "cut"}},
     kStopped + ": the result files of the run before it are put back (ELTEMP.DAT), and the files the stopped run "
                "wrote are moved to WORK/UnfinishedResults (ELTEMP.DAT)\n"},
    // No link (StoppedWhileTheSolverWrote above), and a record of a status file that is no longer the one the
    // data directory holds (another run made it anew, with its own status 0): nothing ties the status to the set.
    {"RecordOfAnotherStatusFile",
     {{kAside + "ELTEMP.DAT", "good"}, {kList, "ELTEMP.DAT\n"}, {kRecord, "0 0 1 0 0\nDATA/ZOLTMS.DAT\n"},
      {"ELTEMP.DAT", "cut"}},
     {{"ELTEMP.DAT", "good"}, {kUnfinished + "ELTEMP.DAT", "cut"}},
     kStopped + ": the result files of the run before it are put back (ELTEMP.DAT), and the files the stopped run "
                "wrote are moved to WORK/UnfinishedResults (ELTEMP.DAT)\n"},
    {"RecordOfAMissingStatusFile",
     {{kAside + "ELTEMP.DAT", "good"}, {kList, "ELTEMP.DAT\n"}, {kRecord, "0 0 1 0 0\nDATA/none/ZOLTMS.DAT\n"},
      {"ELTEMP.DAT", "cut"}, {kUnfinished + "THDIS.DAT", "older"}},
     {{"ELTEMP.DAT", "good"}, {kUnfinished + "ELTEMP.DAT", "cut"}},
     kStopped + ": the result files of the run before it are put back (ELTEMP.DAT), and the files the stopped run "
                "wrote are moved to WORK/UnfinishedResults (ELTEMP.DAT) in place of an earlier stopped run's, which "
                "are removed (THDIS.DAT)\n"},
    // Dropping the set after a good run: renamed already, so never put back over the new files.
    {"StoppedWhileDroppingAfterAGoodRun",
     {{"work/PreviousResults.drop/ELTEMP.DAT", "old"}, {"work/PreviousResults.drop/SetAside.txt", "ELTEMP.DAT\n"},
      {"ELTEMP.DAT", "new"}, {"DISPLT.DAT", "new"}},
     {{"ELTEMP.DAT", "new"}, {"DISPLT.DAT", "new"}},
     ""},
    // A mesh listing stopped while its folder was replaced: the earlier listing's files are out of the way.
    {"StoppedWhileAMeshListingReplacedItsFolder",
     {{"work/PreviousResults.drop/ELTEMP.DAT", "oldest"}, {kAside + "ELTEMP.DAT", "older"}, {kList, "ELTEMP.DAT\n"}},
     {{"ELTEMP.DAT", "older"}},
     kStopped + ": the result files of the run before it are put back (ELTEMP.DAT)\n"},
    // A list the runner did not write: nothing is touched, and no program runs.
    {"ListOfOtherFiles",
     {{kAside + "ELTEMP.DAT", "good"}, {kList, "notes.txt\n"}, {"ELTEMP.DAT", "cut"}},
     {{kAside + "ELTEMP.DAT", "good"}, {kList, "notes.txt\n"}, {"ELTEMP.DAT", "cut"}},
     kStopped + ", and the list of the result files it set aside, WORK/PreviousResults.tmp/SetAside.txt, cannot be "
                "read; its previous result files are in WORK/PreviousResults.tmp: put them back into PROJECT and "
                "remove that folder before the next run\n",
     2},
};

class ZoltStartsAfterAStop : public ::testing::TestWithParam<LeftCase> {};

TEST_P(ZoltStartsAfterAStop, PutsBackWhatTheLastCompletedRunWrote) {
    const LeftCase& c = GetParam();
    TempRun run;
    // The input reader fails, so that the run ends before anything but the start touched the project.
    const std::string reader_fails = writes_status("RzoltT3", 1) + "; touch ../started.RzoltT3";
    const fs::path zolt = three_stand_ins(run, reader_fails, 100);
    const auto with_paths = [&](std::string text) {
        for (const auto& [mark, path] : {std::pair<std::string, fs::path>{"WORK", run.project() / "work"},
                                         {"PROJECT", run.project()}, {"DATA", run.data_dir()}}) {
            for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + path.string().size()))
                text.replace(at, mark.size(), path.string());
        }
        return text;
    };
    for (const auto& [file, text] : c.before) run.write(run.project() / file, with_paths(text));

    const testsupport::RunResult result = zoltrun::run_zolt(run, "run '" + (run.project() / "slab.prj").string() + "'", zolt);
    EXPECT_EQ(result.exit_status, c.exit_status) << result.err;
    EXPECT_EQ(runner_files_in(run.project()), c.after);
    const std::string said = with_paths(c.said);
    if (said.empty()) {
        EXPECT_EQ(lines_on_the_last_run(result.err), 0U) << result.err;
    } else {
        EXPECT_NE(result.err.find(said), std::string::npos) << said << "\n" << result.err;
        EXPECT_EQ(lines_on_the_last_run(result.err), 1U) << "one line\n" << result.err;
    }
    EXPECT_EQ(fs::exists(run.project() / "started.RzoltT3"), c.exit_status == 1);
}

INSTANTIATE_TEST_SUITE_P(States, ZoltStartsAfterAStop, ::testing::ValuesIn(kLeft),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- One run at a time in a project -------------------------------------------------------

// A second run in a project is refused while the first one, or a program it
// started, still runs: even when the first runner was killed alone and its
// program runs on.
TEST(ZoltOneRunAtATime, ASecondRunWaitsForTheFirstAndItsPrograms) {
    TempRun run;
    const fs::path zolt = three_stand_ins(run, "exec sleep 60", 0);
    const fs::path project = run.project() / "slab.prj";
    const std::string refused = "zolt: another zolt run, or a program it started, is still running in " +
                                run.project().string() +
                                "; wait for it to end: two runs in one project folder would write the same files\n";
    const auto second_run = [&] { return zoltrun::run_zolt(run, "run '" + project.string() + "'", zolt); };

    const pid_t first = zoltrun::start_zolt(run, zolt, project);
    ASSERT_GT(first, 0);
    const auto reader = zoltrun::wait_for_child(first, "sleep");
    if (!reader) zoltrun::stop_group(first);
    ASSERT_TRUE(reader);
    const testsupport::RunResult second = second_run();
    EXPECT_EQ(second.exit_status, 2);
    EXPECT_NE(second.err.find(refused), std::string::npos) << second.err;
    EXPECT_EQ(second.out.find("running the"), std::string::npos) << second.out;

    // The first runner killed alone: its program runs on, and keeps the project.
    ::kill(first, SIGKILL);
    const auto status = zoltrun::wait_for_exit(first);
    const testsupport::RunResult third = second_run();
    ::kill(*reader, SIGKILL);
    const bool reader_gone = zoltrun::gone(*reader);
    ASSERT_TRUE(status);
    EXPECT_EQ(third.exit_status, 2);
    EXPECT_NE(third.err.find(refused), std::string::npos) << third.err;
    ASSERT_TRUE(reader_gone);

    // Once it has ended, a run goes ahead.
    run.write(run.root() / "bin" / "RzoltT3", stand_in("RzoltT3", writes_status("RzoltT3", 1), 100));
    const testsupport::RunResult after = second_run();
    EXPECT_EQ(after.exit_status, 1) << after.err;
    EXPECT_NE(after.out.find("zolt: running the input reader RzoltT3"), std::string::npos) << after.out;
}

}  // namespace
