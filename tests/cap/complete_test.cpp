// One rule of "complete" on every path: an analysis, a partial result, a flexibility level
// and an estimation point are complete only when the state they report balances at every
// freedom whose load is given. A case given at a point is checked at its loaded freedoms
// against their given loads (0 where 0 is given), not against its own reaction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cap/cap_equilibrium.h"
#include "cap/example_fixture.h"

namespace torva {
namespace {

using testing::outcomes;
using testing::read_cap_data;
using testing::replace;
using testing::run_input;
using testing::with_step;
using testing::WorkDir;

// The group's lever: the largest distance of a pile head from the origin, at least 1 ft.
double lever_of(const Model& m) {
  double lever = m.IUNITS == 2 ? 0.3048 : 12.0;
  for (int g = 1; g <= m.NROW; ++g) lever = std::max(lever, std::hypot(m.CORY(g), m.CORZ(g)));
  return lever;
}

// A 2 x 2 group of 16 in pipes on cap springs in stiff clay, turned 2E-3 rad about X at the
// origin, every other freedom loaded with 0. Table L of a point case gives what the piles
// and the cap's springs carry at the origin: at the five loaded freedoms it must be 0 within
// the band, whose force scale is the reaction torque over the lever. On the SI twin at a
// step of 0.25 the iteration took a state carrying 12.8 kN along Z as complete, the check
// measuring it against its own reaction; 0.1 and 0.05 stopped part way carrying the same.
TEST(PointCase, ATwistIsCompleteOnlyWithItsLoadedFreedomsInTheBand) {
  for (const char* file : {"twist_capsprings_pipes_si.dat", "twist_capsprings_pipes_us.dat"})
    for (const char* step : {"1.0", "0.5", "0.25", "0.1", "0.05"}) {
      SCOPED_TRACE(std::string(file) + ", step " + step);
      WorkDir dir;
      ASSERT_EQ(run_input(dir, with_step(read_cap_data(file), step, "")), 0);
      const std::vector<std::string> o = outcomes(dir.read("case.cas"));
      ASSERT_EQ(o.size(), 1u);
      if (o[0] != "    1 ANALYSIS COMPLETED") {
        EXPECT_EQ(o[0].rfind("    2 SOLUTION OUT OF BALANCE AT", 0), 0u) << o[0];
        continue;
      }
      const std::vector<testing::CapResult> r = testing::cap_results(dir.read("case.pld"));
      ASSERT_EQ(r.size(), 1u);
      const Model& m = *current_model();
      const double L = lever_of(m), torque = std::fabs(r[0].P(4));
      EXPECT_GT(torque, 0.0);
      EXPECT_NEAR(r[0].DV(4), 2.0e-3, 1e-12);
      const double f = torque / L;
      for (int i : {1, 2, 3, 5, 6})
        EXPECT_LE(std::fabs(r[0].P(i)), 1.0e-4 * (i <= 3 ? f : std::max(torque, f * L)) * 1.0001) << i;
    }
}

// The 3-D twin of the bent (two HP14 in stiff clay) with MAXITFND 6: the same state that a
// plain analysis of 150 lb reports out of balance was reported complete as a flexibility
// level (0.166 lb and 2.25 in-lb out against a band of 0.015 lb and 0.54 in-lb) and, with
// MAXITFND 5, as an estimation point whose tangent was printed as its stiffness.
std::string bent_3d(const char* maxit, const char* estimation) {
  std::string t = replace(read_cap_data("embedded_clay_bent_3d_us.dat"), "0 0 0 1 1 100 500",
                          std::string("0 0 0 1 1 ") + maxit + " 500");
  t = replace(t, "300 LB LATERAL\n0 0 0 0 0 0 0 0", std::string("300 LB LATERAL\n0 ") + estimation + " 1 0 0 0 0 0");
  return replace(t, "0.0 300.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n0\n0\n",
                 "0.0 300.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n0\n2\n0.5\n1.0\n");
}

// A flexibility level (the case's load along each freedom at levels 0.5 and 1.0) and a point
// of the stiffness by load levels: the outcome that follows the level's or the point's
// heading on the case list is out of balance, and its table says so.
TEST(Estimation, AStateOutOfBalanceIsReportedAndMarkedSo) {
  struct Case {
    const char *maxit, *estimation, *heading, *mark;
  };
  const Case cases[] = {
      {"6", "1", "      DOF :     2 POINT :     1\n", "** STATE OUT OF BALANCE: IT DOES NOT CARRY THIS LOAD **"},
      {"6", "1", "      DOF :     2 POINT :     1\n", "** WARNING **  THE STATES OF DOF 2 AT THIS LEVEL DO NOT BALANCE"},
      {"5", "11", "      STIFFNESS ESTIMATION, POINT :    1/   2",
       "* EQUIVALENT STIFFNESS MATRIX AT ORIGIN *\n     ** WARNING **  THE STATE OF THIS POINT DOES NOT BALANCE ITS LOAD:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mark);
    WorkDir dir;
    ASSERT_EQ(run_input(dir, bent_3d(c.maxit, c.estimation)), 0);
    const std::string cas = dir.read("case.cas"), out = dir.read("case.out");
    const auto at = cas.find(c.heading);
    ASSERT_NE(at, std::string::npos);
    const std::vector<std::string> o = outcomes(cas.substr(at));
    ASSERT_FALSE(o.empty());
    EXPECT_EQ(o[0].rfind("    2 SOLUTION OUT OF BALANCE AT ", 0), 0u) << cas.substr(at, 300);
    EXPECT_NE(out.find(c.mark), std::string::npos);
  }
}

}  // namespace
}  // namespace torva
