// The two editions compute the same physics: a plane model run through the 2D
// programs and the same cross-section extruded one metre in z through the 3D
// programs, its front and back faces insulated, give the same nodal and
// element temperatures at every output time.  The model mixes what both
// editions hold: quadrilaterals (hexahedra) of constant steel with a heat-
// generating one, triangles (wedges) of wet soil freezing through its
// temperature function, an edge held at a temperature, convection,
// radiation and heat flux on the other edges (2D node chains, 3D face groups).
#include <gtest/gtest.h>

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

// One unit of the last digit that E11.4 prints of a value.
double printed_unit(double value) {
    if (value == 0.0) return 1e-30;
    return std::pow(10.0, std::floor(std::log10(std::abs(value))) + 1.0 - 4.0);
}

// The two editions' values of one quantity agree to the digits the files
// print: equal, or, where the two straddle a rounding point, one unit of the
// last digit apart.
void expect_same(double plane, double solid, const std::string& what, int& straddling) {
    const double unit = printed_unit(std::max(std::abs(plane), std::abs(solid)));
    EXPECT_LE(std::abs(plane - solid), 1.0001 * unit) << what << ": 2D " << plane << ", 3D " << solid;
    if (plane != solid) ++straddling;
}

TEST(CrossEdition, PlaneModelEqualsTheSameModelExtrudedInThreeDimensions) {
    TempRun plane_run, solid_run;
    write_2d(plane_run);
    write_3d(solid_run);
    const auto plane = zoltrun::run_zolt(plane_run, "run '" + (plane_run.project() / "plane.prj").string() + "'", zoltrun::zolt_exe());
    ASSERT_EQ(plane.exit_status, 0) << plane.out << plane.err;
    const auto solid = zoltrun::run_zolt(solid_run, "run '" + (solid_run.project() / "solid.prj").string() + "'", zoltrun::zolt_exe());
    ASSERT_EQ(solid.exit_status, 0) << solid.out << solid.err;

    const auto nodes2 = zoltrun::result_blocks(read_file(plane_run.project() / "DISPLT.DAT"));
    const auto nodes3 = zoltrun::result_blocks(read_file(solid_run.project() / "DISPLT.DAT"));
    const auto elements2 = zoltrun::result_blocks(read_file(plane_run.project() / "CONTSS.DAT"));
    const auto elements3 = zoltrun::result_blocks(read_file(solid_run.project() / "CONTSS.DAT"));
    ASSERT_EQ(nodes2.size(), 4u);
    ASSERT_EQ(nodes3.size(), 4u);
    int values = 0, straddling = 0;
    bool froze = false;
    for (const auto& [time, temperatures] : nodes2) {
        ASSERT_EQ(temperatures.size(), static_cast<std::size_t>(kNodes));
        for (const auto& [n, t] : temperatures) {
            const std::string where = "node " + std::to_string(n) + " at " + std::to_string(time);
            expect_same(t, nodes3.at(time).at(n), where + " (z = 0)", straddling);
            expect_same(t, nodes3.at(time).at(n + kNodes), where + " (z = 1)", straddling);
            values += 2;
            froze = froze || t < -0.5;
        }
        for (const auto& [e, t] : elements2.at(time)) {
            expect_same(t, elements3.at(time).at(e), "element " + std::to_string(e) + " at " + std::to_string(time), straddling);
            ++values;
        }
    }
    EXPECT_EQ(values, 4 * (2 * kNodes + static_cast<int>(elements().size())));
    // A straddled rounding point is rare: two values within a millionth of
    // each other meet one about once in a hundred.
    EXPECT_LE(straddling, values / 20);
    // The model does what it is there for: the soil freezes at the cold edge.
    EXPECT_TRUE(froze);
}

}  // namespace
