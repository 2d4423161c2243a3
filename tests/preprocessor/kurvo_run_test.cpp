// Whole runs of the 3D preprocessor: settings, dimension file, card deck,
// status files, the debug card check and the errors of the card deck; the
// checks of the card deck both editions share run in the 2D one too.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/preprocessor/deck_fixture.h"
#include "tests/support/temp_run.h"

namespace {

namespace fs = std::filesystem;
using kurvotest::TestDeck;
using testsupport::lines_of;
using testsupport::read_file;
using testsupport::RunResult;
using testsupport::TempRun;

using testsupport::read_status;

// Inputs for one 3D run. By default there is no debug card and the values of "0 0 1" are used.
struct Setting {
    std::string memory = "0 0 1";  // Kurvo\Kurvo_T3.dat
    std::string manual = "0";      // MANUAL.DAT
    std::string debug_card;        // DEBUG\Kurvo_T3.dat, none when empty
};

Setting memory_setting(const std::string& memory, const std::string& manual = "0") {
    Setting setting;
    setting.memory = memory;
    setting.manual = manual;
    return setting;
}

RunResult run_kurvo(TempRun& run, const TestDeck& deck, const Setting& setting = {},
                    const std::string& program = "KurvoT3i", const std::string& dimensions = {}) {
    run.write(run.data_dir() / "Kurvo" / "Kurvo_T3.dat", setting.memory + "\n");
    run.write(run.data_dir() / "MANUAL.DAT", setting.manual + "\n");
    kurvotest::write_plot_settings(run.data_dir());
    if (!setting.debug_card.empty()) run.write(run.data_dir() / "DEBUG" / "Kurvo_T3.dat", setting.debug_card + "\n");
    // Tests that spoil a number pass the dimension file of the unspoilt deck, so only the spoilt
    // value is out of range.
    run.write("KEYDIM.TMP", dimensions.empty() ? deck.dimension_file() : dimensions);
    deck.write_deck("MESSAGE.TMP");
    return testsupport::run_program(program, run.work(), run.home());
}

TEST(KurvoRun, NormalRunEndsWithStatusZero) {
    TempRun run;
    // KURVO.DAT starts at 1, so reading 0 afterwards proves the run reset it.
    run.write(run.data_dir() / "KURVO.DAT", "1\n");
    const RunResult result = run_kurvo(run, TestDeck{});
    EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
    EXPECT_NE(result.out.find(" Program is running ... "), std::string::npos);
    EXPECT_NE(result.out.find(" IDMAL =   1\n"), std::string::npos);
    EXPECT_NE(result.out.find("END OF KURVO"), std::string::npos);
    EXPECT_EQ(read_status(run.data_dir() / "KURVO.DAT"), 0);
    // Without a debug card no trace file is written.
    EXPECT_FALSE(fs::exists(run.work() / "Kurvo_T3.deb"));
}

TEST(KurvoRun, EarlierBuildsRunTheSameDeck) {
    for (const std::string program : {"KurvoT3w", "KurvoT3"}) {
        TempRun run;
        // KurvoT3w takes the memory mode from the first value.
        const RunResult result = run_kurvo(run, TestDeck{}, memory_setting("0 1 1"), program);
        EXPECT_EQ(result.exit_status, 0) << program << result.out << result.err;
        EXPECT_NE(result.out.find(" IDMAL =   " + std::string(program == "KurvoT3" ? "1" : "0")),
                  std::string::npos)
            << program << result.out;
        EXPECT_EQ(read_status(run.data_dir() / "KURVO.DAT"), 0) << program;
    }
}

// KurvoT3 renumbers only on request (card 2.1, field 2); without it the
// bandwidth figures are this run's: the input numbering's band, before and
// after alike, never a previous run's.
TEST(KurvoRun, WithoutTheRenumberingKurvoT3WritesTheInputBand) {
    TempRun run;
    // The preset values 99 and 77 can only turn into 11 if this run writes both files.
    run.write(run.data_dir() / "KURVO_L1.DAT", " 99\n");
    run.write(run.data_dir() / "KURVO_L2.DAT", " 77\n");
    TestDeck deck;
    // Field 2 of card 2.1 set to 0: no renumbering request.
    deck.card21[1] = 0;
    const RunResult result = run_kurvo(run, deck, {}, "KurvoT3");
    ASSERT_EQ(result.exit_status, 0) << result.out << result.err;
    // Elements 1 to 11 and 2 to 12: a difference of 10.
    EXPECT_EQ(read_status(run.data_dir() / "KURVO_L1.DAT"), 11);
    EXPECT_EQ(read_status(run.data_dir() / "KURVO_L2.DAT"), 11);
}

// A fault of the file layer (here UNIT.DAT gone from the data directory)
// ends the run with status 1 and tells the front end the fault in
// MESSAGE.INP, naming the file.
TEST(KurvoRun, AFileFaultReachesTheFrontEnd) {
    TempRun run;
    run.write(run.data_dir() / "Kurvo" / "Kurvo_T3.dat", "0 0 1\n");
    run.write(run.data_dir() / "MANUAL.DAT", "0\n");
    kurvotest::write_plot_settings(run.data_dir());
    // Only UNIT.DAT is removed; the rest of the run is laid out as usual.
    fs::remove(run.data_dir() / "UNIT.DAT");
    const TestDeck deck;
    run.write("KEYDIM.TMP", deck.dimension_file());
    deck.write_deck("MESSAGE.TMP");
    const RunResult result = testsupport::run_program("KurvoT3i", run.work(), run.home());
    // Exit status 2 marks the file layer's error path. Card deck errors end with 100 instead.
    EXPECT_EQ(result.exit_status, 2) << result.out << result.err;
    EXPECT_EQ(read_status(run.data_dir() / "KURVO.DAT"), 1);
    const std::vector<std::string> shown = lines_of(read_file(run.work() / "MESSAGE.INP"));
    ASSERT_EQ(shown.size(), 9u) << result.err;
    const int count = std::stoi(shown[0]);
    ASSERT_GE(count, 2);
    EXPECT_EQ(shown[1].substr(0, 24), " FILE ERROR: RUN STOPPED");
    // The fault, cut into lines of 59 columns after a blank.
    std::string fault;
    // Column 0 of each line is a blank, so substr(1, 59) takes the text back, and joining the
    // pieces restores the fault message.
    for (int k = 2; k <= count; ++k) fault += shown[static_cast<std::size_t>(k)].substr(1, 59);
    EXPECT_EQ(fault.substr(0, 19), "*** File error on c");
    // The data file is named by its path on the front end's drive.
    EXPECT_NE(fault.find("C:\\ZOLT\\QV\\QVDATA\\UNIT.DAT"), std::string::npos) << fault;
}

// Every file of the working directory, by name.
std::vector<std::pair<std::string, std::string>> work_files(const TempRun& run) {
    // Unlike written_files in the 2D test, this takes only the working directory, without
    // filtering for regular files, and skips the trace.
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::directory_iterator(run.work()))
        if (entry.path().filename() != "Kurvo_T3.deb")
            files.emplace_back(entry.path().filename().string(), read_file(entry.path()));
    std::sort(files.begin(), files.end());
    return files;
}

