// Helpers of the runner tests: start `zolt` with arguments in a test's own
// ZOLT_HOME, or in a process group of its own to be signalled while it runs,
// and copy an example model into a test's project directory.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_run.h"

namespace zoltrun {

// Runs a shell command in the test's ZOLT_HOME, without input; its console
// output is kept in the test's root folder, away from the project.
inline testsupport::RunResult run_shell(const testsupport::TempRun& run, const std::string& command) {
    const std::filesystem::path out = run.root() / "zolt.out";
    const std::filesystem::path err = run.root() / "zolt.err";
    const std::string line = "export ZOLT_HOME='" + run.home().string() + "'; " + command + " </dev/null >'" +
                             out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(line.c_str());
    testsupport::RunResult result;
    result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = testsupport::read_file(out);
    result.err = testsupport::read_file(err);
    return result;
}

// Runs `zolt` with arguments through the shell (the support runner takes none).
inline testsupport::RunResult run_zolt(const testsupport::TempRun& run, const std::string& args,
                                       const std::filesystem::path& exe) {
    return run_shell(run, "'" + exe.string() + "' " + args);
}

inline std::filesystem::path zolt_exe() { return std::filesystem::path(ZOLT_BIN_DIR) / "zolt"; }

// The solver's result files in a folder, by name.
inline std::map<std::string, std::string> results_in(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const char* name : {"ELTEMP.DAT", "CONTSS.DAT", "DISPLT.DAT", "THSTR.DAT", "THDIS.DAT", "THPWD.DAT",
                             "Phase_Change_Info.out"}) {
        if (std::filesystem::exists(folder / name)) files[name] = testsupport::read_file(folder / name);
    }
    return files;
}

// ---- zolt in a process group of its own ----------------------------------------------------

using Clock = std::chrono::steady_clock;
inline constexpr auto kPoll = std::chrono::milliseconds(10);
inline constexpr auto kStartTimeout = std::chrono::seconds(60);  // the programs before the one we wait for
inline constexpr auto kStopTimeout = std::chrono::seconds(10);

// Starts `zolt run project` in a process group of its own, with Ctrl-C, its
// termination and hang-up signals at their default actions as an interactive
// shell leaves them, and no descriptor of the test's but the console; output
// goes to zolt.out and zolt.err under the test's root.  `open_files`, when
// not 0, is the most descriptors zolt may hold; `environment` holds further
// settings NAME=VALUE.
inline pid_t start_zolt(const testsupport::TempRun& run, const std::filesystem::path& exe,
                        const std::filesystem::path& project, rlim_t open_files = 0,
                        const std::vector<std::string>& environment = {}) {
    std::vector<std::string> settings = environment;  // putenv keeps the text: the child's own copy
    const std::string out = (run.root() / "zolt.out").string();
    const std::string err = (run.root() / "zolt.err").string();
    const std::string home = run.home().string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) ::signal(signal_number, SIG_DFL);
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::setenv("ZOLT_HOME", home.c_str(), 1);
        for (std::string& setting : settings) ::putenv(setting.data());
        const int in_fd = ::open("/dev/null", O_RDONLY);
        const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in_fd < 0 || out_fd < 0 || err_fd < 0) ::_exit(126);
        ::dup2(in_fd, 0);
        ::dup2(out_fd, 1);
        ::dup2(err_fd, 2);
        for (int fd = 3; fd < 1024; ++fd) ::close(fd);
        if (open_files != 0) {
            const rlimit limit{open_files, open_files};
            if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(126);
        }
        ::execl(exe.c_str(), exe.c_str(), "run", project.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (pid > 0) ::setpgid(pid, pid);  // settled before the test signals the group
    return pid;
}

