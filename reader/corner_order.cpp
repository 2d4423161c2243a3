// The corner order of the 3D element cards.  The solver stops on an element
// whose Jacobian determinant is at or below 0 at a point it integrates at,
// the element's centre among them; when the determinant is negative at the
// centre and at every corner, the element is whole but mirrored: its slots
// 1 to 4 run clockwise seen from outside.  The reader refuses such an
// element at its card, taking the node coordinates as the solver will read
// them (five significant digits through the decks) and a margin far above
// the rounding of the two computations, so that it refuses only elements
// the solver would stop on.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "reader/card_places.h"
#include "reader/echo_formats.h"
#include "reader/reader_state.h"
#include "reader/rzolt_t3.h"

namespace rzolt::edition3d {

namespace {

using Vector = std::array<double, 3>;

// The node coordinates by node number, as the solver reads them.
std::vector<Vector>& node_places() {
    static std::vector<Vector> places;
    return places;
}

Vector operator-(const Vector& a, const Vector& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vector operator+(const Vector& a, const Vector& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vector operator*(double f, const Vector& a) { return {f * a[0], f * a[1], f * a[2]}; }
double length(const Vector& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

// The Jacobian determinant from the derivatives of x along the local r, s
// and t, and whether it lies clearly below 0: below a millionth of the
// largest value its three derivatives could give.
bool clearly_negative(const Vector& dr, const Vector& ds, const Vector& dt) {
    const double det = dr[0] * (ds[1] * dt[2] - ds[2] * dt[1]) - dr[1] * (ds[0] * dt[2] - ds[2] * dt[0]) +
                       dr[2] * (ds[0] * dt[1] - ds[1] * dt[0]);
    return det < -1.0e-6 * length(dr) * length(ds) * length(dt);
}

// The hexahedron's slots at the corners of the cube r, s, t = -1..1.
constexpr std::array<double, 8> R = {1, -1, -1, 1, 1, -1, -1, 1};
constexpr std::array<double, 8> S = {1, 1, -1, -1, 1, 1, -1, -1};
constexpr std::array<double, 8> T = {1, 1, 1, 1, -1, -1, -1, -1};

// Trilinear map: the derivatives of x along r, s and t at (r, s, t).
bool hexahedron_negative_at(const std::array<Vector, 8>& x, double r, double s, double t) {
    Vector dr{}, ds{}, dt{};
    for (std::size_t k = 0; k < 8; ++k) {
        dr = dr + (0.125 * R[k] * (1 + s * S[k]) * (1 + t * T[k])) * x[k];
        ds = ds + (0.125 * S[k] * (1 + r * R[k]) * (1 + t * T[k])) * x[k];
        dt = dt + (0.125 * T[k] * (1 + r * R[k]) * (1 + s * S[k])) * x[k];
    }
    return clearly_negative(dr, ds, dt);
}

// Wedge: the triangle r, s (u = 1 - r - s) of slots 1, 2, 3 at t = 1 and
// 5, 6, 7 at t = -1; slots 4 and 8 are empty.
bool wedge_negative_at(const std::array<Vector, 8>& x, double r, double s, double t) {
    const double top = 0.5 * (1 + t), bottom = 0.5 * (1 - t), u = 1 - r - s;
    const Vector dr = top * (x[0] - x[2]) + bottom * (x[4] - x[6]);
    const Vector ds = top * (x[1] - x[2]) + bottom * (x[5] - x[6]);
    const Vector dt = 0.5 * ((r * x[0] + s * x[1] + u * x[2]) - (r * x[4] + s * x[5] + u * x[6]));
    return clearly_negative(dr, ds, dt);
}

bool mirrored(const std::array<Vector, 8>& x, bool wedge) {
    if (wedge) {
        constexpr double third = 0.3333333432674408;  // the centre as the one-point rule takes it
        if (!wedge_negative_at(x, third, third, 0.0)) return false;
        for (const double t : {1.0, -1.0}) {
            if (!wedge_negative_at(x, 1, 0, t) || !wedge_negative_at(x, 0, 1, t) || !wedge_negative_at(x, 0, 0, t))
                return false;
        }
        return true;
    }
    if (!hexahedron_negative_at(x, 0, 0, 0)) return false;
    for (std::size_t k = 0; k < 8; ++k) {
        if (!hexahedron_negative_at(x, R[k], S[k], T[k])) return false;
    }
    return true;
}

}  // namespace

void KEEP_NODE_PLACE(int node, std::span<const float> coordinates) {
    std::vector<Vector>& places = node_places();
    if (places.size() <= static_cast<std::size_t>(node)) places.resize(static_cast<std::size_t>(node) + 1);
    places[static_cast<std::size_t>(node)] = {solver_value(coordinates[0]), solver_value(coordinates[1]),
                                              solver_value(coordinates[2])};
}

void CHECK_CORNER_ORDER(int element, std::span<const int> slots, int material) {
    if (material <= 0) return;
    // The solver's shape: a wedge when slots 4 and 8 both hold no node.
    const bool wedge = slots[3] <= 0 && slots[7] <= 0;
    std::array<Vector, 8> x{};
    for (std::size_t k = 0; k < 8; ++k) {
        if (wedge && (k == 3 || k == 7)) continue;
        const int node = slots[k];
        // A slot without a node leaves the shape to the solver's checks.
        if (node <= 0 || static_cast<std::size_t>(node) >= node_places().size()) return;
        x[k] = node_places()[static_cast<std::size_t>(node)];
    }
    if (!mirrored(x, wedge)) return;
    CARD_ERROR(" ELEMENT " + std::to_string(element) + ": CORNERS IN THE WRONG ORDER",
               {"  THEY ARE MIRRORED: SEE THE CORNER ORDER UNDER",
                "  'ELEMENT CORNERS AND FACES' IN docs/input-files.md"});
}

}  // namespace rzolt::edition3d
