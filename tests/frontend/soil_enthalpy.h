// Wet soil as the examples model it, for the reference computations of the
// freezing examples: the heat content per volume of a soil whose frozen and
// thawed states have their own conductivity and volumetric capacity, linear
// between the solidus and the liquidus, where the latent heat is released
// evenly over the range.  Written from the physics alone: it knows nothing
// of elements, secant capacities or the solver's tables.
#pragma once

#include <cmath>

namespace zoltrun {

struct Soil {
    double c_frozen = 1.8e6, c_thawed = 2.5e6;  // J/(m3 K), below the solidus and above the liquidus
    double k_frozen = 2.0, k_thawed = 1.5;      // W/(m K), the same
    double t_solidus = -0.5, t_liquidus = 0.0, latent = 5.0e7;  // C, C, J/m3
};

// Heat content per volume above frozen soil at the solidus, and its inverse.
class Enthalpy {
public:
    explicit Enthalpy(const Soil& soil) : b_(soil) {}
    double of(double T) const {
        if (T <= b_.t_solidus) return b_.c_frozen * (T - b_.t_solidus);
        if (T >= b_.t_liquidus) return at_liquidus() + b_.c_thawed * (T - b_.t_liquidus);
        const double s = T - b_.t_solidus;
        return b_.c_frozen * s + (b_.c_thawed - b_.c_frozen) * s * s / (2.0 * mush()) + b_.latent * s / mush();
    }
    double temperature(double h) const {
        if (h <= 0.0) return b_.t_solidus + h / b_.c_frozen;
        if (h >= at_liquidus()) return b_.t_liquidus + (h - at_liquidus()) / b_.c_thawed;
        const double a = (b_.c_thawed - b_.c_frozen) / (2.0 * mush()), lin = b_.c_frozen + b_.latent / mush();
        return b_.t_solidus + 2.0 * h / (lin + std::sqrt(lin * lin + 4.0 * a * h));
    }
    double conductivity(double T) const {
        if (T <= b_.t_solidus) return b_.k_frozen;
        if (T >= b_.t_liquidus) return b_.k_thawed;
        return b_.k_frozen + (b_.k_thawed - b_.k_frozen) * (T - b_.t_solidus) / mush();
    }

private:
    double mush() const { return b_.t_liquidus - b_.t_solidus; }
    double at_liquidus() const { return 0.5 * (b_.c_frozen + b_.c_thawed) * mush() + b_.latent; }
    const Soil& b_;
};

}  // namespace zoltrun
