// X-y plot requests at output times (classes 3 and 4): profiles over a set
// of numbers, one plot per listed time or per Kx-Ky pair.  The numbers come
// either as typed segment cards or as one free list in which a negated entry
// closes a range; SORT_LTYPE turns the free list into the same segments.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/io.h"
#include "reader/card_places.h"
#include "reader/card_reading.h"
#include "reader/echo_formats.h"
#include "reader/plot_cards.h"
#include "reader/plot_requests.h"
#include "reader/reader_state.h"
#include "reader/status.h"

namespace rzolt {

namespace {

constexpr std::string_view SEGMENT_FORMAT = "(I5)";
constexpr std::string_view SEGMENT_NUMBERS = "(10(1X,I6))";

enum class SegmentType { Explicit = 1, Range = 2 };

// A refusal of the free list's value k: at the line that holds it when the
// list is the card being read, else as a size error.
[[noreturn]] void refuse_list_value(std::string_view LABEL, int k, std::string_view what) {
    at_list_value(k);
    refuse_card_value(LABEL, what);
}

struct Segment {
    SegmentType type;
    int first;      // list position of its first number
    int count = 0;  // numbers of an explicit segment
};

// `count` output times read free-format (one line also for none), echoed,
// then each looked up in output list 10.4.
void listed_times(std::string_view label, int count) {
    ECHO_VALUE_LIST(CH_CARDS, CH_DECK, label, count, 'R');
    for (int k = 1; k <= count; ++k) {
        at_list_value(k);
        CK_CARD12(ListedItem::Time, label, 0, CARD_REAL(k));
    }
}

// `count` one-field cards, each echoed as an integer record.
void integer_cards(std::string_view label, int count) {
    for (int card = 1; card <= count; ++card) PLOT_COUNT_CARD(label);
}

// The mid record of a request whose layout supplies its two integers.
void supplied_mid_record(std::string_view label) {
    CKNVAR(CH_CARDS, label, 1, 1, VALUES_VIEW());
    ECHO(CH_DECK, 'm', 1, 0, CARD_REAL(1));
}

// Typed segment cards up to a type of 0: an explicit segment (count and
// numbers) or a range (first number, step, count); any other type reads
// nothing more.
void typed_segments(int group) {
    const std::string type_label = XY_CARD_LABEL(group, 7, "-1");
    const std::string data_label = XY_CARD_LABEL(group, 7, "-2");
    for (;;) {
        const int type = PLOT_COUNT_CARD(type_label);
        if (type == 0) return;
        if (type == 1) {
            const int count = PLOT_COUNT_CARD(data_label);
            ECHO_VALUE_LIST(CH_CARDS, CH_DECK, data_label, count, 'J');
        } else if (type == 2) {
            CKNVAR(CH_CARDS, data_label, 3, 3, VALUES_VIEW());
            ECHO(CH_DECK, 'a', CARD_INT(1), CARD_INT(2), CARD_INT(3));
        }
    }
}

// The free list: its length k (not written), the k numbers, their segments.
void free_list_segments(int group) {
    const std::string label = XY_CARD_LABEL(group, 5, "-1");
    CKNVAR(CH_CARDS, label, 1, 1, VALUES_VIEW());
    int count = CARD_INT(1);
    READ_VALUE_LIST(CH_CARDS, label, count, VALUES_VIEW());
    SORT_LTYPE(VALUES_VIEW(), count, label);
}

// The number of values a range writes: the first number and every step that
// does not pass the last.  A step of +1 or -1 counts by difference alone, so
// that a range running against its step keeps its non-positive count.
std::int64_t range_count(std::int64_t first, std::int64_t last, std::int64_t step) {
    if (step == 1) return last - first + 1;
    if (step == -1) return first - last + 1;
    if (step > 0) return last >= first ? 1 + (last - first) / step : 1;
    return last <= first ? 1 + (first - last) / -step : 1;
}

}  // namespace

void XY_PROFILE_REQUEST(const XyRequestType& type) {
    const platform::View1<float> VALUES = VALUES_VIEW();
    const auto label = [&](int card) { return XY_CARD_LABEL(type.group, card); };
    int nplot = 1;

    switch (type.layout) {
    case XyLayout::Typed: {
        const int iplot = XY_IPLOT_CARD(label(1));
        const int count = PLOT_COUNT_CARD(label(2));
        if (count > 0) listed_times(label(3), count);
        const int n = PLOT_COUNT_CARD(label(4));
        integer_cards(label(5), n);
        CKNVAR(CH_CARDS, label(6), 3, 3, VALUES);
        ECHO(CH_DECK, 'm', CARD_INT(1), CARD_INT(2), CARD_REAL(3));
        typed_segments(type.group);
        XY_FACTOR_CARD(type.ICLASS, label(8));
        if (iplot == 0)
            nplot = count != 0 ? count : OUTLST.NLTIME;
        else
            nplot = n;
        break;
    }
    case XyLayout::Single: {
        ECHO(CH_DECK, 'a', 0);
        ECHO(CH_DECK, 'a', 1);
        listed_times(label(1), 1);
        const int n = PLOT_COUNT_CARD(label(2));
        integer_cards(label(3), n);
        supplied_mid_record(label(4));
        free_list_segments(type.group);
        XY_FACTOR_CARD(type.ICLASS, label(6));
        break;
    }
    case XyLayout::Pair: {
        ECHO(CH_DECK, 'a', 1);
        const int count = PLOT_COUNT_CARD(label(1));
        listed_times(label(2), count);
        ECHO(CH_DECK, 'a', 1);
        integer_cards(label(3), 1);
        supplied_mid_record(label(4));
        free_list_segments(type.group);
        XY_FACTOR_CARD(type.ICLASS, label(6));
        break;
    }
    }
    XY_TITLE_TRIPLES(nplot);
}

void SORT_LTYPE(platform::View1<float> VALUES, int& K, std::string_view LABEL) {
    // Marking pass: a negated entry after the first closes a range; it, the
    // entry before it (the first number) and the one after it (the step) are
    // marked.  The step position is passed over.
    std::vector<int> mark(static_cast<std::size_t>(K > 0 ? K + 2 : 2), 0);
    bool range_seen = false;
    for (int I = 2; I <= K; ++I) {
        mark[static_cast<std::size_t>(I)] = 0;
        if (VALUES(I) < 0.0f) {
            range_seen = true;
            mark[static_cast<std::size_t>(I - 1)] = -1;
            mark[static_cast<std::size_t>(I)] = -1;
            mark[static_cast<std::size_t>(I + 1)] = -1;
            VALUES(I) = -VALUES(I);
            ++I;
        }
    }

    // Segment pass.
    std::vector<Segment> segments;
    if (!range_seen) {
        segments.push_back({SegmentType::Explicit, 1, K});
    } else if (K == 2) {
        K = 3;
        VALUES(3) = 1.0f;
        segments.push_back({SegmentType::Range, 1});
    } else if (K == 3) {
        segments.push_back({SegmentType::Range, 1});
    } else {
        for (int P = 1; P <= K; ++P) {
            if (mark[static_cast<std::size_t>(P)] != 0) {
                segments.push_back({SegmentType::Range, P});
                P += 2;
            } else {
                int last = P;
                while (last < K && mark[static_cast<std::size_t>(last + 1)] == 0) ++last;
                segments.push_back({SegmentType::Explicit, P, last - P + 1});
                P = last;
            }
        }
    }

    // Output pass.
    for (const Segment& segment : segments) {
        platform::write_fmt_widen(CH_DECK, SEGMENT_FORMAT, static_cast<int>(segment.type));
        if (segment.type == SegmentType::Explicit) {
            platform::write_fmt_widen(CH_DECK, SEGMENT_FORMAT, segment.count);
            std::vector<int> numbers;
            for (int k = 0; k < segment.count; ++k) numbers.push_back(truncate_to_int(VALUES(segment.first + k)));
            platform::write_fmt_widen(CH_DECK, SEGMENT_NUMBERS, numbers);
            continue;
        }
        const int s = segment.first;
        if (s + 1 > K) refuse_list_value(LABEL, s, " A RANGE WITHOUT ITS LAST NUMBER");
        const std::int64_t first = std::abs(static_cast<std::int64_t>(truncate_to_int(VALUES(s))));
        const std::int64_t last = std::abs(static_cast<std::int64_t>(truncate_to_int(VALUES(s + 1))));
        // A range closing the list has no step given: it counts by 1.
        const std::int64_t step = s + 2 <= K ? truncate_to_int(VALUES(s + 2)) : 1;
        if (step == 0) refuse_list_value(LABEL, s + 2, " A RANGE STEP OF 0");
        platform::write_fmt_widen(CH_DECK, SEGMENT_NUMBERS, first, step, range_count(first, last, step));
    }
    platform::write_fmt_widen(CH_DECK, SEGMENT_FORMAT, 0);
}

}  // namespace rzolt
