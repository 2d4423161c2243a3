/*
 * Writes and reads KEYDIM.TMP through one DimensionLayout, one free-format list per record, with
 * each value taken from or put into the DimensionCounts member that the record's member pointer
 * names. Because the writer and the reader walk the same table, they agree on the order of the
 * values.
 */
#include "preprocessor/dimension_file.h"

#include <cstdint>
#include <vector>

#include "platform/io.h"

namespace kurvo {

void write_dimension_file(int unit, const DimensionLayout& layout, const DimensionCounts& counts) {
    platform::close_channel(unit);
    platform::open_channel(unit, kDimensionFile, platform::OpenMode::New);
    for (const DimensionRecord& record : layout) {
        std::vector<platform::OutItem> values;
        // Only the first `size` places of a record are used; the layout checks make those places
        // non-null.
        for (std::size_t f = 0; f < record.size; ++f) values.emplace_back(std::int32_t{counts.*record.fields[f]});
        platform::write_list_items(unit, values);
    }
    platform::close_channel(unit);
}

DimensionCounts read_dimension_file(int unit, const DimensionLayout& layout) {
    DimensionCounts counts;
    platform::open_channel(unit, kDimensionFile, platform::OpenMode::Old);
    for (const DimensionRecord& record : layout) {
        std::vector<platform::InItem> values;
        // Each item points at a member of the returned `counts`, so a count that the layout does
        // not name keeps its default 0.
        for (std::size_t f = 0; f < record.size; ++f) values.emplace_back(&(counts.*record.fields[f]));
        platform::read_list_items(unit, values);
    }
    platform::close_channel(unit);
    return counts;
}

}  // namespace kurvo
