// KURVO, the deck routine of both editions: pass 1 reads the normalised card
// deck up to the element records and renumbers the nodes; pass 2 reads the
// whole deck again and writes the solver deck, the time list, the element
// types, the mesh listing and the plot files.  What differs between the
// editions is data of the edition descriptor (the deck's records, names,
// headers, codes) and three hooks: the plan of the work arrays, card group 9.3
// and the solver-deck writer.
#pragma once

#include <string>

#include "preprocessor/card_deck.h"
#include "preprocessor/model_tables.h"

namespace kurvo {

// Counts the main program passes by reference; KURVO replaces NUMNP and NCONT
// with the largest node and element number it reads.
struct PassCounts {
    int NUMNP = 0, NELTOT = 0, NCONT = 0, NPIPE = 0, MAXNODP = 0, MAXNODC = 0, NTIMF = 0, NTEMF = 0;
};

// What the passes read besides the tables.
struct DeckPassState {
    DeckHead head;            // title to card 3.4
    int accepted = 0;         // IRENUM: the renumbering's numbering is kept
    int NMAT = 0, NPSET = 0;
    PipeCounts pipes;
    int NumCVBS = 0;          // 3D: convection-surface rows
    ChainCounts chains;       // 2D: boundary node chains
    int NTIMF = 0, NTROWS = 0, NTEMF = 0, NTFROWS = 0;
    HistoryLists lists;
    std::string last_title;   // the title line read last
};
extern DeckPassState DECKP;

inline constexpr int kCardDeckChannel = 5;  // MESSAGE.TMP
inline constexpr int kEltypeChannel = 37;   // ELTYPE.DAT

// An edition's own steps of the passes.
struct PassHooks {
    TablePlan plan;
    // Card group 9.3 in pass 2, from its count on (3D convection groups into
    // sorted element-face rows, 2D boundary node chains), into DECKP.
    void (*read_group_9_3)(const ModelTables& tables, PassCounts& counts);
    // The solver deck on channel 6, and ELTYPE.DAT after its element records.
    void (*write_solver_deck)(const ModelTables& tables, const PassCounts& counts, const DeckPassState& deck);
};

void KURVO(const PassHooks& hooks, const ModelTables& tables, PassCounts& counts);

// ELTYPE.DAT: one record per element slot, 1 active, -1 inactive or absent.
void write_element_types(const ModelTables& tables, int nslots);

// WRANGE and WRNODE: the range list and the convergence node list of the
// solver deck, the nodes as given.
void WRANGE(int unit, int nrange, std::span<const float> srange);
void WRNODE(int unit, int nlrnode, std::span<const std::int32_t> lrnode);

}  // namespace kurvo

namespace kurvo::edition3d {

using kurvo::DECKP;
using kurvo::DeckPassState;
using kurvo::PassCounts;
using kurvo::WRANGE;
using kurvo::WRNODE;

// The solver deck ZOT3IP.DAT on channel 6, and ELTYPE.DAT right after the
// element records; pass 2 calls it with the sorted lists.
void write_solver_deck(const ModelTables& tables, const PassCounts& counts, const DeckPassState& deck);

// Card group 9.3 of the 3D deck: the convection groups as element-face rows,
// sorted by element.
void read_convection_rows(const ModelTables& tables, PassCounts& counts);

inline constexpr PassHooks kPassHooks{kTablePlan, read_convection_rows, write_solver_deck};

}  // namespace kurvo::edition3d
