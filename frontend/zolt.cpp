// zolt: the runner that plays the front end for both editions.
//
// The three programs of a run never start each other and take no arguments;
// they expect a data directory of settings, a working directory whose parent
// is the project directory, and TFNAME.TMP naming the project file.  This
// runner prepares that setting, starts the input reader, the preprocessor and
// the solver in turn, shows their console output as it comes, and reads each
// program's status file after it ends.  A program has ended well only when it
// exited with status 0 and wrote status 0 this run; on a failure the runner
// says how the program ended, prints its MESSAGE.INP lines and stops without
// starting the next program.  A preprocessor that only listed the mesh (its
// status 2 and stop code 1) ends the run there as the mesh listing it is.
//
// The 3D and the 2D edition read different node, element and boundary cards,
// so a project runs through the programs of the edition it is written for:
// the one the command line names, else the one its project file is marked
// with, else 3D.  Before any program starts, the runner refuses a project
// whose mark and command line disagree, and one whose mesh file holds the
// node cards of the other edition.
//
// The previous run's result files are moved aside while the solver runs and
// put back when it fails (frontend/result_sets.h); a run that was stopped
// before it could put them back has them put back by the next one, before
// any program starts, unless its solver ended well: then its results stay.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/result_sets.h"
#include "frontend/runner_files.h"
#include "platform/host.h"
#include "platform/io.h"
#include "reader/project_files.h"
#include "solver/deck_format.h"

namespace fs = std::filesystem;

