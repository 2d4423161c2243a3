// The whole chain from the card deck to the results, against the same model
// written by hand: a block of hexahedra under a layer of wedges, its nodes
// numbered in a scattered order, goes as a card deck through KurvoT3i (which
// renumbers the nodes and writes ZOT3IP.DAT) and ZoltT3i; the same model goes
// as a solver deck in the user's own numbering, without JNT, through ZoltT3i.
// The result files walk the user's node numbers and the element numbers, so
// both runs must give the same files.
//
// The model uses every part of the deck that carries node numbers: prescribed
// temperatures, a prescribed heat flow, the convergence-check nodes, a
// cooling pipe reported at its wall nodes (IPIPOUT 1), the node history, and
// convection, radiation and heat-flux faces; a material with temperature-
// dependent properties makes the passes iterate.  Element 37 is missing and
// element 62 is inactive; a second run shifts every element number by 10000.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/io.h"
#include "solver/deck_format.h"
#include "tests/preprocessor/deck_fixture.h"
#include "tests/preprocessor/result_compare.h"
#include "tests/solver/deck_builder.h"
#include "tests/support/temp_run.h"

namespace {

namespace fs = std::filesystem;
using kurvotest::compare_results;
using testsupport::lines_of;
using testsupport::read_file;
using testsupport::RunResult;
using testsupport::TempRun;

// ---- The model, in the user's numbering --------------------------------------------------

// Grid points (i, j, k), i = 0..4 along x, j = 0..3 along y, k = 0..4 along z:
// three layers of hexahedra (k = 0..3) under one layer of wedges (k = 3..4).
constexpr int NI = 5, NJ = 4, NK = 5;
constexpr int NUMNP = NI * NJ * NK;  // 100
constexpr double DX = 0.5, DY = 0.25, DZ = 0.2;

// The user numbers the grid point g = 1 + i + 5 j + 20 k as 37 g mod 101, a
// scattered numbering with a large bandwidth (101 is prime, so every number
// 1..100 occurs once).
int user_node(int i, int j, int k) { return (37 * (1 + i + NI * j + NI * NJ * k)) % 101; }

struct Node {
    int number, ID, IDF;
    double x, y, z, T, CF;
};
struct Element {
    int number;  // negative: given inactive
    std::array<int, 8> slots;
    int MATNO;
};
struct FaceGroup {
    int type, function_a, function_b, face;
    double factor_a, factor_b;
    std::vector<int> elements;  // in the user's order
};

struct Model {
    std::vector<Node> nodes;        // by user number, 1..NUMNP
    std::vector<Element> elements;  // in card order
    int NCONT = 0;
    std::vector<FaceGroup> groups;
    std::vector<int> pipe_nodes;  // wall nodes in flow order
    std::vector<int> check_nodes;
    std::vector<int> history_nodes, history_elements;
    std::vector<double> output_times, steps;
};

constexpr int NSTEP = 8;  // the card's step count; the deck holds NSTEP + 1
constexpr double DT = 1800.0;

// The output times lie on the step times the passes of this model give
// (1800, 3600, 7200, 10800, 14400, ...).
//
// Time functions: 1 the held bottom temperature (20 rising to 80), 2 a rising
// load factor, 3 the constant 1.
const std::vector<std::vector<double>> TIF = {
    {0.0, 20.0, 0.0, 1.0}, {14400.0, 80.0, 1.0, 1.0}, {1.0e6, 80.0, 1.0, 1.0}};
// The wedge layer's conductivity and volumetric heat capacity rise with
// temperature.
const std::vector<std::vector<double>> TFUN = {
    {0.0, 1.5, 2.0e6}, {50.0, 2.0, 2.2e6}, {150.0, 3.0, 2.6e6}};

// `element_shift` shifts every element number: from 10001 on, elements
// 1..10000 are absent, and the absent 10000 needs a widened field in the
// solver deck.
Model build_model(int element_shift = 0) {
    Model m;
    m.nodes.resize(NUMNP);
    for (int k = 0; k < NK; ++k)
        for (int j = 0; j < NJ; ++j)
            for (int i = 0; i < NI; ++i) {
                const int u = user_node(i, j, k);
                Node& n = m.nodes[u - 1];
                n = {u, 0, 0, i * DX, j * DY, k * DZ, 20.0, 0.0};
                if (k == 0) n.ID = 1, n.IDF = 1, n.CF = 1.0;  // bottom held at function 1
            }
    // A heat flow into one node of the side x = 2 (function 2 times 40 W).
    {
        Node& n = m.nodes[user_node(4, 2, 2) - 1];
        n.IDF = 2;
        n.CF = 40.0;
    }
    // Slots 1-4 (1-3 of a wedge) on the upper face, counter-clockwise seen
    // from above, slots 5-8 below them.  Corner c of a cell: 0 (0,0), 1 (1,0),
    // 2 (1,1), 3 (0,1).
    const int corner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    auto slots_of = [&](int i, int j, int k, std::array<int, 4> upper) {
        std::array<int, 8> s{};
        for (int q = 0; q < 4; ++q) {
            if (upper[q] < 0) continue;
            const int ci = i + corner[upper[q]][0], cj = j + corner[upper[q]][1];
            s[q] = user_node(ci, cj, k + 1);
            s[q + 4] = user_node(ci, cj, k);
        }
        return s;
    };
    // Hexahedra 1..36 (material 1), element 37 missing, wedges 38..61
    // (material 2), element 62 inactive.  Cards in descending order.
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 4; ++i)
                m.elements.push_back({1 + i + 4 * j + 12 * k, slots_of(i, j, k, {2, 3, 0, 1}), 1});
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i) {
            const int first = 38 + 2 * (i + 4 * j);
            m.elements.push_back({first, slots_of(i, j, 3, {1, 3, 0, -1}), 2});
            m.elements.push_back({first + 1, slots_of(i, j, 3, {2, 3, 1, -1}), 2});
        }
    m.elements.push_back({-62, slots_of(0, 0, 3, {1, 3, 0, -1}), 2});
    m.NCONT = 62 + element_shift;
    for (Element& e : m.elements) e.number += e.number > 0 ? element_shift : -element_shift;
    std::reverse(m.elements.begin(), m.elements.end());

    // Convection on the top of the wedges (face 5): film 12 times function 3,
    // ambient 5 times function 3.  Listed from the back, element 45 twice.
    FaceGroup top{1, 3, 3, 5, 12.0, 5.0, {}};
    for (int e = 61; e >= 38; --e) top.elements.push_back(e);
    top.elements.push_back(45);
    // Heat flux into the side x = 0 (hexahedron face 2), 150 times function 2.
    FaceGroup flux{0, 2, 0, 2, 150.0, 0.0, {25, 1, 13, 29, 5, 17, 33, 9, 21}};
    // Radiation from the side y = 0 of the upper hexahedra (face 3) to 0.
    FaceGroup radiation{-1, 3, 3, 3, 5.1e-8, 0.0, {28, 25, 26, 27}};
    m.groups = {top, flux, radiation};
    for (FaceGroup& g : m.groups)
        for (int& e : g.elements) e += element_shift;

    for (int i = 0; i < NI; ++i) m.pipe_nodes.push_back(user_node(i, 1, 1));
    m.check_nodes = {user_node(2, 2, 3), user_node(1, 1, 4), user_node(3, 0, 2), user_node(0, 3, 1)};
    m.history_nodes = {user_node(4, 3, 4), user_node(2, 1, 1), user_node(0, 0, 2)};
    m.history_elements = {50 + element_shift, 7 + element_shift, 36 + element_shift};
    m.output_times = {10800.0, 1800.0, 21600.0};
    m.steps = {1800.0, 1800.0, 1800.0, 3600.0};
    return m;
}

