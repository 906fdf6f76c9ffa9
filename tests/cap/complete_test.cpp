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
// origin, every other freedom loaded with 0, in SI units and in US units. Table L of a point
// case gives what the piles and the cap's springs carry at the origin: at the five loaded
// freedoms it must be 0 within the band, whose force scale is the reaction torque over the
// lever. On the SI twin at a step of 0.25 the iteration took a state carrying 12.8 kN along
// Z as complete, the check measuring it against its own reaction; 0.1 and 0.05 stopped part
// way carrying the same. The iteration now measures a point case's residual at its loaded
// freedoms, as the check does: every step completes with one answer, the same in both
// unit systems (the torque within TOLCAP).
TEST(PointCase, ATwistIsCompleteWithItsLoadedFreedomsInTheBandAtEveryStep) {
  const double lb_in_per_kn_m = 1000.0 / 4.448222 / 0.0254;
  double first_torque = 0.0;
  for (const char* file : {"twist_capsprings_pipes_si.dat", "twist_capsprings_pipes_us.dat"})
    for (const char* step : {"1.0", "0.5", "0.25", "0.1", "0.05"}) {
      SCOPED_TRACE(std::string(file) + ", step " + step);
      WorkDir dir;
      ASSERT_EQ(run_input(dir, with_step(read_cap_data(file), step, "")), 0);
      const std::vector<std::string> o = outcomes(dir.read("case.cas"));
      ASSERT_EQ(o.size(), 1u);
      EXPECT_EQ(o[0], "    1 ANALYSIS COMPLETED");
      const std::vector<testing::CapResult> r = testing::cap_results(dir.read("case.pld"));
      ASSERT_EQ(r.size(), 1u);
      const Model& m = *current_model();
      const double L = lever_of(m), torque = std::fabs(r[0].P(4));
      EXPECT_NEAR(r[0].DV(4), 2.0e-3, 1e-12);
      const double f = torque / L;
      for (int i : {1, 2, 3, 5, 6})
        EXPECT_LE(std::fabs(r[0].P(i)), 1.0e-4 * (i <= 3 ? f : std::max(torque, f * L)) * 1.0001) << i;
      const double us_torque = m.IUNITS == 2 ? torque * lb_in_per_kn_m : torque;
      if (first_torque == 0.0) first_torque = us_torque;
      EXPECT_NEAR(us_torque, first_torque, 1.0e-4 * first_torque);
    }
}

// A pair of HP14 piles battered 15 degrees outward in stiff clay without free water under
// 150 kips down, 0.5 in along Y prescribed at a point 10 ft above the origin; and a pair
// battered 10 degrees with 0.002 rad prescribed there and 10 kips along Y. At a step of 1.0
// the first diverged (an increment of 1,412 in), landed on the step's start and was taken,
// 150,000 lb out of balance; the second stopped at 10 % at steps of 0.1 and below, cycling
// between two states. A point case takes the part of its increment that moves the
// prescribed freedoms whole and searches along the rest, its residual measured at its loaded
// freedoms: every step completes with the one answer.
TEST(PointCase, TwoDimensionalPointCasesCompleteWithOneAnswerAtEveryStep) {
  std::string rotation = read_cap_data("battered_pair_point_2d_us.dat");
  rotation = replace(rotation, "1 0 1 1 1 1\n0.0 150000.0 0.5 0.0 0.0 0.0", "1 1 0 1 1 1\n0.0 150000.0 0.0 10000.0 0.002 0.0");
  rotation = replace(rotation, "0.0 -3.0 -15.0 -3.0", "0.0 -3.0 -10.0 -3.0");
  rotation = replace(rotation, "0.0 3.0 15.0 -3.0", "0.0 3.0 10.0 -3.0");
  rotation = replace(rotation, "60 40.0 1\n0.0 40.0 1", "60 60.0 1\n0.0 60.0 1");
  struct Model2 {
    const char* what;
    std::string text;
  };
  for (const Model2& c : {Model2{"0.5 in along Y", read_cap_data("battered_pair_point_2d_us.dat")},
                          Model2{"0.002 rad with 10 kips", rotation}}) {
    std::vector<testing::CapResult> answers;
    for (const char* step : {"1.0", "0.5", "0.25", "0.2", "0.1"}) {
      SCOPED_TRACE(std::string(c.what) + ", step " + step);
      WorkDir dir;
      ASSERT_EQ(run_input(dir, with_step(c.text, step, "")), 0);
      const std::vector<std::string> o = outcomes(dir.read("case.cas"));
      ASSERT_EQ(o.size(), 1u);
      EXPECT_EQ(o[0], "    1 ANALYSIS COMPLETED");
      const std::vector<testing::CapResult> r = testing::cap_results(dir.read("case.pld"));
      ASSERT_EQ(r.size(), 1u);
      answers.push_back(r[0]);
      for (int i = 1; i <= 3; ++i)
        EXPECT_NEAR(r[0].DV(i), answers[0].DV(i), 1.0e-6 * std::fabs(answers[0].DV(i))) << i;
    }
  }
}

