// The point of definition of a 3-D load case: given loads or displacements at a point of the cap.
#include "cap/ptdef.h"

#include "pile/ptrans.h"

namespace torva {

void PTMAP(const Point3& P, Mat6& G) { RIGIDMAP(P(1), P(2), P(3), G); }

void PTMAT(Mat12& SE, const Mat6& SS, const Point3& PTXYZ, const Codes6& PTCOND) {
  // Zeroing first matters: the constraint rows keep a zero diagonal, and the rows and columns of
  // loaded DOFs stay empty off their unit diagonal.
  SE.fill(0.0);
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) SE(i, j) = SS(i, j);
  Mat6 G;
  PTMAP(PTXYZ, G);
  for (int i = 1; i <= 6; ++i) {
    // A loaded DOF gets a unit diagonal and a zero right-hand side from PTRHS, so its multiplier
    // solves to zero without touching the cap's equations.
    if (PTCOND(i) != 0) {
      SE(6 + i, 6 + i) = 1.0;
      continue;
    }
    for (int j = 1; j <= 6; ++j) {
      SE(6 + i, j) = G(i, j);
      SE(j, 6 + i) = G(i, j);
    }
  }
}

void PTRHS(Vec12& DFUV, Vec12& RUV, const Vec6& DFV, const Vec6& RV, const Vec6& PTDISP,
           const Vec6& DV, const Point3& PTXYZ, const Codes6& PTCOND) {
  Mat6 G;
  PTMAP(PTXYZ, G);
  for (int i = 1; i <= 6; ++i) {
    DFUV(i) = DFV(i);
    RUV(i) = RV(i);
    DFUV(6 + i) = RUV(6 + i) = 0.0;
  }
  for (int i = 1; i <= 6; ++i) {
    if (PTCOND(i) != 0) continue;
    double moved = 0.0;
    for (int j = 1; j <= 6; ++j) moved += G(i, j) * DV(j);
    RUV(6 + i) = PTDISP(i);
    // The constraint residual: with 0.010 given and 0.004 already reached by G DV, the step must
    // still supply 0.006.
    DFUV(6 + i) = PTDISP(i) - moved;
  }
}

void PTTRANS(const Vec6& DV, Vec6& P, const Point3& PTXYZ, Vec6& Dp, Vec6& Fp,
             const Vec6& PTLOAD, const Codes6& PTCOND, int& done) {
  const double x = PTXYZ(1), y = PTXYZ(2), z = PTXYZ(3);
  // At the origin the point and the cap coincide, so Dp and Fp are left as they were and P is not
  // touched.
  if (x == 0.0 && y == 0.0 && z == 0.0) {
    done = 0;
    return;
  }
  Mat6 G;
  PTMAP(PTXYZ, G);
  MATVEC6(Dp, G, DV);
  done = 1;
  // The moments move to the point with the forces at the origin as they came in.
  const double P1 = P(1), P2 = P(2), P3 = P(3);
  Fp(1) = P1;
  Fp(2) = P2;
  Fp(3) = P3;
  // Example: P = (10, 0, 5, 0, 0, 0) at x = 1, y = z = 0 gives Fp = (10, 0, 5, 0, 5, 0).
  Fp(4) = P(4) - y * P3 + z * P2;
  Fp(5) = P(5) + x * P3 - z * P1;
  Fp(6) = P(6) - x * P2 + y * P1;
  for (int i = 1; i <= 6; ++i) {
    // Only code 1 takes the given load here; P keeps its moments, since only its forces (i <= 3)
    // are replaced.
    if (PTCOND(i) != 1) continue;
    Fp(i) = PTLOAD(i);
    if (i <= 3) P(i) = PTLOAD(i);
  }
}

void dof_marks(const Model& m, const int* codes, int n, char* LA, char* LB) {
  const char blank = m.UBLANK.view()[0], star = m.USTAR.view()[0];
  // Each DOF gets exactly one star, beside either its load column or its displacement column.
  for (int i = 0; i < n; ++i) {
    const bool load_given = codes[i] != 0;
    LA[i] = load_given ? star : blank;
    LB[i] = load_given ? blank : star;
  }
}

void DOFLABEL(const Model& m, const Codes6& PTCOND, char LA[6], char LB[6]) {
  dof_marks(m, PTCOND.data(), 6, LA, LB);
}

void PTMAT2D(Mat6& A, const Mat3& K, const Arr1<double, 3>& point, const Flags3& flags) {
  const double x = point(1), y = point(2);
  A.fill(0.0);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) A(i, j) = K(i, j);
  // Columns of T: the motion of the point in DOF k per unit cap movement.
  const double T[3][3] = {{1.0, 0.0, -y}, {0.0, 1.0, x}, {0.0, 0.0, 1.0}};
  for (int k = 1; k <= 3; ++k) {
    // Flag 0 adds the constraint row and column 3 + k, whose zero diagonal comes from the fill
    // above.
    if (flags(k) == 0) {
      for (int i = 1; i <= 3; ++i) {
        A(i, 3 + k) = T[k - 1][i - 1];
        A(3 + k, i) = T[k - 1][i - 1];
      }
    } else {
      A(3 + k, 3 + k) = 1.0;
    }
  }
}

void PTRHS2D(Vec6& rhs, Vec6& rec, const Vec3& R, const Vec3& F, const Vec3& D, const Vec3& U,
             const Arr1<double, 3>& point, const Flags3& flags) {
  const double x = point(1), y = point(2);
  for (int i = 1; i <= 3; ++i) {
    rhs(i) = R(i);
    rec(i) = F(i);
    rhs(3 + i) = rec(3 + i) = 0.0;
  }
  // Rigid motion of the point; e.g. x = 2, y = 1, U = (0.1, 0.2, 0.01) gives (0.09, 0.22, 0.01).
  const double moved[3] = {U(1) - y * U(3), x * U(3) + U(2), U(3)};
  for (int k = 1; k <= 3; ++k)
    if (flags(k) == 0) {
      rec(3 + k) = D(k);
      rhs(3 + k) = D(k) - moved[k - 1];
    }
}

void PTTRANS2D(const Vec3& U, Vec3& P, const Arr1<double, 3>& point, Vec3& Dp, Vec3& Fp,
               const Vec3& G, const Flags3& flags, int& done) {
  const double x = point(1), y = point(2);
  if (x == 0.0 && y == 0.0) {
    done = 0;
    return;
  }
  Dp(1) = U(1) - y * U(3);
  Dp(2) = U(2) + x * U(3);
  Dp(3) = U(3);
  done = 1;
  // Entry values of P, taken before the given loads overwrite P(1) and P(2), so the moved moment
  // below uses the loads as they came in.
  const double P1 = P(1), P2 = P(2), P3 = P(3);
  if (flags(1) == 1) {
    Fp(1) = G(1);
    P(1) = G(1);
  } else {
    Fp(1) = P1;
  }
  if (flags(2) == 1) {
    Fp(2) = G(2);
    P(2) = G(2);
  } else {
    Fp(2) = P2;
  }
  // The rotation's given load replaces only Fp(3); P(3) keeps its value.
  Fp(3) = flags(3) == 1 ? G(3) : P3 - x * P2 + y * P1;
}

void DOFLABEL2D(const Model& m, const Flags3& flags, char LA[3], char LB[3]) {
  dof_marks(m, flags.data(), 3, LA, LB);
}

}  // namespace torva