// The process whose parent is `parent` and whose command name is `name`, as
// /proc lists it; nullopt when there is none.
inline std::optional<pid_t> child_named(pid_t parent, const std::string& name) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string pid_text = entry.path().filename().string();
        if (pid_text.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat_file(entry.path() / "stat");
        std::string stat;
        if (!std::getline(stat_file, stat)) continue;
        // "pid (comm) state ppid ...": the name may hold blanks, so cut at the parentheses.
        const auto open = stat.find('(');
        const auto close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 1));
        char state = 0;
        pid_t ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent && state != 'Z' && stat.substr(open + 1, close - open - 1) == name)
            return static_cast<pid_t>(std::stol(pid_text));
    }
    return std::nullopt;
}

// The child `name` of `parent` once it runs; nullopt when `parent` ends
// before, or at the timeout.
inline std::optional<pid_t> wait_for_child(pid_t parent, const std::string& name) {
    for (const auto end = Clock::now() + kStartTimeout; Clock::now() < end; std::this_thread::sleep_for(kPoll)) {
        if (auto child = child_named(parent, name)) return child;
        int status = 0;
        if (::waitpid(parent, &status, WNOHANG) == parent) return std::nullopt;  // ended before it came
    }
    return std::nullopt;
}

// The raw wait status of `pid` once it has ended; nullopt when it is still
// running at the timeout.
inline std::optional<int> wait_for_exit(pid_t pid) {
    for (const auto end = Clock::now() + kStopTimeout; Clock::now() < end; std::this_thread::sleep_for(kPoll)) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
    }
    return std::nullopt;
}

// True when no process `pid` exists any more (not even unreaped).
inline bool gone(pid_t pid) {
    for (const auto end = Clock::now() + kStopTimeout; Clock::now() < end; std::this_thread::sleep_for(kPoll)) {
        if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
    }
    return false;
}

// True once no zolt run and no program it started holds the lock of the
// project or the data directory `folder` (a runner killed alone leaves its
// program running, holding both); false when one still does at the timeout.
inline bool wait_until_unlocked(const std::filesystem::path& folder,
                                  std::chrono::seconds timeout = std::chrono::seconds(300)) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool free = false;
    for (const auto end = Clock::now() + timeout; !free && Clock::now() < end; std::this_thread::sleep_for(kPoll)) {
        free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    }
    ::close(fd);
    return free;
}

// Ends zolt and every program in its process group when a check failed, so
// that a failure leaves nothing running behind.
inline void stop_group(pid_t zolt) {
    ::kill(-zolt, SIGKILL);
    int status = 0;
    ::waitpid(zolt, &status, 0);
}

// ---- Where the data directory lies ----------------------------------------------------------

// The data directory of a test's run (its ZOLT_HOME's QV folder) beside the
// project, or moved to another file system: a tmpfs (/dev/shm), or a
// loop-mounted ext2 image with 128-byte inodes, which keeps no birth times
// (as ext3, and many network file systems); or beside the project where
// zolt can make no links (the system shim refuses them, as FAT does).
enum class DataPlace { BesideTheProject, OnATmpfs, WithoutBirthTimes, WithoutLinks };

struct DataPlaceCase {
    const char* name;
    DataPlace place;
};
inline void PrintTo(const DataPlaceCase& c, std::ostream* out) { *out << c.name; }
inline const DataPlaceCase kDataPlaces[] = {{"BesideTheProject", DataPlace::BesideTheProject},
                                            {"OnATmpfs", DataPlace::OnATmpfs},
                                            {"WithoutBirthTimes", DataPlace::WithoutBirthTimes},
                                            {"WithoutLinks", DataPlace::WithoutLinks}};

