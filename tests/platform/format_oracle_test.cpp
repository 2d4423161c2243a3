// gfortran as the oracle for formatted and list-directed writes and for
// formatted reads: a Fortran program is generated from a table of cases,
// compiled and run, and its output must match the format engine's byte for
// byte (reads print what they stored, reals as their bit patterns).
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "platform/format.h"
#include "platform/format_program.h"
#include "tests/support/gfortran.h"

namespace {

using Value = std::variant<std::int32_t, std::int64_t, float, double, std::string>;

// One formatted or list-directed write: `format` is "*" for list-directed output in both
// fortran_program and engine_output. The alternative each Value holds decides how fortran_literal
// spells it: int32 as a default integer, int64 with the _8 kind, float with an e exponent, double
// with a d exponent. So the same number gives two cases of different kinds.
struct WriteCase {
    std::string format;  // "*" for a list-directed write
    std::vector<Value> values;
};

// Every format string the programs write or read with.
const char* const kProgramFormats[] = {
    "('       .00       .20          ')",
    "('       .00      6.00          ')",
    "('   Frost Depth',/,1X,E12.5)",
    "('   NODE   ID  IDF            XC            YC             T ','           CF ')",
    "('   NODE   ID  IDF            XC            YC            ZC ','            T            CF ')",
    "('  Number of Heat Generation Materials   ',/,1X,I4,/,'  Heat Generation Material Numbers      ',/,5(1X,I4))",
    "('  TIME    ',/,'  MATNO           TAVG          PAVG          ETOT')",
    "(' AFT. IERRi   =',I13,/,' AFT. G_ADM   =',E13.6,/,' AFT. N_TOT   =',I13,/,' AFT. R_TOT   =',E13.6,/,' AFT. G_ARAM  =',E13.6,/,' AFT. G_ADM   =',E13.6,/,' AFT. R_ADM   =',E13.6,/)",
    "(' APM. IERRt   =',I13,/,' APM. R_ADM   =',E13.6,/,' APM. N_ADM   =',I13,/)",
    "(' At Time = ',E11.4,1X,A5)",
    "(' Card Group No: ',A11,' requires ',I5,' data entry',/,' But user input contains ',I5,' data ',/,' Please check the following listing of input data   ',/)",
    "(' Card Group No: ',A11,/,' Element: ',I5,' is not listed in Card Group 10.2',/)",
    "(' Card Group No: ',A11,/,' Node: ',I5,' is not listed in Card Group 10.3',/)",
    "(' Card Group No: ',A11,/,' Time: ',ES12.5,' is not listed in Card Group 10.4',/)",
    "(' END. IERRi   =',I13,/,' END. R_TOTi  =',E13.6,/,' END. R_ADM   =',E13.6,/,' END. G_ADM   =',E13.6,/,' END. G_TOT   =',E13.6,/)",
    "(' ERROR, ZERO JACOBIAN FOR ELEMENT = ',I5)",
    "(' Element   Frozen Time    Thawed Time ')",
    "(' IDMAL = ',I3)",
    "(' ITERATION NO. = ',I5,' RATIO (DT/T) = ',E12.5)",
    "(' ITERATION NO. = ',I5,' T_New - T_Old = ',E12.5)",
    "(' K = ',I2,' X = ',ES12.5,' Y = ',ES12.5,' Z = ',ES12.5)",
    "(' Max. double pr. dimension set for RA ---------- = ',I10,/,' Required double precision dimension ----------- = ',I10,/,' Max. double pr. dimension set for RC ---------- = ',I10,/,' Required double precision dimension ----------- = ',I10,/)",
    "(' Maximum integer dimension set for IA ---------- = ',I10,/,' Required integer dimension -------------------- = ',I10,/,' Maximum integer dimension set for IB ---------- = ',I10,/,' Required integer dimension -------------------- = ',I10,/)",
    "(' NEGATIVE VOLUME IN ELEMENT NO : ',I6)",
    "(' NSOL     = ',I13,/,' NTOTL    = ',I13,/,' MTOTL    = ',I13,/,' NODFREE  = ',I13)",
    "(' Pass ',F4.0)",
    "(' Pass ',F6.2)",
    "(' SETUP:     ',/,' NODE     = ',I13,/,' NSUR     = ',I13)",
    "(' Time        ',/,1X,E12.5)",
    "(' Time        ',/,1X,E12.5,/,' NELNO MN  Ttop        Tbot        T,x         T,y         T,z')",
    "(' WPM. IERRt   =',I13,/,' WPM. R_ADM   =',E13.6,/,' WPM. N_ADM   =',I13,/)",
    "('*',27X,'PLOT NO: ',I3,29X,'*')",
    "('Contours of Element Temperature ',A5)",
    "('Information on array dimensions',/)",
    "(/,'  Element Temperatures',/,2X,'    at Time = ',E13.6,/)",
    "(/,' DATIN:        ',/,' MBAND        =',I13)",
    "(/,' DATIN:     ',/,' MBAND     =',I13,/)",
    "(/,' INI. N_TOT   =',I13,/,' INI. R_TOTi  =',E13.6,/)",
    "(/,' ZOLTT3W:   ',/,' N_IA4     =',I13,/,' N_IB4     =',I13,/,' N_RA8     =',I13,/,' N_RC8     =',I13,/,' N_TOT     =',I13,/)",
    "(/,/,2X,'ELEMENT        TEMP',/,2X,'NUMBER ',/)",
    "(/,2X,'Nodal Temperatures and Heat Flux per Unit Area',/,2X,'    at Time = ',E13.6,/,/,/)",
    "(10(1X,I6))",
    "(10(E12.5,1X))",
    "(10(I5,1X))",
    "(10I5)",
    "(132A1)",
    "(1X,'*****  TOTAL ELAPSED TIME = ',F8.2,' (MIN) *****')",
    "(1X,'FINISHED ',F7.2,'%  AT STEP # ',I5,'  : ELAPSED TIME = ',F8.2,' (MIN)')",
    "(1X,'FINISHED ',I3,'%  AT STEP # ',I5,'  : ELAPSED TIME = ',F8.2,' (MIN)')",
    "(1X,132A)",
    "(1X,E12.5)",
    "(1X,ES12.5)",
    "(1X,F10.1,10X,I6,10X,F10.2)",
    "(1X,F10.2,10X,I6,10X,F10.2)",
    "(1X,I5,4(3X,I5))",
    "(1X,I6,1X,19(I5,1X))",
    "(1X,I6,2I5,1X,4(E13.6,1X))",
    "(1X,I6,2I5,1X,5(E13.6,1X))",
    "(1X,I6,3X,E12.5,3X,E12.5)",
    "(2(1X,I6))",
    "(2(I5,1X),2(E12.5,1X))",
    "(2(I5,1X),3(E12.5,1X))",
    "(2(I5,1X),6(E12.5,1X))",
    "(20(I5,1X))",
    "(2E12.5)",
    "(2I5,2F10.0,2I5)",
    "(2I5,2F10.2)",
    "(2I5,2F10.2,2I5)",
    "(2X,'NODE          NODAL','              HEAT FLUX PER UNIT AREA  ',/,2X,'NUMBER  TEMPERATURE','           qx           qy           qz',/)",
    "(3(E12.5,1X),(I5,1X),2(E12.5,1X))",
    "(3(I5,1X),4(E12.5,1X))",
    "(3(I5,1X),5(E12.5,1X))",
    "(3X,E13.6)",
    "(4(E12.5,1X),(I5,1X),2(E12.5,1X))",
    "(4(I5,1X),4(E12.5,1X))",
    "(4(I5,1X),E12.5,1X,2I5,3(E12.5,1X))",
    "(5(1X,E12.5))",
    "(5(1X,E13.6))",
    "(5(1X,I6),2I5)",
    "(5(E12.5,1X))",
    "(70A1)",
    "(7F10.2)",
    "(80A1)",
    "(9(1X,I6),2I5)",
    "(9(1X,I6),I5)",
    "(A)",
    "(A1)",
    "(A126)",
    "(A132)",
    "(A49)",
    "(A60)",
    "(A70,/,A70,/,'  Masp = ',I4,/)",
    "(A80)",
    "(A\\)",
    "(E12.5,1X,2(I5,1X),4(E12.5,1X))",
    "(E12.5,1X,3(I5,1X),2(2E12.5,1X))",
    "(F10.2,3I5,2F10.2)",
    "(F20.2)",
    "(I0)",
    "(I0,A)",
    "(I2)",
    "(I5)",
    "(I5,1X,5(E12.5,1X))",
    "(I5,1X,6(E12.5,1X))",
    "(I5,1X,8(E12.5,1X))",
    "(I6,1X,I2,5(1X,E11.4))",
    "(I7,3X,3(E12.5,2X))",
    "(I8,2X,4(E11.4,2X))",
    "(I8,2X,E11.4)",
};

// ---- Values -------------------------------------------------------------------

const double kReals[] = {0.0,     -0.0,   1.0,          -1.5,    0.125,     2.5,      9.9999999,  99.995,
                         1e-100,  1e100,  123456.789,   -0.001,  3.14159265358979, 1e10, 0.5, 1e-5,
                         273.15,  -40.0,  999999.5,     1.0 / 3, -2.0 / 3,  0.05,     12.345,     1e-30,
                         5e29,    0.99999999999, -7.25, 1234.5678, 0.0001234, 4.0e-3, 99999.995, -0.0049};
const std::int32_t kInts[] = {0,   1,      -1,    7,      42,   -123, 12345, 99999, -9999, 100000,
                              std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min(),
                              123456, 5, -50, 999, 1000, 10, -1000000};
// The text pool for A descriptors wider than one character. It holds an empty text, an apostrophe
// (which fortran_text must double), and leading and trailing blanks.
const char* const kTexts[] = {"abc", "", "Temperature", "x'y", "T1", "Node flux  ", "0123456789abcdefghij",
                              "Q", "  lead"};

// Returns the pool entry at the shared counter modulo the pool size, then advances the counter.
// Successive steps and cases therefore walk through the pool instead of repeating its head. For
// example, with 19 entries and the counter at 20, it returns entry 1 and leaves the counter at 21.
template <class T, std::size_t N>
const T& pick(const T (&pool)[N], std::size_t& counter) {
    return pool[counter++ % N];
}

// Narrows a double to a single. A value beyond float range, such as 1e100, becomes infinite and is
// replaced by 1.0f, so no infinite value ever reaches a Fortran literal. A value that underflows,
// such as 1e-100, becomes zero and is kept.
float as_single(double v) {
    const auto f = static_cast<float>(v);
    return std::isfinite(f) ? f : 1.0f;
}

// Values suiting the data descriptors of `format`: one pass over the whole
// format (cut to `count_limit` items when that is not negative), then passes
// over its reversion part, the last one cut in half.
std::vector<Value> values_for(const std::string& format, bool single, std::size_t& counter, int count_limit,
                              int extra_half_passes) {
    // The parsed format gives the steps in order with their repeat counts, whether the format has
    // any data descriptor, and the step index where reversion restarts.
    const platform::fmt::Program program = platform::fmt::parse_format(format);
    std::vector<Value> values;
    // Appends step.count values per data step, of the kind the descriptor edits. Edits that take
    // no item (X, slashes, literal text) fall to the default case and add nothing.
    auto take = [&](const platform::fmt::Step& step) {
        using platform::fmt::StepKind;
        for (int r = 0; r < step.count; ++r) {
            switch (step.kind) {
                case StepKind::Int:
                    values.emplace_back(pick(kInts, counter));
                    break;
                case StepKind::Fixed:
                case StepKind::Exp:
                case StepKind::Sci: {
                    const double v = pick(kReals, counter);
                    if (single) {
                        values.emplace_back(as_single(v));
                    } else {
                        values.emplace_back(v);
                    }
                    break;
                }
                case StepKind::Chars:
                    // An A1 descriptor gets a single character taken from a fixed nine-character
                    // literal, chosen by the counter; a wider or unsized A gets a text from
                    // kTexts.
                    values.emplace_back(std::string(step.w == 1 ? std::string(1, "abcXYZ 7'"[counter++ % 9])
                                                                : pick(kTexts, counter)));
                    break;
                default:
                    break;
            }
        }
    };
    for (const auto& step : program.steps) take(step);
    // Cutting the first pass to `count_limit` items makes the write stop partway through the
    // descriptors, which is the early-stop case.
    if (count_limit >= 0 && values.size() > static_cast<std::size_t>(count_limit)) values.resize(count_limit);
    // The first pass is parked in `tail` while `take` fills `values` with one pass over the
    // reversion part. The two are then swapped back, so `pass` holds only the reversion items. A
    // format without data descriptors gets no extra passes.
    if (extra_half_passes > 0 && program.has_data) {
        std::vector<Value> tail;
        std::swap(values, tail);
        for (std::size_t i = program.reversion; i < program.steps.size(); ++i) take(program.steps[i]);
        std::vector<Value> pass = std::move(values);
        values = std::move(tail);
        // Whole passes, then a part of one, so reversion also stops early.
        for (int h = 0; h < extra_half_passes; ++h) {
            // Every extra pass but the last is whole; the last takes half of the pass, rounded up.
            // For example, with a 5-item reversion pass and extra_half_passes = 2, it appends 5
            // items and then 3.
            const std::size_t n = h + 1 < extra_half_passes ? pass.size() : (pass.size() + 1) / 2;
            values.insert(values.end(), pass.begin(), pass.begin() + static_cast<std::ptrdiff_t>(n));
        }
    }
    return values;
}

// For each program format, builds four cases: single-precision values; double values; a half list
// (only when a full list has more than one item); and one and a half extra reversion passes. One
// counter runs through all of them, so each case draws fresh values from the pools. Hand-written
// edge cases and list-directed cases follow.
std::vector<WriteCase> write_cases() {
    std::vector<WriteCase> cases;
    std::size_t counter = 0;
    for (const char* format : kProgramFormats) {
        const std::string f = format;
        // Formats using the backslash edit are left out, because the oracle cannot write them.
        if (f.find('\\') != std::string::npos) continue;  // gfortran has no '\' edit
        cases.push_back({f, values_for(f, true, counter, -1, 0)});
        cases.push_back({f, values_for(f, false, counter, -1, 0)});
        // Early stop: fewer items than descriptors.
        const auto all = values_for(f, false, counter, -1, 0);
        // For example, a format taking 7 items gets a case with 3 items (7 / 2), so output stops
        // before its fourth data descriptor.
        if (all.size() > 1) cases.push_back({f, values_for(f, false, counter, static_cast<int>(all.size() / 2), 0)});
        // Reversion: items beyond one pass.
        cases.push_back({f, values_for(f, true, counter, -1, 2)});
    }

    using I = std::int32_t;
    using L = std::int64_t;
    // The most negative int32. fortran_literal must spell it as an expression, because 2147483648
    // alone does not fit a default integer.
    const I imin = std::numeric_limits<I>::min();
    // Hand-written cases. Each pairs a format with exactly the values it probes: rounding ties,
    // values just under a power of ten, signed zeros, exponent widths, overflow to asterisks,
    // float against double of one literal, quoted texts, reversion, nested groups, colons, slashes
    // and X edits with too few or no items, and lower-case descriptors.
    const std::vector<WriteCase> edges = {
        // Rounding ties and values just under a power of ten.
        {"(F5.2,F5.2,F5.2,F3.0,F3.0,F3.0,F3.0)", {0.125, 0.135, 0.145, 2.5, 3.5, 0.5, -0.5}},
        {"(F5.2,F5.2,F5.2,F3.0,F3.0,F3.0,F3.0)", {0.125f, 0.135f, 0.145f, 2.5f, 3.5f, 0.5f, -0.5f}},
        {"(F5.2,E12.5,ES12.5,E13.6,F8.0)", {9.9999999, 9.9999999, 9.9999999, 0.99999995, 99999999.6}},
        {"(F5.2,E12.5,ES12.5,E13.6,F8.0)", {9.9999999f, 9.9999999f, 9.9999999f, 0.99999995f, 9999999.6f}},
        {"(F5.2,F5.2,E12.5,ES12.5,F6.1)", {0.0, -0.0, -0.0, -0.0, -0.04}},
        {"(F5.2,F5.2,E12.5,ES12.5,F6.1)", {0.0f, -0.0f, -0.0f, -0.0f, -0.04f}},
        {"(E12.5,E12.5,ES12.5,E13.6,E11.4)", {1e-100, 1e100, 1e-100, 1e100, 1e-100}},
        {"(E12.5,E12.5,ES12.5,E13.6,E11.4)", {1e-300, 1e300, 1e-300, -1e300, 1e-99}},
        {"(E12.5,E12.5,ES12.5,E13.6,E11.4)", {1e-30f, 1e30f, 1e-30f, -3e38f, 1e-9f}},
        // Overflow to asterisks.
        {"(I5,I5,I2,I1,I3,I0,I0)", {I{123456}, I{-1234}, I{-1}, I{-1}, I{-100}, I{-5}, I{0}}},
        {"(I5,I11,I10,I0)", {imin, imin, imin, imin}},
        {"(I5,I20,I19,I0)", {L{1} << 40, std::numeric_limits<L>::max(), std::numeric_limits<L>::max(), L{-7}}},
        {"(F10.2,F4.0,F6.2,E8.2,E7.2,F3.2,F4.2)", {1e10, 12345.0, -99.999, 1.0, 1.0, 0.5, 0.5}},
        {"(F1.0,F2.0,F4.0,F3.1,F2.1,F3.1)", {0.0, 0.0, 3.0, -0.5, 0.5, 0.05}},
        {"(E10.3E3,E12.5E1,E9.2,ES10.3E1,E12.4E4)", {1.5, 1.5e20, 1.5e120, 2.5e-5, 7.0e-123}},
        {"(I5.3,I5.0,I2.0,I5.5,I6.5,I0)", {I{7}, I{0}, I{0}, I{-7}, I{-7}, I{1000000}}},
        // Float against double of the same literal.
        {"(F20.10,F20.10,E16.9,E16.9,ES25.17)", {0.1f, 0.1, 0.1f, 0.1, 0.1}},
        {"(F20.2,F20.2,F30.5,F12.9)", {1e15f, 1e15, 1e20, 1.0 / 3}},
        {"(F10.2,F10.2,F10.2,F10.2)", {0.005f, 0.015, 0.025, 1e-100}},
        {"(E30.20,ES30.20,E12.5,ES12.5,F40.30)", {0.1, 0.1f, 5e-324, 1e-40f, 1.0 / 3}},
        {"(E9.2,E9.2,ES9.2,ES9.2)", {1e100, 1e-100, 9.999e99, 9.999e-100}},
        // Texts.
        {"(A5,A2,A,A5,A1)", {std::string("abc"), std::string("abc"), std::string("abc"), std::string(""),
                              std::string("xyz")}},
        {"('It''s',1X,A,'''')", {std::string("quoted")}},
        {"(\"dq\"\"x\",A)", {std::string("!")}},
        // Reversion, groups, early stop, slashes and X.
        {"(2I3)", {I{1}, I{2}, I{3}, I{4}, I{5}}},
        {"(I3,2(I2,I3))", {I{1}, I{2}, I{3}, I{4}, I{5}, I{6}, I{7}, I{8}, I{9}, I{10}, I{11}}},
        {"(I3,2(I2,2(I1,1X)),I4)", {I{1}, I{2}, I{3}, I{4}, I{5}, I{6}, I{7}, I{8}, I{9}, I{1}, I{2}, I{3}}},
        {"(1X,I5,4(3X,I5))", {I{1}, I{2}, I{3}, I{4}, I{5}, I{6}, I{7}, I{8}, I{9}, I{10}, I{11}, I{12}}},
        {"(I5,1X)", {I{1}}},
        {"(I5,10X)", {I{1}, I{2}}},
        {"(5(I5,1X))", {I{1}, I{2}}},
        {"(I5,1X,I5)", {I{1}}},
        {"(I5,/)", {I{1}}},
        {"(A,I5,A)", {std::string("x")}},
        {"(2I5,/,I5)", {I{1}, I{2}}},
        {"(2I5,/,I5)", {I{1}, I{2}, I{3}, I{4}}},
        {"(I5,:,'tail')", {I{1}}},
        {"(I5,'x',I5)", {I{1}}},
        {"(I5,'x',/,I5)", {I{1}}},
        {"('a',/,'b')", {}},
        {"(/,'a',2/,'b',/)", {}},
        {"(3X,'a',2X,'b')", {}},
        {"(I4,3X)", {}},
        {"(I2,3X,A)", {I{1}, std::string("")}},
        {"(I2,3X,A,I2)", {I{1}, std::string("")}},
        {"(3X)", {}},
        {"('head',I4,3X,'never')", {}},
        {"(i5, 2x, f6.2,e12.4)", {I{3}, 1.25, -2.5e-7}},
        {"(3(1X,F6.2))", {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f}},
        {"(F6.2,(1X,I3))", {1.0, I{1}, I{2}, I{3}}},
    };
    cases.insert(cases.end(), edges.begin(), edges.end());

    // List-directed writes.
    std::vector<WriteCase> lists = {
        {"*", {}},
        {"*", {I{1}}},
        {"*", {I{1}, I{2}}},
        {"*", {imin, std::numeric_limits<I>::max()}},
        {"*", {L{1}, std::string("x")}},
        {"*", {std::numeric_limits<L>::min(), std::numeric_limits<L>::max()}},
        {"*", {std::string("abc")}},
        {"*", {std::string("")}},
        {"*", {std::string("abc"), std::string("def")}},
        {"*", {std::string("abc"), I{1}}},
        {"*", {I{1}, std::string("abc"), I{2}}},
        {"*", {std::string("a"), std::string("b"), I{1}, std::string("c"), std::string("d")}},
        {"*", {std::string("a"), 1.0f, std::string("b"), 1.0, std::string("c")}},
        {"*", {1.5f, std::string("a")}},
        {"*", {1.0f, I{1}, 1.0, L{2}}},
        {"*", {std::string("Time = "), 0.25f, std::string(" step "), I{12}}},
    };
    // Each real of the pool is written as a single and as a double in one list-directed record.
    for (double v : kReals) lists.push_back({"*", {as_single(v), v}});
    // Values around powers of ten, at float and double precision limits, and at the range ends,
    // each written as a single, a double and the double's negation.
    for (double v : {1e9, 1e8, 999999999.0, 99999999.5, 0.1, 0.09999999, 0.099999999999999999, 1e16, 1e17,
                     99999999999999999.0, 123456789012345678.0, 1e-5, -1e-5, 1e-300, 1e300, 3.4e38, 1.2e-38}) {
        lists.push_back({"*", {as_single(v), v, -v}});
    }
    // Subnormal single and double values, the smallest normal double and the largest double.
    lists.push_back({"*", {1e-40f, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308}});
    // Thirty integers (from -400 upward in steps of 37) and then twelve ten-character texts, which
    // make long list-directed outputs.
    std::vector<Value> many;
    for (int i = 0; i < 30; ++i) many.emplace_back(I{i * 37 - 400});
    lists.push_back({"*", many});
    many.clear();
    for (int i = 0; i < 12; ++i) many.emplace_back(std::string("abcdefghij"));
    lists.push_back({"*", many});
    cases.insert(cases.end(), lists.begin(), lists.end());
    return cases;
}

// ---- The Fortran side -------------------------------------------------------------

std::string fortran_text(const std::string& s) {
    // Quotes a text as a Fortran character constant by doubling each apostrophe. For example, x'y
    // becomes 'x''y', and an empty text becomes ''.
    std::string out = "'";
    for (char c : s) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

// Spells a value as a Fortran literal, for the oracle's source and for failure messages.
std::string fortran_literal(const Value& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return fortran_text(v);
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                // The int32 and int64 minimums are written as expressions. Their magnitudes alone
                // do not fit the kind, so the negation of a plain literal could not be used.
                if (v == std::numeric_limits<std::int32_t>::min()) return "(-2147483647-1)";
                return std::to_string(v);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                if (v == std::numeric_limits<std::int64_t>::min()) return "(-9223372036854775807_8-1_8)";
                return std::to_string(v) + "_8";
            } else {
                // The shortest decimal that reads back as the same binary value.
                char buf[64];
                // std::to_chars without a precision gives the shortest text that reads back to the
                // same binary value. The exponent letter then marks the kind: e for a single, d
                // for a double. When to_chars gives no exponent, one of zero is appended. For
                // example, 0.5 as a double becomes 0.5d0, and -1e-05 as a double becomes (-1d-05).
                auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
                std::string text(buf, end);
                const auto e = text.find('e');
                const char letter = std::is_same_v<T, float> ? 'e' : 'd';
                if (e != std::string::npos) {
                    text[e] = letter;
                } else {
                    text += letter;
                    text += '0';
                }
                // signbit is also set for -0.0, so negative zero is wrapped in parentheses as well
                // and keeps its sign as (-0d0).
                if (std::signbit(v)) text = "(" + text + ")";
                return text;
            }
        },
        value);
}

