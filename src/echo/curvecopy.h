// The user curves of the input as read, copied to the analysis's tables by the echo: within
// the tables' limits, the rest of what was read left out (the checks of the input have
// refused counts above them).
#pragma once

#include <algorithm>

namespace torva {

// User curves of one kind (n curves, each its count of points and its two columns) copied,
// at most `most` curves of `most_points` points; returns the count of curves copied.
template <class CountIn, class ColIn, class Count, class Col>
int copy_user_curves(int n, int most, int most_points, const CountIn& npt_in, const ColIn& x_in,
                     const ColIn& y_in, Count& npt, Col& x, Col& y) {
  const int curves = std::clamp(n, 0, most);
  for (int i = 1; i <= curves; ++i) {
    npt(i) = std::clamp(npt_in(i), 0, most_points);
    for (int k = 1; k <= npt(i); ++k) {
      x(i, k) = x_in(i, k);
      y(i, k) = y_in(i, k);
    }
  }
  return curves;
}

// Sets of user curves (n sets, each its count of curves, each curve its key value: a depth
// or an axial load, its count of points and its two columns) copied, at most `most` sets of
// `most_curves` curves of `most_points` points; returns the count of sets copied.
template <class SetCountIn, class KeyIn, class PtCountIn, class ColIn, class SetCount, class Key,
          class PtCount, class Col>
int copy_curve_sets(int n, int most, int most_curves, int most_points, const SetCountIn& ncrv_in,
                    const KeyIn& key_in, const PtCountIn& npt_in, const ColIn& x_in, const ColIn& y_in,
                    SetCount& ncrv, Key& key, PtCount& npt, Col& x, Col& y) {
  const int sets = std::clamp(n, 0, most);
  for (int j = 1; j <= sets; ++j) {
    ncrv(j) = std::clamp(ncrv_in(j), 0, most_curves);
    for (int c = 1; c <= ncrv(j); ++c) {
      key(j, c) = key_in(j, c);
      npt(j, c) = std::clamp(npt_in(j, c), 0, most_points);
      for (int k = 1; k <= npt(j, c); ++k) {
        x(j, c, k) = x_in(j, c, k);
        y(j, c, k) = y_in(j, c, k);
      }
    }
  }
  return sets;
}

}  // namespace torva
