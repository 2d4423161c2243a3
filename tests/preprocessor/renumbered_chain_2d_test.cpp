// The whole 2D chain from the card deck to the results, against the same
// model written by hand: a strip of quadrilaterals and triangles whose nodes
// are numbered in a scattered order goes as a card deck through KurvoT2i
// (which renumbers the nodes and writes ZOT2IP.DAT) and ZoltT2i; the same
// model goes as a solver deck in the user's own numbering, without JNT,
// through ZoltT2i.  The result files walk the user's node numbers and the
// element numbers, so both runs must give the same files.
//
// The model carries node numbers in every place the deck has them: held
// temperatures at one end, the convergence-check nodes, a pipe, a boundary
// node chain of convection along the top (eleven nodes, two lines), the node
// history.  Element 19 is inactive; 11 to 13 and 15 to 17 are absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "solver/deck_format.h"
#include "tests/preprocessor/deck_fixture.h"
#include "tests/preprocessor/result_compare.h"
#include "tests/solver/deck_builder.h"
#include "tests/support/temp_run.h"

namespace {

namespace fs = std::filesystem;
using testsupport::read_file;
using testsupport::RunResult;
using testsupport::TempRun;

// Grid points (i, j), i = 0..10 along x, j = 0..1 along y; the user numbers
// the point g = 1 + i + 11 j as 5 g mod 23 (23 is prime, so 1..22 each once).
constexpr int NI = 11, NJ = 2, NUMNP = NI * NJ;
constexpr double DX = 0.2, DY = 0.3;
int user_node(int i, int j) { return (5 * (1 + i + NI * j)) % 23; }

struct Node {
    int number, ID, IDF;
    double x, y, T, CF;
};
struct Element {
    int number;  // negative: inactive
    std::array<int, 4> corners;  // counter-clockwise; 0 in the fourth for a triangle
};

struct Model {
    std::vector<Node> nodes;  // by user number
    std::vector<Element> elements;
    int NCONT = 0;
    std::vector<int> chain, pipe, check_nodes, history_nodes, history_elements;
    std::vector<double> output_times;
};

constexpr int NSTEP = 8;
constexpr double DT = 1800.0;
// 1: the held end's temperature, 20 rising to 80; 2: the constant 1.
const std::vector<std::vector<double>> TIF = {{0.0, 20.0, 1.0}, {7200.0, 80.0, 1.0}, {1.0e6, 80.0, 1.0}};

Model build_model() {
    Model m;
    m.nodes.resize(NUMNP);
    for (int j = 0; j < NJ; ++j)
        for (int i = 0; i < NI; ++i) {
            const int u = user_node(i, j);
            Node& n = m.nodes[u - 1];
            n = {u, 0, 0, i * DX, j * DY, 10.0, 0.0};
            if (i == 0) n.ID = 1, n.IDF = 1, n.CF = 1.0;
        }
    // Cells 1..10; cells 4 and 8 split into two triangles (the second
    // numbered 10 + the cell), the others quadrilaterals.
    for (int i = 0; i < NI - 1; ++i) {
        const int a = user_node(i, 0), b = user_node(i + 1, 0), c = user_node(i + 1, 1), d = user_node(i, 1);
        if (i == 3 || i == 7) {
            m.elements.push_back({i + 1, {a, b, c, 0}});
            m.elements.push_back({i + 11, {a, c, d, 0}});
        } else {
            m.elements.push_back({i + 1, {a, b, c, d}});
        }
    }
    // Element 19 lies over cell 6 and is inactive (an inactive cell of its
    // own would cut the strip in two, which the renumbering leaves alone).
    m.elements.push_back({-19, m.elements[6].corners});
    std::reverse(m.elements.begin(), m.elements.end());
    m.NCONT = 19;
    for (int i = NI - 1; i >= 0; --i) m.chain.push_back(user_node(i, 1));
    for (int i = 2; i < 6; ++i) m.pipe.push_back(user_node(i, 0));
    m.check_nodes = {user_node(5, 1), user_node(9, 0), user_node(10, 1)};
    m.history_nodes = {user_node(10, 0), user_node(3, 1), user_node(6, 0)};
    m.history_elements = {9, 2, 14};
    m.output_times = {5400.0, 1800.0, 14400.0};
    return m;
}

kurvotest::TestDeck card_deck(const Model& m) {
    kurvotest::TestDeck d = kurvotest::TestDeck::plane();
    d.title = "Renumbered strip with a chain";
    d.card21 = {1, 0, 0, 1, 0};  // plane, IELTEMP 1
    d.NSTEP = NSTEP;
    d.NREFORM = 1;
    d.MAXITER = 3;
    d.ISPARE = 0;
    d.TOLER = 0.01f;
    d.IRANGE = 0;
    d.INODCK = 1;
    d.RELAX = 1.0f;
    d.ISCHEME = 1;
    d.TETA = 1.0f;
    d.IDT = 0;
    d.DT = static_cast<float>(DT);
    d.steps.clear();
    d.ranges.clear();
    d.check_nodes.assign(m.check_nodes.begin(), m.check_nodes.end());
    d.nodes.clear();
    for (const Node& n : m.nodes)
        d.nodes.push_back({n.number, n.ID, n.IDF, float(n.x), float(n.y), 0.0f, float(n.T), float(n.CF)});
    d.materials = {{2.5f, 900.0f, 2400.0f, 0.0f, 0.0f, 0.0f}};
    d.elements.clear();
    for (const Element& e : m.elements)
        d.elements.push_back({e.number, {e.corners[0], e.corners[1], e.corners[2], e.corners[3], 0, 0, 0, 0, 1, 0}});
    d.fluids = {{1.0e-4f, 4180.0f, 1000.0f, 500.0f, 0.02f, 0.0628f}};
    d.IPIPOUT = 0;
    d.pipes = {{"Cooling pipe", 1, 1, 2, 5.0f, {}}};
    d.pipes[0].nodes.assign(m.pipe.begin(), m.pipe.end());
    d.chains = {{"Top", 1, 2, 2, 12.0f, 5.0f, {}}};
    d.chains[0].nodes.assign(m.chain.begin(), m.chain.end());
    d.NTIMF = 2;
    d.NTROWS = static_cast<int>(TIF.size());
    d.tif.clear();
    for (const auto& row : TIF) d.tif.emplace_back(row.begin(), row.end());
    d.NTEMF = 0;
    d.NTFROWS = 0;
    d.tfun.clear();
    d.NHSTEP = 1;
    d.element_history.assign(m.history_elements.begin(), m.history_elements.end());
    d.node_history.assign(m.history_nodes.begin(), m.history_nodes.end());
    d.output_times.assign(m.output_times.begin(), m.output_times.end());
    return d;
}

// The same model as a solver deck in the user's numbering.
decktest::TestDeck2D solver_deck(const Model& m) {
    decktest::TestDeck2D d;
    d.title = "Renumbered strip with a chain";
    d.model = {.IPLANE = 1, .NUMNP = 0, .NCONT = 0, .IRENUM = 0, .IBATCH = 0, .IELTEMP = 1};
    d.step = {.NSTEP = NSTEP + 1, .NREFORM = 1, .MAXITER = 3, .ISPARE = 0};
    d.iter = {.TOLER = 0.01, .IRANGE = 0, .INODCK = 1, .RELAX = 1.0};
    d.check_nodes.assign(m.check_nodes.begin(), m.check_nodes.end());
    d.pipe_ctl.IPIPOUT = 0;
    d.table.NTIMF = 2;
    d.table.NTEMF = 0;
    d.time = {.ISCHEME = 1, .IDT = 0, .TETA = 1.0, .DT = DT};
    d.times = m.output_times;
    std::sort(d.times.begin(), d.times.end());
    d.history.NHSTEP = 1;
    d.history_elements.assign(m.history_elements.begin(), m.history_elements.end());
    std::sort(d.history_elements.begin(), d.history_elements.end());
    d.history_nodes.assign(m.history_nodes.begin(), m.history_nodes.end());
    std::sort(d.history_nodes.begin(), d.history_nodes.end());
    for (const Node& n : m.nodes)
        d.nodes.push_back({.N = n.number, .ID = n.ID, .IDF = n.IDF, .X = n.x, .Y = n.y, .T = n.T, .CF = n.CF});
    d.elements.resize(m.NCONT);
    for (int e = 1; e <= m.NCONT; ++e) d.elements[e - 1] = {.M = -e, .I = {}, .MATNO = 0, .IDH = 0};
    for (const Element& e : m.elements)
        if (e.number > 0)
            d.elements[e.number - 1] = {.M = e.number,
                                        .I = {e.corners[0], e.corners[1], e.corners[2], e.corners[3]},
                                        .MATNO = 1,
                                        .IDH = 0};
    d.materials = {{.M = 1, .MATFN = 0, .XCON = 2.5, .SPH = 900.0, .RO = 2400.0, .HLAT = {}}};
    d.fluids = {{.J = 1, .FVOL = 1.0e-4, .SPHL = 4180.0, .ROL = 1000.0, .HCL = 500.0, .DOL = 0.02, .PRL = 0.0628}};
    d.tif_rows = TIF;
    decktest::Pipe pipe;
    pipe.rec = {.IDP = 1, .MATP = 1, .IDFNP = 2, .NODP = static_cast<std::int32_t>(m.pipe.size()), .FMP = 5.0};
    pipe.wall.assign(m.pipe.begin(), m.pipe.end());
    d.pipes = {pipe};
    decktest::Chain chain;
    chain.rec = {.IDC = 1, .IDFNC = 2, .IDFNT = 2, .NODC = static_cast<std::int32_t>(m.chain.size()), .FMC = 12.0,
                 .FMT = 5.0};
    chain.nodes.assign(m.chain.begin(), m.chain.end());
    d.chains = {chain};
    d.complete();
    return d;
}

std::string dimension_file(const Model& m) {
    return "0 0\n" + std::to_string(NUMNP) + " " + std::to_string(m.NCONT) + " 0 0\n1 0 1\n1 " +
           std::to_string(m.pipe.size()) + " 1 " + std::to_string(m.chain.size()) + "\n2 " +
           std::to_string(TIF.size()) + " 0 0\n" + std::to_string(m.history_elements.size()) + " " +
           std::to_string(m.history_nodes.size()) + " " + std::to_string(m.output_times.size()) + "\n";
}

TEST(RenumberedChain2D, CardDeckThroughKurvoAndZoltGivesTheHandWrittenModelsResults) {
    const Model model = build_model();

    TempRun chain;
    chain.write(chain.data_dir() / "Kurvo" / "Kurvo_T2.dat", "0 0 1\n");
    chain.write(chain.data_dir() / "MANUAL.DAT", "0\n");
    kurvotest::write_plot_settings(chain.data_dir());
    chain.write("KEYDIM.TMP", dimension_file(model));
    card_deck(model).write_deck("MESSAGE.TMP");
    const RunResult kurvo = testsupport::run_program("KurvoT2i", chain.work(), chain.home());
    ASSERT_EQ(kurvo.exit_status, 0) << kurvo.out << kurvo.err;
    const int before = testsupport::read_status(chain.data_dir() / "KURVO_L1.DAT");
    const int after = testsupport::read_status(chain.data_dir() / "KURVO_L2.DAT");
    EXPECT_LT(after, before) << kurvo.out;
    const std::string deck = read_file(chain.work() / "ZOT2IP.DAT");
    ASSERT_NE(deck.find("\n    1     2     2    11  0.12000E+02  0.50000E+01\n"), std::string::npos) << deck;
    const RunResult zolt_chain = testsupport::run_program("ZoltT2i", chain.work(), chain.home());
    ASSERT_EQ(zolt_chain.exit_status, 0) << zolt_chain.out << zolt_chain.err;

    TempRun by_hand;
    solver_deck(model).write((by_hand.work() / "ZOT2IP.DAT").string());
    const RunResult zolt_hand = testsupport::run_program("ZoltT2i", by_hand.work(), by_hand.home());
    ASSERT_EQ(zolt_hand.exit_status, 0) << zolt_hand.out << zolt_hand.err;

    int files = 0;
    for (const auto& entry : fs::directory_iterator(by_hand.project())) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file()) continue;
        const fs::path renumbered = chain.project() / name;
        ASSERT_TRUE(fs::exists(renumbered)) << name;
        ++files;
        kurvotest::compare_results(name, read_file(renumbered), read_file(entry.path()));
    }
    EXPECT_GE(files, 3);
}

}  // namespace
