// The programs of both editions under an address-space limit.  From the
// lowest limit at which a program reaches its main routine up to the one at
// which its model fits, every run ends through the program's own error stop
// (status 1, lines saying what memory could not be had, the exit status of
// its other error stops) and never by a signal; the limits are found by
// probing, since what a program needs to start varies from machine to
// machine.  The models are the long strip of quadrilaterals with its chains
// (2D) and a bar of hexahedra (3D): their tables, renumbering and band need
// far more than a program needs to start.  Asked for more threads than the
// limit leaves room for, a program whose model fits on one thread runs on
// the threads it has room for, with the same files; on a system that
// refuses threads (a preloaded stand-in for it), it runs on the threads it
// was given, with the same files.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_run.h"
#include "tests/support/write_faults.h"

namespace {

namespace fs = std::filesystem;
using testsupport::RunLimits;
using testsupport::RunResult;
using testsupport::TempRun;

constexpr std::uint64_t kKiB = 1024;
constexpr std::uint64_t kMiB = 1024 * kKiB;

// ---- The models ----------------------------------------------------------------------

struct ProjectFiles {
    std::string mesh, model;
};

void write_project(const TempRun& run, const std::string& name, const ProjectFiles& files, bool edition2d) {
    run.write(run.project() / (name + ".msh"), files.mesh);
    run.write(run.project() / (name + ".mod"), files.model);
    run.write(run.project() / (name + ".plt"), "0\n0\n");
    run.write(run.project() / (name + ".prj"), std::string(edition2d ? "* edition 2d\n" : "") + "Mesh file\n" +
                                                   name + ".msh\nModel file\n" + name + ".mod\nPlot-request file\n" +
                                                   name + ".plt\n");
    testsupport::set_up_settings(run, name);
}

std::string list_lines(const std::vector<int>& numbers) {
    std::string text;
    for (std::size_t k = 0; k < numbers.size(); ++k)
        text += std::to_string(numbers[k]) + (k % 10 == 9 || k + 1 == numbers.size() ? "\n" : " ");
    return text;
}

// The strip of 4998 quadrilaterals, two rows of 4999 nodes, a chain along
// its lower edge and 2499 two-node chains along its upper one.
void write_strip(const TempRun& run) {
    constexpr int kElements = 4998, kRow = kElements + 1;
    ProjectFiles f;
    f.mesh = "strip mesh\nheader\n" + std::to_string(2 * kRow) + " " + std::to_string(kElements) +
             " 0 0\nNode cards\nN ID IDF X Y T CF\n";
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < kRow; ++i)
            f.mesh += std::to_string(j * kRow + i + 1) + " 0 0 " + std::to_string(0.01 * i) + " " +
                      std::to_string(0.01 * j) + " 20 1.0\n";
    f.mesh += "Element cards\nNEL I J K L MATNO IDH\n";
    for (int e = 1; e <= kElements; ++e)
        f.mesh += std::to_string(e) + " " + std::to_string(e + 1) + " " + std::to_string(kRow + e + 1) + " " +
                  std::to_string(kRow + e) + " " + std::to_string(e) + " 1 0\n";
    std::vector<std::vector<int>> chains(1);
    for (int n = 1; n <= kRow; ++n) chains[0].push_back(n);
    for (int k = 0; k < kRow / 2; ++k) chains.push_back({kRow + 2 * k + 1, kRow + 2 * k + 2});
    f.model = "Strip\n0 0 0 0 0\n3 1 1 0 0.001 0 0 1.0\n0 1.0\n0 1.0\n" + std::to_string(2 * kRow) + "\n1.0 0.0\n" +
              std::to_string(kElements) + "\n1\nSteel\n1 0 45.0 460.0 7800.0 0.0 0.0 0.0\n0\n0\n" +
              std::to_string(chains.size()) + "\n";
    for (const std::vector<int>& chain : chains)
        f.model += "chain\n1 1 1 " + std::to_string(chain.size()) + " 1000.0 20.0\n" + list_lines(chain);
    f.model += "1 2\n0.0 1.0\n1.0E9 1.0\n0 0\n1\n0\n0\n1\n1.0\n";
    write_project(run, "strip", f, true);
}

