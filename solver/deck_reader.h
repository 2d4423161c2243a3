// The solver's side of the solver deck: one read per record through the
// shared record table, and the checks that keep every count and number of
// the deck inside the tables it indexes.  A record that cannot be read and a
// value out of range both end the run through error_stop with one line
// naming the deck, the record and the fault.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "platform/io.h"
#include "platform/view.h"
#include "solver/deck_format.h"
#include "solver/run_data.h"
#include "solver/status_files.h"

namespace zolt {

// Ends the run for a fault in record `index` (0: the record has no number)
// of kind `kind`.
[[noreturn]] void deck_fault(solverdeck::Record kind, std::int64_t index, std::string_view fault);

// Ends the run unless lo <= value <= hi.
void check_deck_value(solverdeck::Record kind, std::int64_t index, std::string_view field, std::int64_t value,
                      std::int64_t lo, std::int64_t hi);
// A count of a control record: 0 up to the largest 32-bit integer.
void check_deck_count(solverdeck::Record kind, std::string_view field, std::int64_t value);
// A count of entries the deck lists value by value (sets, pipes, a pipe's
// or chain's nodes, materials, rows): 0 up to `held`, the most values the
// deck can hold.
void check_deck_held(solverdeck::Record kind, std::string_view field, std::int64_t value, std::int64_t held);
// The same for a number carried as a real (boundary-face rows); the value is
// taken by truncation.
void check_deck_number(solverdeck::Record kind, std::int64_t index, std::string_view field, double value,
                       std::int64_t lo, std::int64_t hi);

// A time step: above 0, as the input reader holds it at card 3.2.1; a step
// of 0 or below would hold the clock or run it back.
void check_time_step(solverdeck::Record kind, std::int64_t index, double DT);

[[noreturn]] void deck_read_fault(solverdeck::Record kind, std::int64_t index, platform::IoStatus status);

// Calls visit(place, value) for every real of a record, `place` counting
// all its values from 1 in record order (integers and text included).
template <class Rec, class Visit>
void for_each_real(Rec& record, Visit visit) {
    std::size_t place = 0;
    const auto take = [&](const auto& value) {
        using T = std::remove_cvref_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::span<double>>) {
            for (const double v : value) visit(++place, v);
        } else if constexpr (std::is_floating_point_v<T>) {
            visit(++place, static_cast<double>(value));
        } else {
            ++place;
        }
    };
    std::apply([&](const auto&... values) { (take(values), ...); }, record.fields());
}

// The place (from 1, in record order) of the first real of a record that is
// not a finite number; 0 when every real is finite.
template <class Rec>
std::size_t first_non_finite(Rec& record) {
    std::size_t found = 0;
    for_each_real(record, [&](std::size_t place, double value) {
        if (found == 0 && !std::isfinite(value)) found = place;
    });
    return found;
}

// Ends the run for value `place` of a record that is not a finite number.
[[noreturn]] void deck_value_not_finite(solverdeck::Record kind, std::int64_t index, std::size_t place);

// Reads one record of the deck on the solver's deck channel.  A real that
// is not a finite number (NaN, an infinity) is a fault of the deck.
template <class Rec>
void read_deck(Rec& record, std::int64_t index = 0) {
    const platform::IoStatus status = solverdeck::read_deck_record(IU_DECK, record);
    if (status != platform::IoStatus::Ok) deck_read_fault(Rec::kind, index, status);
    if (const std::size_t place = first_non_finite(record)) deck_value_not_finite(Rec::kind, index, place);
}

// ---- Reals beyond single precision ----------------------------------------------------
//
// The preprocessor writes every real of the deck from a single-precision
// value that the input reader took from the user's cards, and the input
// reader refuses a card value that a single-precision read takes to an
// infinity.  So no deck the programs write holds a magnitude at or above
// SINGLE_RANGE_END, halfway between the largest single-precision value
// (3.4028235E+38) and 2**128, where a single-precision read rounds to an
// infinity; the deck writes the largest one as 0.34028E+39.  Such a value
// comes from a damaged or hand-made deck, and a model value that large can
// give the run results that are not numbers.  Values near 0 are no fault.
inline constexpr double SINGLE_RANGE_END = 0x1.ffffffp+127;
static_assert(SINGLE_RANGE_END == static_cast<double>(std::numeric_limits<float>::max()) + 0x1p+103,
              "half a unit of the last place above the largest single-precision value");

constexpr bool beyond_single_range(double value) { return value >= SINGLE_RANGE_END || value <= -SINGLE_RANGE_END; }

// Ends the run, naming `field`, when `value` lies beyond single precision.
void check_single_range(solverdeck::Record kind, std::int64_t index, std::string_view field, double value);

// The same for every real of a model record, in record order, each named by
// the record's `names`, or as VALUE and its place in a row of a table.
template <class Rec>
void check_single_values(Rec& record, std::int64_t index) {
    for_each_real(record, [&](std::size_t place, double value) {
        if (!beyond_single_range(value)) return;
        if constexpr (requires { Rec::names; }) {
            static_assert(Rec::names.size() == std::tuple_size_v<decltype(record.fields())>);
            check_single_range(Rec::kind, index, Rec::names[place - 1], value);
        } else {
            check_single_range(Rec::kind, index, "VALUE " + std::to_string(place), value);
        }
    });
}

// Reads JNT(1..N) with one free-format read from the deck.
void RDJNT(const platform::View1<std::int32_t>& JNT, std::int32_t N);

}  // namespace zolt
