// The 2D preprocessor: the shared main program and deck passes with the 2D
// hooks (the plan of the work arrays, card group 9.3 as boundary node chains,
// the 2D solver deck ZOT2IP.DAT).
#pragma once

#include "preprocessor/deck_passes.h"
#include "preprocessor/edition.h"
#include "preprocessor/edition2d/model_tables.h"
#include "preprocessor/main_program.h"

namespace kurvo::edition2d {

// Card group 9.3 of the 2D deck: the chain count, checkpoint 13.0, then the
// chains with their node lists into DECKP.
void read_chain_group(const ModelTables& tables, PassCounts& counts);

// The 2D solver deck ZOT2IP.DAT on channel 6, and ELTYPE.DAT right after the
// element records.
void write_solver_deck(const ModelTables& tables, const PassCounts& counts, const DeckPassState& deck);

inline constexpr PassHooks kPassHooks{kTablePlan, read_chain_group, write_solver_deck};

inline void KURVO_MAIN(const Build& build) { kurvo::KURVO_MAIN(build, kPassHooks); }

}  // namespace kurvo::edition2d
