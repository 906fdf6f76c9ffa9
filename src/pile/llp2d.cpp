// The 2-D laterally loaded pile: secant p-y springs iterated until the shape closes.
#include "pile/llp2d.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "pile/axforce.h"
#include "pile/dload.h"
#include "pile/eimphi.h"
#include "pile/llp3d.h"
#include "pile/loads.h"
#include "pile/node.h"
#include "pile/pysecant.h"
#include "soil/lookups.h"
#include "soil_py/pycurve.h"
#include "soil_py/smove.h"

namespace torva {

namespace {

// Results of the closed shape and their store in the output passes.
void llp2d_results(Model& m, int g, double P, double V, double ua, const Mat3& T,
                   const NodeVec& MOV, const NodeVec& FAX, Llp2dScratch& s) {
  const auto [t, n, N, h] = pile_layout(m, g);
  constexpr double tiny = 1.0e-14;

  if (m.IOPASS == 2) {  // equivalent stiffnesses of the pile for the stiffness estimation
    m.EQTOP(g, 1) = P;
    // Without axial movement the slope of the load-settlement curve next to the origin,
    // scaled like the head force by the row's axial-load factor.
    m.EQTOP(g, 2) = std::abs(ua) > tiny ? P / ua : AXSLOPE(m, g, 1) * m.AXFAC(g);
    m.EQTOP(g, 3) = h;
    m.EQDEPN(g, 0) = h;
    for (int mm = 4; mm <= N; ++mm) {
      m.EQDEPN(g, mm) = (mm - 4) * h;
      // The secant soil-spring modulus: soil reaction over deflection.
      m.EQKN(g, mm) = std::abs(s.y(mm)) > tiny ? s.Es(mm) * s.y(mm) / s.y(mm) : 0.0;
    }
    return;
  }

  const double psi = m.BATTER(g);
  const double sn = std::sin(psi), cs = std::cos(psi);
  const double G1 = T(1, 1) * P + T(1, 2) * V + T(1, 3) * s.M(4);
  const double G2 = T(2, 1) * P + T(2, 2) * V + T(2, 3) * s.M(4);
  const double uv = ua * cs - s.y(4) * sn;
  const double uh = ua * sn + s.y(4) * cs;
  PILEENV2D(m, g, uv, uh, s.th(4), ua, s.y(4), s.th(4), G1, G2, s.M(4), P, V, s.M(4), s.sig(4));

  const bool axdist = m.IAXVAR != 0 && m.LSNO(g) <= 0;
  const bool combination = m.ICOMB != 0;
  for (int mm = 4; mm <= N; ++mm) {
    s.mov(mm) = axdist ? MOV(mm) : 0.0;
    s.fax(mm) = axdist ? FAX(mm) : P;
    s.vert(mm) = s.mov(mm) * cs - s.y(mm) * sn;
    s.hori(mm) = s.mov(mm) * sn + s.y(mm) * cs;
    s.M(mm) = -s.M(mm);  // stored as +EI y''
    if (!combination) s.rM(mm) = s.rV(mm) = 0.0;  // capacity ratios of combinations only
    s.q(mm) = s.q0(mm - 3);  // the distributed load alone, without the movement load
  }
  s.block.fill(0.0);
  const std::initializer_list<std::pair<int, const NodeVec*>> cols = {
      {1, &s.mov}, {2, &s.y},   {5, &s.vert}, {6, &s.hori}, {9, &s.M},  {12, &s.F}, {15, &s.p},
      {18, &s.fax}, {19, &s.sig}, {20, &s.EI}, {22, &s.q},  {24, &s.rM}, {25, &s.rV}};
  for (const auto& [k, v] : cols)
    for (int mm = 4; mm <= N; ++mm) s.block(mm, k) = (*v)(mm);
  NODEENV(m, g, N, m.NDIM, h, s.block);
}

// With soil movement the springs act on the pile's movement relative to the soil, y - sm,
// with sm signed along the pile's lateral axis. The p-y curves subtract the magnitude of
// the movement from the deflection they are handed, so a node with movement is handed
// |sm| + |y - sm|: the deflection itself would take the curve at |y - |sm||, which for a
// soil moving the negative way is the sum of the two magnitudes where the pile moves with
// the soil. Nodes without movement keep their deflection.
void relative_to_soil(int n, const NodeVec& sm, NodeVec& yk) {
  for (int k = 1; k <= n + 1; ++k)
    if (sm(k) != 0.0) yk(k) = std::abs(sm(k)) + std::abs(yk(k) - sm(k));
}

// The layout of one row's 2-D pile solution and what it reads throughout: the row g, its
// property t, n segments (N the last node of the arrays, 3 fictitious entries before the
// head), the segment length h, whether the row takes user curves, whether a section is
// nonlinear (moment-curvature) and whether the soil moves.
struct Pile2d {
  Model& m;
  int g, t, n, N;
  double h;
  bool user, mphi, moving;
};

// 1. A straight pile, nothing carried over from an earlier call (the start follows).
void straight_pile(Llp2dScratch& s) {
  for (NodeVec* v : {&s.y, &s.yold, &s.EI, &s.Es, &s.Pax, &s.q, &s.a, &s.b, &s.c, &s.q0, &s.sm,
                     &s.zero, &s.yk, &s.Esp, &s.pr, &s.Fsm, &s.ym, &s.s1m, &s.Espm, &s.prm, &s.Fm,
                     &s.mov, &s.fax, &s.th, &s.M, &s.F, &s.p, &s.sig, &s.rM, &s.rV, &s.vert,
                     &s.hori})
    v->fill(0.0);
  s.ns = 0;
  s.fall.holding = false;
}

// The deflections the curves are handed at the nodes (yk): those of the last solve, relative
// to the soil where it moves.
void curve_deflection(const Pile2d& p, Llp2dScratch& s) {
  for (int k = 1; k <= p.n + 1; ++k) s.yk(k) = s.y(k + 3);
  if (p.moving) relative_to_soil(p.n, s.sm, s.yk);
}

// 4. Starting springs. False when a curve's lookup fails (status set).
bool starting_springs(const Pile2d& p, const CapIterationState& cs, double yt, int& status, Llp2dScratch& s) {
  const int n = p.n;
  if (p.user) {
    // A starting modulus growing with the distance below the head.
    for (int mm = 4; mm <= p.N; ++mm) s.Es(mm) = (mm - 4) * p.h;
    return true;
  }
  // The p-y springs of a straight shape from yt at the head to 0 at the tip; the soil
  // movement loads the pile only from the next update on.
  for (int k = 1; k <= n + 1; ++k) s.yk(k) = yt * (1.0 - double(k - 1) / n);
  if (p.moving) relative_to_soil(n, s.sm, s.yk);
  PYCURVE(p.m, p.t, status, p.g, cs.factors(p.g), s.yk, s.Esp, s.sm, s.zero, s.Fsm, s.pr, &s.kept);
  if (status != 0) return false;
  for (int k = 1; k <= n + 1; ++k) s.Es(k + 3) = s.Esp(k);
  return true;
}

// 5. Axial force of the beam-column terms (along the pile with a distribution of its own,
// else the head force P); 6. elastic rigidity, the fictitious entries taking the head and
// tip sections; 7. the initial secant of every node of a nonlinear section.
void beam_column_terms(const Pile2d& p, double P, const NodeVec& FAX, Llp2dScratch& s) {
  const int n = p.n, N = p.N;
  const bool axdist = p.m.IAXVAR == 1 && p.m.LSNO(p.g) <= 0;
  if (axdist) {
    s.Pax(3) = FAX(4);
    for (int mm = 4; mm <= n + 6; ++mm) s.Pax(mm) = FAX(std::min(mm, N));
  } else {
    for (int mm = 3; mm <= n + 6; ++mm) s.Pax(mm) = P;
  }
  for (int mm = 3; mm <= n + 6; ++mm) {
    const int k = std::clamp(mm - 3, 1, n + 1);
    s.EI(mm) = SECEIZ(p.m, p.g, p.t, p.m.DEPAX(p.g, k));
  }
  if (p.mphi) EIMPHIY(p.m, p.g, P, s.EI, s.y);
}

// New secant springs at the deflections of the last solve (relative to the soil where it
// moves), from the generated curves or from the row's user curves, the springs the
// solution holds at their peak held there (`most`: the curves also give the most they reach,
// for the hold); the soil movement as a load. False when a curve's lookup fails (status set).
bool secant_springs(const Pile2d& p, const CapIterationState& cs, int& status, Llp2dScratch& s, bool most) {
  const int n = p.n;
  curve_deflection(p, s);
  const auto curves = [&] {
    if (p.user) {
      for (int k = 1; k <= n + 1; ++k) s.ym(k + 3) = s.yk(k);
      PYSECANT(p.m, p.g, s.ym, s.Espm, s.s1m, s.zero, s.Fm, s.prm, cs.capuh, cs.factors(p.g));
      for (int k = 1; k <= n + 1; ++k) s.Esp(k) = s.Espm(k + 3);
    } else {
      PYCURVE(p.m, p.t, status, p.g, cs.factors(p.g), s.yk, s.Esp, s.sm, s.zero, s.Fsm, s.pr, &s.kept);
    }
  };
  if (most) {
    peak_hold_clear(n + 1, s.fall);
    PyMostScope hold(s.fall.best);
    curves();
  } else {
    curves();
  }
  if (status != 0) return false;
  peak_hold(n + 1, p.user ? &s.prm(4) : &s.pr(1), &s.Esp(1), s.fall);
  for (int k = 1; k <= n + 1; ++k) {
    s.Es(k + 3) = s.Esp(k);
    if (p.moving) s.q(k + 3) = s.q0(k) + s.sm(k) * s.Esp(k);  // movement as a load
  }
  return true;
}

// The free-field soil movement at the load factor t, by pile node and by entry.
void soil_movement_at(const Pile2d& p, double t, Llp2dScratch& s) {
  pile_soil_movement(p.m, p.g, p.n, t, s.sm, nullptr);
  for (int k = 1; k <= p.n + 1; ++k) s.s1m(k + 3) = s.sm(k);
}

// The start of the solution: in a cap iteration the pile's own shape at the state the
// iteration last took, with its secant springs (and the soil movement's load) at that
// shape, so that the springs pass their peaks in the order the loading takes them; outside
// one the starting springs of a straight pile. False when a curve's lookup fails.
bool start_from(const Pile2d& p, const CapIterationState& cs, double yt, int& status, Llp2dScratch& s) {
  const int len = p.N + 3;
  if (!cs.start || !cs.start->holds(p.g, len)) return starting_springs(p, cs, yt, status, s);
  const double* y0 = cs.start->y_of(p.g);
  for (int mm = 1; mm <= len; ++mm) s.y(mm) = y0[mm - 1];
  if (!cs.hold) return secant_springs(p, cs, status, s, false);
  // The springs before their peak in that shape, at that state's soil movement, are held
  // there while the shape closes (the springs of this state's movement then follow).
  const bool other = p.moving && cs.start->t != cs.tcursm;
  if (other) soil_movement_at(p, cs.start->t, s);
  const bool ok = secant_springs(p, cs, status, s, true);
  if (other) soil_movement_at(p, cs.tcursm, s);
  if (!ok) return false;
  peak_hold_begin(p.n + 1, p.user ? &s.prm(4) : &s.pr(1), s.fall);
  return !other || secant_springs(p, cs, status, s, true);
}

// 8. The solves until the shape closes: the head condition rebuilt before every solve from
// the current head stiffness (a nonlinear section changes it), as in the 3-D solution (the
// plane's slope dy/dx at the head is st, so the head rows take the rotation with the
// opposite sign of the 3-D y plane), the closure test (two successive shapes agree at every
// node within the iteration's pile tolerance; the first solve is never accepted) and new
// secant springs. False when the solution fails (its warning written, or status set).
bool close_shape(const Pile2d& p, const CapIterationState& cs, double P, double yt, double st, int& status,
                 Llp2dScratch& s) {
  Model& m = p.m;
  const int g = p.g, N = p.N;
  const double h = p.h, tol = cs.tolpile;
  int ns = 1;
  for (;;) {
    if (p.mphi && m.IEIPREV == 1) EIMPHIY(m, g, P, s.EI, s.y);
    const bool ok = head_rows(m.CONNECTY(g), h, s.EI(4), m.SPZ(g), yt, -st, s.a, s.b, s.c) &&
                    llp_solve_plane(N, h, s.EI, s.Es, s.Pax, s.q, s.a, s.b, s.c, s.y, s.yold);
    s.ns = ns;
    // A singular system has no deflected shape: the pile solution has failed.
    if (!ok) return fail_llp(m, g, "SINGULAR EQUATIONS OF A LLP");
    if (p.mphi && m.IEIPREV == 0) EIMPHIY(m, g, P, s.EI, s.y);
    if (llp_closed(N, tol, s.y, s.yold) && ns != 1) return true;
    if (!next_solve(m, g, ns)) return false;
    if (!secant_springs(p, cs, status, s, s.fall.holding)) return false;
  }
}

// Slopes, moments (sign of the head moment), shears and soil reactions of the closed shape;
// the head force V and moment M; and what the closure leaves in them (closure_error).
void shape_forces(const Pile2d& p, double& V, double& M, Llp2dScratch& s) {
  const int N = p.N;
  const double h = p.h, h2 = h * h;
  for (int mm = 4; mm <= N + 1; ++mm) {
    s.th(mm) = (s.y(mm + 1) - s.y(mm - 1)) / (2.0 * h);
    s.M(mm) = -s.EI(mm) * (s.y(mm - 1) - 2.0 * s.y(mm) + s.y(mm + 1)) / h2;
  }
  s.M(N) = 0.0;  // the tip carries no moment
  for (int mm = 5; mm <= N; ++mm)
    s.F(mm) = s.Pax(mm) * s.th(mm) - (s.M(mm + 1) - s.M(mm - 1)) / (2.0 * h);
  // Head force: the soil reactions less the loads, both with half weight at the head and
  // at the tip, so that a pile moving with its soil (each node's spring force Es x y equal
  // to its movement load Es x movement) carries none. The soil reaction shown at a node is
  // the spring force of the analysis, Es times the pile's movement relative to the soil
  // (the deflection itself where the soil does not move).
  double sum = 0.0;
  for (int mm = 4; mm <= N; ++mm) {
    const double w = (mm == 4 || mm == N) ? 0.5 : 1.0;
    sum += w * (s.Es(mm) * s.y(mm) - s.q(mm));
    s.p(mm) = s.Es(mm) * (s.y(mm) - s.sm(mm - 3));
  }
  V = h * sum;
  M = s.M(4);
  // The shear at the head is the head's own lateral force; a one-sided difference of the
  // moments there misses the head node's share of the soil reaction.
  s.F(4) = V;
  closure_error(N, h, s.Es, s.y, s.yold, s.cv, s.cm);
}

// Stress and capacity ratios; a section without area or inertia adds no stress.
void stresses_and_ratios(const Pile2d& p, Llp2dScratch& s) {
  Model& m = p.m;
  const int g = p.g, t = p.t;
  constexpr double cap_tiny = double(1.0e-14f);
  for (int mm = 4; mm <= p.N; ++mm) {
    const double x = m.DEPAX(g, mm - 3);
    const double D = SECDIAM(m, g, t, x), iz = SECIZ(m, g, t, x), A = SECAREA(m, g, t, x);
    s.sig(mm) = (iz > 0.0 ? std::abs(s.M(mm)) * D / (2.0 * iz) : 0.0) +
                (A > 0.0 ? std::abs(s.Pax(mm)) / A : 0.0);
    const double mn = SECMN(m, g, t, x), vn = SECVN(m, g, t, x);
    if (mn > cap_tiny && m.RFBEND != 0.0) s.rM(mm) = std::abs(s.M(mm)) / mn / m.RFBEND;
    if (vn > cap_tiny && m.RFSHEAR != 0.0) s.rV(mm) = std::abs(s.F(mm)) / vn / m.RFSHEAR;
  }
}

}  // namespace

bool LLP2D(Model& m, const CapIterationState& cs, int g, double yt, double st, double P, double& V, double& M,
           int& status, double ua, const Mat3& T, const NodeVec& MOV, const NodeVec& FAX, Llp2dScratch& s) {
  V = M = 0.0;
  const auto [t, n, N, h] = pile_layout(m, g);
  Pile2d p{m, g, t, n, N, h, m.IPYUSER == 1 && m.PYSETG(g) > 0, m.NMPHI > 0, false};

  // The row's curve inputs stay as they are until this solution returns.
  PySolution curves(s.kept);

  straight_pile(s);
  // 2. Free-field soil movement along the pile's lateral axis, by pile node.
  p.moving = pile_soil_movement(m, g, n, cs.tcursm, s.sm, nullptr);
  for (int k = 1; k <= n + 1; ++k) s.s1m(k + 3) = s.sm(k);
  // 3. Distributed lateral load.
  if (m.DLNODES(g) != 0) {
    DLOADY(m, t, g, s.q0);
    for (int k = 1; k <= n + 1; ++k) s.q(k + 3) = s.q0(k);
  }
  if (!start_from(p, cs, yt, status, s)) return false;
  beam_column_terms(p, P, FAX, s);
  if (!close_shape(p, cs, P, yt, st, status, s)) return false;
  shape_forces(p, V, M, s);
  stresses_and_ratios(p, s);

  // The answer's springs on the falling part of their curves (the output pass, and the
  // state a load step reached where the cap iteration asks).
  if (m.IOPASS == 1 || cs.fall) {
    curve_deflection(p, s);
    falling_springs(m, g, t, p.user, s.yk, s.sm, s.zero, s.s1m, s.zero, cs.capuh, cs.factors(g), s.fall);
  }
  if (m.IOPASS != 0) llp2d_results(m, g, P, V, ua, T, MOV, FAX, s);
  return true;
}

}  // namespace torva
