#include "reader/model_cards.h"

#include <vector>

#include "reader/card_reading.h"
#include "reader/debug_trace.h"
#include "reader/echo_formats.h"
#include "reader/reader_state.h"
#include "reader/status.h"

namespace rzolt {

namespace {

// VALUES(1) to VALUES(n) truncated to integers, for the integer lists.
std::vector<int> integers_of(platform::View1<float> VALUES, int n) {
    std::vector<int> numbers;
    for (int k = 1; k <= n; ++k) numbers.push_back(truncate_to_int(VALUES(k)));
    return numbers;
}

// A free-format list of n values after its count card, echoed with `key`
// (I: integers, R: reals); a count of 0 or below still takes one line and
// writes one empty record.
void read_and_echo_list(std::string_view label, int n, char key) {
    const platform::View1<float> VALUES = VALUES_VIEW();
    READ_VALUE_LIST(CH_CARDS, label, n, VALUES);
    const int count = n > 0 ? n : 0;
    if (key == 'I')
        ECHO(CH_DECK, key, integers_of(VALUES, count));
    else
        ECHO(CH_DECK, key, VALUES.span(1, count));
}

}  // namespace

ModelPassEnd READ_MODEL_PASS() {
    const platform::View1<float> VALUES = VALUES_VIEW();
    auto f = [&](int k) { return VALUES(k); };
    auto i = [&](int k) { return truncate_to_int(VALUES(k)); };

    // Title.
    ECHO_TEXT_LINE(CH_CARDS, CH_DECK);

    // Card 2.1.
    VALUES(5) = 0.0f;
    CKNVAR(CH_CARDS, "2.1", 4, 5, VALUES);
    ECHO(CH_DECK, 'a', i(1), i(2), i(3), i(4), i(5));

    // Card 3.1; its sixth and seventh values open cards 3.3 and 3.4.
    VALUES(3) = 1.0f;
    VALUES(4) = 1.0f;
    VALUES(5) = 0.001f;
    VALUES(6) = 0.0f;
    VALUES(7) = 0.0f;
    VALUES(8) = 1.0f;
    CKNVAR(CH_CARDS, "3.1", 2, 8, VALUES);
    const int range_switch = i(6);
    const int node_list_switch = i(7);
    ECHO(CH_DECK, 'd', i(1), i(2), i(3), i(4), f(5), i(6), i(7), f(8));

    // Cards 3.2 and 3.2.1; a first value of 3.2.1 other than 0 brings the
    // time-step values.
    VALUES(2) = 1.0f;
    CKNVAR(CH_CARDS, "3.2", 1, 2, VALUES);
    ECHO(CH_DECK, 'b', i(1), f(2));
    CKNVAR(CH_CARDS, "3.2.1", 2, 2, VALUES);
    ECHO(CH_DECK, 'b', i(1), f(2));
    COUNTS.NDTVAL = 0;
    if (i(1) != 0) {
        CKNVAR(CH_CARDS, "3.2.2-1", 1, 1, VALUES);
        COUNTS.NDTVAL = i(1);
        ECHO(CH_DECK, 'a', COUNTS.NDTVAL);
        read_and_echo_list("3.2.2-1", COUNTS.NDTVAL, 'R');
    }

    // Card 3.3: the ranges of the convergence test.
    if (range_switch > 0) {
        CKNVAR(CH_CARDS, "3.3", 1, 1, VALUES);
        const int ranges = i(1);
        ECHO(CH_DECK, 'a', ranges);
        for (int range = 1; range <= ranges; ++range) {
            CKNVAR(CH_CARDS, "3.3.1", 2, 2, VALUES);
            ECHO(CH_DECK, 'c', f(1), f(2));
        }
    }

    // Card 3.4: the nodes of the convergence test.
    if (node_list_switch > 0) {
        CKNVAR(CH_CARDS, "3.4", 1, 1, VALUES);
        const int nodes = i(1);
        ECHO(CH_DECK, 'a', nodes);
        if (nodes > 0) read_and_echo_list("3.4", nodes, 'I');
    }

    // The node count of the mesh header and its limit.
    ECHO(CH_DECK, 'a', MESHHD.NUMNP);
    WDEBUG(2.0f, 1);
    if (MESHHD.NUMNP > MAXNODE) SIZE_LIMIT_STOP(" MAX. NUMBER OF NODES IS LIMITED TO 99990");
    if (PASSCTL.IPASS == 0) {
        PASSCTL.NMARK = 0;
        std::fill_n(PASSCTL.NODEMARK.begin(), std::max(MESHHD.NUMNP, 0), 0);
    }
    WDEBUG(3.0f, 1);

    // The scale record: the 3D reader takes the coordinates as they stand.
    ECHO(CH_DECK, 'c', 1.0f, 0.0f);

    // The node and element cards are read here as they are added; until then
    // the pass ends as a model without elements.
    return ModelPassEnd::NoElements;
}

}  // namespace rzolt