// Writes one Fortran program that handles every case in order. Before each case it prints a line
// "@@i" (with "(A)") that split_cases later cuts at. A formatted case assigns its format to the
// runtime variable `f` and writes with it, while a list-directed case uses write(*,*). The formats
// are quoted with fortran_text, so formats containing apostrophes survive.
std::string fortran_program(const std::vector<WriteCase>& cases) {
    std::ostringstream src;
    src << "program oracle\n  implicit none\n  character(len=4000) :: f\n";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const WriteCase& c = cases[i];
        src << "  write(*,'(A)') '@@" << i << "'\n";
        std::string items;
        for (const Value& v : c.values) items += (items.empty() ? " " : ", ") + fortran_literal(v);
        if (c.format == "*") {
            src << "  write(*,*)" << items << "\n";
        } else {
            src << "  f = " << fortran_text(c.format) << "\n  write(*,f)" << items << "\n";
        }
    }
    src << "end program oracle\n";
    return src.str();
}

// ---- Our side ----------------------------------------------------------------------

std::string engine_output(const WriteCase& c) {
    // Builds the engine's output items from the case's values. Texts are passed as string_views
    // into `c.values`, which outlive this call.
    std::vector<platform::OutItem> items;
    for (const Value& v : c.values) {
        std::visit(
            [&](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    items.emplace_back(std::string_view(x));
                } else {
                    items.emplace_back(x);
                }
            },
            v);
    }
    if (c.format == "*") return platform::fmt::list_directed(items);
    // Asterisks mode fills a field with asterisks when its value does not fit, as gfortran does.
    const auto formatted = platform::fmt::format_items(c.format, items, platform::Overflow::Asterisks);
    std::string out;
    // Records are joined with newlines and no trailing one, in the same shape split_cases gives
    // gfortran's lines. For example, "(I5,/)" with 1 gives the records "    1" and "", which join
    // to "    1\n" on both sides.
    for (std::size_t i = 0; i < formatted.records.size(); ++i) out += (i > 0 ? "\n" : "") + formatted.records[i];
    return out;
}

