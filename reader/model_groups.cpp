#include "reader/model_groups.h"

#include <algorithm>
#include <climits>
#include <string>

#include "platform/io.h"
#include "reader/card_places.h"
#include "reader/card_reading.h"
#include "reader/debug_trace.h"
#include "reader/model_cards.h"
#include "reader/deck_records.h"
#include "reader/echo_formats.h"
#include "reader/edition.h"
#include "reader/reader_state.h"
#include "reader/status.h"

namespace rzolt {

namespace {

constexpr int CH_TABLE = 501;  // TimeFunction.dat, TempFunction.dat
constexpr int CH_KEYDIM = 77;

// What a pipe's fluid march divides by: the flow rate, the fluid's specific
// heat and density of each fluid set, by set number.
struct FluidFlow {
    float FVOL = 0.0f, SPHL = 0.0f, ROL = 0.0f;
};

// Card group 9.1: pipe fluid property sets.
void read_fluid_sets(std::vector<FluidFlow>& flows, DeckRecord record) {
    const platform::View1<float> VALUES = VALUES_VIEW();
    WDEBUG(8.0f, 1);
    CKNVAR(CH_CARDS, "9.1.1", 1, 1, VALUES);
    COUNTS.NPSET = CARD_INT(1);
    DECK(DeckRecord::FluidSetCount, COUNTS.NPSET);
    CHECK_COUNT("9.1.1", COUNTS.NPSET);
    // Each set is a heading and a card: a count the file cannot hold sizes
    // nothing.
    check_count_room(CH_CARDS, COUNTS.NPSET, 2, "FLUID SETS");
    flows.assign(static_cast<std::size_t>(COUNTS.NPSET) + 1, FluidFlow{});
    NumbersSeen given(COUNTS.NPSET);
    if (COUNTS.NPSET == 0) return;
    WDEBUG(8.01f, 2);
    const CountedSeries series(headed_cards("9.1.1", COUNTS.NPSET, "FLUID SETS"));
    for (int set = 1; set <= COUNTS.NPSET; ++set) {
        ECHO_TEXT_LINE(CH_CARDS, CH_DECK, "9.1.2.2");
        CKNVAR(CH_CARDS, "9.1.2.2", 7, 7, VALUES);
        DECK(record, CARD_INT(1), CARD_REAL(2), CARD_REAL(3), CARD_REAL(4), CARD_REAL(5), CARD_REAL(6),
             CARD_REAL(7));
        const int number = CARD_INT(1);
        CHECK_RANGE("9.1.2.2", "FLUID SET", number, 1, COUNTS.NPSET);
        given.note("FLUID SET", number);
        if (CARD_REAL(2) == 0.0f) CARD_ERROR(" FLOW RATE FVOL IS 0");
        flows[static_cast<std::size_t>(number)] = FluidFlow{CARD_REAL(2), CARD_REAL(3), CARD_REAL(4)};
    }
}

// Card group 9.2: cooling pipes, each with its wall nodes in flow order.
void read_pipes(const std::vector<FluidFlow>& flows) {
    const platform::View1<float> VALUES = VALUES_VIEW();
    WDEBUG(9.0f, 1);
    VALUES(2) = 0.0f;
    CKNVAR(CH_CARDS, "9.2.1", 1, 2, VALUES);
    // The count is taken last, so that its check and the promise of its
    // pipes show it as written, not the second field's number.
    DECK(DeckRecord::PipeCount, CARD_INT(1), CARD_INT(2));
    COUNTS.NPIPE = CARD_INT(1);
    CHECK_COUNT("9.2.1", COUNTS.NPIPE);
    COUNTS.MAXNODP = 0;
    if (COUNTS.NPIPE == 0) return;
    WDEBUG(9.01f, 2);
    const CountedSeries series(headed_cards("9.2.1", COUNTS.NPIPE, "PIPES"));
    for (int pipe = 1; pipe <= COUNTS.NPIPE; ++pipe) {
        ECHO_TEXT_LINE(CH_CARDS, CH_DECK, "9.2.2.2-1");
        VALUES(5) = 1.0f;
        CKNVAR(CH_CARDS, "9.2.2.2-1", 4, 5, VALUES);
        const int nodes = CARD_INT(4);
        DECK(DeckRecord::Pipe, CARD_INT(1), CARD_INT(2), CARD_INT(3), nodes, CARD_REAL(5));
        CHECK_COUNT("9.2.2.2-1", nodes);
        // The fluid set and the inlet temperature's time function; the
        // march divides by the set's heat-capacity flow.
        const int set = CARD_INT(2);
        CHECK_RANGE("9.2.2.2-1", "FLUID SET", set, 1, COUNTS.NPSET);
        const FluidFlow& flow = flows[static_cast<std::size_t>(set)];
        if (!(flow.FVOL > 0.0f && flow.SPHL > 0.0f && flow.ROL > 0.0f))
            CARD_ERROR(" SET " + std::to_string(set) + " HAS FVOL, SPHL OR ROL <= 0");
        CHECK_TIME_FUNCTION("IDFNP", CARD_INT(3));
        COUNTS.MAXNODP = std::max(COUNTS.MAXNODP, nodes);
        READ_NODE_LIST("9.2.2.2-1", nodes, DeckRecord::PipeNodes);
    }
}

// A function table of card 9.4.1 or 9.5.1: its count card, and its rows of
// `row_length(functions)` reals from the model file or, with the file
// switch 1, from the table file after its three heading lines.
struct TableCard {
    std::string_view label;
    bool temperatures;  // rows of a temperature and conductivity-capacity pairs
    DeckRecord counts_record, row_record;
    float card_checkpoint, reset_checkpoint, file_checkpoint, rows_checkpoint;
    std::string_view file;  // table file name in the working directory
    int values_per_function;
};

// What the rows of a table held that later checks need: the first row's
// time or temperature, and whether the first column ascends.
struct TableRows {
    float first = 0.0f;
    bool ascending = true;
};

TableRows read_function_table(const TableCard& table, int& functions, int& rows, int& file_switch) {
    TableRows seen;
    const platform::View1<float> VALUES = VALUES_VIEW();
    WDEBUG(table.card_checkpoint, 1);
    VALUES(3) = 0.0f;
    CKNVAR(CH_CARDS, table.label, 2, 3, VALUES);
    const CardPlace count_place = CURRENT_CARD.place;
    functions = CARD_INT(1);
    rows = CARD_INT(2);
    file_switch = CARD_INT(3);
    DECK(table.counts_record, functions, rows);
    // The card goes on to the solver as read: it refuses a negative function
    // count even without rows, and the preprocessor refuses temperature
    // functions without rows, as a user's table that was left out.
    CHECK_COUNT(table.label, functions);
    if (table.temperatures && functions > 0 && rows == 0)
        CARD_ERROR(" " + shown_integer(functions) + " TEMPERATURE FUNCTIONS WITHOUT ROWS");
    if (functions == 0 || rows == 0) {
        WDEBUG(table.reset_checkpoint, 2);
        functions = 0;
        rows = 0;
        file_switch = 0;
    } else {
        CHECK_COUNT(table.label, rows);
        CHECK_RANGE(table.label, "FILE SWITCH", file_switch, 0, 1);
    }

    // The table file lies in the working directory in manual mode, else in
    // the project directory.
    const std::string file = (FILES.mode == 1 ? "" : "..\\") + std::string(table.file);
    WDEBUG(table.file_checkpoint, 1);
    if (functions == 0) return seen;
    WDEBUG(table.rows_checkpoint, 2);

    // The row length is counted in 64 bits: a function count near the 32-bit
    // limit must meet the list limit, not wrap below it.
    const long long row_length = static_cast<long long>(table.values_per_function) * functions + 1;
    CHECK_LIST_LENGTH(table.label, row_length);
    int source = CH_CARDS;
    if (file_switch == 1) {
        platform::open_channel(CH_TABLE, file, platform::OpenMode::Old);
        CardColumns heading;
        for (int line = 1; line <= 3; ++line) READ_CARD_COLUMNS_OR_FAIL(CH_TABLE, heading);
        source = CH_TABLE;
    }
    PROMISE_LIST(source, table.label, table.label, count_place, rows, "ROWS");
    float previous = 0.0f;
    for (int row = 1; row <= rows; ++row) {
        DECK_LIST(source, table.label, static_cast<int>(row_length), table.row_record, ListValues::Reals);
        const float first = CARD_REAL(1);
        if (row == 1) seen.first = first;
        if (table.temperatures) {
            // Conductivity and capacity of every function: none is negative.
            for (int k = 2; k <= row_length; ++k) {
                at_list_value(k);
                CHECK_NOT_NEGATIVE("TABLE VALUE", CARD_REAL(k));
            }
            if (row >= 2 && !(first > previous)) seen.ascending = false;
        } else if (row >= 2 && first < previous) {
            // The look-up of a time needs the rows in time order; equal
            // times make a jump.
            at_list_value(1);
            CARD_ERROR(" ROW " + std::to_string(row) + " TIME " + SHOWN_VALUE(first) + " BELOW ROW " +
                       std::to_string(row - 1));
        }
        previous = first;
    }
    if (file_switch == 1) platform::close_channel(CH_TABLE);
    return seen;
}

// A count card of card group 10 and its list, kept for the plot requests.
template <class T>
int read_output_list(std::string_view label, std::string_view unit, DeckRecord count_record, DeckRecord list_record,
                     std::array<T, MAXLIST>& list, int lowest, int highest) {
    constexpr ListValues values = std::is_same_v<T, int> ? ListValues::Integers : ListValues::Reals;
    const platform::View1<float> VALUES = VALUES_VIEW();
    CKNVAR(CH_CARDS, label, 1, 1, VALUES);
    const int count = CARD_INT(1);
    DECK(count_record, count);
    CHECK_RANGE(label, "COUNT", count, 0, MAXLIST);
    if (count > 0) PROMISE_LIST(CH_CARDS, label, label, CURRENT_CARD.place, count, unit);
    if (count > 0) START_CARD(CH_CARDS, label);
    if (count == 0) return 0;
    DECK_LIST(CH_CARDS, label, count, list_record, values);
    for (int k = 1; k <= count; ++k) {
        if constexpr (std::is_same_v<T, int>) {
            at_list_value(k);
            CHECK_RANGE(label, "NUMBER", CARD_INT(k), lowest, highest);
            list[k - 1] = CARD_INT(k);
        } else {
            list[k - 1] = CARD_REAL(k);
        }
    }
    return count;
}

}  // namespace

// The output times the solver meets: at the first pass of each of its
// NSTEP + 1 steps, a time within 0.9999 to 1.0001 of the next listed time
// (in ascending order) is met and the next one is waited for; a time no step
// meets holds back every later one.  The step times are known before the
// run unless a time-step list is read at time-step events of steps that may
// iterate.  The first time not met is refused at the line of card 10.4.1's
// list that holds it: where the run's last step comes before it, as past the
// run's end, with the label of that step (the time the solver writes its
// last records under); where the step that met the time before it meets it
// too (the solver writes one block a step), as listed twice or as sharing
// that step; else as met by no step.  The list is the card being read.
void check_output_times_met(float start) {
    if (OUTLST.NLTIME <= 0) return;
    const bool list_read = STEPS.IDT == 1 || STEPS.IDT < 0;
    if (list_read && STEPS.MAXITER > 1) return;

    // The listed times in ascending order, equal ones in the order listed.
    std::vector<int> order(static_cast<std::size_t>(OUTLST.NLTIME));
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k);
    const auto time = [](int k) { return solver_value(OUTLST.LTIME[static_cast<std::size_t>(k)]); };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return time(a) < time(b); });

    constexpr double below = 0.9998999834060669, above = 1.000100016593933;
    const long long steps = static_cast<long long>(STEPS.NSTEP) + 1;
    double now = solver_value(start);
    double dt = solver_value(STEPS.DT);
    std::size_t next = 0, next_dt = 0;
    int events = 0;
    double met_at = 0.0;  // the time of the step that met the last time met
    for (long long step = 1; step <= steps && next < order.size(); ++step) {
        now += dt;
        if (below * time(order[next]) <= now && now <= above * time(order[next])) {
            ++next;
            met_at = now;
        }
        if (next < order.size() && now > above * time(order[next]) && now > below * time(order[next])) break;
        // The time-step event that ends the step's single pass.
        if (STEPS.IDT == 1 || (STEPS.IDT < 0 && ++events == 100)) {
            if (next_dt < STEPS.DT_VALUES.size()) {
                dt = solver_value(STEPS.DT_VALUES[next_dt++]);
                events = 0;
            }
        }
    }
    if (next == order.size()) return;
    const int missed = order[next];
    const std::string shown = SHOWN_VALUE(OUTLST.LTIME[static_cast<std::size_t>(missed)]);
    at_list_value(missed + 1);
    if (now < below * time(missed)) {
        const std::string label = platform::format_line("(ES12.5)", now);
        CARD_ERROR(" TIME " + shown + ": THE RUN ENDS FIRST",
                   {"  THE RUN'S LAST STEP IS LABELLED " + label.substr(label.find_first_not_of(' '))});
    }
    // A step writes one block: the time before it in ascending order took
    // the step that meets it, listed twice (equal as the decks hold them)
    // or within the same step's 0.01 %.
    if (next > 0 && below * time(missed) <= met_at && met_at <= above * time(missed)) {
        const float before = OUTLST.LTIME[static_cast<std::size_t>(order[next - 1])];
        if (time(missed) != time(order[next - 1]))
            CARD_ERROR(" TIME " + shown + " SHARES A STEP", {"  WITH TIME " + SHOWN_VALUE(before) + ": ONE BLOCK A STEP"});
        std::vector<std::string> more;
        if (before != OUTLST.LTIME[static_cast<std::size_t>(missed)]) more.push_back(deck_digits_line(time(missed)));
        CARD_ERROR(" TIME " + shown + " LISTED TWICE", more);
    }
    CARD_ERROR(" TIME " + shown + " MET BY NO STEP");
}

