// What the cap iterations do to the tangent before they solve with it: the first tangent
// of a step made symmetric, and the coupling terms of a point case's first tangent clipped;
// and the tangent taken by differences of the response where the rows' own does not lead.
#pragma once

#include <algorithm>
#include <cmath>

#include "pile/differences.h"

namespace torva {

// The first tangent of a step made symmetric: each coupling pair takes its mean.
template <class Mat>
void symmetrize(Mat& S, int n) {
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j) S(i, j) = S(j, i) = (S(i, j) + S(j, i)) / 2.0;
}
// Clips the coupling terms of the tangent before the first solve of a point case: row by
// row, an off-diagonal term larger than half the row's diagonal (in magnitude) is cut to
// that value with its own sign, and the symmetric term with it.
template <class Mat>
void clip_coupling(Mat& S, int n) {
  for (int i = 1; i <= n; ++i) {
    const double lim = std::fabs(S(i, i)) / 2.0;
    for (int j = 1; j <= n; ++j)
      if (j != i && std::fabs(S(i, j)) > lim) S(i, j) = S(j, i) = std::copysign(lim, S(i, j));
  }
}

// Whether the `count` values at v (a vector, or a matrix's columns) are all finite.
inline bool all_finite(const double* v, int count) {
  for (int i = 0; i < count; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

// How a tangent by differences ended.
enum class DifferenceEnd {
  kTaken,   // K holds the tangent
  kFailed,  // a state did not close, or the increment is zero
  kEnded,   // an evaluation ended the analysis (its status is set)
};

// The tangent of the residual at the cap displacement DV (n freedoms, nt translations first)
// taken from the response itself, by forward differences: K(i, j) = -(r_i(DV + h_j e_j) -
// r_i(DV)) / h_j, the sign of the rows' tangent, with r(DV) the residual `base` of the state
// at DV (already evaluated) and h_j `scale` times the size of the increment `inc` (its
// largest component, rotations through `lever`), over the lever for a rotation: steps from
// the movement the iteration is making, the same for one foundation in any units.
// `evaluate(D, S)` evaluates the state S at D, its residual in S.DFV (false when that ends
// the analysis). Where no part of the Newton increment reduces the residual, about the cusps
// of curves without an initial slope, the rows' tangents (and the cap soil's, by differences
// over the curves' linear range) can be softer than the response by several times, and miss
// the coupling of the two lateral directions that the resultant of a pile's deflection
// brings about a cusp: a step of a thousandth of the increment gives the response's own
// tangent where it is smooth at that scale, a tenth or the whole its secant across the cusps
// the increment spans.
// The steps of the tangent by differences, in the order the iteration tries them: a
// thousandth, a tenth and the whole of the increment.
inline constexpr double kDifferenceSteps[3] = {1.0e-3, 0.1, 1.0};

template <int n, class State, class Vec, class Evaluate, class Mat>
DifferenceEnd tangent_by_differences(const Vec& DV, const Vec& base, const Vec& inc, double scale, int nt,
                                     double lever, Evaluate&& evaluate, Mat& K) {
  double size = 0.0;
  for (int i = 1; i <= n; ++i) size = std::max(size, std::fabs(inc(i)) * (i > nt ? lever : 1.0));
  if (!(size > 0.0)) return DifferenceEnd::kFailed;
  const double h = scale * size;
  // Forward differences of the response -r (the rows' force less the load), from -base:
  // (-r_i(DV + h_j e_j) - -base_i) / h_j is -(r_i(DV + h_j e_j) - base_i) / h_j to the bit.
  Vec at;
  for (int i = 1; i <= n; ++i) at(i) = -base(i);
  State S;
  DifferenceEnd end = DifferenceEnd::kTaken;
  const auto response = [&](Vec& F, const Vec& D) {
    if (!evaluate(D, S)) {
      end = DifferenceEnd::kEnded;
      return false;
    }
    if (!S.closed) {
      end = DifferenceEnd::kFailed;
      return false;
    }
    for (int i = 1; i <= n; ++i) F(i) = -S.DFV(i);
    return true;
  };
  difference_quotients<n>(DV, nt, DifferenceSteps{h, h / lever}, ForwardDifferences<Vec>{at}, response, K);
  return end;
}

}  // namespace torva