namespace {

const char* const kUsage =
    "usage: zolt run PROJECT_FILE\n"
    "       zolt run --edition 3d|2d PROJECT_FILE\n"
    "       zolt --help\n"
    "\n"
    "Runs a model from the user's files to results: the input reader, the\n"
    "preprocessor and the solver of its edition, one after another:\n"
    "  3D edition (hexahedra, wedges):              RzoltT3, KurvoT3i, ZoltT3i\n"
    "  2D edition (plane or axisymmetric elements): RzoltT2, KurvoT2i, ZoltT2i\n"
    "\n"
    "The edition is the one --edition names; without it, the one the project file\n"
    "is marked with, a comment line of its own reading\n"
    "  * edition 2d\n"
    "(or '* edition 3d'); a project without mark is a 3D project.  A project whose\n"
    "mark differs from --edition, or whose mesh file holds the other edition's\n"
    "node cards (3D: 8 or 16 fields, 2D: 7 or 10), is refused before any program\n"
    "runs.\n"
    "\n"
    "PROJECT_FILE names the mesh, model and plot-request files.  The programs run\n"
    "in the folder 'work' beside it (created when absent); the result files\n"
    "(ELTEMP.DAT, CONTSS.DAT, ...) land beside the project file.  Their names are\n"
    "fixed: keep one project per folder, or a second project's run replaces the\n"
    "first's results.\n"
    "\n"
    "The data directory is $ZOLT_HOME/QV/QVDATA (ZOLT_HOME defaults to the build's\n"
    "zolt-home folder); settings files missing there are created with defaults,\n"
    "a user's own files are never overwritten.\n"
    "\n"
    "A run whose card 2.1 asks for the mesh listing only ends after the\n"
    "preprocessor, with the listing in work/PlotMesh.Mes; the previous run's\n"
    "result files are moved to work/PreviousResults, since they do not belong to\n"
    "this run.\n"
    "\n"
    "When the solver fails or is interrupted, the result files of the run before\n"
    "are put back, and the files the failed run began are removed.  When zolt\n"
    "itself is killed before it can do so (with its programs, by a job limit\n"
    "say), the next zolt run in that project puts them back before it runs any\n"
    "program, and moves the files the killed run wrote to work/UnfinishedResults\n"
    "(in place of an earlier killed run's, which it names as it removes them).\n"
    "A killed run whose solver still ended well (zolt killed alone while the\n"
    "solver went on, say) keeps its results: the next run removes the ones before\n"
    "them instead, and says so.\n"
    "\n"
    "Ctrl-C stops the running program and the run; the programs after it are not\n"
    "started, and zolt exits with status 130 (once the solver has written its\n"
    "status 0, the run's results stay).  A zolt started in the background of a\n"
    "non-interactive script inherits Ctrl-C as ignored; SIGTERM stops it the same\n"
    "way (status 143), and so does a closed terminal's SIGHUP (129).\n"
    "\n"
    "One run at a time uses a project folder, and one at a time a data directory:\n"
    "a second zolt run is refused while another run, or a program it started,\n"
    "still runs in the same project folder or with the same data directory.  To\n"
    "run models at the same time, give each run a ZOLT_HOME of its own.\n";

struct Step {
    const char* program;
    const char* status_file;
    const char* what;
};

// What the runner needs to know of an edition: its programs in run order
// (input reader, preprocessor, solver), the field counts of the short and
// long node cards of its mesh files, and the solver deck that says whether a
// model is a plane or an axisymmetric section (2D; none in 3D).
struct Edition {
    const char* name;   // as --edition and the project mark give it
    const char* label;  // as the messages give it
    Step steps[3];
    int short_node_fields, long_node_fields;
    const char* section_deck;
};
const Edition kEditions[] = {
    {"3d", "3D", {{"RzoltT3", "RZOLT.DAT", "input reader"}, {"KurvoT3i", "KURVO.DAT", "preprocessor"}, {"ZoltT3i", "ZOLTMS.DAT", "solver"}}, 8, 16, nullptr},
    {"2d", "2D", {{"RzoltT2", "RZOLT.DAT", "input reader"}, {"KurvoT2i", "KURVO.DAT", "preprocessor"}, {"ZoltT2i", "ZOLTMS.DAT", "solver"}}, 7, 10, "ZOT2IP.DAT"},
};
const Edition& kEdition3D = kEditions[0];

// The edition of a name ("2d", "2D", "3d", "3D"); nullptr for any other.
const Edition* edition_named(std::string_view name) {
    for (const Edition& edition : kEditions) {
        if (name.size() == 2 && name[0] == edition.name[0] && (name[1] == 'd' || name[1] == 'D')) return &edition;
    }
    return nullptr;
}

// Settings the programs need in the data directory, with the defaults a new
// installation gets: front-end mode, SI-style units (N, m, s, J, degrees C),
// empty plot text blocks, preprocessor memory mode 1 (keep arrays).
struct DefaultFile {
    const char* path;
    const char* contents;
};
const DefaultFile kDefaults[] = {
    {"MANUAL.DAT", "0\n"},
    {"UNIT.DAT",
     "* Unit system of the plot labels\n"
     "*\n"
     "* Codes: force 1-7, length 1-4 (cm m in ft), time 1-4 (sec min hr day),\n"
     "*        energy 1-4, temperature 1-4 (C F R K)\n"
     "SI units: N, m, s, J, degrees C\n"
     "*\n*\n*\n*\n*\n*\n*\n*\n*\n*\n"
     "1 2 1 1 1\n"},
    {"PLTD1.TXT", "0\n"},
    {"PLTD2.TXT", "0\n"},
    {"Kurvo/Kurvo_T3.dat", "0 0 1\n"},
    {"Kurvo/Kurvo_T2.dat", "0 0 1\n"},
};

// Each default is written whole or not at all: a cut file would pass for a
// user's own at every later run.  False, with the message given, when one
// cannot be written.
bool prepare_data_directory(const fs::path& data) {
    fs::create_directories(data / "DEBUG");
    fs::create_directories(data / "Kurvo");
    for (const DefaultFile& f : kDefaults) {
        const fs::path target = data / f.path;
        if (fs::exists(target)) continue;
        std::string fault;
        if (!runner::write_file_whole(target, f.contents, fault)) {
            std::cerr << "zolt: " << fault << "; no program is run\n";
            return false;
        }
    }
    return true;
}

// Ctrl-C while a program runs.  A terminal sends SIGINT to the whole process
// group, so the running program gets it directly; a SIGINT (or SIGTERM) sent
// to the runner alone is passed on to the program.  Either way the runner
// waits for the program to end, then stops without starting the next one.
// A closed terminal's SIGHUP is taken the same way.
volatile sig_atomic_t g_child = 0;        // the running program, 0 when none
volatile sig_atomic_t g_interrupted = 0;  // the signal that asked us to stop, 0 when none

extern "C" void on_interrupt(int signal_number) {
    g_interrupted = signal_number;
    if (g_child > 0) ::kill(static_cast<pid_t>(g_child), signal_number);
}

// Installs the handler for SIGINT, SIGTERM and SIGHUP, except where the
// runner was started with the signal ignored (a background job keeps
// ignoring Ctrl-C, a nohup run its hang-up, and so do the programs it starts).
void catch_interrupts() {
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        if (::sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = on_interrupt;
        ::sigemptyset(&action.sa_mask);
        action.sa_flags = 0;  // no restart: waitpid returns on the signal and is called again
        ::sigaction(signal_number, &action, nullptr);
    }
}

// How a program ended.
struct ProgramEnd {
    bool started = false;
    std::string start_fault;  // what could not be had to start it
    int exit_status = -1;     // the process exit status; -1 when a signal ended it
    int signal = 0;           // the signal that ended it, 0 when it exited
    int stop_code = -1;       // the stop code as the program gave it
    std::string first_fault;  // its first line on standard error other than a STOP line
};

// The code of a "STOP <code>" line a program writes on standard error when
// its stop code does not fit the exit status; -1 when the line is not one.
long long stop_line_code(std::string_view line) {
    constexpr std::string_view kStop = "STOP ";
    if (!line.starts_with(kStop) || line.size() == kStop.size()) return -1;
    long long code = 0;
    for (std::size_t i = kStop.size(); i < line.size(); ++i) {
        if (line[i] < '0' || line[i] > '9' || code > 1000000000LL) return -1;
        code = code * 10 + (line[i] - '0');
    }
    return code;
}

// The longest standard-error line the runner keeps of a program.
constexpr std::size_t kLineBytes = 1024;

// Starts one program in the working directory and waits for it; its console
// output goes straight to ours, its standard error passes through us so that
// a "STOP <code>" line gives the stop code the exit status cannot carry.
// Everything the watch needs is had before the program starts, so that no
// lack of memory can end the runner while its program runs on.
ProgramEnd run_program(const fs::path& exe, const fs::path& workdir) {
    ProgramEnd end;
    std::string line;
    line.reserve(kLineBytes);
    end.first_fault.reserve(kLineBytes);
    int err_pipe[2];
    if (::pipe2(err_pipe, O_CLOEXEC) != 0) {
        const int error = errno;
        end.start_fault = std::string("no pipe for its standard error could be had (") + std::strerror(error) + ")";
        return end;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        const int error = errno;
        end.start_fault = std::string("no new process could be had (") + std::strerror(error) + ")";
        ::close(err_pipe[0]);
        ::close(err_pipe[1]);
        return end;
    }
    if (pid == 0) {
        // The handler is the runner's; exec gives the program the default
        // action back, an ignored signal stays ignored.
        if (::chdir(workdir.c_str()) != 0) ::_exit(127);
        // The programs never read from the console in front-end mode; give them
        // no input, so that a pause can never wait.
        if (FILE* null_in = std::freopen("/dev/null", "rb", stdin); !null_in) ::_exit(127);
        if (::dup2(err_pipe[1], STDERR_FILENO) < 0) ::_exit(127);
        ::execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(err_pipe[1]);
    end.started = true;
    g_child = pid;
    // A signal that came between the fork and the line above found no program
    // to pass it on to.
    if (g_interrupted != 0) ::kill(pid, g_interrupted);

    // Standard error line by line until the program closes it.  The first
    // line that is not a STOP line is the fault the program reported first.
    long long stop_code = -1;
    char buffer[4096];
    const auto end_of_line = [&] {
        if (const long long code = stop_line_code(line); code >= 0) {
            stop_code = code;
        } else if (end.first_fault.empty() && line.find_first_not_of(" \r") != std::string::npos) {
            end.first_fault = line;
            while (end.first_fault.back() == '\r' || end.first_fault.back() == ' ') end.first_fault.pop_back();
        }
        line.clear();
    };
    for (;;) {
        const ssize_t n = ::read(err_pipe[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        std::fwrite(buffer, 1, static_cast<std::size_t>(n), stderr);
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] != '\n') {
                if (line.size() < kLineBytes) line.push_back(buffer[i]);
                continue;
            }
            end_of_line();
        }
    }
    if (!line.empty()) end_of_line();
    std::fflush(stderr);
    ::close(err_pipe[0]);

    int status = 0;
    pid_t waited = 0;
    while ((waited = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    g_child = 0;
    if (waited < 0) {
        const int error = errno;
        end.started = false;
        end.start_fault = std::string("its end could not be had (") + std::strerror(error) + ")";
        return end;
    }
    if (WIFSIGNALED(status)) {
        end.signal = WTERMSIG(status);
        return end;
    }
    end.exit_status = WEXITSTATUS(status);
    // The stop line stands for the code only when the status is its remainder.
    end.stop_code = stop_code >= 0 && stop_code % 256 == end.exit_status ? static_cast<int>(stop_code) : end.exit_status;
    return end;
}

using runner::EndStatus;

// The signal that ended a program, as the runner's lines name it:
// "signal 9 (Killed)".
std::string signal_named(int signal_number) {
    const char* name = ::strsignal(signal_number);
    return "signal " + std::to_string(signal_number) + (name ? std::string(" (") + name + ")" : std::string());
}

// How a program ended, as the failure line says it: the exit status (with
// the stop code when the status could not carry it) or the signal, and what
// it left in its status file.
std::string describe_end(const ProgramEnd& end, const EndStatus& status, const char* status_file) {
    std::string text;
    if (end.signal != 0) {
        text = "ended by " + signal_named(end.signal);
    } else if (end.stop_code != end.exit_status) {
        text = "stop code " + std::to_string(end.stop_code) + " (exit status " + std::to_string(end.exit_status) + ")";
    } else {
        text = "exit status " + std::to_string(end.exit_status);
    }
    switch (status.kind) {
        case EndStatus::Kind::None: return text + ", no status written in " + status_file;
        case EndStatus::Kind::Unreadable: return text + ", " + status_file + " holds no status (empty or cut)";
        case EndStatus::Kind::Value:
            if (status.value == 0 && (end.signal != 0 || end.exit_status != 0))
                return text + ", although " + status_file + " holds status 0";
            return text + ", status " + std::to_string(status.value) + " in " + status_file;
    }
    return text;
}

// The program's own message: the lines of MESSAGE.INP; without them, the
// first fault it wrote on standard error.
void print_messages(const fs::path& message_file, const ProgramEnd& end) {
    std::ifstream in(message_file);
    if (!in) {
        std::cerr << "zolt: no MESSAGE.INP was written";
        if (!end.first_fault.empty()) std::cerr << "; the program's first fault:\n  " << end.first_fault;
        std::cerr << '\n';
        return;
    }
    std::string line;
    std::getline(in, line);  // the line count
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::cerr << "  " << line << '\n';
    }
}

// ---- Plane or axisymmetric -----------------------------------------------------------

// What a 2D model is, from the solver deck the preprocessor wrote: IPLANE,
// the first value of its MODEL_CTL record (card 2.1's first field), 1 a plane
// section and 0 an axisymmetric one.  Empty when the deck cannot be read or
// holds another value, which the solver refuses with its own message.
std::string section_form(const fs::path& deck) {
    constexpr int kDeckChannel = 10;
    if (!platform::try_open_channel(kDeckChannel, deck.string(), platform::OpenMode::Old)) return {};
    solverdeck::Title title;
    solverdeck::ModelCtl2D model;
    const bool read = solverdeck::read_deck_record(kDeckChannel, title) == platform::IoStatus::Ok &&
                      solverdeck::read_deck_record(kDeckChannel, model) == platform::IoStatus::Ok;
    platform::close_channel(kDeckChannel);
    if (!read) return {};
    if (model.IPLANE == 1) return "a plane section (card 2.1: IPLANE 1), heat flows and energies per metre of thickness";
    if (model.IPLANE == 0) return "an axisymmetric section (card 2.1: IPLANE 0), x the radius, heat flows and energies per radian";
    return {};
}

// ---- The project's edition ----------------------------------------------------------

// The lines of a text file without their line ends; false when it cannot be read.
bool read_lines(const fs::path& file, std::vector<std::string>& lines) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return true;
}

// The blank- or comma-separated fields of a card, as the input reader counts
// them (a tab is a blank).
std::vector<std::string> fields_of(std::string_view card) {
    std::vector<std::string> fields;
    std::string field;
    for (const char c : card) {
        if (c == ' ' || c == ',' || c == '\t') {
            if (!field.empty()) fields.push_back(field);
            field.clear();
        } else {
            field.push_back(c);
        }
    }
    if (!field.empty()) fields.push_back(field);
    return fields;
}

// What the project file says of its edition and where its mesh file lies.
struct ProjectFacts {
    const Edition* marked = nullptr;  // the edition of its mark; nullptr without one
    int mark_line = 0;                // the mark's line, 1-based
    std::string mesh_name;            // the mesh file's name as the input reader takes it; empty when not found
};

// Reads the project file as the input reader does: comment lines ("*" in
// column 1) aside, heading and name lines in pairs, the mesh file first.  A
// comment line reading "* edition 2d" or "* edition 3d" (any case, any
// blanks) is the project's mark; two marks that differ are an error.
bool read_project(const fs::path& project_file, ProjectFacts& facts) {
    std::vector<std::string> lines;
    if (!read_lines(project_file, lines)) return true;  // the input reader reports it
    int names_seen = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty() || line[0] != '*') {
            if (++names_seen == 2) {
                std::string name = line;
                rzolt::FILEPATH(name);
                facts.mesh_name = rzolt::file_name_of(name);
            }
            continue;
        }
        const std::vector<std::string> words = fields_of(std::string_view(line).substr(1));
        if (words.size() != 2) continue;
        std::string keyword = words[0];
        for (char& c : keyword) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const Edition* edition = keyword == "edition" ? edition_named(words[1]) : nullptr;
        if (!edition) continue;
        if (facts.marked && facts.marked != edition) {
            std::cerr << "zolt: " << project_file.filename().string() << " is marked with two editions (lines "
                      << facts.mark_line << " and " << i + 1 << ")\n";
            return false;
        }
        if (!facts.marked) facts.mark_line = static_cast<int>(i + 1);
        facts.marked = edition;
    }
    return true;
}