// The case spelled the way the Fortran program spells it, for failure messages.
std::string describe(const WriteCase& c) {
    std::string s = c.format + " <-";
    for (const Value& v : c.values) {
        s += ' ';
        s += fortran_literal(v);
    }
    return s;
}

// Splits the oracle's output at its "@@n" marker lines.
std::vector<std::string> split_cases(const std::string& output, std::size_t count) {
    // Each line after a marker "@@n" goes to case n, and the lines of one case are joined by
    // newlines. A case whose program printed no lines stays an empty string. Lines before the
    // first marker, or with an index of `count` or more, are dropped.
    std::vector<std::string> result(count);
    std::istringstream in(output);
    std::string line;
    long current = -1;
    bool first_line = true;
    while (std::getline(in, line)) {
        if (line.rfind("@@", 0) == 0) {
            current = std::stol(line.substr(2));
            first_line = true;
            continue;
        }
        if (current < 0 || static_cast<std::size_t>(current) >= count) continue;
        if (!first_line) result[current] += '\n';
        result[current] += line;
        first_line = false;
    }
    return result;
}

// Compiles and runs the generated program, then compares each case's text with the engine's. A
// FormatError becomes text, so it is reported as a mismatch rather than ending the test. After 25
// mismatches the loop stops, leaving later cases unchecked. The final check requires that more
// than 400 cases were built.
TEST(FormatOracle, WritesMatchGfortran) {
    const std::vector<WriteCase> cases = write_cases();
    std::string output;
    // On failure, `output` is printed with the assertion.
    ASSERT_TRUE(testsupport::run_gfortran(fortran_program(cases), output)) << output;
    const auto expected = split_cases(output, cases.size());
    int failures = 0;
    for (std::size_t i = 0; i < cases.size() && failures < 25; ++i) {
        std::string ours;
        try {
            ours = engine_output(cases[i]);
        } catch (const platform::fmt::FormatError& e) {
            ours = "FormatError: " + e.what;
        }
        if (ours != expected[i]) {
            ++failures;
            ADD_FAILURE() << "case " << i << ": " << describe(cases[i]) << "\n gfortran: [" << expected[i]
                          << "]\n ours:     [" << ours << "]";
        }
    }
    EXPECT_GT(cases.size(), 400u);
}


