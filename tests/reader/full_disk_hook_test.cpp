// A full disk under the working directory, made by the file layer's injected
// write fault (it needs no mount): the input reader's error path writes
// RZOLT.DAT 1 before anything else and reports the fault that stopped it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "reader/rzolt_t3.h"
#include "tests/reader/reader_fixture.h"

namespace {

namespace fs = std::filesystem;

class FullDiskHook : public readertest::ReaderTest {};

TEST_F(FullDiskHook, StatusIsWrittenFirstAndTheFaultIsReported) {
    set_mode(0);
    set_status(0);
    for (const auto& entry : fs::directory_iterator(fs::path(ZOLT_SOURCE_DIR) / "examples" / "slab"))
        if (entry.is_regular_file()) fs::copy_file(entry.path(), run.project() / entry.path().filename());
    run.write("TFNAME.TMP", "..\\slab.prj\n");
    const fs::path work = fs::current_path();
    platform::set_write_fault_source([&](const fs::path& file) {
        return fs::absolute(file).parent_path() == work ? std::string("cannot write (No space left on device)")
                                                        : std::string();
    });
    testing::internal::CaptureStderr();
    const platform::ProgramExit end = readertest::run_to_end([] { rzolt::edition3d::RZOLT_T3(rzolt::edition3d::EDITION_T3); });
    const std::string err = testing::internal::GetCapturedStderr();
    platform::set_write_fault_source(nullptr);
    EXPECT_EQ(end.status, 2) << err;
    EXPECT_EQ(status(), 1);
    const auto first = err.find("No space left on device");
    ASSERT_NE(first, std::string::npos) << err;
    EXPECT_EQ(err.find("*** File error"), err.rfind("*** File error", first)) << err;
}

}  // namespace
