// The renumbering's search engine: from the neighbour lists of the mesh, the
// numbering of the nodes with the smallest largest difference of the numbers
// of two neighbours, found as the system's rule finds it (a breadth-first
// numbering from every start node in turn, one kept only when strictly
// better than the best so far), but with most starts spared by bounds and
// the rest bounded many at once by vector sweeps.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/view.h"

namespace kurvo {

// Every node's neighbours, in the order they are first found over ascending
// elements and ascending node slots.  Node n's list is
// list[start[n] .. start[n + 1] - 1]; nodes are numbered from 1.
struct NeighbourLists {
    int NUMNP = 0;
    std::vector<std::int64_t> start;  // NUMNP + 2 entries
    std::vector<std::int32_t> list;
    std::int32_t count(int node) const { return static_cast<std::int32_t>(start[node + 1] - start[node]); }
    std::span<const std::int32_t> of(int node) const {
        return std::span<const std::int32_t>(list.data() + start[node], static_cast<std::size_t>(count(node)));
    }
};

// The numbering search.  Returns true and the new number of every node in
// `jnt` (1-based view) when some start node gives a numbering whose largest
// neighbour difference is below `mbest`; `mbest` then holds that difference.
// The result is that of trying every start node in ascending order and
// keeping a numbering only when it is strictly better than the best so far,
// whatever the number of threads the search runs on (0: as many as
// platform::worker_threads gives).
bool best_numbering(const NeighbourLists& neighbours, int& mbest, platform::View1<std::int32_t> jnt, int threads = 0);

// The same search when the lists are read one at a time (from BW.TMP, when
// they do not fit in memory): neighbours_of(node) gives node's list, valid
// until the next call.
bool best_numbering_from(int numnp, const std::function<std::span<const std::int32_t>(int)>& neighbours_of,
                         int& mbest, platform::View1<std::int32_t> jnt);

// The search's sweeps use the processor's 32-byte vector instructions where
// it has them; false keeps them to the instructions every processor of its
// kind has.  The numbering is the same either way.
void allow_wide_vectors(bool allowed);

}  // namespace kurvo
