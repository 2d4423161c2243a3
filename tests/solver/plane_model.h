// A 2D model built in the test's own process, straight into the solver's
// model tables (no deck): nodes in x and y, triangles and quadrilaterals,
// materials, held temperatures, output lists; then the 2D time-step loop
// runs on it and the result files stay in the test's working directory
// under their own names.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/host.h"
#include "platform/io.h"
#include "solver/edition2d/element_library.h"
#include "solver/edition2d/solve.h"
#include "solver/run_data.h"
#include "solver/status_files.h"
#include "solver/work_arrays.h"
#include "tests/support/temp_run.h"

namespace planetest {

struct Material {
    double k = 1.0, c = 1.0, rho = 1.0;
    double report_interval = 0.0;  // HLAT(3): the heat-generation report's interval
};

struct PlaneModel {
    std::int32_t IPLANE = 1;
    std::vector<std::array<double, 2>> nodes;         // x (the radius when IPLANE = 0), y
    std::vector<std::array<std::int32_t, 5>> elements;  // four slots (slot 4 0: a triangle), material
    std::vector<std::int8_t> state;                     // per element, 1 active (default), -1 inactive
    std::vector<std::int32_t> IH;                       // per element, heat-generation function (default 0)
    std::vector<Material> materials{Material{}};
    std::vector<double> T0;                             // per node (default 0)
    std::vector<std::pair<std::int32_t, double>> held;  // node, temperature
    std::vector<std::int32_t> jnt;                      // input to solver numbering (IRENUM 1), else empty
    std::int32_t NSTEP = 2, ISCHEME = 0, NREFORM = 1, MAXITER = 1;
    double DT = 1.0;
    std::vector<double> times;                  // output times
    std::vector<std::int32_t> NHPRT, NHPM;      // history elements and nodes
    std::int32_t NHSTEP = 1;
    std::int32_t NPC = 0;                       // phase-change tracking
    double TTH1 = 0.0, TTH2 = 0.0;

