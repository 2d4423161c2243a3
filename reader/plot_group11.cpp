// Card group 11: the mesh and contour plot requests.  Each request opens
// with a card 11.1 and is copied into the card deck in the records that the
// preprocessor's plot-command step reads back; the type 2 (contour plot)
// goes into the deck as 6.  A card 11.1 of 0 ends the group.
#include <string>
#include <string_view>

#include "platform/io.h"
#include "reader/card_places.h"
#include "reader/card_reading.h"
#include "reader/debug_trace.h"
#include "reader/deck_records.h"
#include "reader/echo_formats.h"
#include "reader/model_groups.h"
#include "reader/plot_cards.h"
#include "reader/plot_requests.h"
#include "reader/reader_state.h"
#include "reader/status.h"

namespace rzolt {

namespace {

// The unit text of a request that brings its own: a column count card, then
// the next line echoed as its first n columns; n 0 writes one blank, a
// negative n an empty record.  The line is not measured: n alone decides.
void unit_text(std::string_view label) {
    const int columns = PLOT_COUNT_CARD(label);
    // The preprocessor reads a unit text from one record of 80 columns.
    if (columns > UNIT_TEXT_COLUMNS)
        CARD_ERROR(" UNIT TEXT OF " + std::to_string(columns) + " COLUMNS, AT MOST " +
                   std::to_string(UNIT_TEXT_COLUMNS));
    CardColumns line;
    READ_TEXT_LINE(CH_CARDS, label, line);
    std::string written;
    if (columns == 0)
        written = " ";
    else if (columns > 0)
        written.assign(line.data(), static_cast<std::size_t>(columns));
    platform::write_fmt(CH_DECK, echo_format('T'), std::span<const char>(written.data(), written.size()));
}

// `count` label-run cards of four integers, each echoed.
void label_runs(std::string_view label, int count) {
    for (int run = 1; run <= count; ++run) {
        CKNVAR(CH_CARDS, label, 4, 4, VALUES_VIEW());
        ECHO(CH_DECK, 'a', CARD_INT(1), CARD_INT(2), CARD_INT(3), CARD_INT(4));
    }
}

// Mesh plot: title, unit selector (own unit text for 3), mesh mode, label
// runs.
void mesh_plot_request() {
    WDEBUG(18.02f, 2);
    ECHO_TEXT_LINE(CH_CARDS, CH_DECK);
    const int iunit = PLOT_COUNT_CARD("11.2.2");
    if (iunit < 1 || iunit > 4)
        PLOT_VALUE_STOP(" ERROR IN CARD GROUP 11.2.2 ", "(' IUNIT = ',I5,' is not available ')", iunit, 1121);
    if (iunit == 3) unit_text("11.2.3");
    const int imode = PLOT_COUNT_CARD("11.2.4");
    if (imode > 4)
        PLOT_VALUE_STOP(" ERROR IN CARD GROUP 11.2.4  ", "(' IMODE = ',I5,' is not available ')", imode, 1124);
    const int runs = PLOT_COUNT_CARD("11.2.5");
    label_runs("11.2.6", runs);
}

// Contour plot: title, unit selector (two own unit texts for 3), the plot
// times, the contour mode (always 31 in the deck), the six contour values,
// label runs and a list of numbers.
void contour_plot_request() {
    WDEBUG(18.03f, 2);
    ECHO_TEXT_LINE(CH_CARDS, CH_DECK);
    const int iunit = PLOT_COUNT_CARD("11.3.2");
    if (iunit < 1 || iunit > 4)
        PLOT_VALUE_STOP(" ERROR IN CARD GROUP 11.3.2 ", "(' IUNIT = ',I5,' is not available ')", iunit, 1172);
    if (iunit == 3) {
        unit_text("11.3.3-1");
        unit_text("11.3.3-3");
    }

    CKNVAR(CH_CARDS, "11.3.4", 2, 2, VALUES_VIEW());
    const int nlstep = CARD_INT(1);
    ECHO(CH_DECK, 'b', nlstep, CARD_REAL(2));
    if (nlstep < 1) {
        platform::write_list(CH_DECK, ERROR_HEADER);
        platform::write_list(CH_DECK, " ERROR IN CARD GROUP 11.3.4 ");
        platform::write_list(CH_DECK, " NLSTEP is less than 1 ");
        REPORTED_ERROR_STOP(3 + write_plot_place(" "), 1174);
    }
    ECHO_VALUE_LIST(CH_CARDS, CH_DECK, "11.3.4", nlstep, 'c');

    CKNVAR(CH_CARDS, "11.3.5", 1, 1, VALUES_VIEW());
    ECHO(CH_DECK, 'a', 31);

    CKNVAR(CH_CARDS, "11.3.6", 6, 6, VALUES_VIEW());
    ECHO(CH_DECK, 'n', CARD_REAL(1), CARD_INT(2), CARD_INT(3), CARD_INT(4), CARD_REAL(5), CARD_REAL(6));

    const int runs = PLOT_COUNT_CARD("11.3.7");
    label_runs("11.3.8", runs);

    const int numbers = PLOT_COUNT_CARD("11.3.9");
    if (numbers > 0) ECHO_VALUE_LIST(CH_CARDS, CH_DECK, "11.3.9", numbers, 'J');
}

}  // namespace

void READ_GROUP_11(const ReaderEdition& edition) {
    const platform::View1<float> VALUES = VALUES_VIEW();
    for (;;) {
        WDEBUG(17.0f, 1);
        WRITE_KEYDIM(edition.keydim);

        // Card 11.1, written before its type is looked at.
        VALUES(2) = 1.0f;
        VALUES(3) = 2.0f;
        const int head_fields = edition.plot_head_fields;
        CKNVAR(CH_CARDS, "11.1", 1, head_fields, VALUES);
        const int nptype = CARD_INT(1);
        const int deck_type = nptype == 2 ? 6 : nptype;
        if (head_fields == 1)
            DECK(DeckRecord::PlotHead, deck_type);
        else
            DECK(DeckRecord::PlotHead, deck_type, CARD_INT(2), CARD_INT(3));
        if (nptype == 0) return;

        WDEBUG(18.0f, 1);
        PLOTFL.IPLT2D = 1;
        if (nptype == 1) {
            mesh_plot_request();
        } else if (nptype == 2) {
            contour_plot_request();
        } else {
            WDEBUG(18.01f, 2);
            PLOT_VALUE_STOP(" ERROR IN CARD GROUP 11.1 ", "(' NPTYPE = ',I5,' is not available ')", nptype, 1101);
        }
    }
}

void READ_PLOT_REQUESTS(const ReaderEdition& edition) {
    READ_GROUP_11(edition);
    READ_GROUP_12();
}

}  // namespace rzolt
