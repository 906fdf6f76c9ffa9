// Load-factor stepping shared by the 2-D and 3-D cap analyses: the stepper, the retry (or
// the end) after a failed attempt, and the loop of the load steps. The soil movement at the
// step's load factor (the iteration's CapIterationState) is read where the pile solutions
// take it, in soil_py/smove.h.
#pragma once

#include <algorithm>

#include "cap/capreport.h"
#include "cap/capstate.h"
#include "model/model.h"

namespace torva {

// Load-factor stepping of the cap analyses: steps of the first factor up to exactly the
// full load; after a failed attempt a retry halfway between the last converged factor and
// the one that failed, with half the increment, until the increment falls below the minimum
// factor. A halved increment doubles again after kGrowAfter steps in a row converge with it,
// up to the first factor: one hard state does not leave the rest of the load to steps a
// fraction of the size asked for. Factors within 1e-9 of the full load are the full load, so
// rounding never leaves a near-zero last step.
struct LoadStepper {
  static constexpr int kGrowAfter = 2;
  double TCUR, DTCUR, TCONV;
  explicit LoadStepper(double facinc);
  // After a converged step; true when the full load has been reached.
  bool accept();
  // After a failed attempt; true when the increment fell below facmin (steps exhausted).
  bool fail(double facmin);
  // After a converged step taken back (it carried springs across their peak, see
  // CapFrame::path_cut): the same step again in two halves from the last converged factor;
  // no failure counted.
  void cut();
  // The next factor no further than t, a factor the steps must reach exactly.
  void stop_at(double t) { TCUR = std::min(TCUR, t); }
  // The step to t from the last converged factor again, whole, after its halves failed
  // (CapFrame::take_whole); no failure counted.
  void retake(double t) {
    converged_ = 0;
    failed_ = 0;
    below_ = 0;
    DTCUR = t - TCONV;
    TCUR = t;
  }
  // The attempts made of the load step after TCONV (1 while the first runs).
  int attempts() const { return failed_ + 1; }
  // Counts a failed attempt of the load step whose increment lies below facmin; returns how
  // many the step has had.
  int failed_below(double facmin) { return DTCUR < facmin ? ++below_ : below_; }

 private:
  double first_;    // the first factor, which a halved increment grows back to
  int converged_ = 0;  // steps converged in a row with the increment as it is
  int failed_ = 0;     // attempts failed since the last converged step
  int below_ = 0;      // of them, those with an increment below the minimum factor
};

// The attempt that failed: its iterations, the limit, the load factor it tried and the words
// of how it ended (null where the analysis has its own warning of it).
struct FailedAttempt {
  int iterations, limit;
  double tcur;
  const char* words;
  bool singular = false;  // it ended on a singular tangent
  bool cut = false;       // its step is part of a step cut (CapFrame::path_cut)
  bool below = false;     // it stalled or found no descent where smaller steps may go on
                          // (see kSingularStepReach)
  bool last = false;      // the step taken across the factor it failed at failed or jumped:
                          // no retry (CapFrame::step_across)
};

// How far below the minimum factor FACMIN the increment of a step halves after an attempt
// that ended on a singular tangent: where piles pass the ends of their axial curves they
// carry no more, and the load path turns at a knee that the steps of the rest of it step
// over; a smaller step reaches the state in balance past it. A hundredth of FACMIN: at most
// seven halvings more than the others get, after which the steps double back. The same
// reach serves an attempt whose residual stopped falling or found no step that lowers it,
// where the analysis found no cause that smaller steps cannot free (the estimated group
// factors turning) and the step is no trial of a target search: about a knee
// or on falling curves the load path can need steps below FACMIN (an overloaded 2 x 2 group
// in sand reaches 15.62 % in steps of 0.0039 where 0.0156 stalls; a soil movement over vuggy
// limestone completes at FACINC 0.1 through steps of 0.0016), and the outcome is then the
// foundation's, not that of the minimum factor.
inline constexpr double kSingularStepReach = 0.01;
// How many attempts of one load step with an increment below FACMIN may fail, where they
// did not end on a singular tangent, before the analysis ends: past the capacity every
// halving fails again at a factor a little nearer the last converged one, and each costs
// an attempt of pile solutions that do not close. Four reach a sixteenth of the first
// increment below FACMIN, as far as the steps about a knee or on falling curves have
// needed (the vuggy limestone above converges at the third, a single pipe on user curves
// that fall above a rising one at the fourth); the overloaded group in sand ends at 15.62 %
// after four where seven found nothing more.
inline constexpr int kBelowFacminAttempts = 4;

// Two load factors this close are one factor: the sums of the steps round.
inline constexpr double kSameFactor = 1.0e-9;
// The band within which a load step that carries springs across their peaks must give the
// answer of its two halves to stand (CapFrame::path_agrees): a thousandth of the cap's
// movement, so that the answer after the few such steps of a loading stays within a
// two-hundredth of the path's.
inline constexpr double kPathBand = 1.0e-3;
// How much faster than the step before (cap movement per unit load factor) a load step cut
// may have moved the cap and still be taken whole where its halves fail (CapFrame::take_whole):
// faster, it jumped to another branch, past a state beyond which the path has none in balance.
inline constexpr double kPathJump = 10.0;
// The most times the iteration of one step goes on from a state whose held springs passed
// their peak (CapFrame::peaks_passed).
inline constexpr int kPeakPasses = 8;

// After a failed attempt of a load step: the retry of the stepper (the step number
// taken back), or, with the increments exhausted, the end of the analysis with its warning
// (none after a singular tangent, which has its own): the iterations of the attempt that
// failed last, how many attempts the step had and how the last ended. After a singular
// tangent, within a step cut where it carried springs across their peaks, or after an attempt
// marked `below` or made with an increment below the minimum, the increment halves down to
// kSingularStepReach of the minimum, the last two for kBelowFacminAttempts failed attempts
// below the minimum in a load step. True when the analysis ends.
bool attempt_failed(Model& m, LoadStepper& s, int& kstep, const FailedAttempt& a);

// The load steps of a cap analysis (the frame F, capframe.h): each step's attempts until one
// converges (the step is kept and the next factor set) or the increments are exhausted,
// up to the full load. False when an evaluation ended the analysis.
template <class F>
bool run_load_steps(F& f) {
  Model& m = f.m;
  m.RUNLOG.nl().line("     GLOBAL ITERATIONS");
  m.RUNLOG.flush();
  bool done = false;
  while (!done && f.stepper.TCUR <= 1.0) {
    ++f.KSTEP;
    step_line(m, f.KSTEP, f.stepper.TCUR, f.stepper.DTCUR);
    f.start_step();
    const Go g = f.attempt();
    if (g == Go::kEnded) return false;
    done = g == Go::kConverged ? f.step_converged() : f.step_failed();
    f.self().after_step();
  }
  return true;
}

}  // namespace torva
