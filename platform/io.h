// Record files by channel number, the way every program of the system reads
// and writes its decks, status files and result files.
//
// A channel is a small integer bound to one open file.  Files are sequences
// of records (text lines).  Every read starts at the beginning of a new
// record; a free-format read takes its values from as many records as it
// needs and leaves the rest of its last record unread; a fixed-format read or
// write is driven by a format string written exactly as the programs print it,
// for example "(2I5,2F10.2)" or "(' Pass ',F4.0)".
//
// Items are passed as a list: scalars by reference for reads and by value for
// writes, arrays as spans (or 1-based views, which convert to spans).
//
//   platform::open_channel(5, "ZOT3IP.DAT", platform::OpenMode::Old);
//   int numnp = 0, numel = 0;
//   platform::read_list(5, numnp, numel);            // free format
//   platform::write_fmt(991, "(2I5,2F10.2)", a, b, x, y);
//   platform::write_list(991, 0);                     // " 0" style record
//
// Faults (missing file, end of file, a value that does not read) end the
// program through the file layer's error path (see host.h), unless the call
// is one of the try_ forms, which return an IoStatus instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// The console: Fortran's unit "*".  Reads come from standard input, writes go
// to standard output.
inline constexpr int kConsole = -1;

enum class OpenMode {
    Old,      // the file must exist
    New,      // created; replaced when it exists (write from the start)
    Unknown,  // created when absent; an existing file keeps its content until
              // the first write, which truncates the file after that record
    Append,   // created when absent; writes go after the existing records
};

enum class IoStatus { Ok, End, BadValue };

// ---- Items -----------------------------------------------------------------

// A text variable of fixed declared length, as Fortran CHARACTER*n: a read
// stores exactly `length` characters (blank padded).  Use text(s, n) to make one.
struct FixedText {
    std::string* target;
    std::size_t length;
};
inline FixedText text(std::string& s, std::size_t length) { return FixedText{&s, length}; }

// What a read can store into.
using InItem = std::variant<std::int8_t*, std::int16_t*, std::int32_t*, std::int64_t*, float*, double*,
                            std::string*,  // whole field or, for A without width, the rest of the record
                            FixedText, std::span<std::int8_t>, std::span<std::int16_t>,
                            std::span<std::int32_t>, std::span<std::int64_t>, std::span<float>,
                            std::span<double>, std::span<char>  // one character per element (nA1)
                            >;

// What a write can print.  float is printed as a single-precision value
// (its own shortest decimal rounding), double as double.
using OutItem = std::variant<std::int32_t, std::int64_t, float, double, std::string_view,
                             std::span<const std::int8_t>, std::span<const std::int16_t>,
                             std::span<const std::int32_t>, std::span<const std::int64_t>,
                             std::span<const float>, std::span<const double>,
                             std::span<const char>,  // one character per element (nA1)
                             std::span<const std::string>>;

namespace detail {
inline InItem in_item(std::int8_t& v) { return &v; }
inline InItem in_item(std::int16_t& v) { return &v; }
inline InItem in_item(std::int32_t& v) { return &v; }
inline InItem in_item(std::int64_t& v) { return &v; }
inline InItem in_item(float& v) { return &v; }
inline InItem in_item(double& v) { return &v; }
inline InItem in_item(std::string& v) { return &v; }
inline InItem in_item(FixedText v) { return v; }
template <class T>
InItem in_item(std::span<T> v) { return v; }
template <class T>
InItem in_item(std::vector<T>& v) { return std::span<T>(v); }
template <class V>
auto in_item(V&& v) -> decltype(InItem(v.span())) { return v.span(); }  // 1-based views

inline OutItem out_item(std::int8_t v) { return std::int32_t{v}; }
inline OutItem out_item(std::int16_t v) { return std::int32_t{v}; }
inline OutItem out_item(std::int32_t v) { return v; }
inline OutItem out_item(std::int64_t v) { return v; }
inline OutItem out_item(float v) { return v; }
inline OutItem out_item(double v) { return v; }
inline OutItem out_item(std::string_view v) { return v; }
inline OutItem out_item(const std::string& v) { return std::string_view(v); }
inline OutItem out_item(const char* v) { return std::string_view(v); }
template <class T>
OutItem out_item(std::span<T> v) { return std::span<const std::remove_const_t<T>>(v.data(), v.size()); }
template <class T>
OutItem out_item(const std::vector<T>& v) { return std::span<const T>(v); }
template <class V>
auto out_item(const V& v) -> decltype(out_item(v.span())) { return out_item(v.span()); }  // 1-based views
}  // namespace detail

