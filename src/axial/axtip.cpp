// The tip q-w curve of a pile row: tip soil, tip capacity and curve shape.
#include "axial/axtip.h"

#include <cmath>
#include <string>

#include "axial/axdist.h"
#include "axial/siderules.h"
#include "input/freeread.h"
#include "input/units.h"
#include "model/criteria.h"
#include "model/messages.h"
#include "model/model.h"
#include "soil/lookups.h"
#include "soil_py/defaults.h"

namespace torva {

// The tip coordinate is the head depth plus the pile length, projected onto the vertical by the
// cosine of the row's batter only when IBATTER is 1. For example, a head at 2 with a length of 20
// and no batter gives 22.
double AXTIPX(const Model& m, int g, int t) {
  const double L = m.PILELEN(t);
  return m.HEADDEP(g) + (m.IBATTER == 1 ? L * std::cos(m.BATTER(g)) : L);
}

// Returns the code of the first layer whose bottom lies strictly below x, so a point exactly on a
// layer bottom takes the next layer's code. Below the last layer it returns the last layer's code,
// and 0 when there are no layers.
int AXCODEAT(const Model& m, double x) {
  for (int L = 1; L <= m.NLAYER; ++L)
    if (m.LBOT(L) > x) return m.LTYPE(L);
  return m.NLAYER >= 1 ? m.LTYPE(m.NLAYER) : 0;
}

// Writes a blank line, the warning banner and the message indented by five spaces, each to both
// the report and the run log.
void AXWARN(Model& m, const char* message) {
  emit(m, TO_REPORT | TO_RUNLOG, "");
  emit(m, TO_REPORT | TO_RUNLOG, "                             **** WARNING ****");
  emit(m, TO_REPORT | TO_RUNLOG, std::string("     ") + message);
}

// Explains the status for the row only for the depth-lookup statuses, a zero E50 or a zero
// cohesion; any other status returns without output.
void AXROWNOTE(Model& m, int g, int t, int status) {
  const bool beyond = status >= ST_DEPGAMMA && status <= ST_DEPBPHI;
  const bool e50 = status == ST_LSE50 || status == ST_TRE50;
  const bool capacity = status == ST_LSCOHES || status == ST_TRCOHES;
  if (!beyond && !e50 && !capacity) return;
  auto at = [&](double x) { return depth_text(m, TOFT(m, x)); };
  const double xt = AXTIPX(m, g, t);
  const int n = m.NLAYER;
  // The tip layer follows the same strict rule as AXCODEAT and falls back to the last layer when
  // the tip lies below all of them.
  int layer = n;
  for (int L = 1; L <= n; ++L)
    if (m.LBOT(L) > xt) {
      layer = L;
      break;
    }
  std::string what, check;
  if (beyond && n < 1) {
    what = "NO SOIL LAYER IS GIVEN:";
    check = "GIVE THE SOIL LAYERS, OR THE ROW USER CURVES";
  } else if (beyond) {
    what = "THE SOIL LAYERS END AT X = " + at(m.LBOT(n)) + " (BOTTOM OF LAYER " + std::to_string(n) +
           "), ABOVE THE TIP:";
    check = "EXTEND THE LAST LAYER BELOW THE PILE TIPS, OR CHECK THE HEAD DEPTH AND THE PILE LENGTH";
  } else {
    what = "THE TIP LIES IN LAYER " + std::to_string(layer) + ", WHOSE " +
           (e50 ? "E50 IS ZERO THERE:" : "COHESION IS ZERO THERE AND NO TIP RESISTANCE IS GIVEN:");
    check = std::string(e50 ? "GIVE THE LAYER AN E50" : "GIVE THE LAYER A COHESION OR A TIP RESISTANCE") +
            ", OR THE ROW A USER CURVE";
  }
  const unsigned to = TO_REPORT | TO_RUNLOG;
  emit(m, to, "     PILE ROW " + std::to_string(g) + ": HEAD AT X = " + at(m.HEADDEP(g)) +
                  ", TIP AT X = " + at(xt));
  emit(m, to, "     " + what);
  emit(m, to, "     " + check);
}

// The bearing side uses the bottom area of the last section. The soil code at the tip comes from
// AXCODEAT, and the last section's diameter becomes Dl.
void AXTIPQW(Model& m, int g, int t, bool pullout, bool lsRules, int& status, AXWORK& w) {
  const int ns = m.NSECT(t);
  const double xt = AXTIPX(m, g, t);
  // The pull-out side's tip area is 1e-4 in2 (its metric equal in SI units), so that one
  // foundation gives one curve in either unit system.
  const double in = m.IUNITS == 2 ? double(0.0254f) : 1.0;
  const double A = pullout ? double(1e-4f) * in * in : m.SAREAB(t, ns);
  AXTIPAT(m, g, t, xt, AXCODEAT(m, xt), A, m.SDIAM(t, ns), lsRules, status, w);
}

// Each failed lookup returns with the status set, before anything is written to w.
void AXTIPAT(Model& m, int g, int t, double xt, int code, double A, double Dl, bool lsRules,
             int& status, AXWORK& w) {
  const int kind = m.PILEKIND(t);
  const double zt = xt - m.HEADDEP(g) - m.FREELEN(g);  // tip depth below the row's ground
  int k = code;
  double E50 = E50DEP(m, xt);
  const double c = COHESION(m, xt, status);
  if (status != 0) return;
  // A non-positive profile E50 is replaced by a default derived from the cohesion and the soil
  // code.
  if (E50 <= 0.0) DEFE50(c, E50, k, m.IUNITS);
  // The profile tip resistance times the area starts K; a result below 1e-10 counts as none, and K
  // is then estimated from the rules below.
  double K = TIPRES(m, xt, status) * A;
  if (status != 0) return;
  const double phi = PHIDEP(m, xt, status);
  if (status != 0) return;
  if (c > double(0.1f) && phi < double(1e-4f)) k = kCohesiveTipCriterion;
  // The friction angle at the tip sets both Nq and the exponent of the driven sand curve.
  const double phiDeg = double(57.296f) * phi;
  const double small = double(1e-10f);
  const Criterion& cr = criterion(k);
  const SoilClass soil = cr.soil;
  if (siderules::tip_from_cohesion(soil)) {
    // For example, c = 2 and A = 1 give K = 18.
    if (K < small) K = 9.0 * c * A;
  } else if (!lsRules || siderules::tip_from_friction(soil)) {
    const double gam = GAMAVG(m, xt, status);
    if (status != 0) return;
    if (K < small) {
      if (kind != DRILLED) {
        K = siderules::bearing_nq(phiDeg) * gam * zt * A;
      } else {
        double q = 0.0;
        // In the generic unit system the drilled shaft keeps its value above 30 degrees.
        if (siderules::drilled_sand_tip(phi, m.IUNITS, q)) K = phi < double(0.5236f) ? q : q * A;
      }
      if (lsRules && soil == SoilClass::Silt) K += 9.0 * c * A;
    }
  }
  // These three fields are stored before the clay checks, so they stay set even when a check below
  // returns with a status.
  w.TIPX = xt;
  w.TIPCODE = k;
  w.TIPK = K;
  // A driven pile on a clay q-w rule stops with a warning when E50 or K is near zero, which leaves
  // TIPW, TIPQ and TIPLAW unfilled.
  if (kind != DRILLED && cr.qw == QwTip::Clay) {
    if (std::abs(E50) < double(1e-14f)) {
      status = ST_LSE50;
      AXWARN(m, "THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE");
      return;
    }
    if (std::abs(K) < double(1e-14f)) {
      status = ST_LSCOHES;
      AXWARN(m, "THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE");
      return;
    }
  }
  // The curve takes the first section's diameter together with Dl, the last section's diameter.
  w.TIPLAW = QWTIP(m, kind, k, K, m.SDIAM(t, 1), Dl, E50, phiDeg, w.TIPW, w.TIPQ);
}

}  // namespace torva
