// The plot-command step of pass 2: card group 11 of the card deck becomes the
// plot-command file ..\Plot2d.dat, which the front end reads after the run,
// and the plot index PLT3DI.DAT.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/view.h"

namespace kurvo {

// One label run of a plot request: `count` element labels, the first on
// element `first`, each next one `step` elements further, all showing `value`.
struct LabelRun {
    int first = 0, value = 0, step = 0, count = 0;
};

// Reads the plot requests of card group 11 from channel 5 up to the request
// type 0 that ends the group, writes one plot block per mesh request and per
// kept time of a contour request, then the closing block and PLT3DI.DAT.
// ICODE is the edition code shown in every block (6 in 3D); the output times
// are TIME(1..NTIME); every block carries KSUB as K, K and K x K.  A request
// type other than 0, 1 and 6 and a contour request without a matching output
// time end the run through the common error path (stop code 100).
void WPLTFL(int icode, int numnp, int ncont, int ntime, platform::View1<float> times, int ksub, int nmat);

// One mesh request (read from channel 5) and its plot block.
void PLOTM(int& nplot, int numnp, int ncont, int icode, int ksub);
// One contour request and one plot block per kept time.
void PLOTC(int& nplot, int numnp, int ncont, int ntime, platform::View1<float> times, int icode, int ksub);
// Keeps the requested times that match an output time (0.999 x TIME to
// 1.0001 x TIME), at most 1000, in request order; a single requested time 0.0
// is kept without looking at the output times.
void CKSTEP(int& nlstep, std::vector<float>& tplot, int ntime, platform::View1<float> times);
// Counts the plot, opens ..\Plot2d.dat on the first, writes the numbered banner.
void FLOPEN(int& nplot);
// Copy the text blocks of PLTD1.TXT and PLTD2.TXT (data directory) to channel `iu`.
void PLTD1TEXT(int iu);
void PLTD2TEXT(int iu);
// The label lines of one run: element number and negated label value.
void WRNEL(const LabelRun& run);

}  // namespace kurvo
