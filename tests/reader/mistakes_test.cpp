// Broken projects: the bar of four hexahedra in tests/reader/mistakes and the
// strip of four quadrilaterals in tests/reader/mistakes2d, with one mistake
// each, as a new user makes them.  Every one ends the input
// reader at the card that holds it: status 1, and MESSAGE.INP naming the
// card group, the value and the user's file and line.  Unchanged, the
// project runs through.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tests/reader/reader_fixture.h"

namespace {

using readertest::LineEdit;
using readertest::padded;

// A user project as the mistakes are made on it: its folder, its four
// files, and the input reader of its edition; `renamed`, files that the
// user named otherwise, each with its new name, which the project file
// then gives.
struct UserProject {
    // Directory under tests/reader in the source tree that write_project copies the files from.
    // The examples reach the source root's examples directory by climbing two levels with "../..",
    // so they are read where they stand and never duplicated under tests.
    const char* folder;
    // The project's files, with the project file first. write_project names files.front() in
    // TFNAME.TMP and rewrites that file when a pair in renamed is applied, so the project file
    // must lead the list.
    std::vector<std::string> files;
    // Name of the reader program that run_reader hands to testsupport::run_program: "RzoltT3"
    // reads the 3D cards and "RzoltT2" the 2D cards. It has to match the cards in the files, or
    // the first card already fails for the wrong reason.
    const char* reader;
    // Pairs of old and new file name, empty by default, so a project runs under its folder's own
    // names unless a case names one.
    std::vector<std::pair<std::string, std::string>> renamed = {};
};
// The default project of Mistake, of write_project and of the fixture's reader_, so a case or a
// test that names no project runs the 3D bar with RzoltT3.
const UserProject BAR_3D{"mistakes", {"bar.prj", "bar.msh", "bar.mod", "bar.plt"}, "RzoltT3"};
// The 2D strip of four quadrilaterals, ten nodes. The Strip suite points at it through STRIP.
const UserProject STRIP_2D{"mistakes2d", {"strip.prj", "strip.msh", "strip.mod", "strip.plt"}, "RzoltT2"};
// The examples, for the mistakes as they were found in them.
const UserProject BLOCK_3D{"../../examples/block", {"block.prj", "block.msh", "block.mod", "block.plt"}, "RzoltT3"};
// Projects taken straight from the examples directory. Cases on them edit the example files at the
// line numbers those files have now, so a change to an example's own layout moves the lines these
// cases name and breaks them.
const UserProject PLATE_3D{"../../examples/plate", {"plate.prj", "plate.msh", "plate.mod", "plate.plt"}, "RzoltT3"};
const UserProject SLAB_3D{"../../examples/slab", {"slab.prj", "slab.msh", "slab.mod", "slab.plt"}, "RzoltT3"};
const UserProject WALL_2D{"../../examples/wall", {"wall.prj", "wall.msh", "wall.mod", "wall.plt"}, "RzoltT2"};
const UserProject QUENCH_2D{"../../examples/quench", {"quench.prj", "quench.msh", "quench.mod", "quench.plt"},
                            "RzoltT2"};
// Files named at length, as a user names variants of a model: the place
// line of a refusal passes the dialog's 60 columns.
const std::string LONG_NAME = "bar_model_of_the_heated_steel_bar_second_variant_with_a_long_name";
const UserProject BAR_LONG_NAMES{
    "mistakes",
    {"bar.prj", "bar.msh", "bar.mod", "bar.plt"},
    "RzoltT3",
    {{"bar.mod", LONG_NAME + ".mod"}, {"bar.msh", LONG_NAME + ".msh"}}};
// Only the model file is renamed, with "strip_" in front of the long name, so the 2D reader's
// carried place line is checked on the same kind of name.
const UserProject STRIP_LONG_NAMES{"mistakes2d",
                                   {"strip.prj", "strip.msh", "strip.mod", "strip.plt"},
                                   "RzoltT2",
                                   {{"strip.mod", "strip_" + LONG_NAME + ".mod"}}};
// A name that the place line carries on just past its "IN": the name
// starts on the line of "IN" all the same.
const UserProject BAR_NAMED_AT_LENGTH{"mistakes",
                                      {"bar.prj", "bar.msh", "bar.mod", "bar.plt"},
                                      "RzoltT3",
                                      {{"bar.mod", "bar_heated_at_one_end_of_the_steel_bar_second_try.mod"},
                                       {"bar.msh", "bar_heated_at_one_end_of_the_steel_bar_second_try.msh"},
                                       {"bar.plt", "bar_heated_at_one_end_of_the_steel_bar_second_try.plt"}}};
// File names of the most columns the project file's lines keep: 129 for a
// name without a path, 132 with one.
const std::string NAME_OF_129 = std::string(125, 'm') + ".mod";
// 125 letters and ".mod" make 129 characters, the most the project file keeps for a name without a
// path. Only the model file takes the name, and write_project rewrites the project file's line to
// match.
const UserProject BAR_NAMED_AT_THE_LIMIT{
    "mistakes", {"bar.prj", "bar.msh", "bar.mod", "bar.plt"}, "RzoltT3", {{"bar.mod", NAME_OF_129}}};
// The examples under such names, short of a line and long past two.
UserProject renamed(const UserProject& project, const std::string& file, const std::string& new_name) {
    // A copy, so the example's own constant keeps its empty renamed list and other cases on it
    // still run under the original names.
    UserProject named = project;
    // Replaces any pairs the project had with the single pair given. A second call on the result
    // would drop the first rename rather than add to it.
    named.renamed = {{file, new_name}};
    return named;
}
// About 50 characters. In a field-count block the place line has to stay one line, so the name is
// shortened in its middle, as the FileNames cases show.
const UserProject SLAB_NAMED_AT_LENGTH =
    renamed(SLAB_3D, "slab.mod", "slab_heated_at_one_face_steel_bar_100_degrees.mod");
// Over 100 characters, to check the middle cut on a name longer than the whole dialog line.
const UserProject SLAB_NAMED_AT_GREAT_LENGTH =
    renamed(SLAB_3D, "slab.mod",
            "slab_heated_at_one_face_steel_bar_100_degrees_in_air_of_20_degrees_with_a_film_coefficient_of_10_"
            "second_variant.mod");
// The block's model file under about 55 characters, used by the split material-card case.
const UserProject BLOCK_NAMED_AT_LENGTH =
    renamed(BLOCK_3D, "block.mod", "block_cooled_by_water_in_a_pipe_along_its_axis_v2a.mod");
// The block's model file under a name of over 100 characters.
const UserProject BLOCK_NAMED_AT_GREAT_LENGTH =
    renamed(BLOCK_3D, "block.mod",
            "block_cooled_by_water_in_a_pipe_along_its_axis_and_by_air_on_its_top_face_second_variant_with_"
            "finer_mesh.mod");
// The mesh file rather than the model file is renamed, so the shortened name in the block ends in
// ".msh" and the place is checked on a refusal found in the mesh.
const UserProject QUENCH_MESH_NAMED_AT_GREAT_LENGTH =
    renamed(QUENCH_2D, "quench.msh",
            "quench_of_a_steel_cylinder_in_water_from_850_degrees_mesh_of_42_nodes_along_the_radius_second_"
            "variant.msh");

// The edits that remove the lines `lines` of `file` (its comments, say),
// with the edits `more`; each line as numbered in the file as it stands.
std::vector<LineEdit> removing(const char* file, std::initializer_list<int> lines, std::vector<LineEdit> more) {
    // more is taken by value. Each removal is added to it as an edit with empty text and its last
    // field set, the same form the cases write out by hand for a removed line. The list comes back
    // with the given edits first and the removals after them.
    for (const int line : lines) more.push_back({file, line, "", true});
    return more;
}

// One broken project and what the reader must show for it. EndsAtItsCardNamingTheFileAndLine
// checks the stop code, the status file, and that refusal, place and further stand among the nine
// lines of MESSAGE.INP.
struct Mistake {
    const char* name;
    std::vector<LineEdit> edits;
    // The exit status only carries stop % 256. Code 300 marks a field-count block, whose header
    // line can fall out of the dialog's view when a further line follows it.
    int stop;             // the stop code
    std::string refusal;  // the line after the error header, as the deck holds it
    std::string place;    // the line naming the file and the line, as the deck holds it
    // Points at one of the namespace-scope projects above, which live for the whole run, so the
    // parameter values can refer to them safely.
    const UserProject* project = &BAR_3D;
    // A line the block shows after the place: what a count promised, what
    // the refusal means.
    std::string further = {};
};
// Lets googletest print a failing parameter by its name instead of dumping its bytes.
void PrintTo(const Mistake& c, std::ostream* os) { *os << c.name; }

// Fixture shared by every suite in this file. It writes a project into the run's project
// directory, points TFNAME.TMP at the project file and runs the edition's reader as a separate
// program. write_project has to come before run_reader, because it also chooses which reader runs.
class BarProject : public readertest::ReaderTest {
protected:
    // Copies the project into the project directory with the edits made.
    void write_project(const std::vector<LineEdit>& edits, const UserProject& project = BAR_3D) {
        // Copies the files named in project.files from the source folder into the run's project
        // directory, with the edits made. A file that a pair renames is copied under its old name
        // first and renamed below.
        readertest::copy_project(run, std::filesystem::path(ZOLT_SOURCE_DIR) / "tests" / "reader" / project.folder,
                                 project.files, edits);
        // The project file is always the first of the list. It is the only file whose text is
        // changed here.
        const std::filesystem::path project_file = run.project() / project.files.front();
        // For each pair, the file is renamed on disk and the project file's line that names it is
        // replaced. After that the reader can find the file only under its new name.
        for (const auto& [name, new_name] : project.renamed) {
            std::filesystem::rename(run.project() / name, run.project() / new_name);
            // The project file is read again for every pair, so a replacement made for an earlier
            // pair is kept.
            std::string text = testsupport::read_file(project_file);
            // The search takes the name only where it stands alone on a line, with a newline
            // before and after it, and the +1 steps past the leading newline. For example,
            // "\nbar.mod\n" found at offset 40 replaces the seven characters from offset 41 with
            // the new name.
            text.replace(text.find("\n" + name + "\n") + 1, name.size(), new_name);
            run.write(project_file, text);
        }
        // TFNAME.TMP names the project file relative to the working directory, with a backslash
        // separator. That is also how the place lines show the user's files, as "IN ..\bar.mod".
        run.write("TFNAME.TMP", "..\\" + project.files.front() + "\n");
        // run_reader starts the reader of the last project written. A test that writes the strip
        // and then the bar with the default project goes back to RzoltT3.
        reader_ = project.reader;
    }
    // The reader runs in its own process, so a stop code ends that process and not the test. The
    // result carries the exit status and the captured standard error.
    testsupport::RunResult run_reader() const {
        // Mode 0 is set before every run, as the in-process fixtures of this directory also do
        // before calling a reader, so every case starts from the same mode.
        set_mode(0);
        // The reader runs in the run's working directory, where MESSAGE.INP, MESSAGE.TMP and the
        // status file are looked for afterwards.
        return testsupport::run_program(reader_, run.work(), run.home());
    }
    // The project with the edits runs through the reader: exit status 0
    // and status 0 over a previous 1.
    void expect_runs_through(const std::vector<LineEdit>& edits, const UserProject& project = BAR_3D) {
        // A 1 is written first, so a 0 read after the run can only have come from the reader.
        set_status(1);
        write_project(edits, project);
        const testsupport::RunResult result = run_reader();
        // The first edit's text goes into the failure message, which tells apart the edit lists of
        // a test that loops over several.
        const std::string edit = edits.empty() ? std::string() : edits.front().text;
        EXPECT_EQ(result.exit_status, 0) << edit << result.err;
        EXPECT_EQ(status(), 0) << edit;
    }

private:
    // RzoltT3 until write_project sets another reader.
    const char* reader_ = BAR_3D.reader;
};

// The project fixture with a Mistake as its parameter. Each case writes a fresh copy of its
// project.
class MistakeTest : public BarProject, public ::testing::WithParamInterface<Mistake> {};

// The bar unchanged must run through. Otherwise every Mistake case on it would fail for some
// reason other than its own mistake.
TEST_F(BarProject, TheBarAsItStandsRunsThrough) {
    // Preset 1, so the 0 after the run is the reader's.
    set_status(1);
    write_project({});
    const testsupport::RunResult result = run_reader();
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(status(), 0);
}

// A file name of the columns the project file keeps runs through: 129
// without a path, 132 with one ("..\" and 129 more).  One column more is
// refused, though a file of the name cut to 129 columns stands there: that
// file is not read in its place.
TEST_F(BarProject, AFileNameOfTheColumnsTheProjectFileKeepsRunsThrough) {
    // The model file renamed to 129 columns, and the project file naming it without a path.
    expect_runs_through({}, BAR_NAMED_AT_THE_LIMIT);

    set_status(1);
    // The project file's model-file line becomes "..\" followed by the 129 columns, 132 characters
    // in all: the longest name with a path.
    write_project({{"bar.prj", 5, "..\\" + NAME_OF_129}});
    // write_project copied the files under their own names, so the model file is renamed by hand
    // to the name the edited line gives.
    std::filesystem::rename(run.project() / "bar.mod", run.project() / NAME_OF_129);
    // Not const, because the last run below reuses it.
    testsupport::RunResult result = run_reader();
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(status(), 0);

    // One column more: NAME_OF_129 with a "d" after it is 130 columns and has no path.
    write_project({{"bar.prj", 5, NAME_OF_129 + "d"}});
    // The file cut to 129 columns is placed there on purpose. A reader that truncated the name
    // would find it and run through; exit 100 shows it refused the name instead.
    std::filesystem::rename(run.project() / "bar.mod", run.project() / NAME_OF_129);
    result = run_reader();
    // 100 is the stop code of a refusal. Being below 256, it reaches the exit status unchanged.
    EXPECT_EQ(result.exit_status, 100) << result.err;
    // The run before left status 0, so the 1 found here was written by the reader.
    EXPECT_EQ(status(), 1);
}

// The 2D strip unchanged runs through. This is the base for every Strip case.
TEST_F(BarProject, TheStripAsItStandsRunsThrough) {
    set_status(1);
    write_project({}, STRIP_2D);
    const testsupport::RunResult result = run_reader();
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(status(), 0);
}

// Axisymmetric, the strip's left nodes lie on the axis, x = 0 (a mirrored
// strip has its right nodes there, at -0.0): a radius of 0 is no mistake.
// A chain of no nodes, its list line empty, adds nothing and says so.
TEST_F(BarProject, AChainOfNoNodesRunsThrough) {
    set_status(1);
    write_project({{"strip.mod", 28, "1 1 1 0 10.0 20.0"}, {"strip.mod", 29, " "}}, STRIP_2D);
    const testsupport::RunResult result = run_reader();
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(status(), 0);
}

// Valid models that must run through the reader, edited as users write
// them: boundary cards that lie where they should, and the layouts the card
// rules allow.
struct ValidModel {
    const char* name;
    // Edits in the same form Mistake uses. All of them are made before any CR LF rewrite.
    std::vector<LineEdit> edits;
    // No default: every case names the project it edits.
    const UserProject* project;
    bool crlf = false;  // every line of its files ends in CR LF
};
void PrintTo(const ValidModel& c, std::ostream* os) { *os << c.name; }

// The project fixture with a ValidModel as its parameter.
class ValidModelTest : public BarProject, public ::testing::WithParamInterface<ValidModel> {};

TEST_P(ValidModelTest, RunsThroughTheReader) {
    set_status(1);
    // The edits are made first, so when crlf is set the edited lines get CR LF too.
    write_project(GetParam().edits, *GetParam().project);
    if (GetParam().crlf) {
        // Every file the project lists, the project file included.
        for (const std::string& name : GetParam().project->files) {
            std::string text;
            // lines_of splits the edited text into lines. Each one is written back followed by CR
            // LF, the last line as well.
            for (const std::string& line : testsupport::lines_of(testsupport::read_file(run.project() / name)))
                text += line + "\r\n";
            // Rewrites only the copy in the project directory. The source folder is left
            // untouched.
            run.write(run.project() / name, text);
        }
    }
    const testsupport::RunResult result = run_reader();
    // MESSAGE.INP is added to the failure message, to show which card the reader refused in a
    // model it should have taken.
    EXPECT_EQ(result.exit_status, 0) << result.err << testsupport::read_file(run.work() / "MESSAGE.INP");
    EXPECT_EQ(status(), 0);
}

// A chain or face on the surface, one next to an inactive element (which is
// outside the body), a heat-flux chain or face inside the body (a heating
// cable, a foil), a chain closing round the whole strip.
INSTANTIATE_TEST_SUITE_P(
    BoundaryCards, ValidModelTest,
    ::testing::Values(
        ValidModel{"convection_on_the_end_face", {{"bar.mod", 22, "1\nEnd face\n1 1 0 5 1\n10.0 20.0\n4"}}, &BAR_3D},
        ValidModel{"radiation_along_a_side",
                     {{"bar.mod", 22, "1\nSide\n-1 1 1 3 4\n5.67E-8 20.0\n1 2 3 4"}},
                     &BAR_3D},
        ValidModel{"heat_flux_on_an_inner_face", {{"bar.mod", 22, "1\nFoil\n0 1 0 6 1\n100.0 0.0\n4"}}, &BAR_3D},
        ValidModel{"convection_next_to_an_inactive_element",
                     {{"bar.msh", 31, "-3 13 14 15 16 9 10 11 12 1 0"},
                      {"bar.mod", 22, "1\nCut face\n1 1 0 6 1\n10.0 20.0\n4"}},
                     &BAR_3D},
        ValidModel{"convection_next_to_an_element_without_material",
                     {{"bar.msh", 31, "3 13 14 15 16 9 10 11 12 0 0"},
                      {"bar.mod", 22, "1\nCut face\n1 1 0 6 1\n10.0 20.0\n4"}},
                     &BAR_3D},
        ValidModel{"chain_round_the_strip",
                     {{"strip.mod", 28, "1 1 1 11 10.0 20.0"}, {"strip.mod", 29, "1 2 3 4 5 10 9 8 7 6 1"}},
                     &STRIP_2D},
        ValidModel{"chain_either_way_along_an_edge", {{"strip.mod", 29, "10 5"}}, &STRIP_2D},
        ValidModel{"chain_with_a_node_twice_in_a_row",
                     {{"strip.mod", 28, "1 1 1 3 10.0 20.0"}, {"strip.mod", 29, "10 5 5"}},
                     &STRIP_2D},
        ValidModel{"heat_flux_chain_inside", {{"strip.mod", 28, "0 1 1 2 10.0 20.0"}, {"strip.mod", 29, "3 8"}},
                     &STRIP_2D},
        ValidModel{"convection_chain_next_to_an_inactive_element",
                     {{"strip.msh", 21, "-3 3 4 9 8 1 0"}, {"strip.mod", 29, "3 8"}},
                     &STRIP_2D},
        ValidModel{"chain_on_a_triangle",
                     {{"strip.msh", 22, "4 4 5 10 0 1 0"}, {"strip.mod", 28, "1 1 1 3 10.0 20.0"},
                      {"strip.mod", 29, "4 10 5"}},
                     &STRIP_2D}),
    [](const ::testing::TestParamInfo<ValidModel>& info) { return std::string(info.param.name); });

// The layouts the card rules allow: comments of units and values among a
// list's lines, a table's row over two lines, tabs between values, blank
// lines among a list's lines, lines ending in CR LF.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ValidModelTest,
    ::testing::Values(
        ValidModel{"unit_comments_among_list_lines",
                   {{"plate.mod", 34, "* 2.5 mm gap above the plate\n29 30 31 32"},
                    {"plate.mod", 48, "* 7.85 g per cm3\n5 77"}},
                   &PLATE_3D},
        ValidModel{"rows_over_two_lines", {{"plate.mod", 37, "0.0\n1.0"}, {"plate.mod", 38, "1.0E9\n1.0"}}, &PLATE_3D},
        ValidModel{"tabs_between_values", {{"plate.mod", 51, "600.0\t1800.0\t3600.0"}, {"plate.mod", 37, "0.0\t1.0"}},
                   &PLATE_3D},
        ValidModel{"blank_lines_among_list_lines", {{"plate.mod", 45, "1\n\n29"}, {"plate.mod", 51, "600.0\n\n1800.0 3600.0"}},
                   &PLATE_3D},
        ValidModel{"crlf_line_ends", {}, &PLATE_3D, true},
        ValidModel{"unit_comments_among_chain_nodes", {{"quench.mod", 30, "* 2.5 cm from the end\n21\n* 9.81 m/s2\n42"}},
                   &QUENCH_2D},
        ValidModel{"rows_over_two_lines_2d", {{"quench.mod", 33, "0.0\n1.0"}}, &QUENCH_2D},
        ValidModel{"tabs_and_blank_lines_2d", {{"quench.mod", 47, "60.0\t120.0\n\n300.0\t600.0"}}, &QUENCH_2D},
        ValidModel{"crlf_line_ends_2d", {}, &WALL_2D, true}),
    [](const ::testing::TestParamInfo<ValidModel>& info) { return std::string(info.param.name); });

