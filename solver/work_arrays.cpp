// Planning, allocation and partition views of the four work arrays.
#include "solver/work_arrays.h"

#include <algorithm>
#include <array>
#include <limits>
#include <new>

#include "platform/host.h"
#include "platform/threads.h"
#include "solver/core/nodal_loads.h"
#include "solver/core/time_functions.h"


namespace zolt {

namespace {

// Element cap for every work array that allocate obtains; 0 leaves capacities unbounded, and
// set_work_array_limit is its only setter.
std::int64_t g_work_array_limit = 0;

// Lays the partitions of one array back to back from element 1 and returns
// the array's total: the sum of the lengths plus one.
template <std::size_t N>
std::int64_t lay_out(std::array<Partition, N>& parts, const std::array<std::int64_t, N>& lengths) {
    // A negative length counts as 0, so each partition starts where the one before ends; for
    // lengths {3, 0, 5} the partitions are {1,3}, {4,0}, {4,5} and the total is 9.
    std::int64_t sum = 0;
    for (std::size_t k = 0; k < N; ++k) {
        const std::int64_t length = std::max<std::int64_t>(lengths[k], 0);
        parts[k] = Partition{1 + sum, length};
        sum += length;
    }
    // The extra element makes the total one more than the sum, so all-zero lengths give a total of
    // 1.
    return sum + 1;
}

// Any block the array already held is released first, so on every false return the array is left
// empty.
template <class T>
bool allocate(WorkStorage<T>& array, std::int64_t capacity, std::int64_t used) {
    array.reset();
    if (capacity < 0) capacity = 0;
    if (g_work_array_limit > 0 && capacity > g_work_array_limit) return false;
    // The byte count capacity * sizeof(T) must fit std::size_t, or the request is refused before
    // any memory is obtained.
    if (static_cast<std::uint64_t>(capacity) > std::numeric_limits<std::size_t>::max() / sizeof(T)) return false;
    T* block = static_cast<T*>(platform::obtain_pages(static_cast<std::size_t>(capacity) * sizeof(T)));
    if (block == nullptr) return false;
    array.reset(block);
    // The model tables are read as zeros until written (an all-zero pattern
    // is 0 and 0.0); the room beyond them stays untouched.
    platform::clear_bytes(block, static_cast<std::size_t>(std::clamp<std::int64_t>(used, 0, capacity)) * sizeof(T));
    return true;
}

template <class T>
platform::View1<T> view1(T* base, const Partition& part, const char* name) {
    // Partition starts are 1-based, so start - 1 is the element offset from the array's base.
    return platform::View1<T>(base + (part.start - 1), part.length, name);
}

template <class T>
platform::View2<T> view2(T* base, const Partition& part, std::int64_t rows, std::int64_t cols, const char* name) {
    // The shape comes from the caller; the partition's length is not consulted here.
    return platform::View2<T>(base + (part.start - 1), rows, cols, name);
}

}  // namespace

void ReleasePages::operator()(void* block) const { platform::release_pages(block); }

// The current run's arrays, tables and main values, all replaced by reset_work_arrays.
WorkArrays WORK;
ModelTables MODEL;
MainValues RUNVAL;

bool WorkPlan::fits_32bit() const {
    // N_RC8 is not tested, since RC8 is sized and addressed in 64 bits.
    constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    return N_IA4 <= limit && N_RA8 <= limit && N_IB4 <= limit;
}

WorkPlan plan_work_arrays(const PlanCounts& c) {
    WorkPlan plan;
    // JNT takes room only when IRENUM is 1.
    const std::int64_t jnt = c.IRENUM == 1 ? c.NUMNP : 0;
    // With face records, ICVB holds one entry per element and the chain tables take no room; with
    // chains, ICVB is empty and each chain table holds NCONV entries.
    const bool faces = c.layout.BOUNDARY == BoundaryTables::Faces;
    const std::int64_t face_records = faces ? c.NCONT : 0;
    const std::int64_t chains = faces ? 0 : c.NCONV;
    // The lengths follow IA4Part order, which bind_model_tables relies on when it views each
    // partition.
    plan.N_IA4 = lay_out(plan.ia4, {jnt, c.NUMNP, c.NUMNP, c.NUMNP, c.layout.IX_ROWS * c.NCONT, c.NCONT, c.NMAT,
                                    face_records, c.NPIPE, c.NPIPE, c.NPIPE, c.NPIPE, c.MAXNODP * c.NPIPE,
                                    chains, chains, chains, chains, c.MAXNODC * chains});

    // Z takes room only when the layout has at least three gradient components.
    const std::int64_t z = c.layout.AGRAD_COMPONENTS >= 3 ? c.NUMNP : 0;
    // T and T_OLD hold the NUMNP nodes and the NPTS further points.
    const std::int64_t temps = c.NUMNP + c.NPTS;
    const std::int64_t face_rows = faces ? CVBS_VALUES * c.NCONV : 0;
    const std::int64_t tif = tif_row_length(c.NTIMF) * c.NTROWS;
    // TFUN and GHFUN have the same size: NTFROWS rows of 2 * NTEMF + 1 values each.
    const std::int64_t tfun = (2 * c.NTEMF + 1) * c.NTFROWS;
    const bool every_element = c.layout.DAAA_EVERY_ELEMENT || c.INCORE == 1;
    // DAAA holds one record per element when every element keeps one or the run is in core, and a
    // single record otherwise.
    const std::int64_t daaa = every_element ? c.layout.DAAA_RECORD * c.NCONT : c.layout.DAAA_RECORD;
    // TIME_FR and TIME_TH take room only when NPC is at least 1.
    const std::int64_t phase = c.NPC >= 1 ? c.NCONT : 0;
    plan.N_RA8 = lay_out(plan.ra8, {c.NUMNP, c.NUMNP, z, temps, temps, c.NUMNP, c.NMAT, c.NMAT, c.NMAT,
                                    HLAT_VALUES * c.NMAT, c.NPSET, c.NPSET, c.NPSET, c.NPSET, c.NPSET, c.NPSET,
                                    c.NPIPE, face_rows, chains, chains, tif, tfun, tfun,
                                    c.NUMNP, c.NCONT, daaa, phase, phase});

    plan.N_IB4 = lay_out(plan.ib4, {c.NFLOW, c.NTEMP, c.NHEAT});

    const std::int64_t neq = c.NUMNP;
    // The printed RC8 layout gives A and B full bands of MBAND * NUMNP values, and ASTEMP a full
    // column of NUMNP values per prescribed node.
    plan.N_RC8 = lay_out(plan.rc8, {c.MBAND * neq, c.MBAND * neq, c.NTEMP * neq, c.layout.AGRAD_COMPONENTS * c.NUMNP});
    // Before form_couplings runs, coupled and held_rows are 0, so stored B and ASTEMP take no
    // room.
    const std::int64_t coupled = c.couplings != nullptr ? c.couplings->count() : 0;
    const std::int64_t held_rows = c.couplings != nullptr ? ASTEMP_ROWS(*c.couplings) : 0;
    plan.N_RC8_STORED = lay_out(plan.rc8_stored, {c.MBAND * neq, coupled, held_rows * c.NTEMP,
                                                  c.layout.AGRAD_COMPONENTS * c.NUMNP});
    // The total counts RC8 as printed, not as stored.
    plan.N_TOT = plan.N_IA4 + plan.N_RA8 + plan.N_IB4 + plan.N_RC8;
    return plan;
}

StoredCouplings model_couplings(const ModelTables& m, std::int32_t NEQ, std::int32_t MBAND) {
    // Pairs come from each element with positive NELTP, taking every two of its positive node
    // numbers a < b once; slots holding 0 or a negative number are skipped.
    return couplings_of_pairs(NEQ, MBAND, [&](auto pair) {
        const std::int64_t slots = node_slots(m.IX);
        for (std::int64_t e = 1; e <= m.IX.cols(); ++e) {
            if (NELTP(e) <= 0) continue;
            for (std::int64_t a = 1; a <= slots; ++a) {
                const std::int32_t i = m.IX(a, e);
                if (i <= 0) continue;
                for (std::int64_t b = a + 1; b <= slots; ++b) {
                    const std::int32_t j = m.IX(b, e);
                    if (j > 0) pair(i, j);
                }
            }
        }
        // Pipe and chain segments join each node of their list to the next.
        auto segments = [&](const platform::View1<std::int32_t>& count, const platform::View2<std::int32_t>& nodes) {
            // A list of c nodes gives c - 1 segments, so lists of 0 or 1 nodes add no pair.
            for (std::int64_t p = 1; p <= count.size(); ++p)
                for (std::int64_t s = 1; s < count(p); ++s) pair(nodes(s, p), nodes(s + 1, p));
        };
        segments(m.NODP, m.NODEP);
        segments(m.NODC, m.NODEC);
    });
}

void form_couplings(const ModelTables& tables, PlanCounts& counts, WorkArrays& work) {
    work.couplings = model_couplings(tables, static_cast<std::int32_t>(counts.NUMNP),
                                     static_cast<std::int32_t>(counts.MBAND));
    // The counts point into work, so work.couplings must stay in place while the counts plan RC8
    // or bind its views.
    counts.couplings = &work.couplings;
}

void set_work_array_limit(std::int64_t elements) { g_work_array_limit = elements; }

bool allocate_ints(WorkStorage<std::int32_t>& array, std::int64_t capacity, std::int64_t used) {
    return allocate(array, capacity, used);
}

bool allocate_reals(WorkStorage<double>& array, std::int64_t capacity, std::int64_t used) {
    return allocate(array, capacity, used);
}

void bind_model_tables(const WorkPlan& plan, const PlanCounts& c, WorkArrays& work, ModelTables& m) {
    std::int32_t* ia = work.IA4.get();
    // Every view aliases IA4 or RA8 storage, so the tables are valid only while WORK holds the
    // same blocks.
    m.JNT = view1(ia, plan[IA4Part::JNT], "JNT");
    m.JNP = view1(ia, plan[IA4Part::JNP], "JNP");
    m.ID = view1(ia, plan[IA4Part::ID], "ID");
    m.IDF = view1(ia, plan[IA4Part::IDF], "IDF");
    m.IX = view2(ia, plan[IA4Part::IX], c.layout.IX_ROWS, c.NCONT, "IX");
    m.IH = view1(ia, plan[IA4Part::IH], "IH");
    m.MATFN = view1(ia, plan[IA4Part::MATFN], "MATFN");
    m.ICVB = view1(ia, plan[IA4Part::ICVB], "ICVB");
    m.IDP = view1(ia, plan[IA4Part::IDP], "IDP");
    m.MATP = view1(ia, plan[IA4Part::MATP], "MATP");
    m.IDFNP = view1(ia, plan[IA4Part::IDFNP], "IDFNP");
    m.NODP = view1(ia, plan[IA4Part::NODP], "NODP");
    m.NODEP = view2(ia, plan[IA4Part::NODEP], c.MAXNODP, c.NPIPE, "NODEP");
    m.IDC = view1(ia, plan[IA4Part::IDC], "IDC");
    m.IDFNC = view1(ia, plan[IA4Part::IDFNC], "IDFNC");
    m.IDFNT = view1(ia, plan[IA4Part::IDFNT], "IDFNT");
    m.NODC = view1(ia, plan[IA4Part::NODC], "NODC");
    // NODEC's column count is taken from NODC's length, which is 0 when the layout uses face
    // records.
    m.NODEC = view2(ia, plan[IA4Part::NODEC], c.MAXNODC, plan[IA4Part::NODC].length, "NODEC");

    double* ra = work.RA8.get();
    m.X = view1(ra, plan[RA8Part::X], "X");
    m.Y = view1(ra, plan[RA8Part::Y], "Y");
    m.Z = view1(ra, plan[RA8Part::Z], "Z");
    m.T = view1(ra, plan[RA8Part::T], "T");
    m.T_OLD = view1(ra, plan[RA8Part::T_OLD], "T_OLD");
    m.CF = view1(ra, plan[RA8Part::CF], "CF");
    m.XCON = view1(ra, plan[RA8Part::XCON], "XCON");
    m.SPH = view1(ra, plan[RA8Part::SPH], "SPH");
    m.RO = view1(ra, plan[RA8Part::RO], "RO");
    m.HLAT = view2(ra, plan[RA8Part::HLAT], HLAT_VALUES, c.NMAT, "HLAT");
    m.FVOL = view1(ra, plan[RA8Part::FVOL], "FVOL");
    m.SPHL = view1(ra, plan[RA8Part::SPHL], "SPHL");
    m.ROL = view1(ra, plan[RA8Part::ROL], "ROL");
    m.HCL = view1(ra, plan[RA8Part::HCL], "HCL");
    m.DOL = view1(ra, plan[RA8Part::DOL], "DOL");
    m.PRL = view1(ra, plan[RA8Part::PRL], "PRL");
    m.FMP = view1(ra, plan[RA8Part::FMP], "FMP");
    // CVBS gets length / CVBS_VALUES columns, which is 0 when the layout uses chains.
    m.CVBS = view2(ra, plan[RA8Part::CVBS], CVBS_VALUES, plan[RA8Part::CVBS].length / CVBS_VALUES, "CVBS");
    m.FMC = view1(ra, plan[RA8Part::FMC], "FMC");
    m.FMT = view1(ra, plan[RA8Part::FMT], "FMT");
    m.TIF = view2(ra, plan[RA8Part::TIF], tif_row_length(c.NTIMF), c.NTROWS, "TIF");
    m.TFUN = view2(ra, plan[RA8Part::TFUN], c.NTFROWS, 2 * c.NTEMF + 1, "TFUN");
    m.GHFUN = view2(ra, plan[RA8Part::GHFUN], c.NTFROWS, 2 * c.NTEMF + 1, "GHFUN");
    m.Q = view1(ra, plan[RA8Part::Q], "Q");
    m.VOL = view1(ra, plan[RA8Part::VOL], "VOL");
    // A record length of at least 1 keeps the column division defined when DAAA_RECORD is 0.
    const std::int64_t record = std::max<std::int64_t>(c.layout.DAAA_RECORD, 1);
    m.DAAA = view2(ra, plan[RA8Part::DAAA], record, plan[RA8Part::DAAA].length / record, "DAAA");
    m.TIME_FR = view1(ra, plan[RA8Part::TIME_FR], "TIME_FR");
    m.TIME_TH = view1(ra, plan[RA8Part::TIME_TH], "TIME_TH");
}

void bind_solution_tables(const WorkPlan& plan, const PlanCounts& c, WorkArrays& work, ModelTables& m) {
    std::int32_t* ib = work.IB4.get();
    m.KFLOW = view1(ib, plan[IB4Part::KFLOW], "KFLOW");
    m.KTEMP = view1(ib, plan[IB4Part::KTEMP], "KTEMP");
    m.KHEAT = view1(ib, plan[IB4Part::KHEAT], "KHEAT");
    double* rc = work.RC8.get();
    // Before RC8 is allocated, A, B, ASTEMP and AGRAD stay empty while the IB4 views are already
    // bound.
    if (rc == nullptr) {
        m.A = m.B = BandView();
        m.ASTEMP = m.AGRAD = platform::View2<double>();
        return;
    }
    // Views are cut from the stored layout, not the printed rc8 partitions.
    const auto& stored = plan.rc8_stored;
    auto part = [&](RC8Part p) { return stored[static_cast<int>(p)]; };
    m.A = BandView(rc + (part(RC8Part::A).start - 1), static_cast<std::int32_t>(c.NUMNP),
                   static_cast<std::int32_t>(c.MBAND), "A");
    // B is a coupling-stored band; A stays a full band of MBAND * NUMNP values.
    m.B = c.couplings == nullptr ? BandView()
                                 : BandView(rc + (part(RC8Part::B).start - 1), static_cast<std::int32_t>(c.NUMNP),
                                            static_cast<std::int32_t>(c.MBAND), "B", c.couplings);
    const std::int64_t held_rows = c.couplings != nullptr ? ASTEMP_ROWS(*c.couplings) : 0;
    m.ASTEMP = view2(rc, part(RC8Part::ASTEMP), held_rows, c.NTEMP, "ASTEMP");
    m.AGRAD = view2(rc, part(RC8Part::AGRAD), c.layout.AGRAD_COMPONENTS, c.NUMNP, "AGRAD");
}

void reset_work_arrays() {
    // Assigning fresh arrays releases the old blocks through ReleasePages; MODEL is cleared next,
    // so none of its views still points into them.
    WORK = WorkArrays{};
    MODEL = ModelTables{};
    RUNVAL = MainValues{};
    reset_fixed_tables();
}

}  // namespace zolt
