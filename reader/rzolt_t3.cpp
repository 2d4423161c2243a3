/*
 * Gives the 3D edition its fixed scale record and runs the shared reader road.
 */
#include "reader/rzolt_t3.h"

#include "reader/deck_records.h"

namespace rzolt::edition3d {

void write_fixed_scale() { DECK(DeckRecord::Scale, 1.0f, 0.0f); }

void RZOLT_T3(const ReaderEdition& edition) { RZOLT(edition); }

}  // namespace rzolt::edition3d