// Moves the run's data directory to its place for the object's lifetime;
// `refusal()` says why the place cannot be had on this machine (the test
// then skips), and `environment()` what zolt needs to see it.
class DataDirectoryPlace {
public:
    DataDirectoryPlace(const testsupport::TempRun& run, DataPlace place) {
        namespace fs = std::filesystem;
        switch (place) {
            case DataPlace::BesideTheProject: return;
            case DataPlace::WithoutLinks:
#ifdef ZOLT_SYSTEM_SHIM
                environment_ = {std::string("LD_PRELOAD=") + ZOLT_SYSTEM_SHIM, "ZOLT_TEST_NO_LINKS=1"};
#else
                refusal_ = "no system shim in this build (the sanitizers' runtime must be loaded first)";
#endif
                return;
            case DataPlace::OnATmpfs:
                folder_ = fs::path("/dev/shm") / run.root().filename();
                fs::create_directories(folder_);
                remove_ = true;
                break;
            case DataPlace::WithoutBirthTimes: {
                folder_ = run.root() / "ext2";
                fs::create_directories(folder_);
                if (::geteuid() != 0) {
                    refusal_ = "mounting an ext2 image needs root";
                    return;
                }
                const std::string image = (run.root() / "ext2.img").string();
                const std::string err = (run.root() / "mount.err").string();
                const std::string make = "truncate -s 16M '" + image + "' && mkfs.ext2 -q -F -I 128 '" + image +
                                         "' >'" + err + "' 2>&1 && mount -o loop '" + image + "' '" +
                                         folder_.string() + "' >>'" + err + "' 2>&1";
                if (std::system(make.c_str()) != 0) {
                    refusal_ = "no ext2 image could be loop-mounted: " + testsupport::read_file(err);
                    return;
                }
                mounted_ = true;
                struct statx birth {};
                const std::string probe = (folder_ / "probe").string();
                run.write(probe, "");
                if (::statx(AT_FDCWD, probe.c_str(), 0, STATX_BTIME, &birth) != 0 || (birth.stx_mask & STATX_BTIME))
                    refusal_ = "the ext2 image keeps birth times here";
                fs::remove(probe);
                if (!refusal_.empty()) return;
                break;
            }
        }
        struct stat project_disk {}, data_disk {};
        if (::stat(folder_.c_str(), &data_disk) != 0 || ::stat(run.project().c_str(), &project_disk) != 0 ||
            data_disk.st_dev == project_disk.st_dev) {
            refusal_ = folder_.string() + " is on the project's file system";
            return;
        }
        fs::remove_all(run.home() / "QV");
        fs::create_directories(folder_ / "QV" / "QVDATA");
        fs::create_directory_symlink(folder_ / "QV", run.home() / "QV");
    }
    ~DataDirectoryPlace() {
        std::error_code ec;
        if (mounted_) {
            const std::string unmount = "umount -l '" + folder_.string() + "' >/dev/null 2>&1";
            if (std::system(unmount.c_str()) != 0) return;
        }
        if (remove_) std::filesystem::remove_all(folder_, ec);
    }
    DataDirectoryPlace(const DataDirectoryPlace&) = delete;
    DataDirectoryPlace& operator=(const DataDirectoryPlace&) = delete;

    const std::string& refusal() const { return refusal_; }
    const std::vector<std::string>& environment() const { return environment_; }

private:
    std::filesystem::path folder_;
    std::string refusal_;
    std::vector<std::string> environment_;
    bool mounted_ = false;  // an image of ours is mounted at folder_
    bool remove_ = false;   // folder_ is ours to remove
};

// The names in the data directory that are not plain files (a link left to
// another file) or second names of a status file ("ZOLTMS.DAT.<16 digits>"),
// which no finished run leaves behind it.
inline std::vector<std::string> left_in_data_directory(const testsupport::TempRun& run) {
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(run.data_dir())) {
        const std::string name = entry.path().filename().string();
        if (entry.is_symlink() || name.find(".DAT.") != std::string::npos) left.push_back(name);
    }
    return left;
}

// Copies the files of folder `source` (not its subdirectories) into target.
inline void copy_files(const std::filesystem::path& source, const std::filesystem::path& target) {
    std::filesystem::create_directories(target);
    for (const auto& entry : std::filesystem::directory_iterator(source)) {
        if (entry.is_regular_file()) std::filesystem::copy_file(entry.path(), target / entry.path().filename());
    }
}

