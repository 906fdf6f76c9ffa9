// The 3-D laterally loaded pile: two lateral planes on shared secant springs, iterated to closure.
#include "pile/llp3d.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "io/fmt.h"
#include "model/messages.h"
#include "pile/dload.h"
#include "pile/eimphi.h"
#include "pile/istate.h"
#include "pile/loads.h"
#include "pile/node.h"
#include "pile/pysecant.h"
#include "soil/lookups.h"
#include "soil_py/pycurve.h"
#include "soil_py/smove.h"

namespace torva {

namespace {

// Solves after which a solution with soil movement that has not closed averages its springs.
constexpr int kSettleAfter = 100;

// r[i] = sqrt(y[i]^2 + z[i]^2) for i < count: two at a time where the target has packed
// doubles (the square root is correctly rounded either way, so the values are the same).
void resultant(int count, const double* y, const double* z, double* r) {
  int i = 0;
#if defined(__SSE2__)
  for (; i + 2 <= count; i += 2) {
    const __m128d a = _mm_loadu_pd(y + i), b = _mm_loadu_pd(z + i);
    _mm_storeu_pd(r + i, _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(a, a), _mm_mul_pd(b, b))));
  }
#endif
  for (; i < count; ++i) r[i] = std::sqrt(y[i] * y[i] + z[i] * z[i]);
}

// Whether the set-up kept in s serves row g (property t, n segments) as it stands: the
// inputs are compared by value, so a row takes the set-up another row with the same
// inputs left.
bool same_setup(const Model& m, int g, int t, int n, const Llp3dScratch& s) {
  const auto& e = s.setup;
  return e.valid && e.t == t && e.n == n && e.gen == m.PYGEN && m.PYGEN != 0 &&
         same_bits(&e.head, &m.HEADDEP(g), 1) && same_bits(&e.free, &m.FREELEN(g), 1) &&
         same_bits(&e.top, &m.LTOP(1), 1) && same_bits(&e.depn(1), &m.DEPN(g, 1), n + 1) &&
         same_bits(&e.depax(1), &m.DEPAX(g, 1), n + 1);
}

// Keeps the row's inputs with its set-up; `ei`, `es` whether those parts are kept.
void keep_setup(const Model& m, int g, int t, int n, bool ei, bool es, Llp3dScratch& s) {
  auto& e = s.setup;
  e.valid = m.PYGEN != 0;
  e.ei = ei;
  e.es = es;
  e.t = t;
  e.n = n;
  e.gen = m.PYGEN;
  e.head = m.HEADDEP(g);
  e.free = m.FREELEN(g);
  e.top = m.LTOP(1);
  for (int k = 1; k <= n + 1; ++k) {
    e.depn(k) = m.DEPN(g, k);
    e.depax(k) = m.DEPAX(g, k);
  }
  if (ei) {
    e.EIz = s.EIz;
    e.EIy = s.EIy;
  }
  if (es) e.Es = s.Es;
}

// With soil movement the springs act on the pile's movement relative to the soil,
// (y - smy, z - smz), and the p-y curves take the length of that movement. The curves,
// generated or the row's user curves, subtract the magnitude of the soil movement from the
// deflection they are handed, so a node with movement is handed |soil movement| +
// |relative movement|. The difference of the two magnitudes would not do: where the pile
// passes the soil's magnitude in another direction it is near zero while the relative
// movement is not, and the secant modulus of a curve without initial slope (the cube-root
// clays) grows without bound there, so the spring force Es x relative movement exceeds
// the curve's resistance many times; the head forces then jump with the head movement
// across the soil's direction and the shapes cycle without closing. Nodes without
// movement keep their resultant deflection.
void relative_to_soil(int n, Llp3dScratch& s) {
  for (int k = 1; k <= n + 1; ++k) {
    const double sy = s.smy(k), sz = s.smz(k);
    if (sy == 0.0 && sz == 0.0) continue;
    const double dy = s.y(k + 3) - sy, dz = s.z(k + 3) - sz;
    s.ures(k) = std::sqrt(sy * sy + sz * sz) + std::sqrt(dy * dy + dz * dz);
  }
}

