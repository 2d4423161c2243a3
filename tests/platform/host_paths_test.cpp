// Where the system's paths land on this machine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/host.h"
#include "tests/support/temp_run.h"

namespace {

namespace fs = std::filesystem;

// Which folder of the run the expected path lies under.
enum class Base { Home, Parent, Work };

struct PathCase {
    const char* name;
    Base base;
    const char* relative;  // below the base
};

// Names under C:\ZOLT, drive letter in any case, map below home; "..\" maps below the project
// folder; other names stay relative to the work folder, with backslashes turned into slashes and
// trailing blanks cut.
const PathCase kPathCases[] = {
    {"C:\\ZOLT\\QV\\QVDATA\\ZOLTMS.DAT", Base::Home, "QV/QVDATA/ZOLTMS.DAT"},
    {"c:\\zolt\\QV\\QVDATA\\DEBUG\\Zolt_T3.dat", Base::Home, "QV/QVDATA/DEBUG/Zolt_T3.dat"},
    {"C:/ZOLT/ZOLTT3/PROGRAM/InitialTemp.dat", Base::Home, "ZOLTT3/PROGRAM/InitialTemp.dat"},
    {"C:\\ZOLT", Base::Home, ""},
    {"..\\ELTEMP.DAT", Base::Parent, "ELTEMP.DAT"},
    {"..\\Phase_Change_Info.inp", Base::Parent, "Phase_Change_Info.inp"},
    {"../model/Mesh.txt", Base::Parent, "model/Mesh.txt"},
    {"ZOT3IP.DAT", Base::Work, "ZOT3IP.DAT"},
    {"MeshFile.Mes", Base::Work, "MeshFile.Mes"},       // spelling kept
    {"MESSAGE.TMP      ", Base::Work, "MESSAGE.TMP"},   // trailing blanks of a fixed-length name
    {"sub\\File.dat", Base::Work, "sub/File.dat"},
    {"C:\\ZOLTX\\a.dat", Base::Work, "C:/ZOLTX/a.dat"},  // only the C:\ZOLT folder itself maps
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class HostPaths : public testing::TestWithParam<PathCase> {};

TEST_P(HostPaths, MapOntoThisMachine) {
    const PathCase& c = GetParam();
    testsupport::TempRun run;
    fs::path expected;
    switch (c.base) {
        // An empty relative part means home itself, without a trailing separator.
        case Base::Home: expected = std::string(c.relative).empty() ? run.home() : run.home() / c.relative; break;
        case Base::Parent: expected = run.project() / c.relative; break;
        case Base::Work: expected = c.relative; break;
    }
    const fs::path got = platform::host_path(c.name);
    // Work paths are relative and compared exactly; the others are canonicalised first so ".." and
    // links do not matter.
    if (c.base == Base::Work) EXPECT_EQ(got, expected);
    else EXPECT_EQ(fs::weakly_canonical(got), fs::weakly_canonical(expected));
}

INSTANTIATE_TEST_SUITE_P(Host, HostPaths, testing::ValuesIn(kPathCases));

TEST(HostPaths, HomeFallsBackToBuildDefaultWhenUnset) {
    testsupport::TempRun run;
    EXPECT_EQ(platform::zolt_home(), run.home());
    ::unsetenv("ZOLT_HOME");
    EXPECT_FALSE(platform::zolt_home().empty());
    EXPECT_NE(platform::zolt_home(), run.home());
    ::setenv("ZOLT_HOME", run.home().c_str(), 1);
}

TEST(HostPaths, FileExistsOnlyForFiles) {
    testsupport::TempRun run;
    run.write(run.data_dir() / "MANUAL.DAT", "0\n");
    run.write(run.project() / "InitialTemp.dat", "20\n");
    EXPECT_TRUE(platform::file_exists("C:\\ZOLT\\QV\\QVDATA\\MANUAL.DAT"));
    EXPECT_TRUE(platform::file_exists("..\\InitialTemp.dat"));
    // Name case matters on this filesystem: the lowercase name is not found.
    EXPECT_FALSE(platform::file_exists("..\\initialtemp.dat"));
    EXPECT_FALSE(platform::file_exists("C:\\ZOLT\\QV\\QVDATA\\MemoryCheck.inp"));
    EXPECT_FALSE(platform::file_exists("C:\\ZOLT\\QV\\QVDATA\\DEBUG"));  // a folder is not a file
}

}  // namespace