TEST(KurvoRun, MemoryModesZeroAndOneGiveTheSameOutputs) {
    // The dimension file allows more nodes than the deck's largest number, so
    // mode 0 creates ID and IDF again over fewer nodes.
    TestDeck deck;
    struct Outcome {
        RunResult result;
        std::vector<std::pair<std::string, std::string>> files;
        std::vector<std::string> trace;
        int status;
    };
    std::vector<Outcome> outcomes;
    for (const std::string mode : {"0", "1"}) {
        TempRun run;
        // Both modes start from the same memory values 5 and 5, so only the third value differs
        // between the two runs.
        run.write(run.data_dir() / "Kurvo" / "Kurvo_T3.dat", "5 5 " + mode + "\n");
        run.write(run.data_dir() / "MANUAL.DAT", "0\n");
        run.write(run.data_dir() / "DEBUG" / "Kurvo_T3.dat", "2 99\n");
        kurvotest::write_plot_settings(run.data_dir());
        std::string dims = deck.dimension_file();
        // The + 1 skips the newline, so the two characters replaced are "12". NUMNP becomes 20
        // while the deck's largest node number stays 12.
        dims.replace(dims.find("\n12 ") + 1, 2, "20");
        run.write("KEYDIM.TMP", dims);
        deck.write_deck("MESSAGE.TMP");
        RunResult result = testsupport::run_program("KurvoT3i", run.work(), run.home());
        // The run result, the files, the trace and KURVO.DAT are kept for each mode and compared
        // after the loop.
        outcomes.push_back({result, work_files(run), lines_of(read_file(run.work() / "Kurvo_T3.deb")),
                            read_status(run.data_dir() / "KURVO.DAT")});
    }
    ASSERT_EQ(outcomes[0].result.exit_status, 0) << outcomes[0].result.err;
    ASSERT_EQ(outcomes[1].result.exit_status, 0) << outcomes[1].result.err;
    EXPECT_EQ(outcomes[0].status, 0);
    EXPECT_EQ(outcomes[1].status, 0);
    // Identical working-directory files mean mode 0 produces the same output despite releasing and
    // creating its arrays again.
    EXPECT_EQ(outcomes[0].files, outcomes[1].files);

    // The traces differ only in the memory-mode line and the checkpoints of
    // the arrays released and created again in mode 0.
    const std::vector<std::string> mode0_only = {" Pass   9.32", " Pass   9.33", " Pass   9.34",
                                                 " Pass   0.31", " Pass   0.32", " Pass   0.33"};
    std::vector<std::string> mode0, mode1 = outcomes[1].trace;
    // Lines equal to a mode-0 checkpoint are dropped from the mode-0 trace before the comparison.
    for (const std::string& line : outcomes[0].trace)
        if (std::find(mode0_only.begin(), mode0_only.end(), line) == mode0_only.end()) mode0.push_back(line);
    ASSERT_GE(mode0.size(), 4u);
    ASSERT_GE(mode1.size(), 4u);
    EXPECT_EQ(mode0[3], " IDMAL =   0");
    EXPECT_EQ(mode1[3], " IDMAL =   1");
    mode0.erase(mode0.begin() + 3);
    mode1.erase(mode1.begin() + 3);
    EXPECT_EQ(mode0, mode1);
    // The size check requires that exactly six lines were filtered from the mode-0 trace in total.
    EXPECT_EQ(outcomes[0].trace.size(), outcomes[1].trace.size() + mode0_only.size());
    EXPECT_EQ(outcomes[1].trace.back(), " Pass  End ");
}