// Elements in mirrored order that the solver forms no matrices for (an
// inactive one, one without a material), and one collapsed so that its
// Jacobian vanishes at corners rather than turning negative, are left to
// the later programs.
TEST_F(BarProject, MirroredElementsTheSolverSkipsRunThrough) {
    // Each string is a whole element card of bar.msh: number, eight node slots, material,
    // heat-generation function. The bar's own card lists 5 6 7 8 before 1 2 3 4, so 1 to 8 in
    // order swaps top and bottom. The first card is inactive through its negative number, the
    // second has material 0, and the third repeats slot 3 in slot 4 and slot 7 in slot 8, so it is
    // collapsed.
    for (const char* element : {"-1 1 2 3 4 5 6 7 8 1 0", "1 1 2 3 4 5 6 7 8 0 0", "1 5 6 7 7 1 2 3 3 1 0"}) {
        // Reset on each pass, so every card proves its own 0.
        set_status(1);
        // Each pass copies the project anew, so only the one card changed is under test.
        write_project({{"bar.msh", 29, element}});
        const testsupport::RunResult result = run_reader();
        EXPECT_EQ(result.exit_status, 0) << element << result.err;
        EXPECT_EQ(status(), 0) << element;
    }
}

// Empty node slots the solver takes: a wedge's 4 and 8 (its corners in
// order), and any in an inactive element, which is written without them.
TEST_F(BarProject, AWedgeAndAnInactiveElementWithEmptySlotsRunThrough) {
    set_status(1);
    // Element 1 becomes a wedge, with slots 4 and 8 empty and its corners in order. Element 2
    // becomes inactive (-2) with slots 2, 3 and 5 empty, which the inactive element may have.
    write_project({{"bar.msh", 29, "1 5 6 7 0 1 2 3 0 1 0"}, {"bar.msh", 30, "-2 9 0 0 12 0 6 7 8 1 0"}});
    const testsupport::RunResult result = run_reader();
    // The messages of a refusal are added to the failure output.
    EXPECT_EQ(result.exit_status, 0) << result.err << testsupport::read_file(run.work() / "MESSAGE.INP");
    EXPECT_EQ(status(), 0);
}

TEST_F(BarProject, TheStripOnTheAxisRunsThrough) {
    // Scale and offset of card 4.2, giving radius X = (x + offset) x scale over the strip's x from
    // 0 to 0.1. "1.0 0.0" keeps the left nodes at 0. "-1.0 -0.1" maps x = 0.1 to (0.1 - 0.1) x -1
    // = -0.0 and x = 0 to 0.1. "2.0 0.05" maps the strip onto 0.1 to 0.3.
    for (const char* scale : {"1.0 0.0", "-1.0 -0.1", "2.0 0.05"}) {
        set_status(1);
        // Card 2.1's first field, IPLANE, set to 0 makes the model axisymmetric, so every scaled
        // radius is checked against the axis.
        write_project({{"strip.mod", 3, "0 1 0 1 0"}, {"strip.mod", 13, scale}}, STRIP_2D);
        const testsupport::RunResult result = run_reader();
        EXPECT_EQ(result.exit_status, 0) << scale << result.err;
        EXPECT_EQ(status(), 0) << scale;
    }
}

// A mesher that places its nodes by cos and sin writes the axis a hair off
// x = 0: rounding noise, up to a millionth of the model's size (the strip
// is 0.1 wide), lies on the axis, written in the mesh or left by the offset.
TEST_F(BarProject, RoundingNoiseAboutTheAxisRunsThrough) {
    // First, nodes 1 and 6 at -1.837E-16, the noise that cos gives. Second, node 1 at -1.0E-7,
    // exactly a millionth of the 0.1 width; the Strip suite refuses -2.0E-7. Third, an offset of
    // -1.0E-9, which moves every node. Fourth, scale 1000 with node 1 at -1.0E-16, which is
    // -1.0E-13 after scaling.
    const std::vector<std::vector<LineEdit>> noises = {
        {{"strip.msh", 7, "1 1 1 -1.8370E-16 0.0000 100.0 100.0"},
         {"strip.msh", 12, "6 1 1 -1.8370E-16 0.0100 100.0 100.0"}},
        {{"strip.msh", 7, "1 1 1 -1.0E-7 0.0000 100.0 100.0"}},
        {{"strip.mod", 13, "1.0 -1.0E-9"}},
        {{"strip.mod", 13, "1000.0 0.0"}, {"strip.msh", 7, "1 1 1 -1.0E-16 0.0000 100.0 100.0"}}};
    // Taken by value, so the push_back below changes a copy and noises stays as written.
    for (std::vector<LineEdit> edits : noises) {
        // Axisymmetry is added to each list; without it no radius would be checked and the test
        // would prove nothing.
        edits.push_back({"strip.mod", 3, "0 1 0 1 0"});
        expect_runs_through(edits, STRIP_2D);
    }
}

// One run per Mistake. It must stop with the case's code, write status 1, and show refusal, place
// and further in MESSAGE.INP.
TEST_P(MistakeTest, EndsAtItsCardNamingTheFileAndLine) {
    const Mistake& c = GetParam();
    // Preset 0, so the 1 read after the run is the reader's.
    set_status(0);
    write_project(c.edits, *c.project);
    const testsupport::RunResult result = run_reader();
    // An exit status keeps only the low eight bits of the code: 300 arrives as 44, 1101 as 77,
    // 1201 as 177 and 1111 as 87, while 100 arrives as it is.
    EXPECT_EQ(result.exit_status, c.stop % 256) << result.err;
    EXPECT_EQ(status(), 1);

    // A count line and then the eight lines the dialog keeps: nine in all for every refusal.
    const std::vector<std::string> shown = work_lines("MESSAGE.INP");
    ASSERT_EQ(shown.size(), 9u) << result.err;
    // Looks for the line anywhere among the nine, padded to 60 columns as MESSAGE.INP holds it, so
    // cases need not know where a block puts each line.
    const auto shows = [&](const std::string& line) {
        return std::find(shown.begin(), shown.end(), padded(line, 60)) != shown.end();
    };
    EXPECT_TRUE(shows(c.place)) << result.err;
    EXPECT_TRUE(shows(c.refusal)) << result.err;
    // A case with a further line must show it. A case without one must show neither phrase of a
    // run-on line.
    if (!c.further.empty()) {
        EXPECT_TRUE(shows(c.further)) << result.err;
    } else {
        // A list that did not run on, or left no row over, is not said to.
        for (const std::string& line : shown) {
            // These are the phrases the further lines of the run-on and left-over-row cases use.
            EXPECT_EQ(line.find("RAN ON"), std::string::npos) << line;
            EXPECT_EQ(line.find("READS AS A ROW"), std::string::npos) << line;
        }
    }
    // A field-count block with a line after it is nine lines: the dialog
    // shows the last eight, and the header falls away.
    if (c.stop != 300 || c.further.empty()) {
        EXPECT_EQ(shown[1], padded(" ************* ERROR IN THE USER INPUT **************", 60));
        // The refusal sits directly under the header, not merely somewhere in the block.
        EXPECT_EQ(shown[2], padded(c.refusal, 60));
    }
}

// "100.0" and 126 blanks fill 131 columns, so "900.0" starts in column 132 and ends in 136. The
// number crosses column 132 and has to be refused rather than cut.
std::string past_column_132() { return "100.0" + std::string(126, ' ') + "900.0"; }

