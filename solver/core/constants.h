// The solver's real constants that were set down in single precision.
//
// The solver computes in double precision, but its Gauss points and weights,
// its thresholds and a few factors were written as single-precision values;
// they keep that value when they enter double-precision arithmetic.  Every
// routine that needs one of them takes it from this table, so that the
// rounding is the same wherever the value is used.  Each entry is written as
// the double value of its single-precision rounding; the checks below tie it
// to the exact value it stands for.
#pragma once

#include <array>

namespace zolt {

// The single-precision rounding of x, widened again to double precision.
constexpr double single(double x) { return static_cast<double>(static_cast<float>(x)); }

// ---- Gauss-Legendre rules on [-1, 1] -------------------------------------------
// GAUSS_ZETA[n-1][i-1] and GAUSS_W[n-1][i-1]: point i and weight i of the
// n-point rule, n = 1..4; entries with i > n are 0.  (Element geometry and
// boundary faces read them through the 1-based helpers ZETA and W below.)
inline constexpr std::array<std::array<double, 4>, 4> GAUSS_ZETA = {{
    {0.0, 0.0, 0.0, 0.0},
    {-0.5773502588272095, 0.5773502588272095, 0.0, 0.0},
    {-0.7745966911315918, 0.0, 0.7745966911315918, 0.0},
    {-0.8611363172531128, -0.3399810492992401, 0.3399810492992401, 0.8611363172531128},
}};
inline constexpr std::array<std::array<double, 4>, 4> GAUSS_W = {{
    {2.0, 0.0, 0.0, 0.0},
    {1.0, 1.0, 0.0, 0.0},
    {0.5555555820465088, 0.8888888955116272, 0.5555555820465088, 0.0},
    {0.3478548526763916, 0.6521451473236084, 0.6521451473236084, 0.3478548526763916},
}};

// Point i and weight i of the n-point rule (1-based, as the rules are written).
constexpr double ZETA(int i, int n) { return GAUSS_ZETA[n - 1][i - 1]; }
constexpr double W(int i, int n) { return GAUSS_W[n - 1][i - 1]; }

// ---- The 4-point triangle rule of degree 3 ----------------------------------------
// On the triangle r >= 0, s >= 0, r + s <= 1; the weights add up to 0.5, the
// triangle's area, as far as their single-precision values carry.
inline constexpr std::array<double, 4> TRIANGLE_R = {0.3333333432674408, 0.6000000238418579,
                                                     0.20000000298023224, 0.20000000298023224};
inline constexpr std::array<double, 4> TRIANGLE_S = {0.3333333432674408, 0.20000000298023224,
                                                     0.6000000238418579, 0.20000000298023224};
inline constexpr std::array<double, 4> TRIANGLE_W = {-0.28125, 0.2604166567325592, 0.2604166567325592,
                                                     0.2604166567325592};

constexpr double TRZETA(int k) { return TRIANGLE_R[k - 1]; }
constexpr double TSZETA(int k) { return TRIANGLE_S[k - 1]; }
constexpr double TRSW(int k) { return TRIANGLE_W[k - 1]; }

// ---- Thresholds and factors ---------------------------------------------------------
// A Jacobian determinant at or below this value rejects an element.
inline constexpr double JACOBIAN_FLOOR = 1.0000000195414814E-25;
// The smallest temperature change over which the assembly forms the
// difference quotients of the integrated properties.
inline constexpr double SMALLEST_TEMPERATURE_CHANGE = 0.009999999776482582;
// 1/3 of the three-level integration scheme.
inline constexpr double ONE_THIRD = 0.3333333432674408;
// 1/6 of the cooling-pipe terms.
inline constexpr double ONE_SIXTH = 0.1666666716337204;
// Relative tolerances of the output-time test.
inline constexpr double OUTPUT_TIME_LOW = 0.9998999834060669;
inline constexpr double OUTPUT_TIME_HIGH = 1.000100016593933;
// Gradient components and flux values of smaller magnitude are written as 0.
inline constexpr double GRADIENT_ZERO = 9.999999960041972E-12;
// A temperature norm at or below this value gives no convergence decision.
inline constexpr double NORM_FLOOR = 9.999999682655225E-21;

// The values above are the single-precision roundings of these.
static_assert(GAUSS_ZETA[1][1] == single(0.5773502691896258));  // 1/sqrt(3)
static_assert(GAUSS_ZETA[2][2] == single(0.7745966692414834));  // sqrt(3/5)
static_assert(GAUSS_W[2][0] == single(5.0 / 9.0));
static_assert(GAUSS_W[2][1] == single(8.0 / 9.0));
static_assert(GAUSS_ZETA[3][3] == single(0.8611363115940526));
static_assert(GAUSS_ZETA[3][2] == single(0.3399810435848563));
static_assert(GAUSS_W[3][0] == single(0.3478548451374538));
static_assert(GAUSS_W[3][1] == single(0.6521451548625461));
static_assert(TRIANGLE_R[0] == single(1.0 / 3.0) && TRIANGLE_R[1] == single(0.6) &&
              TRIANGLE_R[2] == single(0.2));
static_assert(TRIANGLE_W[0] == single(-27.0 / 96.0) && TRIANGLE_W[1] == single(25.0 / 96.0));
static_assert(JACOBIAN_FLOOR == single(1.0E-25));
static_assert(SMALLEST_TEMPERATURE_CHANGE == single(0.01));
static_assert(ONE_THIRD == single(1.0 / 3.0));
static_assert(ONE_SIXTH == single(1.0 / 6.0));
static_assert(OUTPUT_TIME_LOW == single(0.9999) && OUTPUT_TIME_HIGH == single(1.0001));
static_assert(GRADIENT_ZERO == single(1.0E-11));
static_assert(NORM_FLOOR == single(1.0E-20));

}  // namespace zolt
