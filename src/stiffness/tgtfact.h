// Load factor of the next analysis of a target-deflection point.
#pragma once

#include <cmath>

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
  beyond,    // (the sequence's) the analyses near the target lie beyond the capacity of the
             // piles: none of them is an answer
};

// The next step of a target point and the two entries of the history it was taken from
// (a, b: 0 for a history of fewer than two pairs).
struct TargetStep {
  TargetNext next = TargetNext::factor;
  int a = 0, b = 0;
  bool narrowed = false;  // the factor was halved back towards the ceiling (see TGTFACT)
};

// What the search of a target point carries from one analysis to the next besides its
// history: the smallest load factor at which an analysis of the point lay beyond the
// capacity of the piles (no solution, or piles at the end of their axial or torsion curves;
// the target lies below it), and the end of the bracket about the target that the last
// step kept, with the weight of its miss, and the newest pair's miss at that step.
struct TargetSearch {
  double ceiling = HUGE_VAL;
  double kept = NAN;    // load factor of the end kept by the last step (NaN: none)
  double weight = 1.0;  // the weight of that end's miss in the interpolation
  double miss = NAN;    // the miss of the newest pair at the last step
};

// Sets FACNXT from the history of (displacement, load factor) pairs: 0 for an empty
// history; with one pair DTARG x F1 / D1 (1, the point's level, when F1 is 0 or D1 lies
// within `resolution` of 0); with more pairs the newest pair is first moved to its place
// in ascending order of load factor, and the factor is interpolated (or extrapolated)
// linearly in displacement on the pair of entries around DTARG. `resolution` is the
// smallest change of the target displacement that the analyses resolve. No factor is set
// (FACNXT unchanged) when the displacements of the whole history lie within `resolution`
// of one another (unmoved), when the two bracketing displacements are equal (flat), or when
// the factor found is below 0 (reversed): the history's first factor is 0, so a factor
// below it reverses the load.
// Within a bracket (two entries whose displacements lie on either side of DTARG) the
// interpolation is a false position kept from creeping (the Anderson-Bjorck rule of the
// Illinois family): when a step keeps the same end as the step before it, the miss of that
// end is scaled by the share by which the newest miss shrank against the one before it
// (halved when it did not shrink), so that a curved load-displacement path cannot hold one
// end for ever while the other creeps towards the target.
// A factor found at or above `search.ceiling` is replaced by the middle of the bracket
// between the largest factor of the history below the ceiling and the ceiling, so that an
// analysis without an answer narrows the search instead of ending it.
TargetStep TGTFACT(Model& m, double resolution, TargetSearch& search);
inline TargetStep TGTFACT(Model& m, double resolution, double ceiling = HUGE_VAL) {
  TargetSearch search;
  search.ceiling = ceiling;
  return TGTFACT(m, resolution, search);
}

// The target check of a point of the stiffness estimation after a converged cap analysis
// (ICONV > 0): DCOMP := dcomp, the displacement of the target degree of freedom, against
// DTARG, with the estimation line on the run log for ICONV 1 and 2. False when a trial
// misses its target by more than TGTTOL % (outcome line 10 written; the analysis ends
// without tables): also the last trial the point may take (ICONV 1), after which the
// sequence names the point's failure. True when the point is finished, ICONV then 0: a load
// level (ICONV 3), or a trial within its tolerance.
// A zero target cannot be met in per cent: any movement then counts as missing it.
// Only a trial that is an answer comes here: at its full load, in balance and with every
// pile within its curves (point_not_taken otherwise).
bool target_check(Model& m, double dcomp);

// ICONV of an analysis of a point of the stiffness estimation that is not an answer: a
// target trial beyond the capacity of the piles or out of balance, whose factor bounds the
// search (the sequence narrows it), or a point at the end of its iterations or at a load
// level that the piles do not carry (the sequence names the failure).
inline constexpr int ICONV_BEYOND = -2;

// A trial of the target iteration (ICONV 1 or 2 while the stiffness estimation runs; never
// a flexibility level): its answer is the point's only when the target check takes it.
inline bool target_trial(const Model& m) {
  return m.IESTON == 1 && m.MODSTF != 2 && (m.ICONV == 1 || m.ICONV == 2);
}

// An analysis of an estimation point (ICONV 1 to 3) whose state is not the point's answer:
// piles at the end of their axial or torsion curves (`curves`: outcome line 11 on the case
// list), or a trial that reached part of its load or is out of balance (its outcome line
// written). ICONV := ICONV_BEYOND; no tables.
void point_not_taken(Model& m, bool curves);

}  // namespace torva
