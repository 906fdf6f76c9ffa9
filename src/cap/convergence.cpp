// The end of a cap iteration and the equilibrium band.
#include "cap/convergence.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "soil_py/smove.h"

namespace torva {

void relative_errors(CapNorms& n) {
  n.ErrDsp = n.TotDsp == 0.0 ? n.IncDsp : n.IncDsp / n.TotDsp;
  n.ErrRot = n.TotRot == 0.0 ? n.IncRot : n.IncRot / n.TotRot;
}

bool movement_settled(const Model& m, const CapNorms& n, int kiter, double floor, double late_floor,
                      const CapNoise& noise) {
  const auto small = [&](double inc, double tot) {
    return inc <= floor || tot <= floor || (kiter > kLateIterations && (inc <= late_floor || tot <= late_floor));
  };
  // A part whose total is zero within the noise band of the pile closures (the rotation of
  // a single pile carried by a moving soil) has no total of its own to measure its
  // increment against: it is measured against the other part's total, the rotation through
  // the lever.
  const bool cd = m.TOLCAP >= n.ErrDsp || small(n.IncDsp, n.TotDsp) ||
                  (n.TotDsp <= noise.dsp && n.IncDsp <= m.TOLCAP * noise.L * n.TotRot) ||
                  (m.IALTTOL == 1 && n.MaxDsp <= m.TOLCAPD);
  const bool cr = m.TOLCAP >= n.ErrRot || small(n.IncRot, n.TotRot) ||
                  (n.TotRot <= noise.rot && noise.L * n.IncRot <= m.TOLCAP * n.TotDsp) ||
                  (m.IALTTOL == 1 && n.MaxRot <= m.TOLCAPR);
  return cd && cr;
}

CapNoise cap_noise(const Model& m, bool three_d, double tol) {
  CapNoise c;
  double L = unit_length(m);
  for (int g = 1; g <= m.NROW; ++g)
    L = std::max(L, three_d ? std::hypot(m.CORY(g), m.CORZ(g)) : std::fabs(m.CORY(g)));
  c.L = L;
  c.dsp = kNoiseTolerances * tol;
  c.rot = c.dsp / L;
  return c;
}

double closure_share(const double* closure, const EquilibriumBand& b, int ndof, int nt, const double* wider) {
  double share = std::numeric_limits<double>::infinity();
  for (int i = 0; i < ndof; ++i) {
    const double allowed = kFine * band_limit(b, i, nt, nullptr, wider);
    if (closure[i] > 0.0)
      share = std::min(share, allowed / closure[i]);
    else if (!(closure[i] == 0.0))
      share = 0.0;  // not a number
  }
  return share;
}

bool closures_fine(const double* closure, const EquilibriumBand& b, int ndof, int nt, const double* wider) {
  return closure_share(closure, b, ndof, nt, wider) >= 1.0;
}

double finer_tolerance(double tol, double share) {
  const double f = std::clamp(share / kFinerMargin, 1.0 / kFinerMost, 1.0 / kFinerLeast);
  return round_down_tolerance(tol * f);
}

bool closures_can_refine(double tol, double tolpile, double mov) {
  const double floor = std::max(kToleranceFloor * tolpile, kRoundOffFloor * mov);
  return kRefineReach * tol >= floor;
}

double round_down_tolerance(double t) {
  if (!(t > 0.0)) return t;
  const double decade = std::pow(10.0, std::floor(std::log10(t)));
  for (double mantissa : {5.0, 2.5, 1.0})
    if (mantissa * decade <= t) return mantissa * decade;
  return 0.5 * decade;  // log10's round-off put t just below its decade
}

void ResidualWatch::start(double phi) {
  count_ = 1;
  best_[0] = phi;
}

void ResidualWatch::note(double phi) {
  // best_[k % (kPatience + 1)]: the best residual up to the k-th noted one.
  const double best = std::min(phi, best_[(count_ - 1) % (kPatience + 1)]);
  best_[count_ % (kPatience + 1)] = best;
  ++count_;
}

bool ResidualWatch::stalled() const {
  if (count_ <= kPatience) return false;
  const double now = best_[(count_ - 1) % (kPatience + 1)];
  const double before = best_[count_ % (kPatience + 1)];  // kPatience residuals earlier
  return !(now < kFall * before);
}

AttemptEnd attempt_end(const Judgement& j) {
  const bool stuck = j.stalled || j.no_descent;
  const bool finer = !j.fine && j.can_refine;
  // The answer's closures must be fine for its band: once its state lies in the band they
  // close finer at once, not after the state has settled with them as they are.
  if (j.within && j.answer && finer) return AttemptEnd::kFinerPiles;
  if (j.tight && j.settled) return AttemptEnd::kSettled;
  if (j.within && stuck) return AttemptEnd::kClosureFloor;
  if (j.within && !j.answer) return AttemptEnd::kStepInBand;
  if (j.creeping && !j.within) return AttemptEnd::kCreeping;
  if (stuck) {
    // Where the analysis found another cause (the springs change with the state), finer
    // closures do not free the attempt: it ends, and the step is retried at half its increment.
    if (finer && !j.cause) return AttemptEnd::kFinerPiles;
    return j.no_descent ? AttemptEnd::kNoDescent : AttemptEnd::kStalled;
  }
  if (j.kiter > j.maxit) return AttemptEnd::kIterationLimit;
  return AttemptEnd::kGoOn;
}

const char* converged_words(AttemptEnd e) {
  switch (e) {
    case AttemptEnd::kSettled: return "THE MOVEMENT HAS SETTLED WITHIN THE EQUILIBRIUM BAND";
    case AttemptEnd::kClosureFloor: return "THE RESIDUAL CAN FALL NO FURTHER WITHIN THE EQUILIBRIUM BAND";
    case AttemptEnd::kStepInBand: return "A STEP BELOW THE FULL LOAD IS WITHIN THE EQUILIBRIUM BAND";
    default: return nullptr;
  }
}

const char* end_words(AttemptEnd e) {
  switch (e) {
    case AttemptEnd::kStalled: return "THE RESIDUAL HAS STOPPED FALLING OUTSIDE THE EQUILIBRIUM BAND";
    case AttemptEnd::kNoDescent: return "NO STEP LOWERS THE RESIDUAL OUTSIDE THE EQUILIBRIUM BAND";
    case AttemptEnd::kCreeping: return "THE STEPS TAKEN CREEP OUTSIDE THE EQUILIBRIUM BAND";
    case AttemptEnd::kIterationLimit: return "THE ITERATION LIMIT (MAXITFND) IS REACHED";
    case AttemptEnd::kPilesOpen: return "A PILE SOLUTION DID NOT CLOSE";
    case AttemptEnd::kSingular: return "THE TANGENT IS SINGULAR";
    default: return nullptr;
  }
}

double pile_movement_scale(const Model& m, double factor, const double* D, int ndof, int nt, double lever) {
  double t = 0.0, r = 0.0;
  for (int i = 0; i < ndof; ++i) (i < nt ? t : r) += D[i] * D[i];
  double sm = 0.0;
  for (int i = 1; i <= m.NSMPT; ++i)
    sm = std::max(sm, m.NDIM == 2 ? std::fabs(movement_y(m, i, factor))
                                  : std::hypot(movement_y(m, i, factor), movement_z(m, i, factor)));
  return std::sqrt(t) + lever * std::sqrt(r) + sm;
}

double scaled_residual(const double* res, int ndof, int nt, double lever) {
  double s = 0.0;
  for (int i = 0; i < ndof; ++i) {
    const double r = i < nt ? res[i] : res[i] / lever;
    s += r * r;
  }
  return std::sqrt(s);
}

double balance_force_scale(const Model& m, const double* load, const double* rest, int ndof, int nt,
                           double lever) {
  const auto largest = [&](const double* v) {
    double f = 0.0;
    for (int i = 0; i < ndof; ++i) f = std::max(f, std::fabs(v[i]) / (i < nt ? 1.0 : lever));
    return f;
  };
  double f = largest(load);
  if (f == 0.0 && rest) f = largest(rest);
  if (f == 0.0) f = unit_force(m);
  return f;
}

EquilibriumBand equilibrium_band(const Model& m, const double* load, double f, int ndof, int nt,
                                 double lever) {
  double mapp = 0.0;
  for (int i = nt; i < ndof; ++i) mapp = std::max(mapp, std::fabs(load[i]));
  return band_of(m.TOLCAP, f, mapp, lever);
}

double band_limit(const EquilibriumBand& b, int i, int nt, const double* rows, const double* wider) {
  return band_limit(b, i >= nt, rows ? rows[i] : 0.0, wider ? wider[i] : 0.0);
}

double alternative_movement(const Model& m, double lever) {
  return m.IALTTOL == 1 ? std::fabs(m.TOLCAPD) + std::fabs(m.TOLCAPR) * lever : 0.0;
}

void alternative_widening(const Model& m, double factor, const double* rows, const double* D, int ndof, int nt,
                          const CapNoise& noise, double* wider) {
  std::fill(wider, wider + ndof, 0.0);
  if (m.IALTTOL != 1) return;
  const double e = alternative_movement(m, noise.L);
  const double d = std::max(pile_movement_scale(m, factor, D, ndof, nt, noise.L), noise.dsp);
  for (int i = 0; i < ndof; ++i) wider[i] = rows[i] / d * e;
}

bool within_band(const double* res, const double* rows, const EquilibriumBand& b, int ndof, int nt,
                 double* over, const double* wider) {
  BandCheck check(b);
  for (int i = 0; i < ndof; ++i) check.take(res[i], i >= nt, rows ? rows[i] : 0.0, wider ? wider[i] : 0.0);
  if (over) {
    over[0] = check.over[0];
    over[1] = check.over[1];
  }
  return check.within();
}

}  // namespace torva