void READ_NODE_LIST(std::string_view label, int nodes, DeckRecord record) {
    if (nodes > 0) PROMISE_LIST(CH_CARDS, label, label, CURRENT_CARD.place, nodes, "NODES");
    DECK_LIST(CH_CARDS, label, nodes, record, ListValues::Integers);
    for (int k = 1; k <= nodes; ++k) {
        at_list_value(k);
        CHECK_RANGE(label, "NODE", CARD_INT(k), 1, COUNTS.NUMNP);
    }
}

void CHECK_TIME_FUNCTION(std::string_view what, int function) {
    CHECK_LATER(LaterBound::TimeFunctions, what, function, 0);
    CHECK_LATER(LaterBound::TimeTable, what, function, LLONG_MIN);
}

void READ_GROUPS_9_10(const ReaderEdition& edition) {
    std::vector<FluidFlow> flows;
    read_fluid_sets(flows, edition.deck.fluid_set);
    read_pipes(flows);
    edition.boundary_group();
    const TableRows time_rows =
        read_function_table(TableCard{"9.4.1", false, DeckRecord::TimeFunctionCounts, DeckRecord::TimeFunctionRow,
                                      11.0f, 11.01f, 12.0f, 12.01f, "TimeFunction.dat", 1},
                            COUNTS.NTIMF, COUNTS.NTROWS, COUNTS.ITFILE);
    // Every time-function number of the model against the table.
    CHECK_LATER_NUMBERS(LaterBound::TimeFunctions, COUNTS.NTIMF);
    CHECK_LATER_NUMBERS(LaterBound::TimeTable, COUNTS.NTROWS > 0 ? LLONG_MAX : LLONG_MIN,
                        " BUT NO TIME TABLE ROWS");
    const TableRows temperature_rows =
        read_function_table(TableCard{"9.5.1", true, DeckRecord::TempFunctionCounts, DeckRecord::TempFunctionRow,
                                      13.0f, 13.01f, 15.0f, 15.01f, "TempFunction.dat", 2},
                            COUNTS.NTEMF, COUNTS.NTFROWS, COUNTS.IFFILE);
    CHECK_LATER_NUMBERS(LaterBound::TemperatureFunctions, COUNTS.NTEMF);
    if (COUNTS.NTFROWS < 2)
        CHECK_LATER_NUMBERS(LaterBound::TemperatureTable, 0, " BUT FEWER THAN 2 ROWS");
    if (!temperature_rows.ascending)
        CHECK_LATER_NUMBERS(LaterBound::TemperatureTable, 0, " TABLE NOT ASCENDING");
    CHECK_LATER_NUMBERS(LaterBound::TemperatureTable, LLONG_MAX);

    // Card group 10: the history interval and the three output lists.
    const platform::View1<float> VALUES = VALUES_VIEW();
    WDEBUG(16.0f, 1);
    CKNVAR(CH_CARDS, "10.1", 1, 1, VALUES);
    DECK(DeckRecord::HistoryInterval, CARD_INT(1));
    // The histories are written every NHSTEP passes; 0 would write them once.
    CHECK_RANGE("10.1", "HISTORY INTERVAL", CARD_INT(1), 1, INT_MAX);
    OUTLST.NLELEM = read_output_list("10.2.1", "ELEMENTS", DeckRecord::ElementHistoryCount,
                                     DeckRecord::ElementHistoryList, OUTLST.LELEM, 1, COUNTS.NCONT);
    OUTLST.NLNODE = read_output_list("10.3.1", "NODES", DeckRecord::NodeHistoryCount, DeckRecord::NodeHistoryList,
                                     OUTLST.LNODE, 1, COUNTS.NUMNP);
    OUTLST.NLTIME = read_output_list("10.4.1", "TIMES", DeckRecord::OutputTimeCount, DeckRecord::OutputTimeList,
                                     OUTLST.LTIME, 0, 0);
    check_output_times_met(COUNTS.NTIMF > 0 && COUNTS.NTROWS > 0 ? time_rows.first : 0.0f);
    // The model file's cards are done: a fault from here to the first plot
    // request (UNIT.DAT, the default requests) is not one of theirs.
    CURRENT_CARD = CardInRead{};
    PROMISED_LIST = PromisedList{};
}

