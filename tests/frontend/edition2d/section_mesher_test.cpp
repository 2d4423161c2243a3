// The 2D mesh script examples/quench/make_section.py, used as the guide says:
// its mesh file and the node chains it lists for two edges make a model
// that runs through the three 2D programs, and the steady state the run
// reaches is the closed form.  A heat flux q enters one edge, the opposite
// edge gives it to air at T_a through h, the other two edges are insulated:
//   plane rectangle of length L:  T(x) = T_a + q / h + q (L - x) / k
//   ring from r_i to r_o, q in at r_i:
//     T(r) = T_a + q r_i / (h r_o) + (q r_i / k) ln(r_o / r).
// Steps of 1E6 s, far beyond every time scale, reach the steady state at
// the first step (the two-level scheme's limit), so the closed form holds
// to the printed digits: exactly for the plane section (linear elements hold
// a linear field), within 0.1 C for the ring's logarithm.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/frontend/zolt_run.h"
#include "tests/support/temp_run.h"

namespace {

namespace fs = std::filesystem;
using testsupport::read_file;
using testsupport::TempRun;

const fs::path SCRIPT = fs::path(ZOLT_SOURCE_DIR) / "examples" / "quench" / "make_section.py";

constexpr double CONDUCTIVITY = 10.0, FLUX = 10000.0, FILM = 50.0, AIR = 20.0;

struct SectionCase {
    const char* name;
    const char* arguments;    // after "make_section.py section"
    int iplane;               // card 2.1
    const char* flux_edge;    // the chain's comment in section.chains, up to its colon
    const char* cooled_edge;
    std::function<double(double x)> steady;  // the closed form at x (the radius in a ring)
    double tolerance;
};
void PrintTo(const SectionCase& c, std::ostream* os) { *os << c.name; }

// The nodes of the chain whose comment begins with `edge` in a .chains file.
std::vector<int> chain(const std::string& chains, const std::string& edge) {
    std::vector<int> nodes;
    bool in_chain = false;
    for (const std::string& line : testsupport::lines_of(chains)) {
        if (!line.empty() && line[0] == '*') {
            in_chain = line.rfind("* " + edge + ":", 0) == 0;
            continue;
        }
        if (!in_chain) continue;
        std::istringstream in(line);
        for (int node = 0; in >> node;) nodes.push_back(node);
    }
    return nodes;
}

// The x of each node card of the mesh file: the first `count` cards of 7
// fields (N ID IDF X Y T CF); the element cards after them have 7 too.
std::map<int, double> node_x(const std::string& mesh, int count) {
    std::map<int, double> x;
    for (const std::string& line : testsupport::lines_of(mesh)) {
        std::istringstream in(line);
        std::vector<double> fields;
        for (double v = 0.0; in >> v;) fields.push_back(v);
        if (fields.size() == 7 && static_cast<int>(x.size()) < count) x[static_cast<int>(fields[0])] = fields[3];
    }
    return x;
}

std::string chain_cards(const char* heading, int type, const std::vector<int>& nodes, double a, double b) {
    std::ostringstream out;
    out << heading << '\n' << type << " 1 1 " << nodes.size() << ' ' << a << ' ' << b << '\n';
    for (int node : nodes) out << node << ' ';
    return out.str() + '\n';
}

class SectionMesher : public ::testing::TestWithParam<SectionCase> {};

TEST_P(SectionMesher, ChainsOfTheScriptCarryTheSteadyStateOfTheClosedForm) {
    const SectionCase& c = GetParam();
    TempRun run;
    const std::string command = "cd '" + run.project().string() + "' && python3 '" + SCRIPT.string() +
                                "' section " + c.arguments + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string mesh = read_file(run.project() / "section.msh");
    const std::string chains = read_file(run.project() / "section.chains");
    // The header's counts (the fourth line): nodes and elements.
    int nodes = 0, elements = 0;
    std::istringstream(testsupport::lines_of(mesh).at(3)) >> nodes >> elements;
    const std::map<int, double> x = node_x(mesh, nodes);
    ASSERT_EQ(static_cast<int>(x.size()), nodes);
    ASSERT_EQ(x.rbegin()->first, nodes) << "nodes numbered 1 to the count";
    const std::vector<int> heated = chain(chains, c.flux_edge), cooled = chain(chains, c.cooled_edge);
    ASSERT_GE(heated.size(), 2u) << chains;
    ASSERT_GE(cooled.size(), 2u) << chains;

    std::ostringstream model;
    model << "Section of make_section.py, heated on one edge, cooled on the other\n"
          << c.iplane << " 0 0 0 0\n5 1 1 0 0.001 0 0 1.0\n0 1.0\n0 1.0E6\n"
          << x.size() << "\n1.0 0.0\n" << elements << "\n1\nMaterial\n1 0 " << CONDUCTIVITY
          << " 1000.0 1000.0 0.0 0.0 0.0\n0\n0\n2\n"
          << chain_cards("Heat flux in", 0, heated, FLUX, 0.0) << chain_cards("Air", 1, cooled, FILM, AIR)
          << "1 2\n0.0 1.0\n1.0E9 1.0\n0 0\n1\n0\n0\n1\n5.0E6\n";
    run.write(run.project() / "section.mod", model.str());
    run.write(run.project() / "section.plt", "0\n0\n");
    run.write(run.project() / "section.prj", "* edition 2d\nMesh\nsection.msh\nModel\nsection.mod\nPlots\nsection.plt\n");
    const auto result =
        zoltrun::run_zolt(run, "run '" + (run.project() / "section.prj").string() + "'", zoltrun::zolt_exe());
    ASSERT_EQ(result.exit_status, 0) << result.out << result.err;

    const auto blocks = zoltrun::result_blocks(read_file(run.project() / "DISPLT.DAT"));
    ASSERT_EQ(blocks.size(), 1u);
    const auto& temperatures = blocks.begin()->second;
    ASSERT_EQ(temperatures.size(), x.size());
    for (const auto& [node, temperature] : temperatures)
        EXPECT_NEAR(temperature, c.steady(x.at(node)), c.tolerance) << "node " << node << " at x = " << x.at(node);
}

// The rectangle 0.1 x 0.02 m in 20 triangles: the flux in at x = 0 (the
// left edge), the air at x = 0.1 (the right edge).
double plane_steady(double x) { return AIR + FLUX / FILM + FLUX * (0.1 - x) / CONDUCTIVITY; }
// The ring from r = 0.02 to 0.05 m in 12 x 1 quadrilaterals: the flux in at
// the inner surface, the air at the outer surface.
double ring_steady(double r) {
    constexpr double inner = 0.02, outer = 0.05;
    return AIR + FLUX * inner / (FILM * outer) + FLUX * inner / CONDUCTIVITY * std::log(outer / r);
}

INSTANTIATE_TEST_SUITE_P(
    Mesher, SectionMesher,
    ::testing::Values(SectionCase{"PlaneTriangles", "plane 0.1 0.02 10 2 20 --triangles", 1, "left x = 0",
                                  "right x = 0.1", plane_steady, 0.051},
                      SectionCase{"RingQuadrilaterals", "axisymmetric 0.02 0.05 0.01 12 1 20", 0,
                                  "inner surface r = 0.02", "outer surface r = 0.05", ring_steady, 0.1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SectionMesherUsage, WrongArgumentsPrintTheUsageAndFail) {
    TempRun run;
    for (const char* arguments : {"", "section", "section cube 1 1 1 1", "section plane 0.1 0.02 10",
                                  "section axisymmetric 0.05 0.02 0.01 4 1"}) {
        const std::string command = "cd '" + run.project().string() + "' && python3 '" + SCRIPT.string() + "' " +
                                    arguments + " >/dev/null 2>&1";
        EXPECT_NE(std::system(command.c_str()), 0) << arguments;
        EXPECT_FALSE(fs::exists(run.project() / "section.msh")) << arguments;
    }
}

}  // namespace
