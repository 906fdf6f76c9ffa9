// Dependence of a generated load-settlement curve on the reach of the layer below the tips.
#include "axial/lsreach.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "axial/axdist.h"
#include "axial/axtip.h"
#include "axial/lscurve.h"
#include "input/units.h"
#include "model/messages.h"
#include "model/model.h"

namespace torva {

namespace {

// Head loads and movements of the points of both branches.
struct Points {
  double P[2][NLSPT], U[2][NLSPT];
};

// The curve of row g with its depth points split at `split` (kNoSplit: as the layers are);
// false when a lookup fails.
bool curve(Model& m, int g, int t, double split, AXWORK& w, Points& c) {
  int status = 0;
  AXPOINTS(m, g, t, false, status, w, split);
  if (status != 0) return false;
  AXSECTAB(m, t, false, w);
  NodeArr P{}, W{};
  for (int b = 0; b < 2; ++b) {
    AXTIPQW(m, g, t, b == 0, true, status, w);
    if (status != 0) return false;
    for (int j = 1; j <= NLSPT; ++j) {
      double tw = 0.0, qt = 0.0;
      LSMARCH(m, w, t, g, j, tw, qt, P, W);
      c.P[b][j - 1] = P(m.NSEG(t) + 1);
      c.U[b][j - 1] = W(m.NSEG(t) + 1);
    }
  }
  return true;
}

// Largest relative difference of the head load of curve a from that of curve b at the same
// head movement (b read linearly between its points from the origin), over a's points
// within b's reach.
double one_way(const double* Pa, const double* Ua, const double* Pb, const double* Ub) {
  double worst = 0.0;
  for (int j = 0; j < NLSPT; ++j) {
    const double u = Ua[j];
    double u0 = 0.0, p0 = 0.0;
    for (int k = 0; k < NLSPT; ++k) {
      if (u <= Ub[k]) {
        const double pb = Ub[k] > u0 ? p0 + (u - u0) * (Pb[k] - p0) / (Ub[k] - u0) : Pb[k];
        if (std::abs(pb) > 0.0) worst = std::max(worst, std::abs(Pa[j] - pb) / std::abs(pb));
        break;
      }
      u0 = Ub[k];
      p0 = Pb[k];
    }
  }
  return worst;
}

double difference(const Points& a, const Points& b) {
  double worst = 0.0;
  for (int br = 0; br < 2; ++br) {
    worst = std::max(worst, one_way(a.P[br], a.U[br], b.P[br], b.U[br]));
    worst = std::max(worst, one_way(b.P[br], b.U[br], a.P[br], a.U[br]));
  }
  return worst;
}

// x rounded to three significant digits towards `toward`, not past it.
double round_toward(double x, double toward) {
  if (x == 0.0) return x;
  const double r = std::pow(10.0, std::floor(std::log10(std::abs(x))) - 2.0);
  const double v = x > toward ? std::floor(x / r) * r : std::ceil(x / r) * r;
  return x > toward ? std::max(v, toward) : std::min(v, toward);
}

}  // namespace

void LSREACH(Model& m, int g, int t, LSREACHR& r) {
  r = LSREACHR{};
  const double xt = AXTIPX(m, g, t);
  int L = 0;
  for (int k = 1; k <= m.NLAYER && L == 0; ++k)
    if (m.LBOT(k) > xt) L = k;
  if (L == 0) return;
  auto w = std::make_unique<AXWORK>();
  Points actual{}, split{};
  if (!curve(m, g, t, kNoSplit, *w, actual)) return;
  double below = 0.0;
  for (int k = w->NDP; k >= 1 && w->DPX(k) > xt; --k) below = w->DPX(k);
  if (!curve(m, g, t, xt, *w, split)) return;
  r.diff = difference(actual, split);
  if (!(r.diff > kReachBand)) return;
  r.warn = true;
  r.layer = L;
  r.tip = xt;
  r.below = below;
  // The deepest split whose curve stays within half the band of the split at the tips.
  double lo = xt, hi = m.LBOT(L);
  Points c{};
  for (int it = 0; it < 16; ++it) {
    const double s = 0.5 * (lo + hi);
    if (curve(m, g, t, s, *w, c) && difference(c, split) <= 0.5 * kReachBand) lo = s;
    else hi = s;
  }
  r.upto = lo;
}

void LSREACHWARN(Model& m, int i, int g, const LSREACHR& r) {
  if (!r.warn) return;
  auto at = [&](double x) { return depth_text(m, TOFT(m, x)); };
  const std::string layer = std::to_string(r.layer);
  char pct[32];
  std::snprintf(pct, sizeof pct, "%.1f %%", 100.0 * r.diff);
  const std::string upto = depth_text(m, round_toward(TOFT(m, r.upto), TOFT(m, r.tip)));
  const unsigned to = TO_ECHO | TO_REPORT | TO_RUNLOG;
  emit(m, to, "");
  emit(m, to, "                             **** WARNING ****");
  emit(m, to, "     GENERATED LOAD-SETTLEMENT CURVE " + std::to_string(i) + ", PILE ROW " +
                  std::to_string(g) + ": THE TIPS AT X = " + at(r.tip) + " LIE IN SOIL LAYER " + layer +
                  " (X = " + at(m.LTOP(r.layer)) + " TO " + at(m.LBOT(r.layer)) + ").");
  emit(m, to, "     ITS T-Z CURVES, TAKEN AT ITS TOP, MIDDLE AND BOTTOM, ARE READ ALONG THE PILE TOWARDS X = " +
                  at(r.below) + ", BELOW THE TIPS:");
  emit(m, to, "     THE CURVE DEPENDS ON HOW FAR THE LAYER REACHES (IT DIFFERS BY " + std::string(pct) +
                  " FROM THAT OF THE LAYER SPLIT AT THE TIPS).");
  emit(m, to, "     SPLIT LAYER " + layer + " INTO TWO WITH ITS VALUES AT ANY X FROM " + at(r.tip) + " TO " +
                  upto + (r.layer == m.NLAYER ? " (THE LAST LAYER MAY END THERE INSTEAD)." : "."));
}

}  // namespace torva
