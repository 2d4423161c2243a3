// 1-based views of model tables.  The programs keep their tables as slices of
// a few large work arrays; a view gives one slice its name and its extents and
// subscripts it from 1, the way the tables are numbered by node, element,
// material, pipe or set.  Two-dimensional tables are stored column by column
// (the first subscript runs fastest), like IX(8, NUMEL).
//
// In the checked builds (ZOLT_CHECKED defined) every subscript is tested
// against its bound; a subscript outside stops the run with a message naming
// the array, the subscript's position and value, and the bound.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

[[noreturn]] void subscript_fault(std::string_view array, int position, std::int64_t value,
                                  std::int64_t lower, std::int64_t upper);

#if defined(ZOLT_CHECKED)
inline constexpr bool kSubscriptChecks = true;
#else
inline constexpr bool kSubscriptChecks = false;
#endif

template <class T>
class View1 {
public:
    View1() = default;
    View1(T* data, std::int64_t extent, std::string_view name) : data_(data), n_(extent), name_(name) {}
    View1(std::span<T> s, std::string_view name)
        : data_(s.data()), n_(static_cast<std::int64_t>(s.size())), name_(name) {}

    T& operator()(std::int64_t i) const {
        if constexpr (kSubscriptChecks) {
            if (i < 1 || i > n_) subscript_fault(name_, 1, i, 1, n_);
        }
        return data_[i - 1];
    }
    std::int64_t size() const { return n_; }
    std::string_view name() const { return name_; }
    T* data() const { return data_; }
    std::span<T> span() const { return std::span<T>(data_, static_cast<std::size_t>(n_)); }
    // Entries first..last (1-based, inclusive) as a span.
    std::span<T> span(std::int64_t first, std::int64_t last) const {
        if (last < first) return {};
        if constexpr (kSubscriptChecks) {
            if (first < 1 || first > n_) subscript_fault(name_, 1, first, 1, n_);
            if (last > n_) subscript_fault(name_, 1, last, 1, n_);
        }
        return std::span<T>(data_ + (first - 1), static_cast<std::size_t>(last - first + 1));
    }

private:
    T* data_ = nullptr;
    std::int64_t n_ = 0;
    std::string_view name_;
};

template <class T>
class View2 {
public:
    View2() = default;
    View2(T* data, std::int64_t rows, std::int64_t cols, std::string_view name)
        : data_(data), rows_(rows), cols_(cols), name_(name) {}

    T& operator()(std::int64_t i, std::int64_t j) const {
        if constexpr (kSubscriptChecks) {
            if (i < 1 || i > rows_) subscript_fault(name_, 1, i, 1, rows_);
            if (j < 1 || j > cols_) subscript_fault(name_, 2, j, 1, cols_);
        }
        return data_[(j - 1) * rows_ + (i - 1)];
    }
    std::int64_t rows() const { return rows_; }
    std::int64_t cols() const { return cols_; }
    std::string_view name() const { return name_; }
    T* data() const { return data_; }
    std::span<T> span() const { return std::span<T>(data_, static_cast<std::size_t>(rows_ * cols_)); }
    // Column j (all rows) as a span.
    std::span<T> column(std::int64_t j) const {
        if constexpr (kSubscriptChecks) {
            if (j < 1 || j > cols_) subscript_fault(name_, 2, j, 1, cols_);
        }
        return std::span<T>(data_ + (j - 1) * rows_, static_cast<std::size_t>(rows_));
    }

private:
    T* data_ = nullptr;
    std::int64_t rows_ = 0, cols_ = 0;
    std::string_view name_;
};

}  // namespace platform
