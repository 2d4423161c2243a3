// Speed of the record files: a result file written record by record with a
// format, and a deck read back free-format.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/io.h"

namespace {

// A scratch directory for one benchmark, removed afterwards.
struct Scratch {
    std::filesystem::path dir;
    // mkdtemp replaces the trailing XXXXXX in place, so it is given the string's own writable
    // buffer.
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zolt-bench-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
    }
    ~Scratch() {
        // The error_code overload keeps the destructor from throwing if removal fails.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string file(const char* name) const { return (dir / name).string(); }
};

void BM_WriteResultRecords(benchmark::State& state) {
    Scratch scratch;
    const std::string name = scratch.file("ELTEMP.DAT");
    const int records = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Every pass opens the file as new, writes all records and closes it, so each iteration
        // times a whole result file.
        platform::open_channel(21, name, platform::OpenMode::New);
        for (int node = 1; node <= records; ++node)
            platform::write_fmt(21, "(I8,3E14.6)", node, 20.0 + node * 1e-3, 1.5, -0.25);
        platform::close_channel(21);
    }
    state.SetItemsProcessed(state.iterations() * records);
    // Each record is 8 + 3 × 14 = 50 characters from its format, plus one for the record's end, so
    // 51 bytes.
    state.SetBytesProcessed(state.iterations() * records * 51);
}
BENCHMARK(BM_WriteResultRecords)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_ReadDeckFreeFormat(benchmark::State& state) {
    Scratch scratch;
    const std::string name = scratch.file("ZOT3IP.DAT");
    const int records = static_cast<int>(state.range(0));
    // The deck is written once, before timing, with five list-directed values per record.
    platform::open_channel(5, name, platform::OpenMode::New);
    for (int node = 1; node <= records; ++node) platform::write_list(5, node, 0, 1.25 * node, -2.5, 3.75);
    platform::close_channel(5);
    for (auto _ : state) {
        // Reopening on every pass starts the read again from the first record.
        platform::open_channel(5, name, platform::OpenMode::Old);
        int number = 0, code = 0;
        double x = 0, y = 0, z = 0;
        // Each read takes the record's five values in the order they were written.
        for (int node = 1; node <= records; ++node) platform::read_list(5, number, code, x, y, z);
        benchmark::DoNotOptimize(x);
        platform::close_channel(5);
    }
    state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_ReadDeckFreeFormat)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