// ---- Formatted reads -------------------------------------------------------------

// A read case: the records of the file (or, when `internal`, of a text held in
// memory) and the variables read, each "i" (integer), "l" (64-bit integer),
// "f" (single), "d" (double), "a" (one character of an array) or "cN" (a text
// of declared length N).
struct ReadCase {
    // A Fortran format string; the same text is used for the oracle program and for the engine.
    std::string format;
    std::vector<std::string> records;
    // One kind per variable, in the order they are read; counts and indices on both sides follow
    // this order.
    std::vector<std::string> kinds;
    // When set, both sides read from records padded to 200 characters, as they would sit in a
    // character array. Otherwise the records are lines of a file.
    bool internal = false;
};

// Hand-written read cases come first. They cover blanks inside fields, commas ending a field
// early, empty and absent records, a sign or exponent alone, values too large for their kind,
// exponent letters of other kinds, infinities, hexadecimal text, A widths above and below the
// variable's length, slashes, reversion and colons. Cases built from the programs' formats follow.
std::vector<ReadCase> read_cases() {
    std::vector<ReadCase> cases = {
        {"(2I5)", {"    1    2"}, {"i", "i"}},
        {"(2I5)", {"1,2"}, {"i", "i"}},
        {"(2I5)", {"1,2"}, {"i", "i"}, true},
        {"(2I5)", {" 1 2  3 4"}, {"i", "i"}},
        {"(2I5)", {""}, {"i", "i"}},
        {"(2I5)", {}, {"i", "i"}},
        {"(I5)", {"  +"}, {"i"}},
        {"(I5)", {"abc"}, {"i"}},
        {"(I5)", {"1.5"}, {"i"}},
        {"(I5)", {" -12 "}, {"i"}},
        {"(I11,I11)", {"99999999999-2147483648"}, {"i", "i"}},
        {"(I11,I20)", {"99999999999-9223372036854775808"}, {"l", "l"}},
        {"(I1,I1,I2)", {"  12"}, {"i", "i", "i"}},
        {"(F10.2)", {"12345"}, {"d"}},
        {"(F10.2)", {"12345"}, {"f"}},
        {"(F10.2,F10.2)", {"1.5E2     1 5 e 1"}, {"d", "f"}},
        {"(F10.2,F10.2)", {"1-1       e5"}, {"d", "d"}},
        {"(F4.2,F4.2,F4.2)", {"-   .   +.5 "}, {"d", "d", "f"}},
        {"(F10.2)", {"1.5e"}, {"d"}},
        {"(F4.1,F4.1,F4.1,F4.1,E8.1)", {"-0.0-0  -.  -e1 -0.0E+00"}, {"d", "d", "d", "d", "f"}},
        {"(F10.2)", {"0x10"}, {"d"}},
        {"(F10.2,F10.2,F10.2)", {"1e400     1e-400    inf"}, {"d", "d", "d"}},
        {"(3F15.2)", {"-Infinity      3.4028236e38   1e-46"}, {"d", "f", "f"}},
        {"(3F15.2)", {"1.4e-45        0.1            0.1"}, {"f", "f", "d"}},
        {"(3F15.2)", {"1.5,2.5,-3", "x"}, {"f", "d", "d"}},
        {"(E12.5,E12.5,E12.5)", {" 0.12345E+02       12345    1.0D-3"}, {"d", "d", "f"}},
        {"(ES12.5,E12.5,F8.3)", {" 1.23450E+01  1.0Q1        -0.125"}, {"d", "f", "d"}},
        {"(F10.0,F10.3)", {"     12345     12345"}, {"d", "d"}},
        {"(F10.2)", {"  1.5 +1"}, {"d"}},
        {"(A)", {"abcdefgh"}, {"c5"}},
        {"(A8)", {"abcdefgh"}, {"c5"}},
        {"(A3)", {"ab"}, {"c5"}},
        {"(A5,I3)", {"ab"}, {"c5", "i"}},
        {"(A3,A2)", {"ab,cd"}, {"c5", "c5"}},
        {"(10A1)", {"abc"}, {"a", "a", "a", "a", "a", "a", "a", "a", "a", "a"}},
        {"(3A2)", {"abcdef"}, {"a", "a", "a"}},
        {"(A5,3X,I2)", {"hello   42"}, {"c5", "i"}},
        {"(5X,I3,2X,I3)", {"xxxxx  7yy  8"}, {"i", "i"}},
        {"(I2,/,I2)", {"1", "2"}, {"i", "i"}},
        {"(I2,/,I2)", {"1"}, {"i", "i"}},
        {"(I2,2/,I2)", {"1", "x", "3"}, {"i", "i"}},
        {"(2I3)", {"  1  2", "  3  4", "  5"}, {"i", "i", "i", "i", "i"}},
        {"(I3,2(I2,I3))", {"  1 2  3 4  5", " 6  7 8  9", "10 11"}, {"i", "i", "i", "i", "i", "i", "i", "i", "i", "i", "i"}},
        {"(I5,:,I5)", {"    1    2"}, {"i"}},
        {"(I2)", {"1 ", "2 "}, {}},
        {"(i3, 2x, f6.2)", {"  3  -1.25"}, {"i", "f"}},
    };

    // Records written by the engine with the formats the programs use, read
    // back by gfortran and by the engine with the same format.
    std::size_t counter = 7;
    // For each format, values are written with the engine. Both gfortran and the engine then read
    // those records back with the same format, and the values they store must match.
    for (const char* format : kProgramFormats) {
        const std::string f = format;
        // Formats holding quoted text are left out, since Fortran does not allow a
        // character-string edit descriptor on input. Formats holding a backslash are left out as
        // well.
        if (f.find('\'') != std::string::npos || f.find('\\') != std::string::npos) continue;
        // The type of real alternates with the counter's parity. One extra half pass makes the
        // write, and so the read, run partway into reversion.
        const std::vector<Value> values = values_for(f, (counter % 2) == 0, counter, -1, 1);
        ReadCase c{f, {}, {}};
        const platform::fmt::Program program = platform::fmt::parse_format(f);
        std::vector<platform::OutItem> items;
        std::size_t next_text = 0;
        std::vector<int> text_widths;
        // Collects the width of each A descriptor, once per repeat and in format order. Text
        // values take these widths in turn, wrapping around for reversion passes.
        for (const auto& step : program.steps) {
            for (int r = 0; step.kind == platform::fmt::StepKind::Chars && r < step.count; ++r) {
                text_widths.push_back(step.w);
            }
        }
        for (const Value& v : values) {
            if (const auto* i = std::get_if<std::int32_t>(&v)) {
                items.emplace_back(*i);
                c.kinds.emplace_back("i");
            } else if (const auto* x = std::get_if<float>(&v)) {
                items.emplace_back(*x);
                c.kinds.emplace_back("f");
            } else if (const auto* y = std::get_if<double>(&v)) {
                items.emplace_back(*y);
                c.kinds.emplace_back("d");
            } else {
                items.emplace_back(std::string_view(std::get<std::string>(v)));
                const int w = text_widths.empty() ? -1 : text_widths[next_text++ % text_widths.size()];
                // An A1 descriptor reads into one character of an array ("a"). Other widths read
                // into a text of that declared length. A format with no A descriptor falls back to
                // a length of 12.
                c.kinds.emplace_back(w == 1 ? std::string("a") : "c" + std::to_string(w < 0 ? 12 : w));
            }
        }
        // The records come straight from the engine's own write, so a write mismatch in that
        // format shows up in the write test rather than here.
        c.records = platform::fmt::format_items(f, items, platform::Overflow::Asterisks).records;
        cases.push_back(c);
    }
    return cases;
}

