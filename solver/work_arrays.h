// The solver's four work arrays IA4, RA8, IB4 and RC8, the plan that cuts
// them into named partitions, and the 1-based views of the model tables that
// the routines receive (ID, X, T, IX, HLAT, A, ...; their struct is the
// core's, solver/core/model_tables.h).  IA4 and RA8 are planned and allocated
// after the control records, IB4 and RC8 after the model reader has found the
// bandwidth; none is released before the run ends.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>

#include "platform/view.h"
#include "solver/core/model_tables.h"

namespace zolt {

// ---- Partition names, in plan order ------------------------------------------------

// One order serves both editions: a partition the edition does not have
// (3D: the chain tables; 2D: Z, ICVB, CVBS) has length 0, occupies nothing
// and passes its start on, so each edition's arrays hold exactly its own
// partitions in its own order.
enum class IA4Part {
    JNT, JNP, ID, IDF, IX, IH, MATFN, ICVB, IDP, MATP, IDFNP, NODP, NODEP, IDC, IDFNC, IDFNT, NODC, NODEC, Count
};
enum class RA8Part {
    X, Y, Z, T, T_OLD, CF, XCON, SPH, RO, HLAT, FVOL, SPHL, ROL, HCL, DOL, PRL, FMP, CVBS, FMC, FMT, TIF, TFUN,
    GHFUN, Q, VOL, DAAA, TIME_FR, TIME_TH, Count
};
enum class IB4Part { KFLOW, KTEMP, KHEAT, Count };
enum class RC8Part { A, B, ASTEMP, AGRAD, Count };


// One partition: its first element (1-based) and its length, in elements.
struct Partition {
    std::int64_t start = 1;
    std::int64_t length = 0;
};

// The counts that size the partitions, and the edition's element layout.
// The IA4 and RA8 lengths need only the control records; NFLOW, NTEMP, NHEAT
// and MBAND come from the model reader and size IB4 and RC8.  NCONV counts
// boundary-face rows (3D) or boundary node chains (2D); MAXNODC, the
// largest node count of one chain, is read only with chains.  NTIMF is the
// number of time functions: a row of TIF is one longer (tif_row_length).
struct PlanCounts {
    ElementLayout layout;
    std::int64_t NUMNP = 0, NCONT = 0, IRENUM = 0, NMAT = 0, NPSET = 0, NPIPE = 0, MAXNODP = 1,
                 NPTS = 0, NCONV = 0, MAXNODC = 1, NTIMF = 0, NTROWS = 0, NTEMF = 0, NTFROWS = 1, INCORE = 0,
                 NPC = 0;
    std::int64_t NFLOW = 0, NTEMP = 0, NHEAT = 0, MBAND = 0;
    // The couplings of the model's matrices (model_couplings), formed after
    // the model reader; null before.
    const StoredCouplings* couplings = nullptr;
};

// Starts and lengths of every partition; the totals are the sums plus one.
// Everything is planned in 64 bits; N_IA4, N_RA8 and N_IB4 must then fit in
// 32 bits (fits_32bit), N_RC8 and N_TOT are 64-bit counts.  The plan gives
// the capacity matrix B a band of MBAND x NUMNP values and the
// fixed-temperature table ASTEMP a column of NUMNP values per prescribed
// node, and the size block and memory report print those sizes.  RC8 stores
// B by the model's couplings (one value per coupling) and ASTEMP in the rows
// a column really holds (ASTEMP_ROWS), so RC8 is laid out once more as
// stored (rc8_stored, N_RC8_STORED); before the couplings are formed both
// take no room there.
struct WorkPlan {
    std::array<Partition, static_cast<int>(IA4Part::Count)> ia4{};
    std::array<Partition, static_cast<int>(RA8Part::Count)> ra8{};
    std::array<Partition, static_cast<int>(IB4Part::Count)> ib4{};
    std::array<Partition, static_cast<int>(RC8Part::Count)> rc8{};
    std::array<Partition, static_cast<int>(RC8Part::Count)> rc8_stored{};
    std::int64_t N_IA4 = 1, N_RA8 = 1, N_IB4 = 1, N_RC8 = 1, N_TOT = 4;
    std::int64_t N_RC8_STORED = 1;

