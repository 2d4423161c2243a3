// Speed of the input reader's surface checks on the largest models it
// takes: the elements at each node listed once, then every boundary side
// looked for among the elements at its first node, and the corner order of
// every element card.
//
// Targets: building the lists and checking the 2025 top faces of the 45 x
// 45 x 45 cube of hexahedra (91,125 elements) well under 50 ms, checking a
// chain round the 315 x 315 plate of quadrilaterals (99,225 elements) the
// same; both grow with the model, never with its square.  Measured on the
// 8-core development machine (shared): 0.70 ms for the 20 cube and 6.5 ms
// for the 45 cube (11.4 times the elements, 9.2 times the time); 0.42 ms for
// the 100 plate and 3.8 ms for the 315 plate (9.9 times, 9.1 times).
//
// As whole RzoltT3 and RzoltT2 runs (the reader reading every card), the
// checks of this change cost 5.3 % more instructions on the cube with its
// convection and heat-flux faces (9.155e9 against 8.692e9, the node places
// read back as the solver will read them being 2.4 % of it) and 2.3 % on
// the axisymmetric plate with its two chains (8.390e9 against 8.198e9).
#include <benchmark/benchmark.h>

#include <vector>

#include "reader/edition2d/rzolt_t2.h"
#include "reader/element_sides.h"
#include "reader/rzolt_t3.h"

namespace {

// The cube of n elements a side, numbered as bench/whole_run.sh numbers it.
void keep_cube(int n) {
    const int N = n + 1;
    const auto node = [N](int i, int j, int k) { return 1 + i + N * (j + N * k); };
    rzolt::START_ELEMENT_TABLE(n * n * n);
    int e = 0;
    for (int k = 0; k < n; ++k) {
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                const std::vector<int> slots = {node(i + 1, j + 1, k + 1), node(i, j + 1, k + 1), node(i, j, k + 1),
                                                node(i + 1, j, k + 1),     node(i + 1, j + 1, k), node(i, j + 1, k),
                                                node(i, j, k),             node(i + 1, j, k)};
                rzolt::KEEP_ELEMENT(++e, slots, true, 1);
            }
        }
    }
}

void BM_TopFacesOfACube(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const rzolt::ElementSides& faces = rzolt::edition3d::EDITION_T3.sides;
    for (auto _ : state) {
        state.PauseTiming();
        keep_cube(n);
        state.ResumeTiming();
        int inner = 0;
        for (int e = n * n * (n - 1) + 1; e <= n * n * n; ++e)
            inner += static_cast<int>(rzolt::side_use(faces, rzolt::element_side(faces, e, 5)).solid.size()) - 1;
        benchmark::DoNotOptimize(inner);
    }
}
BENCHMARK(BM_TopFacesOfACube)->Arg(20)->Arg(45)->Unit(benchmark::kMillisecond);

void BM_ChainRoundAPlate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int N = n + 1;
    const auto node = [N](int i, int j) { return 1 + i + N * j; };
    const rzolt::ElementSides& edges = rzolt::edition2d::EDITION_T2.sides;
    std::vector<int> ring;
    for (int i = 0; i < n; ++i) ring.push_back(node(i, 0));
    for (int j = 0; j < n; ++j) ring.push_back(node(n, j));
    for (int i = n; i > 0; --i) ring.push_back(node(i, n));
    for (int j = n; j >= 0; --j) ring.push_back(node(0, j));
    for (auto _ : state) {
        state.PauseTiming();
        rzolt::START_ELEMENT_TABLE(n * n);
        int e = 0;
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                const std::vector<int> slots = {node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1)};
                rzolt::KEEP_ELEMENT(++e, slots, true, 1);
            }
        }
        state.ResumeTiming();
        int found = 0;
        for (std::size_t k = 1; k < ring.size(); ++k)
            found += rzolt::side_use(edges, rzolt::side_nodes(std::vector<int>{ring[k - 1], ring[k]}, 2)).elements;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_ChainRoundAPlate)->Arg(100)->Arg(315)->Unit(benchmark::kMillisecond);

}  // namespace
