// The equilibrium band: how far a state's residual may stand from zero for the state to be
// taken as balancing its load. One rule serves the rigid caps (at TOLCAP) and the plate cap
// (at its own tolerance): a force is in balance within tol f, a moment within tol times the
// larger of the largest moment applied and f times the lever, f being the force scale of the
// load (the largest load applied, a moment over the lever); each freedom's limit adds the
// round-off of the sums that formed its residual (kRoundOff of the magnitudes summed) and a
// widening where the caller gives one.
#pragma once

#include <algorithm>
#include <cmath>

namespace torva {

struct Model;

struct EquilibriumBand {
  double force = 0.0, moment = 0.0;
};

// The relative round-off of a sum of forces: its limit widens by this share of the
// magnitudes summed.
inline constexpr double kRoundOff = 1.0e-10;

// The floors of a settled cap movement (movement_settled), the same for the 3-D and the 2-D
// cap, in the model's length unit and in radians: a Newton increment or a step's total
// below kSettledFloor is round-off of the displacements summed (a part at rest), whose
// relative error means nothing; after a long attempt (kLateIterations) an increment or a
// total below kLateSettledFloor, far below what the pile closures resolve (ten pile
// tolerances, the noise band), settles too. Single-precision literals, as the iteration
// has always taken them.
inline constexpr double kSettledFloor = double(1.0e-12f);
inline constexpr double kLateSettledFloor = double(1.0e-8f);

// The band at tolerance `tol` of a load of force scale f (at least the unit force) whose
// largest applied moment is `mapp`, on a structure of lever `lever`.
inline EquilibriumBand band_of(double tol, double f, double mapp, double lever) {
  return {tol * f, tol * (mapp > f * lever ? mapp : f * lever)};
}

// The limit of one freedom of the band: its force or moment, with the round-off of the
// magnitudes `summed` and the widening `wider` added.
inline double band_limit(const EquilibriumBand& b, bool moment, double summed, double wider) {
  return (moment ? b.moment : b.force) + kRoundOff * summed + wider;
}

// The check of a residual against a band, freedom by freedom: each freedom's residual (a
// force or a moment) taken with its limit (band_limit: the round-off of the magnitudes
// summed into it and a widening), the state in the band where every one lies within its
// limit (a NaN does not); `over` holds the largest force and the largest moment out of
// balance. The rigid caps (within_band) and the plate cap take their residuals through it.
class BandCheck {
 public:
  explicit BandCheck(const EquilibriumBand& b) : b_(b) {}
  // Takes the residual `res` of one freedom (a moment when `moment`), with the magnitudes
  // `summed` into it and the widening `wider` of its limit.
  void take(double res, bool moment, double summed, double wider) {
    const double a = std::fabs(res);
    if (!(a <= band_limit(b_, moment, summed, wider))) in_ = false;
    over[moment ? 1 : 0] = std::max(over[moment ? 1 : 0], a);
  }
  // Whether every freedom taken lies within its limit.
  bool within() const { return in_; }

  double over[2] = {0.0, 0.0};  // the largest force and moment taken

 private:
  EquilibriumBand b_;
  bool in_ = true;
};

// The force scale of a state with no load and no force at its restraints: one pound
// (4.448E-3 kN with SI units).
double unit_force(const Model& m);
// One foot in the model's length unit (12 in, or 0.3048 m with SI units): the least lever of
// a pile group, so that a moment's band is not taken over a lever of nothing.
double unit_length(const Model& m);

}  // namespace torva
