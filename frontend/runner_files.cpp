#include "frontend/runner_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace runner {

namespace fs = std::filesystem;

namespace {

std::string cannot_write(const fs::path& file, const std::string& reason) {
    return "cannot write " + file.string() + ": " + reason;
}

// Writes the contents to `file` and closes it: 0, or the error number of the
// first write or of the close that failed (a disk may refuse the last blocks
// only when the file is closed).
int write_and_close(const fs::path& file, std::string_view contents) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    int error = 0;
    for (std::size_t done = 0; done < contents.size() && error == 0;) {
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            error = errno;
        }
    }
    if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
    return error;
}

}  // namespace

bool write_file(const fs::path& file, std::string_view contents, std::string& fault) {
    const int error = write_and_close(file, contents);
    if (error == 0) return true;
    fault = cannot_write(file, std::strerror(error));
    std::error_code ec;
    fs::remove(file, ec);
    return false;
}

bool write_file_whole(const fs::path& file, std::string_view contents, std::string& fault) {
    fs::path draft = file;
    draft += ".new";
    std::error_code ec;
    if (const int error = write_and_close(draft, contents); error != 0) {
        fault = cannot_write(file, std::strerror(error));
        fs::remove(draft, ec);
        return false;
    }
    fs::rename(draft, file, ec);
    if (!ec) return true;
    fault = cannot_write(file, ec.message());
    fs::remove(draft, ec);
    return false;
}

EndStatus read_status(const fs::path& file, bool made_empty) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        EndStatus status;
        struct stat there {};
        if (::stat(file.c_str(), &there) == 0) status.kind = EndStatus::Kind::Unreadable;
        return status;
    }
    const EndStatus status = read_status(fd, made_empty);
    ::close(fd);
    return status;
}

EndStatus read_status(int fd, bool made_empty) {
    EndStatus status;
    char text[256];
    std::size_t n = 0;
    for (ssize_t got = 0; n < sizeof text - 1; n += static_cast<std::size_t>(got)) {
        got = ::pread(fd, text + n, sizeof text - 1 - n, static_cast<off_t>(n));
        if (got < 0 && errno == EINTR) {
            got = 0;
        } else if (got <= 0) {
            break;
        }
    }
    text[n] = '\0';
    if (n == 0 && made_empty) return status;
    status.kind = EndStatus::Kind::Unreadable;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (end == text || errno == ERANGE || value < INT_MIN || value > INT_MAX) return status;
    status.kind = EndStatus::Kind::Value;
    status.value = static_cast<int>(value);
    return status;
}

namespace {

// Takes the lock of `folder` for this run: true when it is ours, or when the
// file system offers none; false when another process holds it.
bool lock_folder(const fs::path& folder) {
    // No close-on-exec: the programs inherit the descriptor, and with it the lock.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;  // held until the runner and its programs end
    const int error = errno;
    ::close(fd);
    return error != EWOULDBLOCK;
}

}  // namespace

bool lock_project(const fs::path& project_dir) {
    if (lock_folder(project_dir)) return true;
    std::cerr << "zolt: another zolt run, or a program it started, is still running in " << project_dir.string()
              << "; wait for it to end: two runs in one project folder would write the same files\n";
    return false;
}

bool lock_data_directory(const fs::path& data_dir, const fs::path& project_dir) {
    std::error_code ec;
    fs::create_directories(data_dir, ec);  // a fault here is reported where the settings are written
    // A project kept in the data directory itself is locked once.
    if (fs::equivalent(data_dir, project_dir, ec) || lock_folder(data_dir)) return true;
    std::cerr << "zolt: another zolt run, or a program it started, is still using the data directory "
              << data_dir.string() << "; wait for it to end, or give each run that goes at the same time a "
              << "data directory of its own (ZOLT_HOME=FOLDER zolt run PROJECT_FILE): two runs in one data "
              << "directory would take each other's status files\n";
    return false;
}

}  // namespace runner
