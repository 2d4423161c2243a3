// Small model tables for the load tests: each table owns its storage and
// hands out the 1-based view that the routines take.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/view.h"
#include "solver/core/left_band.h"

namespace loads_test {

template <class T>
struct Table1 {
    std::vector<T> values;
    std::string name;
    Table1(std::vector<T> v, std::string n) : values(std::move(v)), name(std::move(n)) {}
    platform::View1<T> view() { return {values.data(), static_cast<std::int64_t>(values.size()), name}; }
};

// A table of `rows` values per column, stored column after column.
template <class T>
struct Table2 {
    std::vector<T> values;
    std::int64_t rows;
    std::string name;
    Table2(std::int64_t r, std::vector<T> v, std::string n) : values(std::move(v)), rows(r), name(std::move(n)) {}
    Table2(std::int64_t r, std::int64_t c, std::string n)
        : values(static_cast<std::size_t>(r * c), T{}), rows(r), name(std::move(n)) {}
    platform::View2<T> view() {
        const std::int64_t cols = rows > 0 ? static_cast<std::int64_t>(values.size()) / rows : 0;
        return {values.data(), rows, cols, name};
    }
};

// A band matrix of NEQ equations and MBAND band columns, cleared.
struct BandTable {
    std::vector<double> values;
    std::int32_t NEQ, MBAND;
    BandTable(std::int32_t neq, std::int32_t mband)
        : values(static_cast<std::size_t>(neq) * static_cast<std::size_t>(mband), 0.0), NEQ(neq), MBAND(mband) {}
    zolt::LeftBand view() { return zolt::LeftBand(values.data(), NEQ, MBAND, "A"); }
};

}  // namespace loads_test
