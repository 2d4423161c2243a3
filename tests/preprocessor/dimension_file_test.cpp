// KEYDIM.TMP through its record tables: what the writer puts down the reader
// takes up again, in each edition's layout, and the records stand in the
// order and length of that layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "preprocessor/dimension_file.h"
#include "tests/support/temp_run.h"

namespace {

using kurvo::DimensionCounts;
using kurvo::DimensionLayout;
using testsupport::lines_of;
using testsupport::read_file;

constexpr int kUnit = 77;

// Every count a different value, so that a count in the wrong place shows.
DimensionCounts distinct_counts() {
    DimensionCounts d;
    d.NUMNP = 101;
    d.NCONT = 102;
    d.NPSET = 103;
    d.NDTV = 104;
    d.NMAT = 105;
    d.NPIPE = 106;
    d.MAXNODP = 107;
    d.NumCVBS = 108;
    d.NCONV = 109;
    d.MAXNODC = 110;
    d.NTIMF = 111;
    d.NTROWS = 112;
    d.NTEMF = 113;
    d.NTFROWS = 114;
    d.N_HPRT = 115;
    d.N_HPM = 116;
    d.NTIME = 117;
    return d;
}

std::vector<int> values_of(const DimensionCounts& d) {
    return {d.unused1, d.unused2, d.NUMNP,  d.NCONT, d.NBEAM,   d.NTRUSS, d.NPSET,  d.NDTV,  d.NMAT,
            d.NPIPE,   d.MAXNODP, d.NumCVBS, d.NCONV, d.MAXNODC, d.NTIMF,  d.NTROWS, d.NTEMF, d.NTFROWS,
            d.N_HPRT,  d.N_HPM,   d.NTIME};
}

struct LayoutCase {
    const char* name;
    const DimensionLayout* layout;
    std::vector<std::string> lines;  // the file as gfortran's list-directed writes lay it down
};

const std::vector<LayoutCase> kLayouts = {
    {"3D",
     &kurvo::kKeydim3D,
     {"           0           0", "         101         102           0           0", "         103         104",
      "         105         106         108         107", "         111         112         113         114",
      "         115         116         117"}},
    {"2D",
     &kurvo::kKeydim2D,
     {"           0           0", "         101         102           0           0",
      "         103         104         105", "         106         107         109         110",
      "         111         112         113         114", "         115         116         117"}},
};

TEST(DimensionFile, EachLayoutWritesItsRecordsAndReadsThemBack) {
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.name);
        testsupport::TempRun run;
        const DimensionCounts written = distinct_counts();
        kurvo::write_dimension_file(kUnit, *c.layout, written);
        EXPECT_EQ(lines_of(read_file(run.work() / "KEYDIM.TMP")), c.lines);

        // The reader takes back exactly the counts its layout names; the
        // others stay 0.
        DimensionCounts expected;
        for (const kurvo::DimensionRecord& record : *c.layout)
            for (std::size_t f = 0; f < record.size; ++f) expected.*record.fields[f] = written.*record.fields[f];
        EXPECT_EQ(values_of(kurvo::read_dimension_file(7, *c.layout)), values_of(expected));
    }
}

TEST(DimensionFile, TheTwoLayoutsDifferInRecordsThreeAndFourOnly) {
    for (std::size_t r = 0; r < kurvo::kKeydim3D.size(); ++r) {
        const bool same = kurvo::kKeydim3D[r].size == kurvo::kKeydim2D[r].size &&
                          kurvo::kKeydim3D[r].fields == kurvo::kKeydim2D[r].fields;
        EXPECT_EQ(same, r != 2 && r != 3) << "record " << r + 1;
    }
    std::vector<std::size_t> sizes;
    for (const kurvo::DimensionRecord& record : kurvo::kKeydim2D) sizes.push_back(record.size);
    EXPECT_EQ(sizes, (std::vector<std::size_t>{2, 4, 3, 4, 4, 3}));
}

// A file that ends before the layout's last record ends the run through the
// file layer's error path, naming the file.
TEST(DimensionFile, AFileEndingEarlyEndsTheRun) {
    testsupport::TempRun run;
    run.write(run.work() / "KEYDIM.TMP", "0 0\n5 4 0 0\n");
    EXPECT_EXIT(kurvo::read_dimension_file(7, kurvo::kKeydim3D), testing::ExitedWithCode(2), "KEYDIM.TMP");
}

}  // namespace
