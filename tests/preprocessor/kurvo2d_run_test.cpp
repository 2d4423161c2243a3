// Whole runs of the 2D preprocessor KurvoT2i and its earlier builds on the
// plane deck of the test fixture: the solver deck ZOT2IP.DAT and the other
// files of pass 2, the memory modes, the scale record, numbering gaps, the
// switches and counts at their edges, the plot requests and the mesh listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/preprocessor/deck_fixture.h"
#include "tests/support/temp_run.h"

namespace {

namespace fs = std::filesystem;
using kurvotest::TestDeck;
using testsupport::lines_of;
using testsupport::read_file;
using testsupport::read_status;
using testsupport::RunResult;
using testsupport::TempRun;

// Inputs for one run of run_kurvo2d. Tests fill only the fields they need through designated
// initializers; the rest keep the defaults shown, and an empty string stands for the case named in
// its field comment.
struct Setting {
    std::string memory = "0 0 1";  // Kurvo\Kurvo_T2.dat
    std::string debug_card{};      // DEBUG\Kurvo_T2.dat, none when empty
    std::string program = "KurvoT2i";
    std::string dimensions{};      // KEYDIM.TMP, the deck's counts when empty
    std::string group11{};         // plot requests before the end of group 11
    std::string group12{};         // records after group 11, before its closing record
};

// Lays out a whole run and starts the built program with the working and home directories of
// `run`. The settings files go to the data directory and KEYDIM.TMP and MESSAGE.TMP to the working
// directory. The deck is written before any splicing, because the splice reads MESSAGE.TMP back
// and writes it again.
RunResult run_kurvo2d(TempRun& run, const TestDeck& deck, const Setting& setting = {}) {
    run.write(run.data_dir() / "Kurvo" / "Kurvo_T2.dat", setting.memory + "\n");
    run.write(run.data_dir() / "MANUAL.DAT", "0\n");  // the error dialog writes MESSAGE.INP
    kurvotest::write_plot_settings(run.data_dir());
    if (!setting.debug_card.empty())
        run.write(run.data_dir() / "DEBUG" / "Kurvo_T2.dat", setting.debug_card + "\n");
    // Some tests pass their own dimension text to give the model more room than the deck's own
    // counts.
    run.write("KEYDIM.TMP", setting.dimensions.empty() ? deck.dimension_file() : setting.dimensions);
    deck.write_deck("MESSAGE.TMP");
    // Skipped entirely when neither group is given, so MESSAGE.TMP stays exactly as the fixture
    // wrote it.
    if (!setting.group11.empty() || !setting.group12.empty()) {
        // The fixture closes groups 11 and 12 at once; put the given records in.
        std::vector<std::string> records = lines_of(read_file(run.work() / "MESSAGE.TMP"));
        // This goes in before the last two records. group11 is inserted first, so the later end -
        // 1 still lands after it: [.., A, B] becomes [.., g11, A, B] and then [.., g11, A, g12,
        // B].
        if (!setting.group11.empty()) records.insert(records.end() - 2, setting.group11);
        // A value holding newlines goes in as one element. After the join it still becomes several
        // records, which is how the 30005-record test passes them.
        if (!setting.group12.empty()) records.insert(records.end() - 1, setting.group12);
        // Each record gets its own trailing newline, including the last one, as the fixture's file
        // had.
        std::string text;
        for (const std::string& record : records) text += record + "\n";
        run.write("MESSAGE.TMP", text);
    }
    return testsupport::run_program(setting.program, run.work(), run.home());
}

// Reads a file of the working directory and splits it into lines. A file that was never written
// gives whatever read_file returns for it.
std::vector<std::string> work_lines(const TempRun& run, const std::string& file) {
    return lines_of(read_file(run.work() / file));
}

// The lines of `lines` from the one equal to `first` on, `count` of them.
std::vector<std::string> lines_from(const std::vector<std::string>& lines, const std::string& first,
                                    std::size_t count) {
    // Only the first line equal to `first` counts, so a repeated line always anchors at its
    // earliest copy.
    const auto at = std::find(lines.begin(), lines.end(), first);
    // On a miss, a single marker line is returned instead of an empty vector. The EXPECT_EQ that
    // follows then prints which anchor was missing.
    if (at == lines.end()) return {"<" + first + "> not found"};
    // The count is clipped to the lines left. For example, an anchor at index 8 of 10 lines with
    // count 5 gives 2 lines and does not read past the end.
    return {at, at + static_cast<std::ptrdiff_t>(std::min<std::size_t>(count, lines.end() - at))};
}

TEST(Kurvo2DRun, PlaneDeckGivesTheSolverDeckAndFilesOfPassTwo) {
    TempRun run;
    // KURVO.DAT starts at 1, so reading 0 afterwards shows that this run wrote the status.
    run.write(run.data_dir() / "KURVO.DAT", "1\n");
    TestDeck deck = TestDeck::plane();
    deck.card21 = {1, 0, 0, 1, 0};  // IPLANE 1
    const RunResult result = run_kurvo2d(run, deck, {.debug_card = "1 99 1"});
    ASSERT_EQ(result.exit_status, 0) << result.out << result.err;
    EXPECT_EQ(read_status(run.data_dir() / "KURVO.DAT"), 0);
    // The exact line breaks are part of the check. KurvoT2 writes a shorter wait line, which the
    // memory-mode test looks for.
    EXPECT_NE(result.out.find("\n Program is running ... \n Please wait ...  .....\n"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("END OF KURVO"), std::string::npos);

    // The input numbering kept (third value of the debug card): no JNT.
    const std::vector<std::string> deck_lines = work_lines(run, "ZOT2IP.DAT");
    // The first 19 records of the solver deck, compared line by line, so a failure reports the
    // index of the first differing record.
    const std::vector<std::string> head{
        "Two squares with a cooling pipe                             ",
        "    1     6     2     0     0     1",
        "   11     1     1     1",
        " 0.10000E-02     1     1  0.10000E+01",
        "    1",
        " 0.10000E+01 0.50000E+01",
        "    2",
        "    3     5",
        "    1     2     0     3     3",
        "    1     2     3",
        "    1     2     1     2",
        "    1     1  0.10000E+01  0.50000E+00",
        " 0.00000E+00",
        "    2",
        "  0.100000E+01  0.200000E+01",
        "    2     3     1",
        "      1      2",
        "      3      4      5",
        "    1     0     0  0.00000E+00  0.00000E+00  0.20000E+02  0.00000E+00",
    };
    // Without this guard the loop below would index past a short deck.
    ASSERT_GE(deck_lines.size(), head.size());
    for (std::size_t k = 0; k < head.size(); ++k) EXPECT_EQ(deck_lines[k], head[k]) << k;
    // Records 19 to 23 fall between `head` and `rest` and are not compared here. From record 24
    // on, everything to the end of the deck must match.
    const std::vector<std::string> rest(deck_lines.begin() + 24, deck_lines.end());
    const std::vector<std::string> expected_rest{
        "    1     1     2     5     4     1     0",
        "    2     2     3     6     5     1     0",
        "    1     0  0.25000E+01  0.24000E+04  0.10000E+01  0.00000E+00  0.00000E+00  0.00000E+00",
        "    1  0.10000E+01  0.41800E+01  0.10000E+04  0.60000E+00  0.20000E-01  0.70000E+01",
        " 0.00000E+00  0.20000E+02",
        " 0.10000E+02  0.30000E+02",
        " 0.00000E+00  0.20000E+01  0.21000E+07",
        " 0.10000E+03  0.25000E+01  0.23000E+07",
        "    1     1     0     3  0.10000E+01",
        "      1      2      3",
        "    1     1     0     0  0.10000E+01",
        "",
        "    1     1     0     3  0.10000E+02  0.10000E+01",
        "      1      2      3",
        "    1     1     0     0  0.10000E+01  0.10000E+01",
        "",
        " 0.50000E+00",
        " 0.10000E+01",
        " 0.20000E+01",
    };
    EXPECT_EQ(rest, expected_rest);

    // ELTYPE.DAT holds one line per element: " 1" for each of the two active elements. The gap
    // test shows "-1" for elements that are absent or inactive.
    EXPECT_EQ(work_lines(run, "ELTYPE.DAT"), (std::vector<std::string>{" 1", " 1"}));
    // The count of times comes first, then one time per line.
    EXPECT_EQ(work_lines(run, "TimeList.Dat"), (std::vector<std::string>{"    2", "  1.00000E+00", "  2.00000E+00"}));
    EXPECT_EQ(work_lines(run, "PLT3DI.DAT"),
              (std::vector<std::string>{"    1     6     2     0     0     1     0     0     1     1     3     2"}));
    // Only the size and four of the ten lines are pinned down; the others may change without
    // failing this test.
    const std::vector<std::string> xy = work_lines(run, "PLTXYI.DAT");
    ASSERT_EQ(xy.size(), 10u);
    EXPECT_EQ(xy[0], "    1     1     1");
    EXPECT_EQ(xy[1], "    2     6     0     0     0     0");
    EXPECT_EQ(xy[2], "   11     1");
    EXPECT_EQ(xy[6], "      3      4      5");

    const std::vector<std::string> listing = work_lines(run, "MeshFile.Mes");
    // The listing gives the count line, then the node table with ID, IDF and the unscaled
    // coordinates, then the element table. Two "     0" lines close it.
    const std::vector<std::string> expected_listing{
        "Two squares with a cooling pipe                             ",
        "  NUMNP   NCONT   NBEAM   NTRUSS  ",
        "     6       2       0       0",
        "     NODAL COORDINATES ",
        "   NODE   ID  IDF            XC            YC             T            CF ",
        "      1    0    0  0.000000E+00  0.000000E+00  0.200000E+02  0.000000E+00",
        "      2    0    0  0.100000E+01  0.000000E+00  0.200000E+02  0.000000E+00",
        "      3    0    0  0.200000E+01  0.000000E+00  0.200000E+02  0.000000E+00",
        "      4    0    0  0.000000E+00  0.100000E+01  0.200000E+02  0.000000E+00",
        "      5    0    0  0.100000E+01  0.100000E+01  0.200000E+02  0.000000E+00",
        "      6    0    0  0.200000E+01  0.100000E+01  0.200000E+02  0.000000E+00",
        "    ELEMENT INDEX ",
        "    NEL      I      J      K      L MATNO IDH",
        "      1      1      2      5      4    1    0",
        "      2      2      3      6      5    1    0",
        "     0",
        "     0",
    };
    EXPECT_EQ(listing, expected_listing);
    // The plot file goes to the project directory, not the working one. A mesh-only run leaves it
    // out.
    EXPECT_TRUE(fs::exists(run.project() / "Plot2d.dat"));
}

// Every file of the working and project directories, by name.
std::vector<std::pair<std::string, std::string>> written_files(const TempRun& run) {
    // Pairs of name and contents, so files compare by contents as well as by name. The trace
    // Kurvo_T2.deb is skipped because its checkpoints differ between memory modes.
    std::vector<std::pair<std::string, std::string>> files;
    for (const fs::path& dir : {run.work(), run.project()})
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file() && entry.path().filename() != "Kurvo_T2.deb")
                files.emplace_back(entry.path().filename().string(), read_file(entry.path()));
    // Sorting removes any dependence on the order of directory iteration, so equal runs compare
    // equal.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(Kurvo2DRun, MemoryModesAndEarlierBuildsGiveTheSameFiles) {
    // The dimension file allows more nodes than the deck's largest number, so
    // mode 0 creates ID and IDF again over fewer nodes.
    const TestDeck deck = TestDeck::plane();
    // The deck's own dimension file with NUMNP raised from 6 to 9 in the record that begins with
    // NUMNP and NCONT.
    std::string dims = deck.dimension_file();
    // If the pattern were not found, find returns npos and replace throws std::out_of_range, so a
    // changed fixture makes the test fail.
    dims.replace(dims.find("\n6 2 "), 5, "\n9 2 ");
    struct Case {
        Setting setting;
        // The IDMAL value each case must print on the console.
        std::string idmal;
    };
    // Four cases. Memory mode 1 and mode 0 through KurvoT2i, KurvoT2w with first value 0, and
    // KurvoT2 with default settings and no debug card. The first case's files become the reference
    // for the other three.
    const std::vector<Case> cases{
        {{.memory = "5 5 1", .debug_card = "2 99"}, "1"},
        {{.memory = "5 5 0", .debug_card = "2 99"}, "0"},
        {{.memory = "0 5 5", .debug_card = "2 99", .program = "KurvoT2w"}, "0"},
        {{.program = "KurvoT2"}, "1"},
    };
    std::vector<std::pair<std::string, std::string>> first;
    // Each case is taken by value so its copy can take the shared dimension text.
    for (Case c : cases) {
        TempRun run;
        c.setting.dimensions = dims;
        const RunResult result = run_kurvo2d(run, deck, c.setting);
        ASSERT_EQ(result.exit_status, 0) << c.setting.program << c.setting.memory << result.out << result.err;
        EXPECT_NE(result.out.find(" IDMAL =   " + c.idmal + "\n"), std::string::npos) << result.out;
        EXPECT_EQ(read_status(run.data_dir() / "KURVO.DAT"), 0);
        const std::string trace = read_file(run.work() / "Kurvo_T2.deb");
        // In mode 0 the arrays are released and created again, so its trace has checkpoint 0.31
        // but neither 0.34 nor 20.10.
        if (c.setting.memory == "5 5 0") {
            EXPECT_NE(trace.find("Pass   0.31"), std::string::npos) << trace;
            EXPECT_EQ(trace.find("Pass   0.34"), std::string::npos) << trace;
            EXPECT_EQ(trace.find("Pass  20.10"), std::string::npos) << trace;
        }
        // KurvoT2w passes both checkpoints that mode 0 of KurvoT2i skips.
        if (c.setting.program == "KurvoT2w") {
            EXPECT_NE(trace.find("Pass   0.34"), std::string::npos) << trace;
            EXPECT_NE(trace.find("Pass  20.10"), std::string::npos) << trace;
        }
        if (c.setting.program == "KurvoT2") {
            EXPECT_NE(result.out.find("\n Please wait ...  \n"), std::string::npos) << result.out;
        }
        // Every case must write byte for byte the same files as the first one, whatever its build
        // or memory mode.
        const auto files = written_files(run);
        if (first.empty()) {
            first = files;
        } else {
            EXPECT_EQ(files, first) << c.setting.program << " " << c.setting.memory;
        }
    }
}

TEST(Kurvo2DRun, ScaleOffsetAndGapsInTheNumbering) {
    TempRun run;
    TestDeck deck = TestDeck::plane();
    // The expected coordinates are (x + 1.5) * 2 and y * 2. Node 2 at x 1 becomes 5, and the
    // second card of node 7 at (1, 3) becomes (5, 6).
    deck.scale = 2.0f;
    deck.x_offset = 1.5f;
    // Node cards 1, 2, 3, 7, 5, 6 and 7 again: node 4 is given by none, the
    // last card for 7 replaces the first; node 7 stands where 4 was.
    deck.nodes[3] = {7, 1, 0, 9.0f, 9.0f, 0.0f, 9.0f, 9.0f};
    deck.nodes.push_back({7, 0, 0, 1.0f, 3.0f, 0.0f, 20.0f, 1.0f});
    // Element 1 now takes node 7 where it took node 4.
    deck.elements[0].slots = {1, 2, 5, 7, 0, 0, 0, 0, 1, 0};
    deck.elements.push_back({-5, {2, 3, 6, 0, 0, 0, 0, 0, 1, 0}});  // inactive; 3 and 4 absent
    deck.elements.push_back({2, {2, 3, 6, 5, 0, 0, 0, 0, 1, 1}});    // replaces the first element 2
    // The history nodes refer to node 7 and to node 3.
    deck.node_history = {7, 3};
    std::string dims = deck.dimension_file();
    // NCONT is raised from 4 to 5 so element number 5 fits the element table. NUMNP stays 7.
    dims.replace(dims.find("\n7 4 "), 5, "\n7 5 ");  // room for element 5
    const RunResult result = run_kurvo2d(run, deck, {.debug_card = "1 99 1", .dimensions = dims});
    ASSERT_EQ(result.exit_status, 0) << result.out << result.err;

    const std::vector<std::string> d = work_lines(run, "ZOT2IP.DAT");
    // NUMNP 7 and NCONT 5 come from the dimension file, not from how many cards the deck has.
    EXPECT_EQ(d[1], "    0     7     5     0     0     1");
    EXPECT_EQ(d[12], " 0.00000E+00");  // the offset is in the coordinates
    // Node 4 has no card, so it is written with code 1 and zeros everywhere. Node 7 carries the
    // values of its last card, with CF 1.
    EXPECT_EQ(lines_from(d, "    1     0     0  0.30000E+01  0.00000E+00  0.20000E+02  0.00000E+00", 7),
              (std::vector<std::string>{
                  "    1     0     0  0.30000E+01  0.00000E+00  0.20000E+02  0.00000E+00",
                  "    2     0     0  0.50000E+01  0.00000E+00  0.20000E+02  0.00000E+00",
                  "    3     0     0  0.70000E+01  0.00000E+00  0.20000E+02  0.00000E+00",
                  "    4     1     0  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00",
                  "    5     0     0  0.50000E+01  0.20000E+01  0.20000E+02  0.00000E+00",
                  "    6     0     0  0.70000E+01  0.20000E+01  0.20000E+02  0.00000E+00",
                  "    7     0     0  0.50000E+01  0.60000E+01  0.20000E+02  0.10000E+01",
              }));
    // Element 2 comes from its last card, IDH 1 included. Elements 3 and 4 have no card and
    // element 5 is inactive: all three are written negative with zeros.
    EXPECT_EQ(lines_from(d, "    1     1     2     5     7     1     0", 5),
              (std::vector<std::string>{
                  "    1     1     2     5     7     1     0",
                  "    2     2     3     6     5     1     1",
                  "   -3     0     0     0     0     0     0",
                  "   -4     0     0     0     0     0     0",
                  "   -5     0     0     0     0     0     0",
              }));
    // The -1 lines match the three negative element rows above.
    EXPECT_EQ(work_lines(run, "ELTYPE.DAT"), (std::vector<std::string>{" 1", " 1", "-1", "-1", "-1"}));
    const std::vector<std::string> listing = work_lines(run, "MeshFile.Mes");
    // The listing counts follow the dimension file too: 7 nodes and 5 elements.
    EXPECT_EQ(listing[2], "     7       5       0       0");
    // Five header lines come first, so node n stands at index n + 4. Node 4 is at 8 and node 7 at
    // 11.
    EXPECT_EQ(listing[8], "      4    1    0  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00");
    EXPECT_EQ(listing[11], "      7    0    0  0.500000E+01  0.600000E+01  0.200000E+02  0.100000E+01");
    EXPECT_EQ(lines_from(listing, "    NEL      I      J      K      L MATNO IDH", 7),
              (std::vector<std::string>{
                  "    NEL      I      J      K      L MATNO IDH",
                  "      1      1      2      5      7    1    0",
                  "      2      2      3      6      5    1    1",
                  "     -3      0      0      0      0    0    0",
                  "     -4      0      0      0      0    0    0",
                  "     -5      0      0      0      0    0    0",
                  "     0",
              }));
}

TEST(Kurvo2DRun, NegativeRangeSwitchAndNoElements) {
    TempRun run;
    TestDeck deck = TestDeck::plane();
    // The existing comment says no range records are written. The record that follows IRANGE in
    // d[3] is then the pipe control record itself.
    deck.IRANGE = -1;   // no range records in the deck, none in the solver deck
    deck.INODCK = 0;
    deck.element_count = 0;
    deck.elements.clear();
    deck.element_history.clear();
    const RunResult result = run_kurvo2d(run, deck);
    ASSERT_EQ(result.exit_status, 0) << result.out << result.err;
    const std::vector<std::string> d = work_lines(run, "ZOT2IP.DAT");
    // Columns 6 to 17 hold the second and third fields: NUMNP 6 and an element count of 0.
    EXPECT_EQ(d[1].substr(6, 12), "    6     0 ");
    EXPECT_EQ(d[3], " 0.10000E-02    -1     0  0.10000E+01");
    EXPECT_EQ(d[4], "    1     2     0     3     3");  // PIPE_CTL follows at once
    EXPECT_EQ(d[5], "    0     2     3");               // BOUND_CTL: no materials
    // With no elements the file exists but is empty.
    EXPECT_EQ(work_lines(run, "ELTYPE.DAT"), std::vector<std::string>{});
    const std::vector<std::string> listing = work_lines(run, "MeshFile.Mes");
    // Five header lines, six node lines and the two closing "     0" lines. The element table with
    // its two headers is left out altogether.
    ASSERT_EQ(listing.size(), 5u + 6u + 2u);
    EXPECT_EQ(listing[2], "     6       0       0       0");
    EXPECT_EQ(listing[11], "     0");
}

TEST(Kurvo2DRun, WideNumbersAndLongChains) {
    TempRun run;
    TestDeck deck = TestDeck::plane();
    // The inactive element number -10000 needs seven columns. The test checks below that the row
    // is still written.
    deck.elements.push_back({-10000, {1, 2, 5, 0, 0, 0, 0, 0, 1, 0}});
    deck.NSTEP = 99999;  // NSTEP + 1 is widened too
    std::vector<std::int32_t> eleven;
    // Eleven chain nodes cycling through 1 to 6: 1,2,3,4,5,6,1,2,3,4,5.
    for (int k = 0; k < 11; ++k) eleven.push_back(1 + k % 6);
    deck.chains[0].nodes = eleven;
    std::string dims = deck.dimension_file();
    // Three element cards become an NCONT of 10000, so that element -10000 fits its table.
    dims.replace(dims.find("\n6 3 "), 5, "\n6 10000 ");
    const RunResult result = run_kurvo2d(run, deck, {.debug_card = "1 99 1", .dimensions = dims});
    ASSERT_EQ(result.exit_status, 0) << result.out << result.err;
    const std::vector<std::string> d = work_lines(run, "ZOT2IP.DAT");
    // NSTEP + 1 = 100000 takes seven columns where four-digit values take five.
    EXPECT_EQ(d[2], " 100000     1     1     1");
    EXPECT_EQ(d[9], "    1     2    11");  // BOUND_CTL: NMAT, NCONV, MAXNODC
    const auto last = std::find(d.begin(), d.end(), " -10000     0     0     0     0     0     0");
    EXPECT_NE(last, d.end());
    // Chain nodes are written ten to a record, so eleven nodes take one full record and a record
    // holding the last node, 5.
    EXPECT_EQ(lines_from(d, "    1     1     0    11  0.10000E+02  0.10000E+01", 3),
              (std::vector<std::string>{"    1     1     0    11  0.10000E+02  0.10000E+01",
                                        "      1      2      3      4      5      6      1      2      3      4",
                                        "      5"}));
    EXPECT_EQ(work_lines(run, "PLTXYI.DAT")[2], " 100000     1");
    // One ELTYPE line for each of the 10000 element slots, although the deck has only three
    // element cards.
    EXPECT_EQ(work_lines(run, "ELTYPE.DAT").size(), 10000u);
}

// One chain of 1001 nodes beside 300 of two: the chain table (1001 x 301
// slots, 1.2 MB) is far longer than the values the card deck lists, and
// the model is sound.  Both the preprocessor and the solver take it.
TEST(Kurvo2DRun, OneLongChainBesideManyShortOnesRunsToTheSolver) {
    TempRun run;
    run.write(run.data_dir() / "KURVO.DAT", "1\n");
    // By the file comment, 1000 and 300 give one chain of 1001 nodes and 300 chains of two.
    const TestDeck deck = TestDeck::long_strip(1000, 300);
    const RunResult result = run_kurvo2d(run, deck);
    ASSERT_EQ(result.exit_status, 0) << result.out << result.err;
    EXPECT_EQ(read_status(run.data_dir() / "KURVO.DAT"), 0);
    const std::vector<std::string> d = work_lines(run, "ZOT2IP.DAT");
    // NCONV 301 counts the long chain with the 300 short ones. MAXNODC 1001 is the longest chain,
    // which sets the width of the chain table.
    EXPECT_EQ(d[9], "    1   301  1001");  // BOUND_CTL: NMAT, NCONV, MAXNODC

    // The solver's status starts at 1, so a 0 shows the solver itself finished well.
    run.write(run.data_dir() / "ZOLTMS.DAT", "1\n");
    const RunResult solver = testsupport::run_program("ZoltT2i", run.work(), run.home());
    EXPECT_EQ(solver.exit_status, 0) << solver.out << solver.err;
    // On failure the message prints the front-end text, which names the solver's fault.
    EXPECT_EQ(read_status(run.data_dir() / "ZOLTMS.DAT"), 0) << read_file(run.work() / "MESSAGE.INP");
}

// What stays with the elements: an inactive element's material is not
// looked at, and a negative IDH is passed on as the element card gives it.
TEST(Kurvo2DRun, InactiveElementsAndNegativeHeatFunctionsPassAsGiven) {
    TempRun run;
    TestDeck deck = TestDeck::plane();
    // The heat function of element 1 becomes -3 and must reach the solver deck unchanged.
    deck.elements[0].slots[9] = -3;
    // An inactive element with material 7 and IDH 9, both beyond the deck's tables. The run must
    // still succeed, and the row is written as zeros.
    deck.elements.push_back({-3, {1, 2, 5, 4, 0, 0, 0, 0, 7, 9}});
    const RunResult result = run_kurvo2d(run, deck, {.debug_card = "1 99 1"});  // input numbering kept
    ASSERT_EQ(result.exit_status, 0) << result.out << result.err;
    const std::vector<std::string> d = work_lines(run, "ZOT2IP.DAT");
    EXPECT_EQ(lines_from(d, "    1     1     2     5     4     1    -3", 3),
              (std::vector<std::string>{"    1     1     2     5     4     1    -3",
                                        "    2     2     3     6     5     1     0",
                                        "   -3     0     0     0     0     0     0"}));
}

TEST(Kurvo2DRun, UnknownPlotTypeEndsAfterTheCompleteDeck) {
    TempRun normal;
    const TestDeck deck = TestDeck::plane();
    // A run without extra plot records gives the complete deck that the failing run must reproduce
    // exactly.
    ASSERT_EQ(run_kurvo2d(normal, deck).exit_status, 0);
    const std::string complete = read_file(normal.work() / "ZOT2IP.DAT");

    TempRun run;
    // Plot type 3 goes in as the one plot request of group 11.
    const RunResult result = run_kurvo2d(run, deck, {.group11 = "    3"});
    EXPECT_EQ(result.exit_status, 100) << result.out << result.err;
    EXPECT_EQ(read_status(run.data_dir() / "KURVO.DAT"), 1);
    // The failing run leaves the whole solver deck with the error text appended. That text is
    // padded by the formatted write of the value 3.
    EXPECT_EQ(read_file(run.work() / "ZOT2IP.DAT"), complete + " ************ ERROR IN THE USER INPUT *************\n"
                                                              "  NPTYPE =           3  IS NOT AVAILABLE\n");
    // The run stops before either plot file is opened, so neither file exists.
    EXPECT_FALSE(fs::exists(run.work() / "PLT3DI.DAT"));
    EXPECT_FALSE(fs::exists(run.work() / "PLTXYI.DAT"));
}

TEST(Kurvo2DRun, XyPlotFileTakesTheFirst30000Records) {
    TempRun run;
    std::string group12;
    // 30005 record numbers, one per line, spliced before the closing record of group 12.
    for (int k = 1; k <= 30005; ++k) group12 += (k > 1 ? "\n" : "") + std::to_string(k);
    const RunResult result = run_kurvo2d(run, TestDeck::plane(), {.group12 = group12});
    ASSERT_EQ(result.exit_status, 0) << result.out << result.err;
    const std::vector<std::string> xy = work_lines(run, "PLTXYI.DAT");
    // Nine leading lines are followed by records 1 to 30000; the last five requests are dropped.
    ASSERT_EQ(xy.size(), 9u + 30000u);
    // Each record is padded to 126 columns: "1" plus 125 blanks, and "30000" plus 121 blanks.
    EXPECT_EQ(xy[9], "1" + std::string(125, ' '));
    EXPECT_EQ(xy.back(), "30000" + std::string(121, ' '));
}

TEST(Kurvo2DRun, MeshOnlyRunEndsWithStatusTwoAndLeavesTheEarlierDeck) {
    TempRun run;
    // Earlier outputs that a mesh-only run must leave untouched.
    run.write("ZOT2IP.DAT", "earlier solver deck\n");
    run.write("MeshFile.Mes", "earlier listing\n");
    run.write(run.data_dir() / "KURVO.DAT", "0\n");
    TestDeck deck = TestDeck::plane();
    deck.card21[2] = 2;  // IBATCH: the mesh listing only
    const RunResult result = run_kurvo2d(run, deck);
    // Exit status 1 and KURVO.DAT status 2 mark a mesh-only run that ended well. The final-close
    // test relies on these two values.
    EXPECT_EQ(result.exit_status, 1) << result.out << result.err;
    EXPECT_EQ(read_status(run.data_dir() / "KURVO.DAT"), 2);
    EXPECT_EQ(read_file(run.work() / "ZOT2IP.DAT"), "earlier solver deck\n");
    EXPECT_EQ(read_file(run.work() / "MeshFile.Mes"), "earlier listing\n");
    const std::vector<std::string> listing = work_lines(run, "PlotMesh.Mes");
    // Five header lines, six nodes, the two element headers with two elements, and the two closing
    // lines.
    ASSERT_EQ(listing.size(), 5u + 6u + 2u + 2u + 2u);
    EXPECT_EQ(listing[4], "   NODE   ID  IDF            XC            YC             T            CF ");
    // ELTYPE.DAT and TimeList.Dat are still written, while the solver deck and Plot2d.dat are not.
    EXPECT_EQ(read_file(run.work() / "ELTYPE.DAT"), "");
    EXPECT_TRUE(fs::exists(run.work() / "TimeList.Dat"));
    EXPECT_FALSE(fs::exists(run.project() / "Plot2d.dat"));
    EXPECT_EQ(result.out.find("END OF KURVO"), std::string::npos);
}

}  // namespace
