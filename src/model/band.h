// The equilibrium band: how far a state's residual may stand from zero for the state to be
// taken as balancing its load. One rule serves the rigid caps (at TOLCAP) and the plate cap
// (at its own tolerance): a force is in balance within tol f, a moment within tol times the
// larger of the largest moment applied and f times the lever, f being the force scale of the
// load (the largest load applied, a moment over the lever); each freedom's limit adds the
// round-off of the sums that formed its residual (kRoundOff of the magnitudes summed) and a
// widening where the caller gives one.
#pragma once

namespace torva {

struct Model;

struct EquilibriumBand {
  double force = 0.0, moment = 0.0;
};

// The relative round-off of a sum of forces: its limit widens by this share of the
// magnitudes summed.
inline constexpr double kRoundOff = 1.0e-10;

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

// The force scale of a state with no load and no force at its restraints: one pound
// (4.448E-3 kN with SI units).
double unit_force(const Model& m);
// One foot in the model's length unit (12 in, or 0.3048 m with SI units): the least lever of
// a pile group, so that a moment's band is not taken over a lever of nothing.
double unit_length(const Model& m);

}  // namespace torva
