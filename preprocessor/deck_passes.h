// KURVO, the deck routine: pass 1 reads the normalised card deck up to the
// element records and renumbers the nodes; pass 2 reads the whole deck again
// and writes the solver deck, the time list, the element types, the mesh
// listing and the plot files.
#pragma once

#include <string>

#include "preprocessor/card_deck.h"
#include "preprocessor/model_tables.h"

namespace kurvo::edition3d {

// Counts the main program passes by reference; KURVO replaces NUMNP and NCONT
// with the largest node and element number it reads.
struct PassCounts {
    int NUMNP = 0, NELTOT = 0, NCONT = 0, NPIPE = 0, MAXNODP = 0, NTIMF = 0, NTEMF = 0;
};

// What the passes read besides the tables.
struct DeckPassState {
    DeckHead head;            // title to card 3.4
    int accepted = 0;         // IRENUM: the renumbering's numbering is kept
    int NMAT = 0, NPSET = 0;
    PipeCounts pipes;
    int NumCVBS = 0;
    int NTIMF = 0, NTROWS = 0, NTEMF = 0, NTFROWS = 0;
    HistoryLists lists;
    std::string last_title;   // the title line read last
};
extern DeckPassState DECKP;

void KURVO(const ModelTables& tables, PassCounts& counts);

// The solver deck ZOT3IP.DAT on channel 6, and ELTYPE.DAT right after the
// element records; pass 2 calls it with the sorted lists.
void write_solver_deck(const ModelTables& tables, const PassCounts& counts, const DeckPassState& deck);

// WRANGE and WRNODE: the range list and the convergence node list of the
// solver deck, the nodes in the solver's numbering.
void WRANGE(int unit, int nrange, std::span<const float> srange);
void WRNODE(int unit, int nlrnode, std::span<const std::int32_t> lrnode);

}  // namespace kurvo::edition3d