// ---- The card deck -------------------------------------------------------------------

kurvotest::TestDeck card_deck(const Model& m) {
    kurvotest::TestDeck d;
    d.title = "Renumbered block with wedges, pipe and faces";
    d.card21 = {1, 1, 0, 1, 0};  // INCORE 1, renumbering asked for (KurvoT3), IELTEMP 1
    d.NSTEP = NSTEP;
    d.NREFORM = 1;
    d.MAXITER = 4;
    d.ISPARE = 1;
    // A tolerance that the listed nodes meet after two to four passes, so
    // that the step lengths, and with them the results, depend on which
    // nodes the convergence test looks at.
    d.TOLER = 0.03f;
    d.IRANGE = 0;
    d.INODCK = 1;
    d.RELAX = 1.0f;
    d.ISCHEME = 1;
    d.TETA = 1.0f;
    d.IDT = 1;
    d.DT = static_cast<float>(DT);
    d.steps.assign(m.steps.begin(), m.steps.end());
    d.ranges.clear();
    d.check_nodes.assign(m.check_nodes.begin(), m.check_nodes.end());
    d.nodes.clear();
    for (const Node& n : m.nodes)
        d.nodes.push_back({n.number, n.ID, n.IDF, float(n.x), float(n.y), float(n.z), float(n.T), float(n.CF)});
    d.material_titles = {"Concrete", "Insulation"};
    d.material_numbers = {1, 2};
    d.material_functions = {0, 1};
    d.materials = {{2.5f, 900.0f, 2400.0f, 0.0f, 0.0f, 0.0f}, {1.5f, 1000.0f, 2000.0f, 0.0f, 0.0f, 0.0f}};
    d.elements.clear();
    for (const Element& e : m.elements) {
        kurvotest::ElementCard card{e.number, {}};
        std::copy(e.slots.begin(), e.slots.end(), card.slots.begin());
        card.slots[8] = e.MATNO;
        d.elements.push_back(card);
    }
    d.fluid_numbers = {1};
    d.fluids = {{1.0e-4f, 4180.0f, 1000.0f, 500.0f, 0.02f, 0.0628f}};
    d.IPIPOUT = 1;
    d.pipes = {{"Cooling pipe", 1, 1, 3, 10.0f, {}}};
    d.pipes[0].nodes.assign(m.pipe_nodes.begin(), m.pipe_nodes.end());
    d.groups.clear();
    for (const FaceGroup& g : m.groups) {
        kurvotest::ConvectionGroup group{"Faces", g.type, g.function_a, g.function_b, g.face,
                                         float(g.factor_a), float(g.factor_b), {}};
        group.elements.assign(g.elements.begin(), g.elements.end());
        d.groups.push_back(group);
    }
    auto float_rows = [](const std::vector<std::vector<double>>& rows) {
        std::vector<std::vector<float>> out;
        for (const auto& row : rows) out.emplace_back(row.begin(), row.end());
        return out;
    };
    d.NTIMF = 3;
    d.NTROWS = static_cast<int>(TIF.size());
    d.tif = float_rows(TIF);
    d.NTEMF = 1;
    d.NTFROWS = static_cast<int>(TFUN.size());
    d.tfun = float_rows(TFUN);
    d.NHSTEP = 1;
    d.element_history.assign(m.history_elements.begin(), m.history_elements.end());
    d.node_history.assign(m.history_nodes.begin(), m.history_nodes.end());
    d.output_times.assign(m.output_times.begin(), m.output_times.end());
    return d;
}

