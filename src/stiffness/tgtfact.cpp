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

}  // namespace

TargetStep TGTFACT(Model& m, double resolution, double ceiling) {
  const int n = m.NHIST;
  if (n <= 0) {
    m.FACNXT = 0.0;
    return {};
  }
  if (n == 1) {
    const double d1 = m.DHIST(1), f1 = m.FHIST(1);
    m.FACNXT = std::fabs(d1) <= 1.0e-4 ? 1.0 : m.DTARG * f1 / d1;
    TargetStep step;
    below_ceiling(m, ceiling, step);
    return step;
  }
  // Keep the history in ascending order of load factor: the newest pair goes in front of
  // the first older pair with a larger factor.
  for (int i = 1; i <= n - 1; ++i) {
    if (m.FHIST(i) > m.FHIST(n)) {
      const double dn = m.DHIST(n), fn = m.FHIST(n);
      for (int k = n; k > i; --k) {
        m.DHIST(k) = m.DHIST(k - 1);
        m.FHIST(k) = m.FHIST(k - 1);
      }
      m.DHIST(i) = dn;
      m.FHIST(i) = fn;
      break;
    }
  }
  TargetStep step;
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
  const double dd = m.DHIST(step.b) - m.DHIST(step.a);
  if (hi - lo <= resolution) {
    step.next = TargetNext::unmoved;
  } else if (dd == 0.0) {
    step.next = TargetNext::flat;
  } else {
    const double f = m.FHIST(step.a) + (m.DTARG - m.DHIST(step.a)) * (m.FHIST(step.b) - m.FHIST(step.a)) / dd;
    if (f < 0.0) {
      step.next = TargetNext::reversed;
    } else {
      m.FACNXT = f;
      below_ceiling(m, ceiling, step);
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
  }
  if (m.ICONV == 2) {
    if (err > m.TGTTOL / 100.0) {
      m.CASELOG.line("    10 ANALYSIS COMPLETED");
      return false;
    }
    m.ICONV = 0;
  } else if (m.ICONV == 3) {
    m.ICONV = 0;
  }
  return true;
}

void point_not_taken(Model& m, bool curves) {
  if (curves) m.CASELOG.line("    11 PILES AT THE END OF THEIR CURVES");
  m.ICONV = ICONV_BEYOND;
}

}  // namespace torva
