// The deflected shapes of the piles of every row at one state of a cap analysis: what each
// pile solution starts from, so that its springs follow the loading path.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace torva {

// Row g's shape in both lateral planes (y; z in 3-D, zero in 2-D), solution entries 1..len
// (head 4), stored side by side by row. Sized once per analysis from the rows and nodes in
// use; a row solution reads and writes only its own row's slice. Before a row has a shape of
// its own it holds zeros: the pile at rest.
struct PileShapes {
  int rows = 0, len = 0;
  std::vector<double> y, z;
  double t = 0.0;  // the load factor of the soil movement at the state of these shapes

  // Sized for rows 1..nrow of up to `entries` entries each, every shape at rest.
  void size(int nrow, int entries) {
    rows = nrow;
    len = entries;
    y.assign(std::size_t(nrow + 1) * std::size_t(entries), 0.0);
    z.assign(y.size(), 0.0);
  }
  // Whether row g has a slice of at least `entries` entries.
  bool holds(int g, int entries) const { return g >= 1 && g <= rows && entries <= len; }
  const double* y_of(int g) const { return y.data() + std::size_t(g) * std::size_t(len); }
  const double* z_of(int g) const { return z.data() + std::size_t(g) * std::size_t(len); }
  double* y_of(int g) { return y.data() + std::size_t(g) * std::size_t(len); }
  double* z_of(int g) { return z.data() + std::size_t(g) * std::size_t(len); }
  // Row g's slice of another set of the same size taken as its own.
  void take_row(int g, const double* yv, const double* zv, int entries) {
    std::copy(yv, yv + entries, y_of(g));
    std::fill(y_of(g) + entries, y_of(g) + len, 0.0);
    if (zv)
      std::copy(zv, zv + entries, z_of(g));
    else
      std::fill(z_of(g), z_of(g) + entries, 0.0);
    std::fill(z_of(g) + entries, z_of(g) + len, 0.0);
  }
};

}  // namespace torva