// Builds one Fortran program for every read case. Before each read, all variables are reset to
// sentinels (-77 and question marks), so any variable the read leaves untouched shows the
// sentinel. The engine side uses the same sentinels. After the marker come the read's status,
// folded to -1, 0 or 1, and one line per variable. Integers are printed in decimal, reals as
// hexadecimal bit patterns, and texts in brackets.
std::string fortran_read_program(const std::vector<ReadCase>& cases) {
    std::ostringstream src;
    src << "program reads\n  implicit none\n  character(len=4000) :: f\n  character(len=200) :: buf(10)\n"
           "  integer :: iv(200), ios, k\n  integer(8) :: lv(200)\n  real :: fv(200)\n  real(8) :: dv(200)\n"
           "  character(len=200) :: cv(200)\n";
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const ReadCase& c = cases[n];
        src << "  iv = -77; lv = -77; fv = -77.0; dv = -77d0; cv = repeat('?', 200); buf = ' '\n";
        src << "  f = " << fortran_text(c.format) << "\n";
        std::string items;
        std::string shows;
        int counts[4] = {0, 0, 0, 0};
        for (const std::string& kind : c.kinds) {
            std::string item;
            if (kind == "i") {
                item = "iv(" + std::to_string(++counts[0]) + ")";
                shows += "  write(*,'(I0)') " + item + "\n";
            } else if (kind == "l") {
                item = "lv(" + std::to_string(++counts[0]) + ")";
                shows += "  write(*,'(I0)') " + item + "\n";
            } else if (kind == "f") {
                item = "fv(" + std::to_string(++counts[1]) + ")";
                // transfer reinterprets the real's bits as an integer of the same size, and Z8.8
                // or Z16.16 prints all of its hex digits, zero-padded, just as hex() does on the
                // engine side.
                shows += "  write(*,'(Z8.8)') transfer(" + item + ", 0)\n";
            } else if (kind == "d") {
                item = "dv(" + std::to_string(++counts[2]) + ")";
                shows += "  write(*,'(Z16.16)') transfer(" + item + ", 0_8)\n";
            } else {
                const std::string length = kind == "a" ? "1" : kind.substr(1);
                item = "cv(" + std::to_string(++counts[3]) + ")(1:" + length + ")";
                shows += "  write(*,'(3A)') '[', " + item + ", ']'\n";
            }
            items += (items.empty() ? " " : ", ") + item;
        }
        if (c.internal) {
            for (std::size_t r = 0; r < c.records.size(); ++r) {
                src << "  buf(" << r + 1 << ") = " << fortran_text(c.records[r]) << "\n";
            }
            // The internal read spans as many buffer elements as there are records, and at least
            // one. A case with no records therefore reads one blank record, just as the engine
            // side adds one empty record.
            src << "  read(buf(1:" << std::max<std::size_t>(c.records.size(), 1) << "), f, iostat=ios)" << items
                << "\n";
        } else {
            // Each file case reads its own file r<n>.txt, which the test writes with one line per
            // record. A case with no records gets an empty file and an end-of-file status.
            src << "  open(10, file='r" << n << ".txt', status='old')\n";
            src << "  read(10, f, iostat=ios)" << items << "\n  close(10)\n";
        }
        src << "  write(*,'(A)') '@@" << n << "'\n";
        src << "  k = 0; if (ios < 0) k = -1; if (ios > 0) k = 1\n  write(*,'(A,I0)') 'status ', k\n";
        src << shows;
    }
    src << "end program reads\n";
    return src.str();
}

