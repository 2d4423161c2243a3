// Small model tables for the load tests: each table owns its storage and
// hands out the 1-based view that the routines take; and the small pipe and
// heat-generation models both editions' load tests run.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/view.h"
#include "solver/core/constants.h"
#include "solver/core/cooling_pipes.h"
#include "solver/core/heat_generation.h"
#include "solver/core/left_band.h"
#include "solver/core/model_tables.h"
#include "solver/run_data.h"

namespace loads_test {

template <class T>
struct Table1 {
    std::vector<T> values;
    std::string name;
    Table1(std::vector<T> v, std::string n) : values(std::move(v)), name(std::move(n)) {}
    platform::View1<T> view() { return {values.data(), static_cast<std::int64_t>(values.size()), name}; }
};

// A table of `rows` values per column, stored column after column.
template <class T>
struct Table2 {
    std::vector<T> values;
    std::int64_t rows;
    std::string name;
    Table2(std::int64_t r, std::vector<T> v, std::string n) : values(std::move(v)), rows(r), name(std::move(n)) {}
    Table2(std::int64_t r, std::int64_t c, std::string n)
        : values(static_cast<std::size_t>(r * c), T{}), rows(r), name(std::move(n)) {}
    platform::View2<T> view() {
        const std::int64_t cols = rows > 0 ? static_cast<std::int64_t>(values.size()) / rows : 0;
        return {values.data(), rows, cols, name};
    }
};

// A band matrix of NEQ equations and MBAND band columns, cleared.
struct BandTable {
    std::vector<double> values;
    std::int32_t NEQ, MBAND;
    BandTable(std::int32_t neq, std::int32_t mband)
        : values(static_cast<std::size_t>(neq) * static_cast<std::size_t>(mband), 0.0), NEQ(neq), MBAND(mband) {}
    zolt::LeftBand view() { return zolt::LeftBand(values.data(), NEQ, MBAND, "A"); }
};

// Wall nodes 1..NUMNP on the x axis at x = 0, 1, 2, ... (y and z 0); one
// fluid set with W = ROL SPHL FVOL = 30 and the wetted perimeter the
// circumference pi DOL, so that the wall side and the fluid side of the
// exchange are the same film; the pipes as lists of wall nodes.  Time
// function 1 is 80 from time 0 to 100.  The pipe points start at -1, -2, ...
// so that a point no pipe writes shows.  place_in_plane moves the nodes into
// the 2D edition's plane: x and y given, no z.
struct PipeModel {
    int NUMNP;
    Table1<double> X, Y, Z, T, Q;
    BandTable A;
    Table1<double> FVOL{{2.0}, "FVOL"}, SPHL{{3.0}, "SPHL"}, ROL{{5.0}, "ROL"};
    Table1<double> HCL{{4.0}, "HCL"}, DOL{{0.5}, "DOL"}, PRL{{0.5 * zolt::PI}, "PRL"};
    Table1<double> FMP;
    Table1<std::int32_t> MATP, IDFNP, NODP;
    Table2<std::int32_t> NODEP;
    Table2<double> TIF{2, {0.0, 80.0, 100.0, 80.0}, "TIF"};

