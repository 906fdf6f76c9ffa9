// What the cap iterations do to the tangent before they solve with it: the first tangent
// of a step made symmetric, and the coupling terms of a point case's first tangent clipped.
#pragma once

#include <cmath>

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

}  // namespace torva