// ---- Channels ----------------------------------------------------------------

// Opens `name` (a system path such as "ZOT3IP.DAT", "..\\ELTEMP.DAT" or
// "C:\\ZOLT\\QV\\QVDATA\\ZOLTMS.DAT"; see host_path) on channel `unit`.  An
// open channel is closed first.  A file that cannot be opened ends the program
// through the file layer's error path.
void open_channel(int unit, std::string_view name, OpenMode mode);
// The same, reporting failure instead of ending the program.
bool try_open_channel(int unit, std::string_view name, OpenMode mode);
void close_channel(int unit, bool delete_file = false);
bool channel_open(int unit);
std::string channel_name(int unit);  // the system path it was opened with
void rewind_channel(int unit);
// Steps back one record: the next read reads the record just read again, and
// on a file being written the next write replaces the last record written.
void backspace_channel(int unit);
// Where the next record of the channel is read or written: its byte offset
// from the start of the file.
std::uint64_t record_position(int unit);
// Flushes and closes every open channel (every program end does this); a
// file that cannot be completed ends the program through the error path.
void close_all_channels();
// The same for every open channel but `unit`, which stays open.
void close_other_channels(int unit);

// ---- Free-format reads ---------------------------------------------------------

// Values separated by blanks, commas or record ends; "r*c" repeats c r times,
// "r*" skips r items; an empty field between commas ("1,,3") and a slash leave
// the remaining items unchanged (a slash ends the read).  Texts are read
// up to the next separator unless quoted.  A read of zero items still
// consumes one record.  CR at a record end is ignored.
IoStatus try_read_list_items(int unit, std::span<const InItem> items);
void read_list_items(int unit, std::span<const InItem> items);

// The most values the free-format reads of a file's format can take from
// the file `name` (a system name, as open_channel takes it).  Its first
// `text_records` records are text (a title) and hold none.  Every other
// record holds its length in bytes and r more for every repeat count "r*"
// on it, but no more than `longest_read`, the most values one read of the
// format takes: every read begins on a record of its own, so a record gives
// its values to one read at most, and a read that ends inside a repeat
// drops the rest of it.  A count of listed values beyond the bound cannot
// be the count of a list the file holds.  -1 when the file cannot be read.
std::int64_t free_format_value_bound(std::string_view name, int text_records, std::int64_t longest_read);

template <class... Args>
IoStatus try_read_list(int unit, Args&&... args) {
    const InItem items[] = {detail::in_item(args)..., InItem{static_cast<std::int32_t*>(nullptr)}};
    return try_read_list_items(unit, std::span<const InItem>(items, sizeof...(Args)));
}
template <class... Args>
void read_list(int unit, Args&&... args) {
    const InItem items[] = {detail::in_item(args)..., InItem{static_cast<std::int32_t*>(nullptr)}};
    read_list_items(unit, std::span<const InItem>(items, sizeof...(Args)));
}

// ---- Fixed-format reads --------------------------------------------------------

// Reads with a format string: Iw, Fw.d, Ew.d, ESw.d, A, Aw, nX, '/', repeat
// counts and groups.  A short record reads as if padded with blanks; an
// over-long record is cut at what the format asks for.
IoStatus try_read_fmt_items(int unit, std::string_view format, std::span<const InItem> items);
void read_fmt_items(int unit, std::string_view format, std::span<const InItem> items);

template <class... Args>
IoStatus try_read_fmt(int unit, std::string_view format, Args&&... args) {
    const InItem items[] = {detail::in_item(args)..., InItem{static_cast<std::int32_t*>(nullptr)}};
    return try_read_fmt_items(unit, format, std::span<const InItem>(items, sizeof...(Args)));
}
template <class... Args>
void read_fmt(int unit, std::string_view format, Args&&... args) {
    const InItem items[] = {detail::in_item(args)..., InItem{static_cast<std::int32_t*>(nullptr)}};
    read_fmt_items(unit, format, std::span<const InItem>(items, sizeof...(Args)));
}

// Reads one whole record as text (without its line end); End at end of file.
IoStatus try_read_record(int unit, std::string& record);

// ---- Writes -------------------------------------------------------------------

