// The state a cap iteration holds between its evaluations, in one object the iteration owns
// and passes down: what the pile solutions of the rows read besides a row's head movement
// (the pile tolerance, the passive deflection, the soil movement's load factor, the group
// factors). What an evaluation returns besides its forces (its pile-state word and warning
// counts, PileWord) is the state's (CapState, src/cap), not the model's.
#pragma once

#include "model/model.h"
#include "model/pileshapes.h"

namespace torva {

// What every pile solution of one evaluation of the cap reads besides its row's head
// movement: the tolerance its shape closes to (the case's TOLPILE, or finer once a state of
// the analysis needed its closures finer), the passive deflection of the cap movement
// evaluated (the cap's deflection at which user p-y curves give the cap-level pressure of
// an embedded cap's passive block; 0 without one), and the load factor of the soil
// movement (that of the load step under way). The iteration's own, never the model's: an
// evaluation takes it by const reference and writes nothing of it; the row sums take it at
// the passive deflection of the movement they evaluate (state_at, src/cap), so that every
// value it holds belongs to that movement or to the iteration, never to the evaluation
// before. The group factors (p- and y-multipliers of each row) are those of the movement
// evaluated: a 3-D cap whose factors follow its movement computes them into its own tables
// and points here at them; elsewhere they are the model's. Three doubles and three pointers:
// passed to the per-pile solution without a copy of any table.
struct CapIterationState {
  double tolpile = 0.0;
  double capuh = 0.0;
  double tcursm = 0.0;
  const Arr1<double, MAXROWP>* pmult = nullptr;
  const Arr1<double, MAXROWP>* ymult = nullptr;
  // The piles' shapes of the last converged step of the cap iteration: each pile solution
  // starts from its row's, so that its springs pass their peaks in the order the loading
  // takes them. None outside a cap iteration: a solution then starts from its straight pile.
  const PileShapes* start = nullptr;
  // Whether each pile solution marks its springs on the falling part of their curves
  // (FALLSPR), as the output pass does: a cap iteration asks it of the state a load step
  // reached, to see which springs the step carried across their peak.
  bool fall = false;
  // Whether the pile solutions that start from a shape hold its springs before their peak
  // at the most their curves give (peak_hold).
  bool hold = true;
  // The group factors of row g at this state.
  RowFactors factors(int g) const { return {(*pmult)(g), (*ymult)(g)}; }
};

// The state of a pile solution outside a cap iteration (the plate's pile springs, a single
// look at one row): the case's pile tolerance, the model's cap deflection, the load
// factor of the soil movement and the group factors the model holds (those of the last
// answer reported).
inline CapIterationState model_state(const Model& m) {
  return {m.TOLPILE, m.CAPUH, m.TCURSM, &m.PMULT, &m.YMULT};
}

}  // namespace torva
