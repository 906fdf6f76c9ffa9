// A 3-vector of the 2-D cap (vertical, horizontal, rotation) from its three values, and a
// 3 x 3 tangent of the 2-D cap.
#pragma once

#include "pile/matinv.h"

namespace torva::testing {

inline Vec3 v3(double a, double b, double c) {
  Vec3 v;
  v(1) = a;
  v(2) = b;
  v(3) = c;
  return v;
}

// A symmetric positive definite tangent of the 2-D cap, coupled between every pair of its
// freedoms.
inline Mat3 spd3() {
  Mat3 K;
  const double v[3][3] = {{5.0e4, 1.0e3, -2.0e3}, {1.0e3, 3.0e4, 4.0e3}, {-2.0e3, 4.0e3, 8.0e5}};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) K(i, j) = v[i - 1][j - 1];
  return K;
}

}  // namespace torva::testing