// Where a file name of the project file lies, seen from the working directory
// in which the input reader opens it.
fs::path file_of_project(const std::string& name, const fs::path& workdir) {
    if (name.starts_with("..\\") || name.starts_with("../")) return workdir.parent_path() / platform::host_path(name.substr(3));
    const fs::path path = platform::host_path(name);
    return path.is_absolute() ? path : workdir / path;
}

// The field count of the mesh file's first node card and its line, found as
// the input reader finds it: comment lines aside, two heading lines, the
// header's four counts (free-format, over as many lines as they take), two
// more heading lines.  0 when the file is missing or ends before it, or the
// header holds anything but plain numbers: the input reader reports that.
int first_node_card_fields(const fs::path& mesh_file, int& line_number) {
    std::vector<std::string> lines;
    if (!read_lines(mesh_file, lines)) return 0;
    int headings = 0, counts = 0, more_headings = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (!line.empty() && line[0] == '*') continue;
        if (headings < 2) {
            ++headings;
            continue;
        }
        if (counts < 4) {
            for (const std::string& field : fields_of(line)) {
                if (field.find_first_not_of("+-0123456789.EeDd") != std::string::npos) return 0;
                if (++counts == 4) break;
            }
            continue;
        }
        if (more_headings < 2) {
            ++more_headings;
            continue;
        }
        line_number = static_cast<int>(i + 1);
        return static_cast<int>(fields_of(line).size());
    }
    return 0;
}