    PipeModel(int numnp, const std::vector<std::vector<std::int32_t>>& pipes, double wall = 20.0)
        : NUMNP(numnp), X(std::vector<double>(numnp), "X"), Y(std::vector<double>(numnp), "Y"),
          Z(std::vector<double>(numnp), "Z"), T(std::vector<double>(numnp, wall), "T"),
          Q(std::vector<double>(numnp), "Q"), A(numnp, numnp),
          FMP(std::vector<double>(pipes.size(), 1.0), "FMP"),
          MATP(std::vector<std::int32_t>(pipes.size(), 1), "MATP"),
          IDFNP(std::vector<std::int32_t>(pipes.size(), 1), "IDFNP"), NODP(std::vector<std::int32_t>(), "NODP"),
          NODEP(1, 0, "NODEP") {
        std::size_t maxnodp = 1;
        for (const auto& p : pipes) maxnodp = std::max(maxnodp, p.size());
        NODEP = Table2<std::int32_t>(static_cast<std::int64_t>(maxnodp),
                                     static_cast<std::int64_t>(pipes.size()), "NODEP");
        int points = 0;
        for (std::size_t p = 0; p < pipes.size(); ++p) {
            NODP.values.push_back(static_cast<std::int32_t>(pipes[p].size()));
            for (std::size_t s = 0; s < pipes[p].size(); ++s) {
                NODEP.values[p * maxnodp + s] = pipes[p][s];
                T.values.push_back(-1.0 - points++);  // start values: -1, -2, ...
            }
        }
        for (int n = 0; n < numnp; ++n) X.values[n] = n;
        zolt::RUNCTL = zolt::RunControl{};
        zolt::RUNCTL.NUMNP = numnp;
        zolt::RUNCTL.NPIPE = static_cast<std::int32_t>(pipes.size());
        zolt::RUNCTL.NPTS = points;
        zolt::RUNCTL.IFORM = 1;
        zolt::RUNCTL.TNOW = 1.0;
    }
    void place_in_plane(const std::vector<std::array<double, 2>>& places) {
        for (std::size_t n = 0; n < places.size(); ++n) {
            X.values[n] = places[n][0];
            Y.values[n] = places[n][1];
        }
        Z.values.clear();
    }
    void flow() {
        zolt::FLOW_PIPE({A.view(), Q.view(), T.view(), MATP.view(), NODP.view(), HCL.view(), PRL.view(),
                         NODEP.view(), X.view(), Y.view(), Z.view()});
    }
    void march() {
        zolt::UPDATE_PIPE_TEMPERATURE({T.view(), FVOL.view(), SPHL.view(), ROL.view(), HCL.view(), DOL.view(),
                                       FMP.view(), MATP.view(), IDFNP.view(), NODP.view(), NODEP.view(), X.view(),
                                       Y.view(), Z.view(), TIF.view()});
    }
    double point(int k) { return T.view()(NUMNP + k); }
};

// Three elements with heat generation over the given element table and node
// temperatures: element 1 of material 1 with VOL 2, element 2 of material 2
// with VOL 3, element 3 of material 1 inactive; all three on function 1,
// which is 10 throughout (function 2 ramps from 0 to 100).  Both material
// windows 0, 0: always open.  The element states are the model's own while
// it lives.
struct HeatModel {
    Table1<double> Q;
    Table2<double> TIF{3, {0.0, 10.0, 0.0, 100.0, 10.0, 100.0}, "TIF"};
    Table1<std::int32_t> ID;
    Table2<std::int32_t> IX;
    Table1<double> VOL{{2.0, 3.0, 5.0}, "VOL"};
    Table1<std::int32_t> IH{{1, 1, 1}, "IH"};
    Table1<std::int32_t> KHEAT{{1, 2}, "KHEAT"};
    Table1<double> T;
    Table2<double> HLAT{8, 2, "HLAT"};
    std::array<std::int8_t, 3> states{1, 1, -1};
    platform::View1<std::int8_t> fixed_states = zolt::NELTP;  // the program's table, restored at the end

    HeatModel(Table2<std::int32_t> ix, std::vector<double> t)
        : Q(std::vector<double>(t.size(), 0.0), "Q"), ID(std::vector<std::int32_t>(t.size(), 0), "ID"),
          IX(std::move(ix)), T(std::move(t), "T") {
        zolt::RUNCTL = zolt::RunControl{};
        zolt::RUNCTL.NHEAT = 2;
        zolt::RUNCTL.NMAT = 2;
        zolt::RUNCTL.NCONT = 3;
        zolt::RUNCTL.DT = 0.5;
        zolt::RUNCTL.TNOW = 1.0;
        zolt::NELTP = platform::View1<std::int8_t>(states.data(), 3, "NELTP");
    }
    ~HeatModel() { zolt::NELTP = fixed_states; }
    HeatModel(const HeatModel&) = delete;
    HeatModel& operator=(const HeatModel&) = delete;
    void run() {
        zolt::HEAT_GEN({Q.view(), TIF.view(), ID.view(), IX.view(), VOL.view(), IH.view(), KHEAT.view(), T.view(),
                        HLAT.view()});
    }
    double q(int n) { return Q.view()(n); }
    double hlat(int i, int m) { return HLAT.view()(i, m); }
};

}  // namespace loads_test
