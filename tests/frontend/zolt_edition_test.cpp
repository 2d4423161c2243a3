// How the runner picks a project's edition and refuses a project that the
// other edition's programs would misread.  Each case runs a runner that stands
// alone, without programs beside it: the program it reports missing names
// the edition it chose, and a refusal comes before that look.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "tests/frontend/zolt_run.h"
#include "tests/support/temp_run.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempRun;
using zoltrun::run_zolt;

// A mesh file of one square (2D short form, 7-field node cards) and of one
// hexahedron (3D short form, 8-field node cards), with a comment and the
// header's counts over two lines where the reader allows it.
const char* const kMesh2D =
    "* one square\n"
    "Square\n"
    "NUMNP and three unused counts\n"
    "4 1\n"
    "0 0\n"
    "Node cards\n"
    "N ID IDF X Y T CF\n"
    "1 0 0 0.0 0.0 0.0 1.0\n"
    "2 0 0 1.0 0.0 0.0 1.0\n"
    "3 0 0 1.0 1.0 0.0 1.0\n"
    "4 0 0 0.0 1.0 0.0 1.0\n"
    "Element cards\n"
    "NEL I J K L MATNO IDH\n"
    "1 1 2 3 4 1 0\n";
const char* const kMesh3D =
    "Cube\n"
    "NUMNP and three unused counts\n"
    "8 1 0 0\n"
    "Node cards\n"
    "N ID IDF X Y Z T CF\n"
    "1,0,0,0.0,0.0,0.0,0.0,1.0\n";
// The 2D long form has 10 fields, the 3D long form 16.
const char* const kMesh2DLong =
    "Square\nheader\n4 1 0 0\nNode cards\nheading\n1 0 0 0 0 0 0 0 0.0 0.0\n";
const char* const kMesh3DLong =
    "Cube\nheader\n8 1 0 0\nNode cards\nheading\n1 0 0 0 0 0 0 0 0 0 0 0 0.0 0.0 0.0 0.0\n";

struct EditionCase {
    const char* name;
    const char* mesh;
    const char* mark;     // comment lines put before the names; "" for none
    const char* options;  // before the project file
    int exit_status;
    const char* message;          // a text of the runner's standard error
    const char* never = nullptr;  // a text it must not hold
};

void PrintTo(const EditionCase& c, std::ostream* out) { *out << c.name; }

class EditionChoice : public ::testing::TestWithParam<EditionCase> {};

TEST_P(EditionChoice, ChosenOrRefusedBeforeAnyProgramRuns) {
    const EditionCase& c = GetParam();
    TempRun run;
    // A runner standing alone: no program of either edition beside it.
    const fs::path lonely = run.root() / "bin" / "zolt";
    fs::create_directories(lonely.parent_path());
    fs::copy_file(zoltrun::zolt_exe(), lonely);
    run.write(run.project() / "model.msh", c.mesh);
    run.write(run.project() / "model.prj", std::string("* a model\n") + c.mark +
                                               "Mesh file\n model.msh\nModel file\nmodel.mod\nPlot-request file\nmodel.plt\n");
    const auto result =
        run_zolt(run, std::string(c.options) + " '" + (run.project() / "model.prj").string() + "'", lonely);
    EXPECT_EQ(result.exit_status, c.exit_status) << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    if (c.never) {
        EXPECT_EQ(result.err.find(c.never), std::string::npos) << result.err;
    }
    EXPECT_EQ(result.out.find("running the"), std::string::npos) << result.out;
    EXPECT_FALSE(fs::exists(run.project() / "work" / "TFNAME.TMP"));
}

