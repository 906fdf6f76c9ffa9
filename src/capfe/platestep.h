// The pseudo-time stepping of the plate program.
#pragma once

#include "capfe/platerun.h"

namespace torva {

// Steps the plate from TCUR to TEND: each step's Newton iterations (element vectors, loads,
// the frontal solution) until its increments settle and its state balances its loads
// within the band, a converged step's results written and the next one started from its
// state; a step that does not converge in MAXITER iterations is halved, and the stepping
// ends with a warning when its increment falls below DTMIN. The lines the piles raise at
// trial states not taken are counted, not listed.
void plate_stepping(PlateRun& r);

}  // namespace torva