// The deflection the p-y curves are handed at every pile node, in ures: the resultant of
// the two planes' deflections, relative to the soil where it moves (relative_to_soil).
void curve_deflection(int n, bool moving, Llp3dScratch& s) {
  resultant(n + 1, s.y.data() + 3, s.z.data() + 3, s.ures.data());
  if (moving) relative_to_soil(n, s);
}

// The solution's node arrays zeroed: a straight pile, nothing carried over from an earlier
// call, and no solve made yet.
void straight_pile(Llp3dScratch& s) {
  for (NodeVec* v : {&s.y, &s.z, &s.yold, &s.zold, &s.EIz, &s.EIy, &s.Es, &s.Pax, &s.qy, &s.qz,
                     &s.qy0, &s.qz0, &s.ay, &s.by, &s.cy, &s.az, &s.bz, &s.cz, &s.smy, &s.smz,
                     &s.ures, &s.Esp, &s.pr, &s.Fsm, &s.um, &s.s1m, &s.s2m, &s.Espm, &s.prm,
                     &s.Fm})
    v->fill(0.0);
  s.ns = 0;
  s.fall.holding = false;
}

// The free-field soil movement at the load factor t, by pile node and by entry (the user
// curves read it there).
void soil_movement_at(Model& m, int g, int n, double t, Llp3dScratch& s) {
  pile_soil_movement(m, g, n, t, s.smy, &s.smz);
  for (int k = 1; k <= n + 1; ++k) {
    s.s1m(k + 3) = s.smy(k);
    s.s2m(k + 3) = s.smz(k);
  }
}

// The row's distributed lateral loads (force per length) at the pile nodes of both planes,
// in the applied loads qy, qz and in the loads alone qy0, qz0 (DLOADY and DLOADZ fill by
// pile node; the p-y input array serves as their buffer and is left zero).
void distributed_loads(const Model& m, int g, int t, int n, Llp3dScratch& s) {
  DLOADY(m, t, g, s.ures);
  for (int k = 1; k <= n + 1; ++k) s.qy0(k + 3) = s.qy(k + 3) = s.ures(k);
  DLOADZ(m, t, g, s.ures);
  for (int k = 1; k <= n + 1; ++k) s.qz0(k + 3) = s.qz(k + 3) = s.ures(k);
  s.ures.fill(0.0);
}

// The initial soil moduli Es at the pile nodes (entries 4..N): generated curves take the
// default modulus of the node's depth times its depth below the ground line, from the
// first node in the soil on (kept with the row's set-up when `same`); user curves their
// secant modulus at zero deflection, relative to the soil movement (capuh: the cap's
// passive deflection they read at cap level; rf the row's group factors). True when a lookup of the default modulus
// wrote a warning.
bool initial_moduli(Model& m, int g, int n, int N, bool user, bool same, double capuh, RowFactors rf,
                    Llp3dScratch& s) {
  bool warned = false;
  if (!user && same && s.setup.es) {
    s.Es = s.setup.Es;
  } else if (!user) {
    bool below = false;
    for (int k = 1; k <= n + 1; ++k) {
      const double dep = m.DEPN(g, k);
      if (!below && m.LTOP(1) <= dep) below = true;
      if (below) s.Es(k + 3) = KDEPDEF(m, dep, &warned) * (dep - m.HEADDEP(g) - m.FREELEN(g));
    }
  } else {
    for (int k = 1; k <= n + 1; ++k) {
      s.s1m(k + 3) = s.smy(k);
      s.s2m(k + 3) = s.smz(k);
    }
    PYSECANT(m, g, s.um, s.Espm, s.s1m, s.s2m, s.Fm, s.prm, capuh, rf);
    for (int mm = 4; mm <= N; ++mm) s.Es(mm) = s.Espm(mm);
  }
  return warned;
}

// The axial force of the beam-column terms at the pile nodes: the head force P, or the
// force along the pile FAX where the row's load-settlement curve is generated and the
// axial force varies along the pile (IAXVAR = 1).
void axial_force(const Model& m, int g, int N, double P, const NodeVec& FAX, Llp3dScratch& s) {
  const bool axdist = m.IAXVAR == 1 && m.LSNO(g) <= 0;
  for (int mm = 4; mm <= N; ++mm) s.Pax(mm) = axdist ? FAX(mm) : P;
}