// ---- The same model as a solver deck, written by hand --------------------------------

// In the user's numbering when `jnt` is empty; otherwise user node u is solver
// node jnt[u - 1] wherever the deck holds a node in the solver's numbering
// (the history nodes stay user numbers).
decktest::TestDeck solver_deck(const Model& m, const std::vector<std::int32_t>& jnt = {}) {
    auto solver_node = [&](int u) { return u < 1 || jnt.empty() ? u : jnt[u - 1]; };
    decktest::TestDeck d;
    d.jnt = jnt;
    d.title = "Renumbered block with wedges, pipe and faces";
    d.model = {.INCORE = 1, .NUMNP = 0, .NCONT = 0, .IRENUM = 0, .IBATCH = 0, .IELTEMP = 1};
    d.step = {.NSTEP = NSTEP + 1, .NREFORM = 1, .MAXITER = 4, .ISPARE = 1};
    d.iter = {.TOLER = 0.03, .IRANGE = 0, .INODCK = 1, .RELAX = 1.0};
    for (int u : m.check_nodes) d.check_nodes.push_back(solver_node(u));
    d.pipe_ctl.IPIPOUT = 1;
    d.table.NTIMF = 3;
    d.table.NTEMF = 1;
    d.time = {.ISCHEME = 1, .IDT = 1, .TETA = 1.0, .DT = DT};
    d.times = m.output_times;
    std::sort(d.times.begin(), d.times.end());
    d.history.NHSTEP = 1;
    d.history_elements.assign(m.history_elements.begin(), m.history_elements.end());
    std::sort(d.history_elements.begin(), d.history_elements.end());
    d.history_nodes.assign(m.history_nodes.begin(), m.history_nodes.end());
    std::sort(d.history_nodes.begin(), d.history_nodes.end());
    d.nodes.resize(m.nodes.size());
    for (const Node& n : m.nodes) {
        const int s = solver_node(n.number);
        d.nodes[s - 1] = {.N = s, .ID = n.ID, .IDF = n.IDF, .X = n.x, .Y = n.y, .Z = n.z, .T = n.T, .CF = n.CF};
    }

    // Boundary-face rows in element order, the rows of one element in reading
    // order; ICVB is each element's first row.
    std::vector<std::array<double, 8>> rows;
    for (const FaceGroup& g : m.groups)
        for (int e : g.elements)
            rows.push_back({double(e), double(g.face), double(g.type), double(g.function_a),
                            double(g.function_b), g.factor_a, g.factor_b, 0.0});
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a[0] < b[0]; });
    std::map<int, int> first_row;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        first_row.emplace(static_cast<int>(rows[r][0]), static_cast<int>(r) + 1);
        d.cvbs.push_back({.I_NO = static_cast<std::int32_t>(r) + 1, .CVBS = rows[r]});
    }
    d.elements.resize(m.NCONT);
    for (int e = 1; e <= m.NCONT; ++e) d.elements[e - 1] = {.M = -e, .I = {}, .MATNO = 0, .IDH = 0, .ICVB = 0};
    for (const Element& e : m.elements) {
        if (e.number < 0) continue;
        solverdeck::ElementRec& rec = d.elements[e.number - 1];
        rec.M = e.number;
        std::transform(e.slots.begin(), e.slots.end(), rec.I.begin(), solver_node);
        rec.MATNO = e.MATNO;
        rec.ICVB = first_row.count(e.number) ? first_row[e.number] : 0;
    }
    d.materials = {{.M = 1, .MATFN = 0, .XCON = 2.5, .SPH = 900.0, .RO = 2400.0, .HLAT = {}},
                   {.M = 2, .MATFN = 1, .XCON = 1.5, .SPH = 1000.0, .RO = 2000.0, .HLAT = {}}};
    d.fluids = {{.J = 1, .FVOL = 1.0e-4, .SPHL = 4180.0, .ROL = 1000.0, .HCL = 500.0, .DOL = 0.02, .PRL = 0.0628}};
    d.tif_rows = TIF;
    d.tfun_rows = TFUN;
    decktest::Pipe pipe;
    pipe.rec = {.IDP = 1, .MATP = 1, .IDFNP = 3, .NODP = static_cast<std::int32_t>(m.pipe_nodes.size()),
                .FMP = 10.0};
    for (int u : m.pipe_nodes) pipe.wall.push_back(solver_node(u));
    d.pipes = {pipe};
    d.dts = m.steps;
    d.complete();
    return d;
}