INSTANTIATE_TEST_SUITE_P(
    Runner, EditionChoice,
    ::testing::Values(
        // Chosen: the program looked for first is the chosen edition's input reader.
        EditionCase{"UnmarkedIs3D", kMesh3D, "", "run", 2, "program RzoltT3 not found"},
        EditionCase{"OptionChooses2D", kMesh2D, "", "run --edition 2d", 2, "program RzoltT2 not found"},
        EditionCase{"OptionWithEqualsSign", kMesh2D, "", "run --edition=2D", 2, "program RzoltT2 not found"},
        EditionCase{"MarkChooses2D", kMesh2D, "* edition 2d\n", "run", 2, "program RzoltT2 not found"},
        EditionCase{"MarkInAnyCaseAndSpacing", kMesh2D, "*   EDITION   2D\n", "run", 2, "program RzoltT2 not found"},
        EditionCase{"MarkAndOptionAgree", kMesh2D, "* Edition 2d\n", "run --edition 2d", 2, "program RzoltT2 not found"},
        EditionCase{"MarkedThreeD", kMesh3D, "* edition 3d\n", "run", 2, "program RzoltT3 not found"},
        EditionCase{"CommentMentioningAnEditionIsNoMark", kMesh3D, "* edition 2d of the tutorial\n", "run", 2,
                    "program RzoltT3 not found"},
        EditionCase{"LongForms2D", kMesh2DLong, "* edition 2d\n", "run", 2, "program RzoltT2 not found"},
        EditionCase{"LongForms3D", kMesh3DLong, "", "run", 2, "program RzoltT3 not found"},
        // Refused: the mark and the command line disagree.
        EditionCase{"TwoDProjectGivenToThe3DPrograms", kMesh2D, "* edition 2d\n", "run --edition 3d", 2,
                    "model.prj is a 2D project (its line 2: \"* edition 2d\"), but --edition 3d asks for the 3D programs"},
        EditionCase{"ThreeDProjectGivenToThe2DPrograms", kMesh3D, "* edition 3d\n", "run --edition 2d", 2,
                    "model.prj is a 3D project (its line 2: \"* edition 3d\"), but --edition 2d asks for the 2D programs"},
        EditionCase{"TwoMarksThatDiffer", kMesh3D, "* edition 3d\n* edition 2d\n", "run", 2,
                    "model.prj is marked with two editions (lines 2 and 3)"},
        // Refused: the mesh file holds the other edition's node cards.
        EditionCase{"UnmarkedTwoDMesh", kMesh2D, "", "run", 2,
                    "the mesh file ..\\model.msh holds 2D node cards (7 fields on its first node card, line 8), but this "
                    "run uses the 3D programs, whose node cards have 8 or 16 fields"},
        EditionCase{"UnmarkedTwoDMeshAdvice", kMesh2D, "", "run", 2,
                    "run a 2D project with --edition 2d, or mark it with the line \"* edition 2d\" in model.prj"},
        EditionCase{"TwoDLongMeshIn3D", kMesh2DLong, "", "run", 2, "holds 2D node cards (10 fields"},
        EditionCase{"ThreeDMeshIn2D", kMesh3D, "", "run --edition 2d", 2,
                    "the mesh file ..\\model.msh holds 3D node cards (8 fields on its first node card, line 6), but this "
                    "run uses the 2D programs, whose node cards have 7 or 10 fields"},
        EditionCase{"ThreeDLongMeshMarked2D", kMesh3DLong, "* edition 2d\n", "run", 2, "holds 3D node cards (16 fields"},
        // A mark that disagrees with the mesh is named with its line, and
        // changing it is the advice: --edition alone would be refused for
        // disagreeing with the mark.  Without a mark, either way will do.
        EditionCase{"MarkedTwoDWithA3DMesh", kMesh3D, "* edition 2d\n", "run", 2,
                    "zolt: model.prj's line 2, \"* edition 2d\", marks it as a 2D project: change that line to "
                    "\"* edition 3d\" (--edition 3d alone is refused while the mark stands)\n",
                    "run a 3D project with --edition 3d"},
        EditionCase{"MarkAndOptionAgreeOnTheOtherEdition", kMesh3D, "* edition 2d\n", "run --edition 2d", 2,
                    "zolt: model.prj's line 2, \"* edition 2d\", marks it as a 2D project: change that line to "
                    "\"* edition 3d\" (--edition 3d alone is refused while the mark stands)\n"},
        EditionCase{"MarkedThreeDWithA2DMesh", kMesh2D, "* a comment\n* edition 3d\n", "run", 2,
                    "zolt: model.prj's line 3, \"* edition 3d\", marks it as a 3D project: change that line to "
                    "\"* edition 2d\" (--edition 2d alone is refused while the mark stands)\n"},
        EditionCase{"OptionWithoutMarkKeepsTheAdvice", kMesh3D, "", "run --edition 2d", 2,
                    "zolt: run a 3D project with --edition 3d, or mark it with the line \"* edition 3d\" in model.prj\n",
                    "marks it"},
        // A mesh the runner cannot read is left to the input reader.
        EditionCase{"MeshFileMissing", "", "* edition 2d\n", "run", 2, "program RzoltT2 not found"},
        // Command-line mistakes.
        EditionCase{"UnknownEdition", kMesh2D, "", "run --edition 4d", 2, "no edition 4d; the editions are 3d and 2d"},
        EditionCase{"UnknownOption", kMesh2D, "", "run --fast", 2, "usage: zolt run"}),
    [](const ::testing::TestParamInfo<EditionCase>& info) { return std::string(info.param.name); });

// The option may also follow the project file.
TEST(EditionChoiceOrder, OptionAfterTheProjectFile) {
    TempRun run;
    const fs::path lonely = run.root() / "bin" / "zolt";
    fs::create_directories(lonely.parent_path());
    fs::copy_file(zoltrun::zolt_exe(), lonely);
    run.write(run.project() / "m.msh", kMesh2D);
    run.write(run.project() / "m.prj", "Mesh\nm.msh\nModel\nm.mod\nPlots\nm.plt\n");
    const auto result = run_zolt(run, "run '" + (run.project() / "m.prj").string() + "' --edition 2d", lonely);
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_NE(result.err.find("program RzoltT2 not found"), std::string::npos) << result.err;
    const auto without_value = run_zolt(run, "run '" + (run.project() / "m.prj").string() + "' --edition", lonely);
    EXPECT_EQ(without_value.exit_status, 2);
    EXPECT_NE(without_value.err.find("zolt run --edition 3d|2d PROJECT_FILE"), std::string::npos);
}

TEST(EditionChoiceHelp, HelpNamesBothEditionsAndTheMark) {
    TempRun run;
    const auto help = run_zolt(run, "--help", zoltrun::zolt_exe());
    EXPECT_EQ(help.exit_status, 0);
    for (const char* text : {"--edition 3d|2d", "RzoltT2, KurvoT2i, ZoltT2i", "RzoltT3, KurvoT3i, ZoltT3i", "* edition 2d"})
        EXPECT_NE(help.out.find(text), std::string::npos) << text;
}

}  // namespace