// The bending stiffness of both planes at the sections' axial coordinates, entries
// 3..n+6: the fictitious entries take the head and tip sections. `kept` takes the elastic
// sections' stiffness kept with the row's set-up.
void section_stiffness(const Model& m, int g, int t, int n, bool kept, Llp3dScratch& s) {
  if (kept) {
    s.EIz = s.setup.EIz;
    s.EIy = s.setup.EIy;
    return;
  }
  for (int mm = 3; mm <= n + 6; ++mm) {
    const int k = std::clamp(mm - 3, 1, n + 1);
    s.EIz(mm) = SECEIZ(m, g, t, m.DEPAX(g, k));
    s.EIy(mm) = SECEIY(m, g, t, m.DEPAX(g, k));
  }
}

// The bending stiffness of both planes from the moment-curvature tables at the current
// deflections and the axial head force P.
void moment_curvature(Model& m, int g, double P, Llp3dScratch& s) {
  EIMPHIY(m, g, P, s.EIz, s.y);
  EIMPHIZ(m, g, P, s.EIy, s.z);
}

// One solve of both planes, the y plane first, from their head conditions: the previous
// shape kept in yold, zold. False when a system is singular. Where the planes share their
// bending stiffness (entries 4..N+1, the ones the recursion reads) and their head rows'
// coefficients b, c (a section symmetric about both axes, the same connection both ways),
// their systems differ only in the loads and the head movements: one elimination serves
// both (llp_solve_planes), with the shapes each plane's own solve gives.
bool solve_planes(const Model& m, int g, int N, double h, double yt, double Sy, double zt, double Sz,
                  Llp3dScratch& s) {
  if (!head_rows(m.CONNECTY(g), h, s.EIz(4), m.SPZ(g), yt, Sy, s.ay, s.by, s.cy) ||
      !head_rows(m.CONNECTZ(g), h, s.EIy(4), m.SPY(g), zt, Sz, s.az, s.bz, s.cz))
    return false;
  if (same_bits(&s.EIz(4), &s.EIy(4), N - 2) && same_bits(&s.by(1), &s.bz(1), 4) && same_bits(&s.cy(1), &s.cz(1), 4))
    return llp_solve_planes(N, h, s.EIz, s.Es, s.Pax, s.qy, s.qz, s.ay, s.az, s.by, s.cy, s.y, s.z, s.yold, s.zold);
  return llp_solve_plane(N, h, s.EIz, s.Es, s.Pax, s.qy, s.ay, s.by, s.cy, s.y, s.yold) &&
         llp_solve_plane(N, h, s.EIy, s.Es, s.Pax, s.qz, s.az, s.bz, s.cz, s.z, s.zold);
}

