// The history lists of card group 10 may stand in any order and name a
// number twice: the history files list each element and node once, in
// ascending order of their numbers, as the user's guide says.  The plate of
// the tutorial, run with its lists reversed and doubled, writes THSTR.DAT and
// THDIS.DAT byte for byte as with its own lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/frontend/zolt_run.h"
#include "tests/support/temp_run.h"

namespace {

namespace fs = std::filesystem;
using testsupport::read_file;
using testsupport::TempRun;

// The plate's result files after a run whose model file has `from` replaced
// by `to` (nothing replaced when both are empty).
struct HistoryFiles {
    std::string elements, nodes;
};
HistoryFiles run_plate(const std::string& from, const std::string& to) {
    TempRun run;
    zoltrun::copy_example("plate", run.project());
    const fs::path model = run.project() / "plate.mod";
    std::string cards = read_file(model);
    if (!from.empty()) {
        const std::size_t at = cards.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) cards.replace(at, from.size(), to);
        run.write(model, cards);
    }
    const auto result = zoltrun::run_zolt(run, "run '" + (run.project() / "plate.prj").string() + "'", zoltrun::zolt_exe());
    EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
    return HistoryFiles{read_file(run.project() / "THSTR.DAT"), read_file(run.project() / "THDIS.DAT")};
}

TEST(HistoryLists, AnyOrderAndRepeatsGiveEachNumberOnceInAscendingOrder) {
    const HistoryFiles plain = run_plate("", "");
    ASSERT_FALSE(plain.elements.empty());
    ASSERT_FALSE(plain.nodes.empty());
    // Card 10.2.1 and its list, then card 10.3.1 and its list.
    const HistoryFiles shuffled = run_plate("2\n1 29\n", "3\n29 1 29\n");
    EXPECT_EQ(shuffled.elements, plain.elements);
    const HistoryFiles doubled = run_plate("2\n5 77\n", "4\n77 5\n5 77\n");
    EXPECT_EQ(doubled.nodes, plain.nodes);
    // The first record of each: the lower number first.
    EXPECT_EQ(plain.elements.find("       1 "), plain.elements.find('\n') + 1) << plain.elements.substr(0, 200);
    EXPECT_EQ(plain.nodes.find("       5 "), plain.nodes.find('\n') + 1) << plain.nodes.substr(0, 200);
}

}  // namespace
