// The solver's side of the solver deck: one read per record through the
// shared record table, and the checks that keep every count and number of
// the deck inside the tables it indexes.  A record that cannot be read and a
// value out of range both end the run through error_stop with one line
// naming the deck, the record and the fault.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "platform/io.h"
#include "platform/view.h"
#include "solver/deck_format.h"
#include "solver/run_data.h"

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

// A real of the deck as a fault line shows it (six significant digits).
std::string shown_deck_number(double value);

// A time step: above 0, as the input reader holds it at card 3.2.1; a step
// of 0 or below would hold the clock or run it back.
void check_time_step(solverdeck::Record kind, std::int64_t index, double DT);

[[noreturn]] void deck_read_fault(solverdeck::Record kind, std::int64_t index, platform::IoStatus status);

// The place (from 1, in record order) of the first real of a record that is
// not a finite number; 0 when every real is finite.
template <class Rec>
std::size_t first_non_finite(Rec& record) {
    std::size_t place = 0, found = 0;
    const auto visit = [&](const auto& value) {
        using T = std::remove_cvref_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::span<double>>) {
            for (const double v : value) {
                ++place;
                if (found == 0 && !std::isfinite(v)) found = place;
            }
        } else {
            ++place;
            if constexpr (std::is_floating_point_v<T>) {
                if (found == 0 && !std::isfinite(value)) found = place;
            }
        }
    };
    std::apply([&](const auto&... values) { (visit(values), ...); }, record.fields());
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

// Reads JNT(1..N) with one free-format read from the deck.
void RDJNT(const platform::View1<std::int32_t>& JNT, std::int32_t N);

}  // namespace zolt
