// The preprocessor's seven work arrays, sized from the dimension file
// KEYDIM.TMP; each edition lays its model tables out in them by its own plan
// (model_tables.h in 3D).  In memory mode 0 the renumbering releases IDCODE,
// IWORK and IELEM to make room for its own tables and the main program
// creates them again before pass 2.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "platform/view.h"
#include "preprocessor/dimension_file.h"

namespace kurvo {

inline constexpr int kDimensionChannel = 7;  // KEYDIM.TMP as the main program reads it

// Reads KEYDIM.TMP in `layout` and refuses counts that no model can hold
// before any array is sized from them.
DimensionCounts read_dimension_counts(const DimensionLayout& layout);

// The arrays themselves; program-wide, so the renumbering can release them.
struct WorkArrays {
    std::vector<std::int8_t> IDCODE;   // ID, IDF
    std::vector<std::int8_t> NODFLG;   // node flags
    std::vector<std::int16_t> IELTYP;  // element-slot flags
    std::vector<std::int32_t> IWORK;   // material, pipe, convection and list numbers
    std::vector<float> RWORK;          // coordinates, properties, rows and lists
    std::vector<std::int32_t> IELEM;   // ten integers per element slot
    std::vector<std::int32_t> JNT;     // new number of each input node
};
extern WorkArrays WORK;

// A count as a partition length: a negative count lays out nothing.
inline std::int64_t partition_length(std::int64_t count) { return std::max<std::int64_t>(count, 0); }

// The length of IDCODE: ID and IDF over `numnp` nodes, plus one.
std::int64_t idcode_length(int numnp);

// One partition of a work array as an edition's plan lays it out: its name,
// its rows and columns (a list has one column), and the counts of the
// dimension file they come from ("MAXNODC", "NCONV"; empty where the extent
// is fixed), so that a table the machine cannot hold is named with its size.
struct PlannedTable {
    std::string_view name;
    std::int64_t rows = 0, cols = 1;
    std::string_view rows_count, cols_count;
    std::int64_t entries() const { return rows * cols; }
};

// The length of an array that holds `tables`: their entries plus one.
std::int64_t planned_length(std::span<const PlannedTable> tables);

// True when `bytes` can be had from this machine at all: not above its
// memory with the swap space, nor above the address space the program has
// left (true when the machine does not tell).
bool machine_can_hold(std::uint64_t bytes);

// Ends the run through the memory stop (status 1, stop code 100) when array
// `name` of `length` entries of `entry_bytes` each is refused, naming the
// largest of the `tables` it holds.
[[noreturn]] void array_refused(const char* name, std::int64_t length, std::size_t entry_bytes,
                                std::span<const PlannedTable> tables = {});

// Creates `array` at `length` entries (a negative length as 0), zeroed; an
// array beyond what the machine can hold is refused before it is tried.
template <class T>
void create_array(std::vector<T>& array, std::int64_t length, const char* name,
                  std::span<const PlannedTable> tables = {}) {
    if (length < 0) length = 0;
    if (static_cast<std::uint64_t>(length) > array.max_size() ||
        !machine_can_hold(static_cast<std::uint64_t>(length) * sizeof(T)) ||
        !platform::try_allocate(array, static_cast<std::size_t>(length)))
        array_refused(name, length, sizeof(T), tables);
}

// Creates `array` to hold the partitions `tables` of an edition's plan.
template <class T>
void create_array(std::vector<T>& array, std::span<const PlannedTable> tables, const char* name) {
    create_array(array, planned_length(tables), name, tables);
}

// Releases the arrays the renumbering does not need in memory mode 0:
// IDCODE, IWORK and IELEM, and with four arrays (KurvoT3w) also RWORK.
void release_for_renumbering(WorkArrays& work, int released_arrays);

// Hands out consecutive partitions of one array, for an edition's plan.
template <class T>
class Partitioner {
public:
    explicit Partitioner(std::vector<T>& array) : array_(array) {}
    platform::View1<T> next(std::int64_t n, const char* name) {
        n = std::max<std::int64_t>(n, 0);
        platform::View1<T> view(array_.data() + used_, n, name);
        used_ += n;
        return view;
    }
    platform::View2<T> next(std::int64_t rows, std::int64_t cols, const char* name) {
        rows = std::max<std::int64_t>(rows, 0);
        cols = std::max<std::int64_t>(cols, 0);
        platform::View2<T> view(array_.data() + used_, rows, cols, name);
        used_ += rows * cols;
        return view;
    }
    std::int64_t used() const { return used_; }

private:
    std::vector<T>& array_;
    std::int64_t used_ = 0;
};

// Hands out the partitions of an array in the order of its planned tables,
// each at the extent the plan gives it; a table asked for out of that order
// is a fault of the plan.
template <class T>
class PlannedPartitions {
public:
    PlannedPartitions(std::vector<T>& array, std::vector<PlannedTable> tables)
        : parts_(array), tables_(std::move(tables)) {}
    platform::View1<T> list(const char* name) {
        const PlannedTable& t = take(name);
        return parts_.next(t.entries(), name);
    }
    platform::View2<T> table(const char* name) {
        const PlannedTable& t = take(name);
        return parts_.next(t.rows, t.cols, name);
    }

private:
    const PlannedTable& take(std::string_view name) {
        if (next_ >= tables_.size() || tables_[next_].name != name)
            throw std::logic_error("work-array plan out of order at " + std::string(name));
        return tables_[next_++];
    }
    Partitioner<T> parts_;
    std::vector<PlannedTable> tables_;
    std::size_t next_ = 0;
};

}  // namespace kurvo