// The mistakes on the 3D bar, plus those found in the 3D examples under long names. Single
// precision holds 2147483600 as 2147483648, because near 2^31 the spacing is 128 and 48 below is
// nearer. That is one past the integer range, and the refusal shows the digits as written.
INSTANTIATE_TEST_SUITE_P(
    Bar, MistakeTest,
    ::testing::Values(
        // Counts and numbers of the mesh.
        Mistake{"element_count_below_the_mesh_header", {{"bar.mod", 11, "3"}}, 100,
                "  CARD GROUP 5.1: 3 ELEMENTS, THE MESH HEADER COUNTS 4", "  IN ..\\bar.mod, LINE 11"},
        Mistake{"element_card_beyond_card_5_1",
                {{"bar.msh", 32, "4 17 18 19 20 13 14 15 16 1 0\n5 17 18 19 20 13 14 15 16 1 0"}}, 100,
                "  CARD GROUP 5.3: ELEMENT CARDS BEYOND CARD 5.1'S 4", "  IN ..\\bar.msh, LINE 33"},
        // A count written beyond the 32-bit range, shown as such.
        Mistake{"history_element_count_beyond_the_integer_range", {{"bar.mod", 32, "21474836480"}}, 100,
                "  CARD GROUP 10.2.1: COUNT ABOVE 2147483647 NOT IN 0 TO 500", "  IN ..\\bar.mod, LINE 32"},
        Mistake{"steps_beyond_the_integer_range", {{"bar.mod", 5, "3000000000 1 1 0 0.001 0 0 1.0"}}, 100,
                "  CARD GROUP 3.1: NSTEP ABOVE 2147483647 NOT IN 1 TO", "  IN ..\\bar.mod, LINE 5", &BAR_3D,
                "  2147483646"},
        Mistake{"fluid_set_count_beyond_the_integer_range", {{"bar.mod", 18, "3000000000"}}, 100,
                "  CARD GROUP 9.1.1: COUNT ABOVE 2147483647 NOT IN 0 TO 6", "  IN ..\\bar.mod, LINE 18", &BAR_3D,
                "  THE REST OF THE FILE HOLDS AT MOST 6 FLUID SETS"},
        Mistake{"history_node_count_below_the_integer_range", {{"bar.mod", 35, "-3E9"}}, 100,
                "  CARD GROUP 10.3.1: COUNT BELOW -2147483647 NOT IN 0 TO 500", "  IN ..\\bar.mod, LINE 35"},
        Mistake{"material_function_below_the_integer_range", {{"bar.mod", 16, "1 -3E9 50.0 500.0 7800.0 0.0 0.0 0.0"}},
                100, "  CARD GROUP 5.2.2.2: MATFN BELOW -2147483647", "  IN ..\\bar.mod, LINE 16"},
        // Single precision holds 2147483647 and 2147483600 as 2147483648,
        // and -2147483647 as -2147483648: a refused integer is shown with the
        // digits the user wrote, and one written within its bounds says how
        // the reader holds it.
        Mistake{"steps_at_the_integer_range_end", {{"bar.mod", 5, "2147483647 1 1 0 0.001 0 0 1.0"}}, 100,
                "  CARD GROUP 3.1: NSTEP 2147483647 NOT IN 1 TO 2147483646", "  IN ..\\bar.mod, LINE 5"},
        Mistake{"steps_that_single_precision_takes_past_the_bound", {{"bar.mod", 5, "2147483600 1 1 0 0.001 0 0 1.0"}},
                100, "  CARD GROUP 3.1: NSTEP 2147483600 NOT IN 1 TO 2147483646", "  IN ..\\bar.mod, LINE 5", &BAR_3D,
                "  THE READER HOLDS IT IN SINGLE PRECISION, AS 2147483648"},
        Mistake{"history_element_count_near_the_integer_range_end", {{"bar.mod", 32, "2147483600"}}, 100,
                "  CARD GROUP 10.2.1: COUNT 2147483600 NOT IN 0 TO 500", "  IN ..\\bar.mod, LINE 32"},
        Mistake{"history_element_count_in_e_form_near_the_end", {{"bar.mod", 32, "2.1474836E9"}}, 100,
                "  CARD GROUP 10.2.1: COUNT 2147483600 NOT IN 0 TO 500", "  IN ..\\bar.mod, LINE 32"},
        Mistake{"fluid_set_count_at_the_low_end", {{"bar.mod", 18, "-2147483647"}}, 100,
                "  CARD GROUP 9.1.1: COUNT -2147483647 NOT IN 0 TO 2147483647", "  IN ..\\bar.mod, LINE 18"},
        Mistake{"material_function_at_the_low_end", {{"bar.mod", 16, "1 -2147483647 50.0 500.0 7800.0 0.0 0.0 0.0"}},
                100, "  CARD GROUP 5.2.2.2: MATFN -2147483647 BELOW 0", "  IN ..\\bar.mod, LINE 16"},
        Mistake{"history_node_near_the_integer_range_end", {{"bar.mod", 36, "5 2147483600"}}, 100,
                "  CARD GROUP 10.3.1: NUMBER 2147483600 NOT IN 1 TO 20", "  IN ..\\bar.mod, LINE 36"},
        Mistake{"inactive_element_near_the_integer_range_end", {{"bar.msh", 32, "-2147483600 17 18 19 20 13 14 15 16 1 0"}},
                100, "  CARD GROUP 5.3: ELEMENT 2147483600 NOT IN 1 TO 4", "  IN ..\\bar.msh, LINE 32"},
        Mistake{"inactive_element_beyond_the_integer_range", {{"bar.msh", 32, "-3E9 17 18 19 20 13 14 15 16 1 0"}}, 100,
                "  CARD GROUP 5.3: ELEMENT ABOVE 2147483647 NOT IN 1 TO 4", "  IN ..\\bar.msh, LINE 32"},
        Mistake{"inactive_element_out_of_range", {{"bar.msh", 32, "-5 17 18 19 20 13 14 15 16 1 0"}}, 100,
                "  CARD GROUP 5.3: ELEMENT 5 NOT IN 1 TO 4", "  IN ..\\bar.msh, LINE 32"},
        Mistake{"heat_generation_function_that_single_precision_rounds",
                {{"bar.msh", 29, "1 5 6 7 8 1 2 3 4 1 2147483000"}}, 100,
                "  CARD GROUP 5.3: IDH 2147483000 ABOVE THE 1 AT HAND", "  IN ..\\bar.msh, LINE 29"},
        Mistake{"heat_generation_function_that_single_precision_takes_past_the_range",
                {{"bar.msh", 29, "1 5 6 7 8 1 2 3 4 1 2147483600"}}, 100,
                "  CARD GROUP 5.3: FIELD 11 VALUE 2147483600 HELD BEYOND THE", "  IN ..\\bar.msh, LINE 29", &BAR_3D,
                "  THE READER HOLDS IT IN SINGLE PRECISION, AS 2147483648"},
        Mistake{"temperature_table_rows_beyond_the_integer_range", {{"bar.mod", 28, "1 1e38"}}, 100,
                "  CARD GROUP 9.5.1: 3 VALUES LISTED, THE LINES HOLD 4", "  IN ..\\bar.mod, LINE 33", &BAR_3D,
                "  CARD 9.5.1 AT LINE 28 GIVES ABOVE 2147483647 ROWS,"},
        // The line after a field-count block saying what a count promised
        // keeps to one of the dialog's lines, whole, in fewer words where it
        // must, so that the block's "Card Group No:" line stays in view.
        Mistake{"pipe_count_beyond_the_integer_range", {{"bar.mod", 20, "2147483648"}}, 300,
                " Card Group No: 9.2.2.2-1   requires     5 data entry", " IN ..\\bar.mod, LINE 24", &BAR_3D,
                "  CARD 9.2.1 GIVES ABOVE 2147483647 PIPES"},
        Mistake{"pipe_count_at_the_integer_range_end", {{"bar.mod", 20, "2147483647"}}, 300,
                " Card Group No: 9.2.2.2-1   requires     5 data entry", " IN ..\\bar.mod, LINE 24", &BAR_3D,
                "  CARD 9.2.1: 2147483647 PIPES, EACH AFTER A HEADING LINE"},
        Mistake{"surface_count_1e9", {{"bar.mod", 22, "1.0E9"}}, 300,
                " Card Group No: 9.3.2.2-1   requires     5 data entry",  " IN ..\\bar.mod, LINE 25", &BAR_3D,
                "  CARD 9.3.1: 1000000000 SURFACES, EACH AFTER A HEADING LINE"},
        // A file name too long for the place line in the dialog's 60
        // columns: the line is carried on, and the name and line reach it.
        Mistake{"long_model_file_name", {{"bar.mod", 5, "20 1 1 0 0.00l 0 0 1.0"}}, 100,
                "  CARD GROUP 3.1: FIELD 5 IS NOT A NUMBER",
                "  IN ..\\bar_model_of_the_heated_steel_bar_second_variant_wit", &BAR_LONG_NAMES,
                "  h_a_long_name.mod, LINE 5"},
        // In the field-count block the place stays one line, the name
        // shortened in its middle: the block keeps its "Card Group No:" line
        // and the line after it saying what the count promised.
        Mistake{"long_model_file_name_in_a_field_count_block", {{"bar.mod", 5, "20 1 1 0 0.001 0 0 1.0 9"}}, 300,
                " Card Group No: 3.1         requires     8 data entry",
                " IN ..\\bar_model_of_the_hea...t_with_a_long_name.mod, LINE 5", &BAR_LONG_NAMES},
        Mistake{"long_model_file_name_in_a_field_count_block_of_a_counted_series",
                {{"bar.mod", 20, "1\nPipe\n1 2"}}, 300, " Card Group No: 9.2.2.2-1   requires     5 data entry",
                " IN ..\\bar_model_of_the_he...t_with_a_long_name.mod, LINE 22", &BAR_LONG_NAMES,
                "  CARD 9.2.1 GIVES 1 PIPES, EACH AFTER A HEADING LINE"},
        // A name that would fit a carried line of its own starts on the
        // line of "IN" all the same, and in a field-count block is shortened.
        Mistake{"model_file_name_carried_just_past_in", {{"bar.mod", 5, "0 1 1 0 0.001 0 0 1.0"}}, 100,
                "  CARD GROUP 3.1: NSTEP 0 NOT IN 1 TO 2147483646",
                "  IN ..\\bar_heated_at_one_end_of_the_steel_bar_second_try.mo", &BAR_NAMED_AT_LENGTH,
                "  d, LINE 5"},
        Mistake{"model_file_name_carried_just_past_in_at_its_end",
                {{"bar.mod", 39, "", true}, {"bar.mod", 38, "", true}}, 100,
                "  CARD GROUP 10.4.1: THE FILE ENDS BEFORE THIS CARD",
                "  IN ..\\bar_heated_at_one_end_of_the_steel_bar_second_try.mo", &BAR_NAMED_AT_LENGTH,
                "  d, AT ITS END"},
        Mistake{"mesh_file_name_carried_just_past_in_at_the_node_limit", {{"bar.msh", 4, "100000 4 0 0"}}, 100,
                "  MAX. NUMBER OF NODES IS LIMITED TO 99990",
                "  IN ..\\bar_heated_at_one_end_of_the_steel_bar_second_try.ms", &BAR_NAMED_AT_LENGTH,
                "  h, LINE 4"},
        Mistake{"model_file_name_of_53_characters_in_a_field_count_block",
                {{"bar.mod", 20, "1\nPipe\n1 2"}}, 300, " Card Group No: 9.2.2.2-1   requires     5 data entry",
                " IN ..\\bar_heated_at_one_e...eel_bar_second_try.mod, LINE 22", &BAR_NAMED_AT_LENGTH,
                "  CARD 9.2.1 GIVES 1 PIPES, EACH AFTER A HEADING LINE"},
        // A file name longer than the project file keeps is refused at its
        // line, with the limit, not cut to another name.
        Mistake{"model_file_name_of_130_columns", {{"bar.prj", 5, std::string(126, 'm') + ".mod"}}, 100,
                "  A FILE NAME IS LIMITED TO 129 COLUMNS: THE MODEL FILE NAME", "  IN ..\\bar.prj, LINE 5", &BAR_3D,
                "  RUNS TO COLUMN 130"},
        Mistake{"mesh_file_name_after_blanks_past_column_129", {{"bar.prj", 3, "  " + std::string(124, 'm') + ".msh"}},
                100, "  A FILE NAME IS LIMITED TO 129 COLUMNS: THE MESH FILE NAME", "  IN ..\\bar.prj, LINE 3",
                &BAR_3D, "  RUNS TO COLUMN 130"},
        Mistake{"plot_request_file_name_with_a_path_past_column_132",
                {{"bar.prj", 7, "..\\" + std::string(126, 'p') + ".plt"}}, 100,
                "  A FILE NAME IS LIMITED TO 132 COLUMNS: THE PLOT-REQUEST", "  IN ..\\bar.prj, LINE 7", &BAR_3D,
                "  FILE NAME RUNS TO COLUMN 133"},
        Mistake{"model_file_name_past_column_132", {{"bar.prj", 5, "bar.mod" + std::string(130, ' ') + "x"}}, 100,
                "  A FILE NAME IS LIMITED TO 129 COLUMNS: THE MODEL FILE NAME", "  IN ..\\bar.prj, LINE 5", &BAR_3D,
                "  RUNS TO COLUMN 138"},
        // The plot-request values the preprocessor cannot take name their
        // card's file and line after the lines they always had.
        Mistake{"plot_type_5", {{"bar.plt", 2, "5"}}, 1101, "  ERROR IN CARD GROUP 11.1 ", "  IN ..\\bar.plt, LINE 2",
                &BAR_3D, " NPTYPE =     5 is not available "},
        Mistake{"xy_plot_type_13", {{"bar.plt", 4, "13"}}, 1201, "  ERROR IN CARD GROUP 12.1 ",
                "  IN ..\\bar.plt, LINE 4", &BAR_3D, " IPTYPE =    13 is not available "},
        Mistake{"xy_plot_type_13_in_a_file_of_a_long_name", {{"bar.plt", 4, "13"}}, 1201,
                "  ERROR IN CARD GROUP 12.1 ", "  IN ..\\bar_heated_at_one_end_of_the_steel_bar_second_try.pl",
                &BAR_NAMED_AT_LENGTH, "  t, LINE 4"},
        Mistake{"mesh_plot_unit_selector_5", {{"bar.plt", 2, "1\nMesh\n5"}}, 1121, "  ERROR IN CARD GROUP 11.2.2 ",
                "  IN ..\\bar.plt, LINE 4", &BAR_3D, " IUNIT =     5 is not available "},
        Mistake{"contour_plot_times_0", {{"bar.plt", 2, "2\nTemperatures\n1\n0 1.0"}}, 1174,
                "  ERROR IN CARD GROUP 11.3.4 ", "  IN ..\\bar.plt, LINE 5", &BAR_3D, "  NLSTEP is less than 1 "},
        Mistake{"xy_plot_of_an_element_not_listed", {{"bar.plt", 4, "5\n3"}}, 300, " Card Group No: 12.6.1     ",
                " IN ..\\bar.plt, LINE 5", &BAR_3D, " Element:     3 is not listed in Card Group 10.2"},
        Mistake{"long_mesh_file_name_past_the_node_limit", {{"bar.msh", 4, "100000 4 0 0"}}, 100,
                "  MAX. NUMBER OF NODES IS LIMITED TO 99990",
                "  IN ..\\bar_model_of_the_heated_steel_bar_second_variant_wit", &BAR_LONG_NAMES,
                "  h_a_long_name.msh, LINE 4"},
        Mistake{"node_count_beyond_the_limit", {{"bar.msh", 4, "100000 4 0 0"}}, 100,
                "  MAX. NUMBER OF NODES IS LIMITED TO 99990", "  IN ..\\bar.msh, LINE 4"},
        Mistake{"node_count_below_0", {{"bar.msh", 4, "-3 4 0 0"}}, 100,
                "  CARD GROUP MESH HEADER: COUNT -3 NOT IN 0 TO 2147483647", "  IN ..\\bar.msh, LINE 4"},
        Mistake{"element_count_beyond_the_limit", {{"bar.msh", 4, "20 0 0 0"}, {"bar.mod", 11, "100000"}}, 100,
                "  MAX. CONTINUUM ELEMENTS ARE LIMITED TO 99990", "  IN ..\\bar.mod, LINE 11"},
        Mistake{"node_card_beyond_the_header", {{"bar.msh", 4, "19 4 0 0"}}, 100,
                "  CARD GROUP 4.3: NODE CARDS BEYOND THE HEADER'S 19", "  IN ..\\bar.msh, LINE 26"},
        Mistake{"node_count_one_too_high", {{"bar.msh", 4, "21 4 0 0"}}, 300,
                " Card Group No: 4.3         requires     8 data entry", " IN ..\\bar.msh, LINE 27", &BAR_3D,
                "  THE MESH HEADER GIVES 21 NODES, THE MESH FILE HOLDS 20"},
        Mistake{"material_heading_missing", {{"bar.mod", 14, "", true}}, 300,
                " Card Group No: 5.2.2.2     requires     8 data entry", " IN ..\\bar.mod, LINE 17", &BAR_3D,
                "  CARD 5.2.1 GIVES 1 MATERIALS, EACH AFTER A HEADING LINE"},
        Mistake{"node_given_twice", {{"bar.msh", 26, "19 0 0 0.1000 0.0000 0.0100 0.0 1.0"}}, 100,
                "  CARD GROUP 4.3: NODE 19 GIVEN TWICE", "  IN ..\\bar.msh, LINE 26"},
        Mistake{"element_given_twice", {{"bar.msh", 32, "3 17 18 19 20 13 14 15 16 1 0"}}, 100,
                "  CARD GROUP 5.3: ELEMENT 3 GIVEN TWICE", "  IN ..\\bar.msh, LINE 32"},
        Mistake{"material_given_twice",
                {{"bar.mod", 13, "2"},
                 {"bar.mod", 16, "1 0 50.0 500.0 7800.0 0.0 0.0 0.0\nCopper\n1 0 400.0 385.0 8900.0 0.0 0.0 0.0"}},
                100, "  CARD GROUP 5.2.2.2: MATERIAL 1 GIVEN TWICE", "  IN ..\\bar.mod, LINE 18"},
        // More values than a count or row holds, and the card's columns.
        Mistake{"list_longer_than_its_count", {{"bar.mod", 33, "1 3 4"}}, 100,
                "  CARD GROUP 10.2.1: 2 VALUES LISTED, THE LINES HOLD 3", "  IN ..\\bar.mod, LINE 33"},
        Mistake{"table_row_with_an_extra_value", {{"bar.mod", 25, "0.0 1.0 1.0"}}, 100,
                "  CARD GROUP 9.4.1: 2 VALUES LISTED, THE LINES HOLD 3", "  IN ..\\bar.mod, LINE 25"},
        Mistake{"short_table_row", {{"bar.mod", 25, "0.0"}}, 100,
                "  CARD GROUP 9.4.1: 2 VALUES LISTED, THE LINES HOLD 3", "  IN ..\\bar.mod, LINE 26", &BAR_3D,
                "  TOO FEW, OR ROW 1 AT LINE 25 IS SHORT"},
        Mistake{"number_across_column_132", {{"bar.mod", 39, past_column_132()}}, 100,
                "  CARD GROUP 10.4.1: THE LINE RUNS PAST COLUMN 132", "  IN ..\\bar.mod, LINE 39"},
        Mistake{"repeat_count_on_a_card", {{"bar.mod", 5, "20 1 3*1 0.001"}}, 100,
                "  CARD GROUP 3.1: FIELD 3 HOLDS A REPEAT COUNT", "  IN ..\\bar.mod, LINE 5"},
        Mistake{"time_steps_of_count_0_listed", {{"bar.mod", 9, "1 10.0\n0\n10.0 10.0"}}, 100,
                "  CARD GROUP 3.2.2-1: 0 VALUES LISTED, THE LINE HOLDS 2", "  IN ..\\bar.mod, LINE 11"},
        // A count above the values listed: the list runs on into the cards
        // after it, and the block says how far.
        Mistake{"history_node_count_above_its_list", {{"bar.mod", 35, "3"}}, 300,
                " Card Group No: 10.4.1      requires     1 data entry", " IN ..\\bar.mod, LINE 39", &BAR_3D,
                "  CARD 10.3.1 AT LINE 35 GIVES 3 NODES, RAN ON TO LINE 38"},
        Mistake{"history_node_count_above_its_list_without_comments",
                {{"bar.mod", 35, "3"}, {"bar.mod", 37, "", true}}, 300,
                " Card Group No: 10.4.1      requires     1 data entry", " IN ..\\bar.mod, LINE 38", &BAR_3D,
                "  CARD 10.3.1 AT LINE 35 GIVES 3 NODES, RAN ON TO LINE 37"},
        Mistake{"history_element_count_above_its_list", {{"bar.mod", 32, "3"}}, 300,
                " Card Group No: 10.3.1      requires     1 data entry", " IN ..\\bar.mod, LINE 36", &BAR_3D,
                "  CARD 10.2.1 AT LINE 32 GIVES 3 ELEMENTS, RAN ON TO LINE 35"},
        Mistake{"output_time_count_above_its_list", {{"bar.mod", 38, "3"}}, 100,
                "  CARD GROUP 10.4.1: FILE ENDS WITHIN A LIST OF 3", "  IN ..\\bar.mod, AT ITS END", &BAR_3D,
                "  CARD 10.4.1 AT LINE 38 GIVES 3 TIMES, RAN ON TO THE END"},
        Mistake{"time_table_rows_above_the_rows_given", {{"bar.mod", 24, "1 3"}}, 100,
                "  CARD GROUP 9.4.1: ROW 3 TIME 0.00000E+00 BELOW ROW 2", "  IN ..\\bar.mod, LINE 28", &BAR_3D,
                "  CARD 9.4.1 AT LINE 24 GIVES 3 ROWS, RAN ON TO LINE 28"},
        Mistake{"temperature_table_rows_above_the_rows_given",
                {{"bar.mod", 28, "1 2\n20.0 50.0 3.9E6"}}, 100,
                "  CARD GROUP 9.5.1: 3 VALUES LISTED, THE LINES HOLD 4", "  IN ..\\bar.mod, LINE 34", &BAR_3D,
                "  CARD 9.5.1 AT LINE 28 GIVES 2 ROWS, RAN ON TO LINE 34"},
        Mistake{"time_step_count_above_its_list", {{"bar.mod", 9, "1 10.0\n3\n10.0 10.0"}}, 100,
                "  CARD GROUP 5.1: 1 ELEMENTS, THE MESH HEADER COUNTS 4", "  IN ..\\bar.mod, LINE 15", &BAR_3D,
                "  CARD 3.2.2-1 AT LINE 10 GIVES 3 TIME STEPS,"},
        Mistake{"surface_element_count_above_its_list", {{"bar.mod", 22, "1\nEnd face\n1 1 0 5 2\n10.0 20.0\n4"}},
                100, "  CARD GROUP 9.3.2.2-2: 2 VALUES LISTED, THE LINES HOLD 3", "  IN ..\\bar.mod, LINE 28",
                &BAR_3D, "  ITS LIST RAN ON TO LINE 28"},
        // A value a list refuses is refused at the line that holds it; a
        // list that holds its count, or more, on its own lines did not run
        // on; one whose lines are left out, or that meets a heading, did.
        Mistake{"list_value_no_number_on_its_second_line", {{"bar.mod", 36, "5\n1G"}}, 100,
                "  CARD GROUP 10.3.1: A VALUE OF THE LIST IS NOT A NUMBER", "  IN ..\\bar.mod, LINE 37"},
        Mistake{"list_value_out_of_range_on_its_second_line", {{"bar.mod", 33, "1\n5"}}, 100,
                "  CARD GROUP 10.2.1: NUMBER 5 NOT IN 1 TO 4", "  IN ..\\bar.mod, LINE 34"},
        Mistake{"list_value_too_large_on_its_second_line", {{"bar.mod", 39, "100.0\n1E39"}}, 100,
                "  CARD GROUP 10.4.1: VALUE 1 NOT A NUMBER OR TOO LARGE", "  IN ..\\bar.mod, LINE 40"},
        Mistake{"output_time_on_its_second_line_met_by_no_step", {{"bar.mod", 39, "100.0\n205.0"}}, 100,
                "  CARD GROUP 10.4.1: TIME 2.05000E+02 MET BY NO STEP", "  IN ..\\bar.mod, LINE 40"},
        Mistake{"time_step_list_value_on_its_second_line", {{"bar.mod", 9, "1 10.0\n3\n10.0 10.0\n0.0"}}, 100,
                "  CARD GROUP 3.2.2-1: TIME STEP 0.00000E+00 NOT ABOVE 0", "  IN ..\\bar.mod, LINE 12"},
        // A comment heading a table's columns is no card the list ran into.
        Mistake{"table_value_below_a_comment_of_its_columns",
                {{"bar.mod", 28, "1 2\n* T  conductivity  capacity\n20.0 50.0 3.9E6\n30.0 -50.0 3.9E6"}}, 100,
                "  CARD GROUP 9.5.1: TABLE VALUE -5.00000E+01 BELOW 0", "  IN ..\\bar.mod, LINE 31"},
        Mistake{"list_count_below_the_values_of_its_lines", {{"bar.mod", 36, "5\n17 9"}}, 100,
                "  CARD GROUP 10.3.1: 2 VALUES LISTED, THE LINES HOLD 3", "  IN ..\\bar.mod, LINE 37", &BAR_3D,
                "  CARD 10.3.1 AT LINE 35 GIVES 2 NODES,"},
        Mistake{"surface_list_left_out", {{"bar.mod", 22, "1\nEnd face\n1 1 0 5 1\n10.0 20.0"}}, 100,
                "  CARD GROUP 9.3.2.2-2: 1 VALUES LISTED, THE LINES HOLD 2", "  IN ..\\bar.mod, LINE 27", &BAR_3D,
                "  ITS LIST RAN ON TO LINE 27"},
        Mistake{"surface_list_left_out_before_a_heading",
                {{"bar.mod", 22, "2\nEnd face\n1 1 0 5 1\n10.0 20.0\nOther end\n1 1 0 6 4\n10.0 20.0\n4"}}, 100,
                "  CARD GROUP 9.3.2.2-2: A VALUE OF THE LIST IS NOT A NUMBER", "  IN ..\\bar.mod, LINE 26", &BAR_3D,
                "  CARD 9.3.2.2-1 AT LINE 24 GIVES 1 ELEMENTS,"},
        // A table row that its count of rows left over, read as the next card.
        Mistake{"time_table_row_left_over", {{"bar.mod", 24, "1 1"}}, 100,
                "  CARD GROUP 9.5.1: A LIST IS LIMITED TO 5000 VALUES", "  IN ..\\bar.mod, LINE 26", &BAR_3D,
                "  CARD 9.4.1 AT LINE 24 GIVES 1 ROWS, LINE 26 READS AS A ROW"},
        Mistake{"temperature_functions_beyond_a_row", {{"bar.mod", 28, "100000 1"}}, 100,
                "  CARD GROUP 9.5.1: A LIST IS LIMITED TO 5000 VALUES", "  IN ..\\bar.mod, LINE 28"},
        // A count that the rest of the file cannot hold sizes nothing.
        Mistake{"fluid_set_count_beyond_the_file", {{"bar.mod", 18, "100000000"}}, 100,
                "  CARD GROUP 9.1.1: COUNT 100000000 NOT IN 0 TO 6", "  IN ..\\bar.mod, LINE 18", &BAR_3D,
                "  THE REST OF THE FILE HOLDS AT MOST 6 FLUID SETS"},
        Mistake{"repeat_count_far_beyond_a_list", {{"bar.mod", 36, "5 2000000000*17 2000000000*3"}}, 100,
                "  CARD GROUP 10.3.1: 2 VALUES LISTED, THE LINES HOLD", "  IN ..\\bar.mod, LINE 36", &BAR_3D,
                "  4000000001"},
        Mistake{"material_count_beyond_the_file", {{"bar.mod", 13, "1000000000"}}, 100,
                "  CARD GROUP 5.2.1: COUNT 1000000000 NOT IN 0 TO 8", "  IN ..\\bar.mod, LINE 13", &BAR_3D,
                "  THE REST OF THE FILE HOLDS AT MOST 8 MATERIALS"},
        // Values no run can use.
        Mistake{"node_code_2", {{"bar.msh", 7, "1 2 1 0.0000 0.0000 0.0000 100.0 100.0"}}, 100,
                "  CARD GROUP 4.3: ID 2 NOT IN 0 TO 1", "  IN ..\\bar.msh, LINE 7"},
        Mistake{"time_step_0", {{"bar.mod", 9, "0 0.0"}}, 100, "  CARD GROUP 3.2.1: DT 0.00000E+00 NOT ABOVE 0",
                "  IN ..\\bar.mod, LINE 9"},
        Mistake{"negative_time_step_in_the_list", {{"bar.mod", 9, "1 10.0\n3\n10.0 -5.0 10.0"}}, 100,
                "  CARD GROUP 3.2.2-1: TIME STEP -5.00000E+00 NOT ABOVE 0", "  IN ..\\bar.mod, LINE 11"},
        Mistake{"no_steps", {{"bar.mod", 5, "0 1 1 0 0.001 0 0 1.0"}}, 100,
                "  CARD GROUP 3.1: NSTEP 0 NOT IN 1 TO 2147483646", "  IN ..\\bar.mod, LINE 5"},
        Mistake{"relaxation_0", {{"bar.mod", 5, "20 1 1 0 0.001 0 0 0.0"}}, 100,
                "  CARD GROUP 3.1: RELAX 0.00000E+00 NOT ABOVE 0 AND BELOW 2", "  IN ..\\bar.mod, LINE 5"},
        Mistake{"relaxation_far_below_0", {{"bar.mod", 5, "20 1 1 0 0.001 0 0 -1e9"}}, 100,
                "  CARD GROUP 3.1: RELAX -1.00000E+09 NOT ABOVE 0 AND BELOW 2", "  IN ..\\bar.mod, LINE 5"},
        Mistake{"relaxation_2", {{"bar.mod", 5, "20 1 1 0 0.001 0 0 2.0"}}, 100,
                "  CARD GROUP 3.1: RELAX 2.00000E+00 NOT ABOVE 0 AND BELOW 2", "  IN ..\\bar.mod, LINE 5"},
        // The decks carry RELAX in five digits: 1.99995 and above reach the
        // solver as 2; a value below the smallest single-precision number
        // is read as 0.
        Mistake{"relaxation_that_the_decks_hold_as_2", {{"bar.mod", 5, "20 1 1 0 0.001 0 0 1.99995"}}, 100,
                "  CARD GROUP 3.1: RELAX 1.99995E+00 NOT ABOVE 0 AND BELOW 2", "  IN ..\\bar.mod, LINE 5", &BAR_3D,
                "  THE DECKS HOLD IT IN FIVE DIGITS, AS 2.0000E+00"},
        Mistake{"relaxation_just_below_2", {{"bar.mod", 5, "20 1 1 0 0.001 0 0 1.9999999"}}, 100,
                "  CARD GROUP 3.1: RELAX 2.00000E+00 NOT ABOVE 0 AND BELOW 2", "  IN ..\\bar.mod, LINE 5", &BAR_3D,
                "  THE DECKS HOLD IT IN FIVE DIGITS, AS 2.0000E+00"},
        Mistake{"relaxation_below_the_least_single", {{"bar.mod", 5, "20 1 1 0 0.001 0 0 1.0E-46"}}, 100,
                "  CARD GROUP 3.1: RELAX 0.00000E+00 NOT ABOVE 0 AND BELOW 2", "  IN ..\\bar.mod, LINE 5"},
        Mistake{"scheme_2", {{"bar.mod", 7, "2 1.0"}}, 100, "  CARD GROUP 3.2: ISCHEME 2 NOT IN 0 TO 1",
                "  IN ..\\bar.mod, LINE 7"},
        Mistake{"history_interval_0", {{"bar.mod", 30, "0"}}, 100,
                "  CARD GROUP 10.1: HISTORY INTERVAL 0 NOT IN 1 TO 2147483647", "  IN ..\\bar.mod, LINE 30"},
        Mistake{"negative_density", {{"bar.mod", 16, "1 0 50.0 500.0 -7800.0 0.0 0.0 0.0"}}, 100,
                "  CARD GROUP 5.2.2.2: DENSITY -7.80000E+03 BELOW 0", "  IN ..\\bar.mod, LINE 16"},
        Mistake{"negative_conductivity", {{"bar.mod", 16, "1 0 -50.0 500.0 7800.0 0.0 0.0 0.0"}}, 100,
                "  CARD GROUP 5.2.2.2: CONDUCTIVITY -5.00000E+01 BELOW 0", "  IN ..\\bar.mod, LINE 16"},
        Mistake{"output_time_between_steps", {{"bar.mod", 39, "100.0 205.0"}}, 100,
                "  CARD GROUP 10.4.1: TIME 2.05000E+02 MET BY NO STEP", "  IN ..\\bar.mod, LINE 39"},
        Mistake{"output_time_past_the_run", {{"bar.mod", 39, "100.0 900.0"}}, 100,
                "  CARD GROUP 10.4.1: TIME 9.00000E+02: THE RUN ENDS FIRST", "  IN ..\\bar.mod, LINE 39", &BAR_3D,
                "  THE RUN'S LAST STEP IS LABELLED 2.10000E+02"},
        // The 20 steps of 10 s write their records under the labels 10 to
        // 210: 215 comes after the last.
        Mistake{"output_time_just_past_the_last_label", {{"bar.mod", 39, "100.0 215.0"}}, 100,
                "  CARD GROUP 10.4.1: TIME 2.15000E+02: THE RUN ENDS FIRST", "  IN ..\\bar.mod, LINE 39", &BAR_3D,
                "  THE RUN'S LAST STEP IS LABELLED 2.10000E+02"},
        Mistake{"output_time_at_the_last_label_given_twice", {{"bar.mod", 38, "3"}, {"bar.mod", 39, "100.0 210.0 210.0"}},
                100, "  CARD GROUP 10.4.1: TIME 2.10000E+02 LISTED TWICE", "  IN ..\\bar.mod, LINE 39"},
        Mistake{"output_time_given_twice", {{"bar.mod", 39, "100.0 100.0"}}, 100,
                "  CARD GROUP 10.4.1: TIME 1.00000E+02 LISTED TWICE", "  IN ..\\bar.mod, LINE 39"},
        Mistake{"output_time_given_twice_as_the_decks_hold_it", {{"bar.mod", 39, "100.0\n100.001"}}, 100,
                "  CARD GROUP 10.4.1: TIME 1.00001E+02 LISTED TWICE", "  IN ..\\bar.mod, LINE 40", &BAR_3D,
                "  THE DECKS HOLD IT IN FIVE DIGITS, AS 1.0000E+02"},
        Mistake{"output_time_sharing_the_step_of_the_time_before", {{"bar.mod", 39, "100.0 100.01"}}, 100,
                "  CARD GROUP 10.4.1: TIME 1.00010E+02 SHARES A STEP", "  IN ..\\bar.mod, LINE 39", &BAR_3D,
                "  WITH TIME 1.00000E+02: ONE BLOCK A STEP"},
        Mistake{"temperature_functions_without_rows", {{"bar.mod", 28, "1 0"}}, 100,
                "  CARD GROUP 9.5.1: 1 TEMPERATURE FUNCTIONS WITHOUT ROWS", "  IN ..\\bar.mod, LINE 28"},
        Mistake{"negative_temperature_function_count", {{"bar.mod", 28, "-1 0"}}, 100,
                "  CARD GROUP 9.5.1: COUNT -1 NOT IN 0 TO 2147483647", "  IN ..\\bar.mod, LINE 28"},
        Mistake{"time_table_going_back", {{"bar.mod", 24, "1 3"}, {"bar.mod", 26, "1.0E9 1.0\n10.0 1.0"}}, 100,
                "  CARD GROUP 9.4.1: ROW 3 TIME 1.00000E+01 BELOW ROW 2", "  IN ..\\bar.mod, LINE 27"},
        // Numbers checked against counts that come later in the file.
        Mistake{"material_above_the_count", {{"bar.msh", 29, "1 5 6 7 8 1 2 3 4 2 0"}}, 100,
                "  CARD GROUP 5.3: MATERIAL 2 NOT IN 0 TO 1", "  IN ..\\bar.msh, LINE 29"},
        Mistake{"element_corners_mirrored", {{"bar.msh", 29, "1 1 2 3 4 5 6 7 8 1 0"}}, 100,
                "  CARD GROUP 5.3: ELEMENT 1: CORNERS IN THE WRONG ORDER", "  IN ..\\bar.msh, LINE 29", &BAR_3D,
                "  THEY ARE MIRRORED: SEE THE CORNER ORDER UNDER"},
        Mistake{"element_corners_clockwise", {{"bar.msh", 30, "2 9 12 11 10 5 8 7 6 1 0"}}, 100,
                "  CARD GROUP 5.3: ELEMENT 2: CORNERS IN THE WRONG ORDER", "  IN ..\\bar.msh, LINE 30", &BAR_3D,
                "  'ELEMENT CORNERS AND FACES' IN docs/input-files.md"},
        Mistake{"element_slot_3_empty", {{"bar.msh", 29, "1 5 6 0 8 1 2 3 4 1 0"}}, 100,
                "  CARD GROUP 5.3: EMPTY SLOTS OTHER THAN 4 AND 8", "  IN ..\\bar.msh, LINE 29", &BAR_3D,
                "  ELEMENT 1: NO NODE IN SLOT 3"},
        Mistake{"element_slot_4_empty_without_8", {{"bar.msh", 30, "2 9 10 11 0 5 6 7 8 1 0"}}, 100,
                "  CARD GROUP 5.3: EMPTY SLOTS OTHER THAN 4 AND 8", "  IN ..\\bar.msh, LINE 30", &BAR_3D,
                "  ELEMENT 2: NO NODE IN SLOT 4"},
        Mistake{"element_without_material_with_a_wedge_and_more_empty", {{"bar.msh", 31, "3 13 0 15 0 9 10 11 0 0 0"}},
                100, "  CARD GROUP 5.3: EMPTY SLOTS OTHER THAN 4 AND 8", "  IN ..\\bar.msh, LINE 31", &BAR_3D,
                "  ELEMENT 3: NO NODE IN SLOTS 2, 4 AND 8"},
        Mistake{"material_0_with_heat_generation", {{"bar.msh", 29, "1 5 6 7 8 1 2 3 4 0 1"}}, 100,
                "  CARD GROUP 5.3: MATERIAL 0 WITH HEAT GENERATION IDH 1", "  IN ..\\bar.msh, LINE 29"},
        Mistake{"node_time_function_above_the_table", {{"bar.msh", 7, "1 1 2 0.0000 0.0000 0.0000 100.0 100.0"}},
                100, "  CARD GROUP 4.3: IDF 2 NOT IN 0 TO 1", "  IN ..\\bar.msh, LINE 7"},
        Mistake{"heat_generation_function_above_the_table", {{"bar.msh", 29, "1 5 6 7 8 1 2 3 4 1 3"}}, 100,
                "  CARD GROUP 5.3: IDH 3 ABOVE THE 1 AT HAND", "  IN ..\\bar.msh, LINE 29"},
        Mistake{"mark_above_the_table", {{"bar.msh", 32, "4 17 18 19 20 13 14 15 16 1 -2"}}, 100,
                "  CARD GROUP 5.3: MARK 2 NOT IN 1 TO 1", "  IN ..\\bar.msh, LINE 32"},
        Mistake{"material_function_without_a_table", {{"bar.mod", 16, "1 1 50.0 500.0 7800.0 0.0 0.0 0.0"}}, 100,
                "  CARD GROUP 5.2.2.2: MATFN 1 NOT IN 0 TO 0", "  IN ..\\bar.mod, LINE 16"},
        Mistake{"material_function_table_not_ascending",
                {{"bar.mod", 16, "1 1 50.0 500.0 7800.0 0.0 0.0 0.0"},
                 {"bar.mod", 28, "1 2\n20.0 50.0 3.9E6\n10.0 50.0 3.9E6"}},
                100, "  CARD GROUP 5.2.2.2: MATFN 1 TABLE NOT ASCENDING", "  IN ..\\bar.mod, LINE 16"},
        Mistake{"face_7", {{"bar.mod", 22, "1\nEnd face\n1 1 0 7 1\n10.0 20.0\n4"}}, 100,
                "  CARD GROUP 9.3.2.2-1: FACE 7 NOT IN 1 TO 6", "  IN ..\\bar.mod, LINE 24"},
        Mistake{"face_function_above_the_table", {{"bar.mod", 22, "1\nEnd face\n1 2 0 5 1\n10.0 20.0\n4"}}, 100,
                "  CARD GROUP 9.3.2.2-1: FUNCTION 2 NOT IN 0 TO 1", "  IN ..\\bar.mod, LINE 24"},
        Mistake{"convection_on_an_inner_face", {{"bar.mod", 22, "1\nInner face\n1 1 0 6 1\n10.0 20.0\n4"}}, 100,
                "  CARD GROUP 9.3.2.2-2: ELEMENT 4 FACE 6 IS AN INNER FACE", "  IN ..\\bar.mod, LINE 26", &BAR_3D,
                "  SHARED WITH ELEMENT 3, INSIDE THE BODY"},
        Mistake{"pipe_without_fluid_sets", {{"bar.mod", 20, "1\nPipe\n1 1 1 2\n5 9"}}, 100,
                "  CARD GROUP 9.2.2.2-1: FLUID SET 1 NOT IN 1 TO 0", "  IN ..\\bar.mod, LINE 22"},
        Mistake{"pipe_fluid_without_density",
                {{"bar.mod", 18, "1\nWater\n1 2.0E-6 4186.0 0.0 500.0 0.01 0.031416"},
                 {"bar.mod", 20, "1\nPipe\n1 1 1 2\n5 9"}},
                100, "  CARD GROUP 9.2.2.2-1: SET 1 HAS FVOL, SPHL OR ROL <= 0", "  IN ..\\bar.mod, LINE 24"},
        // What the file layer met: a letter, a missing card.
        Mistake{"project_file_of_two_name_pairs", {{"bar.prj", 7, "", true}, {"bar.prj", 6, "", true}}, 1111,
                "  THE PROJECT FILE ENDS BEFORE THE PLOT-REQUEST FILE NAME", "  IN ..\\bar.prj, AT ITS END"},
        Mistake{"mesh_header_garbled", {{"bar.msh", 4, "20 4 O 0"}}, 100,
                "  CARD GROUP MESH HEADER: COUNT 3 IS NOT A WHOLE NUMBER", "  IN ..\\bar.msh, LINE 4"},
        Mistake{"mesh_header_missing", {{"bar.msh", 4, "", true}}, 100,
                "  CARD GROUP MESH HEADER: COUNT 1 IS NOT A WHOLE NUMBER", "  IN ..\\bar.msh, LINE 4"},
        // The header is read free-format across lines, up to the node block's
        // heading: a count left out shows there.
        Mistake{"mesh_header_of_three_numbers", {{"bar.msh", 4, "20 4 0"}}, 100,
                "  CARD GROUP MESH HEADER: 3 WHOLE NUMBERS, FOUR ARE NEEDED", "  IN ..\\bar.msh, LINE 4", &BAR_3D,
                "  TWO HEADING LINES, THEN FOUR WHOLE NUMBERS, NODES FIRST"},
        Mistake{"mesh_header_of_three_numbers_on_two_lines", {{"bar.msh", 4, "20\n4 0"}}, 100,
                "  CARD GROUP MESH HEADER: 3 WHOLE NUMBERS, FOUR ARE NEEDED", "  IN ..\\bar.msh, LINE 4"},
        Mistake{"mesh_header_with_a_fraction_on_its_second_line", {{"bar.msh", 4, "20 4\n0 0.5"}}, 100,
                "  CARD GROUP MESH HEADER: COUNT 4 IS NOT A WHOLE NUMBER", "  IN ..\\bar.msh, LINE 5"},
        Mistake{"text_after_the_last_element_card",
                {{"bar.msh", 32, "4 17 18 19 20 13 14 15 16 1 0\nThat is the whole bar."}}, 100,
                "  CARD GROUP 5.3: TEXT WHERE NO CARD IS EXPECTED", "  IN ..\\bar.msh, LINE 33"},
        Mistake{"letter_for_a_digit", {{"bar.mod", 9, "0 1O.0"}}, 100, "  CARD GROUP 3.2.1: FIELD 2 IS NOT A NUMBER",
                "  IN ..\\bar.mod, LINE 9"},
        Mistake{"single_precision_overflow_for_a_number", {{"bar.mod", 9, "0 1E39"}}, 100,
                "  CARD GROUP 3.2.1: VALUE 2 NOT A NUMBER OR TOO LARGE", "  IN ..\\bar.mod, LINE 9", &BAR_3D,
                " 0 1E39"},
        Mistake{"nan_in_a_history_list", {{"bar.mod", 36, "5 nan"}}, 100,
                "  CARD GROUP 10.3.1: VALUE 2 NOT A NUMBER OR TOO LARGE", "  IN ..\\bar.mod, LINE 36"},
        Mistake{"infinity_on_an_element_card", {{"bar.msh", 30, "2 9 10 11 12 5 6 7 8 Infinity 0"}}, 100,
                "  CARD GROUP 5.3: VALUE 10 NOT A NUMBER OR TOO LARGE", "  IN ..\\bar.msh, LINE 30", &BAR_3D,
                " 2 9 10 11 12 5 6 7 8 Infinity 0"},
        Mistake{"nan_on_a_plot_card", {{"bar.plt", 2, "NaN"}}, 100,
                "  CARD GROUP 11.1: VALUE 1 NOT A NUMBER OR TOO LARGE", "  IN ..\\bar.plt, LINE 2", &BAR_3D, " NaN"},
        Mistake{"output_times_missing", {{"bar.mod", 39, "", true}, {"bar.mod", 38, "", true}}, 100,
                "  CARD GROUP 10.4.1: THE FILE ENDS BEFORE THIS CARD", "  IN ..\\bar.mod, AT ITS END"},
        Mistake{"title_missing", {{"bar.mod", 1, "", true}}, 300,
                " Card Group No: 2.1         requires     5 data entry", " IN ..\\bar.mod, LINE 4"},
        // Plot requests.
        Mistake{"plot_request_list_beyond_the_value_buffer", {{"bar.plt", 4, "1\n0\n6000"}}, 100,
                "  CARD GROUP 12.2.2: A LIST IS LIMITED TO 5000 VALUES", "  IN ..\\bar.plt, LINE 6"},
        Mistake{"unit_text_of_81_columns", {{"bar.plt", 2, "1\nMesh\n3\n81\nmm\n1\n0"}}, 100,
                "  CARD GROUP 11.2.3: UNIT TEXT OF 81 COLUMNS, AT MOST 80", "  IN ..\\bar.plt, LINE 5"}),
    [](const ::testing::TestParamInfo<Mistake>& info) { return std::string(info.param.name); });

