// The state a cap iteration holds between its evaluations, in one object the iteration owns
// and passes down: what the pile solutions of the rows read besides a row's head movement.
#pragma once

namespace torva {

// What every pile solution of one evaluation of the cap reads besides its row's head
// movement: the tolerance its shape closes to (the case's TOLPILE, or finer once a state of
// the analysis needed its closures finer: the iteration's own, never the model's), and the
// passive deflection of the cap movement evaluated (the cap's deflection at which user p-y
// curves give the cap-level pressure of an embedded cap's passive block; 0 without one).
// An evaluation takes it by const reference and writes nothing of it; the row sums set the
// passive deflection of the movement they evaluate (at_movement, src/cap), so that every
// value it holds belongs to that movement or to the iteration, never to the evaluation
// before. Two doubles: passed to the per-pile solution without a copy of any table.
struct CapIterationState {
  double tolpile = 0.0;
  double capuh = 0.0;
};

}  // namespace torva
