// The solver's result files while a run may replace them.
//
// The result files have fixed names in the project directory.  Before the
// solver starts, the runner moves the previous run's files aside into the
// working directory's PreviousResults.tmp, then writes there the list of
// what it moved (SetAside.txt, written whole or not at all): from then on
// the folder is a complete set and the solver may begin files of its own.
// Last before the solver starts, the runner makes the solver's status file
// in the data directory anew, empty, and links it into the set as ZOLTMS.DAT:
// the solver truncates and writes that same file, so the set holds its own
// solver's status whatever a later run does to the data directory's name.
// The solver writes status 0 only after it has closed every other file, so
// a set whose status reads 0 is a run whose results are complete.  Where
// the data directory lies on another file system, the status file gets a
// second name beside it instead (ZOLTMS.DAT. and 16 hexadecimal digits,
// drawn at random), which no other run ever takes, and the set records that
// name and the project folder that made it (SolverStatus.txt); the second
// name goes with the set, but not with a copy of the set in a copy of the
// project (cp -r), which reads it too and leaves it to the project that made
// it.  Only where the data directory's file system makes no links at all
// does the set record which file the status file is (its path, device,
// inode and birth time), and that status counts only while the name still
// leads to that very file; where none of these can be had, the set has no
// status.  The data directory's status file stays a plain file throughout.
//
// A solver that ends well makes the set superfluous: the folder is renamed
// PreviousResults.drop, so that no later start can take it for a set to put
// back, and then removed.  A solver that fails or is interrupted gets the
// set put back (its status first out of it) and its own files removed.
//
// The runner itself may be stopped at any point (killed alone while its
// solver goes on, or with its programs by a job limit), so every run begins
// by looking for a set an earlier run left:
// - with its list and status 0, the solver ended well: the project's result
//   files are its complete results and stay, and the set goes as after a
//   good run;
// - with its list and any other status or none, the solver may have run: a
//   listed file still aside goes back over the project's copy, a listed file
//   no longer aside is back already, and every other result file in the
//   project is what the stopped run wrote: it leaves the project for
//   work/UnfinishedResults, in place of (and naming) what an earlier stopped
//   run left there;
// - without its list, the runner was stopped while moving the files aside,
//   before the solver started: what is aside goes back, nothing else is
//   touched.
// Every step only moves files towards where they belong, so a start that is
// itself stopped is finished by the next one.  A set that cannot be put back
// stays where it is, and no program runs until it is back.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace runner {

// The solver's result files in the project directory, in the order the
// runner names them.
inline constexpr const char* kResults[] = {"ELTEMP.DAT", "CONTSS.DAT", "DISPLT.DAT", "THSTR.DAT",
                                           "THDIS.DAT",  "THPWD.DAT",  "Phase_Change_Info.out"};

// Names joined for a message: "ELTEMP.DAT, DISPLT.DAT".
std::string listed(const std::vector<std::string>& names);

// Where result files stay while they are out of the project: all in the
// working directory.
struct ResultFolders {
    ResultFolders(const std::filesystem::path& project_dir, const std::filesystem::path& workdir);
    std::filesystem::path project;     // where the result files belong
    std::filesystem::path aside;       // PreviousResults.tmp: the previous run's files while the solver runs
    std::filesystem::path set_list;    // aside/SetAside.txt: the names set aside, once all are there
    std::filesystem::path staged;      // aside/Unfinished: a stopped run's files on their way out
    std::filesystem::path status_link;    // aside/ZOLTMS.DAT: the solver's status file, linked into the set
    std::filesystem::path status_record;  // aside/SolverStatus.txt: its second name, where it cannot be linked
    std::filesystem::path dropped;     // PreviousResults.drop: a set on its way out after a good run
    std::filesystem::path unfinished;  // UnfinishedResults: what the last stopped run wrote
    std::filesystem::path listing;     // PreviousResults: what a mesh listing moved out of the project
};

// Puts back a set that a stopped run left aside, or drops it when its solver
// ended well, before anything else of this run touches the project, and
// says in one line what it did; false, with the message given, when the set
// can be neither put back nor dropped (it then stays where it is).
bool recover_stopped_run(const ResultFolders& folders);

// Moves the project's result files aside and writes their list (a first
// run's set is empty, and listed all the same); `moved` receives the names.
// False with `fault` when a move or the list fails: what was moved is then
// put back, and `moved` holds what could not be (it stays aside, and the
// next start puts it back).
bool move_aside(const ResultFolders& folders, std::vector<std::string>& moved, std::string& fault);

// With the set and its list in place, just before the solver starts: makes
// the solver's status file `status_file` anew and empty and ties it to the
// set (its link, else the record of its second name, else the record of
// which file it is).  True when the file was made, tied or not; a set whose
// status cannot be tied is put back at the next start if the run is
// stopped, as one whose solver wrote none.
bool tie_solver_status(const ResultFolders& folders, const std::filesystem::path& status_file);

// True when the solver of the set aside ended well: the status file tied to
// the set holds status 0.  Uses no memory of the runner's own.
bool set_solver_ended_well(const ResultFolders& folders);

// What putting a set back did.
struct PutBack {
    std::vector<std::string> back;     // the set's files, in the project again
    std::vector<std::string> removed;  // the failed run's own result files, out of the project
    std::vector<std::string> aside;    // the set's files still aside after a fault
    std::vector<std::string> stuck;    // the failed run's files that stay in the project after a fault
    std::string fault;                 // the first fault; empty when all went as it should
};

// After a solver that failed or was interrupted: the set's tie to the
// solver's status goes first (a set half put back must never pass for a
// good run's), then the set `moved` goes back over the project's copies and
// the run's other result files are removed; the folder goes when the whole
// set is back.  When the tie cannot be undone, nothing moves.
PutBack put_back(const ResultFolders& folders, const std::vector<std::string>& moved);

// The line that says which of the set's files stay aside after a fault
// (all of them when `names` is empty), where, and that the next start puts
// them back; and that line on standard error.
std::string set_stays_line(const ResultFolders& folders, const std::vector<std::string>& names);
void say_where_the_set_stays(const ResultFolders& folders, const std::vector<std::string>& names);

// After a solver that ended well: the set aside is removed, first made
// unrecognisable as a set to put back.  False with the message given when
// it cannot be removed.
bool drop(const ResultFolders& folders);

// After a mesh listing only: the project's result files are an earlier
// run's, and move to work/PreviousResults, replacing what it held; nothing
// happens when the project holds none.  False with the message given on a
// fault, after which the files are back in the project where that could be
// done.
bool move_out_for_listing(const ResultFolders& folders, std::vector<std::string>& moved);

}  // namespace runner