// The same mistakes on the 2D cards: the node count and scale of the model
// file, the node and element forms, the boundary node chains, the one-field
// plot head.
const UserProject* const STRIP = &STRIP_2D;
// The same checks on the 2D strip. Each case points at it through STRIP, and the counts and lines
// it names are those of strip.mod and strip.msh.
INSTANTIATE_TEST_SUITE_P(
    Strip, MistakeTest,
    ::testing::Values(
        Mistake{"plane_switch_2", {{"strip.mod", 3, "2 1 0 1 0"}}, 100, "  CARD GROUP 2.1: IPLANE 2 NOT IN 0 TO 1",
                "  IN ..\\strip.mod, LINE 3", STRIP},
        Mistake{"node_below_the_axis", {{"strip.mod", 3, "0 1 0 1 0"}, {"strip.mod", 13, "1.0 -0.05"}}, 100,
                "  CARD GROUP 4.3: NODE 1: RADIUS -5.00000E-02 BELOW 0", "  IN ..\\strip.msh, LINE 7", STRIP},
        Mistake{"negative_scale_takes_a_node_below_the_axis",
                {{"strip.mod", 3, "0 1 0 1 0"}, {"strip.mod", 13, "-1.0 0.0"}}, 100,
                "  CARD GROUP 4.3: NODE 2: RADIUS -2.50000E-02 BELOW 0", "  IN ..\\strip.msh, LINE 8", STRIP},
        // The strip is 0.1 wide: a radius below 0 by more than a millionth
        // of that is no rounding noise; the first such card is refused, after
        // a node of mere noise.
        Mistake{"node_below_the_axis_beyond_rounding_noise",
                {{"strip.mod", 3, "0 1 0 1 0"}, {"strip.msh", 7, "1 1 1 -2.0E-7 0.0000 100.0 100.0"}}, 100,
                "  CARD GROUP 4.3: NODE 1: RADIUS -2.00000E-07 BELOW 0", "  IN ..\\strip.msh, LINE 7", STRIP},
        Mistake{"node_below_the_axis_after_a_node_of_rounding_noise",
                {{"strip.mod", 3, "0 1 0 1 0"},
                 {"strip.msh", 7, "1 1 1 -1.8370E-16 0.0000 100.0 100.0"},
                 {"strip.msh", 12, "6 1 1 -1.0E-3 0.0100 100.0 100.0"}},
                100, "  CARD GROUP 4.3: NODE 6: RADIUS -1.00000E-03 BELOW 0", "  IN ..\\strip.msh, LINE 12", STRIP},
        Mistake{"scale_card_with_one_field", {{"strip.mod", 13, "1.0"}}, 300,
                " Card Group No: 4.2         requires     2 data entry", " IN ..\\strip.mod, LINE 13", STRIP},
        Mistake{"scale_factor_0", {{"strip.mod", 13, "0.0 0.0"}}, 100, "  CARD GROUP 4.2: SCALE FACTOR IS 0",
                "  IN ..\\strip.mod, LINE 13", STRIP},
        // A scale or offset that takes a node past single precision would
        // give the solver deck an infinity.
        Mistake{"offset_takes_a_node_beyond_single_precision", {{"strip.mod", 13, "1.0E38 10.0"}}, 100,
                "  CARD GROUP 4.3: NODE 1: SCALED X BEYOND SINGLE PRECISION", "  IN ..\\strip.msh, LINE 7", STRIP,
                "  X = (x + OFFSET) x SCALE OF CARD 4.2 AT LINE 13"},
        Mistake{"negative_node_count", {{"strip.mod", 11, "-1"}}, 100,
                "  CARD GROUP 4.1: COUNT -1 NOT IN 0 TO 2147483647", "  IN ..\\strip.mod, LINE 11", STRIP},
        Mistake{"node_count_beyond_the_integer_range", {{"strip.mod", 11, "2147483648"}}, 100,
                "  CARD GROUP 4.1: FIELD 1 VALUE 2.14748E+09 BEYOND THE", "  IN ..\\strip.mod, LINE 11", STRIP,
                "  INTEGER RANGE"},
        Mistake{"chain_node_count_beyond_the_integer_range", {{"strip.mod", 28, "1 1 1 2147483648 10.0 20.0"}}, 100,
                "  CARD GROUP 9.3.2.2-1: FIELD 4 VALUE 2.14748E+09 BEYOND THE", "  IN ..\\strip.mod, LINE 28",
                STRIP, "  INTEGER RANGE"},
        Mistake{"node_count_at_the_integer_range_end", {{"strip.mod", 11, "2147483647"}}, 100,
                "  CARD GROUP 4.1: FIELD 1 VALUE 2147483647 HELD BEYOND THE", "  IN ..\\strip.mod, LINE 11", STRIP,
                "  THE READER HOLDS IT IN SINGLE PRECISION, AS 2147483648"},
        Mistake{"steps_at_the_integer_range_end", {{"strip.mod", 5, "2147483647 1 1 0 0.001 0 0 1.0"}}, 100,
                "  CARD GROUP 3.1: NSTEP 2147483647 NOT IN 1 TO 2147483646", "  IN ..\\strip.mod, LINE 5", STRIP},
        Mistake{"chain_count_1e9", {{"strip.mod", 26, "1.0E9"}}, 300,
                " Card Group No: 9.3.2.2-1   requires     6 data entry", " IN ..\\strip.mod, LINE 32", STRIP,
                "  CARD 9.3.1: 1000000000 CHAINS, EACH AFTER A HEADING LINE"},
        Mistake{"long_model_file_name", {{"strip.mod", 3, "2 1 0 1 0"}}, 100, "  CARD GROUP 2.1: IPLANE 2 NOT IN 0 TO 1",
                "  IN ..\\strip_bar_model_of_the_heated_steel_bar_second_varia", &STRIP_LONG_NAMES,
                "  nt_with_a_long_name.mod, LINE 3"},
        Mistake{"history_element_count_beyond_the_integer_range", {{"strip.mod", 39, "21474836480"}}, 100,
                "  CARD GROUP 10.2.1: COUNT ABOVE 2147483647 NOT IN 0 TO 500", "  IN ..\\strip.mod, LINE 39", STRIP},
        Mistake{"steps_beyond_the_integer_range", {{"strip.mod", 5, "3000000000 1 1 0 0.001 0 0 1.0"}}, 100,
                "  CARD GROUP 3.1: NSTEP ABOVE 2147483647 NOT IN 1 TO", "  IN ..\\strip.mod, LINE 5", STRIP,
                "  2147483646"},
        Mistake{"fluid_set_count_beyond_the_integer_range", {{"strip.mod", 22, "3000000000"}}, 100,
                "  CARD GROUP 9.1.1: COUNT ABOVE 2147483647 NOT IN 0 TO 8", "  IN ..\\strip.mod, LINE 22", STRIP,
                "  THE REST OF THE FILE HOLDS AT MOST 8 FLUID SETS"},
        Mistake{"node_count_beyond_the_limit", {{"strip.mod", 11, "100000"}}, 100,
                "  MAX. NUMBER OF NODES IS LIMITED TO 99990", "  IN ..\\strip.mod, LINE 11", STRIP},
        Mistake{"element_count_beyond_the_limit", {{"strip.mod", 15, "100000"}}, 100,
                "  MAX. CONTINUUM ELEMENTS ARE LIMITED TO 99990", "  IN ..\\strip.mod, LINE 15", STRIP},
        Mistake{"node_above_the_card_4_1_count", {{"strip.msh", 16, "11 0 0 0.1000 0.0100 0.0 1.0"}}, 100,
                "  CARD GROUP 4.3: NODE 11 NOT IN 1 TO 10", "  IN ..\\strip.msh, LINE 16", STRIP},
        Mistake{"node_card_beyond_card_4_1", {{"strip.mod", 11, "9"}}, 100,
                "  CARD GROUP 4.3: NODE CARDS BEYOND CARD 4.1'S 9", "  IN ..\\strip.msh, LINE 16", STRIP},
        Mistake{"node_count_one_too_high", {{"strip.mod", 11, "11"}}, 300,
                " Card Group No: 4.3         requires     7 data entry", " IN ..\\strip.msh, LINE 17", STRIP,
                "  CARD 4.1 GIVES 11 NODES, THE MESH FILE HOLDS 10"},
        Mistake{"node_heading_missing", {{"strip.msh", 5, "", true}}, 300,
                " Card Group No: 4.3         requires     7 data entry", " IN ..\\strip.msh, LINE 16", STRIP,
                "  CARD 4.1 GIVES 10 NODES AFTER TWO HEADING LINES"},
        Mistake{"element_count_one_too_high", {{"strip.mod", 15, "5"}}, 100,
                "  CARD GROUP 5.3: THE FILE ENDS BEFORE THIS CARD", "  IN ..\\strip.msh, AT ITS END", STRIP,
                "  CARD 5.1 GIVES 5 ELEMENTS, THE MESH FILE HOLDS 4"},
        Mistake{"node_given_twice", {{"strip.msh", 16, "9 0 0 0.1000 0.0100 0.0 1.0"}}, 100,
                "  CARD GROUP 4.3: NODE 9 GIVEN TWICE", "  IN ..\\strip.msh, LINE 16", STRIP},
        Mistake{"infinity_on_a_node_card", {{"strip.msh", 8, "2 0 0 -inf 0.0000 0.0 1.0"}}, 100,
                "  CARD GROUP 4.3: VALUE 4 NOT A NUMBER OR TOO LARGE", "  IN ..\\strip.msh, LINE 8", STRIP,
                " 2 0 0 -inf 0.0000 0.0 1.0"},
        Mistake{"first_node_card_of_8_fields", {{"strip.msh", 7, "1 1 1 0.0000 0.0000 100.0 100.0 0"}}, 300,
                " Card Group No: 4.3         requires    10 data entry", " IN ..\\strip.msh, LINE 7", STRIP},
        Mistake{"element_card_of_8_fields", {{"strip.msh", 19, "1 1 2 7 6 1 0 0"}}, 300,
                " Card Group No: 5.3         requires     7 data entry", " IN ..\\strip.msh, LINE 19", STRIP},
        Mistake{"element_card_beyond_card_5_1", {{"strip.mod", 15, "3"}}, 100,
                "  CARD GROUP 5.3: ELEMENT CARDS BEYOND CARD 5.1'S 3", "  IN ..\\strip.msh, LINE 22", STRIP},
        Mistake{"project_file_of_two_name_pairs", {{"strip.prj", 7, "", true}, {"strip.prj", 6, "", true}}, 1111,
                "  THE PROJECT FILE ENDS BEFORE THE PLOT-REQUEST FILE NAME", "  IN ..\\strip.prj, AT ITS END", STRIP},
        Mistake{"mesh_header_missing", {{"strip.msh", 4, "", true}}, 100,
                "  CARD GROUP MESH HEADER: COUNT 1 IS NOT A WHOLE NUMBER", "  IN ..\\strip.msh, LINE 4", STRIP},
        Mistake{"mesh_header_of_three_numbers", {{"strip.msh", 4, "10 4 0"}}, 100,
                "  CARD GROUP MESH HEADER: 3 WHOLE NUMBERS, FOUR ARE NEEDED", "  IN ..\\strip.msh, LINE 4", STRIP,
                "  TWO HEADING LINES, THEN FOUR WHOLE NUMBERS, NODES FIRST"},
        Mistake{"text_after_the_last_element_card", {{"strip.msh", 22, "4 4 5 10 9 1 0\nEnd of the strip"}}, 100,
                "  CARD GROUP 5.3: TEXT WHERE NO CARD IS EXPECTED", "  IN ..\\strip.msh, LINE 23", STRIP},
        Mistake{"element_corner_0", {{"strip.msh", 20, "2 2 0 8 7 1 0"}}, 100,
                "  CARD GROUP 5.3: NODE 0 NOT IN 1 TO 10", "  IN ..\\strip.msh, LINE 20", STRIP},
        Mistake{"material_above_the_count", {{"strip.msh", 19, "1 1 2 7 6 2 0"}}, 100,
                "  CARD GROUP 5.3: MATERIAL 2 NOT IN 0 TO 1", "  IN ..\\strip.msh, LINE 19", STRIP},
        Mistake{"material_beyond_the_integer_range", {{"strip.msh", 19, "1 1 2 7 6 3E10 0"}}, 100,
                "  CARD GROUP 5.3: FIELD 6 VALUE 3.00000E+10 BEYOND THE", "  IN ..\\strip.msh, LINE 19", STRIP,
                "  INTEGER RANGE"},
        Mistake{"mark_above_the_table", {{"strip.msh", 22, "4 4 5 10 9 1 -2"}}, 100,
                "  CARD GROUP 5.3: MARK 2 NOT IN 1 TO 1", "  IN ..\\strip.msh, LINE 22", STRIP},
        Mistake{"convergence_node_above_the_card_4_1_count",
                {{"strip.mod", 5, "20 1 1 0 0.001 0 1 1.0"}, {"strip.mod", 9, "0 10.0\n1\n11"}}, 100,
                "  CARD GROUP 3.4: NODE 11 NOT IN 1 TO 10", "  IN ..\\strip.mod, LINE 11", STRIP},
        Mistake{"negative_time_function_count",
                {{"strip.mod", 28, "0 1 1 2 10.0 20.0"}, {"strip.mod", 31, "-2 0"}, {"strip.mod", 32, "", true},
                 {"strip.mod", 33, "", true}},
                100, "  CARD GROUP 9.4.1: COUNT -2 NOT IN 0 TO 2147483647", "  IN ..\\strip.mod, LINE 31", STRIP},
        Mistake{"chain_node_above_the_count", {{"strip.mod", 29, "5 11"}}, 100,
                "  CARD GROUP 9.3.2.2-1: NODE 11 NOT IN 1 TO 10", "  IN ..\\strip.mod, LINE 29", STRIP},
        Mistake{"nan_in_a_chain_list", {{"strip.mod", 29, "5 NaN"}}, 100,
                "  CARD GROUP 9.3.2.2-1: VALUE 2 NOT A NUMBER OR TOO LARGE", "  IN ..\\strip.mod, LINE 29", STRIP},
        Mistake{"negative_chain_node_count", {{"strip.mod", 28, "1 1 1 -2 10.0 20.0"}}, 100,
                "  CARD GROUP 9.3.2.2-1: COUNT -2 NOT IN 0 TO 2147483647", "  IN ..\\strip.mod, LINE 28", STRIP},
        Mistake{"chain_of_one_node", {{"strip.mod", 28, "1 1 1 1 10.0 20.0"}, {"strip.mod", 29, "5"}}, 100,
                "  CARD GROUP 9.3.2.2-1: A CHAIN OF 1 NODE HAS NO SEGMENT", "  IN ..\\strip.mod, LINE 28", STRIP},
        Mistake{"chain_function_above_the_table", {{"strip.mod", 28, "1 2 1 2 10.0 20.0"}}, 100,
                "  CARD GROUP 9.3.2.2-1: IDFNC 2 NOT IN 0 TO 1", "  IN ..\\strip.mod, LINE 28", STRIP},
        Mistake{"chain_across_the_strip", {{"strip.mod", 29, "1 10"}}, 100,
                "  CARD GROUP 9.3.2.2-1: NO EDGE FROM NODE 1 TO 10", "  IN ..\\strip.mod, LINE 29", STRIP,
                "  A CHAIN RUNS FROM NODE TO NODE ALONG ELEMENT EDGES"},
        Mistake{"chain_along_a_long_edge_by_its_ends",
                {{"strip.mod", 28, "0 1 1 2 10.0 20.0"}, {"strip.mod", 29, "1 5"}}, 100, "  CARD GROUP 9.3.2.2-1: NO EDGE FROM NODE 1 TO 5", "  IN ..\\strip.mod, LINE 29", STRIP},
        Mistake{"convection_chain_on_an_inner_edge", {{"strip.mod", 29, "3 8"}}, 100,
                "  CARD GROUP 9.3.2.2-1: INNER EDGE FROM NODE 3 TO 8", "  IN ..\\strip.mod, LINE 29", STRIP,
                "  SHARED BY ELEMENTS 2 AND 3, INSIDE THE BODY"},
        Mistake{"radiation_chain_on_an_inner_edge",
                {{"strip.mod", 28, "-1 1 1 4 5.67E-8 20.0"}, {"strip.mod", 29, "1 2 7 8"}}, 100,
                "  CARD GROUP 9.3.2.2-1: INNER EDGE FROM NODE 2 TO 7", "  IN ..\\strip.mod, LINE 29", STRIP,
                "  SHARED BY ELEMENTS 1 AND 2, INSIDE THE BODY"},
        Mistake{"chain_list_longer_than_its_count", {{"strip.mod", 29, "5 10 9"}}, 100,
                "  CARD GROUP 9.3.2.2-1: 2 VALUES LISTED, THE LINES HOLD 3", "  IN ..\\strip.mod, LINE 29", STRIP},
        Mistake{"chain_node_count_above_its_list", {{"strip.mod", 28, "1 1 1 3 10.0 20.0"}}, 100,
                "  CARD GROUP 9.3.2.2-1: 3 VALUES LISTED, THE LINES HOLD 4", "  IN ..\\strip.mod, LINE 31", STRIP,
                "  CARD 9.3.2.2-1 AT LINE 28 GIVES 3 NODES, RAN ON TO LINE 31"},
        Mistake{"pipe_node_count_above_its_list",
                {{"strip.mod", 22, "1\nWater\n1 2.0E-6 4186.0 1000.0 500.0 0.01 0.031416"},
                 {"strip.mod", 24, "1\nPipe\n1 1 1 3\n5 10"}},
                300, " Card Group No: 9.3.1       requires     1 data entry", " IN ..\\strip.mod, LINE 32", STRIP,
                "  CARD 9.2.2.2-1 AT LINE 28 GIVES 3 NODES, RAN ON TO LINE 31"},
        Mistake{"time_table_rows_above_the_rows_given", {{"strip.mod", 31, "1 3"}}, 100,
                "  CARD GROUP 9.4.1: ROW 3 TIME 0.00000E+00 BELOW ROW 2", "  IN ..\\strip.mod, LINE 35", STRIP,
                "  CARD 9.4.1 AT LINE 31 GIVES 3 ROWS, RAN ON TO LINE 35"},
        Mistake{"history_node_count_above_its_list", {{"strip.mod", 42, "3"}}, 300,
                " Card Group No: 10.4.1      requires     1 data entry", " IN ..\\strip.mod, LINE 46", STRIP,
                "  CARD 10.3.1 AT LINE 42 GIVES 3 NODES, RAN ON TO LINE 45"},
        Mistake{"chain_of_count_0_with_nodes_listed", {{"strip.mod", 28, "1 1 1 0 10.0 20.0"}}, 100,
                "  CARD GROUP 9.3.2.2-1: 0 VALUES LISTED, THE LINE HOLDS 2", "  IN ..\\strip.mod, LINE 29", STRIP},
        Mistake{"pipe_of_count_0_with_nodes_listed",
                {{"strip.mod", 22, "1\nWater\n1 2.0E-6 4186.0 1000.0 500.0 0.01 0.031416"},
                 {"strip.mod", 24, "1\nPipe\n1 1 1 0\n5 10"}},
                100, "  CARD GROUP 9.2.2.2-1: 0 VALUES LISTED, THE LINE HOLDS 2", "  IN ..\\strip.mod, LINE 29", STRIP},
        Mistake{"slash_on_a_card", {{"strip.mod", 5, "20 1 1 0 0.001 / 0 1.0"}}, 100,
                "  CARD GROUP 3.1: FIELD 6 HOLDS A SLASH", "  IN ..\\strip.mod, LINE 5", STRIP},
        Mistake{"chain_type_beyond_the_integer_range", {{"strip.mod", 28, "-1E12 1 1 2 10.0 20.0"}}, 100,
                "  CARD GROUP 9.3.2.2-1: FIELD 1 VALUE -1.00000E+12 BEYOND", "  IN ..\\strip.mod, LINE 28", STRIP,
                "  THE INTEGER RANGE"},
        Mistake{"relaxation_below_0", {{"strip.mod", 5, "20 1 1 0 0.001 0 0 -0.5"}}, 100,
                "  CARD GROUP 3.1: RELAX -5.00000E-01 NOT ABOVE 0 AND BELOW 2", "  IN ..\\strip.mod, LINE 5", STRIP},
        Mistake{"output_time_past_the_run", {{"strip.mod", 46, "100.0 1000.0"}}, 100,
                "  CARD GROUP 10.4.1: TIME 1.00000E+03: THE RUN ENDS FIRST", "  IN ..\\strip.mod, LINE 46", STRIP,
                "  THE RUN'S LAST STEP IS LABELLED 2.10000E+02"},
        Mistake{"relaxation_that_the_decks_hold_as_2", {{"strip.mod", 5, "20 1 1 0 0.001 0 0 1.99999"}}, 100,
                "  CARD GROUP 3.1: RELAX 1.99999E+00 NOT ABOVE 0 AND BELOW 2", "  IN ..\\strip.mod, LINE 5", STRIP,
                "  THE DECKS HOLD IT IN FIVE DIGITS, AS 2.0000E+00"},
        Mistake{"chain_value_no_number_on_its_second_line", {{"strip.mod", 29, "5\n1O"}}, 100,
                "  CARD GROUP 9.3.2.2-1: A VALUE OF THE LIST IS NOT A NUMBER", "  IN ..\\strip.mod, LINE 30", STRIP},
        Mistake{"chain_segment_to_its_second_line",
                {{"strip.mod", 28, "1 1 1 3 10.0 20.0"}, {"strip.mod", 29, "5 10\n1"}}, 100,
                "  CARD GROUP 9.3.2.2-1: NO EDGE FROM NODE 10 TO 1", "  IN ..\\strip.mod, LINE 30", STRIP,
                "  A CHAIN RUNS FROM NODE TO NODE ALONG ELEMENT EDGES"},
        Mistake{"history_node_out_of_range_on_its_second_line", {{"strip.mod", 43, "3\n11"}}, 100,
                "  CARD GROUP 10.3.1: NUMBER 11 NOT IN 1 TO 10", "  IN ..\\strip.mod, LINE 44", STRIP},
        Mistake{"output_time_no_number_on_its_second_line", {{"strip.mod", 46, "100.0\n2OO.0"}}, 100,
                "  CARD GROUP 10.4.1: A VALUE OF THE LIST IS NOT A NUMBER", "  IN ..\\strip.mod, LINE 47", STRIP},
        Mistake{"time_table_row_left_over", {{"strip.mod", 31, "1 1"}}, 100,
                "  CARD GROUP 9.5.1: A LIST IS LIMITED TO 5000 VALUES", "  IN ..\\strip.mod, LINE 33", STRIP,
                "  CARD 9.4.1 AT LINE 31 GIVES 1 ROWS, LINE 33 READS AS A ROW"},
        Mistake{"chain_list_left_out", {{"strip.mod", 28, "1 1 1 4 10.0 20.0"}, {"strip.mod", 29, "", true}}, 100,
                "  CARD GROUP 9.3.2.2-1: NODE 0 NOT IN 1 TO 10", "  IN ..\\strip.mod, LINE 31", STRIP,
                "  CARD 9.3.2.2-1 AT LINE 28 GIVES 4 NODES, RAN ON TO LINE 31"},
        // A chain of no nodes whose empty line was left out meets the next
        // heading: its words are no values.
        Mistake{"chain_of_count_0_before_a_heading",
                {{"strip.mod", 26, "2"}, {"strip.mod", 28, "1 1 1 0 10.0 20.0"},
                 {"strip.mod", 29, "Warm end\n1 1 1 2 10.0 20.0\n1 6"}},
                100, "  CARD GROUP 9.3.2.2-1: 0 VALUES LISTED, THE LINE HOLDS TEXT", "  IN ..\\strip.mod, LINE 29", STRIP},
        Mistake{"fluid_set_count_beyond_the_file", {{"strip.mod", 22, "100000000"}}, 100,
                "  CARD GROUP 9.1.1: COUNT 100000000 NOT IN 0 TO 8", "  IN ..\\strip.mod, LINE 22", STRIP,
                "  THE REST OF THE FILE HOLDS AT MOST 8 FLUID SETS"},
        Mistake{"material_count_beyond_the_file", {{"strip.mod", 17, "2000000000"}}, 100,
                "  CARD GROUP 5.2.1: COUNT 2000000000 NOT IN 0 TO 9", "  IN ..\\strip.mod, LINE 17", STRIP,
                "  THE REST OF THE FILE HOLDS AT MOST 9 MATERIALS"},
        Mistake{"plot_head_with_two_fields", {{"strip.plt", 2, "0 0"}}, 300,
                " Card Group No: 11.1        requires     1 data entry", " IN ..\\strip.plt, LINE 2", STRIP}),
    [](const ::testing::TestParamInfo<Mistake>& info) { return std::string(info.param.name); });

