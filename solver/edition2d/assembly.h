// Conduction and capacity assembly of the 2D solver.  On every pass it
// stores each element's volume (its area, times the mean radius in
// axisymmetric runs); on re-forming passes it adds k RK into the conduction
// band matrix A and c RC into the capacity band matrix B, with k and c the
// material's constants or, for a material with a temperature function, the
// secant values of the integrated property table (latent heat included);
// at an output time it writes the element block of ELTEMP.DAT.
#pragma once

#include <cstdint>

#include "platform/view.h"
#include "solver/core/band_solver.h"

namespace zolt::edition2d {

// What ADCON_2D reads and changes besides RUNCTL (NCONT, IFORM, IELTEMP,
// TNOW) and the element states NELTP.
struct AssemblyTables {
    platform::View2<std::int32_t> IX;       // IX(5, NCONT): slots 1..4 (slot 4 <= 0: triangle), material
    platform::View1<std::int32_t> MATFN;    // temperature function of each material, 0 none
    platform::View1<double> XCON, SPH, RO;  // material constants (apparent values written back)
    platform::View1<double> X, Y;           // node coordinates, X the radius when IPLANE = 0
    platform::View1<double> T_OLD, T;       // temperatures before and after the last solution
    platform::View2<double> GHFUN;          // integrated temperature-function table
    platform::View2<double> DAAA;           // DAAA(40, NCONT) element records
    platform::View1<double> VOL;            // element volumes, written here
    BandView A, B;                          // conduction and capacity band matrices
};

// One pass over the elements: for every active element with a material its
// VOL, its element matrices (integrated when NFIRST = 0, else restored), on
// a re-forming pass (IFORM = 1) its terms in A and B, and with IELTEMP = 1
// and KTIME = 1 its record of ELTEMP.DAT (the block closed and KTIME
// cleared after the last element).  IPLANE 1 plane, 0 axisymmetric.
void ADCON_2D(int NFIRST, int IPLANE, int NTFROWS, const AssemblyTables& tables, int& KTIME);

}  // namespace zolt::edition2d