// The edition a run takes (the command line's, else the project's mark, else
// 3D); nullptr, with the message given, when the project is refused.
const Edition* choose_edition(const fs::path& project_file, const fs::path& workdir, const Edition* asked) {
    ProjectFacts facts;
    if (!read_project(project_file, facts)) return nullptr;
    const std::string project_name = project_file.filename().string();
    if (asked && facts.marked && asked != facts.marked) {
        std::cerr << "zolt: " << project_name << " is a " << facts.marked->label << " project (its line "
                  << facts.mark_line << ": \"* edition " << facts.marked->name << "\"), but --edition "
                  << asked->name << " asks for the " << asked->label << " programs; the two editions read "
                  << "different node, element and boundary cards\n";
        return nullptr;
    }
    const Edition* edition = asked ? asked : facts.marked ? facts.marked : &kEdition3D;
    if (facts.mesh_name.empty()) return edition;
    int line = 0;
    const int fields = first_node_card_fields(file_of_project(facts.mesh_name, workdir), line);
    for (const Edition& other : kEditions) {
        if (&other == edition || (fields != other.short_node_fields && fields != other.long_node_fields)) continue;
        const bool edition_takes = fields == edition->short_node_fields || fields == edition->long_node_fields;
        if (edition_takes) continue;
        std::cerr << "zolt: the mesh file " << facts.mesh_name << " holds " << other.label << " node cards ("
                  << fields << " fields on its first node card, line " << line << "), but this run uses the "
                  << edition->label << " programs, whose node cards have " << edition->short_node_fields << " or "
                  << edition->long_node_fields << " fields\n";
        if (facts.marked == edition) {
            // The mark chose the edition, so --edition alone would be refused for disagreeing with it.
            std::cerr << "zolt: " << project_name << "'s line " << facts.mark_line << ", \"* edition " << edition->name
                      << "\", marks it as a " << edition->label << " project: change that line to \"* edition "
                      << other.name << "\" (--edition " << other.name << " alone is refused while the mark stands)\n";
        } else {
            std::cerr << "zolt: run a " << other.label << " project with --edition " << other.name
                      << ", or mark it with the line \"* edition " << other.name << "\" in " << project_name << '\n';
        }
        return nullptr;
    }
    return edition;
}

