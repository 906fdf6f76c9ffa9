// The load factor of the next analysis towards a target deflection.
#include "stiffness/tgtfact.h"

#include <algorithm>
#include <cmath>

#include "io/textfile.h"

namespace torva {

namespace {

// A factor at or above the ceiling goes to the middle of the bracket below it: between the
// largest factor of the history under the ceiling (0 when there is none) and the ceiling.
void below_ceiling(Model& m, double ceiling, TargetStep& step) {
  if (m.FACNXT < ceiling) return;
  double below = 0.0;
  for (int i = 1; i <= m.NHIST; ++i)
    if (m.FHIST(i) < ceiling) below = std::max(below, m.FHIST(i));
  m.FACNXT = 0.5 * (below + ceiling);
  step.narrowed = true;
}

// Moves the newest pair of the history (its last) in front of the first older pair with a
// larger factor. Returns the newest pair's place.
int sort_in_newest(Model& m) {
  const int n = m.NHIST;
  for (int i = 1; i <= n - 1; ++i) {
    if (m.FHIST(i) > m.FHIST(n)) {
      const double dn = m.DHIST(n), fn = m.FHIST(n);
      for (int k = n; k > i; --k) {
        m.DHIST(k) = m.DHIST(k - 1);
        m.FHIST(k) = m.FHIST(k - 1);
      }
      m.DHIST(i) = dn;
      m.FHIST(i) = fn;
      return i;
    }
  }
  return n;
}

}  // namespace

TargetStep TGTFACT(Model& m, double resolution, TargetSearch& search) {
  const int n = m.NHIST;
  if (n <= 0) {
    m.FACNXT = 0.0;
    return {};
  }
  TargetStep step;
  if (n == 1) {
    // A displacement the analyses cannot tell from none, or one at factor 0, gives no
    // scale: the point's level comes next.
    const double d1 = m.DHIST(1), f1 = m.FHIST(1);
    m.FACNXT = std::fabs(d1) <= resolution || f1 == 0.0 ? 1.0 : m.DTARG * f1 / d1;
    below_ceiling(m, search.ceiling, step);
    return step;
  }
  const int newest = sort_in_newest(m);
  step.a = 1;
  step.b = 2;
  if (m.DHIST(1) >= m.DTARG) {
    // the first two pairs
  } else if (m.DTARG >= m.DHIST(n)) {
    step.a = n - 1;
    step.b = n;
  } else {
    for (int c = 2; c <= n; ++c)
      if (m.DHIST(c) >= m.DTARG) {
        step.a = c - 1;
        step.b = c;
        break;
      }
  }
  double lo = m.DHIST(1), hi = m.DHIST(1);
  for (int i = 2; i <= n; ++i) {
    lo = std::min(lo, m.DHIST(i));
    hi = std::max(hi, m.DHIST(i));
  }
  const double fa = m.FHIST(step.a), fb = m.FHIST(step.b);
  double ra = m.DHIST(step.a) - m.DTARG, rb = m.DHIST(step.b) - m.DTARG;
  // The end a bracket keeps from the step before: the end that is not the newest pair. Kept
  // twice running, its miss is scaled by the share by which the newest miss shrank against
  // the one before it (halved when it did not shrink).
  const bool bracket = (ra < 0.0 && rb > 0.0) || (ra > 0.0 && rb < 0.0);
  const int kept = !bracket ? 0 : newest == step.a ? step.b : newest == step.b ? step.a : 0;
  const double miss = m.DHIST(newest) - m.DTARG;
  if (kept == 0) {
    search.kept = NAN;
    search.weight = 1.0;
  } else if (m.FHIST(kept) == search.kept) {
    const double scale = 1.0 - miss / search.miss;
    search.weight *= scale > 0.0 && scale < 1.0 ? scale : 0.5;
  } else {
    search.weight = 1.0;
    search.kept = m.FHIST(kept);
  }
  search.miss = miss;
  if (kept != 0) (kept == step.a ? ra : rb) *= search.weight;
  if (hi - lo <= resolution) {
    step.next = TargetNext::unmoved;
  } else if (rb == ra) {
    step.next = TargetNext::flat;
  } else {
    const double f = fa - ra * (fb - fa) / (rb - ra);
    if (f < 0.0) {
      step.next = TargetNext::reversed;
    } else {
      m.FACNXT = f;
      below_ceiling(m, search.ceiling, step);
    }
  }
  return step;
}

bool target_check(Model& m, double dcomp) {
  m.DCOMP = dcomp;
  double err;
  if (m.DTARG != 0.0) err = std::fabs((m.DCOMP - m.DTARG) / m.DTARG);
  else err = m.DCOMP == 0.0 ? 0.0 : HUGE_VAL;
  if (m.ICONV == 1 || m.ICONV == 2) {
    m.RUNLOG.nl().X(5).A("STIFFNESS ESTIMATION, ");
    if (m.ICONV == 1) m.RUNLOG.A(" MAX. ITER. REACHED, ");
    m.RUNLOG.A(" COMPUTED DEF.: ").F(m.DCOMP, 11, 4).A(" TARGET DEF.: ").F(m.DTARG, 11, 4);
    m.RUNLOG.A(" ERROR(%): ").F(100.0 * err, 11, 4).nl();
    if (err > m.TGTTOL / 100.0) {
      m.CASELOG.line("    10 ANALYSIS COMPLETED");
      return false;
    }
  }
  m.ICONV = 0;
  return true;
}

void point_not_taken(Model& m, bool curves) {
  if (curves) m.CASELOG.line("    11 PILES AT THE END OF THEIR CURVES");
  m.ICONV = ICONV_BEYOND;
}

}  // namespace torva
