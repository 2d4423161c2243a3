#include "reader/model_cards.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/io.h"
#include "reader/card_places.h"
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
void skip_mesh_headings(std::string_view label) {
    CardColumns heading;
    READ_TEXT_LINE(CH_MESH_COPY, label, heading);
    READ_TEXT_LINE(CH_MESH_COPY, label, heading);
}

// Title, card groups 2 and 3.
void read_run_control() {
    const platform::View1<float> VALUES = VALUES_VIEW();

    ECHO_TEXT_LINE(CH_CARDS, CH_DECK, "1");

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
    // The preprocessor hands the solver one step more than asked for.
    CHECK_RANGE("3.1", "NSTEP", CARD_INT(1), 1, INT_MAX - 1);
    STEPS = StepPlan{};
    STEPS.NSTEP = CARD_INT(1);
    STEPS.MAXITER = CARD_INT(3);

    // Cards 3.2 and 3.2.1; a first value of 3.2.1 other than 0 brings the
    // time-step values.
    VALUES(2) = 1.0f;
    CKNVAR(CH_CARDS, "3.2", 1, 2, VALUES);
    DECK(DeckRecord::Scheme32, CARD_INT(1), CARD_REAL(2));
    CHECK_RANGE("3.2", "ISCHEME", CARD_INT(1), 0, 1);
    CKNVAR(CH_CARDS, "3.2.1", 2, 2, VALUES);
    DECK(DeckRecord::TimeStep321, CARD_INT(1), CARD_REAL(2));
    CHECK_POSITIVE("DT", CARD_REAL(2));
    STEPS.IDT = CARD_INT(1);
    STEPS.DT = CARD_REAL(2);
    COUNTS.NDTVAL = 0;
    if (CARD_INT(1) != 0) {
        CKNVAR(CH_CARDS, "3.2.2-1", 1, 1, VALUES);
        COUNTS.NDTVAL = CARD_INT(1);
        DECK(DeckRecord::StepCount, COUNTS.NDTVAL);
        CHECK_COUNT("3.2.2-1", COUNTS.NDTVAL);
        DECK_LIST(CH_CARDS, "3.2.2-1", COUNTS.NDTVAL, DeckRecord::StepValues, ListValues::Reals);
        for (int k = 1; k <= COUNTS.NDTVAL; ++k) {
            CHECK_POSITIVE("TIME STEP", CARD_REAL(k));
            STEPS.DT_VALUES.push_back(CARD_REAL(k));
        }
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
    skip_mesh_headings("4.3");

    PASSCTL.capture = false;
    CKNVAR(CH_MESH_COPY, "4.3", 8, 16, VALUES);
    PASSCTL.capture = true;
    platform::backspace_channel(CH_MESH_COPY);
    WDEBUG(4.0f, 1);

    if (PASSCTL.NFNODE > 8) look_up_initial_temperature(edition.program_folder);
    WDEBUG(4.03f, 2);

    const bool short_form = PASSCTL.NFNODE == 8;
    WDEBUG(short_form ? 4.04f : 4.05f, 2);
    NumbersSeen nodes(MESHHD.NUMNP);
    for (int card = 1; card <= MESHHD.NUMNP; ++card) {
        int node = 0, id = 0, idf = 0;
        bool marked = false;
        if (short_form) {
            CKNVAR(CH_MESH_COPY, "4.3", 8, 8, VALUES);
            node = CARD_INT(1);
            id = CARD_INT(2);
            idf = CARD_INT(3);
            if (PASSCTL.IPASS == 1 && node >= 1 && node <= MAXNODE && PASSCTL.NODEMARK[node - 1] > 0) {
                VALUES(2) = 1.0f;
                VALUES(3) = static_cast<float>(PASSCTL.NODEMARK[node - 1]);
                VALUES(8) = 1.0f;
                marked = true;
            }
            DECK(DeckRecord::Node, node, CARD_INT(2), CARD_INT(3), CARD_REAL(4), CARD_REAL(5), CARD_REAL(6),
                 CARD_REAL(7), CARD_REAL(8));
        } else {
            CKNVAR(CH_MESH_COPY, "4.3", 16, 16, VALUES);
            node = CARD_INT(1);
            id = CARD_INT(2);
            idf = CARD_INT(5);
            DECK(DeckRecord::Node, CARD_INT(1), CARD_INT(2), CARD_INT(5), CARD_REAL(14), CARD_REAL(15), CARD_REAL(16),
                 COUNTS.TINIT, 1.0f);
        }
        CHECK_RANGE("4.3", "NODE", node, 1, MESHHD.NUMNP);
        nodes.note("NODE", node);
        // A code other than 0 (free) and 1 (held) would be taken as free.
        CHECK_RANGE("4.3", "ID", id, 0, 1);
        CHECK_RANGE("4.3", "IDF", idf, 0, MAXIDF);
        // A node that an element card marked is checked at that card.
        if (!marked) CHECK_LATER(LaterBound::TimeFunctions, "IDF", idf, 0);
    }
}

// After the last node card the element block's two heading lines follow; a
// node card standing there is one the mesh header's node count left out.
void refuse_uncounted_node_card() {
    const CardPlace place = NEXT_PLACE(CH_MESH_COPY);
    CardColumns line;
    if (READ_CARD_COLUMNS(CH_MESH_COPY, line) != platform::IoStatus::Ok) return;
    platform::backspace_channel(CH_MESH_COPY);
    if (COUNT_FIELDS(line).count != PASSCTL.NFNODE) return;
    std::string text(line.data(), line.size());
    std::vector<float> values(static_cast<std::size_t>(PASSCTL.NFNODE));
    if (platform::read_list_from(text, std::span<float>(values)) != platform::IoStatus::Ok) return;
    CARD_ERROR_AT("4.3", place,
                  " NODE CARDS BEYOND THE HEADER'S " + std::to_string(MESHHD.NUMNP));
}

// The element cards from the mesh copy.  In the first pass a short-form
// card with a negative eleventh value marks its nodes with the time
// function of that value; the deck gets 0 in its place.
ModelPassEnd read_element_cards() {
    const platform::View1<float> VALUES = VALUES_VIEW();
    refuse_uncounted_node_card();
    skip_mesh_headings("5.3");

    const bool short_form = PASSCTL.NFNODE == 8;
    WDEBUG(short_form ? 5.05f : 5.06f, 2);
    NumbersSeen elements(COUNTS.NCONT);
    for (int card = 1; card <= COUNTS.NCONT; ++card) {
        CKNVAR(CH_MESH_COPY, "5.3", short_form ? 11 : 16, short_form ? 11 : 16, VALUES);
        const int idh = CARD_INT(11);
        const bool marking = short_form && idh < 0;
        DECK(DeckRecord::Element, CARD_INT(1), CARD_INT(2), CARD_INT(3), CARD_INT(4), CARD_INT(5), CARD_INT(6),
             CARD_INT(7), CARD_INT(8), CARD_INT(9), CARD_INT(10), marking ? 0 : idh);
        check_element("5.3", CARD_INT(1));
        elements.note("ELEMENT", std::abs(CARD_INT(1)));
        for (int slot = 2; slot <= 9; ++slot) CHECK_RANGE("5.3", "NODE", CARD_INT(slot), 0, MESHHD.NUMNP);

        // An inactive element is written without its values; an active one
        // without a material is skipped by the solver, unless it generates
        // heat, which is looked up in its material's window.
        if (CARD_INT(1) > 0) {
            const int material = CARD_INT(10);
            CHECK_RANGE("5.3", "MATERIAL", material, 0, COUNTS.NMAT);
            if (!marking) {
                // A negative IDH of the long form is left to the later programs.
                CHECK_LATER(LaterBound::TimeFunctions, "IDH", idh, LLONG_MIN);
                if (material == 0 && idh > 0) CARD_ERROR(" MATERIAL 0 WITH HEAT GENERATION IDH " + std::to_string(idh));
            }
        }

        if (marking) {
            const int mark = idh == INT_MIN ? INT_MAX : -idh;
            CHECK_RANGE("5.3", "MARK", mark, 1, MAXIDF);
            CHECK_LATER(LaterBound::TimeFunctions, "MARK", mark, 1);
            if (PASSCTL.IPASS == 0) {
                ++PASSCTL.NMARK;
                for (int slot = 2; slot <= 9; ++slot) {
                    const int node = CARD_INT(slot);
                    if (node > 0) PASSCTL.NODEMARK[node - 1] = mark;
                }
            }
        }
    }
    // Whatever follows the last element card that card 5.1 counts is an
    // element card it left out.
    REFUSE_FURTHER_CARDS(CH_MESH_COPY, "5.3", " ELEMENT CARDS BEYOND CARD 5.1'S " + std::to_string(COUNTS.NCONT));
    return short_form ? ModelPassEnd::ShortElements : ModelPassEnd::LongElements;
}

}  // namespace

