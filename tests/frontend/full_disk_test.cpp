// A full disk under the project and working directories: each program of a
// run ends through the file layer's error path with its status file at 1
// (never the previous run's 0) and the fault that stopped it on standard
// error, before any fault its error path met afterwards; so does a program
// whose disk fills only at its last close.  The runner checks each file it
// writes itself and stops before any program that would read it; a project
// folder it cannot change keeps a set aside where it is.  The disk is a small tmpfs; where
// the test may not mount one it is skipped, and each program's case still
// runs in-process on the file layer's injected fault
// (DeckChecks.FullDiskUnderTheResultsLeavesStatusOne, the FullDiskHook tests
// of the reader and the preprocessor, and the FinalClose tests of all three
// programs of both editions).
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/frontend/zolt_run.h"
#include "tests/support/temp_run.h"
#include "tests/support/write_faults.h"

namespace {

namespace fs = std::filesystem;
using testsupport::read_file;
using testsupport::read_status;
using testsupport::TempRun;

// The bytes a disk has free, and the size of the blocks it hands out.
std::uint64_t free_bytes(const fs::path& where, std::uint64_t* block = nullptr) {
    struct statvfs disk {};
    if (::statvfs(where.c_str(), &disk) != 0) return 0;
    if (block) *block = disk.f_frsize;
    return static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize;
}

// A small tmpfs (1 MiB unless told otherwise) mounted for the test's
// lifetime; unmounted (lazily, so that nothing holding it open can stop the
// clean-up) when it goes.
class SmallDisk {
public:
    explicit SmallDisk(const fs::path& where, const char* options = "size=1m") : where_(where), options_(options) {
        fs::create_directories(where_);
        mounted_ = ::mount("tmpfs", where_.c_str(), "tmpfs", 0, options) == 0;
        if (!mounted_) refusal_ = std::strerror(errno);
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    // Makes the disk read-only, or writable again.
    bool remount(bool read_only) const {
        return ::mount("tmpfs", where_.c_str(), "tmpfs", MS_REMOUNT | (read_only ? MS_RDONLY : 0), options_) == 0;
    }
    const fs::path& where() const { return where_; }
    const std::string& refusal() const { return refusal_; }

    // Takes every free block, so that the next write that reaches the disk fails.
    void fill() const {
        std::FILE* filler = std::fopen((where_ / "filler").c_str(), "wb");
        ASSERT_NE(filler, nullptr);
        const std::vector<char> block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
        }
        std::fclose(filler);
        // The last partial block: byte by byte.
        filler = std::fopen((where_ / "filler2").c_str(), "wb");
        if (filler != nullptr) {
            while (std::fputc('x', filler) != EOF && std::fflush(filler) == 0) {
            }
            std::fclose(filler);
        }
    }

