#include "solver/solve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/io.h"
#include "solver/core/band_solver.h"
#include "solver/run_data.h"
#include "solver/status_files.h"
#include "solver/core/constants.h"
#include "solver/core/element_matrices.h"
#include "solver/edition2d/element_library.h"
#include "solver/edition2d/solve.h"
#include "solver/edition2d/zoltt2w.h"
#include "solver/work_arrays.h"
#include "tests/solver/plane_model.h"
#include "tests/support/temp_run.h"

namespace {

using zolt::PassRecord;

// The control values of one loop run.
struct Control {
    std::int32_t NSTEP = 3, MAXITER = 1, NREFORM = 1, IDT = 0, ISCHEME = 0, IRANGE = 0, IBATCH = -12;
    double DT = 1.0, TOLER = 0.001, RELAX = 1.0, T0 = 1.0;
    std::vector<std::pair<double, double>> ranges;
    std::vector<double> times;      // output times
    std::vector<std::int32_t> NHPRT, NHPM;
    std::int32_t NHSTEP = 1;
    std::string deck_steps;         // the DT_REC records after the model
    bool cube = false;              // the element is an active unit cube (unit square when plane)
    std::vector<double> T_start;    // initial temperatures of the nodes
    bool plane = false;             // the 2D edition: four nodes, one quadrilateral
};

// The two editions every schedule test runs.
constexpr bool kEditions[] = {false, true};
const char* edition_name(bool plane) { return plane ? "2D edition" : "3D edition"; }

// A model of eight nodes and one element (3D), or four nodes and one
// quadrilateral (2D, plane).  Without `cube` the element is inactive and
// there is no band: every equation keeps its temperature, so the tests
// steer convergence by the initial temperature (0: the relative test never
// decides; else it accepts at once).  With `cube` the element is an active
// insulated unit cube (unit square) of unit properties.
class LoopRun {
public:
    explicit LoopRun(const Control& c) : plane_(c.plane) {
        zolt::reset_run_data();
        zolt::reset_work_arrays();
        const std::int32_t nodes = c.plane ? 4 : 8;
        zolt::RUNCTL.NUMNP = nodes;
        zolt::RUNCTL.NCONT = 1;
        zolt::RUNCTL.NMAT = 1;
        zolt::SWITCHES.IPLANE = 1;
        const std::int32_t mband = c.cube ? nodes : 0;
        zolt::RUNCTL.MBAND = mband;
        zolt::RUNCTL.NSTEP = c.NSTEP;
        zolt::RUNCTL.NREFORM = c.NREFORM;
        zolt::RUNCTL.DT = c.DT;
        zolt::SWITCHES.IDT = c.IDT;
        zolt::SWITCHES.ISCHEME = c.ISCHEME;
        zolt::ITCTL.MAXITER = c.MAXITER;
        zolt::ITCTL.TOLER = c.TOLER;
        zolt::ITCTL.RELAX = c.RELAX;
        zolt::ITCTL.IRANGE = c.IRANGE;
        zolt::ITCTL.NRANGE = static_cast<std::int32_t>(c.ranges.size());
        for (std::size_t k = 0; k < c.ranges.size(); ++k) {
            zolt::ITCTL.SRANGE(1, k + 1) = c.ranges[k].first;
            zolt::ITCTL.SRANGE(2, k + 1) = c.ranges[k].second;
        }
        zolt::OUTLST.NTIME = static_cast<std::int32_t>(c.times.size());
        for (std::size_t k = 0; k < c.times.size(); ++k) zolt::OUTLST.TIME(k + 1) = c.times[k];
        zolt::OUTLST.N_HPRT = static_cast<std::int32_t>(c.NHPRT.size());
        for (std::size_t k = 0; k < c.NHPRT.size(); ++k) zolt::OUTLST.NHPRT(k + 1) = c.NHPRT[k];
        zolt::OUTLST.N_HPM = static_cast<std::int32_t>(c.NHPM.size());
        for (std::size_t k = 0; k < c.NHPM.size(); ++k) zolt::OUTLST.NHPM(k + 1) = c.NHPM[k];
        zolt::OUTLST.NHSTEP = c.NHSTEP;
        main_.IBATCH = c.IBATCH;
        main_.NEQ = nodes;

        zolt::PlanCounts counts;
        counts.layout = c.plane ? zolt::edition2d::ELEMENT_LAYOUT : zolt::edition3d::ELEMENT_LAYOUT;
        counts.NUMNP = nodes;
        counts.NCONT = 1;
        counts.NMAT = 1;
        counts.MBAND = mband;
        planetest::allocate_tables(counts, tables_);
        for (int i = 1; i <= nodes; ++i) tables_.T(i) = c.T_start.empty() ? c.T0 : c.T_start[i - 1];
        zolt::NELTP(1) = -1;
        if (c.cube && c.plane) {
            // slots 1-2 on the top side, 3-4 below them, counted anticlockwise
            const double corner[4][2] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
            for (int i = 1; i <= 4; ++i) {
                tables_.X(i) = corner[i - 1][0], tables_.Y(i) = corner[i - 1][1];
                tables_.IX(i, 1) = i;
            }
            tables_.IX(5, 1) = 1;
            tables_.XCON(1) = 1.0, tables_.SPH(1) = 1.0, tables_.RO(1) = 1.0;
            zolt::NELTP(1) = 1;
        } else if (c.cube) {
            // slots 1-4 on the top face, 5-8 below them, counted clockwise
            const double corner[8][3] = {{1, 1, 1}, {0, 1, 1}, {0, 0, 1}, {1, 0, 1},
                                         {1, 1, 0}, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}};
            for (int i = 1; i <= 8; ++i) {
                tables_.X(i) = corner[i - 1][0], tables_.Y(i) = corner[i - 1][1], tables_.Z(i) = corner[i - 1][2];
                tables_.IX(i, 1) = i;
            }
            tables_.IX(9, 1) = 1;
            tables_.XCON(1) = 1.0, tables_.SPH(1) = 1.0, tables_.RO(1) = 1.0;
            zolt::NELTP(1) = 1;
        }
        planetest::store_by_couplings(counts, tables_);

