/*
 * Gives each test a temporary directory tree and runs the built programs as child processes with
 * their standard streams sent to files. TempRun's constructor creates the data, project and
 * working folders, points ZOLT_HOME at the data folder and moves the process into the working
 * folder. Its destructor undoes both and then deletes the tree. run_program forks, sets the
 * child's directory, environment and address-space limit, then execs the program and collects its
 * exit status and captured streams. read_file, read_status and lines_of read back what those runs
 * leave behind.
 */
#include "tests/support/temp_run.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

namespace fs = std::filesystem;

namespace {
fs::path make_root() {
    static std::atomic<int> counter{0};
    const fs::path base = fs::temp_directory_path();
    // create_directory returns false when the name already exists, so a leftover directory only
    // moves on to the next counter value; after 1000 such misses the constructor throws.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        fs::path candidate =
            base / ("zolt-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::error_code ec;
        if (fs::create_directory(candidate, ec)) return candidate;
    }
    throw std::runtime_error("cannot create a temporary test directory");
}
}  // namespace

TempRun::TempRun() {
    root_ = make_root();
    home_ = root_ / "ZOLT";
    project_ = root_ / "project";
    work_ = project_ / "work";
    fs::create_directories(home_ / "QV" / "QVDATA" / "DEBUG");
    fs::create_directories(home_ / "QV" / "QVDATA" / "Kurvo");
    fs::create_directories(home_ / "ZOLTT3" / "PROGRAM");
    fs::create_directories(home_ / "ZOLTT2" / "PROGRAM");
    fs::create_directories(work_);
    // The earlier value is kept so that the destructor can put it back, or unset the variable when
    // there was none.
    if (const char* h = std::getenv("ZOLT_HOME")) {
        had_home_ = true;
        old_home_ = h;
    }
    ::setenv("ZOLT_HOME", home_.c_str(), 1);
    old_cwd_ = fs::current_path();
    fs::current_path(work_);
}

TempRun::~TempRun() {
    std::error_code ec;
    // The error_code overloads keep the destructor from throwing. The process leaves the working
    // directory before the tree that contains it is removed.
    fs::current_path(old_cwd_, ec);
    if (had_home_)
        ::setenv("ZOLT_HOME", old_home_.c_str(), 1);
    else
        ::unsetenv("ZOLT_HOME");
    fs::remove_all(root_, ec);
}

fs::path TempRun::write(const fs::path& file, std::string_view contents) const {
    // Relative paths resolve against the working folder and not the process's current directory,
    // so they still land there if a test changes directory.
    const fs::path target = file.is_absolute() ? file : work_ / file;
    fs::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary);
    out << contents;
    return target;
}

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int read_status(const fs::path& file) {
    std::ifstream in(file);
    int status = -1;
    // A file that starts with text instead of a number reads as -1, the same as a missing file.
    if (!(in >> status)) return -1;
    return status;
}

std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A last line without '\n' is still kept, and a trailing '\n' adds no empty line. For example,
    // "a\r\nb" gives {"a", "b"}, and empty text gives no lines at all.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

RunResult run_program(std::string_view program, const fs::path& workdir, const fs::path& home,
                      std::string_view input, const RunLimits& limits) {
    RunResult result;
    const fs::path exe = fs::path(ZOLT_BIN_DIR) / std::string(program);
    const fs::path out_file = workdir / ".run_stdout";
    const fs::path err_file = workdir / ".run_stderr";
    const fs::path in_file = workdir / ".run_stdin";
    {
        std::ofstream in(in_file, std::ios::binary);
        in << input;
    }
    const pid_t pid = ::fork();
    // When fork fails, no child exists and the result keeps exit_status -1 with empty streams.
    if (pid < 0) return result;
    if (pid == 0) {
        // _exit keeps the child from running the parent's exit handlers or flushing stdio buffers
        // copied from it. A failed setup step ends with 127, the same as a program that could not
        // be loaded.
        if (::chdir(workdir.c_str()) != 0) ::_exit(127);
        ::setenv("ZOLT_HOME", home.c_str(), 1);
        if (!limits.threads.empty()) ::setenv("ZOLT_THREADS", limits.threads.c_str(), 1);
        for (const std::string& setting : limits.environment) {
            // A setting without '=' sets that name to an empty value. "A=b=c" splits at the first
            // '=', so A becomes "b=c".
            const std::size_t equals = setting.find('=');
            ::setenv(setting.substr(0, equals).c_str(), equals == std::string::npos ? "" : setting.c_str() + equals + 1, 1);
        }
        if (limits.address_space > 0) {
            const rlimit limit{limits.address_space, limits.address_space};
            // 126 marks a limit the system refused, which keeps it apart from a load failure.
            if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(126);
        }
        // The input file always exists, so empty input gives the program an immediate end of file.
        FILE* in = std::freopen(in_file.c_str(), "rb", stdin);
        FILE* out = std::freopen(out_file.c_str(), "wb", stdout);
        FILE* err = std::freopen(err_file.c_str(), "wb", stderr);
        if (!in || !out || !err) ::_exit(127);
        ::execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A program that exits returns its own code. One killed by signal 9 gives 137.
    result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = read_file(out_file);
    result.err = read_file(err_file);
    // A failed run's message lines, so that a test's failure shows them.
    if (result.exit_status != 0) result.err += read_file(workdir / "MESSAGE.INP");
    std::error_code ec;
    // Removal errors are ignored, so a missing capture file does not make the run fail.
    fs::remove(out_file, ec);
    fs::remove(err_file, ec);
    fs::remove(in_file, ec);
    return result;
}

}  // namespace testsupport
