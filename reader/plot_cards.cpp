/*
 * Shared helpers for the x-y and contour plot cards: they read a card through CKNVAR into the
 * shared values, echo it to the card deck as a fixed record, and build card labels. A refused plot
 * value ends the run through PLOT_VALUE_STOP, which counts its dialog lines with write_plot_place.
 */
#include "reader/plot_cards.h"

#include "platform/io.h"
#include "reader/card_places.h"
#include "reader/card_reading.h"
#include "reader/echo_formats.h"
#include "reader/reader_state.h"
#include "reader/status.h"

namespace rzolt {

int write_plot_place(std::string_view lead) {
    // Before any card is read there is no place to name, so nothing is written and 0 lines are
    // counted.
    if (CURRENT_CARD.label.empty()) return 0;
    return write_place_line(std::string(lead) + PLACE_LINE(CURRENT_CARD.place));
}

void PLOT_VALUE_STOP(std::string_view group_line, std::string_view value_format, int value, int stop_code) {
    platform::write_list(CH_DECK, ERROR_HEADER);
    platform::write_list(CH_DECK, group_line);
    platform::write_fmt(CH_DECK, value_format, value);
    // Three lines: the header, the group line and the value line.
    REPORTED_ERROR_STOP(3 + write_plot_place(" "), stop_code);
}

int PLOT_COUNT_CARD(std::string_view label) {
    CKNVAR(CH_CARDS, label, 1, 1, VALUES_VIEW());
    const int value = CARD_INT(1);
    ECHO(CH_DECK, 'a', value);
    return value;
}

std::string XY_CARD_LABEL(int group, int card, std::string_view suffix) {
    // For example, group 3, card 7 and "-1" give "12.3.7-1".
    return "12." + std::to_string(group) + "." + std::to_string(card) + std::string(suffix);
}

int XY_IPLOT_CARD(std::string_view label) {
    const int iplot = PLOT_COUNT_CARD(label);
    CHECK_RANGE(label, "IPLOT", iplot, 0, 1);
    return iplot;
}

void XY_FACTOR_CARD(int iclass, std::string_view label) {
    const platform::View1<float> VALUES = VALUES_VIEW();
    switch (iclass) {
    case 1:  // TMFAC, TPFAC and a third factor
        // Presets hold for fields the card leaves out: a card of only two fields echoes 1.0 as its
        // third.
        VALUES(3) = 1.0f;
        CKNVAR(CH_CARDS, label, 2, 3, VALUES);
        ECHO(CH_DECK, 'c', CARD_REAL(1), CARD_REAL(2), CARD_REAL(3));
        break;
    case 2:
        VALUES(3) = 1.0f;
        VALUES(4) = 1.0f;
        VALUES(5) = 0.0f;
        VALUES(6) = 0.0f;
        CKNVAR(CH_CARDS, label, 2, 6, VALUES);
        ECHO(CH_DECK, 'k', CARD_REAL(1), CARD_REAL(2), CARD_REAL(3), CARD_REAL(4), CARD_INT(5), CARD_REAL(6));
        break;
    case 3:  // a third field is read and dropped
        CKNVAR(CH_CARDS, label, 2, 3, VALUES);
        // The record keeps the class 1 shape: field 1, a fixed 1.0, then field 2.
        ECHO(CH_DECK, 'c', CARD_REAL(1), 1.0f, CARD_REAL(2));
        break;
    default:  // class 4; a sixth field is read and dropped
        VALUES(3) = 1.0f;
        VALUES(4) = 0.0f;
        VALUES(5) = 0.0f;
        CKNVAR(CH_CARDS, label, 2, 6, VALUES);
        // Field 2 is written last in the record, after the presets of fields 3 to 5.
        ECHO(CH_DECK, 'l', CARD_REAL(1), 1.0f, CARD_REAL(3), CARD_INT(4), CARD_REAL(5), CARD_REAL(2));
        break;
    }
}

void XY_TITLE_TRIPLES(int nplot) {
    for (int plot = 1; plot <= nplot; ++plot)
        for (int line = 1; line <= 3; ++line) ECHO_TEXT_LINE(CH_CARDS, CH_DECK);
}

}  // namespace rzolt