// A bar of 100 x 10 x 10 hexahedra, numbered as the block example is, with
// a convection group on its upper faces.
void write_bar(const TempRun& run) {
    constexpr int nx = 100, ny = 10, nz = 10;
    const auto node = [](int ix, int iy, int iz) { return ix * (ny + 1) * (nz + 1) + iy * (nz + 1) + iz + 1; };
    ProjectFiles f;
    f.mesh = "Bar mesh\nheader\n" + std::to_string((nx + 1) * (ny + 1) * (nz + 1)) + " " +
             std::to_string(nx * ny * nz) + " 0 0\nNode cards\nN ID IDF X Y Z T CF\n";
    for (int ix = 0; ix <= nx; ++ix)
        for (int iy = 0; iy <= ny; ++iy)
            for (int iz = 0; iz <= nz; ++iz)
                f.mesh += std::to_string(node(ix, iy, iz)) + " 0 0 " + std::to_string(0.01 * ix) + " " +
                          std::to_string(0.01 * iy) + " " + std::to_string(0.01 * iz) + " 100.0 1.0\n";
    f.mesh += "Element cards\nNEL I1 I2 I3 I4 I5 I6 I7 I8 MATNO IDH\n";
    std::vector<int> top;
    int element = 0;
    for (int ix = 0; ix < nx; ++ix)
        for (int iy = 0; iy < ny; ++iy)
            for (int iz = 0; iz < nz; ++iz) {
                ++element;
                f.mesh += std::to_string(element);
                for (const int x : {ix + 1, ix})
                    for (const auto& [y, z] : std::initializer_list<std::pair<int, int>>{{iy, iz}, {iy + 1, iz}, {iy + 1, iz + 1}, {iy, iz + 1}})
                        f.mesh += " " + std::to_string(node(x, y, z));
                f.mesh += " 1 0\n";
                if (iz == nz - 1) top.push_back(element);
            }
    f.model = "Steel bar\n1 1 0 0 0\n3 1 1 0 0.001 0 0 1.0\n0 1.0\n0 1.0\n" + std::to_string(element) +
              "\n1\nSteel\n1 0 50.0 500.0 7800.0 0.0 0.0 0.0\n0\n0\n1\nTop\n1 1 1 3 " +
              std::to_string(top.size()) + "\n25.0 20.0\n" + list_lines(top) +
              "1 2\n0.0 1.0\n1.0E9 1.0\n0 0\n1\n0\n0\n1\n1.0\n";
    write_project(run, "bar", f, false);
}

// ---- The programs under a limit -------------------------------------------------------

struct ChainProgram {
    const char* name;
    const char* status_file;  // in the data directory
    int error_exit;           // the exit status of its error stops
    bool threads;             // it has parallel parts
    const char* output;       // a file it writes, from the working directory
};

struct LimitCase {
    const char* name;
    void (*write_model)(const TempRun&);
    ChainProgram programs[3];
};
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

// How one run under a limit ended.
struct LimitedRun {
    RunResult result;
    int status = -1;                     // the status file, -1 when not written
    std::vector<std::string> message;    // MESSAGE.INP's lines after the count
};

LimitedRun run_limited(const TempRun& run, const ChainProgram& program, std::uint64_t limit,
                       const std::string& threads, const std::vector<std::string>& environment = {}) {
    const fs::path status_file = run.data_dir() / program.status_file;
    run.write(status_file, "9\n");
    fs::remove(run.work() / "MESSAGE.INP");
    LimitedRun ran;
    ran.result = testsupport::run_program(program.name, run.work(), run.home(), {}, RunLimits{limit, threads, environment});
    const int status = testsupport::read_status(status_file);
    ran.status = status == 9 ? -1 : status;
    const std::vector<std::string> lines = testsupport::lines_of(testsupport::read_file(run.work() / "MESSAGE.INP"));
    if (!lines.empty()) {
        const int count = std::stoi(lines[0]);
        for (int k = 1; k <= count && k < static_cast<int>(lines.size()); ++k) {
            std::string line = lines[static_cast<std::size_t>(k)];
            while (!line.empty() && line.back() == ' ') line.pop_back();
            ran.message.push_back(line);
        }
    }
    return ran;
}

// The lowest limit (to 64 kB) at which the program reaches its main routine:
// in an empty folder it then ends through an error path of its own, with an
// exit status, instead of failing to load or to set up its run-time.
std::uint64_t lowest_start(const TempRun& run, const ChainProgram& program) {
    const fs::path empty = run.root() / "empty" / "work";
    fs::create_directories(empty);
    const auto starts = [&](std::uint64_t limit) {
        const RunResult result =
            testsupport::run_program(program.name, empty, run.root() / "no-home", {}, RunLimits{limit, "1", {}});
        return result.exit_status < 126;
    };
    std::uint64_t low = 1 * kMiB, high = 256 * kMiB;
    EXPECT_TRUE(starts(high)) << program.name;
    while (high - low > 64 * kKiB) {
        const std::uint64_t middle = (low + high) / 2 / (64 * kKiB) * (64 * kKiB);
        (starts(middle) ? high : low) = middle;
    }
    return high;
}

