// The film coefficient and load density of a boundary condition, which the
// faces of the 3D solver and the boundary node chains of the 2D solver share.
#pragma once

namespace zolt {

// Absolute zero on the model's temperature scale, for the radiation coefficient.
inline constexpr double KELVIN_OFFSET = 273.0;

// Film coefficient H and load density P of a boundary condition at surface
// temperature Tf.  type < 0 radiation: va the radiation constant, H
// linearised about Tf as va (Ta'^2 + Tf'^2)(Ta' + Tf') on the absolute scale
// (' = +273), P = H Ta; type > 0 convection: H = va, P = H Ta; type 0 heat
// flux: H = 0, P = va.  The faces of 3D and the chains of 2D share it.
struct SurfaceTerms {
    double H;
    double P;
};
inline SurfaceTerms surface_terms(double type, double va, double Ta, double Tf) {
    if (type < 0.0) {
        const double TaK = Ta + KELVIN_OFFSET;
        const double TfK = Tf + KELVIN_OFFSET;
        const double H = va * (TaK * TaK + TfK * TfK) * (TaK + TfK);
        return {H, H * Ta};
    }
    if (type > 0.0) return {va, va * Ta};
    return {0.0, va};
}

}  // namespace zolt