TEST(KurvoRun, MemoryModeOtherThanZeroOrOneIsTakenAsOne) {
    TempRun run;
    // A third value of 7 is treated as mode 1.
    const RunResult result = run_kurvo(run, TestDeck{}, memory_setting("0 0 7"));
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_NE(result.out.find(" IDMAL =   1\n"), std::string::npos) << result.out;
}

// ---- Debug control card ------------------------------------------------------

struct CardCase {
    const char* name;
    std::string card;
    bool accepted;
    // The expected console lines after the header: an empty line, a dash rule as long as the
    // echoed card, the echo, and the rule again.
    std::vector<std::string> block;  // the console lines after the three header lines
    // The count of values the reader reports for the card.
    int count;
};

TEST(KurvoRun, DebugCardFieldCountIsChecked) {
    // 1 + 128 + 3 = 132 characters. Only the "1" is counted and echoed, so the count is 1 and the
    // dash rule is one character.
    const std::string long_card = "1" + std::string(128, ' ') + "2.0";  // "2.0" ends in column 132
    const std::vector<CardCase> cases = {
        {"two values", "0 0", true, {}, 2},
        {"three values", "0, 0, 1", true, {}, 3},
        {"blank card", " ", false, {"", " ------------", "  Blank data ", " ------------"}, 0},
        {"four values", "1 2 3 4", false, {"", " -------", " 1 2 3 4", " -------"}, 4},
        {"value reaching column 132", long_card, false, {"", " -", " 1", " -"}, 1},
    };
    for (const CardCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempRun run;
        run.write(run.data_dir() / "KURVO.DAT", "0\n");
        Setting setting;
        setting.debug_card = c.card;
        const RunResult result = run_kurvo(run, TestDeck{}, setting);
        if (c.accepted) {
            EXPECT_EQ(result.exit_status, 0) << result.err;
            continue;
        }
        // STOP 300 reaches the exit status modulo 256, which is 44.
        EXPECT_EQ(result.exit_status, 300 % 256);
        EXPECT_NE(result.err.find("STOP 300"), std::string::npos);
        EXPECT_EQ(read_status(run.data_dir() / "KURVO.DAT"), 1);
        EXPECT_EQ(read_status(run.data_dir() / "KURVO_L1.DAT"), 1);
        std::vector<std::string> lines = lines_of(result.out);
        auto start = std::find(lines.begin(), lines.end(), " ************* ERROR IN THE USER INPUT **************");
        ASSERT_NE(start, lines.end()) << result.out;
        std::vector<std::string> block(start, lines.end());
        // The count is right-aligned in five columns: four blanks before one digit, three before
        // two.
        std::vector<std::string> expected = {
            " ************* ERROR IN THE USER INPUT **************",
            " Card Group No: 1.0         requires     3 data entry",
            " But user input contains " + std::string(c.count < 10 ? "    " : "   ") + std::to_string(c.count) +
                " data ",
            " Please check the following listing of input data   ",
        };
        // The case's echo block must end the console output, since `block` runs from the header to
        // the last line.
        expected.insert(expected.end(), c.block.begin(), c.block.end());
        EXPECT_EQ(block, expected);
    }
}

