// The tutorial's check scripts (docs/first-model.md) on the models the page
// invites the reader to change.  examples/quench/cylinder_series.py takes
// the run's time step, step count, history interval and start, the steel,
// the water and the output times from the model file, reads it as the input
// reader does, and refuses a model that is no cylinder its series covers;
// examples/plate/plot_history.py prints a node's gap only between records
// of the same time, refusing a reference of other labels or another time
// step, and takes its lumped body from the plate's model, or says why it
// draws none.  The scripts' figures are held to the closed forms found here.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/docs/tutorial_checks.h"
#include "tests/frontend/zolt_run.h"
#include "tests/support/temp_run.h"

namespace {

namespace fs = std::filesystem;
using testsupport::read_file;
using testsupport::TempRun;
using tutorial::quenched_cylinder;
using tutorial::RADIUS;

// The scripts are found under the source tree, not the test's folder, so they can be run from
// inside each copied model folder that python() moves into.
const fs::path SOURCE_DIR = ZOLT_SOURCE_DIR;
const fs::path SERIES = SOURCE_DIR / "examples" / "quench" / "cylinder_series.py";
const fs::path PLOT = SOURCE_DIR / "examples" / "plate" / "plot_history.py";

// One change to a file of a model: the first `from` in it becomes `to`.
struct Change {
    // The name of a file inside the model folder; `from` and `to` are raw text, newlines included,
    // so a `from` that begins with "\n" only matches at the start of a line.
    const char* file;
    std::string from, to;
};

// Makes the changes to the files of the folder `dir` (a file not there is
// written, its change from "").
void make_changes(const TempRun& run, const fs::path& dir, const std::vector<Change>& changes) {
    // Changes are made in order, each one reading the file as the change before left it. Two
    // changes to the same file therefore add up, and a later `from` can match text an earlier `to`
    // wrote.
    for (const Change& change : changes) {
        // An empty `from` always matches: find("") is 0, so replace(0, 0, to) puts `to` in front
        // of the text. With a file that is not there, this writes `to` as the whole file, as the
        // TwoProjectFiles case does with other.prj.
        std::string text = read_file(dir / change.file);
        const std::size_t at = text.find(change.from);
        // A `from` that is not in the file is a non-fatal failure. That file stays as it was, and
        // the other changes are still made.
        if (at == std::string::npos) {
            ADD_FAILURE() << change.file << " holds no\n" << change.from;
            continue;
        }
        // replace() edits `text` in place and returns it, so the changed text is what gets written
        // back.
        run.write(dir / change.file, text.replace(at, change.from.size(), change.to));
    }
}

// An example's files copied into the folder `name` of the test, changed.
fs::path model_copy(const TempRun& run, const std::string& example, const std::string& name,
                    const std::vector<Change>& changes) {
    // Each copy goes into its own folder under the run's root. A test that needs two copies of one
    // example ("before" and "after") then keeps their outputs apart.
    const fs::path dir = run.root() / name;
    zoltrun::copy_example(example, dir);
    make_changes(run, dir, changes);
    return dir;
}

// The shell first moves into `dir`, so file names given in `arguments` (quench.msh, series.dat)
// are read and written there. `arguments` is added unquoted, so the shell splits it on spaces into
// separate arguments.
testsupport::RunResult python(const TempRun& run, const fs::path& dir, const fs::path& script,
                              const std::string& arguments) {
    return zoltrun::run_shell(run, "cd '" + dir.string() + "' && python3 '" + script.string() + "' " + arguments);
}

// Runs the solver's front end on the project file by its full path.
testsupport::RunResult zolt_run(const TempRun& run, const fs::path& project) {
    return zoltrun::run_zolt(run, "run '" + project.string() + "'", zoltrun::zolt_exe());
}

// The records of a history file, keyed by their time label; each label maps node number to value.
// Both maps are ordered, so iteration runs in ascending label order.
std::map<double, std::map<int, double>> histories(const fs::path& file) {
    return zoltrun::history_records(read_file(file));
}

// A model changed, and the line a script refuses it with.
struct ChangedModel {
    const char* name;
    std::vector<Change> changes;
    // Only needs to be a part of the script's error output, not all of it.
    const char* refusal;
};
// Lets gtest print the case by its name in failure messages instead of dumping the struct's bytes.
void PrintTo(const ChangedModel& c, std::ostream* os) { *os << c.name; }

// ---- The cylinder at other step lengths ------------------------------------------------------

// The quenched cylinder run with steps of `step` seconds, NSTEP `steps`, a
// history record every `interval` steps and a time table starting at
// `start`; the gaps the plot prints for the axis and the surface.
struct StepCase {
    const char* name;
    double step;
    int steps, interval;
    double start;
    // The largest gaps the plot script should print for nodes 1 (the axis) and 21 (the surface),
    // each held to within 0.0051.
    double axis_gap, surface_gap;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

std::vector<Change> quench_changes(double step, int steps, int interval, double start) {
    auto number = [](double value) {
        std::ostringstream out;
        out << value;
        return out.str();
    };
    // In order: the first field of the card that starts "300 1 1" (the step count); the step card
    // "0 2.0"; the history interval under its label; and the first row of the time table, whose
    // start time moves from 0.0.
    return {{"quench.mod", "\n300 1 1 0 0.001 0 0 1.0\n", "\n" + std::to_string(steps) + " 1 1 0 0.001 0 0 1.0\n"},
            {"quench.mod", "\n0 2.0\n", "\n0 " + number(step) + "\n"},
            {"quench.mod", "history interval (steps)\n1\n",
             "history interval (steps)\n" + std::to_string(interval) + "\n"},
            {"quench.mod", "\n0.0 1.0\n1.0E9 1.0\n", "\n" + number(start) + " 1.0\n1.0E9 1.0\n"}};
}

class CylinderSeriesAtStepLength : public ::testing::TestWithParam<StepCase> {};

TEST_P(CylinderSeriesAtStepLength, FollowsTheModelAndThePlotPrintsTheTrueGaps) {
    const StepCase& c = GetParam();
    TempRun run;
    // The solver runs on the changed copy, then the series script and the plot script run on that
    // copy's own files.
    const fs::path dir = model_copy(run, "quench", "quench", quench_changes(c.step, c.steps, c.interval, c.start));
    const auto zolt = zolt_run(run, dir / "quench.prj");
    ASSERT_EQ(zolt.exit_status, 0) << zolt.out << zolt.err;
    // The arguments are the mesh, the output file and nodes 1 and 21, the nodes that the checks
    // below read as axis and surface.
    const auto series = python(run, dir, SERIES, "quench.msh series.dat 1 21");
    ASSERT_EQ(series.exit_status, 0) << series.out << series.err;
    const auto plot = python(run, dir, PLOT, "THDIS.DAT history.svg series.dat");
    ASSERT_EQ(plot.exit_status, 0) << plot.out << plot.err;

    // The series under the run's own labels, each the series one step
    // before its label (to the four digits it writes).
    const auto records = histories(dir / "THDIS.DAT");
    const auto reference = histories(dir / "series.dat");
    // There is one record for every `interval` steps counted from step 0. For 300 steps every step
    // that is 301; for 601 steps every second step it is (601 + 1) / 2 = 301.
    ASSERT_EQ(records.size(), static_cast<std::size_t>((c.steps + 1) / c.interval));
    ASSERT_EQ(reference.size(), records.size());
    auto run_record = records.begin();
    for (auto record = reference.begin(); record != reference.end(); ++record, ++run_record) {
        // Labels must agree to one part in a million, since the series writes them as text.
        ASSERT_NEAR(record->first, run_record->first, 1e-6 * run_record->first);
        // The value under a label is the field one step earlier, timed from the table's start. For
        // example, with steps of 1 s from 10 s, label 30 is compared with the closed form at t =
        // 30 - 1 - 10 = 19 s.
        const double t = record->first - c.step - c.start;
        EXPECT_NEAR(record->second.at(1), quenched_cylinder(0.0, t), 0.051) << "axis, label " << record->first;
        EXPECT_NEAR(record->second.at(21), quenched_cylinder(RADIUS, t), 0.051) << "surface, label " << record->first;
    }

    // Its table at the output time of 60 s: the field one step before.
    std::smatch row;
    // Finds the table row whose first column is exactly 60 and captures its three following
    // columns: the time it holds, then the axis and surface values.
    ASSERT_TRUE(std::regex_search(series.out, row, std::regex(R"(\n +60 +(\S+) +(\S+) +(\S+)\n)"))) << series.out;
    // For steps of 2 s the row for 60 s must hold the time 58 s.
    EXPECT_DOUBLE_EQ(std::stod(row[1]), 60.0 - c.step);
    EXPECT_NEAR(std::stod(row[2]), quenched_cylinder(0.0, 60.0 - c.step - c.start), 0.0051);
    EXPECT_NEAR(std::stod(row[3]), quenched_cylinder(RADIUS, 60.0 - c.step - c.start), 0.0051);

    // Each node's largest gap, between records of the same time.
    const auto printed = tutorial::printed_gaps(plot.out);
    ASSERT_EQ(printed.size(), 2u) << plot.out;
    // The reference is looked up by the run's label as an exact double key. at() throws if
    // series.dat does not carry that exact label, even where the check above passed on nearness.
    const auto gaps =
        tutorial::largest_gaps(records, [&](int node, double label) { return reference.at(label).at(node); });
    for (const auto& [node, gap] : gaps) {
        // The printed gap and the label it is printed at must both match the largest gap found
        // here.
        EXPECT_NEAR(printed.at(node).gap, gap.gap, 0.0051) << "node " << node;
        EXPECT_EQ(printed.at(node).label, gap.label) << "node " << node;
    }
    // Also held against the figures fixed in each case, so that a script and the helpers agreeing
    // on a wrong gap still fail.
    EXPECT_NEAR(printed.at(1).gap, c.axis_gap, 0.0051) << plot.out;
    EXPECT_NEAR(printed.at(21).gap, c.surface_gap, 0.0051) << plot.out;
}

// The page's steps of 2 s, and the 1 s and 0.5 s it says bring the axis's
// gap to 0.5 and 0.3 C; records every second step of 1 s from 10 s.
INSTANTIATE_TEST_SUITE_P(
    Steps, CylinderSeriesAtStepLength,
    ::testing::Values(StepCase{"TheTutorials2s", 2.0, 300, 1, 0.0, 0.86, 2.65},
                      StepCase{"Steps1s", 1.0, 600, 1, 0.0, 0.47, 2.00},
                      StepCase{"Steps05s", 0.5, 1200, 1, 0.0, 0.30, 1.61},
                      StepCase{"Steps1sRecordsEvery2From10s", 1.0, 601, 2, 10.0, 0.46, 2.00}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- A series of another run ---------------------------------------------------------------

// The series written for the page's model, the run made after a change.
class MismatchedPair : public ::testing::TestWithParam<ChangedModel> {};

// The series comes from the unchanged model in "before", and the solver runs the changed model in
// "after"; the plot is then pointed at the other folder's series.
TEST_P(MismatchedPair, PlotRefusesTheReferenceAndPrintsNoGap) {
    const ChangedModel& c = GetParam();
    TempRun run;
    const fs::path before = model_copy(run, "quench", "before", {});
    const auto series = python(run, before, SERIES, "quench.msh series.dat 1 21");
    ASSERT_EQ(series.exit_status, 0) << series.out << series.err;
    const fs::path after = model_copy(run, "quench", "after", c.changes);
    const auto zolt = zolt_run(run, after / "quench.prj");
    ASSERT_EQ(zolt.exit_status, 0) << zolt.out << zolt.err;

    const auto plot = python(run, after, PLOT, "THDIS.DAT history.svg ../before/series.dat");
    // The refusal must be a failing exit that prints no gap line ("at most") and writes no figure.
    EXPECT_NE(plot.exit_status, 0);
    EXPECT_NE(plot.err.find(c.refusal), std::string::npos) << plot.err;
    EXPECT_EQ(plot.out.find("at most"), std::string::npos) << plot.out;
    EXPECT_FALSE(fs::exists(after / "history.svg"));
}

// In Steps1s, the 2 s series has labels 2 to 602 and the 1 s run has labels 1 to 601, so they
// already differ as labels. In Steps1sRecordsEvery2, 601 steps recorded every second step give 2
// to 602 again, so only the step length inside each record tells the two apart.
INSTANTIATE_TEST_SUITE_P(
    Pairs, MismatchedPair,
    ::testing::Values(
        // The issue's reader: steps of 1 s, the series of 2 s kept.
        ChangedModel{"Steps1s", quench_changes(1.0, 600, 1, 0.0),
                     "plot_history.py: ../before/series.dat is not labelled as THDIS.DAT (node 1: 2, 4, 6, ..., 602 "
                     "(301 records) against 1, 2, 3, ..., 601 (601 records))"},
        // The same labels, every second step of 1 s: other times all the same.
        ChangedModel{"Steps1sRecordsEvery2", quench_changes(1.0, 601, 2, 0.0),
                     "plot_history.py: ../before/series.dat holds each record one time step of 2 s before its label, "
                     "THDIS.DAT one of 1 s (card 3.2.1 of quench.mod)"},
        ChangedModel{"LaterStart", quench_changes(2.0, 300, 1, 10.0), "is not labelled as THDIS.DAT"},
        ChangedModel{"FewerSteps", quench_changes(2.0, 299, 1, 0.0), "is not labelled as THDIS.DAT"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- What the series reads, and what it refuses ------------------------------------------------

// The page's model written another way the input reader reads alike.
struct SameModelCase {
    const char* name;
    std::vector<Change> changes;
    // Written into the copy after the changes, by name, replacing any file of that name.
    std::map<std::string, std::string> files;  // further files of the project directory
};
void PrintTo(const SameModelCase& c, std::ostream* os) { *os << c.name; }

// The page's mesh in the long node and element forms, whose nodes start at
// the temperature of InitialTemp.dat.
std::string long_form_mesh() {
    // Rewrites only the lines that have seven fields and start with a digit; every other line,
    // headings and comments included, is copied as it stands.
    std::ostringstream mesh;
    bool elements = false;
    for (const std::string& line : testsupport::lines_of(read_file(SOURCE_DIR / "examples/quench/quench.msh"))) {
        std::istringstream in(line);
        std::vector<std::string> f;
        for (std::string field; in >> field;) f.push_back(field);
        // Latches: from the "Element cards" heading on, every seven-field line is taken as an
        // element.
        elements = elements || line == "Element cards";
        // A node line such as "1 0 0 0 0 200 1.0" becomes "1 0 0 0 0 0 0 0 0 0", keeping its first
        // five fields with zeros added and dropping "200 1.0", so the start temperature has to
        // come from InitialTemp.dat. The cast keeps isdigit defined for chars with the high bit
        // set; line[0] exists because the line has seven fields.
        if (f.size() == 7 && !elements && std::isdigit(static_cast<unsigned char>(line[0])))
            mesh << f[0] << ' ' << f[1] << " 0 " << f[2] << " 0 0 0 0 " << f[3] << ' ' << f[4] << '\n';
        else if (f.size() == 7 && elements && std::isdigit(static_cast<unsigned char>(line[0])))
            mesh << f[0] << ' ' << f[1] << ' ' << f[2] << ' ' << f[3] << ' ' << f[4] << " 0 0 0 0 " << f[5] << ' '
                 << f[6] << " 0 0 0 0\n";
        else
            mesh << line << '\n';
    }
    // A line starting with '-' or '*' does not match and is kept whole, including an element
    // number written negative.
    return mesh.str();
}

class SeriesReadsTheModel : public ::testing::TestWithParam<SameModelCase> {};

TEST_P(SeriesReadsTheModel, AsTheInputReaderDoes) {
    const SameModelCase& c = GetParam();
    TempRun run;
    // The series of the page's unchanged model is the reference, so that every other way of
    // writing the same model must reproduce it byte for byte.
    const fs::path page = model_copy(run, "quench", "page", {});
    ASSERT_EQ(python(run, page, SERIES, "quench.msh series.dat 1 21").exit_status, 0);
    const fs::path dir = model_copy(run, "quench", "quench", c.changes);
    // Further files are written after the changes, so they replace any copied file of the same
    // name (quench.msh in the long-form case).
    for (const auto& [name, contents] : c.files) run.write(dir / name, contents);
    const auto series = python(run, dir, SERIES, "quench.msh series.dat 1 21");
    ASSERT_EQ(series.exit_status, 0) << series.out << series.err;
    // The comparison is on the whole file, so labels, layout and digits must all be the same, not
    // only the values.
    EXPECT_EQ(read_file(dir / "series.dat"), read_file(page / "series.dat"));
}

// The table case "2*1.0" uses a repeat count in place of two values. The millimetre case sets the
// first field of the "1.0 0.0" card to 0.001 and appends E3 to each node's two coordinates, so
// "0.05" becomes "0.05E3".
INSTANTIATE_TEST_SUITE_P(
    Forms, SeriesReadsTheModel,
    ::testing::Values(
        SameModelCase{"CommasTabsAndComments",
                      {{"quench.mod", "\n300 1 1 0 0.001 0 0 1.0\n", "\n300,1,1,0,0.001,0,0,1.0\n* steps\n"},
                       {"quench.mod", "\n0 2.0\n", "\n0\t2.0\n"},
                       {"quench.mod", "\n1 1 1 2 1000.0 20.0\n", "\n1, 1, 1, 2, 1000.0, 20.0\n* the chain\n"},
                       {"quench.msh", "\n1 0 0 0 0 200 1.0\n", "\n* the axis\n1,0,0,0,0,200,1.0\n"}},
                      {}},
        SameModelCase{"PresetsLeftOut", {{"quench.mod", "\n300 1 1 0 0.001 0 0 1.0\n", "\n300 1\n"}}, {}},
        SameModelCase{"RepeatCountsInTheTable",
                      {{"quench.mod", "\n1 2\n0.0 1.0\n1.0E9 1.0\n", "\n2 2\n0.0 2*1.0\n1.0E9 2*1.0\n"}},
                      {}},
        SameModelCase{"TableInItsFile",
                      {{"quench.mod", "\n1 2\n0.0 1.0\n1.0E9 1.0\n", "\n1 2 1\n"}},
                      {{"TimeFunction.dat", "time functions\n* not a comment here\nrows\n0.0 1.0\n1.0E9 1.0\n"}}},
        SameModelCase{"LongFormStartingAtInitialTemp",
                      {},
                      {{"quench.msh", long_form_mesh()}, {"InitialTemp.dat", "200.0\n"}}},
        SameModelCase{"MeshInMillimetres",
                      {{"quench.mod", "\n1.0 0.0\n", "\n0.001 0.0\n"}},
                      {{"quench.msh", std::regex_replace(read_file(SOURCE_DIR / "examples/quench/quench.msh"),
                                                         std::regex(R"(\n(\d+) 0 0 (\S+) (\S+) 200 1\.0)"),
                                                         "\n$1 0 0 $2E3 $3E3 200 1.0")}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A model the series does not cover, and the line that says why.
class SeriesRefuses : public ::testing::TestWithParam<ChangedModel> {};

// A refusal must fail, start with the script's name, fit on exactly one line and leave no
// series.dat behind.
TEST_P(SeriesRefuses, AModelItDoesNotCoverWithOneLine) {
    const ChangedModel& c = GetParam();
    TempRun run;
    const fs::path dir = model_copy(run, "quench", "quench", c.changes);
    const auto series = python(run, dir, SERIES, "quench.msh series.dat 1 21");
    // A non-zero exit alone is not enough; the line below must also name the reason.
    EXPECT_NE(series.exit_status, 0);
    EXPECT_NE(series.err.find(c.refusal), std::string::npos) << series.err;
    EXPECT_EQ(series.err.rfind("cylinder_series.py: ", 0), 0u) << series.err;
    EXPECT_EQ(testsupport::lines_of(series.err).size(), 1u) << series.err;
    EXPECT_FALSE(fs::exists(dir / "series.dat"));
}

// Both texts are the page's own cards, used as anchors by several cases below, so they must stay
// exactly as quench.mod has them.
const std::string CHAIN_CARD = "\n1 1 1 2 1000.0 20.0\n21 42\n";
const std::string TIME_TABLE = "\n1 2\n0.0 1.0\n1.0E9 1.0\n";

// Most cases make one change to the page's model; TwoMaterials needs three changes together (the
// count, a second material card, and an element moved to it) so that the model is still read.
INSTANTIATE_TEST_SUITE_P(
    Models, SeriesRefuses,
    ::testing::Values(
        ChangedModel{"PlaneSection", {{"quench.mod", "\n0 0 0 0 0\n", "\n1 0 0 0 0\n"}},
                     "it is a plane section (card 2.1: IPLANE 1), not an axisymmetric one"},
        ChangedModel{"TimeStepList", {{"quench.mod", "\n0 2.0\n", "\n1 2.0\n2\n2.0 1.0\n"}},
                     "it has a time-step list (card 3.2.1: IDT 1)"},
        ChangedModel{"TwoMaterials",
                     {{"quench.mod", "\n1\nSteel\n", "\n2\nSteel\n"},
                      {"quench.mod", "HLAT(1..3) (no heating, no phase change)\n1 0 45.0 460.0 7800.0 0.0 0.0 0.0\n",
                       "HLAT(1..3)\n1 0 45.0 460.0 7800.0 0.0 0.0 0.0\nCopper\n2 0 390.0 385.0 8900.0 0.0 0.0 0.0\n"},
                      {"quench.msh", "\n20 21 42 41 20 1 0\n", "\n20 21 42 41 20 2 0\n"}},
                     "its elements are of 2 materials, 1, 2 (card 5.3)"},
        ChangedModel{"TemperatureDependentSteel",
                     {{"quench.mod", "\n1 0 45.0 460.0", "\n1 1 45.0 460.0"},
                      {"quench.mod", "\n0 0\n* 10.1", "\n1 2\n0.0 45.0 3.588E6\n500.0 40.0 3.9E6\n* 10.1"}},
                     "material 1 has temperature-dependent properties (card 5.2.2.2: MATFN 1)"},
        ChangedModel{"HeatGeneration", {{"quench.msh", "\n20 21 42 41 20 1 0\n", "\n20 21 42 41 20 1 1\n"}},
                     "element 20 generates heat (card 5.3: IDH 1)"},
        ChangedModel{"ElementHoldingItsNodes", {{"quench.msh", "\n20 21 42 41 20 1 0\n", "\n20 21 42 41 20 1 -1\n"}},
                     "element 20 holds its nodes at time function 1 (card 5.3: IDH -1)"},
        ChangedModel{"CoolingPipe",
                     {{"quench.mod", "pipe fluid sets\n0\n* 9.2.1  pipes\n0\n",
                       "pipe fluid sets\n1\nWater\n1 1.0E-5 4180.0 1000.0 500.0 0.005 0.0157\n"
                       "* 9.2.1  pipes\n1\nPipe\n1 1 1 2\n1 2\n"}},
                     "it has 1 cooling pipe (card 9.2.1)"},
        ChangedModel{"HeldNode", {{"quench.msh", "\n1 0 0 0 0 200 1.0\n", "\n1 1 1 0 0 200 1.0\n"}},
                     "node 1 is held at time function 1 (card 4.3: ID 1, IDF 1)"},
        ChangedModel{"HeatedNode", {{"quench.msh", "\n1 0 0 0 0 200 1.0\n", "\n1 0 1 0 0 200 1.0\n"}},
                     "node 1 receives a heat flow of time function 1 (card 4.3: ID 0, IDF 1)"},
        ChangedModel{"WarmerAxis", {{"quench.msh", "\n1 0 0 0 0 200 1.0\n", "\n1 0 0 0 0 250 1.0\n"}},
                     "its nodes start at different temperatures, node 2 at 200 C and node 1 at 250 C (card 4.3)"},
        ChangedModel{"Tube", {{"quench.mod", "\n1.0 0.0\n", "\n1.0 0.01\n"}},
                     "its section starts at r = 0.01 m, not on the axis: a tube, not a solid cylinder"},
        ChangedModel{"SectionWithAHole", {{"quench.msh", "\n10 11 32 31 10 1 0\n", "\n-10 11 32 31 10 1 0\n"}},
                     "its elements do not fill the rectangle r = 0 to 0.05 m, y = 0 to 0.0025 m"},
        ChangedModel{"NoChain",
                     {{"quench.mod", "chains\n1\nOuter surface: water, h = 1000 W/(m2 K), 20 C\n", "chains\n0\n"},
                      {"quench.mod", CHAIN_CARD, "\n"}},
                     "it has no boundary node chain (card 9.3.1)"},
        ChangedModel{"ChainOfNoNodes", {{"quench.mod", CHAIN_CARD, "\n1 1 1 0 1000.0 20.0\n\n"}},
                     "it has no boundary node chain (card 9.3.1)"},
        ChangedModel{"TwoChains",
                     {{"quench.mod", "chains\n1\n", "chains\n2\n"},
                      {"quench.mod", CHAIN_CARD, CHAIN_CARD + "Bottom\n1 1 1 2 1000.0 20.0\n1 2\n"}},
                     "it has 2 convection chains (card 9.3.1); the series takes one"},
        ChangedModel{"RadiationChain", {{"quench.mod", CHAIN_CARD, "\n-1 1 1 2 5.1E-8 20.0\n21 42\n"}},
                     "chain 1 (Outer surface: water, h = 1000 W/(m2 K), 20 C) is a radiation chain (card 9.3.2.2-1)"},
        ChangedModel{"HeatFluxChain", {{"quench.mod", CHAIN_CARD, "\n0 1 1 2 -1.0E5 0.0\n21 42\n"}},
                     "is a heat flux chain (card 9.3.2.2-1)"},
        ChangedModel{"ChainInside", {{"quench.mod", CHAIN_CARD, "\n1 1 1 2 1000.0 20.0\n1 22\n"}},
                     "chain 1 (Outer surface: water, h = 1000 W/(m2 K), 20 C) leaves the outer surface r = 0.05 m "
                     "at node 1 (r = 0 m)"},
        ChangedModel{"ChainTwiceAlongTheSurface", {{"quench.mod", CHAIN_CARD, "\n1 1 1 3 1000.0 20.0\n21 42 21\n"}},
                     "does not run once along the whole outer surface, y = 0 to 0.0025 m"},
        ChangedModel{"WarmingWater",
                     {{"quench.mod", TIME_TABLE, "\n2 2\n0.0 1.0 1.0\n100.0 1.0 2.0\n"},
                      {"quench.mod", CHAIN_CARD, "\n1 1 2 2 1000.0 20.0\n21 42\n"}},
                     "the fluid temperature of chain 1 (Outer surface: water, h = 1000 W/(m2 K), 20 C) changes "
                     "during the run, from 20 to 40 C (time function 2)"},
        ChangedModel{"FilmGrowingWithTime", {{"quench.mod", CHAIN_CARD, "\n1 0 1 2 1.0 20.0\n21 42\n"}},
                     "the film coefficient of chain 1 (Outer surface: water, h = 1000 W/(m2 K), 20 C) changes "
                     "during the run, from 0 to 602 (time function 0)"},
        ChangedModel{"HistoriesOfIteratedSteps",
                     {{"quench.mod", "\n300 1 1 0 0.001 0 0 1.0\n", "\n300 1 3 0 0.001 0 0 1.0\n"},
                      {"quench.mod", "history interval (steps)\n1\n", "history interval (steps)\n2\n"}},
                     "its histories are written every 2 passes (card 10.1) of steps that may take several "
                     "(card 3.1: MAXITER 3)"},
        ChangedModel{"CardWithAFieldTooMany", {{"quench.mod", "\n0 2.0\n", "\n0 2.0 7\n"}},
                     "cylinder_series.py: quench.mod, line 9: card 3.2.1 has 3 fields, it takes 2"},
        ChangedModel{"ProjectNamingAnotherMesh", {{"quench.prj", "\nquench.msh\n", "\nother.msh\n"}},
                     "cylinder_series.py: no project file (*.prj) beside quench.msh names it as its mesh file"}),
    [](const auto& info) { return std::string(info.param.name); });

// The plate is read with one node argument, 5, and must be refused as a 3D model before anything
// else is checked.
TEST(SeriesRefuses, ThePlatesMeshAsA3DModel) {
    TempRun run;
    const fs::path dir = model_copy(run, "plate", "plate", {});
    const auto series = python(run, dir, SERIES, "plate.msh series.dat 5");
    EXPECT_NE(series.exit_status, 0);
    EXPECT_NE(series.err.find("cylinder_series.py: the series does not cover plate.mod: it is a 3D model"),
              std::string::npos)
        << series.err;
}

// ---- The plate's hand calculation ----------------------------------------------------------

// The plate run as the page has it, or changed; the lumped body its model
// makes, with its step.
struct PlateCase {
    const char* name;
    std::vector<Change> changes;
    // Left as {} for the page's plate; a changed plate gives its body in full.
    tutorial::LumpedPlate body;
    double step;
};
void PrintTo(const PlateCase& c, std::ostream* os) { *os << c.name; }

class PlateHandCalculation : public ::testing::TestWithParam<PlateCase> {};

// No series file is given here, so the plot takes its hand calculation from plate.mod and must say
// that it drew it.
TEST_P(PlateHandCalculation, IsTheLumpedBodyOfTheModel) {
    const PlateCase& c = GetParam();
    TempRun run;
    const fs::path dir = model_copy(run, "plate", "plate", c.changes);
    const auto zolt = zolt_run(run, dir / "plate.prj");
    ASSERT_EQ(zolt.exit_status, 0) << zolt.out << zolt.err;
    const auto plot = python(run, dir, PLOT, "THDIS.DAT history.svg");
    ASSERT_EQ(plot.exit_status, 0) << plot.out << plot.err;
    EXPECT_NE(plot.out.find("hand calculation drawn: plate.mod as a lumped body"), std::string::npos) << plot.out;

    const auto records = histories(dir / "THDIS.DAT");
    const auto printed = tutorial::printed_gaps(plot.out);
    ASSERT_EQ(printed.size(), 2u) << plot.out;
    // The lumped body is evaluated at label minus one step, the same one-step lag the cylinder's
    // series has. For steps of 60 s, label 120 is compared with the body at 60 s.
    const auto gaps = tutorial::largest_gaps(records, [&](int, double label) { return c.body.at(label - c.step); });
    for (const auto& [node, gap] : gaps) {
        EXPECT_NEAR(printed.at(node).gap, gap.gap, 0.0051) << "node " << node;
        EXPECT_EQ(printed.at(node).label, gap.label) << "node " << node;
        // The lumped body holds the run within the steps' lag.
        EXPECT_LT(gap.gap, 0.5) << "node " << node;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Plates, PlateHandCalculation,
    ::testing::Values(
        PlateCase{"ThePages", {}, {}, 60.0},
        // Copper, twice the heat and the film coefficient, warmer air, steps of 30 s.
        PlateCase{"CopperInWarmerAirWithSteps30s",
                  {{"plate.mod", "\n60 1 1 0 0.001 0 0 1.0\n", "\n120 1 1 0 0.001 0 0 1.0\n"},
                   {"plate.mod", "\n0 60.0\n", "\n0 30.0\n"},
                   {"plate.mod", "\n1 0 200.0 900.0 2700.0", "\n1 0 390.0 385.0 8900.0"},
                   {"plate.mod", "\n1000.0 0.0\n", "\n2000.0 0.0\n"},
                   {"plate.mod", "\n10.0 20.0\n", "\n20.0 30.0\n"}},
                  {2000.0, 20.0, 30.0, 20.0, 0.02, 390.0, 385.0 * 8900.0},
                  30.0}),
    [](const auto& info) { return std::string(info.param.name); });

// A run whose model the hand calculation does not cover, or cannot find:
// the plot draws none and says why.
struct NoHandCase {
    const char* name;
    const char* example;
    // `changes` are made before the run; `after_the_run` are made between the run and the plot, so
    // that the history no longer matches the model.
    std::vector<Change> changes, after_the_run;
    const char* reason;
};
void PrintTo(const NoHandCase& c, std::ostream* os) { *os << c.name; }

class PlotWithoutHandCalculation : public ::testing::TestWithParam<NoHandCase> {};

// Unlike a refusal, the plot succeeds and writes its figure, but draws no dashed line and prints
// no gap line.
TEST_P(PlotWithoutHandCalculation, SaysWhy) {
    const NoHandCase& c = GetParam();
    TempRun run;
    const fs::path dir = model_copy(run, c.example, c.example, c.changes);
    const auto zolt = zolt_run(run, dir / (std::string(c.example) + ".prj"));
    ASSERT_EQ(zolt.exit_status, 0) << zolt.out << zolt.err;
    // Here the model no longer matches THDIS.DAT; in TwoProjectFiles a second project file appears
    // beside it.
    make_changes(run, dir, c.after_the_run);
    const auto plot = python(run, dir, PLOT, "THDIS.DAT history.svg");
    ASSERT_EQ(plot.exit_status, 0) << plot.out << plot.err;
    EXPECT_NE(plot.out.find(c.reason), std::string::npos) << plot.out;
    EXPECT_EQ(plot.out.find("at most"), std::string::npos) << plot.out;
    // "stroke-dasharray" marks the hand calculation's line in the figure; none may be drawn.
    EXPECT_EQ(read_file(dir / "history.svg").find("stroke-dasharray"), std::string::npos);
}

// In ModelChangedAfterTheRun, the run writes 61 records of 60 s, and the model changed afterwards
// gives 121 labels of 30 s. TwoProjectFiles writes other.prj from an empty `from`. TheCylinder
// runs the 2D quench example unchanged.
INSTANTIATE_TEST_SUITE_P(
    Models, PlotWithoutHandCalculation,
    ::testing::Values(
        NoHandCase{"RadiationOnTop",
                   "plate",
                   {{"plate.mod", "\n1 1 1 5 4\n", "\n-1 1 1 5 4\n"},
                    {"plate.mod", "\n10.0 20.0\n", "\n5.1E-8 20.0\n"}},
                   {},
                   "no hand calculation drawn for plate.mod: surface group 2 (Top: convection to air, h = 10 "
                   "W/(m2 K), 20 C) is radiation (card 9.3.2.2-1)"},
        NoHandCase{"PoorConductor",
                   "plate",
                   {{"plate.mod", "\n1 0 200.0 900.0 2700.0", "\n1 0 0.1 900.0 2700.0"}},
                   {},
                   "no hand calculation drawn for plate.mod: its Biot number h L / k is 2 (L = V / A = 0.02 m), "
                   "above 0.1: it is no lumped body"},
        NoHandCase{"HeatFluxGrowingWithTime",
                   "plate",
                   {{"plate.mod", "\n0 1 1 6 4\n", "\n0 0 1 6 4\n"}, {"plate.mod", "\n1000.0 0.0\n", "\n0.1 0.0\n"}},
                   {},
                   "the heat flux of surface group 1 (Underside: heat flux 1000 W/m2 into the plate) changes "
                   "during the run"},
        NoHandCase{"NoConvection",
                   "plate",
                   {{"plate.mod", "\n1 1 1 5 4\n", "\n0 1 1 5 4\n"}, {"plate.mod", "\n10.0 20.0\n", "\n-10.0 0.0\n"}},
                   {},
                   "no surface group cools it by convection (card 9.3.1)"},
        NoHandCase{"ModelChangedAfterTheRun",
                   "plate",
                   {},
                   {{"plate.mod", "\n60 1 1 0 0.001 0 0 1.0\n", "\n120 1 1 0 0.001 0 0 1.0\n"},
                    {"plate.mod", "\n0 60.0\n", "\n0 30.0\n"}},
                   "no hand calculation drawn: the labels of THDIS.DAT (60, 120, 180, ..., 3660 (61 records)) are "
                   "not those plate.mod gives (30, 60, 90, ..., 3630 (121 records)): was the model changed after "
                   "the run?"},
        NoHandCase{"TwoProjectFiles",
                   "plate",
                   {},
                   {{"other.prj", "", "* another project\nMesh\nplate.msh\nModel\nplate.mod\nPlots\nplate.plt\n"}},
                   "no hand calculation drawn: 2 project files (*.prj) beside THDIS.DAT"},
        NoHandCase{"TheCylinder",
                   "quench",
                   {},
                   {},
                   "no hand calculation drawn for quench.mod: it is a 2D model, and the lumped body here is a 3D "
                   "model's"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
