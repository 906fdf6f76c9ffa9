// Load-factor stepping with halved retries, and the retry after a failed attempt, shared by
// the 2-D and 3-D cap analyses.
#include "cap/loadstep.h"

#include <algorithm>
#include <cmath>

#include "cap/capreport.h"
#include "stiffness/tgtfact.h"

namespace torva {

namespace {

// Load factors within this distance of the full load are the full load: ten steps of 0.1
// must end at exactly 1.0, not at 0.9999999999999999 with a near-zero step after it.
constexpr double FULL_LOAD_TOL = 1.0e-9;

}  // namespace

LoadStepper::LoadStepper(double facinc) : TCUR(facinc), DTCUR(facinc), TCONV(0.0), first_(facinc) {
  if (std::fabs(TCUR - 1.0) <= FULL_LOAD_TOL) TCUR = 1.0;
}

bool LoadStepper::accept() {
  TCONV = TCUR;
  failed_ = 0;
  below_ = 0;
  if (TCONV >= 1.0 - FULL_LOAD_TOL) {
    TCONV = 1.0;
    return true;
  }
  DTCUR = std::min(DTCUR, first_);  // a step taken across a factor grows no larger
  if (DTCUR < first_ && ++converged_ >= kGrowAfter) {
    DTCUR = std::min(2.0 * DTCUR, first_);
    converged_ = 0;
  }
  TCUR = TCONV + DTCUR;
  if (TCUR > 1.0 - FULL_LOAD_TOL) TCUR = 1.0;
  return false;
}

bool LoadStepper::fail(double facmin) {
  const double failed = TCUR;
  converged_ = 0;
  ++failed_;
  DTCUR *= 0.5;
  if (DTCUR < facmin) return true;
  TCUR = 0.5 * (TCONV + failed);
  return false;
}

void LoadStepper::cut() {
  converged_ = 0;
  DTCUR = 0.5 * (TCUR - TCONV);
  TCUR = TCONV + DTCUR;
}

bool attempt_failed(Model& m, LoadStepper& s, int& kstep, const FailedAttempt& a) {
  const int attempts = s.attempts();
  // Below FACMIN every failed attempt halves on, as one marked `below`.
  const bool below = (a.below || s.DTCUR < m.FACMIN) && s.failed_below(m.FACMIN) < kBelowFacminAttempts;
  if (s.fail(a.singular || a.cut || below ? m.FACMIN * kSingularStepReach : m.FACMIN) || a.last) {
    // A target point's trial that stops short is a step of its search, not a failure of
    // the model: the search's own lines say what it does next.
    if (!a.singular && !target_trial(m))
      no_convergence_warning(m, a.iterations, a.limit, attempts, s.TCONV, a.tcur, a.words);
    return true;
  }
  --kstep;
  return false;
}

}  // namespace torva