TEST(KurvoRun, KeepNumberingCardRunsWithoutTrace) {
    TempRun run;
    Setting setting;
    // A third value of 1 with level 0 keeps the numbering but writes no trace file and prints no
    // checkpoint line.
    setting.debug_card = "0 0 1";
    const RunResult result = run_kurvo(run, TestDeck{}, setting);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_FALSE(fs::exists(run.work() / "Kurvo_T3.deb"));
    EXPECT_EQ(result.out.find(" Pass "), std::string::npos);
}

TEST(KurvoRun, NegativeLevelEchoesEveryCheckpointAndClosesTheTraceAtTheStopValue) {
    TempRun run;
    Setting setting;
    // Level -2 with stop value 5.0.
    setting.debug_card = "-2, 5.0";
    const RunResult result = run_kurvo(run, TestDeck{}, setting);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    const std::vector<std::string> trace = lines_of(read_file(run.work() / "Kurvo_T3.deb"));
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front(), " Start Debugging ... ");
    // The trace closes on the checkpoint that equals the stop value.
    EXPECT_EQ(trace.back(), " Pass   5.");
    // Pass 2 checkpoints below 5 reach the console only.
    std::size_t echoed = 0;
    for (const std::string& line : lines_of(result.out))
        if (line == " Pass   2.") ++echoed;
    // Checkpoint 2 appears twice on the console but only once in the trace.
    EXPECT_EQ(echoed, 2u);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), " Pass   2."), 1);
}

// ---- Errors of the card deck --------------------------------------------------

TEST(KurvoRun, MissingDimensionFileWritesStatusOne) {
    TempRun run;
    run.write(run.data_dir() / "KURVO.DAT", "0\n");
    run.write(run.data_dir() / "Kurvo" / "Kurvo_T3.dat", "0 0 1\n");
    // No KEYDIM.TMP or deck is written, so opening the dimension file fails and the run ends with
    // exit status 2.
    const RunResult result = testsupport::run_program("KurvoT3i", run.work(), run.home());
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_NE(result.err.find("KEYDIM.TMP"), std::string::npos) << result.err;
    EXPECT_EQ(read_status(run.data_dir() / "KURVO.DAT"), 1);
}

