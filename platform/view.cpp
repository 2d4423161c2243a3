/*
 * Builds the message for a subscript outside its bounds, naming the array, the subscript's
 * position and value, and the one bound it crossed, then hands it to fatal_error.
 */
#include "platform/view.h"

#include <string>

#include "platform/host.h"

namespace platform {

void subscript_fault(std::string_view array, int position, std::int64_t value, std::int64_t lower,
                     std::int64_t upper) {
    // Only the crossed bound is named: value 0 with lower bound 1 reads "below its lower bound 1".
    const bool below = value < lower;
    std::string message = "Subscript " + std::to_string(position) + " of array " + std::string(array) +
                          " (value " + std::to_string(value) + ") is " +
                          (below ? "below its lower bound " + std::to_string(lower)
                                 : "above its upper bound " + std::to_string(upper));
    fatal_error(message);
}

}  // namespace platform
