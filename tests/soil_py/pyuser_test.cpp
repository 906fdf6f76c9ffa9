// The most a node's user p-y curves give from y = 0 up to its deflection, which the springs
// held at their peak and the check of falling springs read: the curve interpolated in depth
// between the two curves about the node (or extended above the first two) is straight between
// the points of either curve, so its most is the greatest of its values at those points below
// the deflection and at the deflection itself. Checked against that rule evaluated point by
// point, for curves that rise, fall, or fall only at their last point, between and above them.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "pyfixture.h"
#include "soil_py/pycurve.h"

namespace torva {
namespace {

using Points = std::vector<std::pair<double, double>>;  // (y, p)

void set_curve(Model& m, int c, const Points& pts) {
  m.NPTPY(1, c) = int(pts.size());
  for (int k = 1; k <= int(pts.size()); ++k) {
    m.PYY(1, c, k) = pts[std::size_t(k - 1)].first;
    m.PYP(1, c, k) = pts[std::size_t(k - 1)].second;
  }
}

// The interpolated curve at every point of either curve below y and at y: its greatest value.
double most_point_by_point(const Model& m, int cl, int cu, double w, double y) {
  const auto at = [&](double v) {
    return user_curve_at_depth(user_curve_p(m, 1, cu, v), user_curve_p(m, 1, cl, v), w);
  };
  double most = at(y);
  for (const int c : {cl, cu})
    for (int k = 1; k <= m.NPTPY(1, c); ++k)
      if (m.PYY(1, c, k) >= 0.0 && m.PYY(1, c, k) < y) most = std::max(most, at(m.PYY(1, c, k)));
  return most;
}

TEST(UserCurveMost, TheMostIsTheGreatestValueAtThePointsBelowTheDeflection) {
  const Points rising = {{0.0, 0.0}, {0.2, 200.0}, {1.0, 400.0}, {50.0, 400.0}};
  const Points rising_other = {{0.05, 80.0}, {0.5, 300.0}, {2.0, 350.0}};  // from (0, 0)
  const Points falling = {{0.0, 0.0}, {0.2, 200.0}, {1.0, 60.0}, {50.0, 60.0}};
  const Points falls_last = {{0.0, 0.0}, {0.2, 200.0}, {1.0, 400.0}, {2.0, 100.0}};
  struct Pair {
    const Points *above, *below;
  };
  const Pair pairs[] = {{&falling, &rising}, {&rising, &falling}, {&rising_other, &rising},
                        {&falls_last, &rising}, {&rising, &falls_last}};
  pytest::PyModel pm(10, 240.0, 24.0);
  Model& m = pm.m;
  m.NPYSET = 1;
  m.NCRVPY(1) = 2;
  for (const Pair& pr : pairs) {
    set_curve(m, 1, *pr.above);
    set_curve(m, 2, *pr.below);
    mark_rising_user_curves(m);
    for (const double w : {0.0, 0.3, 1.0, 1.5, 2.5})
      for (const double y : {0.1, 0.2, 0.5, 1.0, 1.5, 3.0, 60.0}) {
        SCOPED_TRACE(::testing::Message() << "curves " << (&pr - pairs) << ", w " << w << ", y " << y);
        const double pcu = user_curve_p(m, 1, 2, y), pcl = user_curve_p(m, 1, 1, y);
        EXPECT_DOUBLE_EQ(user_curve_most(m, 1, 1, 2, w, y, pcu, pcl), most_point_by_point(m, 1, 2, w, y));
      }
  }
  // The marks: a curve falls when any point lies below the one before it.
  set_curve(m, 1, falls_last);
  set_curve(m, 2, rising_other);
  mark_rising_user_curves(m);
  EXPECT_EQ(m.PYRISE(1, 1), 0);
  EXPECT_EQ(m.PYRISE(1, 2), 1);
}

}  // namespace
}  // namespace torva
