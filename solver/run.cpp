// The solver's road: the named steps of run.h.
#include "solver/run.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <string>

#include "platform/host.h"
#include "platform/io.h"
#include "solver/core/time_functions.h"
#include "solver/deck_format.h"
#include "solver/deck_reader.h"
#include "solver/memory_check.h"
#include "solver/result_files.h"
#include "solver/status_files.h"

namespace zolt {

namespace {

using solverdeck::Record;

// Builds a single stop line that names the array and its element count; error_stop does not
// return.
[[noreturn]] void memory_refused(std::string_view array, std::int64_t elements) {
    std::string line(" NOT ENOUGH MEMORY FOR ");
    line.append(array).append(": ").append(std::to_string(elements)).append(" ELEMENTS");
    error_stop(line);
}

// The tables of IA4 and RA8 in plan order, for the stop that names the one
// that takes most of an array refused.
constexpr std::string_view kIA4Tables[] = {"JNT",  "JNP", "ID",   "IDF",   "IX",    "IH",    "MATFN",
                                           "ICVB", "IDP", "MATP", "IDFNP", "NODP",  "NODEP", "IDC",
                                           "IDFNC", "IDFNT", "NODC", "NODEC"};
constexpr std::string_view kRA8Tables[] = {"X",    "Y",    "Z",     "T",     "T_OLD", "CF",    "XCON",
                                           "SPH",  "RO",   "HLAT",  "FVOL",  "SPHL",  "ROL",   "HCL",
                                           "DOL",  "PRL",  "FMP",   "CVBS",  "FMC",   "FMT",   "TIF",
                                           "TFUN", "GHFUN", "Q",    "VOL",   "DAAA",  "TIME_FR", "TIME_TH"};
// These checks keep both name lists the same length as their partitions, so names[largest] below
// always indexes a listed name.
static_assert(std::size(kIA4Tables) == static_cast<std::size_t>(IA4Part::Count));
static_assert(std::size(kRA8Tables) == static_cast<std::size_t>(RA8Part::Count));

// An array of the model tables refused (beyond the 32-bit counts the plan
// keeps them to, or by the machine): the array and its size, then its
// largest table and that table's size.
template <std::size_t N>
[[noreturn]] void model_array_refused(std::string_view array, std::int64_t elements,
                                      const std::array<Partition, N>& parts, const std::string_view (&names)[N]) {
    // On a tie the earlier table in plan order is kept; lengths 5, 9, 9 name the second table.
    std::size_t largest = 0;
    for (std::size_t k = 1; k < N; ++k)
        if (parts[k].length > parts[largest].length) largest = k;
    std::string line(" NOT ENOUGH MEMORY FOR ");
    line.append(array).append(": ").append(std::to_string(elements)).append(" ELEMENTS");
    std::string table(" ITS TABLE ");
    table.append(names[largest]).append(": ").append(std::to_string(parts[largest].length)).append(" ELEMENTS");
    error_stop_lines(line, table);
}

// Shows each fixed capacity next to the length the plan requires, in ten-digit columns.
void write_dimension_blocks(int unit, const WorkPlan& plan) {
    platform::write_fmt(unit, "('Information on array dimensions',/)");
    platform::write_fmt(unit,
                        "(' Maximum integer dimension set for IA ---------- = ',I10,/,"
                        "' Required integer dimension -------------------- = ',I10,/,"
                        "' Maximum integer dimension set for IB ---------- = ',I10,/,"
                        "' Required integer dimension -------------------- = ',I10,/)",
                        FIXED_IA4, plan.N_IA4, FIXED_IB4, plan.N_IB4);
    platform::write_fmt(unit,
                        "(' Max. double pr. dimension set for RA ---------- = ',I10,/,"
                        "' Required double precision dimension ----------- = ',I10,/,"
                        "' Max. double pr. dimension set for RC ---------- = ',I10,/,"
                        "' Required double precision dimension ----------- = ',I10,/)",
                        FIXED_RA8, plan.N_RA8, FIXED_RC8, plan.N_RC8);
}

// The fixed-capacity build: the capacities and required lengths of the four
// arrays on the console, in the trace and in ERROR.TMP, then the error stop.
[[noreturn]] void report_dimensions(const WorkPlan& plan) {
    write_dimension_blocks(platform::kConsole, plan);
    if (trace_writable()) write_dimension_blocks(DEBUGC.IUDEB, plan);
    // The front end shows 60 characters of a line: the same figures in lines
    // that keep every digit of any 64-bit length.
    open_error_file();
    // ERROR.TMP receives the same four pairs with twenty-digit columns, so no 64-bit length loses
    // digits in the shorter lines the front end shows.
    platform::write_fmt(IUERR,
                        "(' Max. integer dimension set for IA = ',I20,/,"
                        "' Required integer dimension ------- = ',I20,/,"
                        "' Max. integer dimension set for IB = ',I20,/,"
                        "' Required integer dimension ------- = ',I20,/)",
                        FIXED_IA4, plan.N_IA4, FIXED_IB4, plan.N_IB4);
    platform::write_fmt(IUERR,
                        "(' Max. double pr. dimension for RA - = ',I20,/,"
                        "' Required double pr. dimension ---- = ',I20,/,"
                        "' Max. double pr. dimension for RC - = ',I20,/,"
                        "' Required double pr. dimension ---- = ',I20,/)",
                        FIXED_RA8, plan.N_RA8, FIXED_RC8, plan.N_RC8);
    // Ends with status 1 and the termination message; nothing after this point runs.
    PROGRAMEND(IUEND, IUERR, 1);
    platform::stop_with_message(" PROGRAM IS TERMINATED DUE TO ERROR ");
}

bool exceeds_fixed_capacity(const WorkPlan& plan) {
    return plan.N_IA4 > FIXED_IA4 || plan.N_RA8 > FIXED_RA8 || plan.N_IB4 > FIXED_IB4 || plan.N_RC8 > FIXED_RC8;
}


// IA4 and RA8, sized from the control records.
void allocate_model_arrays(const WorkPlan& plan) {
    // The fixed build tests all four arrays here, before allocating anything, so an oversized
    // model stops with the full dimension report and not with a failed allocation.
    if (CAPACITY == Capacity::Fixed) {
        if (exceeds_fixed_capacity(plan)) report_dimensions(plan);
        if (!allocate_ints(WORK.IA4, FIXED_IA4, plan.N_IA4)) memory_refused("IA4", FIXED_IA4);
        if (!allocate_reals(WORK.RA8, FIXED_RA8, plan.N_RA8)) memory_refused("RA8", FIXED_RA8);
        WORK.IA4_capacity = FIXED_IA4;
        WORK.RA8_capacity = FIXED_RA8;
        return;
    }
    const auto refuse_ia4 = [&] { model_array_refused("IA4", plan.N_IA4, plan.ia4, kIA4Tables); };
    const auto refuse_ra8 = [&] { model_array_refused("RA8", plan.N_RA8, plan.ra8, kRA8Tables); };
    // A plan beyond 32-bit counts is refused under whichever of IA4 and RA8 needs more elements;
    // both lambdas are noreturn, so the allocation lines run only on a plan that fits.
    if (!plan.fits_32bit()) plan.N_IA4 > plan.N_RA8 ? refuse_ia4() : refuse_ra8();
    if (!allocate_ints(WORK.IA4, plan.N_IA4, plan.N_IA4)) refuse_ia4();
    if (!allocate_reals(WORK.RA8, plan.N_RA8, plan.N_RA8)) refuse_ra8();
    WORK.IA4_capacity = plan.N_IA4;
    WORK.RA8_capacity = plan.N_RA8;
}

void allocate_load_lists(const WorkPlan& plan) {
    // The fixed build reserves the whole capacity, the sized build only the planned length.
    const std::int64_t capacity = CAPACITY == Capacity::Fixed ? FIXED_IB4 : plan.N_IB4;
    // The plan here is recomputed after the couplings are formed, so its IB4 and RC8 lengths are
    // checked against the capacities a second time.
    if (CAPACITY == Capacity::Fixed && exceeds_fixed_capacity(plan)) report_dimensions(plan);
    if (!allocate_ints(WORK.IB4, capacity, plan.N_IB4)) memory_refused("IB4", capacity);
    WORK.IB4_capacity = capacity;
}

// RC8 is left as the system gives it: the time loop clears A, B and AGRAD
// before it first adds to them (or writes all of B), and writes every value
// of ASTEMP it reads.
// The checked builds fill the stored part with NaN instead, so that a value
// read before it is written shows in the results.
void allocate_band_storage(const WorkPlan& plan) {
    // The sized build allocates only the stored part of the band (N_RC8_STORED), which the
    // checked-build fill below covers in full.
    const std::int64_t capacity = CAPACITY == Capacity::Fixed ? FIXED_RC8 : plan.N_RC8_STORED;
    if (!allocate_reals(WORK.RC8, capacity, 0)) memory_refused("RC8", capacity);
    WORK.RC8_capacity = capacity;
    if constexpr (platform::kSubscriptChecks) {
        // std::min keeps the fill within the allocation when the fixed capacity is smaller than
        // the stored length.
        std::fill(WORK.RC8.get(), WORK.RC8.get() + std::min(capacity, plan.N_RC8_STORED),
                  std::numeric_limits<double>::quiet_NaN());
    }
}

void write_size_block(const WorkPlan& plan) {
    if (CAPACITY == Capacity::Fixed) {
        // The fixed build prints sizes only at trace level 11, and only when the trace can be
        // written.
        if (DEBUGC.iDEBUG != 11 || !trace_writable()) return;
        platform::write_list(DEBUGC.IUDEB, std::string_view(" ARRAY ALLOCATION INFO "));
        // N_IA4, N_IB4 and N_RA8 are 32-bit counts (within the capacities
        // here) and print as such; N_RC8 and N_TOT are 64-bit.
        platform::write_list(DEBUGC.IUDEB, std::string_view(" N_IA4  = "), static_cast<std::int32_t>(plan.N_IA4));
        platform::write_list(DEBUGC.IUDEB, std::string_view(" N_IB4  = "), static_cast<std::int32_t>(plan.N_IB4));
        platform::write_list(DEBUGC.IUDEB, std::string_view(" N_RA8  = "), static_cast<std::int32_t>(plan.N_RA8));
        platform::write_list(DEBUGC.IUDEB, std::string_view(" N_RC8  = "), plan.N_RC8);
        platform::write_list(DEBUGC.IUDEB, std::string_view(" N_TOT  = "), plan.N_TOT);
        return;
    }
    if (DEBUGC.iDEBUG < 1) return;
    // ADDTIME runs at any trace level from 1 upward, even when the trace file cannot be written.
    ADDTIME(0);
    if (!trace_writable()) return;
    platform::write_fmt(DEBUGC.IUDEB,
                        "(/,A,/,' N_IA4     =',I13,/,' N_IB4     =',I13,/,' N_RA8     =',I13,/,"
                        "' N_RC8     =',I13,/,' N_TOT     =',I13,/)",
                        EDITION->size_label, plan.N_IA4, plan.N_IB4, plan.N_RA8, plan.N_RC8, plan.N_TOT);
}

}  // namespace

// ---- Start of a run ------------------------------------------------------------------

void start_run(const Edition& edition, Capacity capacity) {
    // The error hook goes in first, so a stop raised while resetting or opening the trace and
    // ERROR.TMP is routed through it; EDITION and CAPACITY are set only after the reset.
    install_error_hook();
    reset_run_data();
    reset_work_arrays();
    EDITION = &edition;
    CAPACITY = capacity;

    OPEN_DEBUG_FILE();
    platform::open_channel(IUERR, "ERROR.TMP", platform::OpenMode::Unknown);
    WDEBUG(1.0F, 1);
}

namespace {

constexpr std::string_view kPhaseFile = "..\\Phase_Change_Info.inp";

}  // namespace

// Without the file, no phase-change windows are read and NPC stays 0; an NPC below 1 reads no
// windows either.
void read_phase_change_windows() {
    PHASE.NPC = 0;
    if (!platform::file_exists(kPhaseFile)) return;
    platform::open_channel(IU_PHASE, kPhaseFile, platform::OpenMode::Old);
    platform::IoStatus status = platform::try_read_list(IU_PHASE, PHASE.NPC);
    if (status == platform::IoStatus::Ok && PHASE.NPC >= 1) {
        status = platform::try_read_list(IU_PHASE, PHASE.TFR1, PHASE.TFR2);
        if (status == platform::IoStatus::Ok) status = platform::try_read_list(IU_PHASE, PHASE.TTH1, PHASE.TTH2);
    }
    // NPC is reset to 0 before the stop, so no window count stays set from a file that did not
    // read through; a file ending early and a non-number get different messages.
    if (status != platform::IoStatus::Ok) {
        PHASE.NPC = 0;
        error_stop(status == platform::IoStatus::End ? "Phase_Change_Info.inp: FILE ENDS TOO EARLY"
                                                     : "Phase_Change_Info.inp: VALUE NOT A NUMBER");
    }
    platform::close_channel(IU_PHASE);
}

void open_deck() {
    // A missing deck stops the run naming the edition's deck path before any channel is opened on
    // it.
    if (!platform::file_exists(EDITION->deck)) {
        error_stop(std::string(EDITION->deck) + ": FILE NOT FOUND");
    }
    platform::open_channel(IU_DECK, EDITION->deck, platform::OpenMode::Old);
    WDEBUG(3.0F, 1);
}

// The bound lets the count checks refuse a control value that asks for more values than the deck
// can hold.
std::int64_t deck_value_bound() {
    // The title holds no values, and no read of the deck takes more than a
    // list of node or element numbers holds.
    const std::int64_t values =
        platform::free_format_value_bound(EDITION->deck, solverdeck::leading_text_records(), MAX_NUMBER);
    // A negative result from the scan is taken as no bound, so the held-value checks then refuse
    // nothing on its account.
    return values >= 0 ? values : std::numeric_limits<std::int64_t>::max();
}

void read_title() {
    solverdeck::Title title;
    read_deck(title);
    // The title is fitted to 49 characters for the console and the ELTEMP header and to 80 for the
    // label.
    TITLE = fixed_width(title.TITLE, 49);
    platform::write_list(platform::kConsole, std::string_view("   "));
    platform::write_list(platform::kConsole, EDITION->banner);
    platform::write_fmt(platform::kConsole, "(A49)", TITLE);
    LABELS.LABEL1 = fixed_width(TITLE, 80);
    LABELS.LABEL2 = fixed_width("  IN-CORE SOLUTION ", 80);
    LABELS.MASP = 1001;
    WRITE_LABEL(IU_LABEL, 1);
}

// ---- Control records both editions share ----------------------------------------------

void read_step_controls() {
    solverdeck::StepCtl step;
    read_deck(step);
    // At least one step is required; NREFORM, MAXITER and ISPARE are stored unchecked.
    check_deck_value(Record::STEP_CTL, 0, "NSTEP", step.NSTEP, 1, std::numeric_limits<std::int32_t>::max());
    RUNCTL.NSTEP = step.NSTEP;
    RUNCTL.NREFORM = step.NREFORM;
    ITCTL.MAXITER = step.MAXITER;
    ITCTL.ISPARE = step.ISPARE;

    solverdeck::IterCtl iter;
    read_deck(iter);
    // The passes move the temperatures by RELAX x the change: at 0 or below
    // they never reach the solution, at 2 or above they no longer converge.
    if (!(iter.RELAX > 0.0 && iter.RELAX < 2.0))
        deck_fault(Record::ITER_CTL, 0, "RELAX=" + shown_deck_number(iter.RELAX) + " NOT ABOVE 0 AND BELOW 2");
    ITCTL.TOLER = iter.TOLER;
    ITCTL.IRANGE = iter.IRANGE;
    ITCTL.INODCK = iter.INODCK;
    ITCTL.RELAX = iter.RELAX;

    // A range count below 1 switches the ranges off instead of stopping the run; a count above
    // MAX_RANGES is a deck fault.
    if (ITCTL.IRANGE >= 1) {
        solverdeck::RangeCount count;
        read_deck(count);
        ITCTL.NRANGE = count.N;
        if (ITCTL.NRANGE < 1) {
            ITCTL.IRANGE = 0;
        } else {
            check_deck_value(Record::RANGE_COUNT, 0, "NRANGE", ITCTL.NRANGE, 1, MAX_RANGES);
            for (std::int32_t k = 1; k <= ITCTL.NRANGE; ++k) {
                solverdeck::RangePair pair;
                read_deck(pair, k);
                ITCTL.SRANGE(1, k) = pair.FROM;
                ITCTL.SRANGE(2, k) = pair.TO;
            }
        }
    }
    if (ITCTL.INODCK >= 1) {
        solverdeck::NodeCheckCount count;
        read_deck(count);
        ITCTL.NLRNODE = count.N;
        if (ITCTL.NLRNODE < 1) {
            ITCTL.INODCK = 0;
        } else {
            check_deck_value(Record::NODE_CHECK_COUNT, 0, "NLRNODE", ITCTL.NLRNODE, 1, MAX_CHECK_NODES);
            // NRLIST is cleared for all nodes before the listed ones are set to 1, so a node
            // listed twice is simply marked once.
            for (std::int32_t n = 1; n <= RUNCTL.NUMNP; ++n) ITCTL.NRLIST(n) = 0;
            solverdeck::NodeCheckList list{ITCTL.LRNODE.span(1, ITCTL.NLRNODE)};
            read_deck(list);
            for (std::int32_t k = 1; k <= ITCTL.NLRNODE; ++k) {
                // Each listed node is checked before it indexes NRLIST, so no entry outside
                // 1..NUMNP is written.
                check_deck_value(Record::NODE_CHECK_LIST, k, "LRNODE", ITCTL.LRNODE(k), 1, RUNCTL.NUMNP);
                ITCTL.NRLIST(ITCTL.LRNODE(k)) = 1;
            }
        }
    }
}

void read_pipe_controls(MainValues& run) {
    solverdeck::PipeCtl pipes;
    read_deck(pipes);
    // Each pipe count must fit within the values the deck can hold, which keeps the tables they
    // size bounded by the deck.
    check_deck_held(Record::PIPE_CTL, "NPSET", pipes.NPSET, run.deck_values);
    check_deck_held(Record::PIPE_CTL, "NPIPE", pipes.NPIPE, run.deck_values);
    // A wall-node count below 1 is raised to 1 by the corrections.
    check_deck_held(Record::PIPE_CTL, "MAXNODP", std::max(pipes.MAXNODP, 0), run.deck_values);
    check_deck_held(Record::PIPE_CTL, "NPTS", pipes.NPTS, run.deck_values);
    RUNCTL.NPSET = pipes.NPSET;
    RUNCTL.NPIPE = pipes.NPIPE;
    RUNCTL.IPIPOUT = pipes.IPIPOUT;
    run.MAXNODP = pipes.MAXNODP;
    RUNCTL.NPTS = pipes.NPTS;
}

void read_table_controls(MainValues& run) {
    solverdeck::TableCtl tables;
    read_deck(tables);
    check_deck_count(Record::TABLE_CTL, "NTIMF", tables.NTIMF);
    check_deck_count(Record::TABLE_CTL, "NTROWS", tables.NTROWS);
    check_deck_count(Record::TABLE_CTL, "NTEMF", tables.NTEMF);
    check_deck_count(Record::TABLE_CTL, "NTFROWS", tables.NTFROWS);
    run.NTIMF = tables.NTIMF;
    RUNCTL.NTROWS = tables.NTROWS;
    run.NTEMF = tables.NTEMF;
    RUNCTL.NTFROWS = tables.NTFROWS;

    solverdeck::TimeCtl time;
    read_deck(time);
    check_deck_value(Record::TIME_CTL, 0, "ISCHEME", time.ISCHEME, 0, 1);
    // DT must pass both the time-step check and the single-precision range check before it is
    // stored.
    check_time_step(Record::TIME_CTL, 0, time.DT);
    check_single_range(Record::TIME_CTL, 0, "DT", time.DT);
    SWITCHES.ISCHEME = time.ISCHEME;
    SWITCHES.IDT = time.IDT;
    RUNCTL.DT = time.DT;

    solverdeck::OffsetCtl offset;
    read_deck(offset);
    RUNCTL.XOFF = offset.XOFF;
}

void check_function_tables_held(const MainValues& run) {
    // A row of the time table holds the time and a value per function; the
    // temperature table is read only with functions.
    const auto held = [&](std::string_view field, std::int64_t rows, std::int64_t row_length) {
        if (rows * row_length <= run.deck_values) return;
        deck_fault(Record::TABLE_CTL, 0,
                   std::string(field) + "=" + std::to_string(rows) + " ROWS OF " + std::to_string(row_length) +
                       " ABOVE THE " + std::to_string(run.deck_values) + " VALUES OF THE DECK");
    };
    held("NTROWS", RUNCTL.NTROWS, tif_row_length(run.NTIMF));
    // A temperature row holds 2 x NTEMF + 1 values, so 3 functions need 7 per row.
    if (run.NTEMF >= 1) held("NTFROWS", RUNCTL.NTFROWS, 2 * std::int64_t{run.NTEMF} + 1);
}

// ---- Result files and output lists ----------------------------------------------------

void open_eltemp_file() {
    WDEBUG(5.0F, 1);
    platform::open_channel(IU_ELTEMP, "..\\ELTEMP.DAT", platform::OpenMode::New);
    write_eltemp_header(IU_ELTEMP);
}

void read_output_lists() {
    solverdeck::OutputTimesCount count;
    read_deck(count);
    // CONTSS.DAT and DISPLT.DAT are created even when NTIME is 0; the times are read only when at
    // least one is listed.
    check_deck_value(Record::OUTPUT_TIMES_COUNT, 0, "NTIME", count.N, 0, MAX_TIMES);
    OUTLST.NTIME = count.N;
    platform::open_channel(IU_CONTSS, "..\\CONTSS.DAT", platform::OpenMode::New);
    platform::open_channel(IU_DISPLT, "..\\DISPLT.DAT", platform::OpenMode::New);
    if (OUTLST.NTIME >= 1) {
        solverdeck::OutputTimesList times{OUTLST.TIME.span(1, OUTLST.NTIME)};
        read_deck(times);
    }

    solverdeck::HistoryCtl history;
    read_deck(history);
    check_deck_value(Record::HISTORY_CTL, 0, "N_HPRT", history.N_HPRT, 0, MAX_HISTORY);
    check_deck_value(Record::HISTORY_CTL, 0, "N_HPM", history.N_HPM, 0, MAX_HISTORY);
    OUTLST.N_HPRT = history.N_HPRT;
    OUTLST.N_HPM = history.N_HPM;
    OUTLST.NHSTEP = history.NHSTEP;
    // THSTR.DAT is created only when history elements are listed, and each element number must lie
    // within 1..NCONT; the same holds for THDIS.DAT and node numbers below.
    if (OUTLST.N_HPRT >= 1) {
        platform::open_channel(IU_THSTR, "..\\THSTR.DAT", platform::OpenMode::New);
        solverdeck::HistoryElements list{OUTLST.NHPRT.span(1, OUTLST.N_HPRT)};
        read_deck(list);
        for (std::int32_t k = 1; k <= OUTLST.N_HPRT; ++k) {
            check_deck_value(Record::HISTORY_ELEMENTS, k, "NHPRT", OUTLST.NHPRT(k), 1, RUNCTL.NCONT);
        }
    }
    if (OUTLST.N_HPM >= 1) {
        platform::open_channel(IU_THDIS, "..\\THDIS.DAT", platform::OpenMode::New);
        solverdeck::HistoryNodes list{OUTLST.NHPM.span(1, OUTLST.N_HPM)};
        read_deck(list);
        for (std::int32_t k = 1; k <= OUTLST.N_HPM; ++k) {
            check_deck_value(Record::HISTORY_NODES, k, "NHPM", OUTLST.NHPM(k), 1, RUNCTL.NUMNP);
        }
    }
}

// Takes the counts as they stand at the call, so a call after DATIN carries the NFLOW, NTEMP,
// NHEAT and MBAND that the model records set.
PlanCounts plan_counts(const MainValues& run, const ElementLayout& layout) {
    PlanCounts c;
    c.layout = layout;
    c.NUMNP = RUNCTL.NUMNP;
    c.NCONT = RUNCTL.NCONT;
    c.IRENUM = RUNCTL.IRENUM;
    c.NMAT = RUNCTL.NMAT;
    c.NPSET = RUNCTL.NPSET;
    c.NPIPE = RUNCTL.NPIPE;
    c.MAXNODP = run.MAXNODP;
    c.NPTS = RUNCTL.NPTS;
    c.NCONV = RUNCTL.NCONV;
    c.MAXNODC = run.MAXNODC;
    c.NTIMF = run.NTIMF;
    c.NTROWS = RUNCTL.NTROWS;
    c.NTEMF = run.NTEMF;
    c.NTFROWS = RUNCTL.NTFROWS;
    c.INCORE = SWITCHES.INCORE;
    c.NPC = PHASE.NPC;
    c.NFLOW = RUNCTL.NFLOW;
    c.NTEMP = RUNCTL.NTEMP;
    c.NHEAT = RUNCTL.NHEAT;
    c.MBAND = RUNCTL.MBAND;
    return c;
}

void allocate_model_tables(const MainValues& run, const ElementLayout& layout, ModelTables& tables) {
    // The model tables are planned from the control records only, since the band width and load
    // counts are not yet known.
    const WorkPlan plan = plan_work_arrays(plan_counts(run, layout));
    allocate_model_arrays(plan);
    bind_model_tables(plan, plan_counts(run, layout), WORK, tables);
    WDEBUG(8.0F, 1);
}

void allocate_solution_tables(MainValues& run, const ElementLayout& layout, ModelTables& tables) {
    // NEQ is set to one equation per node before the counts are taken.
    run.NEQ = RUNCTL.NUMNP;
    PlanCounts counts = plan_counts(run, layout);
    // The couplings are formed on counts before the plan is made, and the plan is then built from
    // those same counts.
    platform::memory_stage("THE NODE COUPLINGS", [&] { form_couplings(tables, counts, WORK); });
    const WorkPlan plan = plan_work_arrays(counts);
    allocate_load_lists(plan);
    WDEBUG(10.0F, 1);
    run.N_TOT = plan.N_TOT;
    write_size_block(plan);

    // Only the sized build asks for memory information, with the total from the plan, before the
    // band storage is allocated.
    if (CAPACITY == Capacity::Sized) GET_MEMORY_INFO(run.N_TOT, run.NSYM, run.IOPTDB);
    allocate_band_storage(plan);
    bind_solution_tables(plan, counts, WORK, tables);
}

void open_heat_report() {
    // THPWD.DAT is opened only when at least one active element has a heat-generation function.
    if (RUNCTL.NHEAT >= 1) platform::open_channel(IU_THPWD, "..\\THPWD.DAT", platform::OpenMode::New);
}

// ---- End of a run ----------------------------------------------------------------------

void end_signals(const MainValues& run) {
    // IBATCH -11 also prints the total elapsed time before the beeps.
    if (run.IBATCH == -11) {
        ADDTIME(0);
        platform::write_fmt(platform::kConsole, "(1X,'*****  TOTAL ELAPSED TIME = ',F8.2,' (MIN) *****')",
                            CLOCK.ETMIN);
    }
    if (run.IBATCH < 0) {
        // Any negative IBATCH beeps once per unit, at most 100 times; -3 gives 3 beeps. The
        // negation is done in 64 bits, so the smallest 32-bit value does not overflow.
        const std::int64_t beeps = std::min<std::int64_t>(-static_cast<std::int64_t>(run.IBATCH), 100);
        for (std::int64_t k = 0; k < beeps; ++k) platform::beep(100, 500);
    }
}

// The order matters: the deck value bound comes before any control record is checked against it,
// the function tables are checked after the corrections, the model tables exist before DATIN fills
// them, and the load lists and band storage follow DATIN, whose records set MBAND and the load
// counts.
[[noreturn]] void run_road(const Edition& edition, Capacity capacity, const SolverRoad& road) {
    start_run(edition, capacity);
    MainValues& run = RUNVAL;

    read_phase_change_windows();
    WDEBUG(2.0F, 1);
    start_clock();
    open_deck();
    run.deck_values = deck_value_bound();
    read_title();

    road.read_control_records(run);
    road.correct_control_values(run);
    check_function_tables_held(run);
    WDEBUG(4.0F, 1);

    if (RUNCTL.IELTEMP == 1) open_eltemp_file();
    WDEBUG(6.0F, 1);
    read_output_lists();
    WDEBUG(7.0F, 1);

    ModelTables& tables = MODEL;
    platform::memory_stage("THE MODEL TABLES", [&] { allocate_model_tables(run, road.layout, tables); });
    platform::memory_stage("THE MODEL READER", [&] { road.DATIN(run, tables); });
    WDEBUG(9.0F, 1);
    platform::memory_stage("THE LOAD LISTS AND THE BAND MATRICES",
                           [&] { allocate_solution_tables(run, road.layout, tables); });
    open_heat_report();

    // The run ends through finish_run, which never returns, after the time steps and end signals.
    platform::memory_stage("THE TIME STEPS", [&] { road.SOLVE(run, tables); });
    WDEBUG(11.0F, 1);

    end_signals(run);
    WDEBUG(12.0F, 1);
    finish_run();
}

// Closes the result files and the trace, then every other channel except ERROR.TMP, before the
// success line and status 0 are written.
void finish_run() {
    CLOSE_FILES();
    if (trace_writable()) {
        platform::write_list(DEBUGC.IUDEB, std::string_view("Pass  End "));
        platform::close_channel(DEBUGC.IUDEB);
        DEBUGC.trace_open = false;
    }
    // The files still open (..\THPWD.DAT, ..\Phase_Change_Info.out) are
    // complete before ERROR.TMP says the run finished: one that cannot be
    // completed ends the run through the file layer, whose message then
    // follows no success line.
    platform::close_other_channels(IUERR);
    platform::write_list(IUERR, std::string_view("Program is finished successfully"));
    PROGRAMEND(IUEND, IUERR, 0);
    platform::stop_normally();
}

}  // namespace zolt
