// The preprocessor's seven work arrays, sized from the dimension file
// KEYDIM.TMP; each edition lays its model tables out in them by its own plan
// (model_tables.h in 3D).  In memory mode 0 the renumbering releases IDCODE,
// IWORK and IELEM to make room for its own tables and the main program
// creates them again before pass 2.
#pragma once

#include <algorithm>
#include <cstdint>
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

// Ends the run through the error path (status 1) when an array is refused.
[[noreturn]] void array_refused(const char* name, std::int64_t length);

// Creates `array` at `length` entries (a negative length as 0), zeroed.
template <class T>
void create_array(std::vector<T>& array, std::int64_t length, const char* name) {
    if (length < 0) length = 0;
    if (static_cast<std::uint64_t>(length) > array.max_size() ||
        !platform::try_allocate(array, static_cast<std::size_t>(length)))
        array_refused(name, length);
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

}  // namespace kurvo