        dir_.write(dir_.work() / "ZOT3IP.DAT", c.deck_steps);
        platform::open_channel(zolt::IU_DECK, "ZOT3IP.DAT", platform::OpenMode::Old);
        for (int unit : {zolt::IU_ELTEMP, zolt::IU_DISPLT, zolt::IU_THSTR, zolt::IU_THDIS, zolt::IU_THPWD,
                         zolt::IU_CONTSS})
            platform::open_channel(unit, "UNIT" + std::to_string(unit) + ".DAT", platform::OpenMode::New);
        platform::set_wall_clock_source([] { return platform::WallClock{10, 0, 0, 0}; });
        zolt::start_clock();
        zolt::set_pass_observer([this](const PassRecord& r) { passes.push_back(r); });
    }
    ~LoopRun() {
        zolt::set_pass_observer({});
        platform::set_wall_clock_source({});
        platform::close_all_channels();
        zolt::reset_work_arrays();
        zolt::reset_run_data();
    }

    void run() {
        if (plane_) {
            zolt::edition2d::SOLVE(main_, tables_);
        } else {
            zolt::edition3d::SOLVE(main_, tables_);
        }
    }
    const zolt::ModelTables& tables() const { return tables_; }
    const testsupport::TempRun& dir() const { return dir_; }

    std::vector<PassRecord> passes;

private:
    bool plane_;
    testsupport::TempRun dir_;
    zolt::MainValues main_;
    zolt::ModelTables tables_;
};

// Passes per step, indexed by NNN - 1.
std::vector<int> passes_per_step(const std::vector<PassRecord>& passes) {
    std::vector<int> count;
    for (const PassRecord& p : passes) {
        if (static_cast<int>(count.size()) < p.NNN) count.resize(p.NNN, 0);
        ++count[p.NNN - 1];
    }
    return count;
}

struct Expected {
    std::int32_t NNN, ITER;
    double TNOW, DT;
    std::int32_t IFORM;
};

