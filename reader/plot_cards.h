// Card helpers shared by the plot-request groups 11 and 12.
#pragma once

#include <string>
#include <string_view>

namespace rzolt {

// A plot-request value the preprocessor cannot take: the error header, the
// card group line, the value line written with `value_format`, the line
// naming the card's file and line, the dialog of these lines and the stop.
// The card's own record already stands in the card deck just before them.
[[noreturn]] void PLOT_VALUE_STOP(std::string_view group_line, std::string_view value_format, int value,
                                  int stop_code);

// After a plot-request refusal's own lines: the line naming the file and
// line of the card in read (`lead` before its "IN"), in as many of the
// dialog's lines as it needs; none before any card.  Returns how many.
int write_plot_place(std::string_view lead);

// One card of exactly one field, echoed as an integer record; returns it.
int PLOT_COUNT_CARD(std::string_view label);

// The label of card `card` of group 12.`group`, with `suffix` ("-1", "-2").
std::string XY_CARD_LABEL(int group, int card, std::string_view suffix = {});

// The layout of an x-y plot request within its class: typed cards
// (IPTYPE 1 to 4), one listed item per request (IPTYPE 5, 7, 9, 11) or one
// pair or plot per request (IPTYPE 6, 8, 10, 12).
enum class XyLayout { Typed, Single, Pair };

// One x-y plot request type: its class, the group 12.`group` of its cards,
// its layout and its checkpoint.
struct XyRequestType {
    int ICLASS;
    int group;
    XyLayout layout;
    float checkpoint;
};

// The IPLOT card: echoed, then refused unless 0 or 1.
int XY_IPLOT_CARD(std::string_view label);

// The factor card of a request of class `iclass` and its record.
void XY_FACTOR_CARD(int iclass, std::string_view label);

// NPLOT title triples (title, x-axis label, y-axis label), each echoed.
void XY_TITLE_TRIPLES(int nplot);

// Classes 1 and 2 (curves over time for listed elements or nodes) and
// classes 3 and 4 (profiles at listed output times).
void XY_CURVE_REQUEST(const XyRequestType& type);
void XY_PROFILE_REQUEST(const XyRequestType& type);

}  // namespace rzolt