// The mistakes as they were found in the examples: a value a list refuses
// is refused at its own line, not at the list's first; a list that holds
// its count, or more, on its own lines is not said to have run on; a list
// left out is; a table's row left over is named as one; a count no file
// could hold is refused at its card before it sizes anything.
INSTANTIATE_TEST_SUITE_P(
    Examples, MistakeTest,
    ::testing::Values(
        Mistake{"block_surface_element_mistyped", {{"block.mod", 60, "91 92 93 94 9G 96"}}, 100,
                "  CARD GROUP 9.3.2.2-2: A VALUE OF THE LIST IS NOT A NUMBER", "  IN ..\\block.mod, LINE 60",
                &BLOCK_3D},
        Mistake{"block_surface_element_out_of_range", {{"block.mod", 60, "91 92 93 94 999 96"}}, 100,
                "  CARD GROUP 9.3.2.2-2: ELEMENT 999 NOT IN 1 TO 96", "  IN ..\\block.mod, LINE 60", &BLOCK_3D},
        Mistake{"block_surface_element_infinite", {{"block.mod", 60, "91 92 93 94 -Inf 96"}}, 100,
                "  CARD GROUP 9.3.2.2-2: VALUE 5 NOT A NUMBER OR TOO LARGE", "  IN ..\\block.mod, LINE 60",
                &BLOCK_3D},
        Mistake{"block_surface_count_too_low", {{"block.mod", 33, "1 1 1 3 23"}}, 100,
                "  CARD GROUP 9.3.2.2-2: 23 VALUES LISTED, THE LINES HOLD 24", "  IN ..\\block.mod, LINE 38",
                &BLOCK_3D, "  CARD 9.3.2.2-1 AT LINE 33 GIVES 23 ELEMENTS,"},
        // Integers shown as written: not the digits of another field that
        // single precision holds as the same value, a mark without its sign,
        // a surface's count from its own card, a number written within the
        // integer range.
        Mistake{"block_pipe_count_beside_a_second_field_held_alike", {{"block.mod", 24, "2147483600 2147483647"}}, 300,
                " Card Group No: 9.2.2.2-1   requires     5 data entry", " IN ..\\block.mod, LINE 31", &BLOCK_3D,
                "  CARD 9.2.1: 2147483600 PIPES, EACH AFTER A HEADING LINE"},
        Mistake{"plate_mark_near_the_integer_range_end",
                {{"plate.msh", 90, "1 14 13 10 11 5 4 1 2 1 -2147483600"}}, 100,
                "  CARD GROUP 5.3: MARK 2147483600 NOT IN 1 TO 127", "  IN ..\\plate.msh, LINE 90", &PLATE_3D},
        Mistake{"plate_mark_past_single_precision", {{"plate.msh", 90, "1 14 13 10 11 5 4 1 2 1 -16777217"}}, 100,
                "  CARD GROUP 5.3: MARK 16777217 NOT IN 1 TO 127", "  IN ..\\plate.msh, LINE 90", &PLATE_3D},
        Mistake{"block_surface_element_count_near_the_integer_range_end", {{"block.mod", 41, "-1 1 1 1 -2147483600"}},
                100, "  CARD GROUP 9.3.2.2-2: COUNT -2147483600 LISTS NO VALUES,", "  IN ..\\block.mod, LINE 44",
                &BLOCK_3D, "  THE LINE HOLDS 10"},
        Mistake{"wall_node_field_that_single_precision_takes_past_the_range",
                {{"wall.msh", 11, "5 2147483600 0 10.0 50.0 10.0 1.0"}}, 100,
                "  CARD GROUP 4.3: FIELD 2 VALUE 2147483600 HELD BEYOND THE", "  IN ..\\wall.msh, LINE 11", &WALL_2D,
                "  THE READER HOLDS IT IN SINGLE PRECISION, AS 2147483648"},
        Mistake{"block_fluid_sets_1e8", {{"block.mod", 19, "1e8"}}, 100,
                "  CARD GROUP 9.1.1: COUNT 100000000 NOT IN 0 TO 20", "  IN ..\\block.mod, LINE 19", &BLOCK_3D,
                "  THE REST OF THE FILE HOLDS AT MOST 20 FLUID SETS"},
        Mistake{"wall_history_node_mistyped", {{"wall.mod", 58, "1 7 10\n61 7G"}}, 100,
                "  CARD GROUP 10.3.1: A VALUE OF THE LIST IS NOT A NUMBER", "  IN ..\\wall.mod, LINE 59", &WALL_2D},
        Mistake{"quench_output_time_mistyped", {{"quench.mod", 47, "60.0 120.0\n300.0 6OO.0"}}, 100,
                "  CARD GROUP 10.4.1: A VALUE OF THE LIST IS NOT A NUMBER", "  IN ..\\quench.mod, LINE 48",
                &QUENCH_2D},
        Mistake{"quench_fluid_sets_1e8", {{"quench.mod", 22, "1e8"}}, 100,
                "  CARD GROUP 9.1.1: COUNT 100000000 NOT IN 0 TO 8", "  IN ..\\quench.mod, LINE 22", &QUENCH_2D,
                "  THE REST OF THE FILE HOLDS AT MOST 8 FLUID SETS"},
        Mistake{"plate_second_surface_list_left_out", {{"plate.mod", 34, "", true}}, 100,
                "  CARD GROUP 9.3.2.2-2: ELEMENT 0 NOT IN 1 TO 32", "  IN ..\\plate.mod, LINE 36", &PLATE_3D,
                "  ITS LIST RAN ON TO LINE 36"},
        Mistake{"plate_first_surface_list_left_out", {{"plate.mod", 28, "", true}}, 100,
                "  CARD GROUP 9.3.2.2-2: A VALUE OF THE LIST IS NOT A NUMBER", "  IN ..\\plate.mod, LINE 28",
                &PLATE_3D, "  ITS LIST RAN ON TO LINE 28"},
        Mistake{"slab_time_table_row_left_over", {{"slab.mod", 24, "1 1"}}, 100,
                "  CARD GROUP 9.5.1: A LIST IS LIMITED TO 5000 VALUES", "  IN ..\\slab.mod, LINE 26", &SLAB_3D,
                "  CARD 9.4.1 AT LINE 24 GIVES 1 ROWS, LINE 26 READS AS A ROW"},
        Mistake{"slab_temperature_functions_beyond_a_row", {{"slab.mod", 28, "100000 1"}}, 100,
                "  CARD GROUP 9.5.1: A LIST IS LIMITED TO 5000 VALUES", "  IN ..\\slab.mod, LINE 28", &SLAB_3D},
        // A comment whose first word only looks like a card group (a unit, a
        // value) is no card the list ran into; nor is a card group the
        // edition does not have.
        Mistake{"block_unit_comment_before_a_mistyped_element",
                {{"block.mod", 60, "* 2.5 m from the end\n91 92 93 94 9G 96"}}, 100,
                "  CARD GROUP 9.3.2.2-2: A VALUE OF THE LIST IS NOT A NUMBER", "  IN ..\\block.mod, LINE 61",
                &BLOCK_3D},
        Mistake{"block_value_comment_before_a_mistyped_element",
                {{"block.mod", 60, "* 7.85 g per cm3\n91 92 93 94 9G 96"}}, 100,
                "  CARD GROUP 9.3.2.2-2: A VALUE OF THE LIST IS NOT A NUMBER", "  IN ..\\block.mod, LINE 61",
                &BLOCK_3D},
        // A comment of units before the comment that heads the next card:
        // the heading is seen all the same.
        Mistake{"plate_unit_comment_before_a_card_comment_in_a_run_on_table",
                {{"plate.mod", 36, "1 3"}, {"plate.mod", 39, "* 2.5 m above the plate\n* 9.5.1  temperature functions  rows"}},
                100, "  CARD GROUP 9.4.1: ROW 3 TIME 0.00000E+00 BELOW ROW 2", "  IN ..\\plate.mod, LINE 41", &PLATE_3D,
                "  CARD 9.4.1 AT LINE 36 GIVES 3 ROWS, RAN ON TO LINE 41"},
        Mistake{"quench_value_comment_before_a_card_comment_in_a_run_on_table",
                {{"quench.mod", 32, "1 3"}, {"quench.mod", 35, "* 7.85 g per cm3\n* 9.5.1  temperature functions  rows"}},
                100, "  CARD GROUP 9.4.1: ROW 3 TIME 0.00000E+00 BELOW ROW 2", "  IN ..\\quench.mod, LINE 37",
                &QUENCH_2D, "  CARD 9.4.1 AT LINE 32 GIVES 3 ROWS, RAN ON TO LINE 37"},
        Mistake{"plate_unit_comment_before_an_element_out_of_range",
                {{"plate.mod", 34, "* 2.5 mm gap above the plate\n29 30 31 33"}}, 100,
                "  CARD GROUP 9.3.2.2-2: ELEMENT 33 NOT IN 1 TO 32", "  IN ..\\plate.mod, LINE 35", &PLATE_3D},
        Mistake{"quench_3d_card_group_comment_before_a_chain_node_out_of_range",
                {{"quench.mod", 30, "* 9.3.2.2-2  multipliers\n21 43"}}, 100,
                "  CARD GROUP 9.3.2.2-1: NODE 43 NOT IN 1 TO 42", "  IN ..\\quench.mod, LINE 31", &QUENCH_2D},
        // A line of numbers with one mistyped is the list's own line, also
        // when it holds one or two values.
        Mistake{"plate_time_row_with_a_letter_for_1", {{"plate.mod", 38, "1.0E9 l.0"}}, 100,
                "  CARD GROUP 9.4.1: A VALUE OF THE LIST IS NOT A NUMBER", "  IN ..\\plate.mod, LINE 38", &PLATE_3D},
        Mistake{"plate_time_row_with_a_letter_for_0", {{"plate.mod", 37, "O.0 1.0"}}, 100,
                "  CARD GROUP 9.4.1: A VALUE OF THE LIST IS NOT A NUMBER", "  IN ..\\plate.mod, LINE 37", &PLATE_3D},
        Mistake{"plate_history_node_with_a_letter", {{"plate.mod", 48, "1 x1"}}, 100,
                "  CARD GROUP 10.3.1: A VALUE OF THE LIST IS NOT A NUMBER", "  IN ..\\plate.mod, LINE 48", &PLATE_3D},
        Mistake{"plate_output_time_alone_with_a_letter", {{"plate.mod", 51, "600.0\nl800.0\n3600.0"}}, 100,
                "  CARD GROUP 10.4.1: A VALUE OF THE LIST IS NOT A NUMBER", "  IN ..\\plate.mod, LINE 52", &PLATE_3D},
        Mistake{"quench_time_row_with_a_letter_for_1", {{"quench.mod", 34, "1.0E9 l.0"}}, 100,
                "  CARD GROUP 9.4.1: A VALUE OF THE LIST IS NOT A NUMBER", "  IN ..\\quench.mod, LINE 34",
                &QUENCH_2D},
        Mistake{"quench_time_row_with_a_letter_for_0", {{"quench.mod", 33, "O.0 1.0"}}, 100,
                "  CARD GROUP 9.4.1: A VALUE OF THE LIST IS NOT A NUMBER", "  IN ..\\quench.mod, LINE 33",
                &QUENCH_2D},
        Mistake{"wall_history_node_with_a_letter", {{"wall.mod", 58, "1 7 10\n61 x6"}}, 100,
                "  CARD GROUP 10.3.1: A VALUE OF THE LIST IS NOT A NUMBER", "  IN ..\\wall.mod, LINE 59", &WALL_2D},
        Mistake{"wall_output_time_alone_with_a_letter", {{"wall.mod", 61, "21600.0 43200.0 86400.0\nl72800.0"}},
                100, "  CARD GROUP 10.4.1: A VALUE OF THE LIST IS NOT A NUMBER", "  IN ..\\wall.mod, LINE 62",
                &WALL_2D},
        // An output time listed twice: the step that meets it met the first.
        Mistake{"plate_output_time_listed_twice", {{"plate.mod", 51, "600.0 1800.0 600.0"}}, 100,
                "  CARD GROUP 10.4.1: TIME 6.00000E+02 LISTED TWICE", "  IN ..\\plate.mod, LINE 51", &PLATE_3D},
        Mistake{"quench_output_time_listed_twice", {{"quench.mod", 46, "5"}, {"quench.mod", 47, "60.0 120.0 300.0 600.0\n120.0"}},
                100, "  CARD GROUP 10.4.1: TIME 1.20000E+02 LISTED TWICE", "  IN ..\\quench.mod, LINE 48", &QUENCH_2D},
        // Lines of a list that hold more values than its count: the count
        // is too low, or the list took the next card's line (a table's row
        // is short); the block names the count's card and line.
        Mistake{"plate_surface_count_above_its_list_without_comments",
                removing("plate.mod", {2, 4, 6, 8, 10, 12, 15, 17, 19, 21, 24, 26, 30, 32, 35},
                         {{"plate.mod", 31, "1 1 1 5 5"}}),
                100, "  CARD GROUP 9.3.2.2-2: 5 VALUES LISTED, THE LINES HOLD 6", "  IN ..\\plate.mod, LINE 21",
                &PLATE_3D, "  CARD 9.3.2.2-1 AT LINE 18 GIVES 5 ELEMENTS,"},
        Mistake{"plate_time_row_short", {{"plate.mod", 37, "0.0"}}, 100,
                "  CARD GROUP 9.4.1: 2 VALUES LISTED, THE LINES HOLD 3", "  IN ..\\plate.mod, LINE 38", &PLATE_3D,
                "  TOO FEW, OR ROW 1 AT LINE 37 IS SHORT"},
        Mistake{"quench_chain_count_above_its_list_without_comments",
                removing("quench.mod", {2, 4, 6, 8, 10, 12, 14, 16, 19, 21, 23, 25, 28, 31},
                         {{"quench.mod", 29, "1 1 1 3 1000.0 20.0"}}),
                100, "  CARD GROUP 9.3.2.2-1: 3 VALUES LISTED, THE LINES HOLD 4", "  IN ..\\quench.mod, LINE 18",
                &QUENCH_2D, "  CARD 9.3.2.2-1 AT LINE 16 GIVES 3 NODES,"},
        Mistake{"quench_time_row_short", {{"quench.mod", 33, "0.0"}}, 100,
                "  CARD GROUP 9.4.1: 2 VALUES LISTED, THE LINES HOLD 3", "  IN ..\\quench.mod, LINE 34", &QUENCH_2D,
                "  TOO FEW, OR ROW 1 AT LINE 33 IS SHORT"},
        Mistake{"wall_scale_beyond_single_precision", {{"wall.mod", 13, "1.0E37 0.0"}}, 100,
                "  CARD GROUP 4.3: NODE 2: SCALED Y BEYOND SINGLE PRECISION", "  IN ..\\wall.msh, LINE 8", &WALL_2D,
                "  Y = y x SCALE OF CARD 4.2 AT LINE 13"},
        Mistake{"wall_unit_comment_before_a_chain_node_out_of_range",
                {{"wall.mod", 40, "* 2.5 cm of render\n76 77 99"}}, 100,
                "  CARD GROUP 9.3.2.2-1: NODE 99 NOT IN 1 TO 78", "  IN ..\\wall.mod, LINE 41", &WALL_2D}),
    [](const ::testing::TestParamInfo<Mistake>& info) { return std::string(info.param.name); });