// The loop's state machine: pass count, new steps, time, time-step reads and
// re-forming, for the cases that decide how a step ends.
TEST(TimeStepLoop, StateMachine) {
    struct Case {
        const char* name;
        Control control;
        std::vector<Expected> expected;
    };
    std::vector<Case> cases;
    {
        Case c{"one pass per step, a time step read at every step", {}, {}};
        c.control.NSTEP = 3, c.control.IDT = 1, c.control.deck_steps = "2.0\n4.0\n8.0\n";
        c.expected = {{1, 1, 1.0, 2.0, 1}, {2, 1, 3.0, 4.0, 1}, {3, 1, 7.0, 4.0, 1}};
        cases.push_back(c);
    }
    {
        Case c{"never converging: MAXITER passes, one read after the first pass", {}, {}};
        c.control.NSTEP = 2, c.control.MAXITER = 3, c.control.NREFORM = 2, c.control.IDT = 1;
        c.control.T0 = 0.0, c.control.deck_steps = "0.5\n0.25\n";
        c.expected = {{1, 1, 1.0, 0.5, 1}, {1, 2, 1.0, 0.5, 0}, {1, 3, 1.0, 0.5, 1}, {2, 1, 1.5, 0.5, 0}};
        cases.push_back(c);
    }
    {
        Case c{"accepted by the convergence test at the second pass: two reads", {}, {}};
        c.control.NSTEP = 2, c.control.MAXITER = 5, c.control.IDT = 1;
        c.control.deck_steps = "0.5\n0.25\n0.125\n";
        c.expected = {{1, 1, 1.0, 0.5, 1}, {1, 2, 1.0, 0.25, 1}, {2, 1, 1.25, 0.25, 1}};
        cases.push_back(c);
    }
    {
        Case c{"end of the deck keeps the last time step", {}, {}};
        c.control.NSTEP = 4, c.control.IDT = 1, c.control.deck_steps = "2.0\n";
        c.expected = {{1, 1, 1.0, 2.0, 1}, {2, 1, 3.0, 2.0, 1}, {3, 1, 5.0, 2.0, 1}, {4, 1, 7.0, 2.0, 1}};
        cases.push_back(c);
    }
    {
        Case c{"a record that does not read keeps the time step", {}, {}};
        c.control.NSTEP = 3, c.control.IDT = 1, c.control.deck_steps = "abc\n3.0\n";
        c.expected = {{1, 1, 1.0, 1.0, 1}, {2, 1, 2.0, 3.0, 1}, {3, 1, 5.0, 3.0, 1}};
        cases.push_back(c);
    }
    {
        Case c{"constant time step: IDT 0 reads nothing", {}, {}};
        c.control.NSTEP = 2, c.control.NREFORM = 2, c.control.deck_steps = "9.0\n";
        c.expected = {{1, 1, 1.0, 1.0, 1}, {2, 1, 2.0, 1.0, 0}};
        cases.push_back(c);
    }
    for (const bool plane : kEditions)
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(edition_name(plane));
        c.control.plane = plane;
        LoopRun run(c.control);
        run.run();
        ASSERT_EQ(run.passes.size(), c.expected.size());
        for (std::size_t k = 0; k < c.expected.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "pass " << k + 1);
            const PassRecord& p = run.passes[k];
            const Expected& e = c.expected[k];
            EXPECT_EQ(p.NNN, e.NNN);
            EXPECT_EQ(p.ITER, e.ITER);
            EXPECT_DOUBLE_EQ(p.TNOW, e.TNOW);
            EXPECT_DOUBLE_EQ(p.DT, e.DT);
            EXPECT_EQ(p.IFORM, e.IFORM);
        }
    }
}

// Iteration ranges: inside the step range (5, 8) a step iterates to
// MAXITER passes, outside it the second pass is accepted, the last step
// makes one pass.
TEST(TimeStepLoop, StepRangesDecideThePassesPerStep) {
    for (const bool plane : kEditions) {
        SCOPED_TRACE(edition_name(plane));
        Control c;
        c.NSTEP = 10, c.MAXITER = 10, c.IRANGE = 1, c.T0 = 0.0, c.plane = plane;
        c.ranges = {{5.0, 8.9}};
        LoopRun run(c);
        run.run();
        EXPECT_EQ(passes_per_step(run.passes), (std::vector<int>{2, 2, 2, 2, 10, 10, 10, 10, 2, 1}));
    }
}