// KEYDIM.TMP: the element slots reach the largest element number, 62, while
// the deck holds 61 element cards.
std::string dimension_file(const Model& m, const kurvotest::TestDeck& cards) {
    std::size_t rows = 0;
    for (const FaceGroup& g : m.groups) rows += g.elements.size();
    std::ostringstream dims;
    dims << "0 0\n" << NUMNP << ' ' << m.NCONT << " 0 0\n"
         << cards.fluids.size() << ' ' << cards.steps.size() << '\n'
         << cards.materials.size() << ' ' << cards.pipes.size() << ' ' << rows << ' ' << m.pipe_nodes.size() << '\n'
         << cards.NTIMF << ' ' << cards.NTROWS << ' ' << cards.NTEMF << ' ' << cards.NTFROWS << '\n'
         << m.history_elements.size() << ' ' << m.history_nodes.size() << ' ' << m.output_times.size() << '\n';
    return dims.str();
}

// ---- Reading back -------------------------------------------------------------------

// The node records and JNT of a solver deck, read through the deck's record
// table up to JNT_REC.
struct DeckNodes {
    int IRENUM = 0;
    std::vector<solverdeck::NodeRec> nodes;  // in deck order
    std::vector<std::int32_t> jnt;
};

DeckNodes read_deck_nodes(const fs::path& file) {
    using namespace solverdeck;
    constexpr int unit = 62;
    DeckNodes out;
    platform::open_channel(unit, file.string(), platform::OpenMode::Old);
    Title title;
    ModelCtl model;
    StepCtl step;
    IterCtl iter;
    read_deck_record(unit, title);
    read_deck_record(unit, model);
    read_deck_record(unit, step);
    read_deck_record(unit, iter);
    if (iter.IRANGE >= 1) {
        RangeCount count;
        read_deck_record(unit, count);
        for (int r = 0; r < count.N; ++r) {
            RangePair pair;
            read_deck_record(unit, pair);
        }
    }
    if (iter.INODCK >= 1) {
        NodeCheckCount count;
        read_deck_record(unit, count);
        std::vector<std::int32_t> list(std::max(count.N, 0));
        NodeCheckList rec{list};
        if (count.N >= 1) read_deck_record(unit, rec);
    }
    PipeCtl pipe;
    BoundCtl bound;
    TableCtl table;
    TimeCtl time;
    OffsetCtl offset;
    OutputTimesCount times;
    read_deck_record(unit, pipe);
    read_deck_record(unit, bound);
    read_deck_record(unit, table);
    read_deck_record(unit, time);
    read_deck_record(unit, offset);
    read_deck_record(unit, times);
    std::vector<double> time_list(std::max(times.N, 0));
    OutputTimesList time_rec{time_list};
    if (times.N >= 1) read_deck_record(unit, time_rec);
    HistoryCtl history;
    read_deck_record(unit, history);
    std::vector<std::int32_t> elements(std::max(history.N_HPRT, 0)), nodes(std::max(history.N_HPM, 0));
    HistoryElements element_rec{elements};
    HistoryNodes node_rec{nodes};
    if (history.N_HPRT >= 1) read_deck_record(unit, element_rec);
    if (history.N_HPM >= 1) read_deck_record(unit, node_rec);
    out.IRENUM = model.IRENUM;
    out.nodes.resize(std::max(model.NUMNP, 0));
    for (NodeRec& node : out.nodes) read_deck_record(unit, node);
    if (model.IRENUM == 1) {
        out.jnt.resize(out.nodes.size());
        JntRec jnt{out.jnt};
        read_deck_record(unit, jnt);
    }
    platform::close_channel(unit);
    return out;
}

