// Card reading: the field count of a card, the values it leaves in VALUES,
// the field-count error block with its dialog and status, the text-line
// measure and the comment-free copies.
#include "reader/card_reading.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "reader/card_places.h"
#include "reader/echo_formats.h"
#include "reader/status.h"
#include "tests/reader/reader_fixture.h"

namespace {

using readertest::padded;
using readertest::ReaderTest;
using readertest::run_to_end;

constexpr float PRESET = -7.0f;

struct CountCase {
    const char* name;
    std::string card;
    int count;
    std::vector<float> values;  // VALUES(1), VALUES(2), ... after the read
};

std::string field_into_column_132() {
    std::string card = "1 2";
    card.resize(128, ' ');
    return card + "3456";  // the third field ends in column 132
}

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class FieldCountTest : public ReaderTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(FieldCountTest, CountsFieldsAndReadsThatManyValues) {
    const CountCase& c = GetParam();
    run.write("cards.txt", c.card + "\n" + "9 8\n");
    platform::open_channel(5, "cards.txt", platform::OpenMode::Old);
    const platform::View1<float> VALUES = rzolt::VALUES_VIEW();
    for (int k = 1; k <= 6; ++k) VALUES(k) = PRESET;

    rzolt::PASSCTL.capture = false;  // let the count show in NFNODE
    rzolt::CKNVAR(5, "4.3", 0, 20, VALUES);
    EXPECT_EQ(rzolt::PASSCTL.NFNODE, c.count);
    for (std::size_t k = 0; k < c.values.size(); ++k)
        EXPECT_EQ(VALUES(static_cast<int>(k) + 1), c.values[k]) << "VALUES(" << k + 1 << ")";

    // The channel stands after the card: the next card is the next line.
    rzolt::CKNVAR(5, "4.3", 2, 2, VALUES);
    EXPECT_EQ(VALUES(1), 9.0f);
    EXPECT_EQ(VALUES(2), 8.0f);
}

INSTANTIATE_TEST_SUITE_P(Cards, FieldCountTest,
                         ::testing::Values(CountCase{"single_blanks", "1 2 3", 3, {1, 2, 3, PRESET}},
                                           CountCase{"blank_and_comma_separators", " 1, 2 , 3", 3, {1, 2, 3, PRESET}},
                                           CountCase{"blank_card", "", 0, {PRESET, PRESET}},
                                           CountCase{
                                               "field_into_column_132", field_into_column_132(), 2, {1, 2, PRESET}},
                                           CountCase{"empty_value_between_commas", "1,,3", 2, {1, PRESET, PRESET}},
                                           CountCase{"carriage_return_line_end", "1 2 3\r", 3, {1, 2, 3, PRESET}}),
                         [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

// ---- The field-count error -------------------------------------------------

struct ErrorCase {
    const char* name;
    std::string card;
    int nmin, nmax;
    std::vector<std::string> block;  // the eight lines ending the card deck
};

const std::string HEADER = " ************* ERROR IN THE USER INPUT **************";
const std::string CHECK = " Please check the following listing of input data   ";
// The card's place: the file as opened and its line.
const std::string PLACE = " IN cards.txt, LINE 1";

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class FieldCountErrorTest : public ReaderTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(FieldCountErrorTest, WritesTheBlockShowsItAndStopsWith300) {
    const ErrorCase& c = GetParam();
    set_mode(0);
    set_status(0);
    rzolt::INSTALL_ERROR_HOOK();
    run.write("cards.txt", c.card + "\n");
    platform::open_channel(5, "cards.txt", platform::OpenMode::Old);
    platform::open_channel(6, "MESSAGE.TMP", platform::OpenMode::New);
    platform::write_list(6, "an earlier record of the deck");

    const platform::ProgramExit end =
        run_to_end([&] { rzolt::CKNVAR(5, "2.1", c.nmin, c.nmax, rzolt::VALUES_VIEW()); });
    EXPECT_EQ(end.code, 300);
    EXPECT_EQ(status(), 1);

    const std::vector<std::string> deck = work_lines("MESSAGE.TMP");
    ASSERT_EQ(deck.size(), 9u);
    EXPECT_EQ(std::vector<std::string>(deck.begin() + 1, deck.end()), c.block);

    // The front end gets the count and the same eight lines, 60 columns each.
    std::vector<std::string> expected_inp = {"           8"};
    for (const std::string& line : c.block) expected_inp.push_back(padded(line, 60));
    EXPECT_EQ(work_lines("MESSAGE.INP"), expected_inp);
}

std::string card_with_last_field_at_132() {
    std::string card = "10 20";
    card.resize(129, ' ');
    return card + "300";
}

INSTANTIATE_TEST_SUITE_P(
    Cards, FieldCountErrorTest,
    ::testing::Values(ErrorCase{"too_few_fields",
                                "1 2 3",
                                4,
                                5,
                                {HEADER, " Card Group No: 2.1         requires     5 data entry",
                                 " But user input contains     3 data ", CHECK, PLACE, " -----", " 1 2 3", " -----"}},
                      ErrorCase{"too_many_fields",
                                "1 2 3 4 5 6",
                                4,
                                5,
                                {HEADER, " Card Group No: 2.1         requires     5 data entry",
                                 " But user input contains     6 data ", CHECK, PLACE, " -----------", " 1 2 3 4 5 6",
                                 " -----------"}},
                      ErrorCase{"blank_card",
                                "   ",
                                1,
                                1,
                                {HEADER, " Card Group No: 2.1         requires     1 data entry",
                                 " But user input contains     0 data ", CHECK, PLACE, " ------------", "  Blank data ",
                                 " ------------"}},
                      ErrorCase{"last_field_into_column_132",
                                card_with_last_field_at_132(),
                                3,
                                3,
                                {HEADER, " Card Group No: 2.1         requires     3 data entry",
                                 " But user input contains     2 data ", CHECK, PLACE, " -----", " 10 20", " -----"}}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// ---- A field that does not give one value ----------------------------------

// A card whose field count passes, but one of whose fields the free-format
// read would not take as one number: a slash ends the read (the fields after
// it would keep their presets), a repeat count stands for several values
// (the fields after it would shift), a letter is no number.  The card is
// refused naming the field and listed as the field-count block lists it.
struct FieldCase {
    const char* name;
    std::string card;
    std::string refusal;  // the line after the error header
    std::string listed;   // the card as the block lists it
};
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class FieldValueErrorTest : public ReaderTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldValueErrorTest, NamesTheFieldListsTheCardAndStopsWith100) {
    const FieldCase& c = GetParam();
    set_mode(0);
    set_status(0);
    run.write("cards.txt", c.card + "\n");
    platform::open_channel(5, "cards.txt", platform::OpenMode::Old);
    platform::open_channel(6, "MESSAGE.TMP", platform::OpenMode::New);

    const platform::ProgramExit end = run_to_end([&] { rzolt::CKNVAR(5, "2.1", 1, 5, rzolt::VALUES_VIEW()); });
    EXPECT_EQ(end.code, 100);
    EXPECT_EQ(status(), 1);
    const std::string ruler(c.listed.size() - 1, '-');
    const std::vector<std::string> block = {HEADER, c.refusal, " " + PLACE, " " + ruler, c.listed, " " + ruler};
    EXPECT_EQ(work_lines("MESSAGE.TMP"), block);
    std::vector<std::string> expected_inp = {"           6"};
    for (const std::string& line : block) expected_inp.push_back(padded(line, 60));
    expected_inp.resize(9, std::string(60, ' '));
    EXPECT_EQ(work_lines("MESSAGE.INP"), expected_inp);
}

INSTANTIATE_TEST_SUITE_P(
    Cards, FieldValueErrorTest,
    ::testing::Values(FieldCase{"slash_as_a_field", "1 2 /", "  CARD GROUP 2.1: FIELD 3 HOLDS A SLASH", " 1 2 /"},
                      FieldCase{"slash_after_a_value", "1 2/ 3", "  CARD GROUP 2.1: FIELD 2 HOLDS A SLASH", " 1 2/ 3"},
                      FieldCase{"repeat_count", "0 3*1", "  CARD GROUP 2.1: FIELD 2 HOLDS A REPEAT COUNT", " 0 3*1"},
                      FieldCase{"empty_repeat", "2* 5", "  CARD GROUP 2.1: FIELD 1 HOLDS A REPEAT COUNT", " 2* 5"},
                      FieldCase{"letter_for_a_digit", "0 1O.0", "  CARD GROUP 2.1: FIELD 2 IS NOT A NUMBER",
                                " 0 1O.0"},
                      FieldCase{"word", "1 2 three", "  CARD GROUP 2.1: FIELD 3 IS NOT A NUMBER", " 1 2 three"}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

TEST_F(ReaderTest, AListBeyondTheValueBufferIsASizeError) {
    set_mode(0);
    set_status(0);
    run.write("cards.txt", "1 2 3\n");
    platform::open_channel(5, "cards.txt", platform::OpenMode::Old);
    platform::open_channel(6, "MESSAGE.TMP", platform::OpenMode::New);

    const platform::ProgramExit end =
        run_to_end([&] { rzolt::READ_VALUE_LIST(5, "10.2.1", rzolt::MAXVAL + 1, rzolt::VALUES_VIEW()); });
    EXPECT_EQ(end.code, 100);
    EXPECT_EQ(status(), 1);
    EXPECT_EQ(work_lines("MESSAGE.TMP"),
              (std::vector<std::string>{HEADER, "  CARD GROUP 10.2.1: A LIST IS LIMITED TO 5000 VALUES"}));
}

TEST_F(ReaderTest, AListOfNoValuesStillTakesOneLine) {
    run.write("cards.txt", "\n4\n");
    platform::open_channel(5, "cards.txt", platform::OpenMode::Old);
    const platform::View1<float> VALUES = rzolt::VALUES_VIEW();
    rzolt::READ_VALUE_LIST(5, "3.2.2-1", 0, VALUES);
    rzolt::READ_VALUE_LIST(5, "3.2.2-1", 1, VALUES);
    EXPECT_EQ(VALUES(1), 4.0f);
}

// ---- Text lines and comment lines ------------------------------------------------

// A comment that heads a card names its card group with its first word, as
// the examples write them; a comment of other words names none.
TEST(CommentCardGroupTest, TakesTheFirstWordWhenItIsACardGroupNumber) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"* 9.4.1  time functions, rows", "9.4.1"},
        {"* 10.2.1  history elements", "10.2.1"},
        {"* 9.3.2.2-1  type  function a", "9.3.2.2-1"},
        {"*3.2.2-1", "3.2.2-1"},
        {"**  5.2.2.2\tM MATFN", "5.2.2.2"},
        {"* 12.13.5-1", "12.13.5-1"},
        {"* T  conductivity  volumetric heat capacity", ""},
        {"* 0.5 C steps", ""},
        {"* 1.5 m", ""},
        {"* 13.1", ""},
        {"* 9.4.1: the table", ""},
        {"* 9 rows", ""},
        {"* 9.100", ""},
        {"* 9.05", ""},
        {"* 9.4.1-3", ""},
        {"*", ""},
    };
    for (const auto& [comment, group] : cases) EXPECT_EQ(rzolt::COMMENT_CARD_GROUP(comment), group) << comment;
}

// A line of an error block wider than the dialog's 60 columns is carried on
// at a blank, each further record after two blanks; a word wider than the
// columns is cut where they end; a line of 60 columns stays one.
TEST(DialogLinesTest, CarryOnAtABlankWithinSixtyColumns) {
    const std::string sixty = "  " + std::string(58, 'A');
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"  CARD GROUP 4.1: FIELD 1 VALUE 2.14748E+09 BEYOND THE INTEGER RANGE",
         {"  CARD GROUP 4.1: FIELD 1 VALUE 2.14748E+09 BEYOND THE", "  INTEGER RANGE"}},
        {sixty, {sixty}},
        {sixty + " B", {sixty, "  B"}},
        {"  " + std::string(70, 'C'), {"  " + std::string(58, 'C'), "  " + std::string(12, 'C')}},
        {"  " + std::string(50, 'D') + " " + std::string(50, 'E') + " " + std::string(50, 'F'),
         {"  " + std::string(50, 'D'), "  " + std::string(50, 'E'), "  " + std::string(50, 'F')}},
        // A word that no carried record holds either fills the record it
        // begins in, rather than leave it nearly empty.
        {"  IN ..\\" + std::string(70, 'G') + ", LINE 5",
         {"  IN ..\\" + std::string(52, 'G'), "  " + std::string(18, 'G') + ", LINE 5"}},
        {"  IN ..\\" + std::string(50, 'H') + ", LINE 5", {"  IN ..\\" + std::string(50, 'H') + ",", "  LINE 5"}},
    };
    for (const auto& [line, records] : cases) EXPECT_EQ(rzolt::dialog_lines(line), records) << line;
}

// A line naming a place is carried on as any line, but its file name
// starts on the line of "IN", whether or not the name would fit a carried
// line of its own; a forced cut leaves no comma to begin the next line.
TEST(DialogLinesTest, APlaceLineStartsItsFileNameOnTheLineOfIn) {
    const std::string name_53 = "bar_heated_at_one_end_of_the_steel_bar_second_try.mod";
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"  IN ..\\bar.mod, LINE 5", {"  IN ..\\bar.mod, LINE 5"}},
        {"  IN ..\\" + std::string(50, 'H') + ", LINE 5", {"  IN ..\\" + std::string(50, 'H') + ",", "  LINE 5"}},
        {"  IN ..\\" + name_53 + ", LINE 5",
         {"  IN ..\\bar_heated_at_one_end_of_the_steel_bar_second_try.mo", "  d, LINE 5"}},
        {" IN ..\\" + name_53 + ", LINE 24",
         {" IN ..\\bar_heated_at_one_end_of_the_steel_bar_second_try.mo", "  d, LINE 24"}},
        {"  IN ..\\" + std::string(120, 'G') + ", AT ITS END",
         {"  IN ..\\" + std::string(52, 'G'), "  " + std::string(58, 'G'), "  " + std::string(10, 'G') + ", AT ITS END"}},
    };
    for (const auto& [line, records] : cases) EXPECT_EQ(rzolt::place_dialog_lines(line), records) << line;
}

