// The dimension file KEYDIM.TMP: the counts of the model that size the
// preprocessor's work arrays.  The input reader writes it at the head of every
// cycle of card group 11; the preprocessor's main program reads it once,
// before it creates the arrays.  It is six free-format records of integers,
// and which count stands where is the edition's layout: one table per
// edition, through which both the writer and the reader go.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kurvo {

inline constexpr std::string_view kDimensionFile = "KEYDIM.TMP";

// The counts of KEYDIM.TMP.  A count that an edition's layout does not name
// stays 0 when the file is read.
struct DimensionCounts {
    int unused1 = 0, unused2 = 0;     // the first record: written 0, never used
    int NUMNP = 0, NCONT = 0;         // nodes, continuum elements
    int NBEAM = 0, NTRUSS = 0;        // beam and truss elements (always 0)
    int NPSET = 0, NDTV = 0;          // fluid sets; 3.2.2-1 count
    int NMAT = 0;                     // materials
    int NPIPE = 0, MAXNODP = 0;       // pipes; longest pipe node list
    int NumCVBS = 0;                  // convection-surface rows (3D)
    int NCONV = 0, MAXNODC = 0;       // boundary node chains; longest chain (2D)
    int NTIMF = 0, NTROWS = 0;        // time functions and their rows
    int NTEMF = 0, NTFROWS = 0;       // temperature functions and their rows
    int N_HPRT = 0, N_HPM = 0;        // element and node history lists
    int NTIME = 0;                    // output times
    std::int64_t NELTOT() const { return std::int64_t{NCONT} + NBEAM + NTRUSS; }
};

using DimensionField = int DimensionCounts::*;

// One record: its values in order, `size` of the four places used.
struct DimensionRecord {
    std::size_t size;
    std::array<DimensionField, 4> fields;
};
using DimensionLayout = std::array<DimensionRecord, 6>;

// 3D: records of 2, 4, 2, 4, 4 and 3 integers.
inline constexpr DimensionLayout kKeydim3D{{
    {2, {&DimensionCounts::unused1, &DimensionCounts::unused2}},
    {4, {&DimensionCounts::NUMNP, &DimensionCounts::NCONT, &DimensionCounts::NBEAM, &DimensionCounts::NTRUSS}},
    {2, {&DimensionCounts::NPSET, &DimensionCounts::NDTV}},
    {4, {&DimensionCounts::NMAT, &DimensionCounts::NPIPE, &DimensionCounts::NumCVBS, &DimensionCounts::MAXNODP}},
    {4, {&DimensionCounts::NTIMF, &DimensionCounts::NTROWS, &DimensionCounts::NTEMF, &DimensionCounts::NTFROWS}},
    {3, {&DimensionCounts::N_HPRT, &DimensionCounts::N_HPM, &DimensionCounts::NTIME}},
}};

// 2D: records of 2, 4, 3, 4, 4 and 3 integers; the materials move to the
// third record and the chains take the place of the convection rows.
inline constexpr DimensionLayout kKeydim2D{{
    {2, {&DimensionCounts::unused1, &DimensionCounts::unused2}},
    {4, {&DimensionCounts::NUMNP, &DimensionCounts::NCONT, &DimensionCounts::NBEAM, &DimensionCounts::NTRUSS}},
    {3, {&DimensionCounts::NPSET, &DimensionCounts::NDTV, &DimensionCounts::NMAT}},
    {4, {&DimensionCounts::NPIPE, &DimensionCounts::MAXNODP, &DimensionCounts::NCONV, &DimensionCounts::MAXNODC}},
    {4, {&DimensionCounts::NTIMF, &DimensionCounts::NTROWS, &DimensionCounts::NTEMF, &DimensionCounts::NTFROWS}},
    {3, {&DimensionCounts::N_HPRT, &DimensionCounts::N_HPM, &DimensionCounts::NTIME}},
}};

// A layout names each count once at most, and only in the places its
// records use.
consteval bool names_each_count_once(const DimensionLayout& layout) {
    std::array<DimensionField, 6 * 4> named{};
    std::size_t count = 0;
    for (const DimensionRecord& record : layout) {
        if (record.size < 1 || record.size > 4) return false;
        for (std::size_t f = 0; f < 4; ++f) {
            const DimensionField field = record.fields[f];
            if ((f < record.size) != (field != nullptr)) return false;
            if (field == nullptr) continue;
            for (std::size_t k = 0; k < count; ++k)
                if (named[k] == field) return false;
            named[count++] = field;
        }
    }
    return true;
}
static_assert(names_each_count_once(kKeydim3D));
static_assert(names_each_count_once(kKeydim2D));

// Writes KEYDIM.TMP anew on `unit` (closed first, closed after), one
// free-format record per record of `layout`.
void write_dimension_file(int unit, const DimensionLayout& layout, const DimensionCounts& counts);

// Reads KEYDIM.TMP from the working directory on `unit`, one free-format read
// per record of `layout`.  A missing file or an unreadable value ends the run
// through the file layer's error path.
DimensionCounts read_dimension_file(int unit, const DimensionLayout& layout);

}  // namespace kurvo