// The blocks of DISPLT.DAT: per output time, user node number -> temperature.
std::vector<std::map<int, double>> displt_temperatures(const std::string& text) {
    std::vector<std::map<int, double>> blocks;
    for (const std::string& line : lines_of(text)) {
        if (line.find("at Time =") != std::string::npos) blocks.emplace_back();
        int node = 0;
        double temperature = 0.0;
        char rest = 0;
        if (!blocks.empty() && std::sscanf(line.c_str(), "%d %lf%c", &node, &temperature, &rest) == 3)
            blocks.back()[node] = temperature;
    }
    return blocks;
}

const std::vector<std::string> RESULT_FILES = {"DISPLT.DAT", "CONTSS.DAT", "ELTEMP.DAT", "THDIS.DAT",
                                               "THSTR.DAT"};

// The band width MBAND that the solver reports on the console; 0 when absent.
int solver_band(const std::string& console) {
    for (const std::string& line : lines_of(console)) {
        int mband = 0;
        if (std::sscanf(line.c_str(), " MBAND = %d", &mband) == 1) return mband;
    }
    return 0;
}

// Runs the model's card deck through KurvoT3i in `run`, with a debug control
// card when `debug_card` is not empty.
void run_kurvo(const TempRun& run, const Model& model, const std::string& debug_card = {},
               const std::string& program = "KurvoT3i") {
    run.write(run.data_dir() / "Kurvo" / "Kurvo_T3.dat", "0 0 1\n");
    run.write(run.data_dir() / "MANUAL.DAT", "0\n");
    if (!debug_card.empty()) run.write(run.data_dir() / "DEBUG" / "Kurvo_T3.dat", debug_card + "\n");
    kurvotest::write_plot_settings(run.data_dir());
    const kurvotest::TestDeck cards = card_deck(model);
    run.write("KEYDIM.TMP", dimension_file(model, cards));
    cards.write_deck("MESSAGE.TMP");
    const RunResult kurvo = testsupport::run_program(program, run.work(), run.home());
    ASSERT_EQ(kurvo.exit_status, 0) << kurvo.out << kurvo.err;
    ASSERT_EQ(testsupport::read_status(run.data_dir() / "KURVO.DAT"), 0);
}