// A torque alone with the group factors estimated from the cap's movement (IREDFAC 1): the
// factors turn with the sideways movement of the twisting cap and the analysis cannot
// converge. Its warning names that cause and what fixes it, not TOLPILE (the advice once
// named a tolerance the run had already used, and following it ended with nothing); with the
// rows' own factors (IREDFAC 2) the case completes. On the 3 x 3 group in sand the analysis
// ends out of balance part of the way; the 3 x 2 group of bored piles cannot take its first
// step, its states turning between the load's direction (the cap at rest sideways) and one
// of its own, which the warning once missed. Each attempt ends as its residual stops
// falling (a watch that missed the stall ran each to MAXITFND).
TEST(Advice, NamesTheCauseItFoundNotTolpile) {
  for (const char* file : {"torque_group3x3_sand_us.dat", "torque_group3x2_clay_sand_si.dat"}) {
    SCOPED_TRACE(file);
    const std::string t = read_cap_data(file);
    {
      WorkDir dir;
      ASSERT_EQ(run_input(dir, t), 0);
      const std::vector<std::string> o = outcomes(dir.read("case.cas"));
      ASSERT_EQ(o.size(), 1u);
      EXPECT_NE(o[0], "    1 ANALYSIS COMPLETED");
      const std::string out = dir.read("case.out");
      EXPECT_NE(out.find("** WARNING **  WHAT KEPT THE CAP FROM CONVERGING:\n"
                         "                    THE GROUP FACTORS ESTIMATED FROM THE CAP'S MOVEMENT (IREDFAC\n"),
                std::string::npos)
          << out;
      EXPECT_EQ(out.find("GIVE TOLPILE"), std::string::npos);
      // Once the factors have turned, neither finer closures nor the searches that measure
      // the response again (a tangent by differences, one movement alone) can free an
      // attempt: it ends (a torque on the 3 x 3 group in stiff clay took 7 times the time of
      // an iteration without them).
      const std::string log = dir.read("case.log");
      for (const char* remedy : {"PILE SOLUTIONS NOW CLOSED WITHIN", "TANGENT TAKEN BY DIFFERENCES", " ALONE\n"})
        EXPECT_EQ(log.find(remedy), std::string::npos) << remedy;
      // Its attempts end as their residual stops falling (or no step lowers it), not after
      // MAXITFND iterations each: the watch of the residual sees the stall.
      EXPECT_TRUE(log.find("- ATTEMPT FAILS: THE RESIDUAL HAS STOPPED FALLING OUTSIDE THE EQUILIBRIUM BAND\n") !=
                      std::string::npos ||
                  log.find("- ATTEMPT FAILS: NO STEP LOWERS THE RESIDUAL OUTSIDE THE EQUILIBRIUM BAND\n") !=
                      std::string::npos);
      EXPECT_EQ(log.find("THE ITERATION LIMIT (MAXITFND) IS REACHED"), std::string::npos);
    }
    const std::size_t at = t.find("CONTROL RECORD\n") + 15;
    std::string fixed = t;
    ASSERT_EQ(fixed.substr(at + 14, 2), "1 ");
    fixed[at + 14] = '2';
    WorkDir dir;
    ASSERT_EQ(run_input(dir, fixed), 0);
    const std::vector<std::string> o = outcomes(dir.read("case.cas"));
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(o[0], "    1 ANALYSIS COMPLETED");
    EXPECT_EQ(dir.read("case.out").find("WHAT KEPT THE CAP"), std::string::npos);
  }
}

// The 3-D twin of the bent (two HP14 in stiff clay) with MAXITFND 5 and 6, too few for its
// cusp: 150 lb along Y as a plain analysis, as the first flexibility level of 300 lb (levels
// 0.5 and 1.0) and as the first point of its stiffness by load levels. The level and the
// point are analysed and reported as the plain analysis of their load is, by one rule: the
// level was "ANALYSIS COMPLETED" 0.166 lb and 2.25 in-lb out of a band of 0.015 lb and
// 0.54 in-lb where the plain analysis was out of balance, and the point's tangent was
// printed as its stiffness.
std::string bent_3d(const char* maxit, const char* estimation) {
  std::string t = replace(read_cap_data("embedded_clay_bent_3d_us.dat"), "0 0 0 1 1 100 500",
                          std::string("0 0 0 1 1 ") + maxit + " 500");
  if (std::string(estimation) == "0") return replace(t, "0.0 300.0 0.0 0.0", "0.0 150.0 0.0 0.0");
  t = replace(t, "300 LB LATERAL\n0 0 0 0 0 0 0 0", std::string("300 LB LATERAL\n0 ") + estimation + " 1 0 0 0 0 0");
  return replace(t, "0.0 300.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n0\n0\n",
                 "0.0 300.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n0\n2\n0.5\n1.0\n");
}

// The outcome of the analysis that follows `heading` on the case list of a run of `text`.
std::string outcome_after(const std::string& text, const std::string& heading) {
  WorkDir dir;
  EXPECT_EQ(run_input(dir, text), 0);
  const std::string cas = dir.read("case.cas");
  const auto at = cas.find(heading);
  EXPECT_NE(at, std::string::npos) << heading;
  const std::vector<std::string> o = outcomes(cas.substr(at == std::string::npos ? 0 : at));
  return o.empty() ? std::string() : o[0];
}

TEST(Estimation, ALevelAndAPointAreReportedAsThePlainAnalysisOfTheirLoad) {
  for (const char* maxit : {"5", "6"}) {
    SCOPED_TRACE(std::string("MAXITFND ") + maxit);
    const std::string plain = outcome_after(bent_3d(maxit, "0"), "LOAD CASE :     1");
    EXPECT_NE(plain, "    1 ANALYSIS COMPLETED");
    EXPECT_EQ(outcome_after(bent_3d(maxit, "1"), "      DOF :     2 POINT :     1\n"), plain);
    EXPECT_EQ(outcome_after(bent_3d(maxit, "11"), "      STIFFNESS ESTIMATION, POINT :    1/   2"), plain);
  }
}

}  // namespace
}  // namespace torva
