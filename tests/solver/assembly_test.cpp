// Assembly: the integrated property table with latent heat, its lookup, and
// the element pass that adds k K and c C into the band matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "solver/core/assembly.h"
#include "solver/core/constants.h"
#include "solver/core/element_geometry.h"
#include "solver/core/element_matrices.h"
#include "solver/run_data.h"
#include "solver/work_arrays.h"

namespace {

using namespace zolt;
using namespace zolt::edition3d;
using platform::View1;
using platform::View2;

// A temperature-function table with its storage: rows of (temperature,
// conductivity, capacity, ...), stored column after column.
struct Table {
    Table(std::vector<std::vector<double>> rows) : nrow(static_cast<int>(rows.size())), ncol(static_cast<int>(rows[0].size())) {
        tfun.resize(nrow * ncol);
        ghfun.resize(nrow * ncol, -1.0);
        for (int i = 1; i <= nrow; ++i)
            for (int j = 1; j <= ncol; ++j) TFUN()(i, j) = rows[i - 1][j - 1];
    }
    View2<double> TFUN() { return {tfun.data(), nrow, ncol, "TFUN"}; }
    View2<double> GHFUN() { return {ghfun.data(), nrow, ncol, "GHFUN"}; }
    int nrow, ncol;
    std::vector<double> tfun, ghfun;
};

// Materials: MATFN and HLAT(1..8, m).
struct Materials {
    explicit Materials(std::vector<int> matfn) : matfn(matfn), hlat(8 * matfn.size(), 0.0) {}
    View1<std::int32_t> MATFN() { return {matfn.data(), (std::int64_t)matfn.size(), "MATFN"}; }
    View2<double> HLAT() { return {hlat.data(), 8, (std::int64_t)matfn.size(), "HLAT"}; }
    int count() const { return static_cast<int>(matfn.size()); }
    std::vector<std::int32_t> matfn;
    std::vector<double> hlat;
};

TEST(COMGH, TrapezoidIntegralsAndLatentHeat) {
    struct Case {
        const char* name;
        std::vector<int> matfn;
        std::vector<std::pair<double, double>> phase;  // HLAT(2), HLAT(3) per material
        double latent_in_rows_2_3;                     // added to the capacity column from row 2 up
    };
    const std::vector<Case> cases = {
        {"no material uses the function", {0}, {{10, 500}}, 0},
        {"latent heat at the second row", {1}, {{10, 500}}, 500},
        {"phase change between rows", {1}, {{12, 500}}, 0},
        {"phase change at the first row", {1}, {{0, 500}}, 0},
        {"the lowest-numbered material rules", {0, 1, 1}, {{10, 7}, {10, 300}, {10, 900}}, 300},
        {"the first user's temperature rules", {1, 1}, {{12, 300}, {10, 900}}, 0},
    };
    for (const Case& c : cases) {
        Table table({{0, 1, 2}, {10, 3, 2}, {20, 3, 4}});
        Materials mats(c.matfn);
        for (int m = 1; m <= mats.count(); ++m) {
            mats.HLAT()(2, m) = c.phase[m - 1].first;
            mats.HLAT()(3, m) = c.phase[m - 1].second;
        }
        COMGH(mats.count(), mats.MATFN(), table.TFUN(), 3, 1, table.GHFUN(), mats.HLAT());
        auto GH = table.GHFUN();
        EXPECT_EQ(GH(1, 1), 0.0) << c.name;
        EXPECT_EQ(GH(3, 1), 20.0) << c.name;
        EXPECT_EQ(GH(1, 2), 0.0) << c.name;
        EXPECT_EQ(GH(1, 3), 0.0) << c.name;
        EXPECT_EQ(GH(2, 2), 20.0) << c.name;
        EXPECT_EQ(GH(3, 2), 50.0) << c.name;
        EXPECT_EQ(GH(2, 3), 20.0 + c.latent_in_rows_2_3) << c.name;
        EXPECT_EQ(GH(3, 3), 50.0 + c.latent_in_rows_2_3) << c.name;
    }
}

TEST(COMGH, EachFunctionHasItsOwnPhaseChangeMaterial) {
    Table table({{0, 1, 1, 5, 5}, {10, 1, 1, 5, 5}});
    Materials mats({2, 1});
    mats.HLAT()(2, 1) = 10;  // function 2's material
    mats.HLAT()(3, 1) = 100;
    mats.HLAT()(2, 2) = 0;  // function 1's material: at the first row, no latent heat
    mats.HLAT()(3, 2) = 40;
    COMGH(2, mats.MATFN(), table.TFUN(), 2, 2, table.GHFUN(), mats.HLAT());
    EXPECT_EQ(table.GHFUN()(2, 2), 10.0);
    EXPECT_EQ(table.GHFUN()(2, 3), 10.0);
    EXPECT_EQ(table.GHFUN()(2, 4), 50.0);
    EXPECT_EQ(table.GHFUN()(2, 5), 150.0);
}

// Lookups in the integrated table (0, 0, 0), (10, 20, 520), (20, 50, 550):
// inside, at rows, and outside the table, where the end interval goes on.
TEST(HANDG, InterpolatesAndContinuesTheEndIntervals) {
    Table table({{0, 0, 0}, {10, 20, 520}, {20, 50, 550}});
    struct Case {
        double x, h, g;
    };
    const Case cases[] = {
        {0, 0, 0},      {5, 10, 260},   {10, 20, 520},  {15, 35, 535},  {20, 50, 550},
        {-5, -10, -260},  // below: the first interval continued
        {30, 80, 580},    // above: the last interval continued
        {1e6, 50 + 3 * (1e6 - 20), 550 + 3 * (1e6 - 20)},
    };
    for (const Case& c : cases) {
        double H = -1, G = -1;
        HANDG(c.x, table.TFUN(), 3, 1, H, G);
        EXPECT_DOUBLE_EQ(H, c.h) << c.x;
        EXPECT_DOUBLE_EQ(G, c.g) << c.x;
    }
}

TEST(HANDG, NotANumberReturnsWithoutWalkingOff) {
    Table table({{0, 0, 0}, {10, 20, 520}, {20, 50, 550}});
    double H = 0, G = 0;
    HANDG(std::numeric_limits<double>::quiet_NaN(), table.TFUN(), 3, 1, H, G);
    EXPECT_TRUE(std::isnan(H));
    EXPECT_TRUE(std::isnan(G));
}

// ---- ADCON_3D ------------------------------------------------------------------

// A small model: nodes, elements, one or more materials, band matrices.
struct Model {
    Model(std::vector<std::array<double, 3>> nodes, std::vector<std::array<int, 9>> elements, int nmat)
        : numnp(static_cast<int>(nodes.size())), ncont(static_cast<int>(elements.size())) {
        x.resize(numnp);
        y.resize(numnp);
        z.resize(numnp);
        for (int n = 0; n < numnp; ++n) {
            x[n] = nodes[n][0];
            y[n] = nodes[n][1];
            z[n] = nodes[n][2];
        }
        for (const auto& e : elements) ix.insert(ix.end(), e.begin(), e.end());
        mband = 1;
        for (const auto& e : elements)
            for (int a = 0; a < 8; ++a)
                for (int b = 0; b < 8; ++b)
                    if (e[a] > 0 && e[b] > 0) mband = std::max(mband, std::abs(e[a] - e[b]) + 1);
        t.assign(numnp, 20.0);
        t_old.assign(numnp, 20.0);
        matfn.assign(nmat, 0);
        xcon.assign(nmat, 2.0);
        sph.assign(nmat, 3.0);
        ro.assign(nmat, 5.0);
        vol.assign(ncont, -1.0);
        daaa.assign(DAAA_RECORD * ncont, 0.0);
        a.assign(numnp * mband, 0.0);
        b.assign(numnp * mband, 0.0);
        reset_work_arrays();
        for (int e = 1; e <= ncont; ++e) NELTP(e) = 1;
        RUNCTL = RunControl{};
        RUNCTL.NCONT = ncont;
        RUNCTL.NUMNP = numnp;
        RUNCTL.MBAND = mband;
        RUNCTL.IFORM = 1;
        tables.X = {x.data(), numnp, "X"};
        tables.Y = {y.data(), numnp, "Y"};
        tables.Z = {z.data(), numnp, "Z"};
        tables.T = {t.data(), numnp, "T"};
        tables.T_OLD = {t_old.data(), numnp, "T_OLD"};
        tables.IX = {ix.data(), 9, ncont, "IX"};
        tables.MATFN = {matfn.data(), nmat, "MATFN"};
        tables.XCON = {xcon.data(), nmat, "XCON"};
        tables.SPH = {sph.data(), nmat, "SPH"};
        tables.RO = {ro.data(), nmat, "RO"};
        tables.VOL = {vol.data(), ncont, "VOL"};
        tables.DAAA = {daaa.data(), DAAA_RECORD, ncont, "DAAA"};
        tables.A = {a.data(), numnp, mband, "A"};
        tables.B = {b.data(), numnp, mband, "B"};
    }
    void use_table(Table& table) {
        tables.GHFUN = table.GHFUN();
        ntfrows = table.nrow;
    }
    void assemble(int nfirst = 0, int incore = 0) { ADCON_3D(nfirst, incore, ntfrows, tables, ktime); }
    // Full symmetric matrix entry from the upper band.
    template <class Band>
    double full(const Band& band, int i, int j) const {
        if (j < i) std::swap(i, j);
        return j - i + 1 > mband ? 0.0 : band(i, j - i + 1);
    }