// ---- How a program ended, and what the runner says of it -------------------------------

enum class Verdict { EndedWell, MeshListing, Failed };

// A program ended well when it exited with status 0 and wrote status 0 this
// run.  A program that exits non-zero or is ended by a signal has failed,
// whatever its status file says (a status 0 written before a file could not
// be completed), with one exception: the solver writes its status 0 only
// after it has closed every other file, so a solver ended by a signal after
// its status 0 (killed alone, or stopped with its group in the moment before
// its exit) leaves complete results, and has ended well.  The one other
// orderly end is the preprocessor's mesh listing only: status 2 and stop
// code 1.
Verdict judge(const ProgramEnd& end, const EndStatus& status, const Step& step, const Step (&steps)[3]) {
    if (!end.started || status.kind != EndStatus::Kind::Value) return Verdict::Failed;
    if (end.signal != 0) return &step == &steps[2] && status.value == 0 ? Verdict::EndedWell : Verdict::Failed;
    if (end.exit_status == 0 && status.value == 0) return Verdict::EndedWell;
    if (&step == &steps[1] && end.exit_status == 1 && status.value == 2) return Verdict::MeshListing;
    return Verdict::Failed;
}

// After a failed solver: the previous result files are back, the ones the
// failed run began are gone; each said only when there were any, and a
// fault said with what it left where.
void report_results_after_failure(const runner::ResultFolders& folders, const std::vector<std::string>& moved,
                                  const runner::PutBack& back) {
    if (!back.fault.empty()) std::cerr << "zolt: " << back.fault << '\n';
    const bool clean = back.aside.empty() && back.stuck.empty();
    if (!back.aside.empty()) {
        runner::say_where_the_set_stays(folders, back.aside);
    } else if (!moved.empty()) {
        std::cerr << "zolt: the previous result files are kept";
        if (!back.removed.empty() && clean) std::cerr << "; this run's partial ones are removed";
        std::cerr << '\n';
    }
    if (!back.removed.empty() && (moved.empty() || !clean))
        std::cerr << "zolt: this run's partial result files are removed (" << runner::listed(back.removed) << ")\n";
    if (!back.stuck.empty())
        std::cerr << "zolt: this run's partial result files " << runner::listed(back.stuck) << " stay in "
                  << folders.project.string() << '\n';
}

