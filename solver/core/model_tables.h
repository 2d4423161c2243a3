// The model tables as the thermal core receives them: 1-based views into the
// solver's work arrays (ID, X, T, IX, HLAT, A, ...), the two fixed tables by
// element and node number (NELTP, NGRAD), and the small questions every
// routine asks of the element table: how many node slots it has, where the
// material stands, which nodes an element holds and their mean value.
//
// The element table IX is NSLOTS + 1 rows by NCONT columns: the node slots of
// the edition's element (8 in 3D, 4 in 2D), then the material number.  Its
// extent is the only place the slot count is taken from.
#pragma once

#include <cstdint>

#include "platform/view.h"
#include "solver/core/band_solver.h"

namespace zolt {

// Rows of the material table HLAT and of a boundary-face row CVBS.
inline constexpr int HLAT_VALUES = 8;
inline constexpr int CVBS_VALUES = 8;

// Every model-sized table as a 1-based view into its work array.  2D tables
// are stored column by column: IX(slot, element), HLAT(value, material),
// NODEP(slot, pipe), NODEC(slot, chain), CVBS(value, row), TIF(column, row)
// (one time row after the other), TFUN(row, column) and GHFUN(row, column)
// (one column after the other), DAAA(value, element), ASTEMP(row, prescribed
// node) (the node's couplings, solver/core/nodal_loads.h), AGRAD(component,
// node).
//
// A table the edition does not have is an empty view: Z, ICVB and CVBS in
// the 2D edition (no z coordinate, boundary node chains instead of element
// faces), the chain tables IDC .. NODEC, FMC and FMT in the 3D edition.
//
// The matrices A and B are addressed A(equation, band column) through
// BandView (solver/core/band_solver.h): A as a band, B by the model's
// couplings, which B.couplings also gives to every routine that needs them.
struct ModelTables {
    // IA4
    platform::View1<std::int32_t> JNT, JNP, ID, IDF;
    platform::View2<std::int32_t> IX;
    platform::View1<std::int32_t> IH, MATFN, ICVB, IDP, MATP, IDFNP, NODP;
    platform::View2<std::int32_t> NODEP;
    platform::View1<std::int32_t> IDC, IDFNC, IDFNT, NODC;  // chain type, its two functions, node count
    platform::View2<std::int32_t> NODEC;
    // RA8
    platform::View1<double> X, Y, Z, T, T_OLD, CF, XCON, SPH, RO;
    platform::View2<double> HLAT;
    platform::View1<double> FVOL, SPHL, ROL, HCL, DOL, PRL, FMP;
    platform::View1<double> FMC, FMT;  // chain multipliers
    platform::View2<double> CVBS, TIF, TFUN, GHFUN;
    platform::View1<double> Q, VOL;
    platform::View2<double> DAAA;
    platform::View1<double> TIME_FR, TIME_TH;
    // IB4
    platform::View1<std::int32_t> KFLOW, KTEMP, KHEAT;
    // RC8
    BandView A, B;
    platform::View2<double> ASTEMP, AGRAD;
};

// How an edition's model meets its boundary: element faces (3D: the face
// record ICVB of every element and the face rows CVBS) or boundary node
// chains (2D: IDC, IDFNC, IDFNT, NODC, NODEC, FMC, FMT).
enum class BoundaryTables { Faces, Chains };

// The element layout of an edition, which the work-array plan takes as an
// input: the rows of the element table IX (node slots and the material), the
// values of one element-matrix record in DAAA and whether every element
// keeps one (2D) or only an in-core run does (3D), the gradient components
// of a node in AGRAD (which are also the node's coordinates: X, Y and, in
// 3D, Z), and the boundary tables.
struct ElementLayout {
    std::int32_t IX_ROWS = 0;
    std::int32_t DAAA_RECORD = 0;
    std::int32_t AGRAD_COMPONENTS = 0;
    bool DAAA_EVERY_ELEMENT = false;
    BoundaryTables BOUNDARY = BoundaryTables::Faces;
};

// ---- Fixed tables by element and node number ----------------------------------------------

// Element state by element number: 1 active, -1 inactive, 0 no record.
extern platform::View1<std::int8_t> NELTP;
// Per node, the number of element contributions added to its gradient sum.
// A full 32-bit count: a node on the axis of a fan of many wedges gathers
// far more than a byte could count.
extern platform::View1<std::int32_t> NGRAD;
// Clears NELTP and NGRAD and points them at the program's tables again
// (tests run several roads in one process).
void reset_fixed_tables();

// ---- The element table ----------------------------------------------------------------------

// Node slots of one element: every row of IX but the last.
inline std::int32_t node_slots(const platform::View2<std::int32_t>& IX) {
    return static_cast<std::int32_t>(IX.rows()) - 1;
}
// The row of IX that holds the material number: the last.
inline std::int32_t material_row(const platform::View2<std::int32_t>& IX) {
    return static_cast<std::int32_t>(IX.rows());
}
// The material number of element e.
inline std::int32_t element_material(const platform::View2<std::int32_t>& IX, std::int32_t e) {
    return IX(material_row(IX), e);
}

// The mean of V over the node slots of element e that hold a node: the sum
// in slot order divided by the node count in single precision, as every
// mean over an element's nodes is formed; 0 for an element without nodes.
inline double element_mean(const platform::View2<std::int32_t>& IX, const platform::View1<double>& V,
                           std::int32_t e) {
    double sum = 0.0;
    int count = 0;
    for (std::int32_t slot = 1, slots = node_slots(IX); slot <= slots; ++slot) {
        const std::int32_t node = IX(slot, e);
        if (node > 0) {
            sum += V(node);
            ++count;
        }
    }
    return count > 0 ? sum / static_cast<double>(static_cast<float>(count)) : 0.0;
}

// The same mean when element e is active (NELTP 1); 0 otherwise.
inline double active_element_mean(const platform::View2<std::int32_t>& IX, const platform::View1<double>& V,
                                  std::int32_t e) {
    return NELTP(e) > 0 ? element_mean(IX, V, e) : 0.0;
}

}  // namespace zolt
