// Result files hold millions of formatted values: the format engine must keep
// a record of a node's temperatures and fluxes well under a few microseconds.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/format.h"

namespace {

// The node number grows on every pass, so each record formats different values: one integer for
// the I5 field, then six reals for the six E12.5 fields.
void BM_FormattedResultRecord(benchmark::State& state) {
    int node = 0;
    for (auto _ : state) {
        ++node;
        const platform::OutItem items[] = {node, 1.5 * node, 2.5e-3 * node, 300.0 + node, -4.0 * node, 0.1 * node, 7.0};
        auto formatted = platform::fmt::format_items("(I5,1X,6(E12.5,1X))", items, platform::Overflow::Asterisks);
        benchmark::DoNotOptimize(formatted);
    }
    // Seven values go into each record, so the item rate is seven per iteration.
    state.SetItemsProcessed(state.iterations() * 7);
}
BENCHMARK(BM_FormattedResultRecord);

void BM_ListDirectedRecord(benchmark::State& state) {
    int step = 0;
    for (auto _ : state) {
        ++step;
        // An int, a float and a double, so that list-directed output handles each kind in one
        // record.
        const platform::OutItem items[] = {step, 1.5f * static_cast<float>(step), 2.5e-3 * step};
        auto line = platform::fmt::list_directed(items);
        benchmark::DoNotOptimize(line);
    }
    state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_ListDirectedRecord);

void BM_FormattedDeckRead(benchmark::State& state) {
    // The fields sit in fixed columns: two five-character integers, then two ten-character reals
    // with two decimals, thirty characters in all.
    const std::string record = "    1   22      3.50     -0.25";
    const std::span<const std::string> records(&record, 1);
    int a = 0, b = 0;
    double x = 0, y = 0;
    for (auto _ : state) {
        // The items hold the addresses of a, b, x and y, which the read fills.
        const platform::InItem items[] = {&a, &b, &x, &y};
        benchmark::DoNotOptimize(platform::try_read_fmt_text(records, "(2I5,2F10.2)", items));
    }
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_FormattedDeckRead);

}  // namespace
