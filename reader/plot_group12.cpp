// Card group 12: the x-y plot requests.  Each card 12.1 names a request
// type; the deck receives the type's class, then the request in the fixed
// record form of its class, then the title lines of its plots.  Every
// element, node and time a request names must stand in the output lists of
// card group 10.  When the user asks for no x-y plot, the default requests
// of DefaultXY.Tmp are read in their place, through the same checks.
#include <array>
#include <string>

#include "platform/io.h"
#include "reader/card_places.h"
#include "reader/card_reading.h"
#include "reader/debug_trace.h"
#include "reader/echo_formats.h"
#include "reader/plot_cards.h"
#include "reader/plot_requests.h"
#include "reader/reader_state.h"
#include "reader/status.h"

namespace rzolt {

namespace {

// Request types 1 to 12, entry IPTYPE - 1.
constexpr std::array<XyRequestType, 12> XY_REQUEST_TYPES{{
    {1, 2, XyLayout::Typed, 19.02f},
    {2, 3, XyLayout::Typed, 19.03f},
    {3, 4, XyLayout::Typed, 19.04f},
    {4, 5, XyLayout::Typed, 19.05f},
    {1, 6, XyLayout::Single, 19.06f},
    {1, 7, XyLayout::Pair, 19.07f},
    {2, 8, XyLayout::Single, 19.08f},
    {2, 9, XyLayout::Pair, 19.09f},
    {3, 10, XyLayout::Single, 19.10f},
    {3, 11, XyLayout::Pair, 19.11f},
    {4, 12, XyLayout::Single, 19.12f},
    {4, 13, XyLayout::Pair, 19.13f},
}};

// The item line of the message of CK_CARD12, by kind.
constexpr std::string_view ELEMENT_NOT_LISTED =
    "(' Card Group No: ',A11,/,' Element: ',I5,' is not listed in Card Group 10.2',/)";
constexpr std::string_view NODE_NOT_LISTED =
    "(' Card Group No: ',A11,/,' Node: ',I5,' is not listed in Card Group 10.3',/)";
constexpr std::string_view TIME_NOT_LISTED =
    "(' Card Group No: ',A11,/,' Time: ',ES12.5,' is not listed in Card Group 10.4',/)";

// The card that switches channel 5 to the default requests: its file
// replaces the user's plot-request file, past its card 11.1 of 0.
void switch_to_default_requests() {
    platform::close_channel(CH_CARDS);
    platform::open_channel(CH_CARDS, "DefaultXY.Tmp", platform::OpenMode::Old);
    int mesh_plot_end = 0;
    platform::read_list(CH_CARDS, mesh_plot_end);
}

// The count record of a class 1 or 2 request: the count, an integer and
// three reals, with the presets of a card that gives the count alone.
void preset_count_record() {
    const platform::View1<float> VALUES = VALUES_VIEW();
    VALUES(2) = 0.0f;
    VALUES(3) = 0.0f;
    VALUES(4) = 1.0e30f;
    VALUES(5) = 0.0f;
}

int count_record_card(std::string_view label) {
    preset_count_record();
    CKNVAR(CH_CARDS, label, 1, 5, VALUES_VIEW());
    const int count = CARD_INT(1);
    ECHO(CH_DECK, 'j', count, CARD_INT(2), CARD_REAL(3), CARD_REAL(4), CARD_REAL(5));
    return count;
}

// `count` element or node numbers read free-format, echoed, then each
// looked up in its output list.
void listed_numbers(ListedItem kind, std::string_view label, int count) {
    ECHO_VALUE_LIST(CH_CARDS, CH_DECK, label, count, 'I');
    for (int k = 1; k <= count; ++k) {
        at_list_value(k);
        CK_CARD12(kind, label, CARD_INT(k), 0.0f);
    }
}

}  // namespace

void CK_CARD12(ListedItem KIND, std::string_view NAME, int ID, float VALUE) {
    switch (KIND) {
    case ListedItem::Element:
        for (int k = 0; k < OUTLST.NLELEM; ++k)
            if (OUTLST.LELEM[k] == ID) return;
        break;
    case ListedItem::Node:
        for (int k = 0; k < OUTLST.NLNODE; ++k)
            if (OUTLST.LNODE[k] == ID) return;
        break;
    case ListedItem::Time:
        for (int k = 0; k < OUTLST.NLTIME; ++k)
            if (OUTLST.LTIME[k] == VALUE) return;
        break;
    }
    std::string name(NAME.substr(0, LABEL_COLUMNS));
    name.resize(LABEL_COLUMNS, ' ');
    platform::write_list(CH_DECK, ERROR_HEADER);
    if (KIND == ListedItem::Element)
        platform::write_fmt(CH_DECK, ELEMENT_NOT_LISTED, name, ID);
    else if (KIND == ListedItem::Node)
        platform::write_fmt(CH_DECK, NODE_NOT_LISTED, name, ID);
    else
        platform::write_fmt(CH_DECK, TIME_NOT_LISTED, name, VALUE);
    REPORTED_ERROR_STOP(4 + write_plot_place(""), 300);
}

void XY_CURVE_REQUEST(const XyRequestType& type) {
    const platform::View1<float> VALUES = VALUES_VIEW();
    const ListedItem kind = type.ICLASS == 1 ? ListedItem::Element : ListedItem::Node;
    const auto label = [&](int card) { return XY_CARD_LABEL(type.group, card); };
    int nplot = 1;

    switch (type.layout) {
    case XyLayout::Typed: {
        const int iplot = XY_IPLOT_CARD(label(1));
        const int count = count_record_card(label(2));
        if (count > 0) listed_numbers(kind, label(3), count);
        const int ndpg = PLOT_COUNT_CARD(label(4));
        for (int pair = 1; pair <= ndpg; ++pair) {
            CKNVAR(CH_CARDS, label(5), 2, 2, VALUES);
            ECHO(CH_DECK, 'a', CARD_INT(1), CARD_INT(2));
        }
        XY_FACTOR_CARD(type.ICLASS, label(6));
        if (iplot == 0)
            nplot = count != 0 ? count : (kind == ListedItem::Element ? OUTLST.NLELEM : OUTLST.NLNODE);
        else
            nplot = ndpg;
        break;
    }
    case XyLayout::Single: {
        ECHO(CH_DECK, 'a', 0);
        preset_count_record();
        ECHO(CH_DECK, 'j', 1, 0, 0.0f, 1.0e30f, 0.0f);
        listed_numbers(kind, label(1), 1);
        const int ndpg = PLOT_COUNT_CARD(label(2));
        for (int pair = 1; pair <= ndpg; ++pair) {
            CKNVAR(CH_CARDS, label(3), 1, 1, VALUES);
            ECHO(CH_DECK, 'a', 1, CARD_INT(1));
        }
        XY_FACTOR_CARD(type.ICLASS, label(4));
        break;
    }
    case XyLayout::Pair: {
        ECHO(CH_DECK, 'a', 1);
        const int count = count_record_card(label(1));
        if (count > 0) listed_numbers(kind, label(2), count);
        ECHO(CH_DECK, 'a', 1);
        CKNVAR(CH_CARDS, label(3), 2, 2, VALUES);
        ECHO(CH_DECK, 'a', CARD_INT(1), CARD_INT(2));
        XY_FACTOR_CARD(type.ICLASS, label(4));
        break;
    }
    }
    XY_TITLE_TRIPLES(nplot);
}

void READ_GROUP_12() {
    bool switched = false;
    for (;;) {
        WDEBUG(19.0f, 1);
        CKNVAR(CH_CARDS, "12.1", 1, 1, VALUES_VIEW());
        const int iptype = CARD_INT(1);
        if (iptype == 0)
            PLOTFL.ICLASS = 0;
        else if (iptype >= 1 && iptype <= 12)
            PLOTFL.ICLASS = XY_REQUEST_TYPES[static_cast<std::size_t>(iptype - 1)].ICLASS;

        if (iptype == 0) {
            // The default requests are read at most once, whatever they hold.
            if (PLOTFL.IPLTXY != 1 && PLOTFL.IDEFXY == 1 && !switched) {
                switch_to_default_requests();
                switched = true;
                continue;
            }
            ECHO(CH_DECK, 'a', 0);
            return;
        }

        ECHO(CH_DECK, 'a', PLOTFL.ICLASS);
        WDEBUG(19.01f, 2);
        PLOTFL.IPLTXY = 1;
        if (iptype < 1 || iptype > 12)
            PLOT_VALUE_STOP(" ERROR IN CARD GROUP 12.1 ", "(' IPTYPE = ',I5,' is not available ')", iptype, 1201);

        const XyRequestType& type = XY_REQUEST_TYPES[static_cast<std::size_t>(iptype - 1)];
        WDEBUG(type.checkpoint, 2);
        if (type.ICLASS <= 2)
            XY_CURVE_REQUEST(type);
        else
            XY_PROFILE_REQUEST(type);
    }
}

}  // namespace rzolt