kurvo::DimensionCounts DIMENSION_COUNTS() {
    kurvo::DimensionCounts counts;
    counts.NUMNP = COUNTS.NUMNP;
    counts.NCONT = COUNTS.NCONT;
    counts.NPSET = COUNTS.NPSET;
    counts.NDTV = COUNTS.NDTVAL;
    counts.NMAT = COUNTS.NMAT;
    counts.NPIPE = COUNTS.NPIPE;
    counts.MAXNODP = COUNTS.MAXNODP;
    counts.NumCVBS = COUNTS.NCVROW;
    counts.NCONV = COUNTS.NCONV;
    counts.MAXNODC = COUNTS.MAXNODC;
    counts.NTIMF = COUNTS.NTIMF;
    counts.NTROWS = COUNTS.NTROWS;
    counts.NTEMF = COUNTS.NTEMF;
    counts.NTFROWS = COUNTS.NTFROWS;
    counts.N_HPRT = OUTLST.NLELEM;
    counts.N_HPM = OUTLST.NLNODE;
    counts.NTIME = OUTLST.NLTIME;
    return counts;
}

void WRITE_KEYDIM(const kurvo::DimensionLayout& layout) {
    kurvo::write_dimension_file(CH_KEYDIM, layout, DIMENSION_COUNTS());
}

}  // namespace rzolt
