// Estimated unit side friction and tip resistance where the soil profile gives none.
#include "axial/defsidtip.h"

#include "axial/siderules.h"

#include <algorithm>
#include <cmath>

#include "model/model.h"
#include "soil/lookups.h"

namespace torva {

using namespace siderules;

// For a profile value at or above kGiven the matching flag is 0 and the estimates stay 0;
// otherwise driven and drilled values are estimated from the soil at X.
void DEFSIDTIP(Model& m, int code, double X, int& hasSide, double& fDriven, double& fDrilled,
               int& hasTip, double& qDriven, double& qDrilled, int& status) {
  const int units = m.IUNITS;
  // Side friction (without layers the lookup fails with its status).
  const double f0 = SIDEFRIC(m, X, status);
  if (status != 0) return;
  // Depth is measured from the top of layer 1.
  double z = X - m.LTOP(1);  // depth below the ground surface
  fDriven = fDrilled = 0.0;
  if (f0 >= kGiven) {
    hasSide = 0;
  } else {
    hasSide = 1;
    const double gam = GAMAVG(m, X, status);
    if (status != 0) return;
    const double phi = PHIDEP(m, X, status);
    if (status != 0) return;
    if (z < kGiven) z = 1.0;
    const double c = COHESION(m, X, status);
    if (status != 0) return;
    // The same vertical stress serves both stress arguments of the side rule.
    const double sigv = gam * z;
    const double alpha = adhesion(c, sigv, units);
    const double beta = beta_factor(z, units);
    fDriven = side_by_code(code, true, c, phi, alpha, beta, sigv, sigv, f0);
    fDrilled = side_by_code(code, false, c, phi, alpha, beta, sigv, sigv, f0);
  }

  // Tip resistance.
  hasTip = 0;
  qDriven = qDrilled = 0.0;
  const double q0 = TIPRES(m, X, status);
  if (q0 >= kGiven) return;
  const double c = COHESION(m, X, status);
  const double phi = PHIDEP(m, X, status);
  int k = code;
  // This is the same cohesive override as the tip curve: cohesion above 0.1 with an angle below
  // 1e-4 rad.
  if (c > double(0.1f) && phi < double(1.0e-4f)) k = kCohesiveTipCriterion;
  const SoilClass soil = criterion(k).soil;
  if (tip_from_cohesion(soil)) {
    qDriven = qDrilled = 9.0 * c;
  } else if (tip_from_friction(soil)) {
    if (status != 0) return;
    const double gam = GAMAVG(m, X, status);
    if (status != 0) return;
    const double nq = bearing_nq(double(57.296f) * phi);
    qDriven = nq * gam * z;
    // When drilled_sand_tip returns false, the drilled value copies the driven one.
    if (!drilled_sand_tip(phi, units, qDrilled)) qDrilled = qDriven;
    if (soil == SoilClass::Silt) {
      qDriven += 9.0 * c;
      qDrilled += 9.0 * c;
    }
  }  // elastic subgrade: no tip resistance
  // Set also for the elastic-subgrade case, whose resistances stay 0.
  hasTip = 1;
}

}  // namespace torva