    std::int32_t numnp() const { return static_cast<std::int32_t>(nodes.size()); }
    std::int32_t ncont() const { return static_cast<std::int32_t>(elements.size()); }
    // The half-bandwidth with the diagonal over every element.
    std::int32_t mband() const {
        std::int32_t band = 1;
        for (const auto& e : elements)
            for (int a = 0; a < 4; ++a)
                for (int b = 0; b < 4; ++b)
                    if (e[a] > 0 && e[b] > 0) band = std::max(band, std::abs(e[a] - e[b]) + 1);
        return band;
    }
};

// A strip of NX quadrilaterals (or 2 NX triangles) of width W along x and
// height H along y, starting at x = X0; nodes numbered bottom-top pairs
// along the strip, so the band is narrow.  Node 2i-1 at (x_i, 0), node 2i
// at (x_i, H).
inline PlaneModel strip(std::int32_t NX, double W, double H, bool triangles, double X0 = 0.0) {
    PlaneModel model;
    for (std::int32_t i = 0; i <= NX; ++i) {
        const double x = X0 + W * i / NX;
        model.nodes.push_back({x, 0.0});
        model.nodes.push_back({x, H});
    }
    for (std::int32_t i = 1; i <= NX; ++i) {
        const std::int32_t b0 = 2 * i - 1, t0 = 2 * i, b1 = 2 * i + 1, t1 = 2 * i + 2;
        if (triangles) {
            model.elements.push_back({b0, b1, t1, 0, 1});
            model.elements.push_back({b0, t1, t0, 0, 1});
        } else {
            model.elements.push_back({t1, t0, b0, b1, 1});
        }
    }
    return model;
}

// The four work arrays planned for COUNTS, cleared, and their views.  The
// band storage then has room for the whole plan; B is viewed once the model
// is in the tables (store_by_couplings).
inline void allocate_tables(const zolt::PlanCounts& counts, zolt::ModelTables& tables) {
    const zolt::WorkPlan plan = zolt::plan_work_arrays(counts);
    EXPECT_TRUE(zolt::allocate_ints(zolt::WORK.IA4, plan.N_IA4, plan.N_IA4));
    EXPECT_TRUE(zolt::allocate_reals(zolt::WORK.RA8, plan.N_RA8, plan.N_RA8));
    EXPECT_TRUE(zolt::allocate_ints(zolt::WORK.IB4, plan.N_IB4, plan.N_IB4));
    EXPECT_TRUE(zolt::allocate_reals(zolt::WORK.RC8, plan.N_RC8, plan.N_RC8));
    zolt::bind_model_tables(plan, counts, zolt::WORK, tables);
    zolt::bind_solution_tables(plan, counts, zolt::WORK, tables);
}

// Once the model is in the tables: its couplings, and the band storage
// viewed by them, as the solver's road does after its model reader.
inline void store_by_couplings(zolt::PlanCounts counts, zolt::ModelTables& tables) {
    zolt::form_couplings(tables, counts, zolt::WORK);
    const zolt::WorkPlan plan = zolt::plan_work_arrays(counts);
    EXPECT_LE(plan.N_RC8_STORED, plan.N_RC8);
    zolt::bind_solution_tables(plan, counts, zolt::WORK, tables);
}

// Runs the 2D loop on a model; the tables stay readable afterwards.
class PlaneRun {
public:
    explicit PlaneRun(const PlaneModel& model) {
        zolt::reset_run_data();
        zolt::reset_work_arrays();
        const std::int32_t NUMNP = model.numnp(), NCONT = model.ncont();
        const std::int32_t NMAT = static_cast<std::int32_t>(model.materials.size());
        const std::int32_t NTEMP = static_cast<std::int32_t>(model.held.size());
        std::int32_t NHEAT = 0;
        for (std::size_t e = 0; e < model.IH.size(); ++e)
            if (model.IH[e] > 0 && (model.state.empty() || model.state[e] > 0)) ++NHEAT;
        auto& R = zolt::RUNCTL;
        R.NUMNP = NUMNP, R.NCONT = NCONT, R.NMAT = NMAT, R.MBAND = model.mband(), R.NSTEP = model.NSTEP;
        R.NREFORM = model.NREFORM, R.DT = model.DT, R.NTEMP = NTEMP, R.NTROWS = 2, R.NTFROWS = 0;
        R.IRENUM = model.jnt.empty() ? 0 : 1;
        R.NHEAT = NHEAT;
        zolt::SWITCHES.IPLANE = model.IPLANE;
        zolt::SWITCHES.ISCHEME = model.ISCHEME;
        zolt::ITCTL.MAXITER = model.MAXITER, zolt::ITCTL.TOLER = 1e-6, zolt::ITCTL.RELAX = 1.0;
        zolt::OUTLST.NTIME = static_cast<std::int32_t>(model.times.size());
        for (std::size_t k = 0; k < model.times.size(); ++k) zolt::OUTLST.TIME(k + 1) = model.times[k];
        zolt::OUTLST.N_HPRT = static_cast<std::int32_t>(model.NHPRT.size());
        for (std::size_t k = 0; k < model.NHPRT.size(); ++k) zolt::OUTLST.NHPRT(k + 1) = model.NHPRT[k];
        zolt::OUTLST.N_HPM = static_cast<std::int32_t>(model.NHPM.size());
        for (std::size_t k = 0; k < model.NHPM.size(); ++k) zolt::OUTLST.NHPM(k + 1) = model.NHPM[k];
        zolt::OUTLST.NHSTEP = model.NHSTEP;
        zolt::PHASE.NPC = model.NPC, zolt::PHASE.TTH1 = model.TTH1, zolt::PHASE.TTH2 = model.TTH2;
        main_.IBATCH = -12;
        main_.NEQ = NUMNP;
        main_.NTIMF = 1;

        zolt::PlanCounts counts;
        counts.layout = zolt::edition2d::ELEMENT_LAYOUT;
        counts.NUMNP = NUMNP, counts.NCONT = NCONT, counts.NMAT = NMAT, counts.NTIMF = 1, counts.NTROWS = 2;
        counts.NTEMP = NTEMP, counts.NHEAT = NHEAT, counts.MBAND = R.MBAND, counts.NPC = model.NPC, counts.IRENUM = R.IRENUM;
        allocate_tables(counts, tables_);

        auto& m = tables_;
        for (std::int32_t n = 1; n <= NUMNP; ++n) {
            m.X(n) = model.nodes[n - 1][0];
            m.Y(n) = model.nodes[n - 1][1];
            m.T(n) = model.T0.empty() ? 0.0 : model.T0[n - 1];
            m.JNP(n) = n;
            if (R.IRENUM == 1) m.JNT(n) = model.jnt[n - 1];
        }
        for (const auto& [node, temperature] : model.held) {
            m.ID(node) = 1;
            m.IDF(node) = 1;
            m.CF(node) = temperature;
        }
        for (std::int32_t e = 1; e <= NCONT; ++e) {
            for (int r = 1; r <= 5; ++r) m.IX(r, e) = model.elements[e - 1][r - 1];
            zolt::NELTP(e) = model.state.empty() ? 1 : model.state[e - 1];
            m.IH(e) = model.IH.empty() ? 0 : model.IH[e - 1];
        }
        for (std::int32_t k = 1; k <= NMAT; ++k) {
            m.XCON(k) = model.materials[k - 1].k;
            m.SPH(k) = model.materials[k - 1].c;
            m.RO(k) = model.materials[k - 1].rho;
            m.HLAT(3, k) = model.materials[k - 1].report_interval;
        }
        // Function 1 is 1 at all times; a held node's CF is its temperature.
        m.TIF(1, 1) = 0.0, m.TIF(2, 1) = 1.0, m.TIF(1, 2) = 1e30, m.TIF(2, 2) = 1.0;
        store_by_couplings(counts, tables_);

        for (const auto& [unit, name] : std::vector<std::pair<int, std::string>>{
                 {zolt::IU_ELTEMP, "ELTEMP.DAT"}, {zolt::IU_DISPLT, "DISPLT.DAT"}, {zolt::IU_THSTR, "THSTR.DAT"},
                 {zolt::IU_THDIS, "THDIS.DAT"}, {zolt::IU_THPWD, "THPWD.DAT"}, {zolt::IU_CONTSS, "CONTSS.DAT"}})
            platform::open_channel(unit, name, platform::OpenMode::New);
        platform::set_wall_clock_source([] { return platform::WallClock{10, 0, 0, 0}; });
        zolt::start_clock();
    }
    ~PlaneRun() {
        platform::set_wall_clock_source({});
        platform::close_all_channels();
        zolt::reset_work_arrays();
        zolt::reset_run_data();
    }

    void run() {
        zolt::edition2d::SOLVE(main_, tables_);
        platform::close_all_channels();
    }
    const zolt::ModelTables& tables() const { return tables_; }
    double T(std::int32_t n) const { return tables_.T(n); }
    // A result file of the run (working directory, or "../" for the project).
    std::string file(const std::string& name) const { return testsupport::read_file(dir_.work() / name); }
    const testsupport::TempRun& dir() const { return dir_; }

private:
    testsupport::TempRun dir_;
    zolt::MainValues main_;
    zolt::ModelTables tables_;
};

}  // namespace planetest