// Writes `bits` as `digits` uppercase hex digits, filling from the right one nibble at a time.
// Higher digits are dropped. For example, bits 0x3F800000 with 8 digits give 3F800000.
std::string hex(std::uint64_t bits, int digits) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string s(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, bits >>= 4) s[static_cast<std::size_t>(i)] = kDigits[bits & 15];
    return s;
}

std::string engine_read_output(const ReadCase& c) {
    // Each vector has one slot per variable, indexed by k. None is resized after its items take
    // pointers to its slots, so the pointers stay valid for the read.
    std::vector<std::int32_t> ints(c.kinds.size(), -77);
    std::vector<std::int64_t> longs(c.kinds.size(), -77);
    std::vector<float> singles(c.kinds.size(), -77.0f);
    std::vector<double> doubles(c.kinds.size(), -77.0);
    std::vector<std::string> texts(c.kinds.size());
    std::vector<char> chars(c.kinds.size(), '?');
    std::vector<platform::InItem> items;
    for (std::size_t k = 0; k < c.kinds.size(); ++k) {
        const std::string& kind = c.kinds[k];
        if (kind == "i") {
            items.emplace_back(&ints[k]);
        } else if (kind == "l") {
            items.emplace_back(&longs[k]);
        } else if (kind == "f") {
            items.emplace_back(&singles[k]);
        } else if (kind == "d") {
            items.emplace_back(&doubles[k]);
        } else if (kind == "a") {
            items.emplace_back(std::span<char>(&chars[k], 1));
        } else {
            const std::size_t length = std::stoul(kind.substr(1));
            // A text starts as `length` question marks, matching the oracle's repeat('?', 200) cut
            // to the same length.
            texts[k].assign(length, '?');
            items.emplace_back(platform::text(texts[k], length));
        }
    }
    platform::IoStatus status;
    if (c.internal) {
        std::vector<std::string> records = c.records;
        // This mirrors the oracle's internal read: at least one record, each padded with blanks to
        // the 200 characters of its buffer element.
        if (records.empty()) records.emplace_back();
        for (auto& r : records) r.resize(200, ' ');
        status = platform::try_read_fmt_text(records, c.format, items);
    } else {
        std::size_t next = 0;
        // The file reader's callback hands out the case's records one by one. Once they are used
        // up, it returns false, which stands for end of file.
        status = platform::fmt::read_items(
            c.format,
            [&](std::string& record) {
                if (next >= c.records.size()) return false;
                record = c.records[next++];
                return true;
            },
            items);
    }
    std::string out = "status ";
    // The status is folded to the same -1, 0 or 1 that the oracle prints.
    out += status == platform::IoStatus::Ok ? "0" : status == platform::IoStatus::End ? "-1" : "1";
    for (std::size_t k = 0; k < c.kinds.size(); ++k) {
        const std::string& kind = c.kinds[k];
        out += '\n';
        if (kind == "i") {
            out += std::to_string(ints[k]);
        } else if (kind == "l") {
            out += std::to_string(longs[k]);
        } else if (kind == "f") {
            std::uint32_t bits;
            std::memcpy(&bits, &singles[k], 4);
            out += hex(bits, 8);
        } else if (kind == "d") {
            std::uint64_t bits;
            std::memcpy(&bits, &doubles[k], 8);
            out += hex(bits, 16);
        } else if (kind == "a") {
            out += std::string("[") + chars[k] + "]";
        } else {
            out += "[" + texts[k] + "]";
        }
    }
    return out;
}