// The secant springs of the next solve at the resultant deflection of every node (relative
// to the soil where it moves), from the generated curves or from the row's user curves,
// the springs the solution holds at their peak held there (`most`: the curves also give
// the most they reach, for the hold), and with soil movement its load Es x movement on
// both planes. False (status set) when a curve lookup fails. `ns` is the number of the
// next solve; capuh the cap's passive deflection the user curves read at cap level; rf the
// row's group factors.
bool secant_springs(Model& m, int g, int t, int n, bool user, bool moving, int ns, double capuh, RowFactors rf,
                    int& status,
                    Llp3dScratch& s, bool most) {
  curve_deflection(n, moving, s);
  const auto curves = [&] {
    if (!user) {
      PYCURVE(m, t, status, g, rf, s.ures, s.Esp, s.smy, s.smz, s.Fsm, s.pr, &s.kept);
    } else {
      for (int k = 1; k <= n + 1; ++k) s.um(k + 3) = s.ures(k);
      PYSECANT(m, g, s.um, s.Espm, s.s1m, s.s2m, s.Fm, s.prm, capuh, rf);
      for (int k = 1; k <= n + 1; ++k) s.Esp(k) = s.Espm(k + 3);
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
  peak_hold(n + 1, user ? &s.prm(4) : &s.pr(1), &s.Esp(1), s.fall);
  // With soil movement the secant springs of a node moving with the soil swing between
  // the initial modulus and a soft one, and the shapes can cycle without closing: a
  // solution that has not closed in kSettleAfter solves takes the mean of the old and
  // the new springs from then on, which settles the cycle on the same closed shape.
  const bool settle = moving && ns > kSettleAfter;
  for (int k = 1; k <= n + 1; ++k) {
    if (settle) s.Esp(k) = 0.5 * (s.Es(k + 3) + s.Esp(k));
    if (moving) {  // the soil movement loads the pile as Es x movement
      s.qy(k + 3) = s.smy(k) * s.Esp(k) + s.qy0(k + 3);
      s.qz(k + 3) = s.smz(k) * s.Esp(k) + s.qz0(k + 3);
    }
    s.Es(k + 3) = s.Esp(k);
  }
  return true;
}

// Head values of the closed shape: the soil reactions less the loads, summed over the
// pile, and the head moments from the curvature. Reactions and loads take the same
// weights (half at the head and at the tip), so that a pile moving with its soil, where
// each node's spring force Es x y equals its movement load Es x movement, carries no
// head shear.
void head_values(int N, double h, const Llp3dScratch& s, double& Vy, double& Vz, double& My, double& Mz) {
  double sy = 0.0, sz = 0.0;
  for (int mm = 4; mm <= N; ++mm) {
    const double w = (mm == 4 || mm == N) ? 0.5 : 1.0;
    sy += w * (s.Es(mm) * s.y(mm) - s.qy(mm));
    sz += w * (s.Es(mm) * s.z(mm) - s.qz(mm));
  }
  const double h2 = h * h;
  Vy = h * sy;
  Vz = h * sz;
  My = -s.EIz(4) * (s.y(3) - 2.0 * s.y(4) + s.y(5)) / h2;
  Mz = -s.EIy(4) * (s.z(3) - 2.0 * s.z(4) + s.z(5)) / h2;
}

}  // namespace

namespace {

// The pentadiagonal recursion of llp_solve_plane for K planes that share the bending
// stiffness, the springs, the axial force and the head rows' coefficients b, c (entries
// 1..4): their pivots and the coefficients b, c of every row (be, ga, kept in the first
// plane's arrays) are one, each plane only its coefficients a (al[k]) and its shape y[k].
// The same operations in the same order as one plane alone, so each plane's shape is the
// one a solve of it alone gives, to the bit.
template <int K>
bool solve_recursion(int N, double h, const double* EI, const double* Es, const double* Pax,
                     const double* const (&q)[K], double* const (&al)[K], double* be, double* ga,
                     double* const (&y)[K], double* const (&yold)[K]) {
  const double h2 = h * h, h4 = h2 * h2;

  // Forward elimination of the node equations m = 5..N, the finite-difference form of
  // (EI y'')'' + Pax y'' + Es y = q; each row leaves y(m) in terms of y(m+1), y(m+2).
  double a2[K], a1[K];
  for (int k = 0; k < K; ++k) a2[k] = al[k][2], a1[k] = al[k][3];  // coefficients of entries m - 2, m - 1
  double b2 = be[2], g2 = ga[2];
  double b1 = be[3], g1 = ga[3];
  for (int i = 4; i < N; ++i) {  // i = m - 1
    const double eim = EI[i - 1], ei = EI[i], eip = EI[i + 1];
    const double ph2 = Pax[i] * h2;
    const double ca = eim;
    const double cb = -2.0 * eim - 2.0 * ei + ph2;
    const double cc = eim + 4.0 * ei + eip + Es[i] * h4 - 2.0 * ph2;
    const double cd = -2.0 * ei - 2.0 * eip + ph2;
    const double ce = eip;
    const double E = cb + ca * b2;
    const double D = cc + ca * g2 + E * b1;
    if (D == 0.0 || !std::isfinite(D)) return false;
    const double r = 1.0 / D;
    const double bn = -(cd + E * g1) * r;
    const double gn = -ce * r;
    for (int k = 0; k < K; ++k) {
      const double an = (q[k][i] * h4 - ca * a2[k] - E * a1[k]) * r;
      al[k][i] = an;
      a2[k] = a1[k];
      a1[k] = an;
    }
    be[i] = bn;
    ga[i] = gn;
    b2 = b1, g2 = g1;
    b1 = bn, g1 = gn;
  }

  // Tip: zero moment and zero shear (with the axial-load term) at N give y(N+1), y(N+2).
  // y(N), y(N-1), y(N-2) as c0 + c1 y(N+1) + c2 y(N+2):
  const int n0 = N - 1, n1 = N - 2, n2 = N - 3;  // 0-based N, N-1, N-2
  const double c1N = be[n0], c2N = ga[n0];
  const double c1N1 = be[n1] * c1N + ga[n1], c2N1 = be[n1] * c2N;
  const double c1N2 = be[n2] * c1N1 + ga[n2] * c1N, c2N2 = be[n2] * c2N1 + ga[n2] * c2N;
  const double eiN = EI[n0], pN = Pax[n0] * h2;
  const double A11 = c1N1 - 2.0 * c1N + 1.0;
  const double A12 = c2N1 - 2.0 * c2N;
  const double A21 = eiN * (-2.0 + 2.0 * c1N1 - c1N2) + pN * (1.0 - c1N1);
  const double A22 = eiN * (1.0 + 2.0 * c2N1 - c2N2) - pN * c2N1;
  const double det = A11 * A22 - A12 * A21;
  if (det == 0.0 || !std::isfinite(det)) return false;

  for (int k = 0; k < K; ++k) {
    const double c0N = al[k][n0];
    const double c0N1 = al[k][n1] + be[n1] * c0N;
    const double c0N2 = al[k][n2] + be[n2] * c0N1 + ga[n2] * c0N;
    const double r1 = -(c0N1 - 2.0 * c0N);
    const double r2 = -(eiN * (2.0 * c0N1 - c0N2) - pN * c0N1);
    const double u1 = (r1 * A22 - A12 * r2) / det;
    const double u2 = (A11 * r2 - A21 * r1) / det;

    // Keep the previous shape, then back-substitute from the tip to the top.
    double* yk = y[k];
    std::copy(yk + 3, yk + N, yold[k] + 3);
    yk[N] = u1;
    yk[N + 1] = u2;
    yk[N + 2] = 0.0;
    for (int i = N - 1; i >= 0; --i) yk[i] = al[k][i] + be[i] * yk[i + 1] + ga[i] * yk[i + 2];
  }
  return true;
}

}  // namespace

bool llp_solve_plane(int N, double h, const NodeVec& EIv, const NodeVec& Esv, const NodeVec& Paxv,
                     const NodeVec& qv, NodeVec& av, NodeVec& bv, NodeVec& cv, NodeVec& yv,
                     NodeVec& yoldv) {
  // 0-based views: entry m lives at [m - 1].
  return solve_recursion<1>(N, h, EIv.data(), Esv.data(), Paxv.data(), {qv.data()}, {av.data()}, bv.data(),
                            cv.data(), {yv.data()}, {yoldv.data()});
}

bool llp_solve_planes(int N, double h, const NodeVec& EI, const NodeVec& Es, const NodeVec& Pax,
                      const NodeVec& qy, const NodeVec& qz, NodeVec& ay, NodeVec& az, NodeVec& b, NodeVec& c,
                      NodeVec& y, NodeVec& z, NodeVec& yold, NodeVec& zold) {
  return solve_recursion<2>(N, h, EI.data(), Es.data(), Pax.data(), {qy.data(), qz.data()}, {ay.data(), az.data()},
                            b.data(), c.data(), {y.data(), z.data()}, {yold.data(), zold.data()});
}

// Head rows (entries 1..4) of a plane: the head deflection is prescribed; the fictitious
// node above the head follows from the connection. False when the rotational-spring
// condition is degenerate (no bending stiffness and no spring at the head).
bool head_rows(int code, double h, double EI4, double K, double yt, double S, NodeVec& a,
               NodeVec& b, NodeVec& c) {
  a(1) = a(2) = b(1) = b(2) = c(1) = c(2) = 0.0;
  a(4) = yt;
  b(4) = c(4) = 0.0;
  b(3) = 0.0;
  if (code == 1) {  // pinned: zero curvature at the head
    a(3) = 2.0 * yt;
    c(3) = -1.0;
  } else if (code == 2) {  // fixed: the head slope follows the given rotation
    a(3) = 2.0 * h * S;
    c(3) = 1.0;
  } else {  // rotational spring: moment = K x (rotation + slope)
    const double den = 2.0 * EI4 + h * K;
    if (den == 0.0 || !std::isfinite(den)) return false;
    a(3) = (2.0 * h * h * K * S + 4.0 * EI4 * yt) / den;
    c(3) = (h * K - 2.0 * EI4) / den;
  }
  return true;
}

// A failed pile solution: the warning on the results report and the run log, and the
// pile state 1 (the load step fails).
bool llp_closed(int N, double tol, const NodeVec& y, const NodeVec& yold) {
  for (int mm = 4; mm <= N; ++mm)
    if (!(std::abs(yold(mm) - y(mm)) < tol)) return false;  // a NaN never closes
  return true;
}

void closure_error(int N, double h, const NodeVec& Es, const NodeVec& y, const NodeVec& yold, double& v,
                   double& mo) {
  double sv = 0.0, sm = 0.0;
  for (int mm = 4; mm <= N; ++mm) {
    const double w = (mm == 4 || mm == N) ? 0.5 : 1.0;
    const double f = w * Es(mm) * (y(mm) - yold(mm));
    sv += f;
    sm += f * (mm - 4);
  }
  v = h * std::abs(sv);
  mo = h * h * std::abs(sm);
}

bool next_solve(Model& m, int g, int& ns) {
  if (++ns <= m.MAXITLLP) return true;
  std::string l = "NO CLOSURE OF THE LATERALLY LOADED PILE SOLUTION AFTER ";
  put_I(l, m.MAXITLLP, 5);
  l += "  ITERATIONS (MAXITLLP)";
  return fail_llp(m, g, l);
}

bool pile_soil_movement(Model& m, int g, int n, double factor, NodeVec& smy, NodeVec* smz) {
  if (m.NSMPT <= 0) return false;
  SMOVEPILE(m, g);
  SMOVEY(m, g, factor, smy.span());
  if (smz) SMOVEZ(m, g, factor, smz->span());
  bool moving = false;
  for (int k = 1; k <= n + 1 && !moving; ++k) moving = smy(k) != 0.0 || (smz && (*smz)(k) != 0.0);
  return moving;
}

bool fail_llp(Model& m, int g, const std::string& text) {
  std::string l = "     ** WARNING **  " + text;
  put_X(l, 10);
  l += "PILE ROW";
  put_I(l, g, 5);
  emit(m, TO_REPORT | TO_RUNLOG, "");
  emit(m, TO_REPORT | TO_RUNLOG, "");
  emit(m, TO_REPORT | TO_RUNLOG, l);
  raise_istate(m, 1);
  return false;
}

bool LLP3D(Model& m, const CapIterationState& cs, int g, double yt, double Sy, double zt, double Sz, double P,
           double Tq, double& Vy, double& Vz, double& My, double& Mz, int& status, const double u[6],
           const double QT[36], const NodeVec& MOV, const NodeVec& FAX, Llp3dScratch& s) {
  Vy = Vz = My = Mz = 0.0;
  const auto [t, n, N, h] = pile_layout(m, g);
  const bool user = m.IPYUSER == 1 && m.PYSETG(g) > 0;
  const bool mphi = m.NMPHI > 0;

  // The row's curve inputs stay as they are until this solution returns.
  PySolution curves(s.kept);

  // Set-up: the arrays cleared, the soil movement and the distributed loads at its nodes, the
  // starting shape and springs, the axial force and the bending stiffness.
  straight_pile(s);
  const bool moving = pile_soil_movement(m, g, n, cs.tcursm, s.smy, &s.smz);
  if (m.DLNODES(g) != 0) distributed_loads(m, g, t, n, s);
  const bool same = same_setup(m, g, t, n, s);
  // In a cap iteration the pile starts from its own shape at the state the iteration last
  // took, on the secant springs of that shape, so that its springs pass their peaks in the
  // order the loading takes them; outside one from the initial moduli of a straight pile.
  const bool from_shape = cs.start && cs.start->holds(g, N + 3);
  const bool other = from_shape && cs.hold && moving && cs.start->t != cs.tcursm;
  bool warned = false;
  if (from_shape) {
    const double *y0 = cs.start->y_of(g), *z0 = cs.start->z_of(g);
    for (int mm = 1; mm <= N + 3; ++mm) {
      s.y(mm) = y0[mm - 1];
      s.z(mm) = z0[mm - 1];
    }
    for (int k = 1; k <= n + 1; ++k) {
      s.s1m(k + 3) = s.smy(k);
      s.s2m(k + 3) = s.smz(k);
    }
    // The springs before their peak in that shape, at that state's soil movement, are held
    // there while the shape closes (below, from the springs of the same shape at this
    // state's movement).
    if (other) {
      soil_movement_at(m, g, n, cs.start->t, s);
      const bool ok = secant_springs(m, g, t, n, user, moving, 1, cs.capuh, cs.factors(g), status, s, true);
      soil_movement_at(m, g, n, cs.tcursm, s);
      if (!ok) return false;
      peak_hold_begin(n + 1, user ? &s.prm(4) : &s.pr(1), s.fall);
    }
  } else {
    warned = initial_moduli(m, g, n, N, user, same, cs.capuh, cs.factors(g), s);
  }
  axial_force(m, g, N, P, FAX, s);
  section_stiffness(m, g, t, n, !mphi && same && s.setup.ei, s);
  if (!same) keep_setup(m, g, t, n, !mphi, !user && !warned && !from_shape, s);
  if (mphi) moment_curvature(m, g, P, s);
  if (from_shape && !secant_springs(m, g, t, n, user, moving, 1, cs.capuh, cs.factors(g), status, s, true))
    return false;
  if (from_shape && cs.hold && !other) peak_hold_begin(n + 1, user ? &s.prm(4) : &s.pr(1), s.fall);

  // Solves of both planes on the springs of the last shape until two successive shapes
  // agree at every node (at least two solves).
  const double tol = cs.tolpile;
  int ns = 1;
  for (;;) {
    if (mphi && m.IEIPREV == 1) moment_curvature(m, g, P, s);
    const bool ok = solve_planes(m, g, N, h, yt, Sy, zt, Sz, s);
    s.ns = ns;
    ++s.solves;
    // A singular system has no deflected shape: the pile solution has failed.
    if (!ok) return fail_llp(m, g, "SINGULAR EQUATIONS OF A LLP");
    if (mphi && m.IEIPREV == 0) moment_curvature(m, g, P, s);
    if (llp_closed(N, tol, s.y, s.yold) && llp_closed(N, tol, s.z, s.zold) && ns != 1) break;
    if (!next_solve(m, g, ns)) return false;
    if (!secant_springs(m, g, t, n, user, moving, ns, cs.capuh, cs.factors(g), status, s, s.fall.holding))
      return false;
  }

  head_values(N, h, s, Vy, Vz, My, Mz);
  closure_error(N, h, s.Es, s.y, s.yold, s.cv_y, s.cm_y);
  closure_error(N, h, s.Es, s.z, s.zold, s.cv_z, s.cm_z);

  // The answer's springs on the falling part of their curves (the output pass, and the
  // state a load step reached where the cap iteration asks).
  if (m.IOPASS == 1 || cs.fall) {
    curve_deflection(n, moving, s);
    falling_springs(m, g, t, user, s.ures, s.smy, s.smz, s.s1m, s.s2m, cs.capuh, cs.factors(g), s.fall);
  }
  if (m.IOPASS != 0) LLP3DRES(m, g, P, Tq, Vy, Vz, My, Mz, u, QT, MOV, FAX, s);
  return true;
}

}  // namespace torva
