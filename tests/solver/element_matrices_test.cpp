// Element matrices: unit-cube values, the properties every valid element's
// matrices have, and the in-core record that restores them bit for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "solver/core/element_geometry.h"
#include "solver/core/element_matrices.h"
#include "tests/solver/element_test_support.h"

namespace {

using namespace zolt;
using namespace zolt::edition3d;
using elemtest::Element;

// DAAA and VOL for a few elements.
struct Store {
    explicit Store(int elements, int records) : daaa(DAAA_RECORD * records, -99.0), vol(elements, -5.0) {}
    std::vector<double> daaa, vol;
    platform::View2<double> DAAA() { return {daaa.data(), DAAA_RECORD, (std::int64_t)daaa.size() / DAAA_RECORD, "DAAA"}; }
    platform::View1<double> VOL() { return {vol.data(), (std::int64_t)vol.size(), "VOL"}; }
};

void compute(const Element& e, Store& store, int N = 1, int INCORE = 0, int NFIRST = 0) {
    ELEMT_3D(e.X, e.Y, e.Z, e.SHAPE(), INCORE, NFIRST, N, store.DAAA(), store.VOL());
}

TEST(ELEMT_3D, UnitCubeValues) {
    Store store(1, 1);
    compute(elemtest::unit_cube(), store);
    EXPECT_DOUBLE_EQ(store.vol[0], 1.0);
    // Corner (r, s, t) signs of the slots: couplings by the number of
    // coordinates in which two slots differ.
    const int corner[8][3] = {{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1},
                              {1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}};
    const double by_distance[4] = {1.0 / 27, 1.0 / 54, 1.0 / 108, 1.0 / 216};
    for (int j = 1; j <= 8; ++j) {
        for (int k = 1; k <= 8; ++k) {
            int differ = 0;
            for (int c = 0; c < 3; ++c) differ += corner[j - 1][c] != corner[k - 1][c];
            EXPECT_NEAR(ELMAT.RCC(j, k), by_distance[differ], 1e-9) << j << " " << k;
        }
    }
    // The stored Gauss points carry single-precision rounding into the
    // conduction matrices: about 2e-9 here.
    EXPECT_NEAR(ELMAT.RKX(1, 1), 1.0 / 9, 3e-9);
    EXPECT_NEAR(ELMAT.RKY(1, 1), 1.0 / 9, 3e-9);
    EXPECT_NEAR(ELMAT.RKZ(1, 1), 1.0 / 9, 3e-9);
    for (int j = 1; j <= 8; ++j) {
        const bool plus = j == 1 || j == 4 || j == 5 || j == 8;
        EXPECT_DOUBLE_EQ(ELMAT.HX(j), plus ? 0.25 : -0.25) << j;
    }
}

// Every row of the conduction matrices sums to zero (a constant field
// conducts nothing), the capacity entries sum to the volume, and the centre
// derivatives give a linear field's gradient.
TEST(ELEMT_3D, PropertiesOnDistortedElements) {
    std::mt19937 rng(4242);
    for (int shape : {1, 2}) {
        for (int trial = 0; trial < 50; ++trial) {
            const auto d = elemtest::random_element(rng, shape);
            Store store(1, 1);
            compute(d.element, store);
            const double volume = store.vol[0];
            EXPECT_GT(volume, 0.0);
            double capacity_sum = 0.0;
            for (int j = 1; j <= 8; ++j) {
                double rows[3] = {0, 0, 0};
                double scale = 0.0;
                for (int k = 1; k <= 8; ++k) {
                    capacity_sum += ELMAT.RCC(j, k);
                    rows[0] += ELMAT.RKX(j, k);
                    rows[1] += ELMAT.RKY(j, k);
                    rows[2] += ELMAT.RKZ(j, k);
                    scale = std::max({scale, std::abs(ELMAT.RKX(j, k)), std::abs(ELMAT.RKY(j, k)),
                                      std::abs(ELMAT.RKZ(j, k))});
                    EXPECT_EQ(ELMAT.RCC(j, k), ELMAT.RCC(k, j));
                    EXPECT_EQ(ELMAT.RKX(j, k), ELMAT.RKX(k, j));
                }
                for (double row : rows) EXPECT_NEAR(row, 0.0, 1e-13 * std::max(scale, 1.0));
            }
            EXPECT_NEAR(capacity_sum, volume, 1e-12 * volume);
            // The centre derivatives give a linear field's gradient.
            const double grad[3] = {0.8, -2.5, 1.1};
            const SlotValues T = elemtest::linear_field(d.element, grad, 3.0);
            double gx = 0, gy = 0, gz = 0;
            for (int j = 1; j <= 8; ++j) {
                gx += ELMAT.HX(j) * T(j);
                gy += ELMAT.HY(j) * T(j);
                gz += ELMAT.HZ(j) * T(j);
            }
            EXPECT_NEAR(gx, grad[0], 1e-11);
            EXPECT_NEAR(gy, grad[1], 1e-11);
            EXPECT_NEAR(gz, grad[2], 1e-11);
            if (shape == 2) {
                for (int k = 1; k <= 8; ++k) {
                    for (int empty : {4, 8}) {
                        EXPECT_EQ(ELMAT.RCC(empty, k), 0.0);
                        EXPECT_EQ(ELMAT.RKX(k, empty), 0.0);
                        EXPECT_EQ(ELMAT.RKY(empty, k), 0.0);
                        EXPECT_EQ(ELMAT.RKZ(k, empty), 0.0);
                    }
                }
                EXPECT_EQ(ELMAT.HX(4), 0.0);
                EXPECT_EQ(ELMAT.HZ(8), 0.0);
            }
        }
    }
}

// The conduction energy of a linear field: T^T (sum of K_c g-weighted) T
// equals |g|^2 times the volume for every valid element (the Gauss rule
// integrates the constant gradient exactly).
TEST(ELEMT_3D, ConductionEnergyOfLinearField) {
    std::mt19937 rng(77);
    for (int shape : {1, 2}) {
        for (int trial = 0; trial < 20; ++trial) {
            const auto d = elemtest::random_element(rng, shape);
            Store store(1, 1);
            compute(d.element, store);
            const double grad[3] = {1.5, -0.5, 2.0};
            const SlotValues T = elemtest::linear_field(d.element, grad, -7.0);
            double energy = 0.0;
            for (int j = 1; j <= 8; ++j)
                for (int k = 1; k <= 8; ++k)
                    energy += T(j) * (ELMAT.RKX(j, k) + ELMAT.RKY(j, k) + ELMAT.RKZ(j, k)) * T(k);
            const double expected = (grad[0] * grad[0] + grad[1] * grad[1] + grad[2] * grad[2]) * store.vol[0];
            EXPECT_NEAR(energy, expected, 1e-9 * expected);
        }
    }
}

std::vector<unsigned char> bytes_of_block() {
    std::vector<unsigned char> bytes(sizeof(ElementMatrixBlock));
    std::memcpy(bytes.data(), &ELMAT, sizeof(ElementMatrixBlock));
    return bytes;
}

// In-core mode: the first pass computes and stores each element's record, a
// later pass restores exactly the same block and leaves VOL alone.
TEST(ELEMT_3D, RestoreEqualsRecomputeBitForBit) {
    std::mt19937 rng(5);
    std::vector<Element> elements;
    for (int i = 0; i < 3; ++i) elements.push_back(elemtest::random_element(rng, 1 + i % 2).element);
    Store store(3, 3);
    std::vector<std::vector<unsigned char>> computed;
    for (int n = 1; n <= 3; ++n) {
        compute(elements[n - 1], store, n, 1, 0);
        computed.push_back(bytes_of_block());
    }
    const std::vector<double> volumes = store.vol;
    for (int n = 3; n >= 1; --n) {
        store.vol[n - 1] = -1.0;
        compute(elements[n - 1], store, n, 1, 1);
        EXPECT_EQ(bytes_of_block(), computed[n - 1]) << n;
        EXPECT_EQ(store.vol[n - 1], -1.0);
        store.vol[n - 1] = volumes[n - 1];
    }
    // A record restores even when the coordinates handed in are others.
    compute(elements[0], store, 2, 1, 1);
    EXPECT_EQ(bytes_of_block(), computed[1]);
}

// Out of core, every call integrates and the single record stays untouched.
TEST(ELEMT_3D, OutOfCoreRecomputesAndLeavesTheRecord) {
    const Element cube = elemtest::unit_cube();
    Store store(2, 1);
    compute(cube, store, 2, 0, 1);
    const auto first = bytes_of_block();
    compute(cube, store, 2, 0, 1);
    EXPECT_EQ(bytes_of_block(), first);
    EXPECT_DOUBLE_EQ(store.vol[1], 1.0);
    for (double v : store.daaa) EXPECT_EQ(v, -99.0);
}

TEST(WREAD, CopiesByMode) {
    std::vector<double> a = {1, 2, 3}, b = {7, 8, 9};
    WREAD(a, 3, b, 2);
    EXPECT_EQ(a, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(b, (std::vector<double>{7, 8, 9}));
    WREAD(a, 2, b, 0);
    EXPECT_EQ(b, (std::vector<double>{1, 2, 9}));
    b = {7, 8, 9};
    WREAD(a, 3, b, 1);
    EXPECT_EQ(a, (std::vector<double>{7, 8, 9}));
}

}  // namespace
