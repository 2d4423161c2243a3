// The model reader's shared steps (model_input.h).
#include "solver/model_input.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/io.h"
#include "solver/deck_reader.h"
#include "solver/run_data.h"
#include "solver/status_files.h"

namespace zolt {

using solverdeck::Record;

namespace {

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

}  // namespace

// A number given twice leaves another without a record, whose table entries
// would stay unset.
void check_once(std::vector<bool>& seen, Record kind, std::int64_t index, std::string_view field,
                std::int32_t number) {
    if (seen[static_cast<std::size_t>(number)]) {
        deck_fault(kind, index, std::string(field) + "=" + std::to_string(number) + " GIVEN TWICE");
    }
    seen[static_cast<std::size_t>(number)] = true;
}

void check_table_rows(Record kind, std::int64_t index, std::string_view field, std::int64_t function,
                      ZeroLooksUp zero) {
    const bool looked_up = function > 0 || zero == ZeroLooksUp::Yes;
    if (looked_up && RUNCTL.NTROWS == 0) {
        deck_fault(kind, index, std::string(field) + "=" + std::to_string(function) + " BUT NO TIME TABLE ROWS");
    }
}

void check_time_function(const MainValues& run, Record kind, std::int64_t index, std::string_view field,
                         std::int64_t function, ZeroLooksUp zero) {
    check_deck_value(kind, index, field, function, 0, run.NTIMF);
    check_table_rows(kind, index, field, function, zero);
}

// JNT names every solver node once: NUMNP numbers in 1..NUMNP, none given
// twice.  A number given twice would leave a node that no user node reports.
void read_renumbering(const ModelTables& m) {
    RDJNT(m.JNT, RUNCTL.NUMNP);
    std::vector<bool> seen(static_cast<std::size_t>(RUNCTL.NUMNP) + 1, false);
    for (std::int32_t u = 1; u <= RUNCTL.NUMNP; ++u) {
        const std::string field = "JNT(" + std::to_string(u) + ")";
        check_deck_value(Record::JNT_REC, 0, field, m.JNT(u), 1, RUNCTL.NUMNP);
        check_once(seen, Record::JNT_REC, 0, field, m.JNT(u));
    }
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
        check_single_values(rec, k);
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
        check_single_values(rec, k);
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

void read_function_tables(const MainValues& run, const ModelTables& m, std::int32_t time_rows,
                          std::int32_t temperature_rows) {
    // Time functions: row r holds the time and one value per function, stored
    // one row after the other.  The times must not go back: the lookup takes
    // the first interval that holds the time and, past the table, the last
    // row, which give the function the user wrote only when the rows follow
    // each other in time.  Equal times (a jump) are allowed.
    for (std::int32_t r = 1; r <= time_rows; ++r) {
        solverdeck::TifRow row{m.TIF.column(r)};
        read_deck(row, r);
        check_single_values(row, r);
        if (r >= 2 && !(m.TIF(1, r) >= m.TIF(1, r - 1))) {
            deck_fault(Record::TIF_ROW, r,
                       "TIME=" + shown_deck_number(m.TIF(1, r)) + " BELOW ROW " + std::to_string(r - 1) +
                           "'S TIME=" + shown_deck_number(m.TIF(1, r - 1)));
        }
    }
    // Temperature functions: stored one column after the other.
    if (temperature_rows < 1) return;
    const std::int32_t columns = 2 * run.NTEMF + 1;  // held by the deck's values (check_function_tables_held)
    std::vector<double> values(static_cast<std::size_t>(columns));
    for (std::int32_t r = 1; r <= temperature_rows; ++r) {
        solverdeck::TfunRow row{values};
        read_deck(row, r);
        check_single_values(row, r);
        for (std::int32_t c = 1; c <= columns; ++c) m.TFUN(r, c) = values[static_cast<std::size_t>(c - 1)];
    }
}

// Pipes and their wall nodes.  Each segment's coupling widens MBAND when its
// nodes lie farther apart than the elements' band.
void read_pipes(const MainValues& run, const ModelTables& m, PipeCommentLine comment) {
    const std::int32_t numnp = RUNCTL.NUMNP;
    std::int32_t point = 0;
    for (std::int32_t p = 1; p <= RUNCTL.NPIPE; ++p) {
        if (comment == PipeCommentLine::Present) {
            solverdeck::PipeComment line;
            read_deck(line, p);
        }
        solverdeck::PipeRec rec;
        read_deck(rec, p);
        check_deck_value(Record::PIPE_REC, p, "MATP", rec.MATP, 1, RUNCTL.NPSET);
        check_time_function(run, Record::PIPE_REC, p, "IDFNP", rec.IDFNP, ZeroLooksUp::Yes);
        check_pipe_fluid(m, p, rec.MATP);
        check_deck_value(Record::PIPE_REC, p, "NODP", rec.NODP, 0, run.MAXNODP);
        check_single_values(rec, p);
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
            if (j >= 2) widen_band_over_segment(n, m.NODEP(j - 1, p));
            ++point;
            m.JNP(n) = numnp + point;
            m.T(numnp + point) = m.T(n);
        }
    }
}

}  // namespace zolt
