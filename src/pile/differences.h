// Tangents by differences of a response: the one routine that the pile heads, the cap's
// passive block and soil springs and the cap iteration's residual take their tangents by.
// It reads nothing but what the caller hands it and allocates nothing (the hot path's pile
// heads use it).
#pragma once

namespace torva {

// The steps of a tangent by differences: t of every translation, r of every rotation.
struct DifferenceSteps {
  double t, r;
};

// Central differences: each freedom stepped forward and backward about the point,
// K(i, j) = ((Fp(i) - Fm(i)) / h) * 0.5.
struct CentralDifferences {};
// Forward differences from the response `at` the point (evaluated by the caller):
// K(i, j) = (Fp(i) - at(i)) / h.
template <class Vec>
struct ForwardDifferences {
  const Vec& at;
};

// The wider step of a column whose differences do not serve: never (the columns keep the
// steps they were taken over).
struct KeepSteps {
  template <class Vec>
  double operator()(int, double, const Vec&, const Vec&) const {
    return 0.0;
  }
};

// K(i, j), the change of response i per unit displacement j at U, by differences of
// eval(F, w) (the response F at the displacement w; false when the tangent is to end
// there, its remaining evaluations not made). n freedoms, the first nt translations
// stepped by steps.t and the rest rotations stepped by steps.r, each step taken about U
// alone. Central: every forward evaluation in freedom order, then every backward one;
// then, column by column, `wider(j, h, Fp, Fm)` may return a wider step for column j
// (0 keeps h), over which the column is evaluated forward and backward again before K's
// column is formed. Forward: each freedom's evaluation and K's column in freedom order.
// True when every evaluation went on; otherwise K holds only the columns formed before.
template <int n, class Vec, class Mat, class Scheme, class Eval, class Wider = KeepSteps>
bool difference_quotients(const Vec& U, int nt, DifferenceSteps steps, const Scheme& scheme, Eval&& eval, Mat& K,
                        Wider&& wider = {}) {
  const auto step = [&](int j) { return j <= nt ? steps.t : steps.r; };
  Vec w = U;
  // The response at U stepped by d in freedom j alone, in F.
  const auto at_step = [&](Vec& F, int j, double d) {
    w(j) = U(j) + d;
    const bool on = eval(F, w);
    w(j) = U(j);
    return on;
  };
  if constexpr (requires { scheme.at; }) {
    Vec F;
    for (int j = 1; j <= n; ++j) {
      const double h = step(j);
      if (!at_step(F, j, h)) return false;
      for (int i = 1; i <= n; ++i) K(i, j) = (F(i) - scheme.at(i)) / h;
    }
  } else {
    Vec Fp[n], Fm[n];
    for (int j = 1; j <= n; ++j)
      if (!at_step(Fp[j - 1], j, step(j))) return false;
    for (int j = 1; j <= n; ++j)
      if (!at_step(Fm[j - 1], j, -step(j))) return false;
    for (int j = 1; j <= n; ++j) {
      double h = step(j);
      const double wide = wider(j, h, Fp[j - 1], Fm[j - 1]);
      if (wide > 0.0) {
        h = wide;
        if (!at_step(Fp[j - 1], j, h) || !at_step(Fm[j - 1], j, -h)) return false;
      }
      for (int i = 1; i <= n; ++i) K(i, j) = ((Fp[j - 1](i) - Fm[j - 1](i)) / h) * 0.5;
    }
  }
  return true;
}

}  // namespace torva
