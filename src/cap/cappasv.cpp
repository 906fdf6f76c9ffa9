// Passive resistance of an embedded cap as a pressure block of soil against its movement.
#include "cap/cappasv.h"

#include <algorithm>
#include <cmath>

#include "cap/convergence.h"
#include "cap/rowsums.h"
#include "pile/pilestif.h"
#include "soil_py/pycurve.h"
#include "soil_py/smove.h"

namespace torva {

// The part acting on the cap is a trapezoid. W = 10, gsd = -4 and thk = 1 give e = 4 > thk, so f =
// 3 * 10 / 4 = 7.5, e = 1 and R = (10 + 7.5) * 0.5 = 8.75. M sums the rectangle f * e at e / 2 and
// the triangle at e / 3, each lever less a.
void PASVBLOCK(double W, double gsd, double thk, double a, double& R, double& M) {
  R = M = 0.0;
  // The negated test also yields zero for a NaN depth.
  if (!(gsd < -kGroundAtCapLevel)) return;
  double e = std::fabs(gsd), f = 0.0;
  if (e > thk) {
    f = (e - thk) * W / e;
    e = thk;
  }
  R = (W + f) * 0.5 * e;
  M = ((e * 0.5 - a) * f + 0.5 * (W - f) * (e / 3.0 - a)) * e;
}

void PASVLOAD(double R, double M, double uy, double uz, Vec6& F, double band) {
  F.fill(0.0);
  const double s = std::fabs(uy) + std::fabs(uz);
  // s > 0 keeps a zero band at rest out of this branch; F then stays zero.
  if (s >= band && s > 0.0) {
    const double d = std::fabs(uy) / s;
    const double sy = uy >= 0.0 ? 1.0 : -1.0, sz = uz >= 0.0 ? 1.0 : -1.0;
    // uy = 3 and uz = -1 give s = 4 and d = 0.75, so F(2) = -0.75 R and F(3) = +0.25 R, each
    // opposing its own movement.
    F(2) = -sy * R * d;
    F(3) = -sz * R * (1.0 - d);
    F(5) = -sz * M * (1.0 - d);
    F(6) = sy * M * d;
  } else if (band > 0.0) {
    // Partly mobilised: the force above at the band's edge, in proportion to the movement.
    F(2) = -R * uy / band;
    // At s = band this matches the full branch: band = 0.1, uy = 0.05 and uz = 0 give F(2) = -0.5
    // R.
    F(3) = -R * uz / band;
    F(5) = -M * uz / band;
    F(6) = M * uy / band;
  }
}

void passive_soil_movement(const Model& m, double a, double factor, double& sy, double& sz) {
  SMOVEAT(m, a, factor, sy, sz);
}

double passive_level(const Model& m) {
  // With no rows the level is 0.
  if (m.NROW <= 0) return 0.0;
  return m.NDIM == 2 ? m.HEADDEP(m.NROW) : m.CORX(m.NROW);
}

double passive_deflection(const Model& m, double factor, double uy, double uz) {
  double sy = 0.0, sz = 0.0;
  passive_soil_movement(m, passive_level(m), factor, sy, sz);
  // A relative Y movement of 0.04 gives 0.2.
  if (m.NDIM == 2) return std::sqrt(std::fabs(uy - sy));
  return std::sqrt(std::fabs(uy - sy) + std::fabs(uz - sz));
}

double passive_band(const Model& m) { return std::max(tangent_step(m), kNoiseTolerances * m.TOLPILE); }


double rows_cap_pressure(const Model& m) {
  double w = 0.0;
  for (int g = 1; g <= m.NROW; ++g) w += m.PCAPP(g);
  return w / (m.NROW > 0 ? m.NROW : 1);
}

double rows_ground_depth(const Model& m) {
  double gs = 0.0;
  for (int g = 1; g <= m.NROW; ++g) gs += m.GSDEPTH(g);
  return gs / (m.NROW > 0 ? m.NROW : 1);
}

void PASSIVE3D(const Model& m, const CapIterationState& cs, double pcap, Vec6& F, const Vec6& U) {
  const double a = passive_level(m);
  double R = 0.0, M = 0.0;
  PASVBLOCK(pcap, rows_ground_depth(m), m.CAPTHK, a, R, M);
  double sy = 0.0, sz = 0.0;
  passive_soil_movement(m, a, cs.tcursm, sy, sz);
  PASVLOAD(R, M, U(2) - sy, U(3) - sz, F, passive_band(m));
}

CapIterationState state_at(const Model& m, const CapIterationState& cs, double uy, double uz) {
  CapIterationState s = cs;
  s.capuh = passive_block(m) ? passive_deflection(m, cs.tcursm, uy, uz) : 0.0;
  return s;
}

CapIterationState single_state(const Model& m, double uy, double uz) {
  CapIterationState s = state_at(m, {answer_tolerance(m), 0.0, m.TCURSM, &m.PMULT, &m.YMULT}, uy, uz);
  s.start = m.ROWSTART.rows > 0 ? &m.ROWSTART : nullptr;
  return s;
}

void CAPPASV(Model& m, const CapIterationState& cs, Vec6& F, const Vec6& U, int& status, PileWord& word) {
  // The rows at the cap deflection of U itself, so that the force belongs to U alone.
  Vec6 rows;
  // FVEC runs first because its row sum leaves the PCAPP values that rows_cap_pressure averages on
  // the next line.
  FVEC(m, state_at(m, cs, U(2), U(3)), rows, U, status, word);
  PASSIVE3D(m, cs, rows_cap_pressure(m), F, U);
}

void CAPPASV(Model& m, Vec6& F, const Vec6& U, int& status) {
  PileWord word;
  // state_at in the other overload replaces this zero-movement state's deflection with that of U.
  CAPPASV(m, single_state(m, 0.0, 0.0), F, U, status, word);
  put_word(m, word);
}

void CAPPASVK(Model& m, const CapIterationState& cs, Mat6& K, const Vec6& U, int& status, PileWord& word) {
  // Each perturbed V runs a full CAPPASV with its own row sum, so status and word gather the
  // outcome of every evaluation.
  difference_quotients<6>(U, 3, difference_steps(m), CentralDifferences{}, [&](Vec6& F, const Vec6& V) {
    CAPPASV(m, cs, F, V, status, word);
    return true;
  }, K);
}

}  // namespace torva
