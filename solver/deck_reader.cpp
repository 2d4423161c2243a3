// Faults of the solver deck: one line into ERROR.TMP and the error stop.
#include "solver/deck_reader.h"

#include <cmath>
#include <limits>
#include <string>

#include "solver/run_data.h"
#include "solver/status_files.h"

namespace zolt {

// Builds the prefix as the edition's deck name, the record's table name, the index when above 0,
// then a colon; a record with index 0 gets no number.
void deck_fault(solverdeck::Record kind, std::int64_t index, std::string_view fault) {
    std::string where(EDITION->deck);
    where.append(" ").append(solverdeck::spec(kind).name);
    if (index > 0) where.append(" ").append(std::to_string(index));
    where.append(":");
    // The front end shows 60 characters of a line: a longer message keeps the
    // fault whole on a line of its own.
    error_stop_parts(where, fault);
}

void deck_read_fault(solverdeck::Record kind, std::int64_t index, platform::IoStatus status) {
    // End of file gives "DECK ENDS TOO EARLY"; every other non-Ok status is reported as an
    // unreadable number.
    deck_fault(kind, index, status == platform::IoStatus::End ? "DECK ENDS TOO EARLY" : "VALUE NOT A NUMBER");
}

void deck_value_not_finite(solverdeck::Record kind, std::int64_t index, std::size_t place) {
    deck_fault(kind, index, "VALUE " + std::to_string(place) + " NOT A FINITE NUMBER");
}

// Values below SINGLE_RANGE_END in magnitude return at once; only the rare fault pays for
// formatting.
void check_single_range(solverdeck::Record kind, std::int64_t index, std::string_view field, double value) {
    if (!beyond_single_range(value)) return;
    // Nine digits tell a value just beyond the range from the largest one.
    deck_fault(kind, index, std::string(field) + "=" + shown_deck_number(value, 9) + " BEYOND SINGLE PRECISION");
}

void check_deck_value(solverdeck::Record kind, std::int64_t index, std::string_view field, std::int64_t value,
                      std::int64_t lo, std::int64_t hi) {
    // Both bounds are inclusive: with lo 0 and hi 5, value 5 passes and 6 ends the run with "=6
    // NOT IN 0..5".
    if (value >= lo && value <= hi) return;
    deck_fault(kind, index,
               std::string(field) + "=" + std::to_string(value) + " NOT IN " + std::to_string(lo) + ".." +
                   std::to_string(hi));
}

void check_deck_count(solverdeck::Record kind, std::string_view field, std::int64_t value) {
    check_deck_value(kind, 0, field, value, 0, std::numeric_limits<std::int32_t>::max());
}

void check_deck_held(solverdeck::Record kind, std::string_view field, std::int64_t value, std::int64_t held) {
    // A negative value already stops in check_deck_count, so the comparison with `held` only sees
    // counts of 0 or more.
    check_deck_count(kind, field, value);
    if (value <= held) return;
    deck_fault(kind, 0,
               std::string(field) + "=" + std::to_string(value) + " ABOVE THE " + std::to_string(held) +
                   " VALUES OF THE DECK");
}

void check_time_step(solverdeck::Record kind, std::int64_t index, double DT) {
    // NaN also fails this test, since NaN > 0.0 is false.
    if (DT > 0.0) return;
    deck_fault(kind, index, "DT=" + shown_deck_number(DT) + " NOT ABOVE 0");
}

void check_deck_number(solverdeck::Record kind, std::int64_t index, std::string_view field, double value,
                       std::int64_t lo, std::int64_t hi) {
    // Truncation is toward zero: 3.9 is judged as 3, and -0.5 as -0, which passes a lower bound of
    // 0; the message still shows the original real.
    const double whole = std::trunc(value);
    if (whole >= static_cast<double>(lo) && whole <= static_cast<double>(hi)) return;
    deck_fault(kind, index,
               std::string(field) + "=" + shown_deck_number(value) + " NOT IN " + std::to_string(lo) + ".." +
                   std::to_string(hi));
}

void RDJNT(const platform::View1<std::int32_t>& JNT, std::int32_t N) {
    // All N values are taken by one list read, so they may span several lines of the deck.
    solverdeck::JntRec rec{JNT.span(1, N)};
    read_deck(rec);
}

}  // namespace zolt
