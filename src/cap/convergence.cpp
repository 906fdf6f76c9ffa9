// The convergence tests of the cap iterations and the equilibrium band.
#include "cap/convergence.h"

#include <algorithm>
#include <cmath>

#include "soil_py/smove.h"

namespace torva {

namespace {

// The ordinary tests of cap_converged, displacements (cd) and rotations (cr) apart.
void converged_parts(const Model& m, const CapNorms& n, int kiter, double floor, double late_floor,
                     const CapNoise& noise, bool& cd, bool& cr) {
  const auto small = [&](double inc, double tot) {
    return inc <= floor || tot <= floor || (kiter > 40 && (inc <= late_floor || tot <= late_floor));
  };
  // A part whose total is zero within the noise band of the pile closures (the rotation of
  // a single pile carried by a moving soil) has no total of its own to measure its
  // increment against: it is measured against the other part's total, the rotation through
  // the lever.
  cd = m.TOLCAP >= n.ErrDsp || small(n.IncDsp, n.TotDsp) ||
       (n.TotDsp <= noise.dsp && n.IncDsp <= m.TOLCAP * noise.L * n.TotRot) ||
       (m.IALTTOL == 1 && n.MaxDsp <= m.TOLCAPD);
  cr = m.TOLCAP >= n.ErrRot || small(n.IncRot, n.TotRot) ||
       (n.TotRot <= noise.rot && noise.L * n.IncRot <= m.TOLCAP * n.TotDsp) ||
       (m.IALTTOL == 1 && n.MaxRot <= m.TOLCAPR);
}

}  // namespace

bool cap_converged(const Model& m, const CapNorms& n, int kiter, double floor, double late_floor,
                   const CapNoise& noise) {
  bool cd = false, cr = false;
  converged_parts(m, n, kiter, floor, late_floor, noise, cd, cr);
  return cd && cr;
}

CapNoise cap_noise(const Model& m, bool three_d) {
  CapNoise c;
  double L = m.IUNITS == 2 ? 0.3048 : 12.0;
  for (int g = 1; g <= m.NROW; ++g)
    L = std::max(L, three_d ? std::hypot(m.CORY(g), m.CORZ(g)) : std::fabs(m.CORY(g)));
  c.L = L;
  c.dsp = 10.0 * pile_tolerance(m);
  c.rot = c.dsp / L;
  return c;
}

bool cap_stalled(const Model& m, const CapNorms& n, const CapNorms& prev, int kiter, double floor,
                 double late_floor, const CapNoise& noise) {
  bool cd = false, cr = false;
  converged_parts(m, n, kiter, floor, late_floor, noise, cd, cr);
  // Jitter neither shrinks nor grows: an increment larger than the one before is still on
  // its way (a cap that moves less than the noise band, held at rest by part of its
  // passive resistance, takes increments within the band from the start).
  const auto stalled = [](double inc, double last, double band) {
    return inc <= band && inc > 0.5 * last && inc <= last;
  };
  const bool sd = stalled(n.IncDsp, prev.IncDsp, noise.dsp);
  const bool sr = stalled(n.IncRot, prev.IncRot, noise.rot);
  return (cd || sd) && (cr || sr) && !(cd && cr);
}

bool cap_in_noise(const Model& m, const CapNorms& n, const CapNorms& prev, int kiter, double floor,
                  double late_floor, const CapNoise& noise) {
  bool cd = false, cr = false;
  converged_parts(m, n, kiter, floor, late_floor, noise, cd, cr);
  // An iteration with an increment a quarter of the previous one or less is converging.
  const bool converging = n.IncDsp < 0.25 * prev.IncDsp || n.IncRot < 0.25 * prev.IncRot;
  return (cd || n.IncDsp <= noise.dsp) && (cr || n.IncRot <= noise.rot) && !converging;
}

double pile_movement_scale(const Model& m, const double* D, int ndof, int nt, double lever) {
  double t = 0.0, r = 0.0;
  for (int i = 0; i < ndof; ++i) (i < nt ? t : r) += D[i] * D[i];
  double sm = 0.0;
  for (int i = 1; i <= m.NSMPT; ++i)
    sm = std::max(sm, m.NDIM == 2 ? std::fabs(movement_y(m, i)) : std::hypot(movement_y(m, i), movement_z(m, i)));
  return std::sqrt(t) + lever * std::sqrt(r) + sm;
}

bool cap_in_equilibrium(const Model& m, const double* res, const double* load, const double* push,
                        const double* rows, const double* closure, const double* D, int ndof, int nt,
                        const CapNoise& noise) {
  const double disp = pile_movement_scale(m, D, ndof, nt, noise.L);
  // The force and the moment scales of the state: the largest force (moment) applied or
  // carried by the rows with the cap's own reaction, the moments at least the forces times
  // the lever. The round-off of the sums, a fraction kRoundOff of the largest of these and
  // of the step's first unbalanced force (moments over the lever), is accepted whatever
  // loads are zero: a moment alone, or a soil movement alone, whose piles at rest in the
  // moving soil carry nothing.
  constexpr double kRoundOff = 1.0e-10;
  double fmax = 0.0, mmax = 0.0, first = 0.0;
  for (int i = 0; i < ndof; ++i) {
    double& top = i < nt ? fmax : mmax;
    top = std::max({top, std::fabs(load[i]), rows[i]});
    first = std::max(first, std::fabs(push[i]) / (i < nt ? 1.0 : noise.L));
  }
  mmax = std::max(mmax, fmax * noise.L);
  const double round = kRoundOff * std::max({fmax, mmax / noise.L, first});
  // The movement error the pile closures leave (the noise band), and with the alternative
  // tolerances the movements they accept, through the rows' secant stiffness.
  double e = noise.dsp;
  if (m.IALTTOL == 1) e += std::fabs(m.TOLCAPD) + std::fabs(m.TOLCAPR) * noise.L;
  const double d = std::max(disp, noise.dsp);
  for (int i = 0; i < ndof; ++i) {
    const double tol =
        m.TOLCAP * (i < nt ? fmax : mmax) + rows[i] / d * e + (closure ? closure[i] : 0.0) +
        round * (i < nt ? 1.0 : noise.L);
    if (!(std::fabs(res[i]) <= tol)) return false;
  }
  return true;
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
  if (f == 0.0) f = m.IUNITS == 2 ? 4.448222e-3 : 1.0;
  return f;
}

EquilibriumBand equilibrium_band(const Model& m, const double* load, double f, int ndof, int nt,
                                 double lever) {
  double mapp = 0.0;
  for (int i = nt; i < ndof; ++i) mapp = std::max(mapp, std::fabs(load[i]));
  return {m.TOLCAP * f, m.TOLCAP * std::max(mapp, f * lever)};
}

bool within_band(const double* res, const double* rows, const EquilibriumBand& b, int ndof, int nt,
                 double* over, const double* wider) {
  constexpr double kRoundOff = 1.0e-10;
  bool in = true;
  double of = 0.0, om = 0.0;
  for (int i = 0; i < ndof; ++i) {
    const double a = std::fabs(res[i]);
    const double lim =
        (i < nt ? b.force : b.moment) + (rows ? kRoundOff * rows[i] : 0.0) + (wider ? wider[i] : 0.0);
    if (!(a <= lim)) in = false;
    (i < nt ? of : om) = std::max(i < nt ? of : om, a);
  }
  if (over) {
    over[0] = of;
    over[1] = om;
  }
  return in;
}

}  // namespace torva