// What MESSAGE.INP shows of a list whose count promised more than the user
// listed: the line naming the count and how far the list ran stands among
// the eight lines the dialog keeps, below the failing card's place and
// listing (a field-count block loses its header line to it, as to any line
// after it).  A line too wide for the dialog's 60 columns is split where the
// block has room, and cut to the count's promise where it has none.
struct RunOnBlock {
    const char* name;
    // Edits in the same form as Mistake's, made on a fresh copy of the project.
    std::vector<LineEdit> edits;
    std::vector<std::string> shown;  // MESSAGE.INP after its count, unpadded
    // The bar unless a case names another project.
    const UserProject* project = &BAR_3D;
};
void PrintTo(const RunOnBlock& c, std::ostream* os) { *os << c.name; }

class RunOnBlockTest : public BarProject, public ::testing::WithParamInterface<RunOnBlock> {};

// Compares MESSAGE.INP line by line and checks that the card deck ends with the same lines, so the
// dialog and MESSAGE.TMP cannot disagree.
TEST_P(RunOnBlockTest, MessageInpShowsHowFarTheListRan) {
    // No status preset: only the exit status and the two files are checked.
    write_project(GetParam().edits, *GetParam().project);
    const testsupport::RunResult result = run_reader();
    // Any nonzero code will do: both the code-100 refusals and the code-300 blocks appear here.
    EXPECT_NE(result.exit_status, 0);
    // The first line of MESSAGE.INP is the number of lines shown, right-aligned in 12 columns.
    // Eight shown lines give eleven blanks and "8"; five give eleven blanks and "5".
    const std::string count = std::to_string(GetParam().shown.size());
    std::vector<std::string> expected = {std::string(12 - count.size(), ' ') + count};
    // Each shown line padded to the dialog's 60 columns.
    for (const std::string& line : GetParam().shown) expected.push_back(padded(line, 60));
    // Filled up to nine lines with blank lines of 60 columns. For example, the count line and five
    // shown lines leave three blank lines.
    expected.resize(9, std::string(60, ' '));
    // The whole file is compared, so an extra or misplaced line fails the case.
    EXPECT_EQ(work_lines("MESSAGE.INP"), expected) << result.err;
    // The card deck ends with the lines the dialog shows.
    std::vector<std::string> deck = work_lines("MESSAGE.TMP");
    // Checked before erasing, so the iterator arithmetic below never goes past the start of the
    // deck.
    ASSERT_GE(deck.size(), GetParam().shown.size());
    // Keeps only the last shown.size() lines of the deck, the ones the dialog shows.
    deck.erase(deck.begin(), deck.end() - static_cast<std::ptrdiff_t>(GetParam().shown.size()));
    // Trailing blanks are trimmed to match the unpadded expectations. On an all-blank line, npos +
    // 1 wraps to 0 and the whole line is erased.
    for (std::string& line : deck) line.erase(line.find_last_not_of(' ') + 1);
    // The end of the deck must read exactly as the dialog does.
    EXPECT_EQ(deck, GetParam().shown);
}

