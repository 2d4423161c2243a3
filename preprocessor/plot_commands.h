// The plot-command step of pass 2: card group 11 of the card deck becomes the
// plot-command file ..\Plot2d.dat and PLT3DI.DAT.
#pragma once

#include "platform/view.h"

namespace kurvo {

// Reads the plot requests of card group 11 from channel 5 up to the request
// type 0 that ends the group.
void WPLTFL(int icode, int numnp, int ncont, int ntime, platform::View1<float> times, int jcode, int nmat);

}  // namespace kurvo
