// Free-format reads against gfortran: the same files, the same read
// statements; what each read stores and its status must agree.  The Fortran
// side is tests/platform/list_read_oracle.f90 (see its header for the read
// shapes); a file's reads stop at its first end of file or bad value, since
// where a failed read leaves the file differs between processors, and so do
// the items a failed read has already stored: for a bad value only the status
// is compared.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/io.h"
#include "tests/support/temp_run.h"

namespace {

using platform::IoStatus;

// One case: a file, and the reads run on it one after another on a single channel.
struct ReadCase {
    const char* file;    // the file's bytes
    // Shape names separated by blanks; run_shape decides which items each shape reads.
    const char* shapes;  // the reads, in order
};

// Case k is written as "case" + k + ".txt", counting from 1 in this order. Both loops of the test
// and script.txt depend on that numbering.
const ReadCase kReadCases[] = {
    // separators, spanning records, the rest of the last record dropped
    {"1 2 3\n", "I3"},
    {"1,\n2,3\n", "I3"},
    {"1 2\n\n\n3 4\n5 6 7 8\n9\n", "I3 I3 I1"},
    {"1\t2\t3\n", "I3"},
    {" 9, 10 ,11,\n12\n", "I3 I1"},
    {"+5 -0 -12 0007\n", "I3"},
    {"1 2\r\n3 4\r\n5\r\n", "I3 I1"},
    // null values and the slash
    {"4,,6\n", "I3"},
    {"1 ,, 2\n", "I3"},
    {",1\n1\n", "I3"},
    {"1,\n,3\n", "I3"},
    {",,\n", "I3 I1"},
    {"7 / 9\n8 8 8\n", "I3 I3"},
    {"1 / 2\n3\n", "I1 I1"},
    {"1/2 3\n4\n", "I3 I1"},
    {"/\n5\n", "I1 I1"},
    // repeat counts
    {"3*5\n", "I3"},
    {"2*,8\n", "I3"},
    {"2*\n5 6\n", "I3"},
    {"2*/\n4\n", "I3 I1"},
    {"1*4 2*\n2 3\n", "I3 I3"},
    {"2*7\n", "I1 I1"},
    {"2*1.5 2*'ab c' x\n", "D2 S2"},
    {"0*5\n", "I1"},
    // reads of no items
    {"1 2 3 4\n5 6\n7\n8\n", "I3 Z I1 Z"},
    {"a\nb\n", "Z Z Z"},
    {"", "Z"},
    {"", "I1"},
    {"1\n   \n", "I3"},
    // integers
    {"3.0 1 2\n", "I3"},
    {"1e3 1 1\n", "I3"},
    {"5. 1 1\n", "I3"},
    {"99999999999 1 2\n", "I3"},
    {"- 5\n", "I1"},
    {"'5'\n", "I1"},
    {"127\n-128\n128\n", "B1 B1 B1"},
    {"-32768\n32767\n32768\n", "H1 H1 H1"},
    {"9223372036854775807\n-9223372036854775808\n9223372036854775808\n", "L1 L1 L1"},
    {"2147483647 -2147483648 2147483648\n", "I3"},
    // reals
    {"1.5 2 3\n", "R3"},
    {"1.5D3 1.5E3 1.5d-2\n", "R3"},
    {"1.5+3 1.5-3 2\n", "R3"},
    {".5 5. -.5e1\n", "R3"},
    {"1.5q2 2E0 3e+00\n", "R3"},
    {"inf -Infinity NaN\n", "R3"},
    {"0.1 0.1 0.1\n", "R3"},
    {"1e39 1e-50 1e400\n", "R3"},
    {"3.4028235e38 1.17549435e-38 2.2250738585072014e-308\n", "R3"},
    {"16777217 0.3 9007199254740993\n", "R3"},
    {"1.0000000000000002 4.9e-324\n", "D2"},
    {"1e 2 3\n", "R3"},
    {"- 1 2\n", "R3"},
    {"1.5e+ 1 2\n", "R3"},
    {"1.2.3 1 2\n", "R3"},
    {". 1 2\n", "R3"},
    // texts
    {"abc 1\n", "SI"},
    {"'a b' 2\n", "SI"},
    {"\"x\"\"y\" 3\n", "SI"},
    {"'it''s' 4\n", "SI"},
    {"abc,5\n", "SI"},
    {"longerthan8 6\n", "SI"},
    {"'sp\nan' 7\n", "SI"},
    {"12ab 8\n", "SI"},
    {"ab/cd 9\n", "SI"},
    {"'q',10\n", "SI"},
    {",11\n", "SI"},
    {"2*'x y'\n", "S2"},
    {"'' z\n", "S2"},
    {"ab'c x\n", "S2"},
    {"x\r\n\r\n\"a\" b\n", "S2"},
    {"'ab'5 6\n", "SI"},
    {"'abc\n", "S2"},
    {"2*ab\n", "SI"},
    {"a b c\n", "C3"},
    {"abc,de,'f g'\n", "C3"},
    {"x,,z\n", "C3"},
    {"'ab\r\ncd' 1\r\n", "SI"},
    {"'a,b/c' 'd''' \n", "S2"},
    // a last record without its line end
    {"1 2", "I3"},
    {"5", "I1 I1"},
    {"x y", "S2 Z"},
    // mixed
    {"12 3.25 word 1.0D-3\n", "M"},
    {"12,\n3.25\n'two words'\n1\n", "M"},
};

// What the read of one shape stores, in the oracle's notation.
std::string run_shape(int unit, const std::string& shape, IoStatus& status) {
    // Every item starts from a sentinel (-7, or '#' fill), so an item a read leaves untouched is
    // visible; for example "7 / 9" read as I3 reports " 7 -7 -7".
    std::int32_t i1 = -7, i2 = -7, i3 = -7;
    std::int8_t b = -7;
    std::int16_t h = -7;
    std::int64_t l = -7;
    float r1 = -7, r2 = -7;
    double d1 = -7, d2 = -7;
    // The text lengths 8 and 6 match the lengths given to platform::text, and C3 reads into three
    // separate characters.
    std::string s1(8, '#'), s2(8, '#'), s6(6, '#');
    char c[3] = {'#', '#', '#'};
    // Reals are compared as hex bit patterns, 8 digits for a float and 16 for a double, so NaN,
    // signed zero and rounding in the last bit must all agree exactly.
    auto bits = [](auto v) {
        char text[20];
        // The width is chosen from the item's size at compile time; only 4-byte and 8-byte reals
        // are passed in.
        if constexpr (sizeof(v) == 4) {
            std::uint32_t u;
            std::memcpy(&u, &v, 4);
            std::snprintf(text, sizeof text, "%08X", u);
        } else {
            std::uint64_t u;
            std::memcpy(&u, &v, 8);
            std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(u));
        }
        return std::string(text);
    };
    // Each stored value is written after one space; a read of no items (Z) writes nothing.
    std::ostringstream out;
    if (shape == "I3") {
        status = platform::try_read_list(unit, i1, i2, i3);
        out << ' ' << i1 << ' ' << i2 << ' ' << i3;
    } else if (shape == "I1") {
        status = platform::try_read_list(unit, i1);
        out << ' ' << i1;
    } else if (shape == "B1") {
        status = platform::try_read_list(unit, b);
        out << ' ' << int(b);
    } else if (shape == "H1") {
        status = platform::try_read_list(unit, h);
        out << ' ' << h;
    } else if (shape == "L1") {
        status = platform::try_read_list(unit, l);
        out << ' ' << l;
    } else if (shape == "R3") {
        status = platform::try_read_list(unit, r1, r2, d1);
        out << ' ' << bits(r1) << ' ' << bits(r2) << ' ' << bits(d1);
    } else if (shape == "D2") {
        status = platform::try_read_list(unit, d1, d2);
        out << ' ' << bits(d1) << ' ' << bits(d2);
    } else if (shape == "S2") {
        status = platform::try_read_list(unit, platform::text(s1, 8), platform::text(s2, 8));
        out << " [" << s1 << "][" << s2 << ']';
    } else if (shape == "SI") {
        status = platform::try_read_list(unit, platform::text(s1, 8), i1);
        out << " [" << s1 << "] " << i1;
    } else if (shape == "C3") {
        status = platform::try_read_list(unit, std::span<char>(c, 3));
        out << " [" << std::string(c, 3) << ']';
    } else if (shape == "M") {
        status = platform::try_read_list(unit, i1, r1, platform::text(s6, 6), d1);
        out << ' ' << i1 << ' ' << bits(r1) << " [" << s6 << "] " << bits(d1);
    } else if (shape == "Z") {
        status = platform::try_read_list(unit);
    } else {
        // An unknown shape fails the test and counts as a bad value, which ends the reads of that
        // file.
        ADD_FAILURE() << "unknown shape " << shape;
        status = IoStatus::BadValue;
    }
    // For a bad value only the shape and ERR are kept, because the values a failed read stored are
    // not compared.
    std::string values = status == IoStatus::BadValue ? std::string() : out.str();
    while (!values.empty() && values.back() == ' ') values.pop_back();
    // Ok becomes OK and End becomes END, and every other status becomes ERR; for example "1 2 3"
    // read as I3 gives "I3 OK 1 2 3".
    const char* word = status == IoStatus::Ok ? " OK" : status == IoStatus::End ? " END" : " ERR";
    return shape + word + values;
}

