// The model reader DATIN: nodes, the renumbering list, elements with the
// bandwidth, materials, fluid sets, the two function tables, the pipes and
// the boundary-face rows, in deck order, one read per record.  Every number
// that indexes a table is checked before anything is stored under it, and
// every value a load later divides by or looks up is checked here, so that a
// bad deck stops before the first step with a line naming its record.
#include "solver/datin.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/io.h"
#include "solver/core/property_tables.h"
#include "solver/deck_reader.h"
#include "solver/run_data.h"
#include "solver/status_files.h"

namespace zolt::edition3d {

namespace {

using solverdeck::Record;

// Node slots that may stay empty together: a wedge leaves slots 4 and 8.
bool slots_fit_a_shape(const std::array<std::int32_t, 8>& nodes) {
    int empty = 0;
    for (const std::int32_t n : nodes) empty += n == 0 ? 1 : 0;
    if (empty == 0) return true;
    return empty == 2 && nodes[3] == 0 && nodes[7] == 0;
}

// Largest node-number difference among the used slots of one element.
std::int32_t node_spread(const std::array<std::int32_t, 8>& nodes) {
    std::int32_t spread = 0;
    for (const std::int32_t a : nodes) {
        for (const std::int32_t b : nodes) {
            if (a > 0 && b > 0) spread = std::max(spread, std::abs(a - b));
        }
    }
    return spread;
}

// A number given twice leaves another without a record, whose table entries
// would stay unset.
void check_once(std::vector<bool>& seen, Record kind, std::int64_t index, std::string_view field,
                std::int32_t number) {
    if (seen[static_cast<std::size_t>(number)]) {
        deck_fault(kind, index, std::string(field) + "=" + std::to_string(number) + " GIVEN TWICE");
    }
    seen[static_cast<std::size_t>(number)] = true;
}

// A time-function number: 0 to NTIMF.  A function the run looks up needs
// rows in the table to take its values from: every function above 0, and for
// pipe inlets and face rows, which look the table up whatever their number,
// also function 0 (the time, taken from the table's first column).
enum class ZeroLooksUp : bool { No, Yes };

void check_table_rows(Record kind, std::int64_t index, std::string_view field, std::int64_t function,
                      ZeroLooksUp zero) {
    const bool looked_up = function > 0 || zero == ZeroLooksUp::Yes;
    if (looked_up && RUNCTL.NTROWS == 0) {
        deck_fault(kind, index, std::string(field) + "=" + std::to_string(function) + " BUT NO TIME TABLE ROWS");
    }
}

void check_time_function(const MainValues& run, Record kind, std::int64_t index, std::string_view field,
                         std::int64_t function, ZeroLooksUp zero = ZeroLooksUp::No) {
    check_deck_value(kind, index, field, function, 0, run.NTIMF);
    check_table_rows(kind, index, field, function, zero);
}

void read_nodes(const MainValues& run, const ModelTables& m) {
    const std::int32_t numnp = RUNCTL.NUMNP;
    std::vector<bool> seen(static_cast<std::size_t>(numnp) + 1, false);
    RUNCTL.NFLOW = 0;
    RUNCTL.NTEMP = 0;
    for (std::int32_t k = 1; k <= numnp; ++k) {
        solverdeck::NodeRec rec;
        read_deck(rec, k);
        check_deck_value(Record::NODE_REC, k, "N", rec.N, 1, numnp);
        check_once(seen, Record::NODE_REC, k, "N", rec.N);
        check_time_function(run, Record::NODE_REC, k, "IDF", rec.IDF);
        const std::int32_t n = rec.N;
        m.ID(n) = rec.ID;
        m.IDF(n) = rec.IDF;
        m.X(n) = rec.X;
        m.Y(n) = rec.Y;
        m.Z(n) = rec.Z;
        m.T(n) = rec.T;
        m.CF(n) = rec.CF;
        if (rec.IDF > 0) {
            if (rec.ID == 0) ++RUNCTL.NFLOW;
            if (rec.ID == 1) ++RUNCTL.NTEMP;
        }
    }
}

void read_renumbering(const ModelTables& m) {
    RDJNT(m.JNT, RUNCTL.NUMNP);
    for (std::int32_t u = 1; u <= RUNCTL.NUMNP; ++u) {
        check_deck_value(Record::JNT_REC, 0, "JNT(" + std::to_string(u) + ")", m.JNT(u), 1, RUNCTL.NUMNP);
    }
}

void read_elements(const MainValues& run, const ModelTables& m) {
    const std::int32_t ncont = RUNCTL.NCONT;
    std::vector<bool> seen(static_cast<std::size_t>(ncont) + 1, false);
    RUNCTL.MBAND = 0;
    RUNCTL.NHEAT = 0;
    for (std::int32_t k = 1; k <= ncont; ++k) {
        solverdeck::ElementRec rec;
        read_deck(rec, k);
        check_deck_value(Record::ELEMENT_REC, k, "|M|", std::llabs(static_cast<std::int64_t>(rec.M)), 1, ncont);
        const std::int32_t number = std::abs(rec.M);
        check_once(seen, Record::ELEMENT_REC, k, "|M|", number);
        const bool active = rec.M > 0;
        static constexpr std::string_view kSlotNames[8] = {"I1", "I2", "I3", "I4", "I5", "I6", "I7", "I8"};
        for (int slot = 0; slot < 8; ++slot) {
            check_deck_value(Record::ELEMENT_REC, k, kSlotNames[slot], rec.I[slot], 0, RUNCTL.NUMNP);
        }
        check_deck_value(Record::ELEMENT_REC, k, "MATNO", rec.MATNO, active ? 1 : 0, RUNCTL.NMAT);
        check_time_function(run, Record::ELEMENT_REC, k, "IDH", rec.IDH);
        if (active && !slots_fit_a_shape(rec.I)) {
            deck_fault(Record::ELEMENT_REC, k, "EMPTY SLOTS OTHER THAN 4 AND 8");
        }
        for (int slot = 0; slot < 8; ++slot) m.IX(slot + 1, number) = rec.I[slot];
        m.IX(material_row(m.IX), number) = rec.MATNO;
        m.IH(number) = rec.IDH;
        m.ICVB(number) = rec.ICVB;
        if (active) {
            NELTP(number) = 1;
            if (rec.IDH > 0) ++RUNCTL.NHEAT;
            RUNCTL.MBAND = std::max(RUNCTL.MBAND, node_spread(rec.I) + 1);
        } else {
            NELTP(number) = -1;
        }
    }
    // A model without active elements still gets one band column, so that the
    // band storage is never empty when there are equations.
    if (RUNCTL.NUMNP >= 1) RUNCTL.MBAND = std::max(RUNCTL.MBAND, 1);
}

void report_bandwidth() {
    if (CAPACITY == Capacity::Fixed) return;
    platform::write_fmt(platform::kConsole, "(/,' DATIN:        ',/,' MBAND        =',I13)", RUNCTL.MBAND);
    if (trace_writable()) {
        platform::write_fmt(DEBUGC.IUDEB, "(/,' DATIN:     ',/,' MBAND     =',I13,/)", RUNCTL.MBAND);
    }
}

void read_materials(const MainValues& run, const ModelTables& m) {
    std::vector<bool> seen(static_cast<std::size_t>(RUNCTL.NMAT) + 1, false);
    for (std::int32_t k = 1; k <= RUNCTL.NMAT; ++k) {
        solverdeck::MaterialRec rec;
        read_deck(rec, k);
        check_deck_value(Record::MATERIAL_REC, k, "M", rec.M, 1, RUNCTL.NMAT);
        check_once(seen, Record::MATERIAL_REC, k, "M", rec.M);
        check_deck_value(Record::MATERIAL_REC, k, "MATFN", rec.MATFN, 0, run.NTEMF);
        const std::int32_t mat = rec.M;
        m.MATFN(mat) = rec.MATFN;
        m.XCON(mat) = rec.XCON;
        m.SPH(mat) = rec.SPH;
        m.RO(mat) = rec.RO;
        for (int v = 1; v <= 3; ++v) m.HLAT(v, mat) = rec.HLAT[v - 1];
        for (int v = 4; v <= HLAT_VALUES; ++v) m.HLAT(v, mat) = 0.0;
    }
}

// Fluid sets.  The fluid march divides by the heat-capacity flow
// ROL x SPHL x FVOL, so a set without flow is refused here; density and
// specific heat are checked for the sets a pipe uses.
void read_fluid_sets(const ModelTables& m) {
    std::vector<bool> seen(static_cast<std::size_t>(RUNCTL.NPSET) + 1, false);
    for (std::int32_t k = 1; k <= RUNCTL.NPSET; ++k) {
        solverdeck::FluidRec rec;
        read_deck(rec, k);
        check_deck_value(Record::FLUID_REC, k, "J", rec.J, 1, RUNCTL.NPSET);
        check_once(seen, Record::FLUID_REC, k, "J", rec.J);
        if (rec.FVOL == 0.0) deck_fault(Record::FLUID_REC, k, "FLOW RATE FVOL IS 0");
        const std::int32_t set = rec.J;
        m.FVOL(set) = rec.FVOL;
        m.SPHL(set) = rec.SPHL;
        m.ROL(set) = rec.ROL;
        m.HCL(set) = rec.HCL;
        m.DOL(set) = rec.DOL;
        m.PRL(set) = rec.PRL;
    }
}

void read_function_tables(const MainValues& run, const ModelTables& m) {
    // Time functions: row r holds the time and one value per function, stored
    // one row after the other.  The times must not go back: the lookup takes
    // the first interval that holds the time and, past the table, the last
    // row, which give the function the user wrote only when the rows follow
    // each other in time.  Equal times (a jump) are allowed.
    for (std::int32_t r = 1; r <= solverdeck::tif_rows(RUNCTL.NTROWS); ++r) {
        solverdeck::TifRow row{m.TIF.column(r)};
        read_deck(row, r);
        if (r >= 2 && !(m.TIF(1, r) >= m.TIF(1, r - 1))) {
            deck_fault(Record::TIF_ROW, r,
                       "TIME=" + shown_deck_number(m.TIF(1, r)) + " BELOW ROW " + std::to_string(r - 1) +
                           "'S TIME=" + shown_deck_number(m.TIF(1, r - 1)));
        }
    }
    // Temperature functions: stored one column after the other.
    const std::int32_t columns = 2 * run.NTEMF + 1;
    std::vector<double> values(static_cast<std::size_t>(columns));
    for (std::int32_t r = 1; r <= solverdeck::tfun_rows(run.NTEMF, RUNCTL.NTFROWS); ++r) {
        solverdeck::TfunRow row{values};
        read_deck(row, r);
        for (std::int32_t c = 1; c <= columns; ++c) m.TFUN(r, c) = values[static_cast<std::size_t>(c - 1)];
    }
}

// The fluid march of a pipe divides by its set's ROL x SPHL x FVOL (FVOL is
// never 0, read_fluid_sets refuses that).
void check_pipe_fluid(const ModelTables& m, std::int32_t p, std::int32_t set) {
    const struct {
        const char* name;
        double value;
    } factors[] = {{"ROL", m.ROL(set)}, {"SPHL", m.SPHL(set)}};
    for (const auto& factor : factors) {
        if (factor.value == 0.0) {
            deck_fault(Record::PIPE_REC, p,
                       "FLUID SET " + std::to_string(set) + " HAS " + factor.name + "=0, NO HEAT FLOW");
        }
    }
}

// Pipes and their wall nodes.  Each segment's coupling widens MBAND when its
// nodes lie farther apart than the elements' band.
void read_pipes(const MainValues& run, const ModelTables& m) {
    const std::int32_t numnp = RUNCTL.NUMNP;
    std::int32_t point = 0;
    for (std::int32_t p = 1; p <= RUNCTL.NPIPE; ++p) {
        solverdeck::PipeComment comment;
        read_deck(comment, p);
        solverdeck::PipeRec rec;
        read_deck(rec, p);
        check_deck_value(Record::PIPE_REC, p, "MATP", rec.MATP, 1, RUNCTL.NPSET);
        check_time_function(run, Record::PIPE_REC, p, "IDFNP", rec.IDFNP, ZeroLooksUp::Yes);
        check_pipe_fluid(m, p, rec.MATP);
        check_deck_value(Record::PIPE_REC, p, "NODP", rec.NODP, 0, run.MAXNODP);
        m.IDP(p) = rec.IDP;
        m.MATP(p) = rec.MATP;
        m.IDFNP(p) = rec.IDFNP;
        m.NODP(p) = rec.NODP;
        m.FMP(p) = rec.FMP;
        std::vector<std::int32_t> wall(static_cast<std::size_t>(rec.NODP));
        solverdeck::PipeNodes list{wall};
        read_deck(list, p);
        for (std::int32_t j = 1; j <= rec.NODP; ++j) {
            const std::int32_t n = wall[static_cast<std::size_t>(j - 1)];
            check_deck_value(Record::PIPE_NODES, p, "NODEP", n, 1, numnp);
            if (point + 1 > RUNCTL.NPTS) {
                deck_fault(Record::PIPE_NODES, p, "MORE WALL NODES THAN NPTS=" + std::to_string(RUNCTL.NPTS));
            }
            m.NODEP(j, p) = n;
            // The segment's coupling goes into the band: widen it where the
            // two wall nodes lie farther apart than any element's nodes.
            if (j >= 2) RUNCTL.MBAND = std::max(RUNCTL.MBAND, std::abs(n - m.NODEP(j - 1, p)) + 1);
            ++point;
            m.JNP(n) = numnp + point;
            m.T(numnp + point) = m.T(n);
        }
    }
}

void read_boundary_faces(const MainValues& run, const ModelTables& m) {
    if (RUNCTL.NCONV <= 0) return;
    solverdeck::CvbsComment comment;
    read_deck(comment);
    for (std::int32_t r = 1; r <= RUNCTL.NCONV; ++r) {
        solverdeck::CvbsRow rec;
        read_deck(rec, r);
        check_deck_number(Record::CVBS_ROW, r, "ELEMENT", rec.CVBS[0], 1, RUNCTL.NCONT);
        check_deck_number(Record::CVBS_ROW, r, "FACE", rec.CVBS[1], 1, 6);
        // The function numbers are reals in the row, range-checked as such.
        check_deck_number(Record::CVBS_ROW, r, "FUNCTION A", rec.CVBS[3], 0, run.NTIMF);
        check_deck_number(Record::CVBS_ROW, r, "FUNCTION B", rec.CVBS[4], 0, run.NTIMF);
        check_table_rows(Record::CVBS_ROW, r, "FUNCTION A", static_cast<std::int64_t>(rec.CVBS[3]), ZeroLooksUp::Yes);
        check_table_rows(Record::CVBS_ROW, r, "FUNCTION B", static_cast<std::int64_t>(rec.CVBS[4]), ZeroLooksUp::Yes);
        for (int v = 1; v <= CVBS_VALUES; ++v) m.CVBS(v, r) = rec.CVBS[static_cast<std::size_t>(v - 1)];
    }
}

}  // namespace

void DATIN(const MainValues& run, const ModelTables& m) {
    read_nodes(run, m);
    if (RUNCTL.IRENUM == 1) read_renumbering(m);
    read_elements(run, m);
    read_materials(run, m);
    if (RUNCTL.NPSET > 0) read_fluid_sets(m);
    read_function_tables(run, m);
    // A material's temperature function needs a table it can be looked up in.
    CHECK_TEMPERATURE_TABLE(RUNCTL.NMAT, m.MATFN, m.TFUN, RUNCTL.NTFROWS);
    for (std::int32_t n = 1; n <= RUNCTL.NUMNP; ++n) m.JNP(n) = n;
    if (RUNCTL.NPIPE > 0) read_pipes(run, m);
    // Reported once the pipes have widened it: the band the matrices get.
    report_bandwidth();
    read_boundary_faces(run, m);
}

}  // namespace zolt::edition3d
