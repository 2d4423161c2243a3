// Node renumbering, the step of pass 1: the element index INDEX.DAT written
// and read back, every node's neighbour list, and COMPBW, which asks the
// search engine (renumbering_search.cpp) for the numbering with the smallest
// largest difference of neighbouring node numbers and reports it.
#include "preprocessor/renumbering.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/io.h"
#include "preprocessor/debug.h"
#include "preprocessor/main_values.h"
#include "preprocessor/status.h"
#include "preprocessor/work_arrays.h"

namespace kurvo {

namespace {
constexpr int kNodeSlots = 8;
constexpr int kNeighbourRecord = 100;  // entries of a BW.TMP record, more for a node with more neighbours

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
        if (slot <= ncont && ieltyp(slot) > 0) {
            // The material's I5 field follows the last node without a blank:
            // a number of five digits would join the node's when read back.
            if (ielem(9, slot) > 9999 || ielem(9, slot) < -999)
                table_range_error("5.3", "MATERIAL", ielem(9, slot), 9999);
            platform::write_fmt(kIndexChannel, "(9(1X,I6),I5)", slot, ielem.column(slot).first(kNodeSlots),
                                ielem(9, slot));
        } else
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
        std::ranges::copy(lists.of(node), record.begin());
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
        const auto from_file = [&](int node) {
            platform::read_direct(kNeighbourChannel, node, record);
            return std::span<const std::int32_t>(record.data(), static_cast<std::size_t>(counts[node]));
        };
        found = best_numbering_from(numnp, from_file, mbest, jnt);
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
