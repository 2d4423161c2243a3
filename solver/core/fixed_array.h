// Small arrays of fixed extents for the element routines: slot coordinates,
// shape-function values and derivatives, Jacobians and element matrices.
// They are subscripted from 1 and stored column by column like the model
// tables, so that B(c, m, p) reads as the derivative in direction c of slot
// m's shape function at point p.  In the checked builds every subscript is
// tested against its extent.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/view.h"

namespace zolt {

template <class T, int N1, int N2 = 1, int N3 = 1>
struct FixedArray {
    std::array<T, static_cast<std::size_t>(N1) * N2 * N3> values{};

    T& operator()(int i) { return values[offset(i, 1, 1)]; }
    const T& operator()(int i) const { return values[offset(i, 1, 1)]; }
    T& operator()(int i, int j) { return values[offset(i, j, 1)]; }
    const T& operator()(int i, int j) const { return values[offset(i, j, 1)]; }
    T& operator()(int i, int j, int k) { return values[offset(i, j, k)]; }
    const T& operator()(int i, int j, int k) const { return values[offset(i, j, k)]; }

    void fill(T value) { values.fill(value); }

private:
    static std::size_t offset(int i, int j, int k) {
        if constexpr (platform::kSubscriptChecks) {
            check(1, i, N1);
            check(2, j, N2);
            check(3, k, N3);
        }
        return static_cast<std::size_t>((k - 1) * N2 * N1 + (j - 1) * N1 + (i - 1));
    }
    static void check(int position, int value, int extent) {
        if (value < 1 || value > extent) platform::subscript_fault("element array", position, value, 1, extent);
    }
};

// One value per node slot of an element (coordinates, shape functions).
using SlotValues = FixedArray<double, 8>;
// One value per node slot of a plane element of the 2D solver.
using PlaneSlotValues = FixedArray<double, 4>;

}  // namespace zolt