// Run-on blocks on the bar: a field-count block whose header gives way to the run-on line, value
// refusals whose run-on line is split in two, and a row left over read as the next card.
INSTANTIATE_TEST_SUITE_P(
    Bar, RunOnBlockTest,
    ::testing::Values(
        RunOnBlock{"into_a_card_of_the_wrong_field_count",
                   {{"bar.mod", 35, "3"}},
                   {" Card Group No: 10.4.1      requires     1 data entry", " But user input contains     2 data",
                    " Please check the following listing of input data", " IN ..\\bar.mod, LINE 39", " -----------",
                    " 100.0 200.0", " -----------", "  CARD 10.3.1 AT LINE 35 GIVES 3 NODES, RAN ON TO LINE 38"}},
        RunOnBlock{"too_wide_for_one_line_of_a_field_count_block",
                   {{"bar.mod", 9, "1 10.0\n3\n10.0 10.0"}, {"bar.mod", 13, "1 1"}},
                   {" Card Group No: 5.1         requires     1 data entry", " But user input contains     2 data",
                    " Please check the following listing of input data", " IN ..\\bar.mod, LINE 15", " ---",
                    " 1 1", " ---", "  CARD 3.2.2-1 AT LINE 10 GIVES 3 TIME STEPS"}},
        RunOnBlock{"too_wide_for_one_line_of_a_value_refusal",
                   {{"bar.mod", 22, "1\nEnd face\n1 1 0 5 2\n10.0 20.0\n4"}},
                   {" ************* ERROR IN THE USER INPUT **************",
                    "  CARD GROUP 9.3.2.2-2: 2 VALUES LISTED, THE LINES HOLD 3", "  IN ..\\bar.mod, LINE 28",
                    "  CARD 9.3.2.2-1 AT LINE 24 GIVES 2 ELEMENTS,", "  ITS LIST RAN ON TO LINE 28"}},
        RunOnBlock{"into_a_heading",
                   {{"bar.mod", 22, "2\nEnd face\n1 1 0 5 1\n10.0 20.0\nOther end\n1 1 0 6 4\n10.0 20.0\n4"}},
                   {" ************* ERROR IN THE USER INPUT **************",
                    "  CARD GROUP 9.3.2.2-2: A VALUE OF THE LIST IS NOT A NUMBER", "  IN ..\\bar.mod, LINE 26",
                    "  CARD 9.3.2.2-1 AT LINE 24 GIVES 1 ELEMENTS,", "  ITS LIST RAN ON TO LINE 26"}},
        RunOnBlock{"lines_holding_more_than_the_count",
                   {{"bar.mod", 36, "5\n17 9"}},
                   {" ************* ERROR IN THE USER INPUT **************",
                    "  CARD GROUP 10.3.1: 2 VALUES LISTED, THE LINES HOLD 3", "  IN ..\\bar.mod, LINE 37",
                    "  CARD 10.3.1 AT LINE 35 GIVES 2 NODES,", "  TOO FEW, OR LINE 37 IS THE NEXT CARD'S"}},
        RunOnBlock{"a_short_row_that_took_the_next",
                   {{"bar.mod", 25, "0.0"}},
                   {" ************* ERROR IN THE USER INPUT **************",
                    "  CARD GROUP 9.4.1: 2 VALUES LISTED, THE LINES HOLD 3", "  IN ..\\bar.mod, LINE 26",
                    "  CARD 9.4.1 AT LINE 24 GIVES ROWS OF 2 VALUES,", "  TOO FEW, OR ROW 1 AT LINE 25 IS SHORT"}},
        RunOnBlock{"a_row_left_over_read_as_the_next_card",
                   {{"bar.mod", 24, "1 1"}},
                   {" ************* ERROR IN THE USER INPUT **************",
                    "  CARD GROUP 9.5.1: A LIST IS LIMITED TO 5000 VALUES", "  IN ..\\bar.mod, LINE 26",
                    "  CARD 9.4.1 AT LINE 24 GIVES 1 ROWS, LINE 26 READS AS A ROW"}},
        RunOnBlock{"a_row_left_over_of_the_wrong_field_count_for_the_next_card",
                   {{"bar.mod", 24, "3 1"}, {"bar.mod", 25, "0.0 1.0 1.0 1.0"}, {"bar.mod", 26, "1.0E9 1.0 1.0 1.0"}},
                   {" Card Group No: 9.5.1       requires     3 data entry", " But user input contains     4 data",
                    " Please check the following listing of input data", " IN ..\\bar.mod, LINE 26",
                    " -----------------", " 1.0E9 1.0 1.0 1.0", " -----------------",
                    "  CARD 9.4.1 AT LINE 24 GIVES 1 ROWS, LINE 26 READS AS A ROW"}}),
    [](const ::testing::TestParamInfo<RunOnBlock>& info) { return std::string(info.param.name); });

