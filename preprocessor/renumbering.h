// Node renumbering for a small bandwidth.  The solver's band matrices are as
// wide as the largest difference of two node numbers of one element, plus
// one; at the end of pass 1 the deck pass writes the element index INDEX.DAT,
// and COMPBW rebuilds the connectivity from it, collects every node's
// neighbours and tries a breadth-first numbering from every node in turn,
// keeping one only when it is strictly better than the best so far.
#pragma once

#include <cstdint>

#include "platform/view.h"
#include "preprocessor/renumbering_search.h"

namespace kurvo {

inline constexpr int kIndexChannel = 9;       // INDEX.DAT
inline constexpr int kNeighbourChannel = 10;  // BW.TMP

// Writes INDEX.DAT: one record per element slot 1..NCONT, the element number
// and its eight node slots and material for an active slot, minus the number
// and zeros otherwise.
void WRINDX(int ncont, int nbeam, int ntruss, platform::View2<std::int32_t> ielem,
            platform::View1<std::int16_t> ieltyp);

// Builds the neighbour lists of the active elements of `ixe` (8 node slots
// per element slot); MBEFORE is the largest difference of two neighbours.
NeighbourLists collect_neighbours(int numnp, platform::View2<std::int32_t> ixe,
                                  platform::View1<std::int16_t> ieltyp, int& mbefore);

// COMPBW: the whole renumbering step of pass 1.  Fills JNT and the accepted
// flag, marks nodes without neighbours with -1 in NODFLG, reports the two
// bandwidth figures on the console, in the trace and in KURVO_L1.DAT and
// KURVO_L2.DAT.
void COMPBW(platform::View1<std::int32_t> jnt, int ncont, int numnp, int nslots, int& accepted,
            platform::View1<std::int8_t> nodflg, platform::View1<std::int16_t> ieltyp);

}  // namespace kurvo