// Writes one input file per case, names it to match the open in fortran_read_program, and passes
// it to the gfortran run. The loop then compares each case's status and stored values, stopping
// after 25 mismatches, and finally checks that more than 100 cases were built.
TEST(FormatOracle, ReadsMatchGfortran) {
    const std::vector<ReadCase> cases = read_cases();
    std::vector<std::pair<std::string, std::string>> files;
    for (std::size_t n = 0; n < cases.size(); ++n) {
        std::string content;
        for (const std::string& r : cases[n].records) content += r + "\n";
        files.emplace_back("r" + std::to_string(n) + ".txt", content);
    }
    std::string output;
    ASSERT_TRUE(testsupport::run_gfortran(fortran_read_program(cases), output, files)) << output;
    const auto expected = split_cases(output, cases.size());
    int failures = 0;
    for (std::size_t i = 0; i < cases.size() && failures < 25; ++i) {
        const std::string ours = engine_read_output(cases[i]);
        if (ours != expected[i]) {
            ++failures;
            std::string records;
            for (const auto& r : cases[i].records) records += " [" + r + "]";
            ADD_FAILURE() << "case " << i << ": " << cases[i].format << (cases[i].internal ? " (internal)" : "")
                          << " <-" << records << "\n gfortran:\n" << expected[i] << "\n ours:\n" << ours;
        }
    }
    EXPECT_GT(cases.size(), 100u);
}

}  // namespace
