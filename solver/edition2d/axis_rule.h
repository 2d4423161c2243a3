// The axis of an axisymmetric 2D model (IPLANE 0), where x is the radius.
// A mesher that places its nodes by cos and sin writes the nodes of the
// axis a hair off x = 0 (-1.8E-16 at a radius of 3); the input reader and
// the preprocessor hold reals in single precision, and the decks carry five
// significant digits.  A radius below 0 by no more than a millionth of the
// model's size, the larger of its extents in x and in y, is such noise: the
// node lies on the axis, and the solver takes its radius as 0.  Anything
// further below is a radius below the axis and refused.
//
// The 2D solver judges the radii of its deck by this rule; the 2D input
// reader judges the same values (each coordinate as the solver will read it
// from the deck), so that the two refuse the same nodes.
#pragma once

#include <algorithm>
#include <cmath>

namespace zolt::edition2d {

// A millionth of the model's size: some eight steps of single precision at
// the model's largest extent, and far below any radius a model is drawn
// with.
inline constexpr double AXIS_NOISE = 1.0e-6;

// The extents of a model's nodes in x and y, gathered node by node; a
// coordinate that is not a finite number takes no part.
struct ModelExtent {
    double x_low = 0.0, x_high = 0.0, y_low = 0.0, y_high = 0.0;
    bool x_seen = false, y_seen = false;

    void take(double x, double y) {
        if (std::isfinite(x)) {
            x_low = x_seen ? std::min(x_low, x) : x;
            x_high = x_seen ? std::max(x_high, x) : x;
            x_seen = true;
        }
        if (std::isfinite(y)) {
            y_low = y_seen ? std::min(y_low, y) : y;
            y_high = y_seen ? std::max(y_high, y) : y;
            y_seen = true;
        }
    }
    // The model's size: the larger of its two extents.
    double size() const { return std::max(x_seen ? x_high - x_low : 0.0, y_seen ? y_high - y_low : 0.0); }
};

// A radius below the axis by more than rounding noise, in a model of the
// given size.
inline bool below_axis(double radius, double model_size) {
    const double noise = AXIS_NOISE * model_size;
    return radius < -(std::isfinite(noise) ? noise : 0.0);
}

}  // namespace zolt::edition2d
