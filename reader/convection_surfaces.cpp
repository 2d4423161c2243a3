// Group 9.3 of the 3D model: convection surfaces, each a heading, a
// card naming its type, functions, face and element count, a card of the
// two function multipliers and the list of its elements.
#include <climits>
#include <string>

#include "reader/card_places.h"
#include "reader/card_reading.h"
#include "reader/debug_trace.h"
#include "reader/deck_records.h"
#include "reader/echo_formats.h"
#include "reader/element_sides.h"
#include "reader/model_groups.h"
#include "reader/reader_state.h"
#include "reader/rzolt_t3.h"
#include "reader/status.h"

namespace rzolt::edition3d {

// A negative element count adds no rows.
void READ_CONVECTION_SURFACES() {
    const platform::View1<float> VALUES = VALUES_VIEW();
    WDEBUG(10.0f, 1);
    CKNVAR(CH_CARDS, "9.3.1", 1, 1, VALUES);
    const int groups = CARD_INT(1);
    DECK(DeckRecord::ConvectionCount, groups);
    CHECK_COUNT("9.3.1", groups);
    COUNTS.NCVROW = 0;
    if (groups == 0) return;
    WDEBUG(10.01f, 2);
    const CountedSeries series(headed_cards("9.3.1", groups, "SURFACES"));
    for (int group = 1; group <= groups; ++group) {
        ECHO_TEXT_LINE(CH_CARDS, CH_DECK, "9.3.2.2-1");
        CKNVAR(CH_CARDS, "9.3.2.2-1", 5, 5, VALUES);
        const CardPlace count_place = CURRENT_CARD.place;
        const int type = CARD_INT(1);
        const int face = CARD_INT(4);
        const int elements = CARD_INT(5);
        DECK(DeckRecord::ConvectionHead, CARD_INT(1), CARD_INT(2), CARD_INT(3), CARD_INT(4), elements);
        CHECK_RANGE("9.3.2.2-1", "FACE", CARD_INT(4), 1, 6);
        for (const int function : {CARD_INT(2), CARD_INT(3)}) CHECK_TIME_FUNCTION("FUNCTION", function);
        if (elements > 0) {
            CHECK_RANGE("9.3.2.2-1", "ROWS", elements, 0, INT_MAX - COUNTS.NCVROW);
            COUNTS.NCVROW += elements;
        }
        CKNVAR(CH_CARDS, "9.3.2.2-2", 2, 2, VALUES);
        DECK(DeckRecord::ConvectionFactors, CARD_REAL(1), CARD_REAL(2));
        if (elements > 0) PROMISE_LIST(CH_CARDS, "9.3.2.2-2", "9.3.2.2-1", count_place, elements, "ELEMENTS");
        DECK_LIST(CH_CARDS, "9.3.2.2-2", elements, DeckRecord::ConvectionElements, ListValues::Integers);
        for (int k = 1; k <= elements; ++k) {
            at_list_value(k);
            CHECK_RANGE("9.3.2.2-2", "ELEMENT", CARD_INT(k), 1, COUNTS.NCONT);
        }
        if (type != 0) {
            for (int k = 1; k <= elements; ++k) {
                at_list_value(k);
                CHECK_SURFACE_FACE(CARD_INT(k), face);
            }
        }
    }
}

void CHECK_SURFACE_FACE(int element, int face) {
    // The solver skips the face of an inactive element or one without material.
    if (!solid_element(element)) return;
    const SideUse use = side_use(EDITION_T3.sides, element_side(EDITION_T3.sides, element, face));
    for (const int other : use.solid) {
        if (other == element) continue;
        CARD_ERROR(" ELEMENT " + std::to_string(element) + " FACE " + std::to_string(face) + " IS AN INNER FACE",
                   {"  SHARED WITH ELEMENT " + std::to_string(other) + ", INSIDE THE BODY"});
    }
}

}  // namespace rzolt::edition3d