    // Takes free blocks until no more than `keep` bytes are left.
    void fill_to(std::uint64_t keep) const {
        std::FILE* filler = std::fopen((where_ / "filler").c_str(), "wb");
        ASSERT_NE(filler, nullptr);
        const std::vector<char> block(4096, 'x');
        while (free_bytes(where_) > keep && std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
               std::fflush(filler) == 0) {
        }
        std::fclose(filler);
    }

private:
    fs::path where_;
    const char* options_;
    bool mounted_ = false;
    std::string refusal_;
};

// Runs a program in `work` with its console output kept off the full disk.
testsupport::RunResult run_beside(const TempRun& run, const char* program, const fs::path& work) {
    return zoltrun::run_shell(run, "cd '" + work.string() + "' && '" + (fs::path(ZOLT_BIN_DIR) / program).string() + "'");
}

struct FullDiskCase {
    const char* program;
    const char* status_file;
    int programs_before;  // how many programs of the chain run before the disk fills
};
void PrintTo(const FullDiskCase& c, std::ostream* os) { *os << c.program; }

const char* const kChain[] = {"RzoltT3", "KurvoT3i", "ZoltT3i"};

class FullDisk : public ::testing::TestWithParam<FullDiskCase> {};

TEST_P(FullDisk, StatusIsOneAndTheFirstFaultIsReported) {
    const FullDiskCase& c = GetParam();
    TempRun run;
    // The settings of a data directory, as the runner makes them; then the
    // example project on the small disk.
    zoltrun::run_example(run, "slab");
    SmallDisk disk(run.root() / "disk");
    if (!disk.mounted()) GTEST_SKIP() << "tmpfs mount refused (" << disk.refusal() << ")";
    const fs::path project = run.root() / "disk";
    const fs::path work = project / "work";
    zoltrun::copy_example("slab", project);
    fs::create_directories(work);
    run.write(work / "TFNAME.TMP", "..\\slab.prj\n");
    for (int k = 0; k < c.programs_before; ++k) {
        const testsupport::RunResult before = run_beside(run, kChain[k], work);
        ASSERT_EQ(before.exit_status, 0) << kChain[k] << before.err;
    }
    run.write(run.data_dir() / c.status_file, " 0\n");
    disk.fill();

    const testsupport::RunResult result = run_beside(run, c.program, work);
    EXPECT_EQ(result.exit_status, 2) << result.err;
    EXPECT_EQ(read_status(run.data_dir() / c.status_file), 1) << result.err;
    const auto first = result.err.find("No space left on device");
    ASSERT_NE(first, std::string::npos) << result.err;
    const auto further = result.err.find("A further fault");
    if (further != std::string::npos) {
        EXPECT_LT(first, further) << result.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, FullDisk,
                         ::testing::Values(FullDiskCase{"RzoltT3", "RZOLT.DAT", 0},
                                           FullDiskCase{"KurvoT3i", "KURVO.DAT", 1},
                                           FullDiskCase{"ZoltT3i", "ZOLTMS.DAT", 2}),
                         [](const auto& info) { return std::string(info.param.program); });

// The disk fills at the program's last close: it holds one block less than
// everything the program writes, measured by a run of the same program on a
// copy of the project beside it.  Before every file was closed ahead of the
// status, the solver and the preprocessor wrote status 0 and then failed to
// complete ..\THPWD.DAT or the solver deck; now the last close comes first
// and the status is 1.
struct LastCloseCase {
    const char* program;
    const char* example;
    const char* status_file;
    std::vector<const char*> before;  // the programs of the chain before it
};
void PrintTo(const LastCloseCase& c, std::ostream* os) { *os << c.program; }

class FullDiskAtTheLastClose : public ::testing::TestWithParam<LastCloseCase> {};

TEST_P(FullDiskAtTheLastClose, StatusIsOneNeverZero) {
    const LastCloseCase& c = GetParam();
    TempRun run;
    testsupport::set_up_example(run, c.example);
    SmallDisk disk(run.root() / "disk", "size=4m");
    if (!disk.mounted()) GTEST_SKIP() << "tmpfs mount refused (" << disk.refusal() << ")";
    const auto prepare = [&](const fs::path& project) {
        zoltrun::copy_example(c.example, project);
        fs::create_directories(project / "work");
        run.write(project / "work" / "TFNAME.TMP", std::string("..\\") + c.example + ".prj\n");
        for (const char* program : c.before) {
            const testsupport::RunResult before = run_beside(run, program, project / "work");
            ASSERT_EQ(before.exit_status, 0) << program << before.err;
        }
    };
    prepare(disk.where() / "measured");
    prepare(disk.where() / "full");
    std::uint64_t block = 0;
    const std::uint64_t free_before = free_bytes(disk.where(), &block);
    const testsupport::RunResult measured = run_beside(run, c.program, disk.where() / "measured" / "work");
    ASSERT_EQ(measured.exit_status, 0) << measured.err;
    const std::uint64_t written = free_before - free_bytes(disk.where());
    ASSERT_GT(written, block);
    disk.fill_to(written - block);

    run.write(run.data_dir() / c.status_file, " 0\n");
    const testsupport::RunResult result = run_beside(run, c.program, disk.where() / "full" / "work");
    EXPECT_EQ(result.exit_status, 2) << result.err;
    EXPECT_EQ(read_status(run.data_dir() / c.status_file), 1) << result.err;
    EXPECT_NE(result.err.find("No space left on device"), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Programs, FullDiskAtTheLastClose,
    ::testing::Values(LastCloseCase{"RzoltT3", "block", "RZOLT.DAT", {}},
                      LastCloseCase{"KurvoT3i", "block", "KURVO.DAT", {"RzoltT3"}},
                      LastCloseCase{"ZoltT3i", "block", "ZOLTMS.DAT", {"RzoltT3", "KurvoT3i"}},
                      LastCloseCase{"RzoltT2", "wall", "RZOLT.DAT", {}},
                      LastCloseCase{"KurvoT2i", "wall", "KURVO.DAT", {"RzoltT2"}},
                      LastCloseCase{"ZoltT2i", "wall", "ZOLTMS.DAT", {"RzoltT2", "KurvoT2i"}}),
    [](const auto& info) { return std::string(info.param.program); });

// The whole run through the runner on a disk that fills at the solver's last
// close: the solver fails, and the runner says so, lists no results and
// leaves none of the solver's cut files in the project.
TEST(ZoltOnAFullDisk, TheSolversLastCloseFailsAndNoCutResultStays) {
    TempRun run;
    testsupport::set_up_example(run, "block");
    SmallDisk disk(run.root() / "disk", "size=4m");
    if (!disk.mounted()) GTEST_SKIP() << "tmpfs mount refused (" << disk.refusal() << ")";
    const auto zolt_run = [&](const fs::path& project) {
        return zoltrun::run_zolt(run, "run '" + (project / "block.prj").string() + "'", zoltrun::zolt_exe());
    };
    zoltrun::copy_example("block", disk.where() / "measured");
    zoltrun::copy_example("block", disk.where() / "full");
    std::uint64_t block = 0;
    const std::uint64_t free_before = free_bytes(disk.where(), &block);
    const testsupport::RunResult measured = zolt_run(disk.where() / "measured");
    ASSERT_EQ(measured.exit_status, 0) << measured.err;
    ASSERT_NE(measured.out.find("THPWD.DAT"), std::string::npos) << measured.out;
    disk.fill_to(free_before - free_bytes(disk.where()) - block);

    const testsupport::RunResult result = zolt_run(disk.where() / "full");
    EXPECT_EQ(result.exit_status, 1) << result.out << result.err;
    EXPECT_NE(result.err.find("zolt: the solver ZoltT3i failed: exit status 2, status 1 in ZOLTMS.DAT\n"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("No space left on device"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("zolt: this run's partial result files are removed ("), std::string::npos)
        << result.err;
    EXPECT_EQ(result.out.find("zolt: results in"), std::string::npos) << result.out;
    for (const char* name : {"ELTEMP.DAT", "CONTSS.DAT", "DISPLT.DAT", "THSTR.DAT", "THDIS.DAT", "THPWD.DAT"})
        EXPECT_FALSE(fs::exists(disk.where() / "full" / name)) << name;
}

// ---- The runner's own files ----------------------------------------------------------------

// Runs zolt on a project with the data directory under `home`.
testsupport::RunResult zolt_with_home(const TempRun& run, const fs::path& home, const fs::path& project_file,
                                      const fs::path& zolt = zoltrun::zolt_exe()) {
    return zoltrun::run_shell(run, "export ZOLT_HOME='" + home.string() + "'; '" + zolt.string() + "' run '" +
                                       project_file.string() + "'");
}

// TFNAME.TMP on a full disk: the input reader would find it empty and take
// it for a missing card; the runner names the file and the fault instead,
// and leaves no cut file.
TEST(ZoltOwnFilesOnAFullDisk, TfnameTmp) {
    TempRun run;
    SmallDisk disk(run.root() / "disk");
    if (!disk.mounted()) GTEST_SKIP() << "tmpfs mount refused (" << disk.refusal() << ")";
    const fs::path project = disk.where() / "project";
    zoltrun::copy_example("slab", project);
    disk.fill();
    const testsupport::RunResult result = zolt_with_home(run, run.home(), project / "slab.prj");
    EXPECT_EQ(result.exit_status, 2) << result.out << result.err;
    EXPECT_NE(result.err.find("zolt: cannot write " + (project / "work" / "TFNAME.TMP").string() +
                              ": No space left on device; no program is run\n"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(result.out.find("zolt: running the"), std::string::npos) << result.out;
    EXPECT_FALSE(fs::exists(project / "work" / "TFNAME.TMP"));
}

// The data directory's default settings on a full disk: none is left cut
// (it would pass for the user's own at every later run), and once there is
// room a run writes them and goes ahead.
TEST(ZoltOwnFilesOnAFullDisk, DefaultSettings) {
    TempRun run;
    SmallDisk disk(run.root() / "disk");
    if (!disk.mounted()) GTEST_SKIP() << "tmpfs mount refused (" << disk.refusal() << ")";
    const fs::path home = disk.where() / "ZOLT";
    const fs::path data = home / "QV" / "QVDATA";
    zoltrun::copy_example("slab", run.project());
    disk.fill();
    const testsupport::RunResult result = zolt_with_home(run, home, run.project() / "slab.prj");
    EXPECT_EQ(result.exit_status, 2) << result.out << result.err;
    EXPECT_NE(result.err.find("zolt: cannot write " + (data / "MANUAL.DAT").string() +
                              ": No space left on device; no program is run\n"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(result.out.find("zolt: running the"), std::string::npos) << result.out;
    EXPECT_FALSE(fs::exists(data / "MANUAL.DAT"));
    EXPECT_FALSE(fs::exists(data / "MANUAL.DAT.new"));

    fs::remove(disk.where() / "filler");
    fs::remove(disk.where() / "filler2");
    const testsupport::RunResult again = zolt_with_home(run, home, run.project() / "slab.prj");
    EXPECT_EQ(again.exit_status, 0) << again.err;
    EXPECT_EQ(read_file(data / "MANUAL.DAT"), "0\n");
}

// The list of the result files set aside, on a disk the preprocessor filled:
// the solver does not run, and the previous results are back in the project.
TEST(ZoltOwnFilesOnAFullDisk, ListOfTheResultsSetAside) {
    TempRun run;
    SmallDisk disk(run.root() / "disk");
    if (!disk.mounted()) GTEST_SKIP() << "tmpfs mount refused (" << disk.refusal() << ")";
    const fs::path project = disk.where() / "project";
    const std::string fills = "dd if=/dev/zero of='" + (disk.where() / "filler").string() + "' bs=4096 2>/dev/null";
    const fs::path zolt = zoltrun::stand_in_setting(
        run, "slab",
        {{"RzoltT3", zoltrun::stand_in("RzoltT3", zoltrun::ends_well("RzoltT3"))},
         {"KurvoT3i", zoltrun::stand_in("KurvoT3i", zoltrun::ends_well("KurvoT3i"))},
         {"ZoltT3i", zoltrun::stand_in("ZoltT3i", zoltrun::ends_well("ZoltT3i") + "; echo first > ../DISPLT.DAT")}},
        project);
    ASSERT_EQ(zolt_with_home(run, run.home(), project / "slab.prj", zolt).exit_status, 0);
    const auto previous = zoltrun::results_in(project);
    ASSERT_EQ(previous.size(), 1U);
    run.write(run.root() / "bin" / "KurvoT3i", zoltrun::stand_in("KurvoT3i", zoltrun::ends_well("KurvoT3i") + "; " + fills));
    run.write(run.root() / "bin" / "ZoltT3i", zoltrun::stand_in("ZoltT3i", "touch ../started.ZoltT3i"));

    const testsupport::RunResult result = zolt_with_home(run, run.home(), project / "slab.prj", zolt);
    EXPECT_EQ(result.exit_status, 2) << result.out << result.err;
    EXPECT_NE(result.err.find("zolt: cannot write " + (project / "work" / "PreviousResults.tmp" / "SetAside.txt").string() +
                              ": No space left on device; the solver is not run, and the result files in " +
                              project.string() + " stay as they were\n"),
              std::string::npos)
        << result.err;
    EXPECT_FALSE(fs::exists(project / "started.ZoltT3i"));
    EXPECT_EQ(zoltrun::results_in(project), previous);
    EXPECT_FALSE(fs::exists(project / "work" / "PreviousResults.tmp"));
}

// A project folder that has become read-only after a run was stopped: the
// set aside cannot go back, so it stays where it is, the runner says where,
// and no program runs, at this start and the next; once the folder can be
// written again, the set goes back.
TEST(ZoltStoppedRunOnAReadOnlyDisk, TheSetStaysAsideAndNoProgramRuns) {
    TempRun run;
    SmallDisk disk(run.root() / "disk");
    if (!disk.mounted()) GTEST_SKIP() << "tmpfs mount refused (" << disk.refusal() << ")";
    const fs::path project = disk.where() / "project";
    const fs::path aside = project / "work" / "PreviousResults.tmp";
    const fs::path zolt = zoltrun::stand_in_setting(
        run, "slab",
        {{"RzoltT3", zoltrun::stand_in("RzoltT3", zoltrun::writes_status("RzoltT3", 1) + "; touch ../started.RzoltT3", 100)},
         {"KurvoT3i", zoltrun::stand_in("KurvoT3i", "true")},
         {"ZoltT3i", zoltrun::stand_in("ZoltT3i", "true")}},
        project);
    run.write(aside / "ELTEMP.DAT", "good");
    run.write(aside / "SetAside.txt", "ELTEMP.DAT\n");
    run.write(project / "ELTEMP.DAT", "cut");
    ASSERT_TRUE(disk.remount(true));

    for (int start = 0; start < 2; ++start) {
        const testsupport::RunResult result = zolt_with_home(run, run.home(), project / "slab.prj", zolt);
        EXPECT_EQ(result.exit_status, 2) << result.out << result.err;
        EXPECT_NE(result.err.find("zolt: the last run in this project was stopped before its end, and the result files "
                                  "of the run before it cannot all be put back: cannot move " +
                                  (project / "ELTEMP.DAT").string() + " to " + (aside / "Unfinished").string() +
                                  ": Read-only file system\n"),
                  std::string::npos)
            << result.err;
        EXPECT_NE(result.err.find("zolt: the previous result files ELTEMP.DAT stay in " + aside.string() +
                                  ", and the next zolt run in this project puts them back before it runs any program\n"),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(result.out.find("zolt: running the"), std::string::npos) << result.out;
        EXPECT_EQ(read_file(aside / "ELTEMP.DAT"), "good");
        EXPECT_EQ(read_file(project / "ELTEMP.DAT"), "cut");
    }

    ASSERT_TRUE(disk.remount(false));
    const testsupport::RunResult result = zolt_with_home(run, run.home(), project / "slab.prj", zolt);
    EXPECT_EQ(result.exit_status, 1) << result.err;
    EXPECT_TRUE(fs::exists(project / "started.RzoltT3"));
    EXPECT_EQ(read_file(project / "ELTEMP.DAT"), "good");
    EXPECT_EQ(read_file(project / "work" / "UnfinishedResults" / "ELTEMP.DAT"), "cut");
    EXPECT_FALSE(fs::exists(aside));
}

}  // namespace