// How a value too wide for its field is written.
enum class Overflow {
    Asterisks,  // the field is filled with '*' (the Fortran rule)
    Widen,      // an integer gets a wider field with one blank before it
                // (so does a real in F, E or ES); for files that must never
                // hold asterisks
};

// Formatted write: the format string drives the records exactly as Fortran
// does (Iw, I0, Fw.d, Ew.d, ESw.d, A, Aw, nX, quoted text, '/', repeat counts
// and nested groups, reversion to the last top-level group on a new record,
// output stopping at the first data descriptor without an item left, and a
// trailing backslash "(A\)" leaving the record open for the next write).
void write_fmt_items(int unit, std::string_view format, std::span<const OutItem> items,
                     Overflow overflow = Overflow::Asterisks);

template <class... Args>
void write_fmt(int unit, std::string_view format, const Args&... args) {
    const OutItem items[] = {detail::out_item(args)..., OutItem{std::int32_t{0}}};
    write_fmt_items(unit, format, std::span<const OutItem>(items, sizeof...(Args)));
}
template <class... Args>
void write_fmt_widen(int unit, std::string_view format, const Args&... args) {
    const OutItem items[] = {detail::out_item(args)..., OutItem{std::int32_t{0}}};
    write_fmt_items(unit, format, std::span<const OutItem>(items, sizeof...(Args)), Overflow::Widen);
}

// Free-format (list-directed) write: one record beginning with one blank,
// numbers laid out as gfortran's list-directed output lays them out, texts
// written as they are and joined without a separator.
void write_list_items(int unit, std::span<const OutItem> items);

template <class... Args>
void write_list(int unit, const Args&... args) {
    const OutItem items[] = {detail::out_item(args)..., OutItem{std::int32_t{0}}};
    write_list_items(unit, std::span<const OutItem>(items, sizeof...(Args)));
}

// Writes one record of raw text (no leading blank).
void write_record(int unit, std::string_view record);

// ---- In-memory formatting -------------------------------------------------------

// Formats into records held in memory (Fortran internal files): returns the
// records, each exactly `record_length` characters (blank padded; a record
// longer than that is a fault) or, with record_length 0, as long as written.
std::vector<std::string> format_records(std::string_view format, std::span<const OutItem> items,
                                        std::size_t record_length = 0,
                                        Overflow overflow = Overflow::Asterisks);

template <class... Args>
std::string format_line(std::string_view format, const Args&... args) {
    const OutItem items[] = {detail::out_item(args)..., OutItem{std::int32_t{0}}};
    auto records = format_records(format, std::span<const OutItem>(items, sizeof...(Args)));
    return records.empty() ? std::string() : records.front();
}

// Reads from text held in memory, with a format or free format.
IoStatus try_read_fmt_text(std::span<const std::string> records, std::string_view format,
                           std::span<const InItem> items);
IoStatus try_read_list_text(std::span<const std::string> records, std::span<const InItem> items);

template <class... Args>
IoStatus read_list_from(const std::string& buffer, Args&&... args) {
    const InItem items[] = {detail::in_item(args)..., InItem{static_cast<std::int32_t*>(nullptr)}};
    return try_read_list_text(std::span<const std::string>(&buffer, 1),
                              std::span<const InItem>(items, sizeof...(Args)));
}
template <class... Args>
IoStatus read_fmt_from(const std::string& buffer, std::string_view format, Args&&... args) {
    const InItem items[] = {detail::in_item(args)..., InItem{static_cast<std::int32_t*>(nullptr)}};
    return try_read_fmt_text(std::span<const std::string>(&buffer, 1), format,
                             std::span<const InItem>(items, sizeof...(Args)));
}

// ---- Faults on demand (tests) ------------------------------------------------------

// Makes writes to chosen files fail as a full disk would: `fault` receives
// the host path of a file whose records are about to reach the disk and
// returns the fault to report, or an empty string to let the write happen.
// An empty function (the default) injects nothing.
void set_write_fault_source(std::function<std::string(const std::filesystem::path&)> fault);

// ---- Direct access -------------------------------------------------------------

// A file of fixed-length records of raw 32-bit integers, addressed by record
// number from 1.  Reading a record never written yields zeros.
void open_direct(int unit, std::string_view name, std::size_t ints_per_record);
void write_direct(int unit, std::int64_t record, std::span<const std::int32_t> values);
void read_direct(int unit, std::int64_t record, std::span<std::int32_t> values);

}  // namespace platform