// The preprocessor's solver deck holds the lines of the deck written by hand,
// but for the comment line of the pipe group: the preprocessor writes there
// the title line it read last, that of the last face group ("Faces").
void expect_same_deck(const fs::path& written, const decktest::TestDeck& by_hand, const TempRun& run) {
    const fs::path expected_file = run.root() / "EXPECTED.DAT";
    by_hand.write(expected_file.string());
    const auto actual = lines_of(read_file(written)), expected = lines_of(read_file(expected_file));
    ASSERT_EQ(actual.size(), expected.size());
    const std::string pipe_comment = "PIPE" + std::string(56, ' ');
    for (std::size_t l = 0; l < actual.size(); ++l) {
        if (expected[l] == pipe_comment)
            EXPECT_EQ(actual[l], "Faces" + std::string(55, ' ')) << "line " << l + 1;
        else
            EXPECT_EQ(actual[l], expected[l]) << "line " << l + 1;
    }
}

TEST(RenumberedChain, CardDeckThroughKurvoAndZoltGivesTheHandWrittenModelsResults) {
    for (const int element_shift : {0, 10000}) {
        SCOPED_TRACE("element numbers shifted by " + std::to_string(element_shift));
        const Model model = build_model(element_shift);

        // The card deck through the preprocessor and the solver.
        TempRun chain;
        run_kurvo(chain, model);
        if (HasFatalFailure()) return;
        const RunResult zolt_chain = testsupport::run_program("ZoltT3i", chain.work(), chain.home());
        ASSERT_EQ(zolt_chain.exit_status, 0) << zolt_chain.out << zolt_chain.err;

        // The renumbering changed the numbering and narrowed the band.
        const int before = testsupport::read_status(chain.data_dir() / "KURVO_L1.DAT");
        const int after = testsupport::read_status(chain.data_dir() / "KURVO_L2.DAT");
        EXPECT_LT(after, before);
        EXPECT_GT(before, 50);  // the scattered numbering
        const DeckNodes deck = read_deck_nodes(chain.work() / "ZOT3IP.DAT");
        ASSERT_EQ(deck.IRENUM, 1);
        ASSERT_EQ(deck.jnt.size(), static_cast<std::size_t>(NUMNP));
        std::vector<std::int32_t> sorted = deck.jnt;
        std::sort(sorted.begin(), sorted.end());
        for (int n = 1; n <= NUMNP; ++n) ASSERT_EQ(sorted[n - 1], n) << "JNT is not a one-to-one map";
        int moved = 0;
        for (int u = 1; u <= NUMNP; ++u) {
            const int n = deck.jnt[u - 1];
            if (n != u) ++moved;
            // Solver node JNT(u) carries user node u.
            const solverdeck::NodeRec& rec = deck.nodes[n - 1];
            const Node& user = model.nodes[u - 1];
            EXPECT_EQ(rec.N, n);
            EXPECT_EQ(rec.ID, user.ID) << u;
            EXPECT_EQ(rec.IDF, user.IDF) << u;
            EXPECT_DOUBLE_EQ(rec.X, user.x) << u;
            EXPECT_DOUBLE_EQ(rec.Y, user.y) << u;
            EXPECT_DOUBLE_EQ(rec.Z, user.z) << u;
            EXPECT_DOUBLE_EQ(rec.CF, user.CF) << u;
        }
        EXPECT_GT(moved, NUMNP / 2);
        // Every record in the new numbering: the element slots, the convergence
        // nodes and the pipe's wall nodes through JNT, the history nodes not.
        expect_same_deck(chain.work() / "ZOT3IP.DAT", solver_deck(model, deck.jnt), chain);

        // The same model by hand, in the user's numbering, through the solver.
        TempRun by_hand;
        solver_deck(model).write((by_hand.work() / "ZOT3IP.DAT").string());
        const RunResult zolt_hand = testsupport::run_program("ZoltT3i", by_hand.work(), by_hand.home());
        ASSERT_EQ(zolt_hand.exit_status, 0) << zolt_hand.out << zolt_hand.err;

        // The solver's band is as wide as the preprocessor's figures say.
        EXPECT_EQ(solver_band(zolt_chain.out), after);
        EXPECT_EQ(solver_band(zolt_hand.out), before);

        int differing = 0;
        for (const std::string& file : RESULT_FILES) {
            const std::string renumbered = read_file(chain.project() / file);
            EXPECT_FALSE(renumbered.empty()) << file;
            differing += compare_results(file, renumbered, read_file(by_hand.project() / file));
        }
        EXPECT_LT(differing, 20) << "values differing in their last digit";  // a handful at most

        // The results hold three output times with every node, and the held
        // bottom has warmed the block above its start.
        const auto blocks = displt_temperatures(read_file(chain.project() / "DISPLT.DAT"));
        ASSERT_EQ(blocks.size(), 3u);
        for (const auto& block : blocks) EXPECT_EQ(block.size(), static_cast<std::size_t>(NUMNP));
        EXPECT_GT(blocks.back().at(user_node(2, 2, 1)), 20.5);
    }
}