// A time step read at every hundredth time-step event; after the end of the
// deck no further record is read.
TEST(TimeStepLoop, EveryHundredthEventReadsATimeStep) {
    for (const bool plane : kEditions) {
        SCOPED_TRACE(edition_name(plane));
        Control c;
        c.NSTEP = 250, c.IDT = -1, c.deck_steps = "2.0\n", c.plane = plane;
        LoopRun run(c);
        run.run();
        ASSERT_EQ(run.passes.size(), 250u);
        EXPECT_DOUBLE_EQ(run.passes[99].TNOW, 100.0);
        EXPECT_DOUBLE_EQ(run.passes[100].TNOW, 102.0);
        EXPECT_DOUBLE_EQ(run.passes[249].TNOW, 400.0);
    }
}

// Nodes without a pivot (here every node: the model has no band) keep their
// temperatures exactly, whatever the relaxation.
TEST(TimeStepLoop, EquationsWithoutPivotKeepTheirTemperature) {
    for (const bool plane : kEditions) {
        SCOPED_TRACE(edition_name(plane));
        Control c;
        c.NSTEP = 3, c.T0 = 0.1, c.RELAX = 0.7, c.plane = plane;
        LoopRun run(c);
        run.run();
        for (int i = 1; i <= (plane ? 4 : 8); ++i) {
            EXPECT_EQ(run.tables().T(i), 0.1);
            EXPECT_EQ(run.tables().T_OLD(i), 0.1);
        }
    }
}

// An insulated unit cube, top warm and bottom cold: the temperature is the
// mean plus a mode linear in z, phi = 2z - 1, for which grad phi . grad phi
// integrates to 4 and phi^2 to 1/3, so K phi = 12 C phi.  The mean stays
// (heat is kept) and the mode's amplitude a follows the scheme:
// two-level a_n = a_(n-1) / (1 + 12 DT); three-level, after a two-level
// first step, (1/(2 DT) + 4) a_(n+1) = -4 a_n + (1/(2 DT) - 4) a_(n-1).
// The unit square of the 2D edition, top warm and bottom cold, has the same
// mode phi = 2y - 1 with the same integrals, so the same recursion.
TEST(TimeStepLoop, InsulatedCubeKeepsItsHeatAndDecaysByTheScheme) {
    const double dt = 0.05;
    for (const bool plane : kEditions)
    for (std::int32_t scheme : {0, 1}) {
        SCOPED_TRACE(scheme == 1 ? "three-level" : "two-level");
        SCOPED_TRACE(edition_name(plane));
        const int nodes = plane ? 4 : 8;
        Control c;
        c.cube = true, c.ISCHEME = scheme, c.NSTEP = 10, c.DT = dt, c.plane = plane;
        c.T_start = plane ? std::vector<double>{10, 10, 0, 0} : std::vector<double>{10, 10, 10, 10, 0, 0, 0, 0};
        LoopRun run(c);
        run.run();
        std::vector<double> amplitude = {5.0, 5.0 / (1.0 + 12.0 * dt)};
        while (amplitude.size() <= 10) {
            const std::size_t n = amplitude.size();
            amplitude.push_back(scheme == 0 ? amplitude[n - 1] / (1.0 + 12.0 * dt)
                                            : (-4.0 * amplitude[n - 1] + (0.5 / dt - 4.0) * amplitude[n - 2]) /
                                                  (0.5 / dt + 4.0));
        }
        double sum = 0.0;
        for (int i = 1; i <= nodes; ++i) sum += run.tables().T(i);
        EXPECT_NEAR(sum / nodes, 5.0, 1e-12);
        for (int i = 1; i <= nodes; ++i) {
            const double expected = 5.0 + (i <= nodes / 2 ? 1.0 : -1.0) * amplitude[10];
            EXPECT_NEAR(run.tables().T(i), expected, 1e-5 * std::fabs(amplitude[10])) << "node " << i;
        }
        EXPECT_NEAR(run.tables().VOL(1), 1.0, 1e-6);
    }
}