void write_fixed_scale() { DECK(DeckRecord::Scale, 1.0f, 0.0f); }

ModelPassEnd READ_MODEL_PASS(const ReaderEdition& edition) {
    const platform::View1<float> VALUES = VALUES_VIEW();
    FORGET_LATER_NUMBERS();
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
    // The mesh header's second integer, where given, counts the elements too.
    const int header_elements = MESHHD.unused[0];
    if (header_elements > 0 && header_elements != COUNTS.NCONT)
        CARD_ERROR(" " + std::to_string(COUNTS.NCONT) + " ELEMENTS, THE MESH HEADER COUNTS " +
                   std::to_string(header_elements));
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
    NumbersSeen materials(COUNTS.NMAT);
    for (int material = 1; material <= COUNTS.NMAT; ++material) {
        ECHO_TEXT_LINE(CH_CARDS, CH_DECK, "5.2.2.2");
        CKNVAR(CH_CARDS, "5.2.2.2", 8, 8, VALUES);
        DECK(DeckRecord::Material, CARD_INT(1), CARD_INT(2), CARD_REAL(3), CARD_REAL(4), CARD_REAL(5), CARD_REAL(6),
             CARD_REAL(7), CARD_REAL(8));
        CHECK_RANGE("5.2.2.2", "MATERIAL", CARD_INT(1), 1, COUNTS.NMAT);
        materials.note("MATERIAL", CARD_INT(1));
        // A temperature function replaces the three constants.
        const int function = CARD_INT(2);
        CHECK_LATER(LaterBound::TemperatureFunctions, "MATFN", function, 0);
        if (function > 0) CHECK_LATER(LaterBound::TemperatureTable, "MATFN", function, 1);
        if (function == 0) {
            CHECK_NOT_NEGATIVE("CONDUCTIVITY", CARD_REAL(3));
            CHECK_NOT_NEGATIVE("SPECIFIC HEAT", CARD_REAL(4));
            CHECK_NOT_NEGATIVE("DENSITY", CARD_REAL(5));
        }
    }
    WDEBUG(5.04f, 2);

    return read_element_cards();
}

}  // namespace rzolt::edition3d
