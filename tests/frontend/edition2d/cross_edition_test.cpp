// The two editions compute the same physics: a plane model run through the 2D
// programs and the same cross-section extruded one metre in z through the 3D
// programs, its front and back faces insulated, give the same nodal and
// element temperatures at every output time.  The model mixes what both
// editions hold: quadrilaterals (hexahedra) of constant steel with a heat-
// generating one, triangles (wedges) of wet soil freezing through its
// temperature function, an edge held at a temperature, convection,
// radiation and heat flux on the other edges (2D node chains, 3D face groups).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/frontend/zolt_run.h"
#include "tests/support/temp_run.h"

namespace {

using testsupport::read_file;
using testsupport::TempRun;

constexpr int NX = 4, NY = 2;       // cells: columns 0 and 1 quadrilaterals, 2 and 3 two triangles each
constexpr double kCell = 0.03;      // m
constexpr int kNodes = (NX + 1) * (NY + 1);
constexpr double kThickness = 1.0;  // m, the 3D model's extrusion

int node(int i, int j) { return 1 + i * (NY + 1) + j; }

struct Element {
    std::vector<int> corners;  // counter-clockwise, 3 or 4
    int material, idh;
    int cell_i, cell_j;
    bool lower_triangle;  // (a, b, c) of a split cell
};

std::vector<Element> elements() {
    std::vector<Element> list;
    for (int i = 0; i < NX; ++i)
        for (int j = 0; j < NY; ++j) {
            const int a = node(i, j), b = node(i + 1, j), c = node(i + 1, j + 1), d = node(i, j + 1);
            if (i < 2) {
                list.push_back({{a, b, c, d}, 1, (i == 1 && j == 0) ? 2 : 0, i, j, false});
            } else {
                list.push_back({{a, b, c}, 2, 0, i, j, true});
                list.push_back({{a, c, d}, 2, 0, i, j, false});
            }
        }
    return list;
}

// What both model files share: run control, materials, functions, output lists.
const char* const kRunControl = "* 3.1\n100 1 1 0 0.001 0 0 1.0\n* 3.2\n0 1.0\n* 3.2.1\n0 60.0\n";
std::string materials_and_counts() {
    std::ostringstream out;
    out << "* 5.1\n" << elements().size() << "\n* 5.2.1\n2\nSteel, heated in one element\n"
        << "1 0 50.0 500.0 7800.0 -100.0 100.0 600.0\n"
        << "Wet soil\n2 1 1.5 1000.0 2500.0 0.0 0.0 5.0E7\n"
        << "* 9.1.1, 9.2.1\n0\n0\n";
    return out.str();
}
const char* const kFunctionsAndLists =
    "* 9.4.1: 1 constant, 2 heat generation\n2 2\n0.0 1.0 5.0E4\n1.0E9 1.0 5.0E4\n"
    "* 9.5.1\n1 4\n-100.0 2.0 1.8E6\n-0.5 2.0 1.8E6\n0.0 1.5 2.5E6\n100.0 1.5 2.5E6\n"
    "* 10.1 to 10.4\n1\n2\n3 10\n3\n1 8 15\n4\n600.0 1800.0 3600.0 6000.0\n";

// Node (i, j) of the cross-section, all at 5 C, the left edge held there.
std::string node_card(int i, int j, int number, double z, bool with_z) {
    std::ostringstream out;
    out << number << (i == 0 ? " 1 1 " : " 0 0 ") << kCell * i << ' ' << kCell * j;
    if (with_z) out << ' ' << z;
    out << (i == 0 ? " 5.0 5.0\n" : " 5.0 1.0\n");
    return out.str();
}

void write_2d(const TempRun& run) {
    std::ostringstream mesh, model;
    mesh << "Cross-section\nheader\n" << kNodes << " 0 0 0\nNode cards\nN ID IDF X Y T CF\n";
    for (int i = 0; i <= NX; ++i)
        for (int j = 0; j <= NY; ++j) mesh << node_card(i, j, node(i, j), 0.0, false);
    mesh << "Element cards\nNEL I J K L MATNO IDH\n";
    int number = 0;
    for (const Element& e : elements()) {
        mesh << ++number;
        for (int k = 0; k < 4; ++k) mesh << ' ' << (k < static_cast<int>(e.corners.size()) ? e.corners[k] : 0);
        mesh << ' ' << e.material << ' ' << e.idh << '\n';
    }
    auto chain = [&](const char* heading, const char* card, std::vector<int> nodes) {
        model << heading << '\n' << card << ' ' << nodes.size();
        model << (card[0] == '0' ? " 200.0 1.0\n" : card[0] == '1' ? " 50.0 -20.0\n" : " 5.103E-8 -20.0\n");
        for (int n : nodes) model << n << ' ';
        model << '\n';
    };
    model << "Plane cross-section\n* 2.1\n1 1 0 0 0\n" << kRunControl << "* 4.1, 4.2\n" << kNodes << "\n1.0 0.0\n"
          << materials_and_counts() << "* 9.3.1\n3\n";
    std::vector<int> right, top, bottom;
    for (int j = 0; j <= NY; ++j) right.push_back(node(NX, j));
    for (int i = 0; i <= NX; ++i) top.push_back(node(i, NY)), bottom.push_back(node(i, 0));
    chain("Right edge: air at -20 C", "1 1 1", right);
    chain("Top edge: radiation to -20 C", "-1 1 1", top);
    chain("Bottom edge: 200 W/m2 in", "0 1 1", bottom);
    model << kFunctionsAndLists;
    run.write(run.project() / "plane.msh", mesh.str());
    run.write(run.project() / "plane.mod", model.str());
    run.write(run.project() / "plane.plt", "0\n0\n");
    run.write(run.project() / "plane.prj", "* edition 2d\nMesh\nplane.msh\nModel\nplane.mod\nPlots\nplane.plt\n");
}

// The 3D model: node n of the cross-section is node n at z = 0 and node
// n + 15 at z = 1 m; a quadrilateral's corners I, J, K, L are slots 1-4 at
// z = 1 and 5-8 at z = 0, a triangle's slots 1-3 and 5-7.  The edges become
// faces: I-J face 1, J-K face 2, K-L face 3 (hexahedra); the triangles'
// second edge face 2.
void write_3d(const TempRun& run) {
    std::ostringstream mesh, model;
    mesh << "Extruded cross-section\nheader\n" << 2 * kNodes << " 0 0 0\nNode cards\nN ID IDF X Y Z T CF\n";
    for (int layer = 0; layer <= 1; ++layer)
        for (int i = 0; i <= NX; ++i)
            for (int j = 0; j <= NY; ++j) mesh << node_card(i, j, node(i, j) + layer * kNodes, layer * kThickness, true);
    mesh << "Element cards\nNEL I1 I2 I3 I4 I5 I6 I7 I8 MATNO IDH\n";
    const auto list = elements();
    std::vector<int> right, top_quads, top_triangles, bottom;
    for (std::size_t k = 0; k < list.size(); ++k) {
        const Element& e = list[k];
        const int number = static_cast<int>(k) + 1;
        mesh << number;
        for (int layer : {1, 0})
            for (int s = 0; s < 4; ++s)
                mesh << ' ' << (s < static_cast<int>(e.corners.size()) ? e.corners[s] + layer * kNodes : 0);
        mesh << ' ' << e.material << ' ' << e.idh << '\n';
        const bool quad = e.corners.size() == 4;
        if (e.cell_j == 0 && (quad || e.lower_triangle)) bottom.push_back(number);
        if (e.cell_j == NY - 1 && quad) top_quads.push_back(number);
        if (e.cell_j == NY - 1 && !quad && !e.lower_triangle) top_triangles.push_back(number);
        if (e.cell_i == NX - 1 && e.lower_triangle) right.push_back(number);
    }
    auto group = [&](const char* heading, const char* type, int face, const std::vector<int>& members, const char* multipliers) {
        model << heading << '\n' << type << " 1 1 " << face << ' ' << members.size() << '\n' << multipliers << '\n';
        for (int n : members) model << n << ' ';
        model << '\n';
    };
    model << "Extruded cross-section\n* 2.1\n1 1 0 0 0\n" << kRunControl << materials_and_counts() << "* 9.3.1\n4\n";
    group("Right face: air at -20 C", "1", 2, right, "50.0 -20.0");
    group("Top face of the hexahedra: radiation", "-1", 3, top_quads, "5.103E-8 -20.0");
    group("Top face of the wedges: radiation", "-1", 2, top_triangles, "5.103E-8 -20.0");
    group("Bottom face: 200 W/m2 in", "0", 1, bottom, "200.0 1.0");
    model << kFunctionsAndLists;
    run.write(run.project() / "solid.msh", mesh.str());
    run.write(run.project() / "solid.mod", model.str());
    run.write(run.project() / "solid.plt", "0\n0\n");
    run.write(run.project() / "solid.prj", "Mesh\nsolid.msh\nModel\nsolid.mod\nPlots\nsolid.plt\n");
}

// One unit of the last digit of a number as the file prints it: 0.1234E+02
// has the unit 0.01, 0.123456E+03 the unit 0.001.
double printed_unit(const std::string& token) {
    const auto point = token.find('.'), exponent = token.find_first_of("Ee");
    if (point == std::string::npos || exponent == std::string::npos || exponent < point) return 0.0;
    const int digits = static_cast<int>(exponent - point - 1);
    return std::pow(10.0, std::stoi(token.substr(exponent + 1)) - digits);
}

// The two editions' values of one quantity agree to the digits the files
// print: equal, or, where the two straddle a rounding point, one unit of the
// last digit apart.
void expect_same(const std::string& plane, const std::string& solid, const std::string& what, int& straddling) {
    if (plane == solid) return;
    const double unit = std::max(printed_unit(plane), printed_unit(solid));
    EXPECT_LE(std::abs(std::stod(plane) - std::stod(solid)), 1.0001 * unit) << what << ": 2D " << plane << ", 3D " << solid;
    ++straddling;
}

std::vector<std::string> tokens_of(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;) tokens.push_back(token);
    return tokens;
}