// Ctrl-C ends the run; `back` when it stopped the solver, whose previous
// results are then back in the project and its own partial files gone.
int report_interruption(const runner::ResultFolders& folders, const std::vector<std::string>& moved,
                        const runner::PutBack* back) {
    if (back && !back->fault.empty()) {
        report_results_after_failure(folders, moved, *back);
        std::cerr << "zolt: interrupted: the run stopped before its end\n";
    } else if (back && !moved.empty()) {
        std::cerr << "zolt: interrupted: the previous results in " << folders.project.string() << " are put back\n";
    } else if (back && !back->removed.empty()) {
        std::cerr << "zolt: interrupted: this run's partial result files are removed ("
                  << runner::listed(back->removed) << ")\n";
    } else {
        std::cerr << "zolt: interrupted: the run stopped before its end\n";
    }
    return 128 + g_interrupted;
}

// A run that asked for the mesh listing only ends well after the
// preprocessor.  The solver does not run, so the result files in the project
// are an earlier run's: they are moved out of the project, where they would
// read as this run's results.
int report_mesh_listing(const runner::ResultFolders& folders, const fs::path& workdir) {
    std::cout << "zolt: mesh listing only, as card 2.1 asks: the listing is in "
              << (workdir / "PlotMesh.Mes").string() << "; the solver is not run\n";
    std::vector<std::string> moved;
    if (!runner::move_out_for_listing(folders, moved)) return 2;
    if (!moved.empty()) {
        std::cout << "zolt: the previous run's result files are moved to " << folders.listing.string() << " ("
                  << runner::listed(moved) << ")\n";
    }
    return 0;
}

// ---- The runner's own end for want of memory --------------------------------------------

// What the runner was doing, for the line an end for want of memory gives:
// texts that need no memory of their own, set as the run goes.
struct Doing {
    const char* what = "starting";
    const Step* step = nullptr;  // the program it concerns, if any
};
Doing g_doing;
// True once a program of the run has failed: the runner's exit status is 1 then.
bool g_program_failed = false;
// The folder of a set aside, and the line saying it stays there, made ready
// before the set can exist.
struct AsideNote {
    fs::path folder;
    std::string line;
};
AsideNote g_aside_note;

// The lines of an end the runner could not go on from: what could not be had
// (or what failed), and where a set aside stays.  Written without memory.
void report_own_fault(const char* fault) {
    std::fputs("zolt: ", stderr);
    std::fputs(fault, stderr);
    std::fputs(" while ", stderr);
    std::fputs(g_doing.what, stderr);
    if (g_doing.step) {
        std::fputs(" the ", stderr);
        std::fputs(g_doing.step->what, stderr);
        std::fputs(" ", stderr);
        std::fputs(g_doing.step->program, stderr);
    }
    std::fputs("\n", stderr);
    std::error_code ec;
    if (!g_aside_note.line.empty() && fs::exists(g_aside_note.folder, ec)) std::fputs(g_aside_note.line.c_str(), stderr);
}

const char* const kNoMemory = "out of memory: the runner could not obtain the memory it needs";

// The end of an exception no one catches: one that escapes a routine that
// may not throw, or comes before main (the shared reader routines the
// runner links set up their tables then).  The runner's line, not an abort.
[[noreturn]] void on_terminate() noexcept {
    try {
        if (const std::exception_ptr current = std::current_exception()) std::rethrow_exception(current);
        report_own_fault("a fault it cannot go on from");
    } catch (const std::bad_alloc&) {
        report_own_fault(kNoMemory);
    } catch (const std::exception& e) {
        report_own_fault(e.what());
    } catch (...) {
        report_own_fault("a fault it cannot go on from");
    }
    std::_Exit(g_program_failed ? 1 : 2);
}

// Installed before every other initialisation of the program.
struct TerminateHandler {
    TerminateHandler() { std::set_terminate(on_terminate); }
};
__attribute__((init_priority(101))) const TerminateHandler g_terminate_handler;

// The project file's name as TFNAME.TMP carries it, in its 132 columns.
constexpr std::size_t kNameColumns = 132;

