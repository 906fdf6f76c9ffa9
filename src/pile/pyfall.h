// Springs on the falling part of their p-y curve. Where a curve's resistance falls past a
// peak (vuggy limestone past 0.0024 D, silt past ym, stiff clay with free water, cyclic soft
// clay, user curves), one head movement can leave a pile in more than one closed shape, and
// the cap more than one state in balance: the answer then depends on the load path (the
// load steps, the shape the pile solutions start from). The output pass marks such answers.
#pragma once

#include "model/model.h"
#include "soil_py/pycurve.h"

namespace torva {

// Working storage of the check, one per pile-solution scratch.
struct FallScratch {
  NodeArr Es, psm, p, best;  // by pile node k
  NodeVec ym, Esm, Fm, pm;   // by solution entry m (user p-y curves)
  // The springs a pile solution holds at their peak (peak_hold), by pile node k: 1 held.
  NodeArr held;
  bool holding = false;  // the solution holds springs at their peak
};

// A pile solution that starts from its shape at a state the cap analysis took follows the
// loading from that state: a spring that had not passed its peak there is held at the most
// its curve gives up to its deflection (the curve with its fall cut off), so that a trial
// state of the cap iteration, or a trial shape of the pile solution, that overshoots the
// peak does not break it. Where a state in balance on held springs has some past their
// peak, the loading has carried them past it: the cap analysis then starts the pile
// solutions from that state's shapes, where those springs no longer count as before their
// peak and take their falling curves. Entries by pile node k; p the springs' resistances,
// as the curves give them under a PyMostScope on fs.best, which gives the most of the
// curves (entries not written: 0, the curve not falling there).
void peak_hold_begin(int n1, const double* p, FallScratch& fs);
// The most of the curves cleared before an evaluation under the PyMostScope (they write no
// entry for a node on its initial rise).
void peak_hold_clear(int n1, FallScratch& fs);
// The held springs' secants Es raised to the most their curves give. Nothing when the
// solution holds none.
void peak_hold(int n1, const double* p, double* Es, FallScratch& fs);

// Checks the springs of row g (pile property t) in the closed shape whose deflections, as
// the curves are handed them, are yk (by pile node k: with soil movement the movement's
// magnitude plus the length of the pile's movement relative to the soil). A node is on the
// falling part when its resistance there is below the most its curve gives at a smaller
// deflection (by more than a millionth): the curve as the analysis reads it, with the row's
// multipliers and the factors along depth, interpolated between the depths of user curves,
// however far past its peak the node lies. A curve that cannot fall (one that only rises)
// and a node deflecting less than the pile-head tangent's step mark nothing. The curves are
// evaluated once without the row's kept constants, what the evaluation stores of the row
// (its cap-level reaction, its resistance integrals) is restored, and the lines it raises
// are dropped. Writes the row's entries of FALLSPR; rows of the pile-group only (not the
// cap's own soil). smy, smz (by k) and s1, s2 (by entry m) are the movement as the pile
// solution hands it to the generated and to the user curves; capuh the cap's passive
// deflection the user curves read at cap level and rf the row's group factors (as the pile
// solution hands them).
void falling_springs(Model& m, int g, int t, bool user, const NodeArr& yk, const NodeArr& smy,
                     const NodeArr& smz, const NodeVec& s1, const NodeVec& s2, double capuh,
                     RowFactors rf, FallScratch& fs);

}  // namespace torva