// Files of the same layout in both editions (element means, histories, the
// heat-generation report): the same lines, the same texts, the same numbers.
int compare_files(const std::string& name, const TempRun& plane, const TempRun& solid, int& straddling) {
    const auto lines2 = testsupport::lines_of(read_file(plane.project() / name));
    const auto lines3 = testsupport::lines_of(read_file(solid.project() / name));
    EXPECT_EQ(lines2.size(), lines3.size()) << name;
    int numbers = 0;
    for (std::size_t i = 0; i < std::min(lines2.size(), lines3.size()); ++i) {
        const auto tokens2 = tokens_of(lines2[i]), tokens3 = tokens_of(lines3[i]);
        EXPECT_EQ(tokens2.size(), tokens3.size()) << name << " line " << i + 1;
        for (std::size_t k = 0; k < std::min(tokens2.size(), tokens3.size()); ++k) {
            const std::string where = name + " line " + std::to_string(i + 1) + " value " + std::to_string(k + 1);
            if (printed_unit(tokens2[k]) > 0.0 || printed_unit(tokens3[k]) > 0.0) {
                expect_same(tokens2[k], tokens3[k], where, straddling);
                ++numbers;
            } else {
                EXPECT_EQ(tokens2[k], tokens3[k]) << where;
            }
        }
    }
    return numbers;
}

