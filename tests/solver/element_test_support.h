// Elements for the element-routine tests: the unit cube and unit wedge, and
// random distorted (but valid) hexahedra and wedges made from them.
#pragma once

#include <array>
#include <cmath>
#include <random>

#include "solver/core/element_geometry.h"

namespace elemtest {

struct Point {
    double x, y, z;
};
using Corners = std::array<Point, 8>;

struct Element {
    zolt::SlotValues X, Y, Z;
    int shape = 1;  // 1 hexahedron, 2 wedge
    zolt::edition3d::ElementShape SHAPE() const {
        return shape == 2 ? zolt::edition3d::ElementShape::Wedge : zolt::edition3d::ElementShape::Hexahedron;
    }
};

inline Element make_element(const Corners& c, int shape) {
    Element e;
    for (int m = 1; m <= 8; ++m) {
        e.X(m) = c[m - 1].x;
        e.Y(m) = c[m - 1].y;
        e.Z(m) = c[m - 1].z;
    }
    e.shape = shape;
    return e;
}

// Slot 1 at (1,1,1), 2 (0,1,1), 3 (0,0,1), 4 (1,0,1), 5..8 the same at z = 0.
inline Element unit_cube() {
    return make_element({{{1, 1, 1}, {0, 1, 1}, {0, 0, 1}, {1, 0, 1}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}}},
                        1);
}

// x = r, y = s, z = t: slots 1..3 at z = 1, 5..7 at z = -1, 4 and 8 empty.
inline Element unit_wedge() {
    return make_element({{{1, 0, 1}, {0, 1, 1}, {0, 0, 1}, {0, 0, 0}, {1, 0, -1}, {0, 1, -1}, {0, 0, -1}, {0, 0, 0}}},
                        2);
}

// A random element of the given shape: the reference corners moved by up to
// `jitter`, then mapped by a random affine map x -> M x + c with det M > 0.
struct Distorted {
    Element element;
    double affine[3][3];  // M
};

inline Distorted random_element(std::mt19937& rng, int shape, double jitter = 0.15) {
    std::uniform_real_distribution<double> move(-jitter, jitter), entry(-0.4, 0.4), scale(0.5, 3.0),
        shift(-10.0, 10.0);
    Element base = shape == 2 ? unit_wedge() : unit_cube();
    Distorted d{};
    double M[3][3];
    double det = 0.0;
    do {
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b) M[a][b] = (a == b ? scale(rng) : 0.0) + entry(rng);
        det = M[0][0] * (M[1][1] * M[2][2] - M[1][2] * M[2][1]) - M[0][1] * (M[1][0] * M[2][2] - M[1][2] * M[2][0]) +
              M[0][2] * (M[1][0] * M[2][1] - M[1][1] * M[2][0]);
    } while (det < 0.2);
    const double c[3] = {shift(rng), shift(rng), shift(rng)};
    for (int m = 1; m <= 8; ++m) {
        const bool empty = shape == 2 && (m == 4 || m == 8);
        const double p[3] = {base.X(m) + (empty ? 0 : move(rng)), base.Y(m) + (empty ? 0 : move(rng)),
                             base.Z(m) + (empty ? 0 : move(rng))};
        double q[3];
        for (int a = 0; a < 3; ++a) q[a] = M[a][0] * p[0] + M[a][1] * p[1] + M[a][2] * p[2] + c[a];
        d.element.X(m) = q[0];
        d.element.Y(m) = q[1];
        d.element.Z(m) = q[2];
    }
    d.element.shape = shape;
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) d.affine[a][b] = M[a][b];
    return d;
}

// Nodal values of the linear field T = g . x + t0 over the slots.
inline zolt::SlotValues linear_field(const Element& e, const double g[3], double t0) {
    zolt::SlotValues t;
    for (int m = 1; m <= 8; ++m) t(m) = g[0] * e.X(m) + g[1] * e.Y(m) + g[2] * e.Z(m) + t0;
    return t;
}

}  // namespace elemtest