// The field-count block keeps its lines from "Card Group No:" on, and the
// line after it, whatever the length of the file's name: the place stays
// one line of the dialog, a long name shortened in its middle.  Each case
// as the examples give it, and under a name of about 50 and of over 100
// characters.
INSTANTIATE_TEST_SUITE_P(
    FileNames, RunOnBlockTest,
    ::testing::Values(
        RunOnBlock{"slab_history_node_count_above_its_list",
                   {{"slab.mod", 35, "3"}},
                   {" Card Group No: 10.4.1      requires     1 data entry", " But user input contains     3 data",
                    " Please check the following listing of input data", " IN ..\\slab.mod, LINE 39",
                    " ------------------", " 100.0 500.0 1000.0", " ------------------",
                    "  CARD 10.3.1 AT LINE 35 GIVES 3 NODES, RAN ON TO LINE 38"},
                   &SLAB_3D},
        RunOnBlock{"slab_history_node_count_above_its_list_under_a_long_name",
                   {{"slab.mod", 35, "3"}},
                   {" Card Group No: 10.4.1      requires     1 data entry", " But user input contains     3 data",
                    " Please check the following listing of input data",
                    " IN ..\\slab_heated_at_one_...el_bar_100_degrees.mod, LINE 39", " ------------------",
                    " 100.0 500.0 1000.0", " ------------------",
                    "  CARD 10.3.1 AT LINE 35 GIVES 3 NODES, RAN ON TO LINE 38"},
                   &SLAB_NAMED_AT_LENGTH},
        RunOnBlock{"slab_history_node_count_above_its_list_under_a_very_long_name",
                   {{"slab.mod", 35, "3"}},
                   {" Card Group No: 10.4.1      requires     1 data entry", " But user input contains     3 data",
                    " Please check the following listing of input data",
                    " IN ..\\slab_heated_at_one_..._10_second_variant.mod, LINE 39", " ------------------",
                    " 100.0 500.0 1000.0", " ------------------",
                    "  CARD 10.3.1 AT LINE 35 GIVES 3 NODES, RAN ON TO LINE 38"},
                   &SLAB_NAMED_AT_GREAT_LENGTH},
        RunOnBlock{"quench_node_count_above_the_mesh",
                   {{"quench.mod", 11, "43"}},
                   {" Card Group No: 4.3         requires     7 data entry", " But user input contains     2 data",
                    " Please check the following listing of input data", " IN ..\\quench.msh, LINE 49",
                    " -------------", " Element cards", " -------------",
                    "  CARD 4.1 GIVES 43 NODES, THE MESH FILE HOLDS 42"},
                   &QUENCH_2D},
        RunOnBlock{"quench_node_count_above_the_mesh_under_a_very_long_name",
                   {{"quench.mod", 11, "43"}},
                   {" Card Group No: 4.3         requires     7 data entry", " But user input contains     2 data",
                    " Please check the following listing of input data",
                    " IN ..\\quench_of_a_steel_c...ius_second_variant.msh, LINE 49", " -------------",
                    " Element cards", " -------------", "  CARD 4.1 GIVES 43 NODES, THE MESH FILE HOLDS 42"},
                   &QUENCH_MESH_NAMED_AT_GREAT_LENGTH},
        RunOnBlock{"block_pipe_count_above_its_pipes",
                   {{"block.mod", 24, "3 1"}},
                   {" Card Group No: 9.2.2.2-1   requires     5 data entry", " But user input contains    11 data",
                    " Please check the following listing of input data", " IN ..\\block.mod, LINE 31",
                    " ---------------------------------------------", " Top: convection to air, h = 25 W/(m2 K), 20 C",
                    " ---------------------------------------------",
                    "  CARD 9.2.1 GIVES 3 PIPES, EACH AFTER A HEADING LINE"},
                   &BLOCK_3D},
        RunOnBlock{"block_pipe_count_above_its_pipes_under_a_very_long_name",
                   {{"block.mod", 24, "3 1"}},
                   {" Card Group No: 9.2.2.2-1   requires     5 data entry", " But user input contains    11 data",
                    " Please check the following listing of input data",
                    " IN ..\\block_cooled_by_wat...nt_with_finer_mesh.mod, LINE 31",
                    " ---------------------------------------------", " Top: convection to air, h = 25 W/(m2 K), 20 C",
                    " ---------------------------------------------",
                    "  CARD 9.2.1 GIVES 3 PIPES, EACH AFTER A HEADING LINE"},
                   &BLOCK_NAMED_AT_GREAT_LENGTH},
        RunOnBlock{"block_material_card_split",
                   {{"block.mod", 17, "1 0 50.0 500.0\n7800.0 -100.0 1000.0 300.0"}},
                   {" Card Group No: 5.2.2.2     requires     8 data entry", " But user input contains     4 data",
                    " Please check the following listing of input data", " IN ..\\block.mod, LINE 17",
                    " --------------", " 1 0 50.0 500.0", " --------------",
                    "  CARD 5.2.1 GIVES 1 MATERIALS, EACH AFTER A HEADING LINE"},
                   &BLOCK_3D},
        RunOnBlock{"block_material_card_split_under_a_long_name",
                   {{"block.mod", 17, "1 0 50.0 500.0\n7800.0 -100.0 1000.0 300.0"}},
                   {" Card Group No: 5.2.2.2     requires     8 data entry", " But user input contains     4 data",
                    " Please check the following listing of input data",
                    " IN ..\\block_cooled_by_wat...along_its_axis_v2a.mod, LINE 17", " --------------",
                    " 1 0 50.0 500.0", " --------------",
                    "  CARD 5.2.1 GIVES 1 MATERIALS, EACH AFTER A HEADING LINE"},
                   &BLOCK_NAMED_AT_LENGTH}),
    [](const ::testing::TestParamInfo<RunOnBlock>& info) { return std::string(info.param.name); });

// A list that shows no sign of running on gets no such line: its values on
// one line, or its lines (and a table's rows) one after another with the
// card after them failing where its last line would fail too.
TEST_F(BarProject, AListThatDidNotRunOnIsNotSaidToHave) {
    // Three mistakes that show no run-on. The first puts two values on the output-time count card.
    // The second is a time table going back in time, row after row, as time_table_going_back. The
    // third is four history nodes over two lines followed by an output-time count card of two
    // values.
    const std::vector<std::vector<LineEdit>> mistakes = {
        {{"bar.mod", 38, "3 3"}},
        {{"bar.mod", 24, "1 3"}, {"bar.mod", 26, "1.0E9 1.0\n10.0 1.0"}},
        {{"bar.mod", 35, "4"}, {"bar.mod", 36, "5 17\n6 7"}, {"bar.mod", 38, "2 2"}},
    };
    // Each edit list gets a fresh copy of the bar.
    for (const std::vector<LineEdit>& edits : mistakes) {
        write_project(edits);
        const testsupport::RunResult result = run_reader();
        // The reader must still refuse each one, or the absence checks below would pass for
        // nothing.
        EXPECT_NE(result.exit_status, 0);
        const std::string shown = testsupport::read_file(run.work() / "MESSAGE.INP");
        // Neither a run-on phrase nor the "GIVES" of a count's line may appear anywhere in the
        // file.
        EXPECT_EQ(shown.find("RAN ON"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("GIVES"), std::string::npos) << shown;
    }
}

// Faults the file layer meets (a file that is not there) end the run on its
// error path, which now also tells the front end where the reader stood.
struct FileFault {
    const char* name;
    std::vector<LineEdit> edits;
    std::vector<std::string> where;  // the lines after " FILE ERROR: RUN STOPPED"
    std::string file;                // the file the fault names
    // The bar unless a case names another project.
    const UserProject* project = &BAR_3D;
};
void PrintTo(const FileFault& c, std::ostream* os) { *os << c.name; }

class FileFaultTest : public BarProject, public ::testing::WithParamInterface<FileFault> {
protected:
    // Shorthand for the parameter, used throughout the test body.
    const FileFault& fault() const { return GetParam(); }
};

TEST_P(FileFaultTest, MessageInpNamesTheFileAndTheCard) {
    // Preset 0, so the 1 after the run is the reader's.
    set_status(0);
    write_project(fault().edits, *fault().project);
    const testsupport::RunResult result = run_reader();
    // Exit status 2, the file layer's error path (the full-disk hook test expects the same code).
    // It is not the 100 of a card refusal.
    EXPECT_EQ(result.exit_status, 2) << result.err;
    EXPECT_EQ(status(), 1);
    const std::vector<std::string> shown = work_lines("MESSAGE.INP");
    // Nine lines, as for the card refusals.
    ASSERT_EQ(shown.size(), 9u) << result.err;
    // The fault may take several lines of 59 columns after a blank: it
    // shows where a system name lies.
    const std::size_t count = static_cast<std::size_t>(std::stoi(shown[0]));
    // The header and the where lines fill the lines from the second through the one after the
    // where lines. A count of at least 2 + where.size() leaves at least one line of fault text.
    ASSERT_GE(count, 2 + fault().where.size());
    EXPECT_EQ(shown[1], padded(" FILE ERROR: RUN STOPPED", 60));
    // The lines saying where the reader stood follow the header directly, each padded to 60.
    for (std::size_t k = 0; k < fault().where.size(); ++k) EXPECT_EQ(shown[2 + k], padded(fault().where[k], 60));
    std::string fault_text;
    // Each fault line drops its first column and keeps the next 59. The lines are joined back into
    // one text, so a file name split across two lines is still found whole. With no where lines
    // and a count of 4, the text is taken from the third, fourth and fifth lines.
    for (std::size_t k = 2 + fault().where.size(); k <= count; ++k) fault_text += shown[k].substr(1, 59);
    // The fault text must start with the file layer's error prefix.
    EXPECT_EQ(fault_text.substr(0, 19), "*** File error on c");
    // The fault must name the file it could not open.
    EXPECT_NE(fault_text.find(fault().file), std::string::npos) << fault_text;
}

// A mesh file the project names but that does not exist, which fails before any card and so has no
// where lines. Card 9.4.1 changed with its two rows removed, so the fault names TimeFunction.dat,
// shown under the plain, the long and the carried model-file names.
INSTANTIATE_TEST_SUITE_P(
    Bar, FileFaultTest,
    ::testing::Values(FileFault{"mesh_file_missing", {{"bar.prj", 3, "nothere.msh"}}, {}, "nothere.msh"},
                      FileFault{"time_function_file_missing",
                                {{"bar.mod", 24, "1 2 1"}, {"bar.mod", 25, "", true}, {"bar.mod", 26, "", true}},
                                {" AT CARD GROUP 9.4.1", " IN ..\\bar.mod, LINE 24"},
                                "TimeFunction.dat"},
                      FileFault{"time_function_file_missing_for_a_long_model_file_name",
                                {{"bar.mod", 24, "1 2 1"}, {"bar.mod", 25, "", true}, {"bar.mod", 26, "", true}},
                                {" AT CARD GROUP 9.4.1", " IN ..\\bar_model_of_the_heated_steel_bar_second_variant_with",
                                 "  _a_long_name.mod, LINE 24"},
                                "TimeFunction.dat", &BAR_LONG_NAMES},
                      FileFault{"time_function_file_missing_for_a_model_file_name_carried_past_in",
                                {{"bar.mod", 24, "1 2 1"}, {"bar.mod", 25, "", true}, {"bar.mod", 26, "", true}},
                                {" AT CARD GROUP 9.4.1", " IN ..\\bar_heated_at_one_end_of_the_steel_bar_second_try.mo",
                                 "  d, LINE 24"},
                                "TimeFunction.dat", &BAR_NAMED_AT_LENGTH}),
    [](const ::testing::TestParamInfo<FileFault>& info) { return std::string(info.param.name); });

// A relaxation factor between 0 and 2, either side of the preset 1.0, runs
// through and reaches the deck as written; so do the last value below 2
// that the decks' five digits keep, and the least single-precision number.
TEST_F(BarProject, RelaxationsBetween0And2RunThrough) {
    // 1.5 and 0.01 lie on either side of the preset. 1.99994 is held in five digits as 1.9999,
    // still below 2. 1.4E-45 is the least positive single-precision value, above 0, whereas
    // 1.0E-46 is read as 0 and refused.
    for (const char* relax : {"1.5", "0.01", "1.99", "1.99994", "1.4E-45"}) {
        set_status(1);
        // Card 3.1 with RELAX as its eighth field and the other fields as the bar has them.
        write_project({{"bar.mod", 5, std::string("20 1 1 0 0.001 0 0 ") + relax}});
        const testsupport::RunResult result = run_reader();
        // The value goes into the failure message, which tells the passes of the loop apart.
        EXPECT_EQ(result.exit_status, 0) << relax << result.err;
        EXPECT_EQ(status(), 0) << relax;
    }
}

// The mesh header is read free-format: its four counts may stand on two
// lines.
TEST_F(BarProject, AMeshHeaderAcrossTwoLinesRunsThrough) { expect_runs_through({{"bar.msh", 4, "20 4\n0 0"}}); }

// The 20 steps of 10 s write their records under the labels 10 to 210: an
// output time at the last label is met; so is one after a start time that
// the time table's first row gives.
TEST_F(BarProject, AnOutputTimeAtTheLastLabelRunsThrough) {
    // 210, the last label, is met, and the listed times stay in step order.
    expect_runs_through({{"bar.mod", 39, "100.0 210.0"}});
    // The time table's first row moves the start to 5, so the labels become 15 to 215: 105 and 215
    // are then met.
    expect_runs_through({{"bar.mod", 39, "105.0 215.0"}, {"bar.mod", 25, "5.0 1.0"}});
}

// A tab separates fields as a blank does: the optional TETA after a tab is
// read, not left at its preset.
TEST_F(BarProject, ATabSeparatesFieldsAsABlankDoes) {
    // A tab between ISCHEME and TETA on card 3.2, and between the two fields of card 3.2.1.
    write_project({{"bar.mod", 7, "0\t0.5"}, {"bar.mod", 9, "0\t10.0"}});
    const testsupport::RunResult result = run_reader();
    // Without a clean run the echo lines below would not be there to check.
    ASSERT_EQ(result.exit_status, 0) << result.err;
    const std::vector<std::string> deck = work_lines("MESSAGE.TMP");
    ASSERT_GE(deck.size(), 5u);
    // The echo of card 3.2. A TETA of 0.5, and not the preset, shows the field after the tab was
    // read.
    EXPECT_EQ(deck[3], "    0  0.50000E+00");
    // The echo of card 3.2.1, with its 10.0 read after the tab.
    EXPECT_EQ(deck[4], "    0  0.10000E+02");
}

}  // namespace