    int numnp, ncont, mband = 1, ntfrows = 1, ktime = 0;
    std::vector<double> x, y, z, t, t_old, xcon, sph, ro, vol, daaa, a, b;
    std::vector<std::int32_t> ix, matfn;
    ModelTables tables;
};

// Two unit cubes side by side in x: nodes 1..12.
Model two_cubes(int material2 = 1) {
    std::vector<std::array<double, 3>> nodes;
    for (double x : {0.0, 1.0, 2.0})
        for (double y : {0.0, 1.0})
            for (double z : {0.0, 1.0}) nodes.push_back({x, y, z});
    // node number of (i, j, k) = 4 i + 2 j + k + 1
    auto id = [](int i, int j, int k) { return 4 * i + 2 * j + k + 1; };
    std::vector<std::array<int, 9>> elements;
    for (int i = 0; i < 2; ++i) {
        elements.push_back({id(i + 1, 1, 1), id(i, 1, 1), id(i, 0, 1), id(i + 1, 0, 1), id(i + 1, 1, 0), id(i, 1, 0),
                            id(i, 0, 0), id(i + 1, 0, 0), i == 0 ? 1 : material2});
    }
    return Model(nodes, elements, 2);
}

TEST(ADCON_3D, ConstantPropertiesAssembleConductionAndCapacity) {
    Model model = two_cubes();
    model.assemble();
    EXPECT_DOUBLE_EQ(model.vol[0], 1.0);
    EXPECT_DOUBLE_EQ(model.vol[1], 1.0);
    double capacity_total = 0.0;
    for (int i = 1; i <= model.numnp; ++i) {
        double row = 0.0;
        for (int j = 1; j <= model.numnp; ++j) {
            row += model.full(model.tables.A, i, j);
            capacity_total += model.full(model.tables.B, i, j);
        }
        EXPECT_NEAR(row, 0.0, 1e-14);
    }
    EXPECT_NEAR(capacity_total, 2 * 15.0, 1e-12);  // rho c = 5 x 3 over volume 2
    // Node 5 (x = 1, y = 0, z = 0) belongs to both cubes: its diagonal is
    // twice k (RKX + RKY + RKZ)(corner, corner) = 2 x 2 x 3/9.
    EXPECT_NEAR(model.tables.A(5, 1), 4.0 / 3.0, 3e-8);
    EXPECT_NEAR(model.tables.B(5, 1), 2 * 15.0 / 27, 3e-8);
    EXPECT_EQ(model.xcon[0], 2.0);
    EXPECT_EQ(model.sph[0], 3.0);
}

// A steady linear temperature field conducts the same flux through every
// section: K T vanishes at inner nodes and is +-k A dT/dx at the ends.
TEST(ADCON_3D, LinearFieldIsInEquilibriumInside) {
    Model model = two_cubes();
    model.assemble();
    std::vector<double> flux(model.numnp, 0.0);
    for (int i = 1; i <= model.numnp; ++i)
        for (int j = 1; j <= model.numnp; ++j) flux[i - 1] += model.full(model.tables.A, i, j) * (3.0 * model.x[j - 1]);
    for (int i = 1; i <= model.numnp; ++i) {
        const double x = model.x[i - 1];
        const double expected = x == 0.0 ? -6.0 / 4 : x == 2.0 ? 6.0 / 4 : 0.0;  // k dT/dx over 4 face nodes
        EXPECT_NEAR(flux[i - 1], expected, 1e-12) << i;
    }
}

TEST(ADCON_3D, NoReformKeepsMatricesAndProperties) {
    Model model = two_cubes();
    model.matfn[0] = 1;
    Table table({{0, 1, 2}, {100, 1, 2}});
    table.ghfun = {0, 100, 0, 100, 0, 200};
    model.use_table(table);
    RUNCTL.IFORM = 0;
    model.assemble();
    for (double v : model.a) EXPECT_EQ(v, 0.0);
    for (double v : model.b) EXPECT_EQ(v, 0.0);
    EXPECT_EQ(model.xcon[0], 2.0);
    EXPECT_EQ(model.ro[0], 5.0);
    EXPECT_DOUBLE_EQ(model.vol[1], 1.0);  // the element matrices are still obtained
}

TEST(ADCON_3D, SkipsInactiveElementsAndElementsWithoutMaterial) {
    Model model = two_cubes(0);  // second cube without material
    model.assemble();
    EXPECT_EQ(model.vol[1], -1.0);
    EXPECT_EQ(model.tables.A(12, 1), 0.0);  // node 12 lies only in the second cube
    NELTP(1) = -1;
    std::fill(model.a.begin(), model.a.end(), 0.0);
    model.vol[0] = -1.0;
    model.assemble();
    EXPECT_EQ(model.vol[0], -1.0);
    for (double v : model.a) EXPECT_EQ(v, 0.0);
}

// Temperature-dependent material: the secant conductivity and capacity
// between T_OLD and T, averaged over the element's nodes, replace XCON and
// RO (SPH 1).  A change at or below 0.01 is taken over +0.01 (single
// precision).  The integrals are linear within a table interval, so a change
// inside [0, 10] gives the interval's mean conductivity 1.05, and the latent
// heat at 10 is spread over that interval: capacity 2 + 50/10 there.
TEST(ADCON_3D, SecantPropertiesOfTemperatureFunction) {
    // conductivity 1, 1.1, 1.2 and capacity 2 at 0, 10, 20; latent heat 50 at 10.
    Table table({{0, 1, 2}, {10, 1.1, 2}, {20, 1.2, 2}});
    Materials mats({1, 0});
    mats.HLAT()(2, 1) = 10;
    mats.HLAT()(3, 1) = 50;
    COMGH(2, mats.MATFN(), table.TFUN(), 3, 1, table.GHFUN(), mats.HLAT());

    struct Case {
        const char* name;
        double t_old, t;  // the same at every node
        double k, c;      // expected secant values
    };
    const Case cases[] = {
        {"unchanged temperature: over +0.01", 4.0, 4.0, 1.05, 7.0},
        {"a change of 0.01 is used as it is", 4.0, 4.01, 1.05, 7.0},
        {"a small negative change becomes +0.01", 4.0, 3.995, 1.05, 7.0},
        {"a change across the phase-change row", 5.0, 15.0, 1.1, (35.0 + 10.0) / 10},
        {"cooling across it too", 15.0, 5.0, 1.1, (35.0 + 10.0) / 10},
        {"inside the upper interval", 12.0, 18.0, 1.15, 2.0},
        {"above the table: the last interval goes on", 30.0, 40.0, 1.15, 2.0},
    };
    for (const Case& c : cases) {
        Model model = two_cubes();
        model.matfn[0] = 1;
        model.use_table(table);
        std::fill(model.t_old.begin(), model.t_old.end(), c.t_old);
        std::fill(model.t.begin(), model.t.end(), c.t);
        model.assemble();
        EXPECT_NEAR(model.xcon[0], c.k, 1e-9) << c.name;
        EXPECT_NEAR(model.ro[0], c.c, 1e-9) << c.name;
        EXPECT_EQ(model.sph[0], 1.0) << c.name;
        EXPECT_EQ(model.xcon[1], 2.0) << c.name;  // the constant material keeps its values
        // The first cube's corner node 1 (only in cube 1) carries k and c.
        EXPECT_NEAR(model.tables.A(1, 1), c.k / 3.0, 3e-8 * c.k) << c.name;
        EXPECT_NEAR(model.tables.B(1, 1), c.c / 27.0, 3e-8 * c.c) << c.name;
    }
}

// A small change is replaced by the single-precision hundredth,
// 0.009999999776482582, not by 0.01: a table row between the two shows
// which end the quotient was taken to.
TEST(ADCON_3D, ThresholdIsTheSinglePrecisionHundredth) {
    Table table({{0, 0, 2}, {0.0099999999, 0, 2}, {1, 0, 1000}});
    Materials mats({1});
    COMGH(1, mats.MATFN(), table.TFUN(), 3, 1, table.GHFUN(), mats.HLAT());
    Model model = two_cubes();
    model.matfn[0] = 1;
    model.use_table(table);
    std::fill(model.t_old.begin(), model.t_old.end(), 0.0);
    std::fill(model.t.begin(), model.t.end(), 0.005);
    model.assemble();
    EXPECT_NEAR(model.ro[0], 2.0, 1e-9);  // 0.01 would reach into the next interval: 2 + 5e-6
}

// The element's properties are the mean of its nodes' quotients, and the
// material keeps those of its last element.
TEST(ADCON_3D, MaterialKeepsItsLastElementsProperties) {
    std::vector<std::vector<double>> rows;  // k = 1 + T/50 at T = 0, 10, ..., 100
    for (int i = 0; i <= 10; ++i) rows.push_back({10.0 * i, 1 + 10.0 * i / 50, 1});
    Table table(rows);
    Materials mats({1, 0});
    COMGH(2, mats.MATFN(), table.TFUN(), table.nrow, 1, table.GHFUN(), mats.HLAT());
    Model model = two_cubes();
    model.matfn[0] = 1;
    model.use_table(table);
    // Node temperatures rise with x by 10 per unit; T_OLD 10 below T.
    for (int n = 0; n < model.numnp; ++n) {
        model.t[n] = 10.0 * model.x[n] + 20.0;
        model.t_old[n] = model.t[n] - 10.0;
    }
    model.assemble();
    // Second cube: nodes at x = 1 and 2, secant k over the table interval
    // [T-10, T] is the trapezoid mean 1 + (T - 5)/50.
    const double k2 = (4 * (1 + (30.0 - 5) / 50) + 4 * (1 + (40.0 - 5) / 50)) / 8;
    EXPECT_NEAR(model.xcon[0], k2, 1e-12);
}

// Shapes: a wedge (slots 4 and 8 empty) integrates six nodes; an element
// with slot 4 empty but slot 8 filled counts as a hexahedron.
TEST(ADCON_3D, ShapeSwitchFromEmptySlots) {
    std::vector<std::array<double, 3>> nodes = {{1, 0, 1}, {0, 1, 1}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}};
    Model wedge(nodes, {{1, 2, 3, 0, 4, 5, 6, 0, 1}}, 1);
    wedge.assemble();
    EXPECT_EQ(element_shape(wedge.tables.IX, 1), ElementShape::Wedge);
    EXPECT_NEAR(wedge.vol[0], 0.5, 1e-7);
    double total = 0.0;
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) total += wedge.full(wedge.tables.B, i, j);
    EXPECT_NEAR(total, 15.0 * wedge.vol[0], 1e-12);

    // The second element repeats the first without its slot 4: it is still a
    // hexahedron, and its empty slot keeps the first element's coordinates.
    std::vector<std::array<double, 3>> corners = {{1, 1, 1}, {0, 1, 1}, {0, 0, 1}, {1, 0, 1},
                                                  {1, 1, 0}, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}};
    Model cube(corners, {{1, 2, 3, 4, 5, 6, 7, 8, 1}, {1, 2, 3, 0, 5, 6, 7, 8, 1}}, 1);
    cube.assemble();
    EXPECT_EQ(element_shape(cube.tables.IX, 2), ElementShape::Hexahedron);
    EXPECT_DOUBLE_EQ(cube.vol[1], 1.0);
}

// In-core: the first pass stores every element's record, later passes restore
// them and assemble the same matrices.
TEST(ADCON_3D, InCorePassesAssembleTheSameMatrices) {
    Model model = two_cubes();
    model.assemble(0, 1);
    const std::vector<double> a_first = model.a, b_first = model.b;
    std::fill(model.a.begin(), model.a.end(), 0.0);
    std::fill(model.b.begin(), model.b.end(), 0.0);
    model.vol = {-1.0, -1.0};
    model.assemble(1, 1);
    EXPECT_EQ(model.a, a_first);
    EXPECT_EQ(model.b, b_first);
    EXPECT_EQ(model.vol[0], -1.0);
}

}  // namespace