// The nodal temperatures of DISPLT.DAT as printed, by time and node.  (Its
// flux columns differ by design: the 2D solver takes each element's gradient
// at the node, the 3D solver at the element's centre.)
std::map<double, std::map<int, std::string>> printed_temperatures(const std::string& text) {
    std::map<double, std::map<int, std::string>> blocks;
    double time = -1.0;
    for (const std::string& line : testsupport::lines_of(text)) {
        const auto at = line.find("at Time =");
        if (at != std::string::npos) {
            time = std::stod(line.substr(at + 9));
            continue;
        }
        const auto tokens = tokens_of(line);
        if (time >= 0.0 && tokens.size() == 5 && printed_unit(tokens[1]) > 0.0) blocks[time][std::stoi(tokens[0])] = tokens[1];
    }
    return blocks;
}

TEST(CrossEdition, PlaneModelEqualsTheSameModelExtrudedInThreeDimensions) {
    TempRun plane_run, solid_run;
    write_2d(plane_run);
    write_3d(solid_run);
    const auto plane = zoltrun::run_zolt(plane_run, "run '" + (plane_run.project() / "plane.prj").string() + "'", zoltrun::zolt_exe());
    ASSERT_EQ(plane.exit_status, 0) << plane.out << plane.err;
    const auto solid = zoltrun::run_zolt(solid_run, "run '" + (solid_run.project() / "solid.prj").string() + "'", zoltrun::zolt_exe());
    ASSERT_EQ(solid.exit_status, 0) << solid.out << solid.err;

    const auto nodes2 = printed_temperatures(read_file(plane_run.project() / "DISPLT.DAT"));
    const auto nodes3 = printed_temperatures(read_file(solid_run.project() / "DISPLT.DAT"));
    ASSERT_EQ(nodes2.size(), 4u);
    ASSERT_EQ(nodes3.size(), 4u);
    int values = 0, straddling = 0;
    bool froze = false;
    for (const auto& [time, temperatures] : nodes2) {
        ASSERT_EQ(temperatures.size(), static_cast<std::size_t>(kNodes));
        ASSERT_EQ(nodes3.at(time).size(), static_cast<std::size_t>(2 * kNodes));
        for (const auto& [n, t] : temperatures) {
            const std::string where = "DISPLT.DAT node " + std::to_string(n) + " at " + std::to_string(time);
            expect_same(t, nodes3.at(time).at(n), where + " (z = 0)", straddling);
            expect_same(t, nodes3.at(time).at(n + kNodes), where + " (z = 1)", straddling);
            values += 2;
            froze = froze || std::stod(t) < -0.5;
        }
    }
    EXPECT_EQ(values, 4 * 2 * kNodes);
    // Element means at the output times; element and node histories every
    // step, with the heat-generating steel's report (energies per metre of
    // thickness in 2D, over the 3D model's one metre).
    EXPECT_EQ(compare_files("CONTSS.DAT", plane_run, solid_run, straddling), 4 * (1 + static_cast<int>(elements().size())));
    for (const char* name : {"THSTR.DAT", "THDIS.DAT", "THPWD.DAT"}) values += compare_files(name, plane_run, solid_run, straddling);
    EXPECT_GT(values, 1000);
    // A straddled rounding point is rare: two values within a millionth of
    // each other meet one about once in a hundred.
    EXPECT_LE(straddling, values / 20) << straddling << " of " << values << " values one unit apart";
    // The model does what it is there for: the soil freezes at the cold edge.
    EXPECT_TRUE(froze);
}

}  // namespace
