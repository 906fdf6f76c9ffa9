#include "pile/pyfall.h"

#include <algorithm>
#include <cmath>

#include "model/messages.h"
#include "pile/node.h"
#include "pile/pysecant.h"

namespace torva {

namespace {

constexpr int kFractions = 34;         // smaller deflections compared, i / 35 of the node's
constexpr double kFallTol = 1.0e-6;    // the fall that counts, of the most resistance

// The layer's criterion code at pile node k of row g (5 on a row of user p-y curves).
int node_criterion(const Model& m, int g, int k, bool user) {
  if (user) return 5;
  for (int L = 1; L <= m.NLAYER; ++L)
    if (m.NODE1(g, L) != 0 && m.NODE1(g, L) <= k && k <= m.NODE2(g, L)) return m.LTYPE(L);
  return 0;
}

}  // namespace

void falling_springs(Model& m, int g, int t, bool user, const NodeArr& yk, const NodeArr& smy,
                     const NodeArr& smz, const NodeVec& s1, const NodeVec& s2, double capuh,
                     RowFactors rf, FallScratch& fs) {
  if (g < 1 || g > m.NROW) return;
  m.FALLN(g) = m.FALLN1(g) = m.FALLN2(g) = 0;
  m.FALLCRIT(g) = 0;
  const int n1 = pile_layout(m, g).n + 1;
  // The curves take a moving node's deflection as the movement's magnitude plus the relative
  // movement: the smaller deflections keep the magnitude and scale the relative part.
  const bool moving = m.NSMPT > 0;
  for (int k = 1; k <= n1; ++k) {
    const double b = moving ? std::sqrt(smy(k) * smy(k) + smz(k) * smz(k)) : 0.0;
    fs.base(k) = b;
    fs.rel(k) = b != 0.0 ? std::abs(yk(k)) - b : std::abs(yk(k));
    fs.best(k) = 0.0;
  }
  // What the curves store of the row, restored after.
  const double pcapp = m.PCAPP(g);
  double pusum[MAXLAYER];
  for (int L = 1; L <= m.NLAYER; ++L) pusum[L - 1] = m.PUSUM(g, L);
  RowCapture dropped;
  int status = 0;
  {
    CaptureScope quiet(dropped);
    for (int i = 1; i <= kFractions + 1 && status == 0; ++i) {
      const double f = i <= kFractions ? double(i) / double(kFractions + 1) : 1.0;
      for (int k = 1; k <= n1; ++k) {
        fs.y(k) = fs.base(k) + f * fs.rel(k);
        fs.p(k) = 0.0;
      }
      if (user) {
        for (int k = 1; k <= n1; ++k) {
          fs.ym(k + 3) = fs.y(k);
          fs.pm(k + 3) = 0.0;
        }
        PYSECANT(m, g, fs.ym, fs.Esm, s1, s2, fs.Fm, fs.pm, capuh, rf);
        for (int k = 1; k <= n1; ++k) fs.p(k) = fs.pm(k + 3);
      } else {
        PYCURVE(m, t, status, g, rf, fs.y, fs.Es, smy, smz, fs.psm, fs.p, nullptr);
      }
      if (status != 0) break;
      for (int k = 1; k <= n1; ++k) {
        const double p = std::abs(fs.p(k));
        if (i <= kFractions) {
          fs.best(k) = std::max(fs.best(k), p);
        } else if (fs.rel(k) > 0.0 && p < (1.0 - kFallTol) * fs.best(k)) {
          if (m.FALLN(g) == 0) m.FALLN1(g) = k;
          m.FALLN2(g) = k;
          ++m.FALLN(g);
          const int c = node_criterion(m, g, k, user);
          if (c >= 1 && c <= 31) m.FALLCRIT(g) |= 1u << c;
        }
      }
    }
  }
  if (status != 0) {  // a lookup the solution passed cannot fail here; if it did, no mark
    m.FALLN(g) = m.FALLN1(g) = m.FALLN2(g) = 0;
    m.FALLCRIT(g) = 0;
  }
  m.PCAPP(g) = pcapp;
  for (int L = 1; L <= m.NLAYER; ++L) m.PUSUM(g, L) = pusum[L - 1];
}

}  // namespace torva