struct RangeCase {
    const char* name;
    void (*spoil)(TestDeck&);
    // The expected text of MESSAGE.INP's third line, with trailing blanks trimmed.
    std::string message;  // the second line of MESSAGE.INP, trimmed
};

std::string trimmed(std::string s) {
    // On a line of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // line is erased and the result is empty.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

TEST(KurvoRun, NumbersOutsideTheirTableEndThroughTheErrorPath) {
    // Each case spoils one number of a sound deck. An element number is reported without its sign:
    // nel -3 reads ELEMENT NUMBER 3. A node code must be 0 or 1, and IDF must lie in -128 to 127.
    const std::vector<RangeCase> cases = {
        {"node record", [](TestDeck& d) { d.nodes[4].node = 13; }, "  CARD 4.3: NODE NUMBER 13 NOT IN 1 TO 12"},
        {"element record", [](TestDeck& d) { d.elements[1].nel = -3; },
         "  CARD 5.3: ELEMENT NUMBER 3 NOT IN 1 TO 2"},
        {"element node", [](TestDeck& d) { d.elements[0].slots[7] = 14; },
         "  CARD 5.3: NODE NUMBER 14 NOT IN 1 TO 12"},
        {"material", [](TestDeck& d) { d.material_numbers[0] = 2; },
         "  CARD 5.2.2.2: MATERIAL NUMBER 2 NOT IN 1 TO 1"},
        {"fluid set", [](TestDeck& d) { d.fluid_numbers[0] = 0; },
         "  CARD 9.1.2.2: FLUID SET NUMBER 0 NOT IN 1 TO 1"},
        {"pipe node", [](TestDeck& d) { d.pipes[0].nodes[2] = 99; },
         "  CARD 9.2.2.2-2: NODE NUMBER 99 NOT IN 1 TO 12"},
        {"convection element", [](TestDeck& d) { d.groups[0].elements[0] = 5; },
         "  CARD 9.3.2.2-3: ELEMENT NUMBER 5 NOT IN 1 TO 2"},
        {"history element", [](TestDeck& d) { d.element_history[1] = 9; },
         "  CARD 10.2: ELEMENT NUMBER 9 NOT IN 1 TO 2"},
        {"history node", [](TestDeck& d) { d.node_history[0] = -1; },
         "  CARD 10.3: NODE NUMBER -1 NOT IN 1 TO 12"},
        {"convergence node", [](TestDeck& d) { d.check_nodes[1] = 40; },
         "  CARD 3.4: NODE NUMBER 40 NOT IN 1 TO 12"},
        {"node code", [](TestDeck& d) { d.nodes[2].id = 2; }, "  CARD 4.3: CODE ID 2 NOT IN 0 TO 1"},
        {"negative node code", [](TestDeck& d) { d.nodes[2].id = -1; }, "  CARD 4.3: CODE ID -1 NOT IN 0 TO 1"},
        {"node function", [](TestDeck& d) { d.nodes[3].idf = 300; },
         "  CARD 4.3: FUNCTION IDF 300 NOT IN -128 TO 127"},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempRun run;
        run.write(run.data_dir() / "KURVO.DAT", "0\n");
        TestDeck deck;
        c.spoil(deck);
        // The dimension file counts the model before the number was spoilt.
        const RunResult result = run_kurvo(run, deck, Setting{}, "KurvoT3i", TestDeck{}.dimension_file());
        // Card deck errors end with exit status 100 and set status 1 in KURVO.DAT and in
        // KURVO_L2.DAT.
        EXPECT_EQ(result.exit_status, 100) << result.out << result.err;
        EXPECT_EQ(read_status(run.data_dir() / "KURVO.DAT"), 1);
        EXPECT_EQ(read_status(run.data_dir() / "KURVO_L2.DAT"), 1);
        const std::vector<std::string> message = lines_of(read_file(run.work() / "MESSAGE.INP"));
        ASSERT_EQ(message.size(), 9u);
        // Two lines are used: the title and the message. The remaining six are 60 blanks each.
        EXPECT_EQ(std::stoi(message[0]), 2);
        EXPECT_EQ(trimmed(message[1]), " ************* ERROR IN THE USER INPUT ************");
        EXPECT_EQ(trimmed(message[2]), c.message);
        for (int line = 3; line < 9; ++line) EXPECT_EQ(message[line], std::string(60, ' '));
    }
}

// An element's material and heat-generation function must lie within their
// tables; either beyond stops at the element card with the value named, in
// both editions.
TEST(KurvoRun, ElementNumbersBeyondTheirTablesStopAtTheElementCard) {
    // Material 0 is allowed (range 0 to 1). IDH is checked against NTIMF, and the case without
    // rows shows that a time table of zero rows gives an NTIMF of 0.
    const std::vector<RangeCase> cases = {
        {"material beyond the materials", [](TestDeck& d) { d.elements[1].slots[8] = 2; },
         "  CARD 5.3: MATERIAL 2 NOT IN 0 TO 1"},
        {"negative material", [](TestDeck& d) { d.elements[0].slots[8] = -4; },
         "  CARD 5.3: MATERIAL -4 NOT IN 0 TO 1"},
        {"heat function beyond the time functions", [](TestDeck& d) { d.elements[1].slots[9] = 2; },
         "  CARD 5.3: ELEMENT 2 IDH 2 ABOVE NTIMF 1"},
        {"heat function of a time table without rows",
         [](TestDeck& d) {
             d.NTROWS = 0;
             d.elements[0].slots[9] = 1;
         },
         "  CARD 5.3: ELEMENT 1 IDH 1 ABOVE NTIMF 0"},
    };
    for (const std::string program : {"KurvoT3i", "KurvoT2i"}) {
        // Each edition spoils its own sound deck: the 3D default deck or the plane deck.
        const TestDeck sound = program == "KurvoT3i" ? TestDeck{} : TestDeck::plane();
        for (const RangeCase& c : cases) {
            SCOPED_TRACE(program + ": " + c.name);
            TempRun run;
            run.write(run.data_dir() / "KURVO.DAT", "0\n");
            // run_kurvo writes only the 3D settings file, so the 2D program needs its own here. It
            // is written for both editions, which does no harm to the 3D one.
            run.write(run.data_dir() / "Kurvo" / "Kurvo_T2.dat", "0 0 1\n");
            TestDeck deck = sound;
            c.spoil(deck);
            const RunResult result = run_kurvo(run, deck, Setting{}, program, sound.dimension_file());
            EXPECT_EQ(result.exit_status, 100) << result.out << result.err;
            EXPECT_EQ(read_status(run.data_dir() / "KURVO.DAT"), 1);
            const std::vector<std::string> message = lines_of(read_file(run.work() / "MESSAGE.INP"));
            ASSERT_EQ(message.size(), 9u);
            EXPECT_EQ(trimmed(message[2]), c.message);
        }
    }
}

TEST(KurvoRun, CountsAboveTheirTableEndThroughTheErrorPath) {
    TempRun run;
    TestDeck deck;
    run.write(run.data_dir() / "KURVO.DAT", "0\n");
    run.write(run.data_dir() / "Kurvo" / "Kurvo_T3.dat", "0 0 1\n");
    run.write(run.data_dir() / "MANUAL.DAT", "0\n");
    std::string dims = deck.dimension_file();
    // Matching "\n1 3\n" finds the whole line "1 3". Offset 3 is the "3", which becomes "2".
    dims.replace(dims.find("\n1 3\n") + 3, 1, "2");  // room for two time steps, the deck has three
    run.write("KEYDIM.TMP", dims);
    deck.write_deck("MESSAGE.TMP");
    const RunResult result = testsupport::run_program("KurvoT3i", run.work(), run.home());
    EXPECT_EQ(result.exit_status, 100) << result.err;
    const std::vector<std::string> message = lines_of(read_file(run.work() / "MESSAGE.INP"));
    ASSERT_EQ(message.size(), 9u);
    EXPECT_EQ(trimmed(message[2]), "  CARD 3.2.2-1: 3 TIME STEPS ABOVE LIMIT 2");
}

// Cards 9.4.1 "-2 0" and 9.5.1 "0 -3" name no table: the input reader
// passes them unchecked and writes 0 0 into the dimension file.  The solver
// deck gets 0 for the negative counts, which the solver would refuse.
TEST(KurvoRun, EmptyFunctionTablesGoOnWithoutNegativeCounts) {
    for (const std::string program : {"KurvoT3i", "KurvoT2i"}) {
        SCOPED_TRACE(program);
        TempRun run;
        TestDeck deck = program == "KurvoT3i" ? TestDeck{} : TestDeck::plane();
        // NTIMF -2 and NTFROWS -3 are negative counts that name no table.
        deck.NTIMF = -2;
        deck.NTROWS = 0;
        deck.NTEMF = 0;
        deck.NTFROWS = -3;
        std::vector<std::string> dims = lines_of(deck.dimension_file());
        // Record 5 of either layout holds NTIMF, NTROWS, NTEMF and NTFROWS. It is set to zeros as
        // the input reader would write them.
        dims[4] = "0 0 0 0";
        std::string dimensions;
        for (const std::string& line : dims) dimensions += line + "\n";
        Setting setting;
        setting.memory = "0 0 1";
        if (program == "KurvoT2i") run.write(run.data_dir() / "Kurvo" / "Kurvo_T2.dat", "0 0 1\n");
        const RunResult result = run_kurvo(run, deck, setting, program, dimensions);
        ASSERT_EQ(result.exit_status, 0) << result.out << result.err;
        const std::vector<std::string> d = lines_of(read_file(run.work() / (program == "KurvoT3i" ? "ZOT3IP.DAT" : "ZOT2IP.DAT")));
        ASSERT_GT(d.size(), 10u);
        // The solver deck writes 0 for both negative counts.
        EXPECT_EQ(d[10], "    0     0     0     0");  // TABLE_CTL
    }
}

TEST(KurvoRun, ManualModeShowsTheErrorOnTheConsoleAndDoesNotWait) {
    TempRun run;
    TestDeck deck;
    deck.nodes[0].node = 0;
    // Manual mode (MANUAL.DAT 1) shows the error on the console instead of writing MESSAGE.INP,
    // while still setting status 1.
    const RunResult result = run_kurvo(run, deck, memory_setting("0 0 1", "1"));
    EXPECT_EQ(result.exit_status, 100);
    EXPECT_NE(result.out.find("  CARD 4.3: NODE NUMBER 0 NOT IN 1 TO 12"), std::string::npos) << result.out;
    EXPECT_FALSE(fs::exists(run.work() / "MESSAGE.INP"));
    EXPECT_EQ(read_status(run.data_dir() / "KURVO.DAT"), 1);
}

TEST(KurvoRun, TooManyConvectionRowsStopWith430AndStatusOne) {
    TempRun run;
    TestDeck deck;
    // 11111 convection rows, one more than the limit of 11110 named in the message.
    deck.groups[0].elements.assign(11111, 1);
    run.write(run.data_dir() / "KURVO.DAT", "0\n");
    const RunResult result = run_kurvo(run, deck);
    // STOP 430 gives exit status 430 modulo 256, which is 174. The message is appended to the
    // solver deck.
    EXPECT_EQ(result.exit_status, 430 % 256) << result.err;
    EXPECT_EQ(read_status(run.data_dir() / "KURVO.DAT"), 1);
    EXPECT_NE(read_file(run.work() / "ZOT3IP.DAT").find(" NumCVBS exceeds Maximum value of 11110 "),
              std::string::npos);
}

TEST(KurvoRun, DeckWithoutElementsIsReadAsTheInputReaderWritesIt) {
    TempRun run;
    TestDeck deck;
    // The element count and everything that refers to elements are cleared, so the deck holds no
    // element card and no reference to one.
    deck.element_count = 0;
    deck.groups.clear();
    deck.element_history.clear();
    const RunResult result = run_kurvo(run, deck);
    EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
    EXPECT_EQ(read_status(run.data_dir() / "KURVO.DAT"), 0);
}

}  // namespace