TEST(ListReadOracle, AgreesWithGfortran) {
#ifndef LIST_READ_ORACLE
    // LIST_READ_ORACLE, the oracle's command, is defined only when gfortran was found.
    GTEST_SKIP() << "gfortran was not found when the tests were configured";
#else
    testsupport::TempRun run;
    std::string script;
    // Maps each case file to one result line per shape it read.
    std::map<std::string, std::vector<std::string>> ours;
    int number = 0;
    for (const ReadCase& c : kReadCases) {
        const std::string file = "case" + std::to_string(++number) + ".txt";
        run.write(file, c.file);
        // Each line of script.txt holds a file name and its shapes, in the same form as the case.
        script += file + " " + c.shapes + "\n";
        platform::open_channel(30, file, platform::OpenMode::Old);
        std::istringstream shapes(c.shapes);
        std::string shape;
        while (shapes >> shape) {
            IoStatus status = IoStatus::Ok;
            ours[file].push_back(run_shape(30, shape, status));
            // The file's remaining shapes are not read, so a case produces lines only up to its
            // first END or ERR.
            if (status != IoStatus::Ok) break;
        }
        platform::close_channel(30);
    }
    run.write("script.txt", script);
    // The redirections use relative names, and oracle.out and oracle.err are then read from
    // run.work().
    const std::string command = std::string(LIST_READ_ORACLE) + " > oracle.out 2> oracle.err";
    // A nonzero exit fails the test at once and shows the oracle's error output.
    ASSERT_EQ(std::system(command.c_str()), 0) << testsupport::read_file(run.work() / "oracle.err");
    std::map<std::string, std::vector<std::string>> theirs;
    std::string current;
    // A "FILE name" line starts a new file's results. An ERR line is cut just after " ERR", so the
    // oracle's stored values are ignored just as ours are.
    for (const std::string& line : testsupport::lines_of(testsupport::read_file(run.work() / "oracle.out"))) {
        if (line.rfind("FILE ", 0) == 0) current = line.substr(5);
        else if (line.find(" ERR") != std::string::npos) theirs[current].push_back(line.substr(0, line.find(" ERR") + 4));
        else theirs[current].push_back(line);
    }
    // Rebuilds the same file names in the same order to pair each case with its results; a file
    // with no oracle lines compares as an empty list.
    number = 0;
    for (const ReadCase& c : kReadCases) {
        const std::string file = "case" + std::to_string(++number) + ".txt";
        // On a mismatch, prints the file's bytes with escapes, together with its shapes.
        EXPECT_EQ(ours[file], theirs[file]) << "file " << testing::PrintToString(std::string(c.file)) << " reads "
                                            << c.shapes;
    }
#endif
}

}  // namespace
