// Load-settlement and torque-rotation curves of a pile row by the tip-up march.
#include "axial/lscurve.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "axial/axdist.h"
#include "axial/axtip.h"
#include "io/fmt.h"
#include "model/criteria.h"
#include "model/messages.h"
#include "model/model.h"
#include "soil/lookups.h"
#include "soil_py/defaults.h"

namespace torva {

namespace {

// Tip movements of the nine solutions, inches; the ninth is at least 5 per cent of D.
constexpr float kTipMoveIn[NLSPT] = {0.0001f, 0.001f, 0.005f, 0.01f, 0.05f,
                                     0.1f,    0.5f,   1.0f,   2.0f};

double tip_move(const Model& m, int j, double D) {
  if (m.IUNITS == 2) {
    const double v = double(kTipMoveIn[j - 1]) * double(0.0254f);
    return j == NLSPT ? std::max(double(0.0508f), double(0.05f) * D) : v;
  }
  const double v = double(kTipMoveIn[j - 1]);
  return j == NLSPT ? std::max(2.0, double(0.05f) * D) : v;
}

// Refuses a property whose segments or axial (torsional) stiffness cannot carry a march.
bool check_pile(Model& m, int t, bool torsion, int& status) {
  if (m.NSEG(t) < 1 || m.NSEG(t) > MAXSEG || m.NSECT(t) < 1 || m.NSECT(t) > MAXSECT) {
    AXWARN(m, "PILE SEGMENTS OR SECTIONS OUT OF RANGE FOR THE AXIAL CURVES");
    status = ST_INPUTCHECK;
    return false;
  }
  for (int s = 1; s <= m.NSECT(t); ++s) {
    const double top = torsion ? m.SGJ(t, s) : m.SAREA(t, s) * m.SEMOD(t, s);
    const double bot = torsion ? m.SGJB(t, s) : m.SAREAB(t, s) * m.SEMOD(t, s);
    if (torsion ? (top <= kMinGJ || bot <= kMinGJ) : (top <= 0.0 || bot <= 0.0)) {
      if (torsion) {
        for (int e = 0; e < 2; ++e) emit(m, TO_REPORT | TO_RUNLOG, "");
        emit(m, TO_REPORT | TO_RUNLOG, "       ERROR!!!     GJ(TORSIONAL RIGIDITY) IS ZERO");
        for (int e = 0; e < 2; ++e) emit(m, TO_REPORT | TO_RUNLOG, "");
      } else {
        AXWARN(m, "THE AXIAL STIFFNESS AE OF A PILE SECTION IS ZERO, LS CURVE");
      }
      status = ST_INPUTCHECK;
      return false;
    }
  }
  return true;
}

// The t-z curves of the depth points; the torsional form prints the unit shear times the
// radius against the rotation that the movement makes at the radius.
void print_tz(Model& m, const AXWORK& w, int i, bool torsion, double R) {
  TextFile& G = m.GENCURVES;
  G.nl().nl();
  G.X(5).A(torsion ? "T-q CURVES, PILE PROPERTY:" : "T-Z CURVES, PILE PROPERTY:").I(i, 3).nl();
  G.nl();
  G.X(10).A("CURVE").X(3).A("N. POINTS").X(5).A("DEPTH").X(11).A("T Value").X(9);
  G.A(torsion ? "q Value" : "Z Value").nl();
  G.X(32).A("(").A(m.ULEN3.view()).A(")");
  if (torsion) {
    G.X(10).A("(").A(m.UFOR3.view()).A("/").A(m.ULEN3.view()).A(")").X(9).A("(RAD)").nl();
  } else {
    G.X(11).A("(").A(m.USTRS.view()).A(")").X(10).A("(").A(m.ULEN3.view()).A(")").nl();
  }
  for (int k = 1; k <= w.NDP; ++k) {
    G.X(8).I(k, 5).I(NTZPT, 11).E(w.DPX(k), 16, 4).nl();
    for (int j = 1; j <= NTZPT; ++j) {
      if (torsion) G.X(40).E(R * w.DPT(k, j), 17, 4).E(w.DPZ(k, j) / R, 16, 4).nl();
      else G.X(40).E(w.DPT(k, j), 17, 4).E(w.DPZ(k, j), 16, 4).nl();
    }
  }
}

void store_points(int n, const double* src, CurveArr& dst) {
  for (int j = 1; j <= n; ++j) dst(j) = src[j - 1];
}

}  // namespace

namespace {

// The tip's q-w curve of curve i on the generated-curves file.
void print_qw_curve(Model& m, int i, const AXWORK& w) {
  TextFile& G = m.GENCURVES;
  G.nl().X(5).A("Q-W CURVE, PILE PROPERTY:").I(i, 3).nl().nl();
  G.X(9).A("Q Value").X(12).A("W Value").nl();
  G.X(10).A("(").A(m.UFOR3.view()).A(")").X(14).A("(").A(m.ULEN3.view()).A(")").nl();
  for (int j = 1; j <= NTZPT; ++j) G.E(w.TIPQ(j), 18, 4).E(w.TIPW(j), 19, 4).nl();
}

// The load-settlement points of row g (pile type t, curve i, branch of sign sg): for each tip
// movement the march up the pile, its load and movement at every node on the detail file,
// the top load P and movement U, the side load TW and tip load QT. A march that does not
// converge is warned of.
void ls_points(Model& m, int t, int branch, int i, int g, double sg, const AXWORK& w,
               double* P, double* U, double* TW, double* QT) {
  const int nseg = m.NSEG(t);
  const double L = m.PILELEN(t);
  const double h = L / nseg;
  TextFile& LD = m.LSDETAIL;
  if (branch == 1) {
    LD.nl().X(5).A("T-Z CURVES, PILE PROPERTY:").I(i, 5).nl().nl();
    LD.free("9 1 9 " + std::to_string(nseg) + " " + free_real(h));
  }
  int stalled = 0;
  NodeArr Pn{}, Wn{};
  for (int j = 1; j <= NLSPT; ++j) {
    LD.nl().X(5).A("  N  ").A("  DEPTH ").X(5).A("AXIAL LOAD").X(11).A("MOVEMENT").nl();
    LD.X(13).A(m.ULEN3.view()).X(12).A(m.UFOR3.view()).X(16).A(m.ULEN3.view()).nl();
    stalled += LSMARCH(m, w, t, g, j, TW[j - 1], QT[j - 1], Pn, Wn);
    for (int node = 1; node <= nseg + 1; ++node) {
      LD.X(3).I(node, 5).F(L - (node - 1) * h, 10, 3).X(2).E(sg * Pn(node), 15, 7);
      LD.X(5).E(sg * Wn(node), 15, 7).nl();
    }
    P[j - 1] = Pn(nseg + 1);
    U[j - 1] = Wn(nseg + 1);
  }
  if (stalled > 0) AXWARN(m, "LOAD TRANSFER ALONG THE PILE NOT CONVERGED, LS CURVE");
}

// The curve's points on the generated-curves file, with the sign sg of the branch.
void print_ls_points(Model& m, double sg, const double* P, const double* U, const double* TW,
                     const double* QT) {
  TextFile& G = m.GENCURVES;
  G.nl().nl().nl();
  G.X(8).A("TOP  LOAD     TOP MOVEMENT     TIP MOVEMENT").X(5).A("TIP  LOAD").nl();
  G.X(11).A(m.UFOR3.view()).X(13).A(m.ULEN3.view()).X(14).A(m.ULEN3.view()).X(12);
  G.A(m.UFOR3.view()).nl();
  for (int j = 0; j < NLSPT; ++j) {
    G.X(5).E(sg * P[j], 15, 7).E(sg * U[j], 15, 7).E(sg * TW[j], 15, 7).E(sg * QT[j], 15, 7);
    G.nl();
  }
}

// The solution behind the points of curve i: pull-out side negated into steps n .. 1,
// bearing side into steps n + 2 .. 2n + 1; step n + 1 is the origin.
void store_ls_solution(Model& m, int branch, int i, double sg, const double* P, const double* U,
                       const double* TW, const double* QT) {
  for (int j = 1; j <= NLSPT; ++j) {
    const int s = branch == 1 ? NLSPT + 1 - j : NLSPT + 1 + j;
    m.LSV1(i, s) = sg * U[j - 1];
    m.LSV2(i, s) = sg * P[j - 1];
    m.LSV3(i, s) = sg * TW[j - 1];
    m.LSV4(i, s) = sg * QT[j - 1];
  }
}

// The load-settlement curve i of row g (branch 1 the pull-out side): the pile's checks, the
// shaft's profile and tip curve, the points by the march, printed and stored.
void ls_curve(Model& m, int t, int branch, int i, int g, int& status, int& n, CurveArr& loads,
              CurveArr& moves) {
  n = 0;
  if (i < 1 || i > MAXROWP) {
    status = ST_INTERNAL;
    return;
  }
  if (!check_pile(m, t, false, status)) return;
  AXWORK w{};
  AXPOINTS(m, g, t, false, status, w);
  if (status != 0) return;
  if (branch == 1) print_tz(m, w, i, false, 1.0);
  AXTIPQW(m, g, t, branch == 1, true, status, w);
  if (status != 0) return;
  if (branch == 2) print_qw_curve(m, i, w);
  AXSECTAB(m, t, false, w);
  const double sg = branch == 1 ? -1.0 : 1.0;
  double P[NLSPT], U[NLSPT], TW[NLSPT], QT[NLSPT];
  ls_points(m, t, branch, i, g, sg, w, P, U, TW, QT);
  print_ls_points(m, sg, P, U, TW, QT);
  store_ls_solution(m, branch, i, sg, P, U, TW, QT);
  n = NLSPT;
  store_points(n, P, loads);
  store_points(n, U, moves);
}

// The shaft's soil profile for the torque-rotation curve of row g (pile type t, radius R):
// its points (printed for the first branch of curve i), their depths below the head and the
// shaft's sections. False with the status set when a lookup fails.
bool tr_profile(Model& m, int t, int branch, int i, int g, double R, int& status, AXWORK& w) {
  AXPOINTS(m, g, t, true, status, w);
  if (status != 0) return false;
  m.RUNLOG.flush();
  if (branch == 1) print_tz(m, w, i, true, R);
  m.RUNLOG.flush();
  for (int k = 1; k <= w.NDP; ++k) w.DPX(k) -= m.HEADDEP(g);  // depths below the head
  AXSECTAB(m, t, true, w);
  m.RUNLOG.flush();
  return true;
}

// The tip soil of row g: only a driven pile on a clay tip needs E50 and a capacity there, and
// a zero E50 or capacity is an error. False with the status set when a lookup fails or the
// tip soil cannot carry the curve.
bool tr_tip_soil(Model& m, int t, int branch, int g, int& status) {
  const int ns = m.NSECT(t);
  const double xt = AXTIPX(m, g, t);
  const int k = AXCODEAT(m, xt);
  const double A = branch == 1 ? double(1e-4f) : m.SAREAB(t, ns);
  double E50 = E50DEP(m, xt);
  const double c = COHESION(m, xt, status);
  if (status != 0) return false;
  // A driven pile on a tip of the clay q-w rule needs its E50 and its capacity; a clay of
  // that rule reads no friction angle or unit weight, a rock its tip resistance.
  const Criterion& cr = criterion(k);
  const bool clayRule = cr.qw == QwTip::Clay;
  const bool rock = cr.soil == SoilClass::Rock;
  if (!(clayRule && cr.soil == SoilClass::Clay)) {
    PHIDEP(m, xt, status);
    if (status != 0) return false;
    GAMAVG(m, xt, status);
    if (status != 0) return false;
  }
  double tipres = 0.0;
  if (rock) {
    tipres = TIPRES(m, xt, status);
    if (status != 0) return false;
  }
  if (E50 <= 0.0) DEFE50(c, E50, k, m.IUNITS);
  if (m.PILEKIND(t) != DRILLED && clayRule) {
    if (std::abs(E50) < double(1e-14f)) {
      status = ST_TRE50;
      AXWARN(m, "THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, TR CURVE");
      return false;
    }
    double K = 9.0 * c * A;
    if (rock) {
      K = tipres * A;
      if (K < double(1e-10f)) K = 9.0 * c * A;
    }
    if (std::abs(K) < double(1e-14f)) {
      status = ST_TRCOHES;
      AXWARN(m, "THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, TR CURVE");
      return false;
    }
  }
  return true;
}

// The torque-rotation points of pile type t (radius R, diameter D): for each tip movement of
// the list, the rotation TH it gives the shaft's edge and, by the march down the shaft, the
// torque T and the rotation F at the top. A march that does not converge is warned of.
void tr_points(Model& m, int t, double R, double D, const AXWORK& w, double* T, double* F,
               double* TH) {
  const int nseg = m.NSEG(t);
  const double L = m.PILELEN(t);
  const double h = L / nseg;
  const double perim = double(3.1416f) * R * D;
  int stalled = 0;
  NodeArr Pn{}, Wn{};
  for (int j = 1; j <= NLSPT; ++j) {
    const double mv = m.IUNITS == 2 ? double(kTipMoveIn[j - 1]) * double(0.0254f)
                                    : double(kTipMoveIn[j - 1]);
    TH[j - 1] = mv / R;
    stalled += AXMARCH(w, nseg, h, L, h, L, perim, R, 0.0, TH[j - 1], Pn, Wn);
    T[j - 1] = Pn(nseg + 1);
    F[j - 1] = Wn(nseg + 1);
  }
  if (stalled > 0) AXWARN(m, "TORSIONAL LOAD TRANSFER NOT CONVERGED, TR CURVE");
}

// The curve's points on the generated-curves file, with the sign of the branch.
void print_tr_points(Model& m, int branch, const double* T, const double* F, const double* TH) {
  TextFile& G = m.GENCURVES;
  const double sg = branch == 1 ? -1.0 : 1.0;
  G.nl().nl().nl();
  G.X(8).A("TOP  MOM.     TOP MOVEMENT     TIP MOVEMENT").X(5).A("TIP  MOM.").nl();
  G.X(9).A(m.UFOR3.view()).A("-").A(m.ULEN3.view()).X(11).A("RAD").X(14).A("RAD").X(9);
  G.A(m.UFOR3.view()).A("-").A(m.ULEN3.view()).nl();
  for (int j = 0; j < NLSPT; ++j) {
    G.E(sg * T[j], 17, 4).E(sg * F[j], 16, 4).E(sg * TH[j], 16, 4).E(sg * 0.0, 16, 4).nl();
  }
}

// The torque-rotation curve of row g (branch 1 the negative side): the pile's checks, the
// shaft's profile, the tip soil, the points by the march, printed and stored.
void tr_curve(Model& m, int t, int branch, int i, int g, int& status, int& n,
              CurveArr& torques, CurveArr& rotations) {
  n = 0;
  m.RUNLOG.flush();
  if (!check_pile(m, t, true, status)) return;
  const double D = m.SDIAM(t, 1);
  const double R = D / 2.0;
  if (!(R > 0.0)) {
    AXWARN(m, "THE PILE DIAMETER IS ZERO, TR CURVE");
    status = ST_INPUTCHECK;
    return;
  }
  AXWORK w{};
  if (!tr_profile(m, t, branch, i, g, R, status, w)) return;
  if (!tr_tip_soil(m, t, branch, g, status)) return;
  double T[NLSPT], F[NLSPT], TH[NLSPT];
  tr_points(m, t, R, D, w, T, F, TH);
  print_tr_points(m, branch, T, F, TH);
  n = NLSPT;
  store_points(n, T, torques);
  store_points(n, F, rotations);
}

}  // namespace

int LSMARCH(const Model& m, const AXWORK& w, int t, int g, int j, double& tw, double& qt,
            NodeArr& P, NodeArr& W) {
  const int nseg = m.NSEG(t);
  const double L = m.PILELEN(t), D = m.SDIAM(t, 1);
  tw = tip_move(m, j, D);
  qt = QWREAD(w.TIPW, w.TIPQ, tw, w.TIPLAW);
  return AXMARCH(w, nseg, L / nseg, w.TIPX, (w.TIPX - m.HEADDEP(g)) / nseg, L,
                 double(3.1416f) * D, 1.0, qt, tw, P, W);
}

// A status raised while a curve of row g is made says what it means for the row.
void LSCURVE(Model& m, int t, int branch, int i, int g, int& status, int& n, CurveArr& loads,
             CurveArr& moves) {
  const int before = status;
  ls_curve(m, t, branch, i, g, status, n, loads, moves);
  if (before == 0) AXROWNOTE(m, g, t, status);
}

void TRCURVE(Model& m, int t, int branch, int i, int g, int& status, int& n,
             CurveArr& torques, CurveArr& rotations) {
  const int before = status;
  tr_curve(m, t, branch, i, g, status, n, torques, rotations);
  if (before == 0) AXROWNOTE(m, g, t, status);
}

}  // namespace torva