// With the debug card's third value 1 the renumbering still runs and reports
// its figures, but the deck keeps the user's numbering: it is the deck
// written by hand without JNT.
TEST(RenumberedChain, KeepNumberingCardWritesTheHandWrittenDeck) {
    const Model model = build_model();
    TempRun run;
    run_kurvo(run, model, "0 0 1");
    if (HasFatalFailure()) return;
    EXPECT_LT(testsupport::read_status(run.data_dir() / "KURVO_L2.DAT"),
              testsupport::read_status(run.data_dir() / "KURVO_L1.DAT"));
    EXPECT_EQ(read_deck_nodes(run.work() / "ZOT3IP.DAT").IRENUM, 0);
    expect_same_deck(run.work() / "ZOT3IP.DAT", solver_deck(model), run);
}

// The earlier builds renumber the same way (KurvoT3 because card 2.1 asks
// for it) and write the same deck.
TEST(RenumberedChain, EarlierBuildsWriteTheSameDeck) {
    const Model model = build_model();
    TempRun reference;
    run_kurvo(reference, model);
    if (HasFatalFailure()) return;
    const std::string expected = read_file(reference.work() / "ZOT3IP.DAT");
    for (const std::string program : {"KurvoT3w", "KurvoT3"}) {
        TempRun run;
        run_kurvo(run, model, {}, program);
        if (HasFatalFailure()) return;
        EXPECT_EQ(read_file(run.work() / "ZOT3IP.DAT"), expected) << program;
    }
}

}  // namespace