// A re-forming pass whose matrix equals the one A was factored from keeps
// the factors; the temperatures are the same to the bit as when every
// re-forming pass factors, and only the factorisations differ.
TEST(TimeStepLoop, ReFormingPassKeepsTheFactorsOfAnEqualMatrix) {
    struct Case {
        const char* name;
        Control control;
        std::vector<bool> factored;  // per pass, with the factors kept where they can be
    };
    std::vector<Case> cases;
    {
        Case c{"constant step: one factorisation", {}, {}};
        c.control.NSTEP = 5;
        c.factored = {true, false, false, false, false};
        cases.push_back(c);
    }
    {
        Case c{"a new step length factors again", {}, {}};
        c.control.NSTEP = 5, c.control.IDT = 1, c.control.DT = 0.5;
        c.control.deck_steps = "0.5\n0.25\n0.25\n0.5\n";
        c.factored = {true, false, true, false, true};
        cases.push_back(c);
    }
    {
        Case c{"every second pass re-forms", {}, {}};
        c.control.NSTEP = 5, c.control.NREFORM = 2;
        c.factored = {true, false, false, false, false};
        cases.push_back(c);
    }
    {
        Case c{"three-level: factored at every re-forming pass", {}, {}};
        c.control.NSTEP = 4, c.control.ISCHEME = 1;
        c.factored = {true, true, true, true};
        cases.push_back(c);
    }
    {
        Case c{"passes of a step", {}, {}};
        c.control.NSTEP = 3, c.control.MAXITER = 2, c.control.IRANGE = 1;
        c.control.ranges = {{1.0, 3.0}};
        c.control.TOLER = -1e30;
        c.factored = {true, false, false, false, false};  // two passes a step, one of the last
        cases.push_back(c);
    }
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.control.cube = true;
        c.control.T_start = {10, 10, 10, 10, 0, 0, 0, 0};
        std::vector<std::vector<double>> temperatures;
        std::vector<std::vector<PassRecord>> records;
        for (bool reuse : {true, false}) {
            zolt::set_factor_reuse(reuse);
            LoopRun run(c.control);
            run.run();
            std::vector<double> T;
            for (int i = 1; i <= 8; ++i) T.push_back(run.tables().T(i));
            temperatures.push_back(T);
            records.push_back(run.passes);
        }
        zolt::set_factor_reuse(true);
        ASSERT_EQ(records[0].size(), c.factored.size());
        ASSERT_EQ(records[1].size(), c.factored.size());
        for (std::size_t k = 0; k < c.factored.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "pass " << k + 1);
            const PassRecord& kept = records[0][k];
            const PassRecord& every = records[1][k];
            EXPECT_EQ(kept.factored, c.factored[k]);
            EXPECT_EQ(every.factored, every.IFORM == 1);
            EXPECT_EQ(kept.IFORM, every.IFORM);
            EXPECT_EQ(kept.NNN, every.NNN);
            EXPECT_EQ(kept.ITER, every.ITER);
            EXPECT_EQ(kept.TNOW, every.TNOW);
        }
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(std::memcmp(&temperatures[0][i], &temperatures[1][i], sizeof(double)), 0) << "node " << i + 1;
        }
        EXPECT_NE(temperatures[0][0], temperatures[0][7]);
    }
}

// Which passes write the element and node results and the histories.
TEST(TimeStepLoop, OutputSchedules) {
    struct Case {
        const char* name;
        Control control;
        std::vector<int> element_results, element_history, node_history;  // steps (NNN)
    };
    std::vector<Case> cases;
    {
        Case c{"output times met by the first two steps", {}, {1, 2}, {}, {}};
        c.control.NSTEP = 3, c.control.DT = 0.5, c.control.times = {0.5, 1.0};
        cases.push_back(c);
    }
    {
        Case c{"a time no step meets does not hold back the next", {}, {3}, {}, {}};
        c.control.NSTEP = 4, c.control.DT = 0.5, c.control.times = {0.75, 1.5};
        cases.push_back(c);
    }
    {
        Case c{"times within the single-precision tolerance", {}, {1, 2}, {}, {}};
        c.control.NSTEP = 3, c.control.DT = 1.0, c.control.times = {1.00009, 1.99981};
        cases.push_back(c);
    }
    {
        Case c{"history interval 3 with one pass per step", {}, {}, {1, 4, 7}, {3, 6, 9}};
        c.control.NSTEP = 9, c.control.NHSTEP = 3, c.control.NHPRT = {1}, c.control.NHPM = {1};
        cases.push_back(c);
    }
    {
        Case c{"history interval 2 with two passes per step", {}, {}, {1, 2, 3, 4, 5}, {}};
        c.control.NSTEP = 5, c.control.MAXITER = 2, c.control.IRANGE = 1, c.control.NHSTEP = 2;
        c.control.NHPRT = {1}, c.control.NHPM = {1};
        cases.push_back(c);
    }
    for (const bool plane : kEditions)
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(edition_name(plane));
        c.control.plane = plane;
        LoopRun run(c.control);
        run.run();
        std::vector<int> element_results, node_results, element_history, node_history;
        for (const PassRecord& p : run.passes) {
            if (p.element_results) element_results.push_back(p.NNN);
            if (p.node_results) node_results.push_back(p.NNN);
            if (p.element_history) element_history.push_back(p.NNN);
            if (p.node_history) node_history.push_back(p.NNN);
        }
        EXPECT_EQ(element_results, c.element_results);
        EXPECT_EQ(node_results, c.element_results);
        EXPECT_EQ(element_history, c.element_history);
        EXPECT_EQ(node_history, c.node_history);
    }
}

