// The most a node's p-y curve gives from y = 0 up to the node's deflection, which the check
// of falling springs compares with the node's resistance: a criterion's own peak, the peak
// of a piece found by search, and nothing written for curves that only rise.
#include <gtest/gtest.h>

#include "pyfixture.h"
#include "soil_py/pyframe.h"

namespace torva {
namespace {

using pytest::f32;
using pytest::PyModel;
using pytest::SoilPt;

// p = min(1000 y, g(y)), g = 100 to y = 0.05, falling to 50 at 0.1, then 50: the initial line
// meets the falling one at 2000 y = 150, y = 0.075, p = 75, the curve's peak.
struct CappedFall {
  double curve(double y) const {
    const double g = y < 0.05 ? 100.0 : (y < 0.1 ? 100.0 - 1000.0 * (y - 0.05) : 50.0);
    return std::min(1000.0 * y, g);
  }
};

TEST(PyPeak, TheMostOfAPieceIsWhereTheInitialLineMeetsTheFall) {
  const double breaks[] = {0.05, 0.1};
  const struct {
    double u, most;
  } cases[] = {{0.03, 30.0}, {0.06, 60.0}, {0.075, 75.0}, {0.09, 75.0}, {1.0e4, 75.0}};
  // The pieces' peaks, found at the first call, serve every deflection after it.
  pyf::PieceMost pieces;
  for (const auto& c : cases)
    EXPECT_NEAR(pyf::most_on_pieces(CappedFall{}, breaks, 2, c.u, pieces), c.most, 1.0e-6) << c.u;
}

// Vuggy limestone, c' = 100 psi, D = 24 in, PMULT 0.5, YMULT 2: the peak c' D = 2400 lb/in
// just below y2 = 0.0576 in (0.1152 in stretched), with the multiplier 1200; a node 100
// times past it still sees it. Weak rock only rises: its nodes get no entry.
TEST(PyPeak, ANodesMostIsItsCurvesPeakHoweverFarPastIt) {
  PyModel pm(10, 240.0, 24.0);
  SoilPt s;
  s.c = 200.0;
  s.gam = 0.07;
  pm.layer(0.0, 300.0, 6, s);
  pm.m.PMULT(1) = 0.5;
  pm.m.YMULT(1) = 2.0;
  const double y2 = f32(0.0004f) * 24 + 0.2 * 24 / 100.0;
  NodeArr most;
  for (const double y : {0.5 * y2, 2.0 * y2 * 100.0}) {
    most.fill(-1.0);
    {
      PyMostScope scope(most);
      pm.eval(y);
    }
    ASSERT_EQ(pm.status, 0);
    const double want = y < 2.0 * y2 ? -pm.p(5) : 1200.0;
    EXPECT_NEAR(most(5), want, 1e-9 * want) << y;
  }
  PyModel rock(10, 240.0, 24.0);
  SoilPt r;
  r.c = 1000.0;
  r.j = 50.0;
  r.er = 1e5;
  r.e50 = 5e-4;
  r.gam = 0.08;
  rock.layer(0.0, 300.0, 9, r);
  most.fill(-1.0);
  {
    PyMostScope scope(most);
    rock.eval(1.0);
  }
  EXPECT_EQ(most(5), -1.0);
}

}  // namespace
}  // namespace torva
