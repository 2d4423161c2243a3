#include "reader/model_groups.h"

#include <algorithm>
#include <climits>
#include <string>

#include "platform/io.h"
#include "reader/card_reading.h"
#include "reader/debug_trace.h"
#include "reader/deck_records.h"
#include "reader/echo_formats.h"
#include "reader/reader_state.h"
#include "reader/status.h"

namespace rzolt {

namespace {

constexpr int CH_TABLE = 501;  // TimeFunction.dat, TempFunction.dat
constexpr int CH_KEYDIM = 77;

// Card group 9.1: pipe fluid property sets.
void read_fluid_sets() {
    const platform::View1<float> VALUES = VALUES_VIEW();
    WDEBUG(8.0f, 1);
    CKNVAR(CH_CARDS, "9.1.1", 1, 1, VALUES);
    COUNTS.NPSET = CARD_INT(1);
    DECK(DeckRecord::FluidSetCount, COUNTS.NPSET);
    CHECK_COUNT("9.1.1", COUNTS.NPSET);
    if (COUNTS.NPSET == 0) return;
    WDEBUG(8.01f, 2);
    for (int set = 1; set <= COUNTS.NPSET; ++set) {
        ECHO_TEXT_LINE(CH_CARDS, CH_DECK);
        CKNVAR(CH_CARDS, "9.1.2.2", 7, 7, VALUES);
        DECK(DeckRecord::FluidSet, CARD_INT(1), CARD_REAL(2), CARD_REAL(3), CARD_REAL(4), CARD_REAL(5), CARD_REAL(6),
             CARD_REAL(7));
    }
}

// Card group 9.2: cooling pipes, each with its wall nodes in flow order.
void read_pipes() {
    const platform::View1<float> VALUES = VALUES_VIEW();
    WDEBUG(9.0f, 1);
    VALUES(2) = 0.0f;
    CKNVAR(CH_CARDS, "9.2.1", 1, 2, VALUES);
    COUNTS.NPIPE = CARD_INT(1);
    DECK(DeckRecord::PipeCount, COUNTS.NPIPE, CARD_INT(2));
    CHECK_COUNT("9.2.1", COUNTS.NPIPE);
    COUNTS.MAXNODP = 0;
    if (COUNTS.NPIPE == 0) return;
    WDEBUG(9.01f, 2);
    for (int pipe = 1; pipe <= COUNTS.NPIPE; ++pipe) {
        ECHO_TEXT_LINE(CH_CARDS, CH_DECK);
        VALUES(5) = 1.0f;
        CKNVAR(CH_CARDS, "9.2.2.2-1", 4, 5, VALUES);
        const int nodes = CARD_INT(4);
        DECK(DeckRecord::Pipe, CARD_INT(1), CARD_INT(2), CARD_INT(3), nodes, CARD_REAL(5));
        CHECK_COUNT("9.2.2.2-1", nodes);
        COUNTS.MAXNODP = std::max(COUNTS.MAXNODP, nodes);
        DECK_LIST(CH_CARDS, "9.2.2.2-1", nodes, DeckRecord::PipeNodes, ListValues::Integers);
        for (int k = 1; k <= nodes; ++k) CHECK_RANGE("9.2.2.2-1", "NODE", CARD_INT(k), 1, MESHHD.NUMNP);
    }
}

// Card group 9.3: convection surfaces, each with its element list.  A
// negative element count adds no rows.
void read_convection_surfaces() {
    const platform::View1<float> VALUES = VALUES_VIEW();
    WDEBUG(10.0f, 1);
    CKNVAR(CH_CARDS, "9.3.1", 1, 1, VALUES);
    const int groups = CARD_INT(1);
    DECK(DeckRecord::ConvectionCount, groups);
    CHECK_COUNT("9.3.1", groups);
    COUNTS.NCVROW = 0;
    if (groups == 0) return;
    WDEBUG(10.01f, 2);
    for (int group = 1; group <= groups; ++group) {
        ECHO_TEXT_LINE(CH_CARDS, CH_DECK);
        CKNVAR(CH_CARDS, "9.3.2.2-1", 5, 5, VALUES);
        const int elements = CARD_INT(5);
        DECK(DeckRecord::ConvectionHead, CARD_INT(1), CARD_INT(2), CARD_INT(3), CARD_INT(4), elements);
        if (elements > 0) {
            CHECK_RANGE("9.3.2.2-1", "ROWS", elements, 0, INT_MAX - COUNTS.NCVROW);
            COUNTS.NCVROW += elements;
        }
        CKNVAR(CH_CARDS, "9.3.2.2-2", 2, 2, VALUES);
        DECK(DeckRecord::ConvectionFactors, CARD_REAL(1), CARD_REAL(2));
        DECK_LIST(CH_CARDS, "9.3.2.2-2", elements, DeckRecord::ConvectionElements, ListValues::Integers);
        for (int k = 1; k <= elements; ++k) CHECK_RANGE("9.3.2.2-2", "ELEMENT", CARD_INT(k), 1, COUNTS.NCONT);
    }
}

// A function table of card 9.4.1 or 9.5.1: its count card, and its rows of
// `row_length(functions)` reals from the model file or, with the file
// switch 1, from the table file after its three heading lines.
struct TableCard {
    std::string_view label;
    DeckRecord counts_record, row_record;
    float card_checkpoint, reset_checkpoint, file_checkpoint, rows_checkpoint;
    std::string_view file;  // table file name in the working directory
    int values_per_function;
};

void read_function_table(const TableCard& table, int& functions, int& rows, int& file_switch) {
    const platform::View1<float> VALUES = VALUES_VIEW();
    WDEBUG(table.card_checkpoint, 1);
    VALUES(3) = 0.0f;
    CKNVAR(CH_CARDS, table.label, 2, 3, VALUES);
    functions = CARD_INT(1);
    rows = CARD_INT(2);
    file_switch = CARD_INT(3);
    DECK(table.counts_record, functions, rows);
    if (functions == 0 || rows == 0) {
        WDEBUG(table.reset_checkpoint, 2);
        functions = 0;
        rows = 0;
        file_switch = 0;
    } else {
        CHECK_COUNT(table.label, functions);
        CHECK_COUNT(table.label, rows);
        CHECK_RANGE(table.label, "FILE SWITCH", file_switch, 0, 1);
    }

    // The table file lies in the working directory in manual mode, else in
    // the project directory.
    const std::string file = (FILES.mode == 1 ? "" : "..\\") + std::string(table.file);
    WDEBUG(table.file_checkpoint, 1);
    if (functions == 0) return;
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
    for (int row = 1; row <= rows; ++row)
        DECK_LIST(source, table.label, static_cast<int>(row_length), table.row_record, ListValues::Reals);
    if (file_switch == 1) platform::close_channel(CH_TABLE);
}

// A count card of card group 10 and its list, kept for the plot requests.
template <class T>
int read_output_list(std::string_view label, DeckRecord count_record, DeckRecord list_record,
                     std::array<T, MAXLIST>& list, int lowest, int highest) {
    constexpr ListValues values = std::is_same_v<T, int> ? ListValues::Integers : ListValues::Reals;
    const platform::View1<float> VALUES = VALUES_VIEW();
    CKNVAR(CH_CARDS, label, 1, 1, VALUES);
    const int count = CARD_INT(1);
    DECK(count_record, count);
    CHECK_RANGE(label, "COUNT", count, 0, MAXLIST);
    if (count == 0) return 0;
    DECK_LIST(CH_CARDS, label, count, list_record, values);
    for (int k = 1; k <= count; ++k) {
        if constexpr (std::is_same_v<T, int>) {
            CHECK_RANGE(label, "NUMBER", CARD_INT(k), lowest, highest);
            list[k - 1] = CARD_INT(k);
        } else {
            list[k - 1] = CARD_REAL(k);
        }
    }
    return count;
}

}  // namespace

void READ_GROUPS_9_10() {
    read_fluid_sets();
    read_pipes();
    read_convection_surfaces();
    read_function_table(TableCard{"9.4.1", DeckRecord::TimeFunctionCounts, DeckRecord::TimeFunctionRow, 11.0f, 11.01f,
                                  12.0f, 12.01f, "TimeFunction.dat", 1},
                        COUNTS.NTIMF, COUNTS.NTROWS, COUNTS.ITFILE);
    read_function_table(TableCard{"9.5.1", DeckRecord::TempFunctionCounts, DeckRecord::TempFunctionRow, 13.0f, 13.01f,
                                  15.0f, 15.01f, "TempFunction.dat", 2},
                        COUNTS.NTEMF, COUNTS.NTFROWS, COUNTS.IFFILE);

    // Card group 10: the history interval and the three output lists.
    const platform::View1<float> VALUES = VALUES_VIEW();
    WDEBUG(16.0f, 1);
    CKNVAR(CH_CARDS, "10.1", 1, 1, VALUES);
    DECK(DeckRecord::HistoryInterval, CARD_INT(1));
    OUTLST.NLELEM = read_output_list("10.2.1", DeckRecord::ElementHistoryCount, DeckRecord::ElementHistoryList,
                                     OUTLST.LELEM, 1, COUNTS.NCONT);
    OUTLST.NLNODE = read_output_list("10.3.1", DeckRecord::NodeHistoryCount, DeckRecord::NodeHistoryList, OUTLST.LNODE,
                                     1, MESHHD.NUMNP);
    OUTLST.NLTIME =
        read_output_list("10.4.1", DeckRecord::OutputTimeCount, DeckRecord::OutputTimeList, OUTLST.LTIME, 0, 0);
}

kurvo::DimensionCounts DIMENSION_COUNTS() {
    kurvo::DimensionCounts counts;
    counts.NUMNP = MESHHD.NUMNP;
    counts.NCONT = COUNTS.NCONT;
    counts.NPSET = COUNTS.NPSET;
    counts.NDTV = COUNTS.NDTVAL;
    counts.NMAT = COUNTS.NMAT;
    counts.NPIPE = COUNTS.NPIPE;
    counts.MAXNODP = COUNTS.MAXNODP;
    counts.NumCVBS = COUNTS.NCVROW;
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
