// A full disk under the working directory, made by the file layer's injected
// write fault (it needs no mount): the preprocessor's error path writes
// KURVO.DAT 1 before anything else and reports the fault that stopped it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/host.h"
#include "platform/io.h"
#include "preprocessor/edition.h"
#include "preprocessor/main_program.h"
#include "tests/preprocessor/deck_fixture.h"
#include "tests/support/temp_run.h"

namespace {

namespace fs = std::filesystem;

TEST(FullDiskHook, StatusFilesAreWrittenFirstAndTheFaultIsReported) {
    testsupport::TempRun run;
    for (const char* file : {"KURVO.DAT", "KURVO_L1.DAT", "KURVO_L2.DAT"}) run.write(run.data_dir() / file, " 0\n");
    run.write(run.data_dir() / "Kurvo" / "Kurvo_T3.dat", "0 0 1\n");
    run.write(run.data_dir() / "MANUAL.DAT", "0\n");
    kurvotest::write_plot_settings(run.data_dir());
    const kurvotest::TestDeck deck;
    run.write("KEYDIM.TMP", deck.dimension_file());
    deck.write_deck("MESSAGE.TMP");
    const fs::path work = fs::current_path();
    platform::set_write_fault_source([&](const fs::path& file) {
        return fs::absolute(file).parent_path() == work ? std::string("cannot write (No space left on device)")
                                                        : std::string();
    });
    const auto [end, err] = kurvotest::run_in_process([] { kurvo::edition3d::KURVO_MAIN(kurvo::kBuildT3i); });
    platform::set_write_fault_source(nullptr);
    EXPECT_EQ(end.status, 2) << err;
    for (const char* file : {"KURVO.DAT", "KURVO_L1.DAT", "KURVO_L2.DAT"})
        EXPECT_EQ(testsupport::read_status(run.data_dir() / file), 1) << file;
    const auto first = err.find("No space left on device");
    ASSERT_NE(first, std::string::npos) << err;
    EXPECT_EQ(err.find("*** File error"), err.rfind("*** File error", first)) << err;
}

}  // namespace
