// Transient conduction in a bar, end to end: a solver deck of hexahedra (or
// the same bar cut into wedges, or renumbered) runs through ZoltT3i, and the
// element temperatures of ELTEMP.DAT are checked against closed forms.
//
// The bar has a unit square cross-section and length L along z.  Insulated
// all round, it starts from T = cos(pi z / L).  That field is a mode of the
// continuous problem, T = cos(pi z / L) exp(-(pi/L)^2 t), and, on a uniform
// mesh, also a mode of the discrete one with the eigenvalue
// lambda_h = (6/h^2)(1 - cos(pi h/L))/(2 + cos(pi h/L)), so the amplitude
// after n steps is known exactly for both integration schemes.  Held at 1 at
// z = 0 from a start at 0 (insulated at z = L) it follows the Fourier series
// of that problem; held at 1 and 0 at its two ends it becomes linear.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "tests/solver/deck_builder.h"
#include "tests/support/temp_run.h"

namespace {

constexpr double PI = 3.141592653589793;
constexpr double L = 2.0;

// How the end z = 0 is held (the end z = L is insulated unless `steady`).
enum class EndHold {
    None,   // insulated; start from the cosine mode
    Step,   // 1 from the first step on, from a bar at 0
    Ramp,   // rising from 0 at t = 0 to 1 at t = RAMP_TIME, then 1
};
constexpr double RAMP_TIME = 0.4;

struct BarOptions {
    bool wedges = false;
    bool renumber = false;
    int scheme = 0;        // ISCHEME
    double dt = 0.05;
    double t_end = 0.8;    // time of the temperatures checked
    bool nonlinear = false;  // conductivity rising with temperature
    EndHold hold = EndHold::None;
    bool steady = false;   // also hold z = L at 0
    int nz = 20;           // elements (hexahedra) along the bar
    double conductivity = 1.0;
    int maxiter = 1;       // passes per step at most; every pass is tested
    // Time steps read from the deck at every time-step event (IDT 1), with
    // the step count and output time they give; none: every step is dt.
    std::vector<double> dts{};
    int nstep = 0;
    double output_time = 0.0;
    double h() const { return L / nz; }
};

// Node of corner c (0 (0,0), 1 (1,0), 2 (1,1), 3 (0,1)) at station k (z = k h).
int node_of(int k, int c) { return 4 * k + c + 1; }

decktest::TestDeck bar_deck(const BarOptions& o) {
    decktest::TestDeck deck;
    deck.title = "INSULATED BAR, COSINE MODE";
    deck.model.IELTEMP = 1;
    deck.model.INCORE = 1;
    const int steps = static_cast<int>(std::lround(o.t_end / o.dt));
    // The block written at the start of step n + 1 carries the time (n + 1) dt
    // and the temperatures after n steps.
    deck.step = {.NSTEP = steps + 2, .NREFORM = 1, .MAXITER = o.maxiter, .ISPARE = 0};
    deck.iter.TOLER = 1e-9;
    deck.time = {.ISCHEME = o.scheme, .IDT = 0, .TETA = 0.5, .DT = o.dt};
    deck.times = {(steps + 1) * o.dt};
    if (!o.dts.empty()) {
        deck.step.NSTEP = o.nstep;
        deck.time.IDT = 1;
        deck.dts = o.dts;
        deck.times = {o.output_time};
    }

    const int NZ = o.nz;
    const double H = o.h();
    const int numnp = 4 * (NZ + 1);
    std::vector<std::int32_t> solver_number(numnp + 1);
    std::iota(solver_number.begin(), solver_number.end(), 0);
    if (o.renumber) {
        std::mt19937 rng(3);
        std::shuffle(solver_number.begin() + 1, solver_number.end(), rng);
        deck.jnt.assign(solver_number.begin() + 1, solver_number.end());
    }
    deck.nodes.resize(numnp);
    const double corner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const bool held = o.hold != EndHold::None;
    for (int k = 0; k <= NZ; ++k) {
        for (int c = 0; c < 4; ++c) {
            const int n = solver_number[node_of(k, c)];
            solverdeck::NodeRec& node = deck.nodes[n - 1];
            node = {.N = n, .ID = 0, .IDF = 0, .X = corner[c][0], .Y = corner[c][1], .Z = k * H,
                    .T = held ? 0.0 : std::cos(PI * k * H / L), .CF = 0.0};
            // prescribed temperature CF x (time function 1)
            if (held && k == 0) node.ID = 1, node.IDF = 1, node.CF = 1.0;
            if (held && k == NZ && o.steady) node.ID = 1, node.IDF = 1, node.CF = 0.0;
        }
    }
    if (held) {
        deck.table.NTIMF = 1;
        deck.tif_rows = {{0.0, 1.0}, {1000.0, 1.0}};
        if (o.hold == EndHold::Ramp) deck.tif_rows = {{0.0, 0.0}, {RAMP_TIME, 1.0}, {1000.0, 1.0}};
    }
    auto element = [&](int number, std::array<int, 8> slots_c, int k) {
        solverdeck::ElementRec e;
        e.M = number;
        for (int s = 0; s < 8; ++s) {
            if (slots_c[s] < 0) continue;
            const int station = s < 4 ? k + 1 : k;  // slots 1-4 on the upper face
            e.I[s] = solver_number[node_of(station, slots_c[s])];
        }
        e.MATNO = 1;
        deck.elements.push_back(e);
    };
    for (int k = 0; k < NZ; ++k) {
        if (o.wedges) {
            element(2 * k + 1, {1, 3, 0, -1, 1, 3, 0, -1}, k);
            element(2 * k + 2, {2, 3, 1, -1, 2, 3, 1, -1}, k);
        } else {
            element(k + 1, {2, 3, 0, 1, 2, 3, 0, 1}, k);
        }
    }
    solverdeck::MaterialRec m{.M = 1, .MATFN = 0, .XCON = o.conductivity, .SPH = 1.0, .RO = 1.0, .HLAT = {}};
    if (o.nonlinear) {
        // conductivity 1 at T = -2 rising to 3 at T = 2, capacity 1
        m.MATFN = 1;
        deck.table.NTEMF = 1;
        deck.tfun_rows = {{-2.0, 1.0, 1.0}, {0.0, 2.0, 1.0}, {2.0, 3.0, 1.0}};
    }
    deck.materials = {m};
    return deck.complete();
}

// Runs the bar through ZoltT3i in `run`'s directories.
void run_bar_in(const testsupport::TempRun& run, const BarOptions& o) {
    bar_deck(o).write((run.work() / "ZOT3IP.DAT").string());
    const auto result = testsupport::run_program("ZoltT3i", run.work(), run.home());
    EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
    EXPECT_NE(testsupport::read_file(run.data_dir() / "ZOLTMS.DAT").find('0'), std::string::npos);
}

// Element mean temperatures of the (only) ELTEMP.DAT block.
std::map<int, double> run_bar(const BarOptions& o) {
    testsupport::TempRun run;
    run_bar_in(run, o);
    std::map<int, double> means;
    const auto lines = testsupport::lines_of(testsupport::read_file(run.project() / "ELTEMP.DAT"));
    bool in_block = false;
    for (const std::string& line : lines) {
        if (line.rfind(" NELNO", 0) == 0) {
            in_block = true;
            continue;
        }
        if (!in_block) continue;
        int element = 0, material = 0;
        double ttop = 0;
        if (std::sscanf(line.c_str(), "%d %d %lf", &element, &material, &ttop) != 3 || element < 0) break;
        means[element] = ttop;
    }
    EXPECT_FALSE(means.empty());
    return means;
}

constexpr double H = L / 20;  // the cosine-mode bars

double lambda_h() {
    const double c = std::cos(PI * H / L);
    return 6.0 / (H * H) * (1.0 - c) / (2.0 + c);
}

// Amplitude of the discrete mode after the run's steps.
double scheme_amplitude(int scheme, double dt, int steps) {
    const double lam = lambda_h();
    double before = 1.0, now = 1.0 / (1.0 + lam * dt);  // the first step is always two-level
    for (int n = 2; n <= steps; ++n) {
        const double next = scheme == 1 ? (-(lam / 3) * now + (1 / (2 * dt) - lam / 3) * before) / (1 / (2 * dt) + lam / 3)
                                        : now / (1.0 + lam * dt);
        before = now;
        now = next;
    }
    return now;
}

// Mean of cos(pi z / L) over the nodes of the elements of station k.
double mode_mean(int k) { return 0.5 * (std::cos(PI * k * H / L) + std::cos(PI * (k + 1) * H / L)); }

int station_of(int element, bool wedges) { return wedges ? (element - 1) / 2 : element - 1; }

// The relative error of the first element's amplitude against the
// semi-discrete solution exp(-lambda_h t).
double time_error(const std::map<int, double>& means, const BarOptions& o) {
    return means.at(1) / mode_mean(0) / std::exp(-lambda_h() * o.t_end) - 1.0;
}

// Repeated passes of a step refine that step: on this linear problem the
// second pass gives the first pass's temperatures again, so an iterated run
// follows the same recursion as a run of one pass per step.
TEST(BarConduction, EveryElementFollowsTheSchemesDiscreteMode) {
    for (int scheme : {0, 1}) {
        for (bool wedges : {false, true}) for (int maxiter : {1, 3}) {
            BarOptions o{.wedges = wedges, .scheme = scheme, .maxiter = maxiter};
            const auto means = run_bar(o);
            const int steps = static_cast<int>(std::lround(o.t_end / o.dt));
            const double amplitude = scheme_amplitude(scheme, o.dt, steps);
            ASSERT_EQ(means.size(), wedges ? 2u * o.nz : 1u * o.nz);
            for (const auto& [element, mean] : means) {
                // four significant digits in the file
                EXPECT_NEAR(mean, amplitude * mode_mean(station_of(element, wedges)), 6e-5)
                    << "scheme " << scheme << (wedges ? " wedges" : " hexahedra") << " MAXITER " << maxiter
                    << " element " << element;
            }
        }
    }
}

// The time error against the semi-discrete solution halves with DT for the
// two-level scheme and quarters for the three-level scheme; the continuous
// solution is met within the mesh's own error.
TEST(BarConduction, ErrorOrderInTheTimeStep) {
    for (int scheme : {0, 1}) {
        std::vector<double> errors;
        for (double dt : {0.1, 0.05, 0.025}) {
            BarOptions o{.scheme = scheme, .dt = dt};
            errors.push_back(std::abs(time_error(run_bar(o), o)));
        }
        const double order = scheme == 1 ? 4.0 : 2.0;
        for (int i = 0; i + 1 < 3; ++i) {
            EXPECT_NEAR(errors[i] / errors[i + 1], order, 0.25 * order) << "scheme " << scheme << " step " << i;
        }
    }
    BarOptions fine{.scheme = 1, .dt = 0.0125};
    const auto means = run_bar(fine);
    const double exact = mode_mean(0) * std::exp(-PI * PI / (L * L) * fine.t_end);
    EXPECT_NEAR(means.at(1), exact, 0.01 * exact);
}

// Held end, after a step: T = 1 - sum c_n sin(k_n z) exp(-k_n^2 t) with
// k_n = (2n+1) pi / 2L and c_n = 4/((2n+1) pi).  After a ramp of length r:
// Duhamel's integral of the step response, T = 1 - sum c_n sin(k_n z)
// exp(-k_n^2 t) (exp(k_n^2 r) - 1) / (k_n^2 r) for t >= r.
double held_end_solution(EndHold hold, double z, double t) {
    double sum = 0.0;
    for (int n = 0; n < 400; ++n) {
        const double k = (2 * n + 1) * PI / (2 * L);
        const double c = 4.0 / ((2 * n + 1) * PI);
        const double decay = hold == EndHold::Ramp
                                 ? std::exp(-k * k * (t - RAMP_TIME)) * (1.0 - std::exp(-k * k * RAMP_TIME)) /
                                       (k * k * RAMP_TIME)
                                 : std::exp(-k * k * t);
        sum += c * std::sin(k * z) * decay;
    }
    return 1.0 - sum;
}

// Error of one element's mean temperature against the closed form.
double held_end_error(const std::map<int, double>& means, const BarOptions& o, int element) {
    const int k = station_of(element, o.wedges);
    const double exact =
        0.5 * (held_end_solution(o.hold, k * o.h(), o.t_end) + held_end_solution(o.hold, (k + 1) * o.h(), o.t_end));
    return std::abs(means.at(element) - exact);
}

// Two-level scheme, end held after a step: the largest element error halves
// with DT.
TEST(BarConduction, HeldEndStepAgainstFourierSeries) {
    std::vector<double> errors;
    for (double dt : {0.1, 0.05, 0.025}) {
        BarOptions o{.dt = dt, .hold = EndHold::Step};
        const auto means = run_bar(o);
        double worst = 0.0;
        for (const auto& entry : means) worst = std::max(worst, held_end_error(means, o, entry.first));
        errors.push_back(worst);
    }
    EXPECT_LT(errors[0], 0.02);
    for (int i = 0; i + 1 < 3; ++i) EXPECT_NEAR(errors[i] / errors[i + 1], 2.0, 0.4) << i;
}

// End held by a ramp: at the insulated end the error shrinks at first order
// for the two-level and at second order for the three-level scheme.  (A step
// at the held end would excite the highest modes, which the three-level
// scheme carries along undamped, so its order shows only with smooth data.)
TEST(BarConduction, HeldEndRampErrorOrderOfBothSchemes) {
    for (int scheme : {0, 1}) {
        std::vector<double> errors;
        for (double dt : {0.2, 0.1, 0.05}) {
            BarOptions o{.scheme = scheme, .dt = dt, .hold = EndHold::Ramp, .nz = 40};
            errors.push_back(held_end_error(run_bar(o), o, o.nz));
        }
        for (int i = 0; i + 1 < 3; ++i) {
            if (scheme == 0) EXPECT_NEAR(errors[i] / errors[i + 1], 2.0, 0.4) << i;
            else EXPECT_NEAR(errors[i] / errors[i + 1], 3.6, 0.8) << i;
        }
    }
}

// Both ends held: after a few long steps the profile is the straight line.
TEST(BarConduction, SteadyBarIsExactlyLinear) {
    for (bool wedges : {false, true}) {
        BarOptions o{.wedges = wedges, .dt = 1000.0, .t_end = 5000.0, .hold = EndHold::Step, .steady = true};
        const auto means = run_bar(o);
        ASSERT_FALSE(means.empty());
        for (const auto& [element, mean] : means) {
            const int k = station_of(element, wedges);
            EXPECT_NEAR(mean, 1.0 - (k + 0.5) * o.h() / L, 6e-5) << element;
        }
    }
}

// The steady bar's DISPLT.DAT block: at every node, held ends included, the
// flux is -k dT/dz = k / L along the bar, written exactly as that value, and
// the components across it are positive zeros.  The node numbers are the
// user's, also when the solver renumbered them.
TEST(BarConduction, SteadyBarFluxIsMinusConductivityTimesGradientAtEveryNode) {
    struct Case {
        bool wedges, renumber;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        BarOptions o{.wedges = c.wedges, .renumber = c.renumber, .dt = 1000.0, .t_end = 5000.0,
                     .hold = EndHold::Step, .steady = true, .nz = 8, .conductivity = 3.0};
        testsupport::TempRun run;
        run_bar_in(run, o);
        const auto lines = testsupport::lines_of(testsupport::read_file(run.project() / "DISPLT.DAT"));
        const int numnp = 4 * (o.nz + 1);
        ASSERT_EQ(lines.size(), 10u + numnp);
        for (int i = 1; i <= numnp; ++i) {
            const std::string& line = lines[9 + i];
            SCOPED_TRACE(line);
            ASSERT_EQ(line.size(), 8u + 2u + 4u * 13u - 2u);
            EXPECT_EQ(std::stoi(line.substr(0, 8)), i);
            const int k = (i - 1) / 4;  // station of input node i
            EXPECT_NEAR(std::stod(line.substr(10, 11)), 1.0 - k * o.h() / L, 6e-5);
            EXPECT_EQ(line.substr(21), "   0.0000E+00   0.0000E+00   0.1500E+01");
        }
    }
}

// Renumbering the nodes changes the band, not the temperatures.
TEST(BarConduction, RenumberedBarGivesTheSameTemperatures) {
    for (bool wedges : {false, true}) {
        const auto plain = run_bar({.wedges = wedges, .scheme = 1});
        const auto renumbered = run_bar({.wedges = wedges, .renumber = true, .scheme = 1});
        ASSERT_EQ(plain.size(), renumbered.size());
        for (const auto& [element, mean] : plain) EXPECT_NEAR(renumbered.at(element), mean, 1e-4 * std::abs(mean) + 1e-9);
    }
}

// Steps read from the deck: every time-step event reads one, and an
// iterated step has two (its first pass and its accepted pass), so a run of
// two passes per step moves by every second record.  On this linear problem
// the second pass repeats the first, so such a run must give exactly the
// temperatures of a run of one pass per step over those records: each pass
// of a step integrates over the step the clock took, whatever the record
// read in between (here a wild 0.3).
TEST(BarConduction, IteratedStepsIntegrateOverTheStepTheClockTook) {
    const std::vector<double> used = {0.025, 0.05, 0.1, 0.05, 0.025, 0.05, 0.075, 0.05};
    std::vector<double> every_second;
    for (const double dt : used) every_second.insert(every_second.end(), {0.3, dt});
    double output_time = 0.05;
    for (const double dt : used) output_time += dt;
    output_time += used.back();  // the step whose first pass writes the block
    const int nstep = static_cast<int>(used.size()) + 3;
    for (int scheme : {0, 1}) {
        SCOPED_TRACE(scheme == 1 ? "three-level" : "two-level");
        const auto one_pass = run_bar(
            {.scheme = scheme, .dt = 0.05, .dts = used, .nstep = nstep, .output_time = output_time});
        const auto iterated = run_bar({.scheme = scheme, .dt = 0.05, .maxiter = 3, .dts = every_second,
                                       .nstep = nstep, .output_time = output_time});
        ASSERT_EQ(one_pass.size(), 20u);
        EXPECT_EQ(iterated, one_pass);
        // and the bar did cool: the first element's mean left its start
        EXPECT_LT(one_pass.at(1), 0.9 * mode_mean(0));
    }
}

// A conductivity that rises with temperature: with one pass per step the
// secant properties lag one step, with passes iterated to convergence they
// are those of the step's end; either way the coarse runs approach a fine
// reference run at first order.
TEST(BarConduction, TemperatureDependentConductivityConvergesToFineRun) {
    for (int maxiter : {1, 20}) {
        SCOPED_TRACE(testing::Message() << "MAXITER " << maxiter);
        const auto reference = run_bar({.dt = 0.003125, .nonlinear = true, .maxiter = maxiter});
        std::vector<double> errors;
        for (double dt : {0.05, 0.025, 0.0125}) {
            const auto means = run_bar({.dt = dt, .nonlinear = true, .maxiter = maxiter});
            double worst = 0.0;
            for (const auto& [element, mean] : reference) worst = std::max(worst, std::abs(means.at(element) - mean));
            errors.push_back(worst);
        }
        // the profile is no longer the linear-problem mode
        const double linear_mode = scheme_amplitude(0, 0.003125, 256) * mode_mean(0);
        EXPECT_GT(std::abs(reference.at(1) - linear_mode), 0.05);
        for (int i = 0; i + 1 < 3; ++i) {
            EXPECT_GT(errors[i] / errors[i + 1], 1.5) << i;
            EXPECT_LT(errors[i] / errors[i + 1], 2.8) << i;
        }
    }
}

}  // namespace
