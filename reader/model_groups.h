// The rest of the model, read once after the model passes: card group 9
// (pipe fluids, pipes, convection surfaces, time and temperature functions)
// and card group 10 (the output lists); and the dimension file KEYDIM.TMP.
#pragma once

#include "preprocessor/dimension_file.h"

namespace rzolt {

// Card groups 9 and 10 from channel 5, echoed into the card deck.
void READ_GROUPS_9_10();

// The counts of the model as the dimension file carries them: the node count
// of the mesh header, the counts of the model cards and of the output lists.
kurvo::DimensionCounts DIMENSION_COUNTS();

// Writes KEYDIM.TMP anew with the counts of the model, in `layout`.
void WRITE_KEYDIM(const kurvo::DimensionLayout& layout);

}  // namespace rzolt