// Copies the files of examples/<name> (not its subdirectories) into target.
inline void copy_example(const std::string& name, const std::filesystem::path& target) {
    copy_files(std::filesystem::path(ZOLT_SOURCE_DIR) / "examples" / name, target);
}

// An example of each edition for the runner's tests with the real programs:
// its name, its solver and the number of time steps its card 9.1.1 gives.
struct EditionExample {
    const char* name;
    const char* solver;
    int steps;
};
inline void PrintTo(const EditionExample& e, std::ostream* out) { *out << e.name; }
inline const EditionExample kEditionExamples[] = {{"slab", "ZoltT3i", 100}, {"wall", "ZoltT2i", 288}};

// Gives the model of examples/<name> in `project` `steps` time steps (card
// 9.1.1's first field, on its line "STEPS 1 1 0 0.001 ..."); the project
// file's path.
inline std::filesystem::path set_steps(const EditionExample& example, const std::filesystem::path& project, int steps) {
    const std::filesystem::path model = project / (std::string(example.name) + ".mod");
    std::string text = testsupport::read_file(model);
    const auto card = text.find(" 1 1 0 0.001");
    const auto line = card == std::string::npos ? card : text.rfind('\n', card);
    EXPECT_NE(line, std::string::npos) << model;
    if (line != std::string::npos) text.replace(line + 1, card - line - 1, std::to_string(steps));
    std::ofstream(model, std::ios::binary) << text;
    return project / (std::string(example.name) + ".prj");
}

// Copies examples/<name> into `project` with `steps` time steps in place of
// its own; the project file's path.
inline std::filesystem::path copy_example_with_steps(const EditionExample& example, const std::filesystem::path& project,
                                                     int steps) {
    copy_example(example.name, project);
    return set_steps(example, project, steps);
}

// The shell line that runs `zolt run project_file` with the settings
// `environment` (NAME=VALUE).
inline std::string zolt_run_line(const std::filesystem::path& exe, const std::filesystem::path& project_file,
                                 const std::vector<std::string>& environment = {}) {
    std::string line;
    for (const std::string& setting : environment) line += "export '" + setting + "'; ";
    return line + "'" + exe.string() + "' run '" + project_file.string() + "'";
}

// Stand-in programs beside a copy of the runner play an edition's programs,
// so that a test can make a program end any way it likes: each stand-in is a
// shell script that reports through the same files as the program it stands
// for.  The status file of each program in the data directory:
inline std::string status_file_of(const std::string& program) {
    if (program.starts_with("Rzolt")) return "RZOLT.DAT";
    if (program.starts_with("Kurvo")) return "KURVO.DAT";
    return "ZOLTMS.DAT";
}

// A stand-in that notes a status file still there when it starts (a stale one
// the runner should have removed) in ../stale.txt, runs `body` and ends with
// `exit_code`.  The solver's status file the runner makes empty just before
// the solver starts is no stale status.
inline std::string stand_in(const std::string& program, const std::string& body, int exit_code = 0) {
    const std::string status = "\"$ZOLT_HOME/QV/QVDATA/" + status_file_of(program) + "\"";
    return "#!/bin/sh\n[ -s " + status + " ] && echo " + program + " >> ../stale.txt\n" + body + "\nexit " +
           std::to_string(exit_code) + "\n";
}
// The shell line that writes `status` into the program's status file.
inline std::string writes_status(const std::string& program, int status = 0) {
    return "echo " + std::to_string(status) + " > \"$ZOLT_HOME/QV/QVDATA/" + status_file_of(program) + "\"";
}
inline std::string ends_well(const std::string& program) { return writes_status(program, 0); }

