// Runs the solver's main road in the test's own process, with program ends
// thrown as platform::ProgramExit, and reads back what it left.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/host.h"
#include "solver/zoltt3w.h"
#include "tests/support/temp_run.h"

namespace decktest {

inline platform::ProgramExit run_solver(zolt::Capacity capacity = zolt::Capacity::Sized) {
    platform::set_exit_throws(true);
    try {
        zolt::edition3d::ZOLTT3W(zolt::edition3d::EDITION_3D, capacity);
    } catch (const platform::ProgramExit& end) {
        return end;
    }
    ADD_FAILURE() << "the solver returned without a program end";
    return {};
}

// The end status the run left in ZOLTMS.DAT ("" when none).
inline std::string end_status(const testsupport::TempRun& run) {
    return testsupport::read_file(run.data_dir() / "ZOLTMS.DAT");
}

inline std::vector<std::string> message_lines(const testsupport::TempRun& run) {
    return testsupport::lines_of(testsupport::read_file(run.work() / "MESSAGE.INP"));
}

}  // namespace decktest
