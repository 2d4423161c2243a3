// Runs the solver's main road in the test's own process, with program ends
// thrown as platform::ProgramExit, and reads back what it left.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/host.h"
#include "solver/edition2d/zoltt2w.h"
#include "solver/zoltt3w.h"
#include "tests/support/temp_run.h"

namespace decktest {

// Runs a main program that never returns and gives back its program end.
template <class Road>
platform::ProgramExit run_to_end(Road road) {
    platform::set_exit_throws(true);
    try {
        road();
    } catch (const platform::ProgramExit& end) {
        return end;
    }
    ADD_FAILURE() << "the solver returned without a program end";
    return {};
}

inline platform::ProgramExit run_solver(zolt::Capacity capacity = zolt::Capacity::Sized) {
    return run_to_end([&] { zolt::edition3d::ZOLTT3W(zolt::edition3d::EDITION_3D, capacity); });
}

inline platform::ProgramExit run_solver_2d(zolt::Capacity capacity = zolt::Capacity::Sized) {
    return run_to_end([&] { zolt::edition2d::ZOLTT2W(zolt::edition2d::EDITION_2D, capacity); });
}

// The end status the run left in ZOLTMS.DAT ("" when none).
inline std::string end_status(const testsupport::TempRun& run) {
    return testsupport::read_file(run.data_dir() / "ZOLTMS.DAT");
}

inline std::vector<std::string> message_lines(const testsupport::TempRun& run) {
    return testsupport::lines_of(testsupport::read_file(run.work() / "MESSAGE.INP"));
}

// The end of every bad run: exit status 0 with the termination message,
// MESSAGE.INP with the fault, then status 1 over the earlier run's 0.
inline void expect_error_stop(const testsupport::TempRun& run, const platform::ProgramExit& end,
                              const std::string& message) {
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(end.message, " PROGRAM IS TERMINATED DUE TO ERROR ");
    EXPECT_EQ(end_status(run), "           1\n");
    const auto lines = message_lines(run);
    ASSERT_GE(lines.size(), 2U);
    std::string shown;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        EXPECT_EQ(lines[k].size(), 60U);
        shown += lines[k] + "|";
    }
    EXPECT_NE(shown.find(message), std::string::npos) << shown;
    EXPECT_EQ(std::stoi(lines[0]), static_cast<int>(lines.size()) - 1);
}

}  // namespace decktest
