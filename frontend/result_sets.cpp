#include "frontend/result_sets.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string_view>

#include "frontend/runner_files.h"

namespace runner {

namespace fs = std::filesystem;

namespace {
// The name of a set's record of its status file, in the set's folder.
constexpr const char* kStatusRecord = "SolverStatus.txt";
}  // namespace

std::string listed(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

ResultFolders::ResultFolders(const fs::path& project_dir, const fs::path& workdir)
    : project(project_dir),
      aside(workdir / "PreviousResults.tmp"),
      set_list(aside / "SetAside.txt"),
      staged(aside / "Unfinished"),
      status_link(aside / "ZOLTMS.DAT"),
      status_record(aside / kStatusRecord),
      dropped(workdir / "PreviousResults.drop"),
      unfinished(workdir / "UnfinishedResults"),
      listing(workdir / "PreviousResults") {}

namespace {

bool present(const fs::path& file) {
    std::error_code ec;
    return fs::exists(file, ec);
}

bool holds(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A file that could not move into a folder; a folder that could not take a new name.
std::string cannot_move(const fs::path& file, const fs::path& folder, const std::error_code& ec) {
    return "cannot move " + file.string() + " to " + folder.string() + ": " + ec.message();
}
std::string cannot_rename(const fs::path& folder, const fs::path& name, const std::error_code& ec) {
    return "cannot rename " + folder.string() + " to " + name.filename().string() + ": " + ec.message();
}

// ---- The solver's status, tied to the set ------------------------------------------------

// Which file a status file is: its device, its inode and its birth time.  A
// file system that keeps no birth time cannot tell the file from a later one
// that took its inode, so such a file has no identity here.
struct FileIdentity {
    unsigned major = 0, minor = 0;
    unsigned long long inode = 0;
    long long birth_seconds = 0;
    unsigned birth_nanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file open on `fd`; false when it has none.
bool identity_of(int fd, FileIdentity& id) {
    struct statx info {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &info) != 0) return false;
    if (!(info.stx_mask & STATX_INO) || !(info.stx_mask & STATX_BTIME)) return false;
    id = {info.stx_dev_major, info.stx_dev_minor, info.stx_ino, info.stx_btime.tv_sec, info.stx_btime.tv_nsec};
    return true;
}

// Which project folder made a second name of the status file (below): its
// device and its inode.  A copy of the project (cp -r) is another folder; a
// project moved within its file system is the same one.
struct FolderIdentity {
    unsigned major = 0, minor = 0;
    unsigned long long inode = 0;
    bool operator==(const FolderIdentity&) const = default;
};

// The identity of `folder`; false when it cannot be had.
bool identity_of_folder(const fs::path& folder, FolderIdentity& id) {
    struct statx info {};
    if (::statx(AT_FDCWD, folder.c_str(), 0, STATX_INO, &info) != 0 || !(info.stx_mask & STATX_INO)) return false;
    id = {info.stx_dev_major, info.stx_dev_minor, info.stx_ino};
    return true;
}

// A second name of the data directory's status file, beside it, for a set
// on another file system: the status file's own name and a dot followed by
// this many hexadecimal digits, drawn at random and never used twice in one
// folder, so that whatever later runs do to the data directory's ZOLTMS.DAT
// the name still leads to the file the set's solver wrote.
constexpr std::size_t kSecondNameDigits = 16;

bool is_second_name(std::string_view path) {
    const std::size_t dot = path.find_last_of("./");
    if (dot == std::string_view::npos || path[dot] != '.' || dot == 0 || path[dot - 1] == '/') return false;
    const std::string_view digits = path.substr(dot + 1);
    return digits.size() == kSecondNameDigits &&
           digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// Gives `file` a second name beside it; the name, or empty when the file
// system makes no links.
fs::path link_second_name(const fs::path& file) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        unsigned long long draw = 0;
        if (::getrandom(&draw, sizeof draw, 0) != static_cast<ssize_t>(sizeof draw)) {
            draw = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                   (static_cast<unsigned long long>(::getpid()) << 40) ^ static_cast<unsigned long long>(attempt);
        }
        char suffix[kSecondNameDigits + 2];
        std::snprintf(suffix, sizeof suffix, ".%016llx", draw);
        fs::path second = file;
        second += suffix;
        if (::link(file.c_str(), second.c_str()) == 0) return second;
        if (errno != EEXIST) break;
    }
    return {};
}

// The record of a status file that could not be linked into the set, on
// two lines: the path of the name the set reads it by (a second name where
// one could be made), and, where that is the data directory's ZOLTMS.DAT
// itself, the file's identity (written and read with this format); where it
// is a second name, the identity of the project folder that made it (with
// the second format), so that a copy of the set in a copy of the project
// never removes it.  A record of a second name without that line (a runner
// that recorded no project folder, or could not have it): any start removes
// that name.
constexpr const char* kRecordLine = "%u %u %llu %lld %u";
constexpr const char* kOwnerLine = "%u %u %llu";

std::string status_record(const fs::path& file, const FileIdentity* id, const FolderIdentity* owner) {
    std::string record = file.string() + '\n';
    char line[128] = "";
    if (id) {
        std::snprintf(line, sizeof line, kRecordLine, id->major, id->minor, id->inode, id->birth_seconds,
                      id->birth_nanoseconds);
    } else if (owner) {
        std::snprintf(line, sizeof line, kOwnerLine, owner->major, owner->minor, owner->inode);
    }
    if (*line != '\0') record += std::string(line) + '\n';
    return record;
}

// The record's lines, read into `text` without memory of the runner's own:
// the path and the identity line, the file's or the project folder's (empty
// when there is none); false when the record cannot be read.
bool read_record(const fs::path& record, char (&text)[PATH_MAX + 128], char*& path, char*& identity) {
    const int fd = ::open(record.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0 || n == static_cast<ssize_t>(sizeof text - 1)) return false;
    text[n] = '\0';
    path = text;
    char* path_end = std::strchr(path, '\n');
    if (!path_end || path_end == path) return false;
    *path_end = '\0';
    identity = path_end + 1;
    if (char* identity_end = std::strchr(identity, '\n')) *identity_end = '\0';
    return true;
}

// The status the set's solver wrote, read through the status file the
// record names: by its second name, or while the data directory's name
// still leads to the file recorded; none when the record cannot be read or
// the file is another.  Uses no memory of the runner's own.
EndStatus status_through_record(const fs::path& record) {
    char text[PATH_MAX + 128];
    char *path = nullptr, *identity = nullptr;
    if (!read_record(record, text, path, identity)) return {};
    const bool second_name = is_second_name(path);
    FileIdentity recorded;
    if (!second_name && std::sscanf(identity, kRecordLine, &recorded.major, &recorded.minor, &recorded.inode,
                                    &recorded.birth_seconds, &recorded.birth_nanoseconds) != 5)
        return {};
    const int status_fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (status_fd < 0) return {};
    FileIdentity found;
    EndStatus status;
    if (second_name || (identity_of(status_fd, found) && found == recorded)) status = read_status(status_fd, true);
    ::close(status_fd);
    return status;
}

// True when the line `owner` of a second name's record names the project
// folder `project` as the one that made the name, or names none.
bool made_in(const char* owner, const fs::path& project) {
    if (*owner == '\0') return true;
    FolderIdentity recorded, here;
    return std::sscanf(owner, kOwnerLine, &recorded.major, &recorded.minor, &recorded.inode) == 3 &&
           identity_of_folder(project, here) && here == recorded;
}

// Removes the second name of the status file that the record of the set in
// `folder` gives, if it gives one that the project `f` made: a set copied
// with its project leaves the name to the project that made it.  False,
// with the fault given, when it stays.
bool remove_second_name(const ResultFolders& f, const fs::path& folder, std::string& fault) {
    char text[PATH_MAX + 128];
    char *path = nullptr, *owner = nullptr;
    if (!read_record(folder / kStatusRecord, text, path, owner) || !is_second_name(path) || !made_in(owner, f.project))
        return true;
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) fault = "cannot remove " + std::string(path) + ": " + ec.message();
    return !ec;
}

// Removes a set's folder whole, with the second name of the status file
// that its record gives.
void remove_set_folder(const ResultFolders& f, const fs::path& folder, std::error_code& ec) {
    std::string fault;
    remove_second_name(f, folder, fault);
    fs::remove_all(folder, ec);
}

// The status the solver of the set's run wrote: through the set's link,
// else through its record; none when the set holds neither.
EndStatus status_of_set(const ResultFolders& f) {
    const EndStatus linked = read_status(f.status_link, true);
    if (linked.kind != EndStatus::Kind::None) return linked;
    return status_through_record(f.status_record);
}

// Takes the set's tie to the solver's status out of it, the second name of
// the status file first; false, with the fault given, when it stays.
bool untie_solver_status(const ResultFolders& f, std::string& fault) {
    if (!remove_second_name(f, f.aside, fault)) return false;
    for (const fs::path* tie : {&f.status_link, &f.status_record}) {
        std::error_code ec;
        fs::remove(*tie, ec);
        if (ec) {
            fault = "cannot remove " + tie->string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

// The result files of the project a run did not complete: removed after a
// failed solver, whose message tells what went wrong; kept out of the
// project (staged, then in UnfinishedResults) after a stopped run, which
// said nothing; left alone when no solver ran.
enum class Others { Remove, Keep, Leave };

// Puts the set back: each of its files still aside goes back over the
// project's copy (which is the run's own, removed or kept as `others` says);
// each result file of the project outside the set is treated as `others`
// says.  A fault stops nothing: every file that can be put back is.  The
// names come in the order of the result files.
PutBack put_set_back(const ResultFolders& f, const std::vector<std::string>& set, Others others) {
    PutBack done;
    const auto note = [&done](std::string fault) {
        if (done.fault.empty()) done.fault = std::move(fault);
    };
    // A file of the run that did not complete leaves the project; false
    // (with the fault noted) when it stays.
    const auto take_out = [&](const std::string& name) {
        const fs::path file = f.project / name;
        std::error_code ec;
        if (others == Others::Remove) {
            fs::remove(file, ec);
            if (ec) note("cannot remove " + file.string() + ": " + ec.message());
            return !ec;
        }
        fs::create_directory(f.staged, ec);
        if (!ec) fs::rename(file, f.staged / name, ec);
        if (ec) note(cannot_move(file, f.staged, ec));
        return !ec;
    };
    for (const char* name : kResults) {
        const fs::path home = f.project / name, kept = f.aside / name;
        const bool aside = present(kept), at_home = present(home);
        if (!aside && !holds(set, name)) {
            // Not the set's: the run's own file, if any.
            if (!at_home || others == Others::Leave) continue;
            (take_out(name) ? done.removed : done.stuck).emplace_back(name);
            continue;
        }
        if (!aside) {
            // Listed, and back already (a put back that was itself stopped).
            if (at_home) done.back.emplace_back(name);
            continue;
        }
        if (at_home && others != Others::Remove) {
            if (!take_out(name)) {
                done.stuck.emplace_back(name);
                done.aside.emplace_back(name);
                continue;
            }
            done.removed.emplace_back(name);
        }
        std::error_code ec;
        fs::rename(kept, home, ec);  // over the failed run's copy, if it began one
        if (!ec) {
            done.back.emplace_back(name);
            if (at_home && others == Others::Remove) done.removed.emplace_back(name);
            continue;
        }
        note(cannot_move(kept, f.project, ec));
        done.aside.emplace_back(name);
        if (at_home && others == Others::Remove) (take_out(name) ? done.removed : done.stuck).emplace_back(name);
    }
    return done;
}

// The names of a set's list; false when it cannot be read or names anything
// but result files (it is written whole, so that means another's file).
bool read_set_list(const fs::path& file, std::vector<std::string>& names) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        if (std::none_of(std::begin(kResults), std::end(kResults), [&](const char* name) { return line == name; }))
            return false;
        names.push_back(line);
    }
    return !in.bad();
}

// Moves a set back where no solver ran, so the project holds nothing but
// what stayed there; the folder goes when the whole set is back.  The
// names that stay aside.
std::vector<std::string> undo_move_aside(const ResultFolders& f, const std::vector<std::string>& moved) {
    const PutBack undone = put_set_back(f, moved, Others::Leave);
    std::error_code ec;
    if (undone.aside.empty()) fs::remove_all(f.aside, ec);
    return undone.aside;
}

// The names of the files in a folder: the result files in their order,
// then any others by name; none when there is no folder.
std::vector<std::string> files_in(const fs::path& folder) {
    std::vector<std::string> names, others;
    for (const char* name : kResults)
        if (present(folder / name)) names.emplace_back(name);
    std::error_code ec;
    for (fs::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec)) {
        const std::string name = entry->path().filename().string();
        if (!holds(names, name)) others.push_back(name);
    }
    std::sort(others.begin(), others.end());
    names.insert(names.end(), others.begin(), others.end());
    return names;
}

// Removes the set aside, first made unrecognisable as a set to put back;
// false, with the fault given, when it stays.
bool remove_set(const ResultFolders& f, std::string& fault) {
    std::error_code ec;
    remove_set_folder(f, f.dropped, ec);
    fs::rename(f.aside, f.dropped, ec);
    if (!ec) {
        remove_set_folder(f, f.dropped, ec);  // a folder left here goes at the next start
        return true;
    }
    // Without the rename, the files go one by one, then the list, then the
    // solver's status: a start after a stop half way finds the status 0 and
    // drops the rest; where the set holds no status, it puts back what is
    // left over the new files and keeps those in UnfinishedResults, so
    // nothing is lost either way.
    fault = cannot_rename(f.aside, f.dropped, ec);
    bool left = false;
    for (const char* name : kResults) {
        fs::remove(f.aside / name, ec);
        left = left || present(f.aside / name);
    }
    if (!left) fs::remove(f.set_list, ec);
    if (!left && !present(f.set_list)) remove_set_folder(f, f.aside, ec);
    return !present(f.aside);
}

// A set whose solver ended well, its runner stopped before it could drop
// the set: the project's result files are that run's complete results and
// stay, and the set goes as after a good run.  Says so in one line.
bool keep_good_run(const ResultFolders& f) {
    std::vector<std::string> kept, superseded;
    for (const char* name : kResults) {
        if (present(f.project / name)) kept.emplace_back(name);
        if (present(f.aside / name)) superseded.emplace_back(name);
    }
    const std::string ended_well = "zolt: the last run in this project was stopped, but its solver ended well";
    if (std::string fault; !remove_set(f, fault)) {
        std::cerr << ended_well << ": its result files stay in " << f.project.string() << ", and those of the run "
                  << "before it, set aside in " << f.aside.string() << ", cannot be removed (" << fault
                  << "); remove that folder before the next run\n";
        return false;
    }
    std::cerr << ended_well;
    if (!kept.empty()) std::cerr << ": its result files stay (" << listed(kept) << ")";
    if (!superseded.empty())
        std::cerr << (kept.empty() ? ": " : ", and ") << "those of the run before it are removed (" << listed(superseded)
                  << ")";
    std::cerr << '\n';
    return true;
}

}  // namespace

std::string set_stays_line(const ResultFolders& f, const std::vector<std::string>& names) {
    return "zolt: the previous result files " + (names.empty() ? std::string() : listed(names) + " ") + "stay in " +
           f.aside.string() + ", and the next zolt run in this project puts them back before it runs any program\n";
}

void say_where_the_set_stays(const ResultFolders& f, const std::vector<std::string>& names) {
    std::cerr << set_stays_line(f, names);
}

bool recover_stopped_run(const ResultFolders& f) {
    std::error_code ec;
    // A set on its way out after a good run: the project holds the newer files.
    remove_set_folder(f, f.dropped, ec);
    if (!present(f.aside)) return true;
    std::vector<std::string> set;
    const bool complete = present(f.set_list);
    if (complete && !read_set_list(f.set_list, set)) {
        std::cerr << "zolt: the last run in this project was stopped before its end, and the list of the result "
                  << "files it set aside, " << f.set_list.string() << ", cannot be read; its previous result files "
                  << "are in " << f.aside.string() << ": put them back into " << f.project.string()
                  << " and remove that folder before the next run\n";
        return false;
    }
    // A set whose putting back has begun (its status is out of it then) is
    // put back to the end.
    if (complete && !present(f.staged) && set_solver_ended_well(f)) return keep_good_run(f);
    const PutBack done = put_set_back(f, set, complete ? Others::Keep : Others::Leave);
    const std::string stopped = "zolt: the last run in this project was stopped before its end";
    if (!done.aside.empty()) {
        std::cerr << stopped << ", and the result files of the run before it cannot all be put back: " << done.fault
                  << '\n';
        say_where_the_set_stays(f, done.aside);
        return false;
    }
    // What the stopped run wrote replaces what an earlier stopped run wrote,
    // which is named as it goes.
    std::vector<std::string> unfinished, replaced;
    const auto say_replaced = [&](const std::string& lead) {
        if (!replaced.empty()) std::cerr << lead << listed(replaced) << ")";
    };
    if (present(f.staged)) {
        const std::vector<std::string> earlier = files_in(f.unfinished);
        fs::remove_all(f.unfinished, ec);
        for (const std::string& name : earlier)
            if (!present(f.unfinished / name)) replaced.push_back(name);
        fs::rename(f.staged, f.unfinished, ec);
        if (ec) {
            std::cerr << stopped << "; the result files of the run before it are put back (" << listed(done.back)
                      << "), but the files the stopped run wrote cannot leave the set's folder: "
                      << cannot_rename(f.staged, f.unfinished, ec);
            say_replaced("; the files an earlier stopped run left in " + f.unfinished.string() + " are removed (");
            std::cerr << '\n';
            return false;
        }
        for (const char* name : kResults)
            if (present(f.unfinished / name)) unfinished.emplace_back(name);
    }
    remove_set_folder(f, f.aside, ec);
    if (ec || present(f.aside)) {
        std::cerr << stopped << "; its previous result files are back in " << f.project.string()
                  << ", but the emptied folder " << f.aside.string() << " cannot be removed"
                  << (ec ? ": " + ec.message() : std::string()) << "; remove it before the next run";
        say_replaced("; the files an earlier stopped run left in " + f.unfinished.string() + " are removed (");
        std::cerr << '\n';
        return false;
    }
    if (done.back.empty() && unfinished.empty() && replaced.empty()) return true;
    std::cerr << stopped << ": ";
    if (!done.back.empty()) std::cerr << "the result files of the run before it are put back (" << listed(done.back) << ")";
    if (!done.back.empty() && (!unfinished.empty() || !replaced.empty())) std::cerr << ", and ";
    if (!unfinished.empty()) {
        std::cerr << "the files the stopped run wrote are moved to " << f.unfinished.string() << " (" << listed(unfinished)
                  << ")";
        say_replaced(" in place of an earlier stopped run's, which are removed (");
    } else {
        say_replaced("the files an earlier stopped run left in " + f.unfinished.string() + " are removed (");
    }
    std::cerr << '\n';
    return true;
}

bool tie_solver_status(const ResultFolders& f, const fs::path& status_file) {
    std::error_code ec;
    fs::remove(status_file, ec);
    // Made as the solver would make it, so that the file keeps the mode it gives it.
    const int fd = ::open(status_file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    if (::link(status_file.c_str(), f.status_link.c_str()) != 0) {
        // Another file system: the set records a second name of the file
        // beside it, which no later run takes; where the file system makes
        // no links, which file it is, where that can be told at all.
        const fs::path where = fs::absolute(status_file, ec);
        std::string fault;
        if (!ec) {
            if (const fs::path second = link_second_name(where); !second.empty()) {
                FolderIdentity owner;
                const bool owned = identity_of_folder(f.project, owner);
                if (!write_file_whole(f.status_record, status_record(second, nullptr, owned ? &owner : nullptr), fault))
                    fs::remove(second, ec);
            } else if (FileIdentity id; identity_of(fd, id)) {
                write_file_whole(f.status_record, status_record(where, &id, nullptr), fault);
            }
        }
    }
    ::close(fd);
    return true;
}

bool set_solver_ended_well(const ResultFolders& f) {
    const EndStatus status = status_of_set(f);
    return status.kind == EndStatus::Kind::Value && status.value == 0;
}

bool move_aside(const ResultFolders& f, std::vector<std::string>& moved, std::string& fault) {
    moved.clear();
    std::error_code ec;
    // The folder is new: the start of the run put back any set before it.
    if (!fs::create_directory(f.aside, ec)) {
        fault = "cannot create " + f.aside.string() + ": " + (ec ? ec.message() : std::string("it exists already"));
        return false;
    }
    for (const char* name : kResults) {
        if (!present(f.project / name)) continue;
        fs::rename(f.project / name, f.aside / name, ec);
        if (ec) {
            fault = cannot_move(f.project / name, f.aside, ec);
            break;
        }
        moved.emplace_back(name);
    }
    std::string names;
    for (const std::string& name : moved) names += name + '\n';
    if (fault.empty() && write_file_whole(f.set_list, names, fault)) return true;
    moved = undo_move_aside(f, moved);
    return false;
}

PutBack put_back(const ResultFolders& f, const std::vector<std::string>& moved) {
    PutBack done;
    if (!untie_solver_status(f, done.fault)) {
        done.aside = moved;
        for (const char* name : kResults)
            if (present(f.project / name)) done.stuck.emplace_back(name);
        return done;
    }
    done = put_set_back(f, moved, Others::Remove);
    if (done.aside.empty()) {
        std::error_code ec;
        fs::remove_all(f.aside, ec);  // a folder left here goes at the next start
    }
    return done;
}

bool drop(const ResultFolders& f) {
    std::string fault;
    if (remove_set(f, fault)) return true;
    std::cerr << "zolt: the previous result files set aside in " << f.aside.string() << " cannot be removed (" << fault
              << "): this run's results in " << f.project.string() << " are complete; "
              << (set_solver_ended_well(f) ? "the next zolt run in this project removes that folder\n"
                                           : "remove that folder by hand, or the next zolt run in this project puts "
                                             "the previous ones back over them\n");
    return false;
}

bool move_out_for_listing(const ResultFolders& f, std::vector<std::string>& moved) {
    moved.clear();
    if (std::none_of(std::begin(kResults), std::end(kResults), [&](const char* name) { return present(f.project / name); }))
        return true;
    const std::string earlier = "; the result files left in " + f.project.string() + " are an earlier run's";
    std::string fault;
    if (!move_aside(f, moved, fault)) {
        std::cerr << "zolt: " << fault << earlier << '\n';
        if (!moved.empty()) say_where_the_set_stays(f, moved);
        moved.clear();
        return false;
    }
    // The listing's folder is replaced whole: the earlier one goes out of the
    // way first, then the set takes its name.
    std::error_code ec;
    fs::remove_all(f.dropped, ec);
    ec.clear();
    if (present(f.listing)) fs::rename(f.listing, f.dropped, ec);
    if (ec) {
        fault = cannot_rename(f.listing, f.dropped, ec);
    } else {
        fs::rename(f.aside, f.listing, ec);
        if (ec) {
            fault = cannot_rename(f.aside, f.listing, ec);
            fs::rename(f.dropped, f.listing, ec);
        }
    }
    if (!fault.empty()) {
        const std::vector<std::string> stay = undo_move_aside(f, moved);
        moved.clear();
        std::cerr << "zolt: " << fault << earlier << '\n';
        if (!stay.empty()) say_where_the_set_stays(f, stay);
        return false;
    }
    fs::remove(f.listing / f.set_list.filename(), ec);
    fs::remove_all(f.dropped, ec);
    return true;
}

}  // namespace runner