// The stop for memory: status 1, the program's error exit, no signal, and a
// first line saying what memory could not be had.
void expect_memory_stop(const ChainProgram& program, const LimitedRun& ran, std::uint64_t limit) {
    SCOPED_TRACE(std::string(program.name) + " under " + std::to_string(limit / kKiB) + " kB");
    EXPECT_EQ(ran.result.exit_status, program.error_exit) << ran.result.out << ran.result.err;
    EXPECT_EQ(ran.status, 1);
    ASSERT_FALSE(ran.message.empty());
    std::string said;
    for (const std::string& line : ran.message) said += line.substr(line.find_first_not_of(' ')) + " ";
    EXPECT_TRUE(said.starts_with("NOT ENOUGH MEMORY FOR ") ||
                (said.starts_with("Array ") && said.find(" does not fit in this machine's memory") != std::string::npos))
        << said;
    for (const std::string& line : ran.message) EXPECT_LE(line.size(), 60u) << line;
}

class ProgramsUnderALimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ProgramsUnderALimit, EveryRunShortOfMemoryEndsWithItsStatusAndLines) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitized program reserves far more address space than any limit here allows";
#endif
    const LimitCase& c = GetParam();
    TempRun run;
    c.write_model(run);
    // The chain in order: each program's last run fits, so that the next one
    // finds its input files complete.
    for (const ChainProgram& program : c.programs) {
        SCOPED_TRACE(program.name);
        const std::uint64_t start = lowest_start(run, program);
        constexpr std::uint64_t kStep = 2 * kMiB;
        int refused = 0;
        std::uint64_t fits = 0;
        for (std::uint64_t limit = start; limit <= start + 1024 * kMiB; limit += kStep) {
            const LimitedRun ran = run_limited(run, program, limit, "1");
            ASSERT_LT(ran.result.exit_status, 126) << "under " << limit / kKiB << " kB\n" << ran.result.err;
            if (ran.result.exit_status == 0 && ran.status == 0) {
                fits = limit;
                break;
            }
            expect_memory_stop(program, ran, limit);
            ++refused;
        }
        ASSERT_GT(fits, 0u) << "the model never fitted";
        EXPECT_GE(refused, 1) << "no limit between the start and the model's fit";
        if (!program.threads) continue;
        // Many threads asked for where the model just fits on one: the
        // system starts the threads it has room for, a team whose members
        // run short of room for their tables starts over on one thread, and
        // the finished team's stacks are given back, so the run ends well
        // with the files of one thread.
        const std::string one_thread = testsupport::read_file(run.work() / program.output);
        const LimitedRun ran = run_limited(run, program, fits, "64");
        EXPECT_EQ(ran.result.exit_status, 0) << ran.result.err;
        EXPECT_EQ(ran.status, 0);
        EXPECT_EQ(testsupport::read_file(run.work() / program.output), one_thread);
        // The run that fits leaves the next program its input files.
        ASSERT_EQ(run_limited(run, program, fits, "1").status, 0);
    }
}

#if defined(THREAD_START_SHIM)
// The system starts none of the threads a program asks for, or two: each
// program runs on the threads it was given and writes the files it writes
// on one thread.
TEST_P(ProgramsUnderALimit, ARefusedThreadLeavesASmallerTeamWithTheSameFiles) {
    const LimitCase& c = GetParam();
    TempRun run;
    c.write_model(run);
    for (const ChainProgram& program : c.programs) {
        SCOPED_TRACE(program.name);
        ASSERT_EQ(run_limited(run, program, 0, "1").status, 0);
        if (!program.threads) continue;
        const std::string one_thread = testsupport::read_file(run.work() / program.output);
        for (const char* granted : {"0", "2"}) {
            SCOPED_TRACE(std::string(granted) + " threads started");
            const LimitedRun ran = run_limited(run, program, 0, "8",
                                               {std::string("LD_PRELOAD=") + THREAD_START_SHIM,
                                                std::string("ZOLT_TEST_THREAD_STARTS=") + granted});
            EXPECT_EQ(ran.result.exit_status, 0) << ran.result.err;
            EXPECT_EQ(ran.status, 0);
            EXPECT_EQ(testsupport::read_file(run.work() / program.output), one_thread);
        }
    }
}
#endif

INSTANTIATE_TEST_SUITE_P(
    Editions, ProgramsUnderALimit,
    ::testing::Values(LimitCase{"Strip2D",
                                write_strip,
                                {{"RzoltT2", "RZOLT.DAT", 100, false, "MESSAGE.TMP"},
                                 {"KurvoT2i", "KURVO.DAT", 100, true, "ZOT2IP.DAT"},
                                 {"ZoltT2i", "ZOLTMS.DAT", 0, true, "../DISPLT.DAT"}}},
                      LimitCase{"Bar3D",
                                write_bar,
                                {{"RzoltT3", "RZOLT.DAT", 100, false, "MESSAGE.TMP"},
                                 {"KurvoT3i", "KURVO.DAT", 100, true, "ZOT3IP.DAT"},
                                 {"ZoltT3i", "ZOLTMS.DAT", 0, true, "../DISPLT.DAT"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
