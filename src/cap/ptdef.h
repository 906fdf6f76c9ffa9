// The point of definition of a load case: a point fixed to the rigid cap at which, for each
// of the cap's degrees of freedom (six in 3-D, three in 2-D), either the load or the
// displacement is given.
//
// DOFs are X (vertical, downward), Y, Z, then rotations about X, Y, Z. The point moves
// rigidly with the cap: u_point = G u_origin with
//   row 1: u1 + z u5 - y u6     row 2: u2 - z u4 + x u6     row 3: u3 + y u4 - x u5
//   rows 4..6: the rotations themselves.
// A condition code 0 means the displacement at the point is given (the DOF is held by a
// constraint with a Lagrange multiplier); any other code means the load is given.
#pragma once

#include "model/model.h"
#include "pile/matinv.h"

namespace torva {

using Mat12 = Arr2<double, 12, 12>;
using Vec12 = Arr1<double, 12>;
using Point3 = Arr1<double, 3>;
using Codes6 = Arr1<int, 6>;

// The rigid-body map G of the point (x, y, z) = P.
void PTMAP(const Point3& P, Mat6& G);

// The extended 12 x 12 system: SS in the upper-left block; for a displacement-controlled
// DOF i, row i of G in row 6+i and in column 6+i (zero diagonal); for a load-controlled
// DOF a unit diagonal entry 6+i.
void PTMAT(Mat12& SE, const Mat6& SS, const Point3& PTXYZ, const Codes6& PTCOND);

// Right-hand side of the extended system: the unbalanced force DFV, then for each
// displacement-controlled DOF the displacement still missing at the point (given minus
// G DV). RUV holds RV and the given displacements (0 for load-controlled DOFs).
void PTRHS(Vec12& DFUV, Vec12& RUV, const Vec6& DFV, const Vec6& RV, const Vec6& PTDISP,
           const Vec6& DV, const Point3& PTXYZ, const Codes6& PTCOND);

// Transfers the final state to the point: Dp = G DV; Fp the origin load P with its moments
// moved to the point (from the entry values of P), where a load is given (code 1) the
// given load PTLOAD, which for a force also replaces P. done = 0 (nothing written) when
// the point is the origin, else 1.
void PTTRANS(const Vec6& DV, Vec6& P, const Point3& PTXYZ, Vec6& Dp, Vec6& Fp,
             const Vec6& PTLOAD, const Codes6& PTCOND, int& done);

// Marks of the point tables: LA(i) is the star beside a given load, LB(i) the star beside
// a given displacement, blanks elsewhere (the characters of the unit-label table).
void DOFLABEL(const Model& m, const Codes6& PTCOND, char LA[6], char LB[6]);
// The same for any number n of DOFs (the 2-D point of definition has three).
void dof_marks(const Model& m, const int* codes, int n, char* LA, char* LB);

// The point of definition of the 2-D model. Its 3-vectors hold the cap's degrees of freedom
// in the order vertical (X, positive downward), horizontal (Y), rotation in the X-Y plane
// (positive from X towards Y); loads in the same order. Matrices are column-major; a cap
// point at (x, y) moves by (U1 - y U3, U2 + x U3, U3).
//
// Flags of the point of definition: flag k = 0 the displacement of DOF k at the point is
// prescribed, any other value the load of DOF k at the point is given.
//
// The extended 6 x 6 system of a point case: the tangent K in the upper left block; for
// every prescribed DOF k a constraint row/column 3 + k stating the rigid-body motion of
// the point in DOF k; for a given load a unit diagonal entry.
void PTMAT2D(Mat6& A, const Mat3& K, const Arr1<double, 3>& point, const Flags3& flags);
// Its right-hand side rhs (the unbalanced load R, then for a prescribed DOF the
// displacement still missing at the point) and the record rec (the reaction sum F, then
// the prescribed displacements) for the current cap displacement U.
void PTRHS2D(Vec6& rhs, Vec6& rec, const Vec3& R, const Vec3& F, const Vec3& D, const Vec3& U,
             const Arr1<double, 3>& point, const Flags3& flags);
// Displacement Dp and load Fp at the point for the cap displacement U and the origin
// load P; where the point load of a force DOF is given (flag 1) it replaces Fp and P.
// done = 0 (nothing written) when the point is the origin, else 1.
void PTTRANS2D(const Vec3& U, Vec3& P, const Arr1<double, 3>& point, Vec3& Dp, Vec3& Fp,
               const Vec3& G, const Flags3& flags, int& done);
// Marks of the point tables: LA(k) '*' beside a given load, LB(k) '*' beside a
// prescribed displacement, blanks elsewhere.
void DOFLABEL2D(const Model& m, const Flags3& flags, char LA[3], char LB[3]);

}  // namespace torva
