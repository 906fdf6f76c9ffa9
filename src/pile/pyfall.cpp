#include "pile/pyfall.h"

#include <algorithm>
#include <cmath>

#include "model/messages.h"
#include "pile/node.h"
#include "pile/pysecant.h"

namespace torva {

namespace {

constexpr double kFallTol = 1.0e-6;    // the fall that counts, of the most resistance

// The layer's criterion code at pile node k of row g (5 on a row of user p-y curves).
int node_criterion(const Model& m, int g, int k, bool user) {
  if (user) return 5;
  for (int L = 1; L <= m.NLAYER; ++L)
    if (m.NODE1(g, L) != 0 && m.NODE1(g, L) <= k && k <= m.NODE2(g, L)) return m.LTYPE(L);
  return 0;
}

bool falls_at(double p, double best) { return std::abs(p) < (1.0 - kFallTol) * best; }

}  // namespace

void peak_hold_clear(int n1, FallScratch& fs) {
  for (int k = 1; k <= n1; ++k) fs.best(k) = 0.0;
}

void peak_hold_begin(int n1, const double* p, FallScratch& fs) {
  fs.holding = true;
  for (int k = 1; k <= n1; ++k) {
    fs.held(k) = falls_at(p[k - 1], fs.best(k)) ? 0.0 : 1.0;
    fs.best(k) = 0.0;
  }
}

void peak_hold(int n1, const double* p, double* Es, FallScratch& fs) {
  if (!fs.holding) return;
  for (int k = 1; k <= n1; ++k) {
    if (fs.held(k) == 0.0) continue;
    const double a = std::abs(p[k - 1]);
    if (!falls_at(a, fs.best(k)) || !(a > 0.0)) continue;
    Es[k - 1] *= fs.best(k) / a;
  }
  peak_hold_clear(n1, fs);
}

void falling_springs(Model& m, int g, int t, bool user, const NodeArr& yk, const NodeArr& smy,
                     const NodeArr& smz, const NodeVec& s1, const NodeVec& s2, double capuh,
                     RowFactors rf, FallScratch& fs) {
  if (g < 1 || g > m.NROW) return;
  m.FALLN(g) = m.FALLN1(g) = m.FALLN2(g) = 0;
  m.FALLCRIT(g) = 0;
  const int n1 = pile_layout(m, g).n + 1;
  for (int k = 1; k <= n1; ++k) {
    fs.p(k) = 0.0;
    fs.best(k) = 0.0;
  }
  // What the curves store of the row, restored after.
  const double pcapp = m.PCAPP(g);
  double pusum[MAXLAYER];
  for (int L = 1; L <= m.NLAYER; ++L) pusum[L - 1] = m.PUSUM(g, L);
  RowCapture dropped;
  int status = 0;
  {
    // One evaluation of the curves at the shape's deflections gives each node's resistance
    // and the most its curve gives up to that deflection (best; 0 where it cannot fall).
    CaptureScope quiet(dropped);
    PyMostScope most(fs.best);
    if (user) {
      for (int k = 1; k <= n1; ++k) {
        fs.ym(k + 3) = yk(k);
        fs.pm(k + 3) = 0.0;
      }
      PYSECANT(m, g, fs.ym, fs.Esm, s1, s2, fs.Fm, fs.pm, capuh, rf);
      for (int k = 1; k <= n1; ++k) fs.p(k) = fs.pm(k + 3);
    } else {
      PYCURVE(m, t, status, g, rf, yk, fs.Es, smy, smz, fs.psm, fs.p, nullptr);
    }
  }
  if (status == 0) {  // a lookup the solution passed cannot fail here; if it did, no mark
    for (int k = 1; k <= n1; ++k) {
      if (!(std::abs(fs.p(k)) < (1.0 - kFallTol) * fs.best(k))) continue;
      if (m.FALLN(g) == 0) m.FALLN1(g) = k;
      m.FALLN2(g) = k;
      ++m.FALLN(g);
      const int c = node_criterion(m, g, k, user);
      if (c >= 1 && c <= 31) m.FALLCRIT(g) |= 1u << c;
    }
  }
  m.PCAPP(g) = pcapp;
  for (int L = 1; L <= m.NLAYER; ++L) m.PUSUM(g, L) = pusum[L - 1];
}

}  // namespace torva
