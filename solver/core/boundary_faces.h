// Boundary faces: convection to an ambient temperature, radiation to an
// ambient temperature linearised about the current face temperature, and a
// prescribed heat flux, each attached to one face of one element by a row of
// CVBS.  For every row the face is mapped onto local plane coordinates
// (LOCALCD), the integral of the products of its shape functions is formed
// (ENNMX with SHAPEFUN), and the face's terms go into the load vector Q on
// every pass and into the conduction matrix A on re-forming passes.  The
// time-step loop calls FLOW_CONV once per pass, after the element assembly,
// heat generation and pipes and before the prescribed heat flows.
#pragma once

#include <array>
#include <cstdint>

#include "platform/view.h"
#include "solver/core/element_faces.h"
#include "solver/core/left_band.h"
#include "solver/core/surface_terms.h"
#include "solver/core/model_tables.h"

namespace zolt::edition3d {

// A direction vector: the three components of a unit vector, then a length.
using Direction = std::array<double, 4>;
// Four values per face node (node 1..4 at index 0..3).
using FaceValues = std::array<double, 4>;
// ENN(K, L) at [K-1][L-1].
using FaceMatrix = std::array<std::array<double, 4>, 4>;

// The vector from the first point to the second: unit components and length.
// Two equal points give a zero vector of length 0.
void SVECTOR(Direction& V, double x1, double y1, double z1, double x2, double y2, double z2);
// The cross product of the first three values of U and V, normalised, with its
// length as fourth value; parallel vectors give a zero vector of length 0.
void SCROSS(const Direction& U, const Direction& V, Direction& R);
// scale times the dot product of the first three values of U and V.
double SDOT(const Direction& U, const Direction& V, double scale);

// Local plane coordinates XXX, YYY of the face's NUMNODES corners (3 or 4),
// origin at corner 3, x axis along corner 3 -> 4 (triangle: 3 -> 1), corner 2
// on the positive y side.  A quadrilateral's corner 1 is projected onto the
// plane of corners 3, 4 and 2, so a warped face is treated as its projection.
// False when the corners span no area (the face adds nothing).
bool LOCALCD(const FaceValues& XX, const FaceValues& YY, const FaceValues& ZZ, FaceValues& XXX,
             FaceValues& YYY, int NUMNODES);

// The face shape functions SH at (R, S) and the Jacobian determinant DJ of the
// map from (r, s) to the face plane (a triangle's DJ is twice its area).
void SHAPEFUN(double R, double S, FaceValues& SH, double& DJ, const FaceValues& XXX,
              const FaceValues& YYY, int NUMNODES);

// ENN(K, L): the face integral of SH(K) x SH(L), by the 2 x 2 Gauss rule on a
// quadrilateral and the 4-point rule on a triangle.
void ENNMX(const FaceValues& XXX, const FaceValues& YYY, FaceMatrix& ENN, int NUMNODES);

// What FLOW_CONV reads and changes besides RUNCTL (TNOW, IFORM, NCONV) and the
// element states NELTP.
struct FlowConvData {
    LeftBand A;                         // NEQ x MBAND left band matrix
    platform::View1<double> Q;          // load vector
    platform::View1<double> T;          // current temperatures
    platform::View2<double> CVBS;       // CVBS(8, NCONV) face rows
    platform::View2<double> TIF;        // time-function table
    platform::View1<double> X, Y, Z;    // node coordinates
    platform::View2<std::int32_t> IX;   // IX(9, NCONT) node slots and material
};

// Adds the terms of every CVBS row.  Rows whose element is inactive or has no
// material, whose face number is not 1..6, or that name face 4 of a wedge are
// skipped.  A face with coincident corners (a collapsed hexahedron face) is
// integrated as the triangle it is; a face of no area adds nothing.
void FLOW_CONV(const FlowConvData& data);
// The time-step loop's call, with the model tables.
void FLOW_CONV(const ModelTables& tables, std::int32_t NEQ, std::int32_t NTIMF);

}  // namespace zolt::edition3d