// The place line of a block that must keep its other lines in view stays
// within the dialog's 60 columns: a name too long for it loses its middle,
// never a part of a character.
TEST(OneLinePlaceTest, ShortensALongFileNameInItsMiddle) {
    // A name of e-acutes (two bytes each) where both cuts fall.
    std::string acutes;
    for (int k = 0; k < 29; ++k) acutes += "\xC3\xA9";
    const std::string utf8_name = "..\\" + std::string(19, 'a') + acutes + "b.mod";
    const std::vector<std::pair<rzolt::CardPlace, std::string>> cases = {
        {{"..\\slab.mod", 39}, " IN ..\\slab.mod, LINE 39"},
        {{"..\\" + std::string(40, 's') + ".mod", 39}, " IN ..\\" + std::string(40, 's') + ".mod, LINE 39"},
        {{"..\\slab_heated_at_one_face_steel_bar_100_degrees.mod", 39},
         " IN ..\\slab_heated_at_one_...el_bar_100_degrees.mod, LINE 39"},
        {{"..\\slab_heated_at_one_face_steel_bar_100_degrees.mod", 0},
         " IN ..\\slab_heated_at_one..._bar_100_degrees.mod, AT ITS END"},
        {{utf8_name, 7}, " IN ..\\" + std::string(19, 'a') + "..." + acutes.substr(0, 16) + "b.mod, LINE 7"},
    };
    for (const auto& [place, line] : cases) {
        EXPECT_EQ(rzolt::one_line_place(place), line) << place.file;
        EXPECT_LE(rzolt::one_line_place(place).size(), 60u) << place.file;
    }
}

