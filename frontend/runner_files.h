// The files the runner itself writes, the programs' status files it reads,
// and the locks of the folders a run uses.  Every write is
// checked to its close, so that a full disk or a refused file stops the run
// before any program reads what could not be written; a file that must
// never be seen half written is written under a temporary name and renamed.
// The locks keep two runs out of one project and out of one data directory.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace runner {

// Writes `contents` to `file`, replacing it; false with `fault` ("cannot
// write FILE: No space left on device") when a write or the close fails,
// and then no cut file is left behind.
bool write_file(const std::filesystem::path& file, std::string_view contents, std::string& fault);

// As write_file, but the file appears whole or not at all: the contents go
// to FILE.new, which is then renamed, so a runner stopped at any point
// leaves either the earlier file (or none) or the complete new one.
bool write_file_whole(const std::filesystem::path& file, std::string_view contents, std::string& fault);

// What a program left in its status file this run.  The runner removes the
// status files before the run, so a file still missing afterwards is a
// status the program never wrote (some stops write none), and a file that
// holds no number is one it could not complete.  The solver's status file is
// the exception: the runner makes it anew and empty just before the solver
// starts, so there an empty file too is a status never written.
struct EndStatus {
    enum class Kind { None, Unreadable, Value } kind = Kind::None;
    int value = -1;
};

// The first number of a status file, read without memory of the runner's
// own; `made_empty` when the runner made the file empty before its program
// started.
EndStatus read_status(const std::filesystem::path& file, bool made_empty = false);
// The same from a status file open for reading on `fd`, read from its start.
EndStatus read_status(int fd, bool made_empty);

// Locks the project directory for this run, so that a second run in the
// same project waits for none of the first's files: false (with the
// message given) when another run, or a program it started, holds it.  The
// lock is held to the runner's end and passed on to the programs it starts,
// so it lasts as long as any of them runs; where the file system offers no
// lock the run goes on without one.
bool lock_project(const std::filesystem::path& project_dir);

// Locks the data directory (made when absent) the same way: the programs of
// every run write their status files there under the same names, so two
// runs with one data directory, in two projects, would take each other's
// status.  False (with the message given, naming the data directory and how
// to run at the same time) when another run, or a program that outlived its
// runner, uses it.
bool lock_data_directory(const std::filesystem::path& data_dir, const std::filesystem::path& project_dir);

}  // namespace runner