// The element-history walk: listed numbers in ascending order are met; one
// that is not larger than those before it is skipped and the rest still come.
TEST(TimeStepLoop, HistoryElementWalk) {
    struct Case {
        std::vector<std::int32_t> listed, met;
    };
    const Case cases[] = {
        {{1, 3, 5}, {1, 3, 5}},
        {{2, 2, 4}, {2, 4}},
        {{3, 1, 4}, {3, 4}},
        {{2, 9, 3}, {2}},     // 9 lies beyond NCONT 5: nothing after it can be met
        {{0, 2}, {2}},
        {{}, {}},
    };
    zolt::reset_run_data();
    for (const Case& c : cases) {
        zolt::OUTLST.N_HPRT = static_cast<std::int32_t>(c.listed.size());
        for (std::size_t k = 0; k < c.listed.size(); ++k) zolt::OUTLST.NHPRT(k + 1) = c.listed[k];
        EXPECT_EQ(zolt::HISTORY_ELEMENTS(5), c.met);
    }
    zolt::reset_run_data();
}

// The iteration ranges by step number (bounds truncated) and by time.
TEST(TimeStepLoop, CkrangeTable) {
    struct Case {
        std::int32_t IRANGE;
        std::vector<std::pair<double, double>> ranges;
        std::int32_t step;
        double time;
        std::int32_t IOUT;
    };
    const Case cases[] = {
        {0, {{1, 9}}, 5, 0.0, 0},
        {1, {{5, 8}}, 5, 0.0, 0},
        {1, {{5, 8}}, 8, 0.0, 0},
        {1, {{5, 8}}, 9, 0.0, 1},
        {1, {{5.9, 8.9}}, 8, 0.0, 0},
        {1, {{1, 2}, {6, 7}}, 6, 0.0, 0},
        {1, {}, 6, 0.0, 1},
        {1, {{1e30, 2e30}}, 6, 0.0, 1},
        {2, {{0.5, 1.5}}, 3, 1.5, 0},
        {2, {{0.5, 1.5}}, 3, 1.6, 1},
        {3, {{0, 100}}, 3, 1.0, 1},
    };
    zolt::reset_run_data();
    for (const Case& c : cases) {
        zolt::ITCTL.IRANGE = c.IRANGE;
        zolt::ITCTL.NRANGE = static_cast<std::int32_t>(c.ranges.size());
        for (std::size_t k = 0; k < c.ranges.size(); ++k) {
            zolt::ITCTL.SRANGE(1, k + 1) = c.ranges[k].first;
            zolt::ITCTL.SRANGE(2, k + 1) = c.ranges[k].second;
        }
        std::int32_t IOUT = -1;
        zolt::CKRANGE(c.step, c.time, IOUT);
        EXPECT_EQ(IOUT, c.IOUT) << "IRANGE " << c.IRANGE << " step " << c.step << " time " << c.time;
    }
    zolt::reset_run_data();
}

