// Load stepping of the cap analyses: an analysis completes at every load step, smaller
// steps end where larger ones do, and a state reported as complete stands in equilibrium.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cap/anal2d.h"
#include "cap/cap_equilibrium.h"
#include "cap/cappasv.h"
#include "cap/example_fixture.h"
#include "cap/rowsums.h"
#include "cap/rowsums2d.h"

namespace torva {
namespace {

namespace fs = std::filesystem;
using testing::outcomes;
using testing::read_example;
using testing::run_input;
using testing::with_step;
using testing::WorkDir;

// Six pipes under a cap embedded 3 ft, the outer lines battered 1:4 outward (their batter
// angles written to different digits), vertical load only: the cap settles and must not
// move sideways, so the passive resistance of its embedment stays off.
std::string battered_group() { return testing::read_cap_data("battered_embedded_cap_us.dat"); }

// The 2-D bent of three rows in stiff clay without free water, its cap embedded 3 ft in the
// clay with its passive resistance on, under the vertical load alone. The quarter-power p-y
// curves have no initial slope: the rows' horizontal force grows as the fourth root of a
// sideways movement, so round-off in the symmetric bent must not grow into movement.
std::string embedded_bent() {
  using testing::replace;
  std::string t = testing::embedded_bent_rows(read_example("bent_2d_stiff_clay_us.dat"), "-3.0");
  t = replace(t, "0.0 4.0 2.5 0.0 0.0 0", "0.0 4.0 3.0 0.0 0.0 0");
  t = replace(t, "240000.0 36000.0", "240000.0 0.0");
  return replace(t, "0.0 90.0\n2 9", "-3.0 90.0\n2 9");
}

// The passive forces of Table L (Y, Z) as the results report prints them.
bool table_l_passive(const std::string& out, double& py, double& pz) {
  const auto at = out.find("     * PASSIVE RESISTANCE IN PILE CAP *\n");
  if (at == std::string::npos) return false;
  std::istringstream t(out.substr(at));
  std::string l;
  for (int k = 0; k < 3; ++k) std::getline(t, l);
  double pos = 0.0;
  return bool(t >> py >> pz >> pos);
}

// The battered group under its vertical load: complete, and the printed Table L state in
// equilibrium sideways: the pile-head forces at the printed cap displacement with the
// printed passive forces balance the (zero) horizontal load, within 1e-3 of the piles'
// own horizontal forces.
TEST(CapStepping, BatteredGroupUnderVerticalLoadEndsInEquilibrium) {
  for (const char* step : {"1.0", "0.5"}) {
    SCOPED_TRACE(step);
    WorkDir dir;
    ASSERT_EQ(run_input(dir, with_step(battered_group(), step, "")), 0);
    const std::vector<std::string> o = outcomes(dir.read("case.cas"));
    ASSERT_EQ(o, std::vector<std::string>{"    1 ANALYSIS COMPLETED"});
    const std::vector<testing::CapResult> r = testing::cap_results(dir.read("case.pld"));
    ASSERT_EQ(r.size(), 1u);
    Model& m = *current_model();
    m.IPYPRT = m.IPLOT = m.IPYOUT = 0;
    m.IOPASS = 0;
    Vec6 F, Rcap;
    int st = 0;
    FVEC(m, F, r[0].DV, st);
    double sy = 0.0, sz = 0.0;
    for (int g = 1; g <= m.NROW; ++g) {
      sy += std::fabs(m.ROWF[std::size_t(g)][1]);
      sz += std::fabs(m.ROWF[std::size_t(g)][2]);
    }
    ASSERT_GT(sy, 1000.0) << "the battered piles carry horizontal forces";
    CAPPASV(m, Rcap, r[0].DV, st);
    ASSERT_EQ(st, 0);
    double py = 0.0, pz = 0.0;
    ASSERT_TRUE(table_l_passive(dir.read("case.out"), py, pz));
    EXPECT_NEAR(py, std::fabs(Rcap(2)), 1e-3 * py + 1e-3);
    EXPECT_NEAR(pz, std::fabs(Rcap(3)), 1e-3 * pz + 1e-3);
    EXPECT_NEAR(F(2) + Rcap(2), 0.0, 1e-3 * sy) << "piles " << F(2) << " passive " << Rcap(2);
    EXPECT_NEAR(F(3) + Rcap(3), 0.0, 1e-3 * std::max(sz, sy)) << "piles " << F(3) << " passive " << Rcap(3);
    testing::expect_equilibrium(m, r[0].P, r[0].DV);
  }
}

// The embedded bent under its vertical load completes at the example's step and at a
// smaller one, settles without moving sideways or turning, and reports no passive force to
// speak of (a cap that barely moves sideways mobilises the passive resistance in proportion
// to its movement).
TEST(CapStepping, EmbeddedBentUnderVerticalLoadCompletesWithoutPassiveForce) {
  for (const char* step : {"0.25", "0.1"}) {
    SCOPED_TRACE(step);
    WorkDir dir;
    ASSERT_EQ(run_input(dir, with_step(embedded_bent(), step, "")), 0);
    EXPECT_EQ(outcomes(dir.read("case.cas")), std::vector<std::string>{"    1 ANALYSIS COMPLETED"});
    const std::vector<testing::CapResult> r = testing::cap_results(dir.read("case.pld"));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_GT(r[0].DV(1), 0.02);
    EXPECT_NEAR(r[0].DV(2), 0.0, 1e-9);
    EXPECT_NEAR(r[0].DV(3), 0.0, 1e-12);
    const std::string out = dir.read("case.out");
    const auto at = out.find("     * PASSIVE RESISTANCE IN PILE CAP *\n");
    ASSERT_NE(at, std::string::npos);
    std::istringstream tl(out.substr(at));
    std::string l;
    for (int k = 0; k < 3; ++k) std::getline(tl, l);
    double force = 1.0, pos = 0.0;
    ASSERT_TRUE(tl >> force >> pos);
    EXPECT_LT(std::fabs(force), 1e-3);
  }
}

// One input run at every load step of the sweep, with its own pile tolerance or with the
// recommended one (1.0E-6 in, 2.54E-8 m): every analysis completes, and the final cap
// displacements of each analysis agree with those of the largest step within
//   |u - u1| <= 10 TOLCAP max|u1| + 10 TOLPILE           (translations)
//   |r - r1| <= 10 TOLCAP max|r1| + 10 TOLPILE / L       (rotations)
// where L is the group's lever (the largest distance of a pile head from the origin, at
// least 1 ft). Each run's last iteration stops with an increment within TOLCAP of the
// step's total (at most the final displacement) or within 10 TOLPILE (the jitter the pile
// closures leave, converted to rotation over L); the error left after such an increment
// is a few increments at the contraction rates of these iterations, the factor 10 covers
// a rate up to 0.9. The solution at a load does not depend on the path (the p-y secant
// springs and the passive block follow the current displacement only).
struct SweepCase {
  const char* input;
  bool recommended;
};

// The group's lever: the largest distance of a pile head from the origin (across the
// movement: in 2-D along Y), at least 1 ft.
double lever(const Model& m) {
  double L = m.IUNITS == 2 ? 0.3048 : 12.0;
  for (int g = 1; g <= m.NROW; ++g)
    L = std::max(L, m.NDIM == 3 ? std::hypot(m.CORY(g), m.CORZ(g)) : std::fabs(m.CORY(g)));
  return L;
}

// The final cap displacements of every analysis r against those of the reference run ref,
// within the sweep's bound (TOLCAP and TOLPILE of the reference run, L its lever).
void expect_same_displacements(const Model& m, const std::vector<testing::CapResult>& ref,
                               const std::vector<testing::CapResult>& r, double tolcap, double tolpile, double L) {
  // 3-D: three translations, three rotations; 2-D: two translations, one rotation.
  const int nt = m.NDIM == 3 ? 3 : 2, nd = m.NDIM == 3 ? 6 : 3;
  ASSERT_EQ(r.size(), ref.size());
  for (std::size_t k = 0; k < r.size(); ++k) {
    SCOPED_TRACE(r[k].heading);
    double ut = 0.0, ur = 0.0;
    for (int i = 1; i <= nd; ++i) {
      double& a = i <= nt ? ut : ur;
      a = std::max(a, std::fabs(ref[k].DV(i)));
    }
    for (int i = 1; i <= nd; ++i) {
      const double bound = i <= nt ? 10.0 * tolcap * ut + 10.0 * tolpile : 10.0 * tolcap * ur + 10.0 * tolpile / L;
      EXPECT_NEAR(r[k].DV(i), ref[k].DV(i), bound) << i;
    }
  }
}

// The steps of the sweep: all eight in an optimised build (about a minute and a half of
// one core for the whole sweep); without optimisation or under the sanitizers, which run
// several times slower, 1.0, 0.2 and 0.05, or all eight with TORVA_FULL_SWEEP=1 in the
// environment.
std::vector<std::string> sweep_steps() {
  const std::vector<std::string> all = {"1.0", "0.5", "0.2", "0.1", "0.05", "0.02", "0.01", "0.005"};
#if defined(__SANITIZE_ADDRESS__) || !defined(__OPTIMIZE__)
  const char* full = std::getenv("TORVA_FULL_SWEEP");
  if (!(full && std::string(full) == "1")) return {"1.0", "0.2", "0.05"};
#endif
  return all;
}

class CapStepSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(CapStepSweep, EveryStepCompletesWithTheSameCapDisplacements) {
  const SweepCase c = GetParam();
  const std::string name = c.input;
  const std::string text = name == "battered"        ? battered_group()
                           : name == "embedded_bent" ? embedded_bent()
                                                     : read_example(c.input);
  const bool si = text.find("CONTROL RECORD\n2 ") != std::string::npos;
  const std::string tol = c.recommended ? (si ? "2.54E-8" : "1.0E-6") : "";
  const std::vector<std::string> steps = sweep_steps();
  std::vector<testing::CapResult> ref;
  double tolcap = 0.0, tolpile = 0.0, L = 0.0;
  for (const std::string& step : steps) {
    SCOPED_TRACE("load step " + step);
    WorkDir dir;
    ASSERT_EQ(run_input(dir, with_step(text, step, tol)), 0);
    // "1 ANALYSIS COMPLETED", or "10 ANALYSIS COMPLETED" for a level of a stiffness estimation.
    for (const std::string& o : outcomes(dir.read("case.cas"))) {
      const std::string t = o.substr(o.find_first_not_of(' '));
      EXPECT_TRUE(t == "1 ANALYSIS COMPLETED" || t == "10 ANALYSIS COMPLETED") << o;
    }
    std::vector<testing::CapResult> r = testing::cap_results(dir.read("case.pld"));
    const Model& m = *current_model();
    if (ref.empty()) {
      ref = r;
      tolcap = m.TOLCAP;
      tolpile = m.TOLPILE;
      L = lever(m);
      continue;
    }
    expect_same_displacements(m, ref, r, tolcap, tolpile, L);
  }
}

// The plate cap steps through its own plate program (its load increments are its model
// file's), so the load step of the input does not reach it: it is left out.
INSTANTIATE_TEST_SUITE_P(
    Examples, CapStepSweep,
    ::testing::Values(SweepCase{"all_options_us.dat", false},
                      SweepCase{"all_options_us.dat", true},
                      SweepCase{"bent_2d_stiff_clay_us.dat", false}, SweepCase{"bent_2d_stiff_clay_us.dat", true},
                      SweepCase{"cap_soil_springs_si.dat", false}, SweepCase{"cap_soil_springs_si.dat", true},
                      SweepCase{"embedded_cap_passive_us.dat", false}, SweepCase{"embedded_cap_passive_us.dat", true},
                      SweepCase{"group2x2_sand_us.dat", false}, SweepCase{"group2x2_sand_us.dat", true},
                      SweepCase{"group2x2_stiffness_us.dat", false}, SweepCase{"group2x2_stiffness_us.dat", true},
                      SweepCase{"group3x2_clay_sand_si.dat", false}, SweepCase{"group3x2_clay_sand_si.dat", true},
                      SweepCase{"point_of_definition_us.dat", false},
                      SweepCase{"point_of_definition_us.dat", true},
                      SweepCase{"single_pile_elastic_us.dat", false}, SweepCase{"single_pile_elastic_us.dat", true},
                      SweepCase{"battered", false}, SweepCase{"embedded_bent", false},
                      SweepCase{"embedded_bent", true}),
    [](const ::testing::TestParamInfo<SweepCase>& i) {
      std::string n = i.param.input;
      n = n.substr(0, n.find('.'));
      return n + (i.param.recommended ? "_recommended" : "_own");
    });

// The residual of one analysis as printed: the pile rows evaluated afresh at its printed cap
// displacement (nine digits), with the passive force of an embedded cap there, against its
// printed load. Per component over TOLCAP times the load: the largest applied force for the
// forces, the largest applied moment or the largest force times the lever L for the
// moments; the largest of these ratios. A 2-D row counts its NPILE piles (the row sum does).
double imbalance(Model& m, const testing::CapResult& r, double L) {
  m.IPYPRT = m.IPLOT = m.IPYOUT = 0;
  m.IOPASS = 0;
  int st = 0;
  const bool two = m.NDIM == 2;
  const int nd = two ? 3 : 6, nt = two ? 2 : 3;
  double res[6] = {};
  if (two) {
    Vec3 D, R, Fp;
    for (int i = 1; i <= 3; ++i) D(i) = r.DV(i);
    FVEC2D(m, R, D, st);
    Fp.fill(0.0);
    if (m.ICAPOPT == 1) PASSIVE2D(m, model_state(m), rows_cap_pressure(m)).load(D(2), Fp, passive_band(m));
    for (int i = 1; i <= 3; ++i) res[i - 1] = r.P(i) + Fp(i) - R(i);
  } else {
    Vec6 F, Rcap;
    FVEC(m, F, r.DV, st);
    Rcap.fill(0.0);
    if (m.ICAPOPT > 0 && m.ICAPSPR == 0) CAPPASV(m, Rcap, r.DV, st);
    for (int i = 1; i <= 6; ++i) res[i - 1] = r.P(i) + F(i) + Rcap(i);
  }
  EXPECT_EQ(st, 0);
  double fmax = 0.0, mmax = 0.0;
  for (int i = 0; i < nd; ++i) (i < nt ? fmax : mmax) = std::max(i < nt ? fmax : mmax, std::fabs(r.P(i + 1)));
  mmax = std::max(mmax, fmax * L);
  double worst = 0.0;
  for (int i = 0; i < nd; ++i) worst = std::max(worst, std::fabs(res[i]) / (m.TOLCAP * (i < nt ? fmax : mmax)));
  return worst;
}

// The 2 x 2 group under its cap embedded in stiff clay without free water, pushed 1 kip
// along Y alone: the cap barely moves (about 1.2E-6 in), held by the piles and by part of
// its passive resistance. The first increments lie within the noise band of the pile
// closures (10 TOLPILE), and the second is larger than the first: an iteration on its way,
// not one that follows jitter. Accepted there, the state was 70 lb out of balance; the
// pile-head forces and the passive force must balance the 1 kip within TOLCAP.
TEST(CapStepping, CapHeldNearRestByItsPassiveResistanceEndsInEquilibrium) {
  std::string t = testing::read_cap_data("stiff_clay_group_us.dat");
  t = testing::replace(t, "LOAD CASES\n3 0 0 0 0\n", "LOAD CASES\n1 0 0 0 0\n");
  t = testing::replace(t, "400000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n0\n0\n", "0.0 1000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n0\n0\n");
  t.erase(t.find("0 0 0 1 1 100 500\n", t.find("1000.0 0.0 0.0")), std::string::npos);
  t += testing::read_cap_data("stiff_clay_group_us.dat").substr(
      testing::read_cap_data("stiff_clay_group_us.dat").find("LOAD COMBINATIONS"));
  for (const char* step : {"1.0", "0.25"}) {
    SCOPED_TRACE(step);
    WorkDir dir;
    ASSERT_EQ(run_input(dir, with_step(t, step, "")), 0);
    EXPECT_EQ(outcomes(dir.read("case.cas")), std::vector<std::string>{"    1 ANALYSIS COMPLETED"});
    const std::vector<testing::CapResult> r = testing::cap_results(dir.read("case.pld"));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_GT(r[0].DV(2), 0.0);
    EXPECT_LT(r[0].DV(2), 1.0e-5);
    Model& m = *current_model();
    EXPECT_LE(imbalance(m, r[0], lever(m)), 1.0);
  }
}

// Two rows of three HP12 under a cap embedded in stiff clay, 2-D: 0.05 in prescribed along Y
// under the vertical load, then a vertical and lateral load. The load printed for the
// prescribed displacement is what the rows and the cap's passive resistance hold together:
// it was the rows' sum alone (23,857 lb), 1,911 lb of passive force short.
TEST(CapStepping, PrescribedDisplacementOfAnEmbeddedBentPrintsTheLoadItNeeds) {
  WorkDir dir;
  ASSERT_EQ(run_input(dir, with_step(testing::read_cap_data("embedded_bent_prescribed_us.dat"), "0.25", "")), 0);
  EXPECT_EQ(outcomes(dir.read("case.cas")), std::vector<std::string>(2, "    1 ANALYSIS COMPLETED"));
  const std::vector<testing::CapResult> r = testing::cap_results(dir.read("case.pld"));
  ASSERT_EQ(r.size(), 2u);
  EXPECT_NEAR(r[0].DV(2), 0.05, 1e-9);
  Model& m = *current_model();
  for (const testing::CapResult& a : r) EXPECT_LE(imbalance(m, a, lever(m)), 1.0) << a.heading;
}

// Models of the p-y curves without an initial slope, each run at the load steps 1.0, 0.5,
// 0.25, 0.1, 0.05 and 0.02 with the recommended pile tolerance (1.0E-6 in) and with 1/100
// of it: every analysis completes, its final cap displacements agree with those of the
// step 1.0 within the bound of the sweep above, and the pile-head forces at the printed
// displacement (with the passive force of an embedded cap) balance the printed load within
// TOLCAP times the load.
//  - stiff_clay_group_us: 2 x 2 HP14 under a cap embedded 3 ft in stiff clay without free
//    water (quarter-power curves): under 400 kips down alone (the rows' sideways response is
//    steepest at rest), with 1 kip along Y (held by part of the cap's passive resistance),
//    and with 20 kips along Y and a moment.
//  - moving_clay_group_us: 3 x 3 HP14 in that clay, the soil moving along Y and Z.
//  - soft_clay_pile_2d_us: one pile in soft clay (cube-root curves), 2-D, 20 kips along Y
//    and 5 kips along -Y.
//  - bent_zero_movement_2d_us: a 2-D bent in clay over sand with a soil movement of zero.
// Without optimisation or under the sanitizers the steps are 1.0, 0.25 and 0.05 (all six
// with TORVA_FULL_SWEEP=1 in the environment).
std::vector<std::string> convergence_steps() {
#if defined(__SANITIZE_ADDRESS__) || !defined(__OPTIMIZE__)
  const char* full = std::getenv("TORVA_FULL_SWEEP");
  if (!(full && std::string(full) == "1")) return {"1.0", "0.25", "0.05"};
#endif
  return {"1.0", "0.5", "0.25", "0.1", "0.05", "0.02"};
}

struct ConvergenceCase {
  const char* input;
  const char* tolpile;
};

class CapConvergenceSweep : public ::testing::TestWithParam<ConvergenceCase> {};

TEST_P(CapConvergenceSweep, EveryStepCompletesInEquilibriumWithTheSameCapDisplacements) {
  const ConvergenceCase c = GetParam();
  const std::string text = testing::read_cap_data(c.input);
  std::vector<testing::CapResult> ref;
  double tolcap = 0.0, tolpile = 0.0, L = 0.0;
  for (const std::string& step : convergence_steps()) {
    SCOPED_TRACE("load step " + step);
    WorkDir dir;
    ASSERT_EQ(run_input(dir, with_step(text, step, c.tolpile)), 0);
    for (const std::string& o : outcomes(dir.read("case.cas"))) EXPECT_EQ(o, "    1 ANALYSIS COMPLETED");
    const std::vector<testing::CapResult> r = testing::cap_results(dir.read("case.pld"));
    Model& m = *current_model();
    if (ref.empty()) {
      ref = r;
      tolcap = m.TOLCAP;
      tolpile = m.TOLPILE;
      L = lever(m);
    } else {
      expect_same_displacements(m, ref, r, tolcap, tolpile, L);
    }
    for (const testing::CapResult& a : r) EXPECT_LE(imbalance(m, a, L), 1.0) << a.heading;
  }
}

INSTANTIATE_TEST_SUITE_P(
    CurvesWithoutInitialSlope, CapConvergenceSweep,
    ::testing::Values(ConvergenceCase{"stiff_clay_group_us.dat", "1.0E-6"}, ConvergenceCase{"stiff_clay_group_us.dat", "1.0E-8"},
                      ConvergenceCase{"moving_clay_group_us.dat", "1.0E-6"}, ConvergenceCase{"moving_clay_group_us.dat", "1.0E-8"},
                      ConvergenceCase{"soft_clay_pile_2d_us.dat", "1.0E-6"}, ConvergenceCase{"soft_clay_pile_2d_us.dat", "1.0E-8"},
                      ConvergenceCase{"bent_zero_movement_2d_us.dat", "1.0E-6"},
                      ConvergenceCase{"bent_zero_movement_2d_us.dat", "1.0E-8"}),
    [](const ::testing::TestParamInfo<ConvergenceCase>& i) {
      std::string n = i.param.input;
      n = n.substr(0, n.find('.'));
      return n + (std::string(i.param.tolpile) == "1.0E-6" ? "_recommended" : "_hundredth");
    });

// A 2-D cap embedded in layered soil (sand over soft and stiff clay), two rows of HP14, one
// battered, under a vertical and a lateral load and a moment, TOLCAP 1E-6 (SI). The batter
// carries the lateral load: the cap barely moves sideways (2E-9 m), held there by part of
// its passive resistance, which is mobilised over the tangent's step (2.54E-9 m), a
// thousandth of the Newton increments. A tangent taken outside that band does not see the
// passive force, and its increments cross the band: no half of them down to 1/1024 lands in
// it, so steps of 0.25 and below stopped at 73 % ("NO STEP LOWERS THE RESIDUAL"). The
// residual along the increment turns across the band, and the search seeks it there: every
// step completes with the one answer of a single step.
TEST(CapStepping, EmbeddedCapHeldByItsBatterCompletesWithOneAnswerAtEveryStep) {
  const std::string t = testing::read_cap_data("embedded_cap_layered_tight_2d_si.dat");
  for (const char* step : {"1.0", "0.5", "0.25", "0.1", "0.05"}) {
    SCOPED_TRACE(step);
    WorkDir dir;
    ASSERT_EQ(run_input(dir, with_step(t, step, "")), 0);
    EXPECT_EQ(outcomes(dir.read("case.cas")), std::vector<std::string>{"    1 ANALYSIS COMPLETED"});
    const std::vector<testing::CapResult> r = testing::cap_results(dir.read("case.pld"));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_NEAR(r[0].DV(1), 1.39347e-3, 1.0e-8);
    EXPECT_NEAR(r[0].DV(3), -1.87209e-4, 1.0e-9);
    EXPECT_LT(std::fabs(r[0].DV(2)), 2.54e-9);
  }
}

}  // namespace
}  // namespace torva
