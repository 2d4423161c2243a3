// The model reader's steps both editions share: the checks of a record's
// numbers, and the records whose layout is the same in both decks (the
// renumbering list, materials, fluid sets, the two function tables, the
// pipes).  Each edition's DATIN reads its own node, element and boundary
// records and calls these in deck order.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "solver/core/model_tables.h"
#include "solver/deck_format.h"
#include "solver/work_arrays.h"

namespace zolt {

// A number given twice leaves another without a record, whose table entries
// would stay unset: ends the run when `number` is marked in `seen`, marks it.
void check_once(std::vector<bool>& seen, solverdeck::Record kind, std::int64_t index, std::string_view field,
                std::int32_t number);

// A time-function number: 0 to NTIMF.  A function the run looks up needs
// rows in the table to take its values from: every function above 0, and for
// pipe inlets and face rows, which look the table up whatever their number,
// also function 0 (the time, taken from the table's first column).
enum class ZeroLooksUp : bool { No, Yes };
void check_table_rows(solverdeck::Record kind, std::int64_t index, std::string_view field, std::int64_t function,
                      ZeroLooksUp zero);
void check_time_function(const MainValues& run, solverdeck::Record kind, std::int64_t index,
                         std::string_view field, std::int64_t function, ZeroLooksUp zero = ZeroLooksUp::No);

// JNT(1..NUMNP), each a node number.
void read_renumbering(const ModelTables& m);
// MBAND on the console and in the trace (not in the fixed-capacity build).
void report_bandwidth();
// The NMAT material records.
void read_materials(const MainValues& run, const ModelTables& m);
// The NPSET fluid sets; a set without flow is refused.
void read_fluid_sets(const ModelTables& m);
// The time-function rows (times must not go back) and the temperature-function rows.
void read_function_tables(const MainValues& run, const ModelTables& m);
// The NPIPE pipes and their wall nodes, with the pipe points behind the
// nodes; each segment's coupling widens MBAND.
void read_pipes(const MainValues& run, const ModelTables& m);

}  // namespace zolt