// The convergence test: relative norm, largest change, the node list, no
// decision on a vanishing norm, none with MAXIT 1.
TEST(TimeStepLoop, ConvckTable) {
    struct Case {
        std::vector<double> T, T_OLD;
        std::int32_t MAXIT;
        double TOL;
        bool listed_only;
        std::int32_t ICONV;
    };
    const Case cases[] = {
        {{3, 4}, {3, 4}, 5, 1e-3, false, 1},
        {{3, 4}, {3, 4.01}, 5, 1e-3, false, 0},   // 0.01 / 5 = 2e-3
        {{3, 4}, {3, 4.004}, 5, 1e-3, false, 1},  // 0.004 / 5 = 8e-4
        {{0, 0}, {1, 1}, 5, 1e-3, false, 0},      // no norm: no decision
        {{3, 4}, {3, 4}, 1, 1e-3, false, 0},
        {{3, 4}, {3.5, 4}, 5, -0.5, false, 1},
        {{3, 4}, {3.6, 4}, 5, -0.5, false, 0},
        {{3, 4}, {3, 9}, 5, -0.5, true, 1},       // node 2 not in the list
        {{3, 4}, {3, 4}, 5, 0.0, false, 1},
    };
    zolt::reset_run_data();
    for (const Case& c : cases) {
        std::vector<double> T = c.T, T_OLD = c.T_OLD;
        zolt::ITCTL.INODCK = c.listed_only ? 1 : 0;
        zolt::ITCTL.NRLIST(1) = 1;
        zolt::ITCTL.NRLIST(2) = 0;
        std::int32_t ICONV = -1;
        zolt::CONVCK(2, platform::View1<double>(T.data(), 2, "T"), platform::View1<double>(T_OLD.data(), 2, "T_OLD"),
                     2, c.MAXIT, c.TOL, ICONV);
        EXPECT_EQ(ICONV, c.ICONV) << "T_OLD(2) " << c.T_OLD[1] << " TOL " << c.TOL;
    }
    zolt::reset_run_data();
}

// The trace line of a relative-norm test names the ratio as the edition
// does; the largest-change test has one line for both.
TEST(TimeStepLoop, ConvckTraceLineNamesTheEditionsRatio) {
    struct Case {
        const zolt::Edition* edition;
        double TOL;
        const char* line;
    };
    const Case cases[] = {
        {&zolt::edition3d::EDITION_3D, 1e-3, " ITERATION NO. =     2 RATIO (DT/T) =  0.20000E-02"},
        {&zolt::edition2d::EDITION_2D, 1e-3, " ITERATION NO. =     2 RATIO (DT/H) =  0.20000E-02"},
        {&zolt::edition2d::EDITION_2D, -0.5, " ITERATION NO. =     2 T_New - T_Old =  0.10000E-01"},
    };
    for (const Case& c : cases) {
        zolt::reset_run_data();
        const zolt::Edition* const kept = zolt::EDITION;
        zolt::EDITION = c.edition;
        std::vector<double> T{3, 4}, T_OLD{3, 4.01};
        std::int32_t ICONV = -1;
        zolt::CONVCK(2, platform::View1<double>(T.data(), 2, "T"), platform::View1<double>(T_OLD.data(), 2, "T_OLD"),
                     2, 5, c.TOL, ICONV);
        zolt::EDITION = kept;
        EXPECT_EQ(zolt::DEBUGC.TGLINE, c.line);
    }
    zolt::reset_run_data();
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// Progress lines on the console and ZOLTTIME.DAT for the run options.
TEST(TimeStepLoop, ProgressLines) {
    struct Case {
        std::int32_t IBATCH, NSTEP;
        std::size_t count;
        const char* first;
        const char* last;
        const char* progress_file;  // last ZOLTTIME.DAT record, "" none
    };
    const Case cases[] = {
        {0, 101, 11, " FINISHED    1.98%  AT STEP #     1  : ELAPSED TIME =     0.00 (MIN)",
         " FINISHED  100.00%  AT STEP #   100  : ELAPSED TIME =     0.00 (MIN)",
         "      100.0             100                0.00"},
        {-11, 101, 10, " FINISHED  10%  AT STEP #    11  : ELAPSED TIME =     0.00 (MIN)",
         " FINISHED 100%  AT STEP #   101  : ELAPSED TIME =     0.00 (MIN)",
         "      100.0             101                0.00"},
        {-11, 21, 0, "", "", ""},
        {-12, 101, 0, "", "", ""},
    };
    for (const bool plane : kEditions)
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "IBATCH " << c.IBATCH << " NSTEP " << c.NSTEP);
        SCOPED_TRACE(edition_name(plane));
        Control control;
        control.IBATCH = c.IBATCH, control.NSTEP = c.NSTEP, control.plane = plane;
        LoopRun run(control);
        testing::internal::CaptureStdout();
        run.run();
        std::cout.flush();
        std::fflush(stdout);
        const std::vector<std::string> lines = lines_of(testing::internal::GetCapturedStdout());
        ASSERT_EQ(lines.size(), c.count);
        if (c.count > 0) {
            EXPECT_EQ(lines.front(), c.first);
            EXPECT_EQ(lines.back(), c.last);
        }
        const std::string progress = testsupport::read_file(run.dir().data_dir() / "ZOLTTIME.DAT");
        EXPECT_EQ(progress.empty() ? std::string() : lines_of(progress).front(), c.progress_file);
    }
}

