// A run stopped with its programs before it could put the previous results
// back (killed, its terminal closed, a job limit): the next run puts them
// back before any program starts, keeps what the stopped run wrote out of
// the project, and says so in one line; a set it cannot put back stays
// where it is and no program runs.  Whatever state the runner was stopped
// in (moving the files aside, the solver running, putting back, dropping the
// set after a good run), the project ends with the results of the last run
// that completed.  Two runs never share a project folder at once.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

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

const std::string kStopped = "zolt: the last run in this project was stopped before its end";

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

// The same road with stand-ins for the 3D programs: the solver killed with
// its group while it sleeps over half-written files, then a solver that
// fails, then one that ends well.
TEST(ZoltStoppedRun, StandInSolverKilledThenFailingThenGood) {
    TempRun run;
    std::map<std::string, std::string> stand_ins;
    for (const char* program : {"RzoltT3", "KurvoT3i"}) stand_ins[program] = stand_in(program, ends_well(program));
    stand_ins["ZoltT3i"] =
        stand_in("ZoltT3i", ends_well("ZoltT3i") + "; echo first > ../DISPLT.DAT; echo first > ../CONTSS.DAT");
    const fs::path zolt = zoltrun::stand_in_setting(run, "slab", stand_ins);
    const fs::path project = run.project() / "slab.prj";
    const fs::path work = run.project() / "work";
    const auto zolt_run = [&] { return zoltrun::run_zolt(run, "run '" + project.string() + "'", zolt); };
    ASSERT_EQ(zolt_run().exit_status, 0);
    const auto good = results_in(run.project());
    const auto solver = [&](const std::string& body) { run.write(run.root() / "bin" / "ZoltT3i", stand_in("ZoltT3i", body)); };

    solver("echo killed > ../DISPLT.DAT; : > ../THDIS.DAT; exec sleep 60");
    const pid_t running = zoltrun::start_zolt(run, zolt, project);
    ASSERT_GT(running, 0);
    ASSERT_TRUE(kill_group_while(running, "sleep", [] { return true; }));

    solver("echo second > ../DISPLT.DAT; " + writes_status("ZoltT3i", 1));
    const testsupport::RunResult failing = zolt_run();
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

    solver(ends_well("ZoltT3i") + "; echo third > ../DISPLT.DAT");
    const testsupport::RunResult third = zolt_run();
    EXPECT_EQ(third.exit_status, 0) << third.err;
    EXPECT_EQ(third.err.find(kStopped), std::string::npos) << third.err;
    EXPECT_EQ(results_in(run.project()), (std::map<std::string, std::string>{{"DISPLT.DAT", "third\n"}}));
    for (const char* folder : {"PreviousResults.tmp", "PreviousResults.drop"})
        EXPECT_FALSE(fs::exists(work / folder)) << folder;
}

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
    int exit_status = 1;  // 1: the stand-in input reader that follows fails; 2: refused before it
};
void PrintTo(const LeftCase& c, std::ostream* os) { *os << c.name; }

const std::string kAside = "work/PreviousResults.tmp/";
const std::string kList = kAside + "SetAside.txt";
const std::string kUnfinished = "work/UnfinishedResults/";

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
                "stopped run wrote are moved to WORK/UnfinishedResults (ELTEMP.DAT, DISPLT.DAT, THDIS.DAT)\n"},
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
    for (const auto& [file, text] : c.before) run.write(run.project() / file, text);

    const testsupport::RunResult result = zoltrun::run_zolt(run, "run '" + (run.project() / "slab.prj").string() + "'", zolt);
    EXPECT_EQ(result.exit_status, c.exit_status) << result.err;
    EXPECT_EQ(runner_files_in(run.project()), c.after);
    std::string said = c.said;
    for (const auto& [mark, path] : {std::pair<std::string, fs::path>{"WORK", run.project() / "work"}, {"PROJECT", run.project()}}) {
        for (auto at = said.find(mark); at != std::string::npos; at = said.find(mark)) said.replace(at, mark.size(), path.string());
    }
    if (said.empty()) {
        EXPECT_EQ(result.err.find(kStopped), std::string::npos) << result.err;
    } else {
        EXPECT_NE(result.err.find(said), std::string::npos) << said << "\n" << result.err;
        EXPECT_EQ(result.err.find(kStopped), result.err.rfind(kStopped)) << "one line\n" << result.err;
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
