#include "reader/model_cards.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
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
#include "reader/element_sides.h"
#include "reader/reader_state.h"
#include "reader/status.h"

namespace rzolt {

namespace {

constexpr int CH_INITIAL_TEMP = 67;
constexpr std::string_view PROJECT_INITIAL_TEMP = "..\\InitialTemp.dat";

// A number whose sign says what it is (an inactive element, an element's
// mark), checked without it: `what` of `number`'s magnitude must lie in
// lowest..highest; returns that magnitude.  A number out of range is shown
// as written, without that sign.
int check_magnitude(std::string_view label, std::string_view what, int number, int lowest, int highest) {
    const int magnitude = number == INT_MIN ? INT_MAX : (number < 0 ? -number : number);
    if (number >= 0 || (lowest <= magnitude && magnitude <= highest)) {
        CHECK_RANGE(label, what, magnitude, lowest, highest);
        return magnitude;
    }
    std::string shown = shown_integer(number);
    shown = shown.starts_with("BELOW") ? "ABOVE " + std::to_string(INT_MAX) : shown.substr(1);
    refuse_card_value(label, " " + std::string(what) + " " + shown + " NOT IN " + std::to_string(lowest) + " TO " +
                                 std::to_string(highest));
}

// An element number: negative marks an inactive element.
void check_element(std::string_view label, int number) { check_magnitude(label, "ELEMENT", number, 1, COUNTS.NCONT); }

// Slot numbers as a message names them: "3", "4 AND 8", "2, 3 AND 4".
std::string slot_numbers(const std::vector<int>& slots) {
    std::string text;
    for (std::size_t k = 0; k < slots.size(); ++k) {
        if (k > 0) text += k + 1 == slots.size() ? " AND " : ", ";
        text += std::to_string(slots[k]);
    }
    return text;
}

// The node slots an active element leaves empty: none (the full shape), or
// exactly those of the reduced shape (a wedge's 4 and 8, a triangle's 4).
// The solver stops on any other pattern; it is refused here, at the card.
void check_empty_slots(const ElementSides& sides, int element, std::span<const int> slots) {
    std::vector<int> empty;
    for (std::size_t k = 0; k < slots.size(); ++k)
        if (slots[k] == 0) empty.push_back(static_cast<int>(k) + 1);
    if (empty.empty()) return;
    std::vector<int> reduced;
    for (const int slot : sides.reduced_when_empty)
        if (slot > 0) reduced.push_back(slot);
    if (empty == reduced) return;
    // The element and its empty slots on a line of their own, which holds
    // the longest of them (99990, all eight) within the dialog's 60 columns.
    CARD_ERROR(" EMPTY SLOTS OTHER THAN " + slot_numbers(reduced),
               {"  ELEMENT " + std::to_string(element) + ": NO NODE IN SLOT" + (empty.size() > 1 ? "S " : " ") +
                slot_numbers(empty)});
}

// Two heading lines of a block of the mesh copy; their text is not used.
// Returns how many of them read as cards (a heading line left out).
int skip_mesh_headings(std::string_view label) {
    CardColumns heading;
    int cards = 0;
    for (int line = 1; line <= 2; ++line) {
        READ_TEXT_LINE(CH_MESH_COPY, label, heading);
        if (reads_as_numbers(std::string_view(heading.data(), heading.size()))) ++cards;
    }
    return cards;
}

// Title, card groups 2 and 3.  The nodes of card 3.4 are checked at once
// when the node count is known before the model cards.
void read_run_control(const ReaderEdition& edition, bool node_count_known) {
    const platform::View1<float> VALUES = VALUES_VIEW();

    ECHO_TEXT_LINE(CH_CARDS, CH_DECK, "1");

    // Card 2.1.
    VALUES(5) = 0.0f;
    CKNVAR(CH_CARDS, "2.1", 4, 5, VALUES);
    DECK(DeckRecord::Control21, CARD_INT(1), CARD_INT(2), CARD_INT(3), CARD_INT(4), CARD_INT(5));
    if (edition.control_card) edition.control_card();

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
    // The new temperatures are RELAX x the solution + (1 - RELAX) x the old
    // ones: at 0 or below they never move towards the solution, at 2 or
    // above the passes no longer converge.  The decks carry it in five
    // digits, so that 1.99995 reaches the solver as 2.
    CHECK_BETWEEN("RELAX", CARD_REAL(8), 0, 2);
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
        if (COUNTS.NDTVAL > 0)
            PROMISE_LIST(CH_CARDS, "3.2.2-1", "3.2.2-1", CURRENT_CARD.place, COUNTS.NDTVAL, "TIME STEPS");
        DECK_LIST(CH_CARDS, "3.2.2-1", COUNTS.NDTVAL, DeckRecord::StepValues, ListValues::Reals);
        for (int k = 1; k <= COUNTS.NDTVAL; ++k) {
            at_list_value(k);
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
            PROMISE_LIST(CH_CARDS, "3.4", "3.4", CURRENT_CARD.place, nodes, "NODES");
            DECK_LIST(CH_CARDS, "3.4", nodes, DeckRecord::NodeCheckList, ListValues::Integers);
            // Where the node count follows card group 3, the nodes wait for it.
            for (int k = 1; k <= nodes; ++k) {
                at_list_value(k);
                if (node_count_known)
                    CHECK_RANGE("3.4", "NODE", CARD_INT(k), 1, COUNTS.NUMNP);
                else
                    CHECK_LATER(LaterBound::Nodes, "NODE", CARD_INT(k), 1);
            }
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

// The node cards from the mesh copy, in the short or the long form chosen
// by the field count of the first card.  In the second pass a short-form
// node that an element card marked is written with a prescribed temperature
// following the time function of the mark.
void read_node_cards(const ReaderEdition& edition) {
    const MeshCardForms& form = edition.mesh;
    const platform::View1<float> VALUES = VALUES_VIEW();
    const std::string count_card =
        edition.node_count_card ? "CARD " + std::string(edition.node_count_label) : "THE MESH HEADER";
    const CountedSeries series({count_promise(count_card, COUNTS.NUMNP, "NODES"), "", CH_MESH_COPY, COUNTS.NUMNP, 0,
                                skip_mesh_headings("4.3")});

    PASSCTL.capture = false;
    CKNVAR(CH_MESH_COPY, "4.3", form.node_short_fields, form.node_long_fields, VALUES);
    PASSCTL.capture = true;
    platform::backspace_channel(CH_MESH_COPY);
    WDEBUG(4.0f, 1);

    if (PASSCTL.NFNODE > form.node_short_fields) look_up_initial_temperature(edition.program_folder);
    WDEBUG(4.03f, 2);

    const bool short_form = PASSCTL.NFNODE == form.node_short_fields;
    const int dimensions = edition.deck.coordinates;
    const std::size_t reals = static_cast<std::size_t>(dimensions) + 2;  // coordinates, T, CF
    const int cf_field = form.node_short_fields;
    WDEBUG(short_form ? 4.04f : 4.05f, 2);
    NumbersSeen nodes(COUNTS.NUMNP);
    for (int card = 1; card <= COUNTS.NUMNP; ++card) {
        COUNTED_CARDS.read = card - 1;
        int node = 0, id = 0, idf = 0;
        std::array<float, 5> node_reals{};
        bool marked = false;
        if (short_form) {
            CKNVAR(CH_MESH_COPY, "4.3", form.node_short_fields, form.node_short_fields, VALUES);
            CHECK_INTEGER_FIELDS({1, 2, 3});
            node = CARD_INT(1);
            id = CARD_INT(2);
            idf = CARD_INT(3);
            if (PASSCTL.IPASS == 1 && node >= 1 && node <= MAXNODE && PASSCTL.NODEMARK[node - 1] > 0) {
                VALUES(2) = 1.0f;
                VALUES(3) = static_cast<float>(PASSCTL.NODEMARK[node - 1]);
                VALUES(cf_field) = 1.0f;
                marked = true;
            }
            for (std::size_t k = 0; k < reals; ++k) node_reals[k] = CARD_REAL(4 + static_cast<int>(k));
        } else {
            CKNVAR(CH_MESH_COPY, "4.3", form.node_long_fields, form.node_long_fields, VALUES);
            CHECK_INTEGER_FIELDS({1, 2, form.long_idf_field});
            node = CARD_INT(1);
            id = CARD_INT(2);
            idf = CARD_INT(form.long_idf_field);
            for (int k = 0; k < dimensions; ++k)
                node_reals[static_cast<std::size_t>(k)] = CARD_REAL(form.long_first_coordinate + k);
            node_reals[reals - 2] = COUNTS.TINIT;
            node_reals[reals - 1] = 1.0f;
        }
        // The card's own ID and IDF are checked below; a mark replaces them.
        DECK(edition.deck.node, node, CARD_INT(2), short_form ? CARD_INT(3) : idf,
             std::span<const float>(node_reals.data(), reals));
        CHECK_RANGE("4.3", "NODE", node, 1, COUNTS.NUMNP);
        nodes.note("NODE", node);
        // A code other than 0 (free) and 1 (held) would be taken as free.
        CHECK_RANGE("4.3", "ID", id, 0, 1);
        CHECK_RANGE("4.3", "IDF", idf, 0, MAXIDF);
        // A node that an element card marked is checked at that card.
        if (!marked) CHECK_LATER(LaterBound::TimeFunctions, "IDF", idf, 0);
        if (edition.node_card)
            edition.node_card(node, std::span<const float>(node_reals.data(), static_cast<std::size_t>(dimensions)));
    }
    if (edition.node_cards_end) edition.node_cards_end();
}

// After the last node card the element block's two heading lines follow; a
// node card standing there is one the node count left out.
void refuse_uncounted_node_card(const ReaderEdition& edition) {
    const CardPlace place = NEXT_PLACE(CH_MESH_COPY);
    CardColumns line;
    if (READ_CARD_COLUMNS(CH_MESH_COPY, line) != platform::IoStatus::Ok) return;
    platform::backspace_channel(CH_MESH_COPY);
    if (COUNT_FIELDS(line).count != PASSCTL.NFNODE) return;
    std::string text(line.data(), line.size());
    std::vector<float> values(static_cast<std::size_t>(PASSCTL.NFNODE));
    if (platform::read_list_from(text, std::span<float>(values)) != platform::IoStatus::Ok) return;
    const std::string counted_by =
        edition.node_count_card ? "CARD " + std::string(edition.node_count_label) + "'S " : "THE HEADER'S ";
    CARD_ERROR_AT("4.3", place, " NODE CARDS BEYOND " + counted_by + std::to_string(COUNTS.NUMNP));
}

// The element cards from the mesh copy.  In the first pass a short-form
// card with a negative IDH marks its nodes with the time function of that
// value; the deck gets 0 in its place.  A long-form card never marks.
ModelPassEnd read_element_cards(const ReaderEdition& edition) {
    const MeshCardForms& form = edition.mesh;
    const platform::View1<float> VALUES = VALUES_VIEW();
    refuse_uncounted_node_card(edition);
    const CountedSeries series({count_promise("CARD 5.1", COUNTS.NCONT, "ELEMENTS"), "", CH_MESH_COPY, COUNTS.NCONT,
                                0, skip_mesh_headings("5.3")});

    const bool short_form = PASSCTL.NFNODE == form.node_short_fields;
    const int fields = short_form ? form.element_short_fields : form.element_long_fields;
    const int slots = edition.deck.element_nodes;
    const int material_field = short_form ? slots + 2 : form.long_material_field;
    const int last_slot = slots + 1;
    const std::size_t record_values = static_cast<std::size_t>(slots) + 3;
    WDEBUG(short_form ? 5.05f : 5.06f, 2);
    NumbersSeen elements(COUNTS.NCONT);
    START_ELEMENT_TABLE(COUNTS.NCONT);
    for (int card = 1; card <= COUNTS.NCONT; ++card) {
        COUNTED_CARDS.read = card - 1;
        CKNVAR(CH_MESH_COPY, "5.3", fields, fields, VALUES);
        std::array<std::int32_t, 11> record{};
        for (int slot = 1; slot <= last_slot; ++slot) record[static_cast<std::size_t>(slot - 1)] = CARD_INT(slot);
        const int material = CARD_INT(material_field);
        const int idh = CARD_INT(material_field + 1);
        const bool marking = short_form && idh < 0;
        record[record_values - 2] = material;
        record[record_values - 1] = marking ? 0 : idh;
        DECK(edition.deck.element, std::span<const std::int32_t>(record.data(), record_values));
        check_element("5.3", CARD_INT(1));
        elements.note("ELEMENT", std::abs(CARD_INT(1)));
        for (int slot = 2; slot <= last_slot; ++slot) CHECK_RANGE("5.3", "NODE", CARD_INT(slot), 0, COUNTS.NUMNP);
        CHECK_INTEGER_FIELDS({material_field, material_field + 1});
        std::array<int, 8> corners{};
        for (int slot = 2; slot <= last_slot; ++slot) corners[static_cast<std::size_t>(slot) - 2] = CARD_INT(slot);
        const std::span<const int> element_slots(corners.data(), static_cast<std::size_t>(slots));
        KEEP_ELEMENT(std::abs(CARD_INT(1)), element_slots, CARD_INT(1) > 0, material);

        // An inactive element is written without its values; an active one
        // without a material is skipped by the solver, unless it generates
        // heat, which is looked up in its material's window.
        if (CARD_INT(1) > 0) {
            for (int slot = 2; slot <= form.required_slots + 1; ++slot)
                CHECK_RANGE("5.3", "NODE", CARD_INT(slot), 1, COUNTS.NUMNP);
            check_empty_slots(edition.sides, CARD_INT(1), element_slots);
            CHECK_RANGE("5.3", "MATERIAL", material, 0, COUNTS.NMAT);
            if (edition.element_card) edition.element_card(CARD_INT(1), element_slots, material);
            if (!marking) {
                // A negative IDH of the long form is left to the later programs.
                CHECK_LATER(LaterBound::TimeFunctions, "IDH", idh, LLONG_MIN);
                if (material == 0 && idh > 0) CARD_ERROR(" MATERIAL 0 WITH HEAT GENERATION IDH " + std::to_string(idh));
            }
        }

        if (marking) {
            const int mark = check_magnitude("5.3", "MARK", idh, 1, MAXIDF);
            CHECK_LATER(LaterBound::TimeFunctions, "MARK", mark, 1);
            if (PASSCTL.IPASS == 0) {
                ++PASSCTL.NMARK;
                for (int slot = 2; slot <= last_slot; ++slot) {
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

// Card 5.2.1 and the materials: a heading and card 5.2.2.2 each.
void read_materials() {
    const platform::View1<float> VALUES = VALUES_VIEW();
    CKNVAR(CH_CARDS, "5.2.1", 1, 1, VALUES);
    COUNTS.NMAT = CARD_INT(1);
    DECK(DeckRecord::MaterialCount, COUNTS.NMAT);
    CHECK_COUNT("5.2.1", COUNTS.NMAT);
    // Each material is a heading and a card: a count the file cannot hold
    // sizes nothing.
    check_count_room(CH_CARDS, COUNTS.NMAT, 2, "MATERIALS");
    WDEBUG(5.03f, 2);
    NumbersSeen materials(COUNTS.NMAT);
    const CountedSeries series(headed_cards("5.2.1", COUNTS.NMAT, "MATERIALS"));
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
}

}  // namespace

ModelPassEnd READ_MODEL_PASS(const ReaderEdition& edition) {
    const platform::View1<float> VALUES = VALUES_VIEW();
    FORGET_LATER_NUMBERS();
    START_ELEMENT_TABLE(0);
    const bool header_counts = edition.node_count_card == nullptr;
    if (header_counts) COUNTS.NUMNP = MESHHD.NUMNP;
    read_run_control(edition, header_counts);

    // The node count and its limit; the node marks are cleared in the first
    // pass only, after the limit is known to hold.
    if (header_counts)
        CURRENT_CARD = CardInRead{std::string(edition.node_count_label), MESHHD.place};
    else
        COUNTS.NUMNP = edition.node_count_card();
    DECK(DeckRecord::NodeCount, COUNTS.NUMNP);
    WDEBUG(2.0f, 1);
    // The count, the mesh header's or card 4.1's, is the card being read.
    if (COUNTS.NUMNP > MAXNODE) size_limit_stop_at(CURRENT_CARD.place, " MAX. NUMBER OF NODES IS LIMITED TO 99990");
    CHECK_COUNT(edition.node_count_label, COUNTS.NUMNP);
    CHECK_LATER_NUMBERS(LaterBound::Nodes, COUNTS.NUMNP);
    if (PASSCTL.IPASS == 0) {
        PASSCTL.NMARK = 0;
        std::fill_n(PASSCTL.NODEMARK.begin(), COUNTS.NUMNP, 0);
    }
    WDEBUG(3.0f, 1);

    edition.scale_record();

    read_node_cards(edition);

    // Card 5.1; no elements end the pass here.
    WDEBUG(5.0f, 1);
    CKNVAR(CH_CARDS, "5.1", 1, 1, VALUES);
    CHECK_INTEGER_FIELDS({1});
    COUNTS.NCONT = CARD_INT(1);
    DECK(DeckRecord::ElementCount, COUNTS.NCONT);
    if (COUNTS.NCONT == 0) return ModelPassEnd::NoElements;
    CHECK_COUNT("5.1", COUNTS.NCONT);
    // The mesh header's second integer, where given, counts the elements too.
    const int header_elements = MESHHD.unused[0];
    if (header_counts && header_elements > 0 && header_elements != COUNTS.NCONT)
        CARD_ERROR(" " + std::to_string(COUNTS.NCONT) + " ELEMENTS, THE MESH HEADER COUNTS " +
                   std::to_string(header_elements));
    WDEBUG(5.01f, 2);
    if (COUNTS.NCONT > MAXNODE) {
        WDEBUG(5.02f, 2);
        size_limit_stop_at(CURRENT_CARD.place, " MAX. CONTINUUM ELEMENTS ARE LIMITED TO 99990");
    }

    read_materials();

    return read_element_cards(edition);
}

}  // namespace rzolt