// The whole part of a number as the user wrote it, exact where single
// precision is not: plain digits, E, D and sign-only exponents, held at
// 10^18 beyond; none for what is no decimal number.
TEST(WholePartTest, TheDigitsAsWritten) {
    const std::vector<std::pair<std::string, std::optional<long long>>> cases = {
        {"2147483647", 2147483647LL},
        {"2147483600", 2147483600LL},
        {"-2147483647", -2147483647LL},
        {"2.1474836E9", 2147483600LL},
        {"2.1474836e+9", 2147483600LL},
        {"1.0D3", 1000LL},
        {"1.0+5", 100000LL},
        {"+7", 7LL},
        {"2.9", 2LL},
        {"-2.9", -2LL},
        {".5", 0LL},
        {"5.", 5LL},
        {"21474836480", 21474836480LL},
        {"1e38", 1000000000000000000LL},
        {"-3E9", -3000000000LL},
        {"0e999999999", 0LL},
        {"1.5E-3", 0LL},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"1e", std::nullopt},
        {"1.2.3", std::nullopt},
        {"9G", std::nullopt},
        {"Inf", std::nullopt},
    };
    for (const auto& [text, whole] : cases) EXPECT_EQ(rzolt::whole_part(text), whole) << text;
}

// The values a free-format read takes, each as written: repeat counts,
// empty values between commas, a slash that leaves the rest at their
// presets, lines read on.
TEST(WrittenValuesTest, EachValueAsTheReadTakesIt) {
    struct Case {
        std::vector<std::string> lines;
        long long n;
        std::vector<std::string> texts;
    };
    const std::vector<Case> cases = {
        {{"1 2 3"}, 3, {"1", "2", "3"}},
        {{"1 2 3"}, 2, {"1", "2"}},
        {{"1,,3"}, 3, {"1", "", "3"}},
        {{"3*7 2"}, 4, {"7", "7", "7", "2"}},
        {{"2* 4"}, 3, {"", "", "4"}},
        {{"1 / 5"}, 3, {"1", "", ""}},
        {{"1\t2\r"}, 2, {"1", "2"}},
        {{"10 20", "30"}, 3, {"10", "20", "30"}},
        {{"2147483600"}, 1, {"2147483600"}},
        {{""}, 0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(rzolt::written_values(c.lines, c.n), c.texts) << c.lines.front();
}

TEST(DblankTest, MeasuresTheLastWordUpToColumn80) {
    struct Case {
        std::string line;
        int length;
    };
    std::string to_132(90, 'x');
    to_132.resize(128, ' ');
    to_132 += "word";
    const Case cases[] = {
        {"", 0},
        {"TITLE OF THE RUN   ", 16},
        {"  two  words", 12},
        {std::string(100, 'A'), 80},
        {std::string(128, ' ') + "WORD", 0},  // the only word runs to column 132
        {to_132, 80},
    };
    for (const Case& c : cases) {
        rzolt::CardColumns line;
        line.fill(' ');
        std::copy_n(c.line.begin(), std::min<std::size_t>(c.line.size(), line.size()), line.begin());
        EXPECT_EQ(rzolt::DBLANK(line), c.length) << "'" << c.line << "'";
    }
}

TEST_F(ReaderTest, TextLinesAreEchoedToTheirLastWordOrAsOneBlank) {
    run.write("text.txt", "  HEAT RUN  \n\n" + std::string(100, 'B') + "\n");
    platform::open_channel(5, "text.txt", platform::OpenMode::Old);
    platform::open_channel(6, "MESSAGE.TMP", platform::OpenMode::New);
    EXPECT_EQ(rzolt::ECHO_TEXT_LINE(5, 6), "  HEAT RUN");
    EXPECT_EQ(rzolt::ECHO_TEXT_LINE(5, 6), " ");
    rzolt::ECHO_TEXT_LINE(5, 6);
    platform::close_channel(6);
    EXPECT_EQ(work_lines("MESSAGE.TMP"), (std::vector<std::string>{"  HEAT RUN", " ", std::string(80, 'B')}));
}

TEST_F(ReaderTest, CommentLinesAreLeftOutOfTheCopy) {
    run.write("user.txt", "* comment\nfirst card\r\n  * not a comment\n*\nlast card\n");
    platform::open_channel(4, "user.txt", platform::OpenMode::Old);
    platform::open_channel(5, "copy.tmp", platform::OpenMode::New);
    rzolt::CKCOMT(4, 5);

    // The copy is rewound and holds the three other lines, 132 columns each.
    rzolt::CardColumns line;
    std::vector<std::string> copied;
    while (rzolt::READ_CARD_COLUMNS(5, line) == platform::IoStatus::Ok) copied.emplace_back(line.data(), line.size());
    EXPECT_EQ(copied, (std::vector<std::string>{padded("first card", 132), padded("  * not a comment", 132),
                                                padded("last card", 132)}));
}

// ---- Echo formats -----------------------------------------------------------------

TEST(EchoFormatTest, EveryKeyHasItsFormat) {
    for (char key : std::string_view("abcdefghjklmnIJRT")) EXPECT_FALSE(rzolt::echo_format(key).empty()) << key;
    EXPECT_TRUE(rzolt::echo_format('i').empty());
    EXPECT_EQ(rzolt::echo_format('a'), "(20(I5,1X))");
    EXPECT_EQ(rzolt::echo_format('T'), "(132A1)");
}

TEST(EchoFormatTest, IntegerFieldsTruncateTowardZero) {
    EXPECT_EQ(rzolt::truncate_to_int(2.9f), 2);
    EXPECT_EQ(rzolt::truncate_to_int(-2.9f), -2);
    EXPECT_EQ(rzolt::truncate_to_int(1.0e20f), 2147483647);
    EXPECT_EQ(rzolt::truncate_to_int(-1.0e20f), -2147483647 - 1);
}

TEST_F(ReaderTest, EchoedValuesKeepABlankBetweenThemAndWideIntegersWiden) {
    platform::open_channel(6, "MESSAGE.TMP", platform::OpenMode::New);
    rzolt::ECHO(6, 'd', -1234, 2, 3, 4, -1.5f, -2345, -3456, 1.0f);
    rzolt::ECHO(6, 'n', 1.0f, 1, 2, 3, -1.0f, -2.0f, -3.0f, -4.0f);
    rzolt::ECHO(6, 'a', 123456, -7);
    platform::close_channel(6);
    EXPECT_EQ(
        work_lines("MESSAGE.TMP"),
        (std::vector<std::string>{"-1234     2     3     4 -0.15000E+01 -2345 -3456  0.10000E+01",
                                  " 0.10000E+01     1     2     3 -0.10000E+01 -0.20000E+01 -0.30000E+01 -0.40000E+01",
                                  " 123456    -7"}));
}

}  // namespace

namespace {

// Every echo format read back free-format, as the preprocessor reads the
// deck: negative values and integers too wide for their field come back
// unchanged.  In a layout, i stands for an integer and r for a real.
TEST_F(ReaderTest, EveryEchoRecordReadsBackFreeFormat) {
    struct Layout {
        char key;
        std::string_view fields;
    };
    const Layout layouts[] = {{'a', "iiiii"},    {'b', "irrrrrr"},      {'c', "rr"},           {'d', "iiiiriir"},
                              {'e', "iiirrrrr"}, {'f', "iiiiiiiiiii"},  {'g', "iirrrrrr"},     {'h', "iiiirrrr"},
                              {'j', "iirrr"},    {'k', "rrrrirr"},      {'l', "rrrirr"},       {'m', "iirr"},
                              {'n', "riiirrrr"}, {'I', "iiiiiiiiiiii"}, {'J', "iiiiiiiiiiii"}, {'R', "rrrrrrr"}};
    for (const Layout& layout : layouts) {
        std::vector<platform::OutItem> items;
        std::vector<float> expected;
        int k = 0;
        for (char kind : layout.fields) {
            ++k;
            if (kind == 'i') {
                const int number = k % 3 == 0 ? -123456 : -1234 - k;
                items.emplace_back(number);
                expected.push_back(static_cast<float>(number));
            } else {
                const float real = -1.5e-3f * static_cast<float>(k);
                items.emplace_back(real);
                expected.push_back(real);
            }
        }
        platform::open_channel(6, "MESSAGE.TMP", platform::OpenMode::New);
        platform::write_fmt_items(6, rzolt::echo_format(layout.key), items, platform::Overflow::Widen);
        platform::open_channel(5, "MESSAGE.TMP", platform::OpenMode::Old);
        std::vector<float> read_back(expected.size(), 0.0f);
        platform::read_list(5, std::span<float>(read_back));
        platform::close_channel(5);
        for (std::size_t v = 0; v < expected.size(); ++v)
            EXPECT_FLOAT_EQ(read_back[v], expected[v]) << "key " << layout.key << ", value " << v + 1;
    }
}

}  // namespace