// A relative ZOLT_HOME names a folder as seen from where zolt was started,
// while the programs run in the working directory: the runner makes it
// whole once, in its own environment, which the programs it starts inherit.
// It becomes the real path the folder has now (symbolic links and ".."
// resolved as the system resolves them, as far as the folders exist), so
// that nothing of the run, nor the record a stopped run leaves for the
// next start, depends on the folder zolt was started in staying where it
// is.  False, with the message given, when that folder cannot be had.
bool settle_zolt_home() {
    const char* home = std::getenv("ZOLT_HOME");
    if (home == nullptr || *home == '\0' || fs::path(home).is_absolute()) return true;
    std::error_code ec;
    fs::path whole = fs::absolute(home, ec);
    if (!ec) {
        // A path the system cannot resolve (a folder on it not to be
        // searched) stays as given: the programs then say what they meet.
        std::error_code unresolved;
        if (fs::path real = fs::weakly_canonical(whole, unresolved); !unresolved) whole = std::move(real);
    }
    if (!ec && ::setenv("ZOLT_HOME", whole.c_str(), 1) != 0) ec.assign(errno, std::generic_category());
    if (!ec) return true;
    std::cerr << "zolt: ZOLT_HOME " << home << " is a relative folder, and the folder zolt was started in cannot "
              << "be had (" << ec.message() << "); give ZOLT_HOME as an absolute folder\n";
    return false;
}

int run_model(const fs::path& project_file_arg, const Edition* asked) {
    g_doing = {"reading the project and mesh files"};
    if (!settle_zolt_home()) return 2;
    std::error_code ec;
    const fs::path project_file = fs::absolute(project_file_arg, ec);
    if (ec || !fs::is_regular_file(project_file)) {
        std::cerr << "zolt: project file not found: " << project_file_arg.string() << '\n';
        return 2;
    }
    const fs::path project_dir = project_file.parent_path();
    const fs::path workdir = project_dir / "work";
    // One run at a time in a project and in a data directory; then the set
    // a stopped run left aside goes back before anything else of this run
    // touches the project.
    const fs::path data = platform::zolt_home() / "QV" / "QVDATA";
    if (!runner::lock_project(project_dir) || !runner::lock_data_directory(data, project_dir)) return 2;
    const runner::ResultFolders folders(project_dir, workdir);
    g_aside_note = {folders.aside, runner::set_stays_line(folders, {})};
    g_doing = {"putting back the result files of a stopped run"};
    if (!runner::recover_stopped_run(folders)) return 2;

    g_doing = {"reading the project and mesh files"};
    // The input reader takes the name from TFNAME.TMP in 132 columns; a
    // longer one would be cut and then reported as missing.
    const std::string tfname = "..\\" + project_file.filename().string();
    if (tfname.size() > kNameColumns) {
        std::cerr << "zolt: the project file name " << tfname << " has " << tfname.size()
                  << " characters; the input reader takes at most " << kNameColumns << '\n';
        return 2;
    }
    const fs::path bin_dir = fs::canonical("/proc/self/exe", ec).parent_path();

    const Edition* edition = choose_edition(project_file, workdir, asked);
    if (!edition) return 2;
    const Step(&steps)[3] = edition->steps;
    for (const Step& step : steps) {
        if (!fs::exists(bin_dir / step.program)) {
            std::cerr << "zolt: program " << step.program << " not found in " << bin_dir.string() << '\n';
            return 2;
        }
    }
    g_doing = {"preparing the data and working directories"};
    try {
        if (!prepare_data_directory(data)) return 2;
        fs::create_directories(workdir);
    } catch (const fs::filesystem_error& e) {
        std::cerr << "zolt: cannot prepare the data or working directory: " << e.what() << '\n';
        return 2;
    }
    // The input reader opens the name as it stands; the working directory's
    // parent is the project directory.
    if (std::string fault; !runner::write_file(workdir / "TFNAME.TMP", tfname + '\n', fault)) {
        std::cerr << "zolt: " << fault << "; no program is run\n";
        return 2;
    }

    // No status of an earlier run may pass for this run's: every program's
    // status file goes before the first program starts, so a stop that writes
    // none leaves none, and a run that ends before the solver leaves no
    // solver status 0 beside the previous results.
    for (const Step& step : steps) {
        const fs::path status_file = data / step.status_file;
        fs::remove(status_file, ec);
        if (ec) {
            std::cerr << "zolt: cannot remove the previous status file " << status_file.string() << ": "
                      << ec.message() << '\n';
            return 2;
        }
    }
    std::vector<std::string> moved;  // the previous run's result files, aside while the solver runs
    std::string section;             // a 2D model's form, once the preprocessor has written its deck
    for (const Step& step : steps) {
        g_doing = {"running", &step};
        const fs::path status_file = data / step.status_file;
        fs::remove(workdir / "MESSAGE.INP", ec);
        std::cout << "zolt: running the " << step.what << " " << step.program << std::endl;
        if (g_interrupted != 0) break;
        const bool solver = &step == &steps[2];
        if (solver && edition->section_deck) {
            section = section_form(workdir / edition->section_deck);
            if (!section.empty()) std::cout << "zolt: the " << edition->label << " model is " << section << std::endl;
        }
        if (std::string fault; solver && !runner::move_aside(folders, moved, fault)) {
            std::cerr << "zolt: " << fault << "; the solver is not run";
            if (moved.empty()) std::cerr << ", and the result files in " << project_dir.string() << " stay as they were";
            std::cerr << '\n';
            if (!moved.empty()) runner::say_where_the_set_stays(folders, moved);
            return 2;
        }
        // The solver's status, tied to the set: a start after a stop keeps
        // the results of a solver that ended well.
        const bool status_made = solver && runner::tie_solver_status(folders, status_file);
        const ProgramEnd end = run_program(bin_dir / step.program, workdir);
        g_doing = {"taking stock after", &step};
        const EndStatus status = runner::read_status(status_file, status_made);
        // A solver that wrote no status leaves none, as if the runner had made no file.
        if (status_made && status.kind == EndStatus::Kind::None) fs::remove(status_file, ec);
        const Verdict verdict = judge(end, status, step, steps);
        g_program_failed = verdict == Verdict::Failed && end.started;
        runner::PutBack back;
        if (solver && verdict == Verdict::EndedWell) {
            // A solver that ended well completed the run: an interruption
            // that came after its end stops nothing, and its results stay.
            if (!runner::drop(folders)) return 2;
            if (g_interrupted != 0) {
                std::cerr << "zolt: interrupted after the solver ended well: its results stay in "
                          << project_dir.string() << '\n';
                return 128 + g_interrupted;
            }
            if (end.signal != 0) {
                std::cerr << "zolt: the solver " << step.program << " ended well (status 0 in " << step.status_file
                          << ", written after it had closed every result file) and was then ended by "
                          << signal_named(end.signal) << ": its results are complete and stay in "
                          << project_dir.string() << '\n';
            }
        } else if (solver) {
            back = runner::put_back(folders, moved);
        }
        if (g_interrupted != 0) return report_interruption(folders, moved, solver ? &back : nullptr);
        if (!end.started) {
            std::cerr << "zolt: could not start " << step.program << ": " << end.start_fault << '\n';
            if (solver) report_results_after_failure(folders, moved, back);
            return 2;
        }
        if (verdict == Verdict::MeshListing) return report_mesh_listing(folders, workdir);
        if (verdict == Verdict::Failed) {
            std::cerr << "zolt: the " << step.what << " " << step.program
                      << " failed: " << describe_end(end, status, step.status_file) << '\n';
            print_messages(workdir / "MESSAGE.INP", end);
            if (solver) report_results_after_failure(folders, moved, back);
            return 1;
        }
    }

    if (g_interrupted != 0) return report_interruption(folders, moved, nullptr);

    g_doing = {"listing the results"};
    if (!section.empty()) std::cout << "zolt: the " << edition->label << " model ran as " << section << '\n';
    std::cout << "zolt: results in " << project_dir.string() << '\n';
    for (const char* name : runner::kResults) {
        const fs::path file = project_dir / name;
        if (fs::exists(file)) std::cout << "  " << name << "  " << fs::file_size(file) << " bytes\n";
    }
    return 0;
}

