#include "reader/model_cards.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/host.h"
#include "platform/io.h"
#include "reader/card_reading.h"
#include "reader/debug_trace.h"
#include "reader/deck_records.h"
#include "reader/echo_formats.h"
#include "reader/edition.h"
#include "reader/reader_state.h"
#include "reader/status.h"

namespace rzolt::edition3d {

namespace {

constexpr int CH_INITIAL_TEMP = 67;
constexpr std::string_view PROJECT_INITIAL_TEMP = "..\\InitialTemp.dat";

// An element number: negative marks an inactive element.
void check_element(std::string_view label, int number) {
    const int magnitude = number == INT_MIN ? INT_MAX : (number < 0 ? -number : number);
    CHECK_RANGE(label, "ELEMENT", magnitude, 1, COUNTS.NCONT);
}

// Two heading lines of a block of the mesh copy; their text is not used.
void skip_mesh_headings() {
    CardColumns heading;
    READ_CARD_COLUMNS_OR_FAIL(CH_MESH_COPY, heading);
    READ_CARD_COLUMNS_OR_FAIL(CH_MESH_COPY, heading);
}

// Title, card groups 2 and 3.
void read_run_control() {
    const platform::View1<float> VALUES = VALUES_VIEW();

    ECHO_TEXT_LINE(CH_CARDS, CH_DECK);

    // Card 2.1.
    VALUES(5) = 0.0f;
    CKNVAR(CH_CARDS, "2.1", 4, 5, VALUES);
    DECK(DeckRecord::Control21, CARD_INT(1), CARD_INT(2), CARD_INT(3), CARD_INT(4), CARD_INT(5));

    // Card 3.1; its sixth and seventh values open cards 3.3 and 3.4.
    VALUES(3) = 1.0f;
    VALUES(4) = 1.0f;
    VALUES(5) = 0.001f;
    VALUES(6) = 0.0f;
    VALUES(7) = 0.0f;
    VALUES(8) = 1.0f;
    CKNVAR(CH_CARDS, "3.1", 2, 8, VALUES);
    const int range_switch = CARD_INT(6);
    const int node_list_switch = CARD_INT(7);
    DECK(DeckRecord::Control31, CARD_INT(1), CARD_INT(2), CARD_INT(3), CARD_INT(4), CARD_REAL(5), CARD_INT(6),
         CARD_INT(7), CARD_REAL(8));

    // Cards 3.2 and 3.2.1; a first value of 3.2.1 other than 0 brings the
    // time-step values.
    VALUES(2) = 1.0f;
    CKNVAR(CH_CARDS, "3.2", 1, 2, VALUES);
    DECK(DeckRecord::Scheme32, CARD_INT(1), CARD_REAL(2));
    CKNVAR(CH_CARDS, "3.2.1", 2, 2, VALUES);
    DECK(DeckRecord::TimeStep321, CARD_INT(1), CARD_REAL(2));
    COUNTS.NDTVAL = 0;
    if (CARD_INT(1) != 0) {
        CKNVAR(CH_CARDS, "3.2.2-1", 1, 1, VALUES);
        COUNTS.NDTVAL = CARD_INT(1);
        DECK(DeckRecord::StepCount, COUNTS.NDTVAL);
        CHECK_COUNT("3.2.2-1", COUNTS.NDTVAL);
        DECK_LIST(CH_CARDS, "3.2.2-1", COUNTS.NDTVAL, DeckRecord::StepValues, ListValues::Reals);
    }

    // Card 3.3: the ranges of the convergence test.
    if (range_switch > 0) {
        CKNVAR(CH_CARDS, "3.3", 1, 1, VALUES);
        const int ranges = CARD_INT(1);
        DECK(DeckRecord::RangeCount, ranges);
        CHECK_COUNT("3.3", ranges);
        for (int range = 1; range <= ranges; ++range) {
            CKNVAR(CH_CARDS, "3.3.1", 2, 2, VALUES);
            DECK(DeckRecord::Range, CARD_REAL(1), CARD_REAL(2));
        }
    }

    // Card 3.4: the nodes of the convergence test.
    if (node_list_switch > 0) {
        CKNVAR(CH_CARDS, "3.4", 1, 1, VALUES);
        const int nodes = CARD_INT(1);
        DECK(DeckRecord::NodeCheckCount, nodes);
        CHECK_COUNT("3.4", nodes);
        if (nodes > 0) {
            DECK_LIST(CH_CARDS, "3.4", nodes, DeckRecord::NodeCheckList, ListValues::Integers);
            for (int k = 1; k <= nodes; ++k) CHECK_RANGE("3.4", "NODE", CARD_INT(k), 1, MESHHD.NUMNP);
        }
    }
}

// The initial temperature of the long node form: InitialTemp.dat of the
// project directory, else of the program folder, else 0.0.
void look_up_initial_temperature(std::string_view program_folder) {
    const std::string program_file = std::string(program_folder) + "\\InitialTemp.dat";
    std::string_view file;
    if (platform::file_exists(PROJECT_INITIAL_TEMP)) {
        WDEBUG(4.02f, 2);
        file = PROJECT_INITIAL_TEMP;
    } else {
        WDEBUG(4.01f, 2);
        if (platform::file_exists(program_file)) file = program_file;
    }
    COUNTS.TINIT = 0.0f;
    if (file.empty()) return;
    platform::open_channel(CH_INITIAL_TEMP, file, platform::OpenMode::Old);
    platform::read_list(CH_INITIAL_TEMP, COUNTS.TINIT);
    platform::close_channel(CH_INITIAL_TEMP);
    if (!std::isfinite(COUNTS.TINIT)) SIZE_LIMIT_STOP(" InitialTemp.dat: TEMPERATURE NOT A NUMBER OR TOO LARGE");
}

// The node cards from the mesh copy, in the short form (8 fields) or the
// long form (16 fields) chosen by the first card.  In the second pass a
// short-form node that an element card marked is written with a prescribed
// temperature following the time function of the mark.
void read_node_cards(const ReaderEdition& edition) {
    const platform::View1<float> VALUES = VALUES_VIEW();
    skip_mesh_headings();

    PASSCTL.capture = false;
    CKNVAR(CH_MESH_COPY, "4.3", 8, 16, VALUES);
    PASSCTL.capture = true;
    platform::backspace_channel(CH_MESH_COPY);
    WDEBUG(4.0f, 1);

    if (PASSCTL.NFNODE > 8) look_up_initial_temperature(edition.program_folder);
    WDEBUG(4.03f, 2);

    const bool short_form = PASSCTL.NFNODE == 8;
    WDEBUG(short_form ? 4.04f : 4.05f, 2);
    for (int card = 1; card <= MESHHD.NUMNP; ++card) {
        if (short_form) {
            CKNVAR(CH_MESH_COPY, "4.3", 8, 8, VALUES);
            const int node = CARD_INT(1);
            if (PASSCTL.IPASS == 1 && node >= 1 && node <= MAXNODE && PASSCTL.NODEMARK[node - 1] > 0) {
                VALUES(2) = 1.0f;
                VALUES(3) = static_cast<float>(PASSCTL.NODEMARK[node - 1]);
                VALUES(8) = 1.0f;
            }
            DECK(DeckRecord::Node, node, CARD_INT(2), CARD_INT(3), CARD_REAL(4), CARD_REAL(5), CARD_REAL(6),
                 CARD_REAL(7), CARD_REAL(8));
            CHECK_RANGE("4.3", "NODE", node, 1, MESHHD.NUMNP);
            CHECK_RANGE("4.3", "IDF", CARD_INT(3), 0, MAXIDF);
        } else {
            CKNVAR(CH_MESH_COPY, "4.3", 16, 16, VALUES);
            DECK(DeckRecord::Node, CARD_INT(1), CARD_INT(2), CARD_INT(5), CARD_REAL(14), CARD_REAL(15), CARD_REAL(16),
                 COUNTS.TINIT, 1.0f);
            CHECK_RANGE("4.3", "NODE", CARD_INT(1), 1, MESHHD.NUMNP);
            CHECK_RANGE("4.3", "IDF", CARD_INT(5), 0, MAXIDF);
        }
    }
}

// The element cards from the mesh copy.  In the first pass a short-form
// card with a negative eleventh value marks its nodes with the time
// function of that value; the deck gets 0 in its place.
ModelPassEnd read_element_cards() {
    const platform::View1<float> VALUES = VALUES_VIEW();
    skip_mesh_headings();

    const bool short_form = PASSCTL.NFNODE == 8;
    WDEBUG(short_form ? 5.05f : 5.06f, 2);
    for (int card = 1; card <= COUNTS.NCONT; ++card) {
        CKNVAR(CH_MESH_COPY, "5.3", short_form ? 11 : 16, short_form ? 11 : 16, VALUES);
        const int idh = CARD_INT(11);
        const bool marking = short_form && idh < 0;
        DECK(DeckRecord::Element, CARD_INT(1), CARD_INT(2), CARD_INT(3), CARD_INT(4), CARD_INT(5), CARD_INT(6),
             CARD_INT(7), CARD_INT(8), CARD_INT(9), CARD_INT(10), marking ? 0 : idh);
        check_element("5.3", CARD_INT(1));
        for (int slot = 2; slot <= 9; ++slot) CHECK_RANGE("5.3", "NODE", CARD_INT(slot), 0, MESHHD.NUMNP);

        if (marking && PASSCTL.IPASS == 0) {
            const int mark = idh == INT_MIN ? INT_MAX : -idh;
            CHECK_RANGE("5.3", "MARK", mark, 1, MAXIDF);
            ++PASSCTL.NMARK;
            for (int slot = 2; slot <= 9; ++slot) {
                const int node = CARD_INT(slot);
                if (node > 0) PASSCTL.NODEMARK[node - 1] = mark;
            }
        }
    }
    return short_form ? ModelPassEnd::ShortElements : ModelPassEnd::LongElements;
}

}  // namespace

void write_fixed_scale() { DECK(DeckRecord::Scale, 1.0f, 0.0f); }

ModelPassEnd READ_MODEL_PASS(const ReaderEdition& edition) {
    const platform::View1<float> VALUES = VALUES_VIEW();
    read_run_control();

    // The node count of the mesh header and its limit; the node marks are
    // cleared in the first pass only, after the limit is known to hold.
    DECK(DeckRecord::NodeCount, MESHHD.NUMNP);
    WDEBUG(2.0f, 1);
    if (MESHHD.NUMNP > MAXNODE) SIZE_LIMIT_STOP(" MAX. NUMBER OF NODES IS LIMITED TO 99990");
    CHECK_COUNT("MESH HEADER", MESHHD.NUMNP);
    if (PASSCTL.IPASS == 0) {
        PASSCTL.NMARK = 0;
        std::fill_n(PASSCTL.NODEMARK.begin(), MESHHD.NUMNP, 0);
    }
    WDEBUG(3.0f, 1);

    edition.scale_record();

    read_node_cards(edition);

    // Card 5.1; no elements end the pass here.
    WDEBUG(5.0f, 1);
    CKNVAR(CH_CARDS, "5.1", 1, 1, VALUES);
    COUNTS.NCONT = CARD_INT(1);
    DECK(DeckRecord::ElementCount, COUNTS.NCONT);
    if (COUNTS.NCONT == 0) return ModelPassEnd::NoElements;
    CHECK_COUNT("5.1", COUNTS.NCONT);
    WDEBUG(5.01f, 2);
    if (COUNTS.NCONT > MAXNODE) {
        WDEBUG(5.02f, 2);
        SIZE_LIMIT_STOP(" MAX. CONTINUUM ELEMENTS ARE LIMITED TO 99990");
    }

    // The materials: a heading and card 5.2.2.2 each.
    CKNVAR(CH_CARDS, "5.2.1", 1, 1, VALUES);
    COUNTS.NMAT = CARD_INT(1);
    DECK(DeckRecord::MaterialCount, COUNTS.NMAT);
    CHECK_COUNT("5.2.1", COUNTS.NMAT);
    WDEBUG(5.03f, 2);
    for (int material = 1; material <= COUNTS.NMAT; ++material) {
        ECHO_TEXT_LINE(CH_CARDS, CH_DECK);
        CKNVAR(CH_CARDS, "5.2.2.2", 8, 8, VALUES);
        DECK(DeckRecord::Material, CARD_INT(1), CARD_INT(2), CARD_REAL(3), CARD_REAL(4), CARD_REAL(5), CARD_REAL(6),
             CARD_REAL(7), CARD_REAL(8));
    }
    WDEBUG(5.04f, 2);

    return read_element_cards();
}

}  // namespace rzolt::edition3d
