// The rest of the model, read once after the model passes: card group 9
// (pipe fluids, pipes, convection surfaces, time and temperature functions)
// and card group 10 (the output lists); and the dimension file KEYDIM.TMP.
#pragma once

namespace rzolt {

// Card groups 9 and 10 from channel 5, echoed into the card deck.
void READ_GROUPS_9_10();

// Writes KEYDIM.TMP anew with the counts of the model.
void WRITE_KEYDIM();

}  // namespace rzolt