// The two-level and three-level schemes on a small band: the system they
// leave is (C/DT + K) T_new = F + (C/DT) T, and
// (C/DTS + K/3) T_new = F - (K/3) T + (C/DTS - K/3) T_OLD, with 1/3 the
// single-precision third and the K/3 of the matrices formed as
// (K x (-1/3)) x (-3) x (1/3), rounding and all.
TEST(TimeStepLoop, IntegrationSchemesOnASmallBand) {
    const std::int32_t neq = 4, mband = 2;
    const double K[4][2] = {{2, -1}, {2, -1}, {2, -1}, {1, 0}};
    const double C[4][2] = {{4, 1}, {4, 1}, {4, 1}, {2, 0}};
    const std::vector<double> F = {1, 0, 0, 2}, T = {10, 11, 12, 13}, T_OLD = {9, 10, 11, 12};
    const double third = zolt::ONE_THIRD;
    auto full = [](const double band[4][2], int i, int j) {
        if (i > j) std::swap(i, j);
        return j - i < 2 ? band[i][j - i] : 0.0;
    };
    auto k_third = [&](double k) { return k * -third * -3.0 * third; };
    for (bool three_level : {false, true}) {
        SCOPED_TRACE(three_level ? "three-level" : "two-level");
        const double DT = 0.5, DTS = 0.5 + 0.25;
        const zolt::StoredCouplings couplings = zolt::whole_band_couplings(neq, mband);
        std::vector<double> a(neq * mband), b(couplings.count()), q = F, t = T, t_old = T_OLD, keep(neq, 0.0);
        zolt::BandView A(a.data(), neq, mband, "A"), B(b.data(), neq, mband, "B", &couplings);
        for (int i = 0; i < neq; ++i)
            for (int k = 0; k < mband; ++k) {
                a[i * mband + k] = K[i][k];
                if (i + k < neq) B(i + 1, k + 1) = C[i][k];
            }
        zolt::INTEGRATION_SCHEME(three_level, 1, DT, DTS, A, B, platform::View1<double>(q.data(), neq, "Q"),
                                 platform::View1<double>(t.data(), neq, "T"),
                                 platform::View1<double>(t_old.data(), neq, "T_OLD"), neq, mband);
        for (int i = 0; i < neq; ++i) {
            double rhs = F[i];
            for (int j = 0; j < neq; ++j) {
                rhs += three_level ? full(K, i, j) * -third * T[j] + (full(C, i, j) / DTS - k_third(full(K, i, j))) * T_OLD[j]
                                   : full(C, i, j) / DT * T[j];
            }
            EXPECT_NEAR(q[i], rhs, 1e-12);
            for (int k = 0; k < mband && i + k < neq; ++k) {
                const double left = three_level ? C[i][k] / DTS + k_third(K[i][k]) : C[i][k] / DT + K[i][k];
                EXPECT_NEAR(A(i + 1, k + 1), left, 1e-12);
            }
        }
        // The pass then solves the system it was left with.
        std::vector<double> solution = q;
        zolt::TRIA(neq, mband, A);
        zolt::BACKS(neq, mband, A, platform::View1<double>(solution.data(), neq, "Q"),
                    platform::View1<double>(keep.data(), neq, "T"));
        for (int i = 0; i < neq; ++i) {
            double lhs = 0.0;
            for (int j = 0; j < neq; ++j) {
                const double left = three_level ? full(C, i, j) / DTS + k_third(full(K, i, j))
                                                : full(C, i, j) / DT + full(K, i, j);
                lhs += left * solution[j];
            }
            EXPECT_NEAR(lhs, q[i], 1e-12);
        }
    }
}

}  // namespace