// The command line: run [--edition ED] PROJECT_FILE (the option also after
// the file), or the usage.
int run_command(const std::vector<std::string>& args) {
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::cout << kUsage;
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "run") {
        const Edition* asked = nullptr;
        std::vector<std::string> files;
        bool usable = true;
        for (std::size_t i = 1; i < args.size(); ++i) {
            std::string value;
            if (args[i] == "--edition" && i + 1 < args.size()) {
                value = args[++i];
            } else if (args[i].starts_with("--edition=")) {
                value = args[i].substr(10);
            } else if (args[i].starts_with("--")) {
                usable = false;
                break;
            } else {
                files.push_back(args[i]);
                continue;
            }
            asked = edition_named(value);
            if (!asked) {
                std::cerr << "zolt: no edition " << value << "; the editions are 3d and 2d\n";
                return 2;
            }
        }
        if (usable && files.size() == 1) {
            catch_interrupts();
            return run_model(files[0], asked);
        }
    }
    std::cerr << kUsage;
    return 2;
}

}  // namespace

// A runner that cannot have the memory it needs, or meets a fault it cannot
// go on from, ends with a line saying so, never an abort: status 2, or 1 when
// a program of the run has failed already.  A set aside stays where it is,
// and the next run puts it back.
int main(int argc, char** argv) {
    g_doing = {"reading its command line"};
    try {
        return run_command(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::bad_alloc&) {
        report_own_fault(kNoMemory);
    } catch (const std::exception& e) {
        report_own_fault(e.what());
    }
    return g_program_failed ? 1 : 2;
}
