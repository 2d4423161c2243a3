// What the tests of the tutorial (docs/first-model.md) and of its check
// scripts hold the scripts to: the closed forms of the two models (the
// plate as a lumped body, the cylinder as the series of a long cylinder
// cooled by convection), found here apart from the scripts, and each
// node's largest gap as the scripts print it.
#pragma once

#include <cmath>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace tutorial {

// A plate of thickness L heated by q on one face and cooled by h to the air
// on the other, both faces of the same area, as one lumped body from its
// start temperature:
//   T(t) = T_final + (T_start - T_final) exp(-t / tau),
//   T_final = T_air + q / h,  tau = rho c L / h.
// The presets are the page's plate: aluminium 20 mm thick, 1000 W/m2 in,
// h = 10 W/(m2 K) to air at 20 C, from 20 C.
struct LumpedPlate {
    double flux = 1000.0, film = 10.0, air = 20.0, start = 20.0;            // W/m2, W/(m2 K), C, C
    double thickness = 0.02, conductivity = 200.0, capacity = 2700.0 * 900.0;  // m, W/(m K), J/(m3 K)

    double at(double t) const {
        const double final = air + flux / film, tau = capacity * thickness / film;
        return final + (start - final) * std::exp(-t / tau);
    }
};

// The page's cylinder: steel, radius 0.05 m, from 200 C in water at 20 C
// with h = 1000 W/(m2 K).
constexpr double RADIUS = 0.05, STEEL_K = 45.0, STEEL_CAPACITY = 7800.0 * 460.0;
constexpr double WATER_FILM = 1000.0, START = 200.0, WATER = 20.0;

// The series of a long cylinder cooled by convection, t from the plunge:
//   (T - T_w) / (T0 - T_w) = sum C_n J0(l_n r / R) exp(-l_n^2 a t / R^2),
// l_n the roots of Bi J0(l) = l J1(l), one in each ((n - 1) pi, n pi), and
// C_n = 2 J1(l_n) / (l_n (J0(l_n)^2 + J1(l_n)^2)); with the library's
// Bessel functions.
inline double quenched_cylinder(double r, double t) {
    static const std::vector<std::pair<double, double>> terms = [] {
        const double biot = WATER_FILM * RADIUS / STEEL_K;
        auto f = [biot](double l) { return l * std::cyl_bessel_j(1.0, l) - biot * std::cyl_bessel_j(0.0, l); };
        std::vector<std::pair<double, double>> found;
        for (int n = 1; n <= 60; ++n) {
            double lo = (n - 1) * M_PI + 1e-9, hi = n * M_PI;
            const bool low_negative = f(lo) < 0.0;
            for (int i = 0; i < 100; ++i) {
                const double mid = 0.5 * (lo + hi);
                ((f(mid) < 0.0) == low_negative ? lo : hi) = mid;
            }
            const double l = 0.5 * (lo + hi), j0 = std::cyl_bessel_j(0.0, l), j1 = std::cyl_bessel_j(1.0, l);
            found.emplace_back(l, 2.0 * j1 / (l * (j0 * j0 + j1 * j1)));
        }
        return found;
    }();
    if (t <= 0.0) return START;
    const double fourier = STEEL_K / STEEL_CAPACITY * t / (RADIUS * RADIUS);
    double theta = 0.0;
    for (const auto& [l, c] : terms) theta += c * std::cyl_bessel_j(0.0, l * r / RADIUS) * std::exp(-l * l * fourier);
    return WATER + (START - WATER) * theta;
}

// A node's largest gap from a calculation, and the label of its record.
struct Gap {
    double gap = -1.0, label = 0.0;
};

// The gaps the check scripts print, "node N: at most G C from WHAT (at the
// label L)", by node.
inline std::map<int, Gap> printed_gaps(const std::string& printed) {
    std::map<int, Gap> gaps;
    const std::regex line(R"(node (\d+): at most ([0-9.]+) C from .* \(at the label ([0-9.e+-]+)\))");
    for (auto it = std::sregex_iterator(printed.begin(), printed.end(), line); it != std::sregex_iterator(); ++it)
        gaps[std::stoi((*it)[1])] = Gap{std::stod((*it)[2]), std::stod((*it)[3])};
    return gaps;
}

// Each node's largest gap over the records of a history file (label ->
// node -> temperature) from `calculated(node, label)`.
inline std::map<int, Gap> largest_gaps(const std::map<double, std::map<int, double>>& records,
                                       const std::function<double(int, double)>& calculated) {
    std::map<int, Gap> gaps;
    for (const auto& [label, temperatures] : records)
        for (const auto& [node, temperature] : temperatures) {
            const double gap = std::abs(temperature - calculated(node, label));
            if (gap > gaps[node].gap) gaps[node] = Gap{gap, label};
        }
    return gaps;
}

}  // namespace tutorial