    const Partition& operator[](IA4Part p) const { return ia4[static_cast<int>(p)]; }
    const Partition& operator[](RA8Part p) const { return ra8[static_cast<int>(p)]; }
    const Partition& operator[](IB4Part p) const { return ib4[static_cast<int>(p)]; }
    const Partition& operator[](RC8Part p) const { return rc8[static_cast<int>(p)]; }
    // True when the three 32-bit totals fit their type.
    bool fits_32bit() const;
};

WorkPlan plan_work_arrays(const PlanCounts& counts);

// ---- The arrays ---------------------------------------------------------------------

// A work array's storage, returned to the system when released.
struct ReleasePages {
    void operator()(void* block) const;
};
template <class T>
using WorkStorage = std::unique_ptr<T[], ReleasePages>;

// The four work arrays.  Capacities are what was allocated; in the build with
// fixed capacities they are larger than the plan.
struct WorkArrays {
    WorkStorage<std::int32_t> IA4;
    WorkStorage<double> RA8;
    WorkStorage<std::int32_t> IB4;
    WorkStorage<double> RC8;
    std::int64_t IA4_capacity = 0, RA8_capacity = 0, IB4_capacity = 0, RC8_capacity = 0;
    // The couplings B and ASTEMP are stored by (model_couplings).
    StoredCouplings couplings;
};
extern WorkArrays WORK;

// The couplings of the model's matrices: every diagonal, and every pair of
// nodes of an active element, of a pipe segment and of a boundary-chain
// segment.  Formed once from the model tables the model reader filled;
// every term the assembly adds to A or B lies on one of them.
StoredCouplings model_couplings(const ModelTables& tables, std::int32_t NEQ, std::int32_t MBAND);
// model_couplings of the filled model tables (NUMNP equations, MBAND) into
// work.couplings, and counts.couplings pointed at them for the plan.
void form_couplings(const ModelTables& tables, PlanCounts& counts, WorkArrays& work);

// Fixed capacities of the build with work arrays of fixed size.
inline constexpr std::int64_t FIXED_IA4 = 9'400'000;
inline constexpr std::int64_t FIXED_RA8 = 9'400'000;
inline constexpr std::int64_t FIXED_IB4 = 9'400'000;
inline constexpr std::int64_t FIXED_RC8 = 199'970'000;

// Obtains `capacity` elements for a work array and clears the first `used`
// (the rest stays untouched until a partition owner fills it: memory never
// written is never taken from the machine).  False when the machine refuses
// the memory.
bool allocate_ints(WorkStorage<std::int32_t>& array, std::int64_t capacity, std::int64_t used);
bool allocate_reals(WorkStorage<double>& array, std::int64_t capacity, std::int64_t used);
// For tests: work arrays above this many elements are refused as the machine
// would refuse them (0: no limit).
void set_work_array_limit(std::int64_t elements);

// ---- Model tables: views of the partitions ---------------------------------------------

// Views of the IA4 and RA8 partitions (after their allocation).
void bind_model_tables(const WorkPlan& plan, const PlanCounts& counts, WorkArrays& work,
                       ModelTables& tables);
// Views of the IB4 partitions (after its allocation), and of RC8's once it
// exists (RC8 null: the RC8 views stay empty); B is viewed by the plan's
// couplings (none: B stays empty).
void bind_solution_tables(const WorkPlan& plan, const PlanCounts& counts, WorkArrays& work,
                          ModelTables& tables);

// Values of the main program that size the tables and go to DATIN and SOLVE.
struct MainValues {
    std::int32_t NTIMF = 0;    // time functions (a TIF row holds one more value: the time)
    std::int32_t NTEMF = 0;    // temperature functions
    std::int32_t MAXNODP = 1;  // largest wall-node count of one pipe (at least 1)
    std::int32_t MAXNODC = 1;  // largest node count of one boundary chain (2D; at least 1)
    std::int32_t IBATCH = 0;   // run option for progress lines and beeps
    std::int32_t NEQ = 0;      // equations (= NUMNP)
    std::int32_t NSYM = 0;     // memory-check code parts
    std::int32_t IOPTDB = 1;
    std::int64_t N_TOT = 0;    // total elements of the four work arrays
    // The most values the deck can hold (its bytes and its repeat counts):
    // no count of entries the deck lists lies above it.
    std::int64_t deck_values = std::numeric_limits<std::int64_t>::max();
};

// The model tables and the main program's values of the current run.
extern ModelTables MODEL;
extern MainValues RUNVAL;

// Clears the work arrays and the fixed tables (tests run several roads in one
// process).
void reset_work_arrays();

}  // namespace zolt
