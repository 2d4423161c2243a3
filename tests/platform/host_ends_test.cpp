// How programs end: stop codes, messages, and the file layer's error path
// with the program's hook; every end completes the open files first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/io.h"
#include "tests/support/temp_run.h"

namespace {

using platform::OpenMode;
using platform::ProgramExit;

// Runs `road` with program ends throwing; returns how it ended.
template <class Road>
ProgramExit end_of(Road road) {
    // Program ends must throw ProgramExit before road runs, or the test process itself would exit.
    platform::set_exit_throws(true);
    try {
        road();
    } catch (const ProgramExit& end) {
        // The flag is reset on both paths so later tests see real exits again.
        platform::set_exit_throws(false);
        return end;
    }
    platform::set_exit_throws(false);
    // If road returns normally the test fails and a status of -1 is returned, which no case
    // expects.
    ADD_FAILURE() << "the road did not end the program";
    return ProgramExit{-1, -1, {}};
}

// Code passed to stop_with_code, the status expected, and the exact text expected on stderr.
struct StopCase {
    int code;
    int status;
    const char* stderr_text;
};

// Codes 0 to 255 become the status unchanged and print nothing; from 256 the status is the code
// modulo 256 (300 gives 44, 1111 gives 87, 1201 gives 177) and "STOP n" is written; -1 becomes 255
// and is written too.
const StopCase kStopCases[] = {
    {0, 0, ""},          {1, 1, ""},           {100, 100, ""},          {255, 255, ""},
    {256, 0, "STOP 256\n"}, {300, 44, "STOP 300\n"}, {1111, 87, "STOP 1111\n"}, {1201, 177, "STOP 1201\n"},
    {-1, 255, "STOP -1\n"},
};

// Gives gtest a readable parameter name instead of a byte dump.
void PrintTo(const StopCase& c, std::ostream* os) { *os << "stop " << c.code; }

class StopCodes : public testing::TestWithParam<StopCase> {};

TEST_P(StopCodes, StatusIsCodeModulo256AndWideCodesAreWritten) {
    const StopCase& c = GetParam();
    // Capture starts before the road so the STOP line is caught.
    testing::internal::CaptureStderr();
    const ProgramExit end = end_of([&] { platform::stop_with_code(c.code); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.stderr_text);
    EXPECT_EQ(end.status, c.status);
    EXPECT_EQ(end.code, c.code);
}

INSTANTIATE_TEST_SUITE_P(Host, StopCodes, testing::ValuesIn(kStopCases));

TEST(HostEnds, RealExitStatusCarriesTheCode) {
    // EXPECT_EXIT runs the call in a child process with real exits: status 44 and stderr matching
    // "STOP 300"; an empty pattern accepts any stderr.
    EXPECT_EXIT(platform::stop_with_code(300), testing::ExitedWithCode(44), "STOP 300");
    EXPECT_EXIT(platform::stop_with_code(100), testing::ExitedWithCode(100), "");
    EXPECT_EXIT(platform::stop_normally(), testing::ExitedWithCode(0), "");
}

TEST(HostEnds, MessageEndGoesToConsoleWithStatusZero) {
    testing::internal::CaptureStdout();
    // A message end writes the message and a line end to stdout, not stderr.
    const ProgramExit end = end_of([] { platform::stop_with_message("Run finished"); });
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Run finished\n");
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(end.message, "Run finished");
}

TEST(HostEnds, EveryEndCompletesOpenFiles) {
    testsupport::TempRun run;
    // The Windows-style name lands in the run's data folder, and the record is still buffered when
    // the program ends.
    platform::open_channel(991, "C:\\ZOLT\\QV\\QVDATA\\ZOLTMS.DAT", OpenMode::Unknown);
    platform::write_record(991, "           1");
    platform::open_channel(66, "PROMPT.TXT", OpenMode::New);
    // Channel 66 holds an open record from the backslash format.
    platform::write_fmt(66, "(A\\)", std::string("open record"));
    testing::internal::CaptureStderr();
    end_of([] { platform::stop_with_code(1201); });
    testing::internal::GetCapturedStderr();
    // Ending the program closes every channel; the open record still receives its line end on
    // disk.
    EXPECT_FALSE(platform::channel_open(991));
    EXPECT_EQ(testsupport::read_file(run.data_dir() / "ZOLTMS.DAT"), "           1\n");
    EXPECT_EQ(testsupport::read_file(run.work() / "PROMPT.TXT"), "open record\n");
}

TEST(HostEnds, NormalEndWithAnIncompleteFileIsNoSuccess) {
    // /dev/full accepts the open but every write fails, so the buffered record cannot be kept when
    // the program ends.
    platform::open_channel(21, "/dev/full", OpenMode::Unknown);
    platform::write_record(21, "a record that cannot be kept");
    testing::internal::CaptureStderr();
    const ProgramExit end = end_of([] { platform::stop_normally(); });
    const std::string err = testing::internal::GetCapturedStderr();
    // A normal stop with a file that cannot be completed ends with status 2, and stderr names the
    // file.
    EXPECT_EQ(end.status, 2);
    EXPECT_NE(err.find("/dev/full"), std::string::npos) << err;
}

// Writes a record and leaves main's way, without a program end of host.h.
void write_and_exit() {
    platform::open_channel(8, "..\\THSTR.DAT", OpenMode::New);
    platform::write_record(8, "buffered record");
    // std::exit skips every end in host.h; the test expects the record on disk anyway, so
    // completing files does not depend on those calls.
    std::exit(0);
}

TEST(HostEnds, LeavingWithoutAProgramEndStillCompletesFiles) {
    testsupport::TempRun run;
    EXPECT_EXIT(write_and_exit(), testing::ExitedWithCode(0), "");
    // "..\\" places the file in the project folder above the work folder.
    EXPECT_EQ(testsupport::read_file(run.project() / "THSTR.DAT"), "buffered record\n");
}

// A file fault: what the road does, and what the message must name.
struct FaultCase {
    const char* name;
    // A file name relative to the run's work folder.
    const char* deck;  // contents of DECK.DAT (nullptr: absent)
    // Captureless lambdas convert to this plain function pointer.
    void (*road)();
    // Substrings the stderr line must contain; an empty string is always found.
    const char* must_name[3];
};

// Each case reaches a fault by a different call: opening a missing file as Old, reading three
// values from two, an unreadable value, writing to a channel never opened, a write that fails by
// the close, and direct record number 0.
const FaultCase kFaultCases[] = {
    {"missing_file", nullptr, [] { platform::open_channel(5, "DECK.DAT", OpenMode::Old); },
     {"channel 5", "DECK.DAT", "does not exist"}},
    {"end_of_file", "1 2\n",
     [] {
         platform::open_channel(5, "DECK.DAT", OpenMode::Old);
         int a = 0, b = 0, c = 0;
         // The deck holds only two values, so the third read meets end of file.
         platform::read_list(5, a, b, c);
     },
     {"channel 5", "DECK.DAT", "end of file"}},
    {"bad_value", "1 x2 3\n",
     [] {
         platform::open_channel(5, "DECK.DAT", OpenMode::Old);
         int a = 0, b = 0;
         // "x2" is not an integer, and the message must quote the whole input line.
         platform::read_list(5, a, b);
     },
     {"channel 5", "DECK.DAT", "1 x2 3"}},
    {"channel_not_open", nullptr, [] { platform::write_record(17, "x"); }, {"channel 17", "not open", ""}},
    {"disk_full", nullptr,
     [] {
         platform::open_channel(21, "/dev/full", OpenMode::Unknown);
         platform::write_record(21, "a record that cannot be kept");
         // The failed write is reported at the latest when the channel closes.
         platform::close_channel(21);
     },
     {"channel 21", "/dev/full", "cannot write"}},
    {"direct_record_number", nullptr,
     [] {
         platform::open_direct(10, "BW.TMP", 100);
         std::int32_t v[1] = {1};
         platform::write_direct(10, 0, v);
     },
     {"channel 10", "BW.TMP", "record number 0"}},
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class FileFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(FileFaults, HookRunsThenOneLineNamesFileChannelAndFault) {
    const FaultCase& c = GetParam();
    testsupport::TempRun run;
    if (c.deck != nullptr) run.write("DECK.DAT", c.deck);
    int hook_runs = 0;
    // The hook counts its runs and writes a status file; the checks below show files the hook
    // opens are completed and closed too.
    platform::set_error_hook([&] {
        ++hook_runs;
        // The hook writes the program's error status before anything else.
        platform::open_channel(991, "C:\\ZOLT\\QV\\QVDATA\\ZOLTMS.DAT", OpenMode::Unknown);
        platform::write_list(991, 1);
    });
    testing::internal::CaptureStderr();
    const ProgramExit end = end_of(c.road);
    const std::string err = testing::internal::GetCapturedStderr();
    platform::set_error_hook(nullptr);
    EXPECT_EQ(end.status, 2);
    EXPECT_EQ(hook_runs, 1);
    // Exactly one line on stderr: the hook's writes go to a file, not the console.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    for (const char* part : c.must_name) EXPECT_NE(err.find(part), std::string::npos) << err;
    EXPECT_TRUE(platform::file_exists("C:\\ZOLT\\QV\\QVDATA\\ZOLTMS.DAT"));
    EXPECT_FALSE(platform::channel_open(991));
}

// The case name becomes the test name, which is why the names use underscores.
INSTANTIATE_TEST_SUITE_P(Host, FileFaults, testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HostEnds, FaultInsideTheHookEndsAtOnce) {
    testsupport::TempRun run;
    int hook_runs = 0;
    // A fault inside the hook ends at once: the hook is not entered again, and stderr names the
    // hook's file.
    platform::set_error_hook([&] {
        ++hook_runs;
        platform::open_channel(88, "ALSO_MISSING.DAT", OpenMode::Old);
    });
    testing::internal::CaptureStderr();
    const ProgramExit end = end_of([] { platform::open_channel(5, "MISSING.DAT", OpenMode::Old); });
    const std::string err = testing::internal::GetCapturedStderr();
    platform::set_error_hook(nullptr);
    EXPECT_EQ(end.status, 2);
    EXPECT_EQ(hook_runs, 1);
    EXPECT_NE(err.find("ALSO_MISSING.DAT"), std::string::npos) << err;
}

// A full disk under the hook: the step whose close fails ends, the steps
// after it still run, and the fault that started the error path is reported
// first, the hook's own fault after it.
TEST(HostEnds, HookGoesOnPastAFailingStepAndReportsTheFirstFaultFirst) {
    testsupport::TempRun run;
    std::vector<std::string> steps;
    std::string seen_fault;
    platform::set_error_hook([&] {
        // Inside the hook, reported_fault gives the message of the fault that started the error
        // path.
        seen_fault = platform::reported_fault();
        // Each hook_step runs on its own: a fault ends only that step, and the next one still
        // runs.
        platform::hook_step([&] {
            platform::open_channel(991, "C:\\ZOLT\\QV\\QVDATA\\ZOLTMS.DAT", OpenMode::New);
            platform::write_list(991, 1);
            platform::close_channel(991);
            steps.push_back("status");
        });
        platform::hook_step([&] {
            platform::open_channel(992, "/dev/full", OpenMode::Unknown);
            platform::write_list(992, 1);
            // The close on /dev/full fails, so "never" is not recorded.
            platform::close_channel(992);
            steps.push_back("never");
        });
        platform::hook_step([&] { steps.push_back("after"); });
    });
    testing::internal::CaptureStderr();
    const ProgramExit end = end_of([] { platform::open_channel(5, "MISSING.DAT", OpenMode::Old); });
    const std::string err = testing::internal::GetCapturedStderr();
    platform::set_error_hook(nullptr);
    EXPECT_EQ(end.status, 2);
    EXPECT_EQ(steps, (std::vector<std::string>{"status", "after"}));
    EXPECT_EQ(testsupport::read_status(run.data_dir() / "ZOLTMS.DAT"), 1);
    EXPECT_NE(seen_fault.find("MISSING.DAT"), std::string::npos) << seen_fault;
    // Once the error path has finished, the reported fault is cleared.
    EXPECT_TRUE(platform::reported_fault().empty());
    const auto first = err.find("file MISSING.DAT: the file does not exist");
    const auto further = err.find("channel 992, file /dev/full: cannot write");
    ASSERT_NE(first, std::string::npos) << err;
    ASSERT_NE(further, std::string::npos) << err;
    // The first fault is printed before the hook's own fault.
    EXPECT_LT(first, further) << err;
}

// A status file that cannot be written: both faults are printed, and the
// system name of the status file shows where it lies on this machine.
TEST(HostEnds, UnwritableStatusFilePrintsBothFaultsWithTheMappedPath) {
    testsupport::TempRun run;
    // Without the data folder, opening the status file as New fails inside the hook.
    std::filesystem::remove_all(run.data_dir());
    platform::set_error_hook([] {
        platform::hook_step([] {
            platform::open_channel(991, "C:\\ZOLT\\QV\\QVDATA\\ZOLTMS.DAT", OpenMode::New);
        });
    });
    testing::internal::CaptureStderr();
    const ProgramExit end = end_of([] { platform::open_channel(5, "MISSING.DAT", OpenMode::Old); });
    const std::string err = testing::internal::GetCapturedStderr();
    platform::set_error_hook(nullptr);
    EXPECT_EQ(end.status, 2);
    EXPECT_NE(err.find("file MISSING.DAT: the file does not exist"), std::string::npos) << err;
    const std::string mapped = (run.data_dir() / "ZOLTMS.DAT").string();
    // The hook's fault shows the program's name with the mapped system path in parentheses.
    EXPECT_NE(err.find("file C:\\ZOLT\\QV\\QVDATA\\ZOLTMS.DAT (" + mapped + "): cannot open"), std::string::npos)
        << err;
}

// The file layer's injected write fault stands for a full disk on the files
// it picks; the others are written.
TEST(HostEnds, InjectedWriteFaultFailsOnlyThePickedFiles) {
    testsupport::TempRun run;
    // The source is asked for each file; a non-empty text makes its writes fail with that text, an
    // empty one lets the file be written.
    platform::set_write_fault_source([](const std::filesystem::path& file) {
        return file.filename() == "FULL.DAT" ? std::string("cannot write (No space left on device)") : std::string();
    });
    testing::internal::CaptureStderr();
    const ProgramExit end = end_of([] {
        platform::open_channel(7, "FINE.DAT", OpenMode::New);
        platform::write_list(7, 1);
        platform::close_channel(7);
        platform::open_channel(8, "FULL.DAT", OpenMode::New);
        platform::write_list(8, 1);
        platform::close_channel(8);
    });
    const std::string err = testing::internal::GetCapturedStderr();
    platform::set_write_fault_source(nullptr);
    EXPECT_EQ(end.status, 2);
    EXPECT_EQ(testsupport::read_status(run.work() / "FINE.DAT"), 1);
    // FINE.DAT was written and closed first; the fault comes from FULL.DAT alone.
    EXPECT_NE(err.find("channel 8, file FULL.DAT: cannot write (No space left on device)"), std::string::npos) << err;
}

// Closing every channel but one before a success status: the others reach
// the disk, the one kept stays open for its last record, and a file that
// cannot be completed ends the program through the error path, its hook
// first, before anything is written after it.
TEST(HostEnds, ClosingTheOtherChannelsCompletesThemOrEndsThroughTheErrorPath) {
    testsupport::TempRun run;
    platform::open_channel(7, "FIRST.DAT", OpenMode::New);
    platform::write_record(7, "1");
    platform::open_channel(8, "SECOND.DAT", OpenMode::New);
    platform::write_record(8, "2");
    platform::open_channel(9, "KEPT.DAT", OpenMode::New);
    platform::write_record(9, "3");
    // Channels 7 and 8 are completed and closed; 9 stays open and takes further records.
    platform::close_other_channels(9);
    EXPECT_FALSE(platform::channel_open(7));
    EXPECT_FALSE(platform::channel_open(8));
    EXPECT_EQ(testsupport::read_file(run.work() / "FIRST.DAT"), "1\n");
    EXPECT_EQ(testsupport::read_file(run.work() / "SECOND.DAT"), "2\n");
    ASSERT_TRUE(platform::channel_open(9));
    platform::write_record(9, "4");
    // A second call with no other channel open changes nothing.
    platform::close_other_channels(9);  // nothing else open: nothing happens
    platform::close_all_channels();
    EXPECT_EQ(testsupport::read_file(run.work() / "KEPT.DAT"), "3\n4\n");

    // Second part: CUT.DAT fails when close_other_channels completes it.
    platform::set_write_fault_source([](const std::filesystem::path& file) {
        return file.filename() == "CUT.DAT" ? std::string("cannot write (No space left on device)") : std::string();
    });
    bool hook_ran = false, status_written = false;
    platform::set_error_hook([&] { hook_ran = true; });
    testing::internal::CaptureStderr();
    // The failed completion runs the hook and ends the program before status_written is set.
    const ProgramExit end = end_of([&] {
        platform::open_channel(7, "CUT.DAT", OpenMode::New);
        platform::write_record(7, "1");
        platform::open_channel(9, "ERROR.DAT", OpenMode::New);
        platform::close_other_channels(9);
        status_written = true;
    });
    const std::string err = testing::internal::GetCapturedStderr();
    platform::set_write_fault_source(nullptr);
    platform::set_error_hook(nullptr);
    EXPECT_EQ(end.status, 2);
    EXPECT_TRUE(hook_ran);
    EXPECT_FALSE(status_written);
    EXPECT_NE(err.find("channel 7, file CUT.DAT: cannot write (No space left on device)"), std::string::npos) << err;
}

TEST(HostEnds, RealErrorEndExitsWithStatusTwo) {
    testsupport::TempRun run;
    // In a child process the error end exits with status 2, and the message goes to stderr.
    EXPECT_EXIT(platform::open_channel(5, "MISSING.DAT", OpenMode::Old), testing::ExitedWithCode(2),
                "channel 5, file MISSING.DAT: the file does not exist");
    // fatal_error takes the same path with its own message.
    EXPECT_EXIT(platform::fatal_error("Subscript 1 of array X"), testing::ExitedWithCode(2), "array X");
}

TEST(HostEnds, TryFormsReturnStatusInsteadOfEnding) {
    testsupport::TempRun run;
    run.write("DECK.DAT", "1 abc\n");
    platform::open_channel(5, "DECK.DAT", OpenMode::Old);
    int a = 0, b = 0;
    // The try forms return a status instead of ending: "abc" is not an integer.
    EXPECT_EQ(platform::try_read_list(5, a, b), platform::IoStatus::BadValue);
    // The failed read used up the only line, so the next one finds end of file.
    EXPECT_EQ(platform::try_read_list(5, a), platform::IoStatus::End);
}

}  // namespace
