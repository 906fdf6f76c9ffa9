// A 3-vector of the 2-D cap (vertical, horizontal, rotation) from its three values.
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

}  // namespace torva::testing
