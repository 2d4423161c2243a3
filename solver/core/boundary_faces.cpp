// Convection, radiation and heat flux on element faces.
#include "solver/core/boundary_faces.h"

#include <cmath>

#include "solver/core/constants.h"
#include "solver/core/element_geometry.h"
#include "solver/core/model_tables.h"
#include "solver/core/plane_shape.h"
#include "solver/core/time_functions.h"
#include "solver/run_data.h"

namespace zolt::edition3d {

namespace {

// Stands in the slots of a triangle's missing fourth corner; never computed with.
constexpr double NO_CORNER = single(9.99e30);


// Truncates a CVBS field toward zero, as the row's integer fields are read.
double field(const platform::View2<double>& CVBS, int value, std::int32_t row) {
    return std::trunc(CVBS(value, row));
}

}  // namespace

// ---- Vector helpers of LOCALCD ----------------------------------------------------

void SVECTOR(Direction& V, double x1, double y1, double z1, double x2, double y2, double z2) {
    const double dx = x2 - x1, dy = y2 - y1, dz = z2 - z1;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (length > 0.0) {
        V = {dx / length, dy / length, dz / length, length};
    } else {
        V = {0.0, 0.0, 0.0, 0.0};
    }
}

void SCROSS(const Direction& U, const Direction& V, Direction& R) {
    const double cx = U[1] * V[2] - U[2] * V[1];
    const double cy = U[2] * V[0] - U[0] * V[2];
    const double cz = U[0] * V[1] - U[1] * V[0];
    const double length = std::sqrt(cx * cx + cy * cy + cz * cz);
    if (length > 0.0) {
        R = {cx / length, cy / length, cz / length, length};
    } else {
        R = {0.0, 0.0, 0.0, 0.0};
    }
}

double SDOT(const Direction& U, const Direction& V, double scale) {
    return scale * (U[0] * V[0] + U[1] * V[1] + U[2] * V[2]);
}

// ---- Local plane coordinates ------------------------------------------------------

bool LOCALCD(const FaceValues& XX, const FaceValues& YY, const FaceValues& ZZ, FaceValues& XXX,
             FaceValues& YYY, int NUMNODES) {
    // Corner k (1-based) of the face.
    auto vector_from_3 = [&](Direction& V, int k) {
        SVECTOR(V, XX[2], YY[2], ZZ[2], XX[k - 1], YY[k - 1], ZZ[k - 1]);
    };
    Direction u1{}, u2{}, u3{}, normal{}, w{};
    if (NUMNODES == 3) {
        vector_from_3(u1, 1);
        vector_from_3(u2, 2);
        SCROSS(u1, u2, normal);
        if (normal[3] == 0.0) return false;  // the corners lie on one line
        SCROSS(normal, u1, w);
        XXX = {u1[3], SDOT(u2, u1, u2[3]), 0.0, NO_CORNER};
        YYY = {0.0, SDOT(u2, w, u2[3]), 0.0, NO_CORNER};
        return true;
    }
    vector_from_3(u1, 4);
    vector_from_3(u2, 2);
    vector_from_3(u3, 1);
    SCROSS(u1, u2, normal);
    if (normal[3] == 0.0) {
        // Corners 4, 3 and 2 on one line (a straight angle at corner 3): the
        // plane comes from the two diagonals instead, with the same sense.
        Direction diagonal{};
        SVECTOR(diagonal, XX[3], YY[3], ZZ[3], XX[1], YY[1], ZZ[1]);
        SCROSS(u3, diagonal, normal);
        if (normal[3] == 0.0) return false;  // all four corners on one line
    }
    SCROSS(normal, u1, w);
    if (w[3] == 0.0) return false;
    XXX = {SDOT(u3, u1, u3[3]), SDOT(u2, u1, u2[3]), 0.0, u1[3]};
    YYY = {SDOT(u3, w, u3[3]), SDOT(u2, w, u2[3]), 0.0, 0.0};
    return true;
}

// ---- Face shape functions and face integral ---------------------------------------

void SHAPEFUN(double R, double S, FaceValues& SH, double& DJ, const FaceValues& XXX,
              const FaceValues& YYY, int NUMNODES) {
    FaceValues SHR{}, SHS{};
    plane_shape_functions(R, S, NUMNODES, SH, SHR, SHS);
    double xr = 0.0, xs = 0.0, yr = 0.0, ys = 0.0;
    for (int i = 0; i < NUMNODES; ++i) {
        xr += SHR[i] * XXX[i];
        xs += SHS[i] * XXX[i];
        yr += SHR[i] * YYY[i];
        ys += SHS[i] * YYY[i];
    }
    DJ = xr * ys - xs * yr;
}

void ENNMX(const FaceValues& XXX, const FaceValues& YYY, FaceMatrix& ENN, int NUMNODES) {
    for (auto& row : ENN) row.fill(0.0);
    int count = 0;
    for (int I = 1; I <= 2; ++I) {
        for (int J = 1; J <= 2; ++J) {
            ++count;
            double R, S, weight;
            if (NUMNODES == 3) {
                R = TRZETA(count);
                S = TSZETA(count);
                weight = TRSW(count);
            } else {
                R = ZETA(I, 2);
                S = ZETA(J, 2);
                weight = W(I, 2) * W(J, 2);
            }
            FaceValues SH{};
            double DJ = 0.0;
            SHAPEFUN(R, S, SH, DJ, XXX, YYY, NUMNODES);
            for (int K = 0; K < NUMNODES; ++K) {
                for (int L = 0; L < NUMNODES; ++L) ENN[K][L] += SH[K] * SH[L] * weight * DJ;
            }
        }
    }
}

// ---- FLOW_CONV ---------------------------------------------------------------------

void FLOW_CONV(const FlowConvData& data) {
    const std::int32_t NCONV = RUNCTL.NCONV;
    if (NCONV == 0) return;
    const TimeInterval interval = TIF_VALUE(data.TIF, RUNCTL.TNOW);
    const auto& IX = data.IX;

    for (std::int32_t row = 1; row <= NCONV; ++row) {
        const double element = field(data.CVBS, 1, row);
        const double face = field(data.CVBS, 2, row);
        const double type = field(data.CVBS, 3, row);
        if (!(element >= 1.0 && element <= static_cast<double>(IX.cols()))) continue;
        const auto e = static_cast<std::int32_t>(element);
        if (NELTP(e) < 1 || element_material(IX, e) == 0) continue;
        if (!(face >= 1.0 && face <= 6.0)) continue;
        const int f = static_cast<int>(face);
        const bool wedge = element_shape(IX, e) == ElementShape::Wedge;
        if (wedge && f == 4) continue;

        // Film or radiation coefficient, or flux; and the ambient temperature.
        const auto function_a = static_cast<std::int32_t>(field(data.CVBS, 4, row));
        const double va = data.CVBS(6, row) * interval.value(function_a);
        double Ta = 0.0;
        if (type != 0.0) {
            const auto function_b = static_cast<std::int32_t>(field(data.CVBS, 5, row));
            Ta = data.CVBS(7, row) * interval.value(function_b);
        }

        // The face's corners, in the order of the face table.  A slot without
        // a node, and a corner that coincides with an earlier one (a collapsed
        // face), is left out, so that a face with three distinct corners is
        // integrated as the triangle it is.
        const auto& NEWIX = wedge ? NEWIX6 : NEWIX8;
        std::array<std::int32_t, 4> IXS{};
        FaceValues XX, YY, ZZ;
        XX.fill(NO_CORNER);
        YY.fill(NO_CORNER);
        ZZ.fill(NO_CORNER);
        int NUMNODES = 0;
        for (int k = 0; k < 4; ++k) {
            const int slot = NEWIX[f - 1][k];
            if (slot == 0) continue;
            const std::int32_t node = IX(slot, e);
            if (node <= 0) continue;
            const double x = data.X(node), y = data.Y(node), z = data.Z(node);
            bool coincident = false;
            for (int c = 0; c < NUMNODES; ++c) {
                if (XX[c] == x && YY[c] == y && ZZ[c] == z) coincident = true;
            }
            if (coincident) continue;
            IXS[NUMNODES] = node;
            XX[NUMNODES] = x;
            YY[NUMNODES] = y;
            ZZ[NUMNODES] = z;
            ++NUMNODES;
        }
        if (NUMNODES < 3) continue;

        FaceValues XXX{}, YYY{};
        if (!LOCALCD(XX, YY, ZZ, XXX, YYY, NUMNODES)) continue;
        FaceMatrix ENN{};
        ENNMX(XXX, YYY, ENN, NUMNODES);

        double sum = 0.0;
        for (int k = 0; k < NUMNODES; ++k) sum += data.T(IXS[k]);
        const double Tf = sum / static_cast<double>(static_cast<float>(NUMNODES));

        const auto [H, P] = surface_terms(type, va, Ta, Tf);

        // Consistent face load, every pass.
        for (int k = 0; k < NUMNODES; ++k) {
            double Q_C = 0.0;
            for (int j = 0; j < NUMNODES; ++j) Q_C += ENN[k][j] * P;
            data.Q(IXS[k]) += Q_C;
        }

        // Face matrix into the upper band, re-forming passes only.
        if (RUNCTL.IFORM == 1 && type != 0.0) {
            for (int l = 0; l < NUMNODES; ++l) {
                for (int m = 0; m < NUMNODES; ++m) {
                    const std::int32_t column = IXS[m] - IXS[l] + 1;
                    if (column >= 1) data.A.add(IXS[l], column, H * ENN[l][m]);
                }
            }
        }
    }
}

void FLOW_CONV(const ModelTables& t, std::int32_t /*NEQ*/, std::int32_t /*NTIMF*/) {
    FLOW_CONV({.A = t.A, .Q = t.Q, .T = t.T, .CVBS = t.CVBS, .TIF = t.TIF, .X = t.X, .Y = t.Y, .Z = t.Z,
               .IX = t.IX});
}

}  // namespace zolt::edition3d
