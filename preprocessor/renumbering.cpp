// Node renumbering: element index, neighbour lists, and the breadth-first
// search from every start node for the numbering with the smallest largest
// difference of neighbouring node numbers.
#include "preprocessor/renumbering.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/io.h"
#include "preprocessor/debug.h"
#include "preprocessor/main_program.h"
#include "preprocessor/status.h"
#include "preprocessor/work_arrays.h"

namespace kurvo {

namespace {
constexpr int kNodeSlots = 8;
constexpr int kNeighbourRecord = 100;  // entries of a BW.TMP record, more for a node with more neighbours

// ---- The search ----------------------------------------------------------------

// Scratch of the searches: the label of a node is valid only while its stamp
// is the current search's, so no table is cleared between searches.
struct SearchTables {
    std::vector<std::int32_t> label, queue, stamp;
    std::int32_t current = 0;
    explicit SearchTables(int numnp)
        : label(static_cast<std::size_t>(numnp) + 1), queue(static_cast<std::size_t>(numnp) + 1),
          stamp(static_cast<std::size_t>(numnp) + 1, 0) {}
};

// Breadth-first numbering from `start`: each node takes the next number when
// it is first reached, and the difference to the number of the node it was
// reached from must stay below `limit`.  Returns the largest difference when
// every node is numbered, -1 when the search fails.
template <class NeighboursOf>
int search_from(int start, int numnp, int limit, SearchTables& s, NeighboursOf&& neighbours_of) {
    const std::int32_t stamp = ++s.current;
    s.stamp[start] = stamp;
    s.label[start] = 1;
    s.queue[1] = start;
    int last = 1, largest = 0;
    for (int head = 1; head <= last; ++head) {
        for (const std::int32_t m : neighbours_of(s.queue[head])) {
            if (s.stamp[m] == stamp) continue;
            ++last;
            s.stamp[m] = stamp;
            s.label[m] = last;
            s.queue[last] = m;
            const int difference = last - head;
            if (difference >= limit) return -1;
            largest = std::max(largest, difference);
            if (last == numnp) return largest;
        }
    }
    return -1;
}

// True when one search can reach every node: the mesh is in one piece and
// has more than one node.
template <class NeighboursOf>
bool numbering_possible(int numnp, SearchTables& s, NeighboursOf&& neighbours_of) {
    if (numnp < 2) return false;
    return search_from(1, numnp, numnp + 1, s, neighbours_of) >= 0;
}

// A lower bound of the largest difference of any numbering from a node at
// distance delta of a node whose search has run: every breadth-first
// numbering numbers the nodes layer by layer, so its largest difference is at
// least the size of each layer of nodes at one distance from its start.  The
// layers of a start at distance delta from `layers`' start are not known, but
// between the distances r1 and r2 they hold at least the nodes within
// r2 - delta and beyond r1 + delta of the known start, so one of those
// r2 - r1 layers holds at least their share.
void layer_bounds(const std::vector<std::int64_t>& ball, std::vector<std::int32_t>& bound) {
    constexpr int kFarthest = 64;  // distances that get a bound
    constexpr int kWidest = 128;   // layers a share is spread over
    const int ecc = static_cast<int>(ball.size()) - 1;
    const std::int64_t total = ball.back();
    const auto within = [&](int r) { return r < 0 ? 0 : ball[static_cast<std::size_t>(std::min(r, ecc))]; };
    // A long, thin mesh has many layers: fewer distances and narrower spreads
    // keep the work of one bound table within a few passes over the nodes.
    const std::int64_t budget = 16 * total / (ecc + 1);
    int farthest = std::min(ecc, kFarthest), widest = kWidest;
    while (static_cast<std::int64_t>(farthest + 1) * widest > budget && widest > 4) widest /= 2;
    while (static_cast<std::int64_t>(farthest + 1) * widest > budget && farthest > 0) farthest /= 2;
    bound.assign(static_cast<std::size_t>(farthest) + 1, 0);
    for (int delta = 0; delta <= farthest; ++delta) {
        std::int64_t best = 0;
        for (int r1 = 0; r1 + delta < ecc; ++r1) {
            const std::int64_t beyond = within(r1 + delta);
            for (int r2 = r1 + 1; r2 <= std::min(ecc + delta, r1 + widest); ++r2) {
                const std::int64_t count = std::min(within(r2 - delta), total) - beyond;
                if (count <= 0) continue;
                const std::int64_t width = r2 - r1;
                best = std::max(best, (count + width - 1) / width);
            }
        }
        bound[static_cast<std::size_t>(delta)] = static_cast<std::int32_t>(std::min<std::int64_t>(best, INT32_MAX));
    }
}

// Tries every start node in ascending order and keeps a numbering only when
// its largest difference is below the best so far.  A start whose lower bound
// already reaches the best so far cannot be kept and is not searched; the
// layers of searches that ran through the whole mesh bound the starts around
// them.
// Failed searches that go on to bound other starts: at most kLandmarks of
// them, and only those that failed after numbering 1/kLandmarkReach of the
// nodes; a search that succeeds always bounds the others.
constexpr int kLandmarks = 400;
constexpr int kLandmarkReach = 50;

template <class NeighboursOf>
bool search_all(int numnp, int& mbest, platform::View1<std::int32_t> jnt, NeighboursOf&& neighbours_of) {
    SearchTables s(numnp);
    if (!numbering_possible(numnp, s, neighbours_of)) return false;
    std::vector<std::int32_t> lower(static_cast<std::size_t>(numnp) + 1, 0);
    std::vector<std::int32_t> distance(static_cast<std::size_t>(numnp) + 1, 0);
    std::vector<std::int64_t> ball;
    std::vector<std::int32_t> bound;
    bool accepted = false;
    int landmarks = 0;
    for (int start = 1; start <= numnp; ++start) {
        if (lower[start] >= mbest) continue;
        // The search: numbers in order of first reach; it fails at the first
        // difference to the number of the node a node was reached from that
        // reaches the best so far.  A failed search may still go on through
        // the mesh to bound the starts around it.
        const std::int32_t stamp = ++s.current;
        s.stamp[start] = stamp;
        s.label[start] = 1;
        s.queue[1] = start;
        distance[start] = 0;
        int last = 1, largest = 0;
        bool failed = false, go_on = true;
        for (int head = 1; head <= last && go_on; ++head) {
            const std::int32_t h = s.queue[head];
            for (const std::int32_t m : neighbours_of(h)) {
                if (s.stamp[m] == stamp) continue;
                ++last;
                s.stamp[m] = stamp;
                s.label[m] = last;
                s.queue[last] = m;
                distance[m] = distance[h] + 1;
                largest = std::max(largest, last - head);
                if (!failed && largest >= mbest) {
                    failed = true;
                    go_on = landmarks < kLandmarks && static_cast<std::int64_t>(last) * kLandmarkReach >= numnp;
                    if (!go_on) break;
                }
            }
        }
        if (!failed) {
            mbest = largest;
            accepted = true;
            for (int node = 1; node <= numnp; ++node) jnt(node) = s.label[node];
        }
        if (!go_on) continue;
        ++landmarks;
        // Layer sizes of this search, as the nodes within each distance.
        const int ecc = distance[s.queue[numnp]];
        ball.assign(static_cast<std::size_t>(ecc) + 1, 0);
        for (int node = 1; node <= numnp; ++node) ++ball[static_cast<std::size_t>(distance[node])];
        for (int r = 1; r <= ecc; ++r) ball[r] += ball[r - 1];
        layer_bounds(ball, bound);
        const int farthest = static_cast<int>(bound.size()) - 1;
        for (int node = 1; node <= numnp; ++node)
            if (distance[node] <= farthest) lower[node] = std::max(lower[node], bound[distance[node]]);
    }
    return accepted;
}

void report(std::string_view line) {
    platform::console_line(line);
    trace_record(line);
}
}  // namespace

// ---- Element index ---------------------------------------------------------------

void WRINDX(int ncont, int nbeam, int ntruss, platform::View2<std::int32_t> ielem,
            platform::View1<std::int16_t> ieltyp) {
    platform::rewind_channel(kIndexChannel);
    const std::int32_t zeros[kNodeSlots] = {};
    for (int slot = 1; slot <= ncont + nbeam + ntruss; ++slot) {
        if (slot <= ncont && ieltyp(slot) > 0)
            platform::write_fmt(kIndexChannel, "(9(1X,I6),I5)", slot, ielem.column(slot).first(kNodeSlots),
                                ielem(9, slot));
        else
            platform::write_fmt(kIndexChannel, "(9(1X,I6),I5)", -slot, std::span<const std::int32_t>(zeros),
                                0);
    }
}

// RDINDX: the element slots of INDEX.DAT back into IXE.
static void RDINDX(int nslots, platform::View2<std::int32_t> ixe, int numnp) {
    platform::rewind_channel(kIndexChannel);
    for (int record = 1; record <= nslots; ++record) {
        int element = 0;
        std::int32_t nodes[kNodeSlots] = {};
        platform::read_list(kIndexChannel, element, std::span<std::int32_t>(nodes));
        if (element == 0 || std::abs(element) > nslots) table_range_error("INDEX.DAT", "ELEMENT", element, nslots);
        for (int slot = 0; slot < kNodeSlots; ++slot) {
            if (nodes[slot] < 0 || nodes[slot] > numnp) table_range_error("INDEX.DAT", "NODE", nodes[slot], numnp);
            ixe(slot + 1, std::abs(element)) = nodes[slot];
        }
    }
}

// ---- Neighbour lists ----------------------------------------------------------------

NeighbourLists collect_neighbours(int numnp, platform::View2<std::int32_t> ixe,
                                  platform::View1<std::int16_t> ieltyp, int& mbefore) {
    // Node by node, over the node's active elements in ascending order: a
    // node's neighbours then come in the order the element loop finds them
    // first (a repeated slot of the node adds nothing its first slot has not).
    const int nslots = static_cast<int>(ixe.cols());
    const auto first_slot = [&](int element, std::int32_t node) {
        for (int j = 1; j <= kNodeSlots; ++j)
            if (ixe(j, element) == node) return j;
        return 0;
    };
    std::vector<std::int64_t> first(static_cast<std::size_t>(numnp) + 2, 0);
    for (int element = 1; element <= nslots; ++element) {
        if (ieltyp(element) <= 0) continue;
        for (int j = 1; j <= kNodeSlots; ++j) {
            const std::int32_t a = ixe(j, element);
            if (a != 0 && first_slot(element, a) == j) ++first[static_cast<std::size_t>(a) + 1];
        }
    }
    for (int node = 1; node <= numnp; ++node) first[node + 1] += first[node];
    std::vector<std::int32_t> incident(static_cast<std::size_t>(first[numnp + 1]));
    std::vector<std::int64_t> fill(first.begin(), first.end());
    for (int element = 1; element <= nslots; ++element) {
        if (ieltyp(element) <= 0) continue;
        for (int j = 1; j <= kNodeSlots; ++j) {
            const std::int32_t a = ixe(j, element);
            if (a != 0 && first_slot(element, a) == j) incident[static_cast<std::size_t>(fill[a]++)] = element;
        }
    }

    NeighbourLists lists;
    lists.NUMNP = numnp;
    lists.start.assign(static_cast<std::size_t>(numnp) + 2, 0);
    std::vector<std::int32_t> seen_by(static_cast<std::size_t>(numnp) + 1, 0);
    mbefore = 0;
    for (int a = 1; a <= numnp; ++a) {
        lists.start[a] = static_cast<std::int64_t>(lists.list.size());
        for (std::int64_t i = first[a]; i < first[a + 1]; ++i) {
            const int element = incident[static_cast<std::size_t>(i)];
            const int j = first_slot(element, a);
            for (int k = 1; k <= kNodeSlots; ++k) {
                const std::int32_t b = ixe(k, element);
                if (k == j || b == 0 || seen_by[b] == a) continue;
                seen_by[b] = a;
                lists.list.push_back(b);
                mbefore = std::max(mbefore, std::abs(a - b));
            }
        }
    }
    lists.start[numnp + 1] = static_cast<std::int64_t>(lists.list.size());
    return lists;
}

bool best_numbering(const NeighbourLists& n, int& mbest, platform::View1<std::int32_t> jnt) {
    return search_all(n.NUMNP, mbest, jnt, [&n](int node) {
        return std::span<const std::int32_t>(n.list.data() + n.start[node], static_cast<std::size_t>(n.count(node)));
    });
}

// ---- COMPBW ------------------------------------------------------------------------

void COMPBW(platform::View1<std::int32_t> jnt, [[maybe_unused]] int ncont, int numnp, int nslots, int& accepted,
            platform::View1<std::int8_t> nodflg, platform::View1<std::int16_t> ieltyp) {
    WDEBUG(9.31f, 2);
    if (MAINP.IDMAL == 0) {
        // The search tables take the room of the arrays pass 2 rebuilds.
        WORK.IDCODE = {};
        WDEBUG(9.32f, 2);
        WORK.IWORK = {};
        WDEBUG(9.33f, 2);
        WORK.IELEM = {};
        WDEBUG(9.34f, 2);
        if (MAINP.build.released_arrays >= 4) WORK.RWORK = {};
    }
    WDEBUG(9.35f, 2);
    WDEBUG(9.36f, 2);
    std::vector<std::int32_t> ixe_store;
    create_array(ixe_store, static_cast<std::int64_t>(kNodeSlots) * std::max(nslots, 0) + 1, "IXE");
    const platform::View2<std::int32_t> ixe(ixe_store.data(), kNodeSlots, std::max(nslots, 0), "IXE");
    WDEBUG(9.37f, 2);
    RDINDX(nslots, ixe, numnp);
    WDEBUG(9.38f, 2);

    // SETUP: neighbour lists, the input numbering's largest difference, the
    // nodes without neighbours, and the choice of memory or file search.
    WDEBUG(9.41f, 2);
    WDEBUG(9.42f, 2);
    int mbefore = 0;
    const platform::View1<std::int16_t> slots(ieltyp.data(), std::max(nslots, 0), "IELTYP");
    NeighbourLists lists = collect_neighbours(numnp, ixe, slots, mbefore);
    WDEBUG(9.43f, 2);
    int nsur = 0, nodfree = 0;
    for (int node = 1; node <= numnp; ++node) {
        nsur = std::max(nsur, lists.count(node));
        if (lists.count(node) == 0) nodflg(node) = -1;
        if (nodflg(node) >= 0) ++nodfree;
    }
    const int record_length = std::max(kNeighbourRecord, nsur);
    platform::open_direct(kNeighbourChannel, "BW.TMP", static_cast<std::size_t>(record_length));
    std::vector<std::int32_t> record(static_cast<std::size_t>(record_length));
    for (int node = 1; node <= numnp; ++node) {
        std::fill(record.begin(), record.end(), 0);
        std::copy_n(lists.list.begin() + lists.start[node], lists.count(node), record.begin());
        platform::write_direct(kNeighbourChannel, node, record);
    }
    for (const std::string& line : platform::format_records(
             "(' SETUP:     ',/,' NODE     = ',I13,/,' NSUR     = ',I13)",
             std::vector<platform::OutItem>{std::int32_t{numnp}, std::int32_t{nsur}}))
        report(line);
    const std::int64_t ntotl = static_cast<std::int64_t>(numnp) * nsur;
    const int nsol = ntotl > MAINP.MTOTL ? 1 : 0;
    for (const std::string& line : platform::format_records(
             "(' NSOL     = ',I13,/,' NTOTL    = ',I13,/,' MTOTL    = ',I13,/,' NODFREE  = ',I13)",
             std::vector<platform::OutItem>{std::int32_t{nsol}, ntotl, MAINP.MTOTL, std::int32_t{nodfree}}))
        report(line);
    WDEBUG(9.44f, 2);
    WDEBUG(9.51f, 2);
    ixe_store = {};
    WDEBUG(9.52f, 2);
    WDEBUG(9.53f, 2);

    // OPTNUM: the searches, from memory or, beyond MTOTL entries, from BW.TMP.
    WDEBUG(9.61f, 2);
    accepted = 0;
    int mbest = mbefore;
    platform::write_list(platform::kConsole, std::string(39, ' '));
    platform::write_list(platform::kConsole, "MAX. NODE NUMBER DIFFERENCE (BEFORE) = ", mbefore + 1);
    if (DEBUGP.trace_open)
        platform::write_list(DEBUGP.channel, "MAX. NODE NUMBER DIFFERENCE (BEFORE) = ", mbefore + 1);
    WDEBUG(9.62f, 2);
    WRITE_LABEL(kLabelChannel, 1, mbefore + 1);
    bool found = false;
    if (nsol == 0) {
        found = best_numbering(lists, mbest, jnt);
    } else {
        std::vector<std::int32_t> counts(static_cast<std::size_t>(numnp) + 1);
        for (int node = 1; node <= numnp; ++node) counts[node] = lists.count(node);
        lists = NeighbourLists{};
        found = search_all(numnp, mbest, jnt, [&](int node) {
            platform::read_direct(kNeighbourChannel, node, record);
            return std::span<const std::int32_t>(record.data(), static_cast<std::size_t>(counts[node]));
        });
    }
    if (found) accepted = 1;
    WDEBUG(9.63f, 2);
    platform::write_list(platform::kConsole, "MAX. NODE NUMBER DIFFERENCE  (AFTER) = ", mbest + 1);
    if (DEBUGP.trace_open)
        platform::write_list(DEBUGP.channel, "MAX. NODE NUMBER DIFFERENCE  (AFTER) = ", mbest + 1);
    platform::write_list(platform::kConsole, " ");
    WRITE_LABEL(kLabelChannel, 2, mbest + 1);
    WDEBUG(9.64f, 2);
    WDEBUG(9.71f, 2);
    WDEBUG(9.72f, 2);
}

}  // namespace kurvo
