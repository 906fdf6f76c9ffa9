// Load factor of the next analysis of a target-deflection point.
#pragma once

#include "model/model.h"

namespace torva {

// What the history of a target point gives for its next analysis.
enum class TargetNext {
  factor,    // FACNXT is the next load factor
  unmoved,   // the load does not move the target's degree of freedom: every displacement of
             // the history lies within the resolution of the others
  flat,      // the two displacements about the target are equal: no factor between them
  reversed,  // the load moves the degree of freedom away from its target: only a load
             // reversed (a factor below 0) would reach it
};

// The next step of a target point and the two entries of the history it was taken from
// (a, b: 0 for a history of fewer than two pairs).
struct TargetStep {
  TargetNext next = TargetNext::factor;
  int a = 0, b = 0;
};

// Sets FACNXT from the history of (displacement, load factor) pairs: 0 for an empty
// history; with one pair DTARG x F1 / D1 (1 when |D1| <= 1e-4); with more pairs the newest
// pair is first moved to its place in ascending order of load factor, and the factor is
// interpolated (or extrapolated) linearly in displacement on the pair of entries around
// DTARG. `resolution` is the smallest change of the target displacement that the analyses
// resolve. No factor is set (FACNXT unchanged) when the displacements of the whole history
// lie within `resolution` of one another (unmoved), when the two bracketing displacements
// are equal (flat), or when the factor found is below 0 (reversed): the history's first
// factor is 0, so a factor below it reverses the load.
TargetStep TGTFACT(Model& m, double resolution);

// The target check of a point of the stiffness estimation after a converged cap analysis
// (ICONV > 0): DCOMP := dcomp, the displacement of the target degree of freedom, against
// DTARG, with the estimation line on the run log for ICONV 1 and 2. False when a further
// target iteration is wanted (outcome line 10 written; the analysis ends without tables);
// true when the point is finished, ICONV then 0 (or left at 1 when the limit was reached).
// A zero target cannot be met in per cent: any movement then counts as missing it.
bool target_check(Model& m, double dcomp);

}  // namespace torva
