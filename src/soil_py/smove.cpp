// Free-field soil movement at the nodes of a pile row, from the input profile.
#include "soil_py/smove.h"

#include <cmath>

namespace torva {

namespace {

constexpr double TOLSM = double(1e-5f);  // two profile points closer than this: their mean

// The profile value at depth d between points p - 1 and p (two points closer than TOLSM:
// their mean); a one-point profile acts at its own depth only.
template <class Depth, class Value>
double profile_at(int np, int p, double d, Depth&& depth, Value&& value) {
  if (np == 1) return value(1);
  const double lo = depth(p - 1), hi = depth(p);
  const double m0 = value(p - 1), m1 = value(p);
  return std::abs(hi - lo) < TOLSM ? (m0 + m1) / 2.0 : m0 + (d - lo) * (m1 - m0) / (hi - lo);
}

// Interpolates component `mv` (SMPY or SMPZ) of row g's profile at every node.
void smove_nodes(const Model& m, int g, const RowArr2<double, MAXROWP, MAXSMPT>& mv, double factor,
                 std::span<double> values) {
  const int t = m.PTYPE(g);
  const int n = m.NSEG(t) + 1;
  TORVA_ASSERT(int(values.size()) >= n, "soil-movement array shorter than the pile's nodes");
  const int np = m.NSMPT < MAXSMPT ? m.NSMPT : MAXSMPT;
  if (np < 1) {
    for (int j = 1; j <= n; ++j) values[std::size_t(j - 1)] = 0.0;
    return;
  }
  const double top = m.SMPD(g, 1), bottom = m.SMPD(g, np);
  int p = 2;  // moves forward only: the nodes come in increasing depth
  for (int j = 1; j <= n; ++j) {
    const double d = m.DEPN(g, j);
    double v = 0.0;
    if (d >= top && d <= bottom) {
      while (p < np && m.SMPD(g, p) < d) ++p;
      v = profile_at(np, p, d, [&](int i) { return m.SMPD(g, i); }, [&](int i) { return mv(g, i); });
    }
    values[std::size_t(j - 1)] = v * factor;
  }
}

}  // namespace

void SMOVEY(const Model& m, int g, double factor, std::span<double> values) {
  smove_nodes(m, g, m.SMPY, factor, values);
}

void SMOVEZ(const Model& m, int g, double factor, std::span<double> values) {
  smove_nodes(m, g, m.SMPZ, factor, values);
}

void SMOVEAT(const Model& m, double x, double factor, double& sy, double& sz) {
  sy = sz = 0.0;
  const int np = m.NSMPT < MAXSMPT ? m.NSMPT : MAXSMPT;
  if (np < 1 || x < m.SMDEP(1) || x > m.SMDEP(np)) return;
  int p = 2;
  while (p < np && m.SMDEP(p) < x) ++p;
  const auto depth = [&](int i) { return m.SMDEP(i); };
  sy = profile_at(np, p, x, depth, [&](int i) { return movement_y(m, i, factor); });
  sz = profile_at(np, p, x, depth, [&](int i) { return movement_z(m, i, factor); });
}

}  // namespace torva
