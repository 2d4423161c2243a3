// The channel table: record files opened by channel number, read and written
// the way Fortran sequential files are.  A channel keeps its place as a byte
// offset; reads take one line at a time from it, a write makes its record the
// last of the file (dropping whatever followed), backspace scans back to the
// start of the previous line.  Writes are buffered and appended, so result
// files of any size stream through a fixed amount of memory.
#include "platform/io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "platform/channels.h"
#include "platform/format.h"
#include "platform/host.h"

namespace platform {

namespace {

constexpr std::size_t kWriteBuffer = std::size_t{1} << 20;  // flushed when this full
constexpr std::size_t kReadChunk = std::size_t{1} << 16;

struct Channel {
    std::string name;  // the system path it was opened with
    std::filesystem::path path;
    int fd = -1;
    bool writable = true;
    std::uint64_t pos = 0;   // where the next record is read or written
    std::uint64_t size = 0;  // the file's length, written-but-unflushed bytes included
    std::string pending;     // the last pending.size() bytes of the file, not yet on disk
    std::vector<char> cache; // bytes [cache_base, cache_base + cache.size()) as on disk
    std::uint64_t cache_base = 0;
    bool open_record = false;  // the last write left its record open (a prompt)
    bool unterminated = false; // the file as opened ends in a record without its line end
    bool at_endfile = false;   // the last read met the end of the file
    std::size_t direct_ints = 0;  // > 0: direct access, this many integers per record
    dev_t device = 0;             // the file's identity, to find it on other channels
    ino_t inode = 0;
};

std::string finish_file(Channel& c, bool delete_file);

// The open channels.  A program that returns from main instead of ending
// through host.h still gets its files completed when the table goes away.
struct ChannelTable {
    std::unordered_map<int, Channel> channels;
    ~ChannelTable() {
        for (auto& [unit, c] : channels) finish_file(c, false);
    }
};

std::unordered_map<int, Channel>& table() {
    static ChannelTable open;
    return open.channels;
}

bool g_console_open_record = false;
std::function<std::string(const std::filesystem::path&)> g_write_fault;

std::string system_fault(const char* what) { return std::string(what) + " (" + std::strerror(errno) + ")"; }

[[noreturn]] void fault(int unit, const Channel& c, std::string_view what) { file_error(unit, c.name, what); }

Channel& channel(int unit) {
    auto it = table().find(unit);
    if (it == table().end()) file_error(unit, "", "the channel is not open");
    return it->second;
}

Channel& sequential(int unit) {
    Channel& c = channel(unit);
    if (c.direct_ints != 0) fault(unit, c, "a direct-access file read or written as a record file");
    return c;
}

// ---- Raw file access --------------------------------------------------------------------------

// Writes the pending bytes to disk; an empty string on success, else the fault.
std::string flush_pending(Channel& c) {
    if (g_write_fault) {
        std::string injected = g_write_fault(c.path);
        if (!injected.empty()) return injected;
    }
    std::size_t done = 0;
    const std::uint64_t base = c.size - c.pending.size();
    while (done < c.pending.size()) {
        const ssize_t n = ::pwrite(c.fd, c.pending.data() + done, c.pending.size() - done,
                                   static_cast<off_t>(base + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return system_fault("cannot write");
        }
        done += static_cast<std::size_t>(n);
    }
    c.pending.clear();
    return std::string();
}

void flush_or_fault(int unit, Channel& c) {
    if (c.pending.empty()) return;
    const std::string failed = flush_pending(c);
    if (!failed.empty()) fault(unit, c, failed);
}

// Fills the cache with the chunk that holds byte `offset` (offset < size, on disk).
void load_chunk(int unit, Channel& c, std::uint64_t offset) {
    c.cache.resize(kReadChunk);
    ssize_t n;
    do {
        n = ::pread(c.fd, c.cache.data(), kReadChunk, static_cast<off_t>(offset));
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        c.cache.clear();
        fault(unit, c, system_fault("cannot read"));
    }
    c.cache.resize(static_cast<std::size_t>(n));
    c.cache_base = offset;
    if (n == 0) fault(unit, c, "the file became shorter while it was open");
}

bool cached(const Channel& c, std::uint64_t offset) {
    return offset >= c.cache_base && offset < c.cache_base + c.cache.size();
}

// Appends bytes at the channel's place, which becomes the end of the file.
void append(int unit, Channel& c, std::string_view bytes) {
    if (!c.writable) fault(unit, c, "the file cannot be written (opened read-only)");
    if (c.pos < c.size) {
        // A write makes its record the last one: what followed is dropped.
        flush_or_fault(unit, c);
        if (::ftruncate(c.fd, static_cast<off_t>(c.pos)) != 0) fault(unit, c, system_fault("cannot truncate"));
        c.size = c.pos;
        c.cache.clear();
        c.unterminated = false;
    }
    if (c.unterminated && c.pos == c.size && !c.open_record) {
        // A new record after a last record that lacks its line end starts a
        // line of its own instead of running on into that record.
        c.pending.push_back('\n');
        c.pos += 1;
        c.size += 1;
    }
    c.unterminated = false;
    c.pending.append(bytes);
    c.pos += bytes.size();
    c.size += bytes.size();
    c.at_endfile = false;
    if (c.pending.size() >= kWriteBuffer) flush_or_fault(unit, c);
}

// A record left open by a prompt-style write ends before anything else
// happens on the channel.
void end_open_record(int unit, Channel& c) {
    if (!c.open_record) return;
    c.open_record = false;
    append(unit, c, "\n");
}

// Reads the record at the channel's place; false at the end of the file.
bool next_record(int unit, Channel& c, std::string& record) {
    end_open_record(unit, c);
    record.clear();
    if (c.pos >= c.size) {
        c.at_endfile = true;
        return false;
    }
    flush_or_fault(unit, c);
    while (c.pos < c.size) {
        if (!cached(c, c.pos)) load_chunk(unit, c, c.pos);
        const char* begin = c.cache.data() + (c.pos - c.cache_base);
        const char* end = c.cache.data() + c.cache.size();
        const char* line_end = static_cast<const char*>(std::memchr(begin, '\n', static_cast<std::size_t>(end - begin)));
        if (line_end != nullptr) {
            record.append(begin, line_end);
            c.pos += static_cast<std::uint64_t>(line_end - begin) + 1;
            break;
        }
        record.append(begin, end);
        c.pos += static_cast<std::uint64_t>(end - begin);
    }
    if (!record.empty() && record.back() == '\r') record.pop_back();
    return true;
}

// The byte at `offset` (< size) of a flushed file.
char byte_at(int unit, Channel& c, std::uint64_t offset) {
    if (!cached(c, offset)) {
        // Read backwards in chunks: the chunk ends just after `offset`.
        const std::uint64_t start = offset + 1 >= kReadChunk ? offset + 1 - kReadChunk : 0;
        load_chunk(unit, c, start);
    }
    return c.cache[static_cast<std::size_t>(offset - c.cache_base)];
}

// ---- Console ------------------------------------------------------------------------------------

void console_out(std::string_view text, bool end_record) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (end_record) std::fputc('\n', stdout);
    g_console_open_record = !end_record;
    if (!end_record) std::fflush(stdout);
}

bool console_in(std::string& line) {
    std::fflush(stdout);
    // The answer typed after a prompt ends the prompt's line on the screen.
    g_console_open_record = false;
    line.clear();
    int ch;
    bool any = false;
    while ((ch = std::fgetc(stdin)) != EOF) {
        any = true;
        if (ch == '\n') break;
        line.push_back(static_cast<char>(ch));
    }
    if (!any) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

// Writes the records of one formatted write.
void put_records(int unit, const fmt::Formatted& out) {
    const std::size_t n = out.records.size();
    if (unit == kConsole) {
        for (std::size_t i = 0; i < n; ++i) console_out(out.records[i], i + 1 < n || !out.open_end);
        return;
    }
    Channel& c = sequential(unit);
    for (std::size_t i = 0; i < n; ++i) {
        append(unit, c, out.records[i]);
        if (i + 1 < n || !out.open_end) append(unit, c, "\n");
    }
    c.open_record = n > 0 && out.open_end;
}

// The record source a read hands to the format engine or the list reader.
// It keeps the last record read so that a fault can show it.
struct Source {
    int unit;
    std::string last;
    bool operator()(std::string& record) {
        bool ok;
        if (unit == kConsole) {
            ok = console_in(record);
        } else {
            ok = next_record(unit, sequential(unit), record);
        }
        if (ok) last = record;
        return ok;
    }
};

std::string describe(std::string_view what, const std::string& record) {
    std::string text(what);
    if (!record.empty()) {
        text += " (record \"";
        text += record.size() > 80 ? record.substr(0, 80) + "..." : record;
        text += "\")";
    }
    return text;
}

std::string channel_file(int unit) {
    if (unit == kConsole) return std::string();
    auto it = table().find(unit);
    return it == table().end() ? std::string() : it->second.name;
}

// Ends the program on a read fault unless the caller asked for the status.
IoStatus finish_read(int unit, IoStatus status, const Source& source, bool report, const char* kind) {
    if (status == IoStatus::Ok || !report) return status;
    if (status == IoStatus::End) file_error(unit, channel_file(unit), std::string("end of file in a ") + kind);
    file_error(unit, channel_file(unit), describe(std::string("a value that does not read in a ") + kind, source.last));
}

IoStatus fmt_read(int unit, std::string_view format, std::span<const InItem> items, bool report) {
    Source source{unit, {}};
    IoStatus status;
    try {
        status = fmt::read_items(format, std::ref(source), items);
    } catch (const fmt::FormatError& e) {
        file_error(unit, channel_file(unit), "format " + std::string(format) + ": " + e.what);
    }
    return finish_read(unit, status, source, report, "formatted read");
}

IoStatus list_read(int unit, std::span<const InItem> items, bool report) {
    Source source{unit, {}};
    const IoStatus status = fmt::read_list(std::ref(source), items);
    return finish_read(unit, status, source, report, "free-format read");
}

int open_flags(OpenMode mode) {
    switch (mode) {
        case OpenMode::Old: return O_RDWR;
        case OpenMode::New: return O_RDWR | O_CREAT | O_TRUNC;
        case OpenMode::Unknown:
        case OpenMode::Append: return O_RDWR | O_CREAT;
    }
    return O_RDWR;
}

// Opens the file; an empty string on success, else the fault.
std::string open_file(int unit, std::string_view name, int flags, Channel& c) {
    close_channel(unit);
    c.name = std::string(name);
    c.path = host_path(name);
    struct stat existing {};
    if (::stat(c.path.c_str(), &existing) == 0) {
        // The same file still open on another channel: what was written
        // there must be in the file before this channel opens it.
        for (auto& [other_unit, other] : table()) {
            if (other.device != existing.st_dev || other.inode != existing.st_ino || other.pending.empty()) continue;
            const std::string failed = flush_pending(other);
            if (!failed.empty()) file_error(other_unit, other.name, failed);
        }
    }
    c.fd = ::open(c.path.c_str(), flags | O_CLOEXEC, 0666);
    if (c.fd < 0 && (errno == EACCES || errno == EROFS) && !(flags & O_CREAT)) {
        // An existing file without write permission can still be read.
        c.fd = ::open(c.path.c_str(), O_RDONLY | O_CLOEXEC);
        c.writable = false;
    }
    if (c.fd < 0) {
        return errno == ENOENT && !(flags & O_CREAT) ? std::string("the file does not exist")
                                                     : system_fault("cannot open the file");
    }
    struct stat info {};
    if (::fstat(c.fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(c.fd);
        return "cannot open the file (it is a directory)";
    }
    c.device = info.st_dev;
    c.inode = info.st_ino;
    c.size = static_cast<std::uint64_t>(info.st_size);
    if (c.size > 0 && S_ISREG(info.st_mode)) {
        char last = '\n';
        if (::pread(c.fd, &last, 1, static_cast<off_t>(c.size - 1)) == 1) c.unterminated = last != '\n';
    }
    return std::string();
}

// Completes and closes one file; an empty string on success, else the fault.
std::string finish_file(Channel& c, bool delete_file) {
    std::string failed;
    if (c.open_record && c.writable) {
        c.pending.push_back('\n');
        c.size += 1;
        c.open_record = false;
    }
    if (!c.pending.empty()) failed = flush_pending(c);
    if (c.fd >= 0 && ::close(c.fd) != 0 && failed.empty()) failed = system_fault("cannot close");
    c.fd = -1;
    if (delete_file) {
        std::error_code ec;
        std::filesystem::remove(c.path, ec);
    }
    return failed;
}

}  // namespace

// ---- Channels -----------------------------------------------------------------------------------

bool try_open_channel(int unit, std::string_view name, OpenMode mode) {
    Channel c;
    if (!open_file(unit, name, open_flags(mode), c).empty()) return false;
    if (mode == OpenMode::Append) c.pos = c.size;
    table()[unit] = std::move(c);
    return true;
}

void open_channel(int unit, std::string_view name, OpenMode mode) {
    Channel c;
    const std::string failed = open_file(unit, name, open_flags(mode), c);
    if (!failed.empty()) file_error(unit, name, failed);
    if (mode == OpenMode::Append) c.pos = c.size;
    table()[unit] = std::move(c);
}

void close_channel(int unit, bool delete_file) {
    auto it = table().find(unit);
    if (it == table().end()) return;
    Channel c = std::move(it->second);
    table().erase(it);
    const std::string failed = finish_file(c, delete_file);
    if (!failed.empty()) file_error(unit, c.name, failed);
}

bool channel_open(int unit) { return table().count(unit) != 0; }

std::string channel_name(int unit) { return channel_file(unit); }

std::uint64_t record_position(int unit) { return channel(unit).pos; }

void rewind_channel(int unit) {
    if (unit == kConsole) return;
    Channel& c = channel(unit);
    end_open_record(unit, c);
    flush_or_fault(unit, c);
    c.pos = 0;
    c.at_endfile = false;
}

void backspace_channel(int unit) {
    if (unit == kConsole) return;
    Channel& c = sequential(unit);
    end_open_record(unit, c);
    flush_or_fault(unit, c);
    if (c.at_endfile) {
        // A read that met the end of the file leaves the channel after the
        // last record: one step back returns there.
        c.at_endfile = false;
        return;
    }
    if (c.pos == 0) return;
    // The record just passed ends with a line end at pos - 1 (unless it is an
    // unterminated last line); the previous line end marks its start.
    std::uint64_t scan = c.pos - 1;
    if (byte_at(unit, c, scan) == '\n') {
        if (scan == 0) {
            c.pos = 0;
            return;
        }
        --scan;
    }
    while (true) {
        if (byte_at(unit, c, scan) == '\n') {
            c.pos = scan + 1;
            return;
        }
        if (scan == 0) break;
        --scan;
    }
    c.pos = 0;
}

void close_all_channels() {
    while (!table().empty()) close_channel(table().begin()->first);
    std::fflush(stdout);
}

void close_other_channels(int unit) {
    for (;;) {
        auto other = std::find_if(table().begin(), table().end(), [unit](const auto& open) { return open.first != unit; });
        if (other == table().end()) break;
        close_channel(other->first);
    }
}

// ---- Reads and writes ---------------------------------------------------------------------------

IoStatus try_read_list_items(int unit, std::span<const InItem> items) { return list_read(unit, items, false); }

void read_list_items(int unit, std::span<const InItem> items) { list_read(unit, items, true); }

IoStatus try_read_fmt_items(int unit, std::string_view format, std::span<const InItem> items) {
    return fmt_read(unit, format, items, false);
}

void read_fmt_items(int unit, std::string_view format, std::span<const InItem> items) {
    fmt_read(unit, format, items, true);
}

IoStatus try_read_record(int unit, std::string& record) {
    Source source{unit, {}};
    return source(record) ? IoStatus::Ok : IoStatus::End;
}

void write_fmt_items(int unit, std::string_view format, std::span<const OutItem> items, Overflow overflow) {
    if (unit != kConsole) sequential(unit);  // an unopened channel is named before the format is
    fmt::Formatted out;
    try {
        out = fmt::format_items(format, items, overflow);
    } catch (const fmt::FormatError& e) {
        file_error(unit, channel_file(unit), "format " + std::string(format) + ": " + e.what);
    }
    put_records(unit, out);
}

void write_list_items(int unit, std::span<const OutItem> items) {
    if (unit != kConsole) sequential(unit);
    fmt::Formatted out;
    try {
        out.records.push_back(fmt::list_directed(items));
    } catch (const fmt::FormatError& e) {
        file_error(unit, channel_file(unit), "free-format write: " + e.what);
    }
    put_records(unit, out);
}

void write_record(int unit, std::string_view record) {
    if (unit == kConsole) {
        console_out(record, true);
        return;
    }
    Channel& c = sequential(unit);
    append(unit, c, record);
    append(unit, c, "\n");
    c.open_record = false;
}

void set_write_fault_source(std::function<std::string(const std::filesystem::path&)> fault) {
    g_write_fault = std::move(fault);
}

// ---- Direct access ------------------------------------------------------------------------------

void open_direct(int unit, std::string_view name, std::size_t ints_per_record) {
    Channel c;
    const std::string failed = open_file(unit, name, O_RDWR | O_CREAT, c);
    if (!failed.empty()) file_error(unit, name, failed);
    if (ints_per_record == 0) file_error(unit, name, "a direct-access record length of zero");
    c.direct_ints = ints_per_record;
    table()[unit] = std::move(c);
}

namespace {
Channel& direct(int unit, std::int64_t record, std::size_t count) {
    Channel& c = channel(unit);
    if (c.direct_ints == 0) fault(unit, c, "a record file used for direct access");
    if (record < 1) fault(unit, c, "direct-access record number " + std::to_string(record) + " below 1");
    if (count > c.direct_ints)
        fault(unit, c, "direct-access record of " + std::to_string(count) + " values, longer than the record length " +
                           std::to_string(c.direct_ints));
    return c;
}
}  // namespace

void write_direct(int unit, std::int64_t record, std::span<const std::int32_t> values) {
    Channel& c = direct(unit, record, values.size());
    // The record is written whole: values short of the record length are zeros.
    std::vector<std::int32_t> buffer(c.direct_ints, 0);
    std::copy(values.begin(), values.end(), buffer.begin());
    const std::size_t bytes = buffer.size() * sizeof(std::int32_t);
    const off_t offset = static_cast<off_t>(static_cast<std::uint64_t>(record - 1) * bytes);
    std::size_t done = 0;
    const char* data = reinterpret_cast<const char*>(buffer.data());
    while (done < bytes) {
        const ssize_t n = ::pwrite(c.fd, data + done, bytes - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            fault(unit, c, system_fault("cannot write"));
        }
        done += static_cast<std::size_t>(n);
    }
}

void read_direct(int unit, std::int64_t record, std::span<std::int32_t> values) {
    Channel& c = direct(unit, record, values.size());
    std::fill(values.begin(), values.end(), 0);
    const std::size_t bytes = values.size() * sizeof(std::int32_t);
    const off_t offset =
        static_cast<off_t>(static_cast<std::uint64_t>(record - 1) * c.direct_ints * sizeof(std::int32_t));
    std::size_t done = 0;
    char* data = reinterpret_cast<char*>(values.data());
    while (done < bytes) {
        const ssize_t n = ::pread(c.fd, data + done, bytes - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            fault(unit, c, system_fault("cannot read"));
        }
        if (n == 0) break;  // beyond the end: a record never written reads as zeros
        done += static_cast<std::size_t>(n);
    }
}

// ---- What the program ends and the console use ------------------------------------------------

namespace channels {

bool close_all_at_end() {
    bool complete = true;
    while (!table().empty()) {
        auto it = table().begin();
        const int unit = it->first;
        Channel c = std::move(it->second);
        table().erase(it);
        const std::string failed = finish_file(c, false);
        if (!failed.empty()) {
            complete = false;
            std::fflush(stdout);
            std::fprintf(stderr, "%s\n", file_fault_line(unit, c.name, failed).c_str());
        }
    }
    if (g_console_open_record) {
        std::fputc('\n', stdout);
        g_console_open_record = false;
    }
    std::fflush(stdout);
    return complete;
}

void console_write(std::string_view text, bool end_record) { console_out(text, end_record); }

bool console_read(std::string& line) { return console_in(line); }

void console_flush() { std::fflush(stdout); }

}  // namespace channels

}  // namespace platform
