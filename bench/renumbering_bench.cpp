// Speed of the node renumbering on a cube of hexahedra: neighbour lists and
// the search from every start node, with the cube's natural numbering and
// with its node numbers shuffled.
//
// Targets, one thread: the 46 x 46 x 46-node cube (97336 nodes) under 3 s
// with its natural numbering and under 10 s shuffled.  With its natural
// numbering no search beats the input (before = after); shuffled, the best
// search gives 3753 against 97212.
//
// Seconds on the 8-core development machine, one thread.  The machine's
// speed wanders by a half from run to run (its clock moves between about 2
// and 3 GHz), so each figure is the best of three or more runs, made in turn
// with the other columns':
//
//   cube   natural: before   64     256    vec       shuffled: before   64     256    vec    vec16
//    20             0.085    0.065  0.019  0.015               0.88     0.13   0.11   0.080
//    30             0.34     0.29   0.12   0.12                13.5     1.3    1.0    0.64   0.84
//    46             1.9      1.9    1.29   1.3                 ~550     19.3   14.8   7.2    11.8
//
// On all 8 cores (the machine shared with other work, load average 13 to
// 17), the shuffled 46 cube took 15.9 s median as a whole benchmark process
// against 29.7 s on one thread in the same stretch (ratio 0.49); the
// numbering is the same.
//
// All cores against one thread on the idle machine (load average below 2),
// medians of three, the same numbering on both (targets on all cores: under
// 3 s shuffled, under 1.5 s natural):
//
//   cube 46    one thread   all 8 cores   ratio
//   natural    1.16         0.265         0.23
//   shuffled   7.85         1.17          0.15
//
// As a whole KurvoT3i run of that shuffled cube (bench/whole_run.sh with
// CUBE_SHUFFLE=7, reading the card deck and writing the solver deck too),
// 2.04 s median of five on all cores against 13.1 s with ZOLT_THREADS=1.
//
// (In one slower stretch of the machine, runs made in turn gave 18.4 s for
// "256" and 8.4 s for "vec" on the shuffled 46 cube.)
//
// "before": every start searched in turn until its search fails, starts
// skipped only on the layer bounds of earlier full searches.  "64" and
// "256": the widest layers of 64 or 256 starts at a time come from one
// breadth-first sweep of the mesh, a start leaving the sweep as soon as a
// layer reaches the best so far (or the nodes still to come cannot fit below
// it in the layers left), and only the starts whose layers all stay below it
// are searched.  A node lies in the layers of nearby starts at only a few
// distances, so a sweep of 256 starts passes each node about 6 times where
// one of 64 passes it 4 times: a third of the passes per start.  "vec": the
// sweep's pass over a layer written out in vector instructions (32-byte ones
// where the processor has them, as this one does), layer sizes counted
// through carry-save adders from the starts newly reached, and each node's
// neighbour list asked for a few nodes ahead; "vec16" is the same on 16-byte
// vectors only (BM_RenumberShuffledCube16).  A pass now costs about 1.8 ns
// per neighbour looked at, against about 0.75 ns for the bare load and test
// on data in the first-level cache.  Most of the shuffled cube's starts
// still follow their layers through about half of the mesh before one of
// them reaches the best result, and their own search fails at the same layer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "preprocessor/renumbering.h"

namespace {

struct Cube {
    int numnp = 0, elements = 0;
    std::vector<std::int32_t> ixe;
    std::vector<std::int16_t> active;
};

Cube make_cube(int n, bool shuffled) {
    Cube cube;
    cube.numnp = n * n * n;
    cube.elements = (n - 1) * (n - 1) * (n - 1);
    std::vector<int> number(static_cast<std::size_t>(cube.numnp) + 1);
    std::iota(number.begin(), number.end(), 0);
    if (shuffled) {
        std::mt19937 random(7);
        std::shuffle(number.begin() + 1, number.end(), random);
    }
    const auto node = [&](int i, int j, int k) { return number[1 + i + n * j + n * n * k]; };
    cube.ixe.reserve(8 * static_cast<std::size_t>(cube.elements));
    for (int k = 0; k + 1 < n; ++k)
        for (int j = 0; j + 1 < n; ++j)
            for (int i = 0; i + 1 < n; ++i)
                for (const int slot : {node(i, j, k), node(i + 1, j, k), node(i + 1, j + 1, k), node(i, j + 1, k),
                                       node(i, j, k + 1), node(i + 1, j, k + 1), node(i + 1, j + 1, k + 1),
                                       node(i, j + 1, k + 1)})
                    cube.ixe.push_back(slot);
    cube.active.assign(static_cast<std::size_t>(cube.elements), 1);
    return cube;
}

void renumber_cube(benchmark::State& state, bool shuffled, bool wide_vectors = true) {
    kurvo::allow_wide_vectors(wide_vectors);
    Cube cube = make_cube(static_cast<int>(state.range(0)), shuffled);
    std::vector<std::int32_t> jnt(static_cast<std::size_t>(cube.numnp));
    int before = 0, after = 0;
    for (auto _ : state) {
        const kurvo::NeighbourLists lists = kurvo::collect_neighbours(
            cube.numnp, platform::View2<std::int32_t>(cube.ixe.data(), 8, cube.elements, "IXE"),
            platform::View1<std::int16_t>(cube.active.data(), cube.elements, "IELTYP"), before);
        after = before;
        kurvo::best_numbering(lists, after, platform::View1<std::int32_t>(jnt.data(), cube.numnp, "JNT"),
                              static_cast<int>(state.range(1)));
        benchmark::DoNotOptimize(jnt.data());
    }
    state.counters["before"] = before + 1;
    state.counters["after"] = after + 1;
    kurvo::allow_wide_vectors(true);
}

void BM_RenumberNaturalCube(benchmark::State& state) { renumber_cube(state, false); }
void BM_RenumberShuffledCube(benchmark::State& state) { renumber_cube(state, true); }
// The same on 16-byte vectors only, as on a processor without 32-byte ones.
void BM_RenumberShuffledCube16(benchmark::State& state) { renumber_cube(state, true, false); }

// The machine's speed wanders, so each size runs three times and the best
// run is reported beside the mean.
double best_of(const std::vector<double>& runs) { return *std::min_element(runs.begin(), runs.end()); }

// Arguments: nodes a side, threads (0: every core, as ZOLT_THREADS leaves
// it).  Wall time, so that the threads' work is counted once.
BENCHMARK(BM_RenumberNaturalCube)
    ->ArgsProduct({{20, 30, 46}, {1, 0}})->Unit(benchmark::kSecond)->Iterations(1)
    ->Repetitions(3)->ComputeStatistics("best", best_of)->UseRealTime();
BENCHMARK(BM_RenumberShuffledCube)
    ->ArgsProduct({{20, 30, 46}, {1, 0}})->Unit(benchmark::kSecond)->Iterations(1)
    ->Repetitions(3)->ComputeStatistics("best", best_of)->UseRealTime();
BENCHMARK(BM_RenumberShuffledCube16)
    ->ArgsProduct({{30, 46}, {1}})->Unit(benchmark::kSecond)->Iterations(1)
    ->Repetitions(3)->ComputeStatistics("best", best_of)->UseRealTime();

}  // namespace