// A runner copy in the run's bin folder with the stand-ins `scripts`
// (program name -> script) beside it, examples/<example> in the project
// directory (the run's own unless `project` names another) and a stale 0 in
// every status file; the runner's path.
inline std::filesystem::path stand_in_setting(const testsupport::TempRun& run, const std::string& example,
                                              const std::map<std::string, std::string>& scripts,
                                              const std::filesystem::path& project = {}) {
    const std::filesystem::path bin = run.root() / "bin";
    std::filesystem::create_directories(bin);
    std::filesystem::copy_file(zolt_exe(), bin / "zolt", std::filesystem::copy_options::overwrite_existing);
    for (const auto& [program, script] : scripts) {
        run.write(bin / program, script);
        std::filesystem::permissions(bin / program, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
    }
    copy_example(example, project.empty() ? run.project() : project);
    for (const char* status : {"RZOLT.DAT", "KURVO.DAT", "ZOLTMS.DAT"}) run.write(run.data_dir() / status, "0\n");
    return bin / "zolt";
}

// The blocks of a result file under "at Time =" heads, by the block's time:
// each record's number and the values after it (DISPLT.DAT: node,
// temperature and the heat-flux components; CONTSS.DAT: element and mean
// temperature).
inline std::map<double, std::map<int, std::vector<double>>> result_records(const std::string& text) {
    std::map<double, std::map<int, std::vector<double>>> blocks;
    double time = -1.0;
    for (const std::string& line : testsupport::lines_of(text)) {
        const auto at = line.find("at Time =");
        if (at != std::string::npos) {
            time = std::stod(line.substr(at + 9));
            continue;
        }
        std::istringstream in(line);
        int number = 0;
        std::vector<double> values;
        if (time < 0.0 || line.size() <= 10 || !(in >> number)) continue;
        for (double value = 0.0; in >> value;) values.push_back(value);
        if (!values.empty()) blocks[time][number] = values;
    }
    return blocks;
}

// The first value of each record of result_records: DISPLT.DAT's nodal
// temperatures, CONTSS.DAT's element mean temperatures.
inline std::map<double, std::map<int, double>> result_blocks(const std::string& text) {
    std::map<double, std::map<int, double>> blocks;
    for (const auto& [time, records] : result_records(text))
        for (const auto& [number, values] : records) blocks[time][number] = values.front();
    return blocks;
}

// THDIS.DAT: a time line, then a line per listed node with its number and temperature.
inline std::map<double, std::map<int, double>> history_records(const std::string& text) {
    std::map<double, std::map<int, double>> records;
    double time = -1.0;
    for (const std::string& line : testsupport::lines_of(text)) {
        std::istringstream in(line);
        std::vector<double> fields;
        for (double v = 0.0; in >> v;) fields.push_back(v);
        if (fields.size() == 1) time = fields[0];
        if (fields.size() == 2 && time >= 0.0) records[time][static_cast<int>(fields[0])] = fields[1];
    }
    return records;
}

// Runs an example copied into the test's project directory through zolt and
// returns zolt's result.
inline testsupport::RunResult run_example(const testsupport::TempRun& run, const std::string& name) {
    copy_example(name, run.project());
    return run_zolt(run, "run '" + (run.project() / (name + ".prj")).string() + "'", zolt_exe());
}

// An example model under examples/ as the example-run tests take it.
struct ExampleCase {
    const char* name;
    const char* edition;               // "3d" or "2d"
    std::vector<const char*> results;  // result files the run must leave beside the project file
    // Bounds every nodal temperature of DISPLT.DAT must keep: the lowest and
    // highest of the start, boundary, ambient and inlet temperatures (or what
    // a heat source can reach, as each case says).
    double lowest, highest;
    // What the runner says a 2D model is ("a plane section", "an
    // axisymmetric section"); nullptr for a 3D model, of which it says nothing.
    const char* section = nullptr;
};
inline void PrintTo(const ExampleCase& example, std::ostream* out) { *out << example.name; }

// Each example run from the user's files through the three programs of its
// edition by `zolt`: every program ends with status 0 and the result files
// are there; the test bodies are in example_runs_test.cpp, the cases beside
// each edition's tests.
class ExampleRun : public ::testing::TestWithParam<ExampleCase> {};

}  // namespace zoltrun
