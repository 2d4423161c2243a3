#include "reader/edition2d/rzolt_t2.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "platform/io.h"
#include "reader/card_places.h"
#include "reader/card_reading.h"
#include "reader/debug_trace.h"
#include "reader/deck_records.h"
#include "reader/echo_formats.h"
#include "reader/element_sides.h"
#include "reader/model_groups.h"
#include "reader/project_files.h"
#include "reader/reader_state.h"
#include "reader/run.h"
#include "reader/status.h"
#include "solver/edition2d/axis_rule.h"

namespace rzolt::edition2d {

namespace {
constexpr int CH_CONTROL = 67;
constexpr std::string_view PROJECT_CONTROL = "..\\ControlT2.dat";
constexpr std::string_view AUTOMATIC_PROJECT = "..\\TRUX.DAT";

// The node cards of an axisymmetric model read so far: their extent, and
// every radius below 0 with its card's place, each as the solver will read
// it from its deck.
struct RadiusBelowZero {
    int node;
    float x;        // as the preprocessor places the node
    double radius;  // as the solver reads it
    CardPlace place;
};
struct AxisNodes {
    zolt::edition2d::ModelExtent extent;
    std::vector<RadiusBelowZero> below_zero;
};
AxisNodes axis_nodes;
}  // namespace

std::string CONTROL_PROJECT_NAME() {
    const std::string program_control = std::string(EDITION_T2.program_folder) + "\\ControlT2.dat";
    std::string control;
    if (platform::file_exists(PROJECT_CONTROL))
        control = PROJECT_CONTROL;
    else if (platform::file_exists(program_control))
        control = program_control;
    int automatic = 0;
    if (!control.empty()) {
        platform::open_channel(CH_CONTROL, control, platform::OpenMode::Old);
        platform::read_list(CH_CONTROL, automatic);
        platform::close_channel(CH_CONTROL);
    }
    if (automatic != 1) return ASK_PROJECT_NAME();
    std::string name = columns_132(AUTOMATIC_PROJECT);
    FILEPATH(name);
    return name;
}

int READ_NODE_COUNT_CARD() {
    CKNVAR(CH_CARDS, "4.1", 1, 1, VALUES_VIEW());
    CHECK_INTEGER_FIELDS({1});
    return CARD_INT(1);
}

PlaneGeometry PLANE;

void CHECK_PLANE_SWITCH() {
    CHECK_RANGE("2.1", "IPLANE", CARD_INT(1), 0, 1);
    PLANE.IPLANE = CARD_INT(1);
}

void READ_SCALE_CARD() {
    CKNVAR(CH_CARDS, "4.2", 2, 2, VALUES_VIEW());
    DECK(DeckRecord::Scale, CARD_REAL(1), CARD_REAL(2));
    // A scale of 0 would lay every node on the y axis at the origin.
    if (CARD_REAL(1) == 0.0f) CARD_ERROR(" SCALE FACTOR IS 0");
    PLANE.scale = deck_value(CARD_REAL(1));
    PLANE.x_offset = deck_value(CARD_REAL(2));
    PLANE.scale_place = CURRENT_CARD.place;
    // The node cards follow.
    axis_nodes = AxisNodes{};
}

void CHECK_RADIUS(int node, std::span<const float> coordinates) {
    // In single precision, as the preprocessor places the node; then as the
    // solver reads the preprocessor's deck, five significant digits.
    const float x = PLANE.scale * (deck_value(coordinates[0]) + PLANE.x_offset);
    const float y = PLANE.scale * deck_value(coordinates[1]);
    const std::string scale_card = " OF CARD 4.2 AT LINE " + std::to_string(line_of(PLANE.scale_place));
    if (!std::isfinite(x))
        CARD_ERROR(" NODE " + std::to_string(node) + ": SCALED X BEYOND SINGLE PRECISION",
                   {"  X = (x + OFFSET) x SCALE" + scale_card});
    if (!std::isfinite(y))
        CARD_ERROR(" NODE " + std::to_string(node) + ": SCALED Y BEYOND SINGLE PRECISION",
                   {"  Y = y x SCALE" + scale_card});
    if (PLANE.IPLANE != 0) return;
    const double radius = solver_value(x);
    axis_nodes.extent.take(radius, solver_value(y));
    if (radius < 0.0) axis_nodes.below_zero.push_back(RadiusBelowZero{node, x, radius, CURRENT_CARD.place});
}

void CHECK_RADII() {
    const double size = axis_nodes.extent.size();
    for (const RadiusBelowZero& below : axis_nodes.below_zero) {
        if (zolt::edition2d::below_axis(below.radius, size))
            CARD_ERROR_AT("4.3", below.place,
                          " NODE " + std::to_string(below.node) + ": RADIUS " + SHOWN_VALUE(below.x) + " BELOW 0",
                          {"  IN AN AXISYMMETRIC MODEL X = (x + OFFSET) x SCALE >= 0"});
    }
    axis_nodes = AxisNodes{};
}

void READ_BOUNDARY_CHAINS() {
    const platform::View1<float> VALUES = VALUES_VIEW();
    WDEBUG(10.0f, 1);
    CKNVAR(CH_CARDS, "9.3.1", 1, 1, VALUES);
    CHECK_INTEGER_FIELDS({1});
    COUNTS.NCONV = CARD_INT(1);
    DECK(DeckRecord::ChainCount, COUNTS.NCONV);
    CHECK_COUNT("9.3.1", COUNTS.NCONV);
    COUNTS.MAXNODC = 0;
    if (COUNTS.NCONV == 0) return;
    WDEBUG(10.01f, 2);
    const CountedSeries series(headed_cards("9.3.1", COUNTS.NCONV, "CHAINS"));
    for (int chain = 1; chain <= COUNTS.NCONV; ++chain) {
        ECHO_TEXT_LINE(CH_CARDS, CH_DECK, "9.3.2.2-1");
        VALUES(5) = 1.0f;
        VALUES(6) = 1.0f;
        CKNVAR(CH_CARDS, "9.3.2.2-1", 4, 6, VALUES);
        CHECK_INTEGER_FIELDS({1, 2, 3, 4});
        const int type = CARD_INT(1);
        const int nodes = CARD_INT(4);
        DECK(DeckRecord::ChainHead, type, CARD_INT(2), CARD_INT(3), nodes, CARD_REAL(5), CARD_REAL(6));
        CHECK_COUNT("9.3.2.2-1", nodes);
        // A chain acts on the segments between its nodes: one node has none,
        // and its boundary condition would vanish without a word.  A chain of
        // no nodes says so plainly and stays allowed.
        if (nodes == 1) CARD_ERROR(" A CHAIN OF 1 NODE HAS NO SEGMENT");
        // The coefficient's function, and for convection and radiation the
        // ambient temperature's; a heat-flux chain has none.
        CHECK_TIME_FUNCTION("IDFNC", CARD_INT(2));
        if (type != 0) CHECK_TIME_FUNCTION("IDFNT", CARD_INT(3));
        COUNTS.MAXNODC = std::max(COUNTS.MAXNODC, nodes);
        READ_NODE_LIST("9.3.2.2-1", nodes, DeckRecord::ChainNodes);
        // A segment is refused at the line of the node it runs to.
        for (int k = 2; k <= nodes; ++k) {
            at_list_value(k);
            CHECK_CHAIN_SEGMENT(CARD_INT(k - 1), CARD_INT(k), type != 0);
        }
    }
}

void CHECK_CHAIN_SEGMENT(int from, int to, bool surface_only) {
    // A model without elements has no edges and no surface to judge by; a
    // node given twice in a row makes a segment of no length, which adds
    // nothing.
    if (COUNTS.NCONT == 0 || from == to) return;
    const std::array<int, 2> ends = {from, to};
    const SideUse use = side_use(EDITION_T2.sides, side_nodes(ends, EDITION_T2.sides.least_corners));
    const std::string segment = " FROM NODE " + std::to_string(from) + " TO " + std::to_string(to);
    if (use.elements == 0)
        CARD_ERROR(" NO EDGE" + segment, {"  A CHAIN RUNS FROM NODE TO NODE ALONG ELEMENT EDGES"});
    if (surface_only && use.solid.size() >= 2)
        CARD_ERROR(" INNER EDGE" + segment, {"  SHARED BY ELEMENTS " + std::to_string(use.solid[0]) + " AND " +
                                             std::to_string(use.solid[1]) + ", INSIDE THE BODY"});
}

void RZOLT_T2(const ReaderEdition& edition) { RZOLT(edition); }

}  // namespace rzolt::edition2d
