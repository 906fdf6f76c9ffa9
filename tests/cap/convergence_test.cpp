// Convergence of the cap iterations where the piles' response is least forgiving: a moment
// with no force, piles carried along by a moving soil with no load on the cap (every node at
// the cusp of its curve at once), small loads on clays, the cap's own soil in a moving soil,
// and the state printed when an analysis reaches only part of its load.
#include <gtest/gtest.h>

#include <functional>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cap/anal2d.h"
#include "cap/cap_equilibrium.h"
#include "cap/cappasv.h"
#include "cap/capreac.h"
#include "cap/example_fixture.h"
#include "cap/rowsums.h"
#include "cap/rowsums2d.h"
#include "driver/itorva.h"

namespace torva {
namespace {

using testing::outcomes;
using testing::read_cap_data;
using testing::read_example;
using testing::replace;
using testing::run_input;
using testing::with_step;
using testing::WorkDir;

// Runs `text` and returns the cap results of its analyses; every analysis must complete.
std::vector<testing::CapResult> run_complete(WorkDir& dir, const std::string& text) {
  EXPECT_EQ(run_input(dir, text), 0);
  for (const std::string& o : outcomes(dir.read("case.cas"))) EXPECT_EQ(o, "    1 ANALYSIS COMPLETED");
  return testing::cap_results(dir.read("case.pld"));
}

// The analysis mode of the p-y curves, as the cap analysis sets it, for an evaluation of the
// rows after the run (the printed p-y curves and the plot pass leave them in print mode).
void analysis_mode(Model& m) {
  m.IPYPRT = m.IPLOT = m.IPYOUT = 0;
  m.IOPASS = 0;
}

// ----------------------------------------------------------------------------------------
// A moment alone: the cap's force sum has no applied force to be measured against, and its
// round-off must be accepted. The answers are those of the release before the equilibrium
// band (each printed digit), where every case completed; on the release with the band every
// case but the group's ended "NO CONVERGENCE ON PILE CAP".

struct MomentCase {
  const char* name;
  std::string (*text)();
  int dof;              // the freedom of the reference values
  double disp, rot;     // its translation (dof) and the rotation that goes with it
  int rot_dof;
};

std::string single_pile(const char* load) {
  return replace(read_example("single_pile_elastic_us.dat"), "0.0 10000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0", load);
}
std::string group(const char* load) {
  return replace(read_example("group2x2_sand_us.dat"), "400000.0 40000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0", load);
}

const MomentCase kMoments[] = {
    // One pile: torque (a user torsion curve of 1.0E8 lb-in per radian), and moments about
    // Y and Z on the elastic subgrade.
    {"single_pile_MX", [] { return single_pile("0.0 0.0 0.0 0.0 0.0 1.0E6 0.0 0.0 0.0"); }, 0, 0.0, 0.01, 4},
    {"single_pile_MY", [] { return single_pile("0.0 0.0 0.0 0.0 1.0E6 0.0 0.0 0.0 0.0"); }, 3, 0.0748975, 1.42344e-3, 5},
    {"single_pile_MZ", [] { return single_pile("0.0 0.0 1.0E6 0.0 0.0 0.0 0.0 0.0 0.0"); }, 2, -0.0748975, 1.42344e-3, 6},
    // Two 36 in shafts in weak rock in one row at Y = 0, about Z: a 2-D row of NPILE 2, one
    // of its piles alone under half the moment, and the 3-D twin.
    {"shafts_2d_row", [] { return read_cap_data("shafts_weak_rock_2d_us.dat"); }, 2, -9.95355e-4, 8.35243e-5, 3},
    {"shaft_2d_single",
     [] {
       std::string t = replace(read_cap_data("shafts_weak_rock_2d_us.dat"), "\n2 2 1 0 0 0 1\n", "\n2 1 1 0 0 0 1\n");
       return replace(t, "0.0 0.0 2.0E6 0.0", "0.0 0.0 1.0E6 0.0");
     },
     2, -9.95355e-4, 8.35243e-5, 3},
    {"shafts_3d_row", [] { return read_cap_data("shafts_weak_rock_3d_us.dat"); }, 2, -9.95355e-4, 8.35243e-5, 6},
    // A 2 x 2 group about each axis, and the 2-D bent about Z.
    {"group_MX", [] { return group("0.0 0.0 0.0 0.0 0.0 2.0E6 0.0 0.0 0.0"); }, 0, 0.0, 1.41998e-3, 4},
    {"group_MY", [] { return group("0.0 0.0 0.0 0.0 2.0E6 0.0 0.0 0.0 0.0"); }, 3, 0.0173316, 3.97513e-4, 5},
    {"group_MZ", [] { return group("0.0 0.0 2.0E6 0.0 0.0 0.0 0.0 0.0 0.0"); }, 2, -0.0173316, 3.97513e-4, 6},
    {"bent_2d_MZ",
     [] {
       return replace(read_example("bent_2d_stiff_clay_us.dat"), "240000.0 36000.0 0.0", "0.0 0.0 1.5E5");
     },
     2, -4.15088e-5, 4.46471e-6, 3},
};

class MomentAlone : public ::testing::TestWithParam<MomentCase> {};

TEST_P(MomentAlone, CompletesWithTheAnswerOfTheReleaseBeforeTheBand) {
  const MomentCase& c = GetParam();
  WorkDir dir;
  const std::vector<testing::CapResult> r = run_complete(dir, c.text());
  ASSERT_EQ(r.size(), 1u);
  // Within 1E-3 of each value: the bent's deepest nodes move less than the curves' linear
  // range, which has changed their springs since (4.15088E-5 in then, 4.15000E-5 in now).
  if (c.dof > 0) {
    EXPECT_NEAR(r[0].DV(c.dof), c.disp, 1e-3 * std::fabs(c.disp));
  }
  EXPECT_NEAR(r[0].DV(c.rot_dof), c.rot, 1e-3 * std::fabs(c.rot));
}

INSTANTIATE_TEST_SUITE_P(EachAxis, MomentAlone, ::testing::ValuesIn(kMoments),
                         [](const ::testing::TestParamInfo<MomentCase>& i) { return std::string(i.param.name); });

// ----------------------------------------------------------------------------------------
// Piles carried along by a moving soil, no load on the cap: the only state in equilibrium is
// the cap at the soil's movement with no force in any pile. Every node sits at the cusp of
// its curve there; the 2-D analyses stopped at 25 % or ended without convergence, and
// printed the cap at 0 with 15.6 kips of head shear.

// The load steps of the sweeps: all of them where the build is optimised; unoptimised and
// sanitizer builds run the first and the last (TORVA_FULL_SWEEP=1 runs them all).
std::vector<std::string> sweep_steps(std::vector<std::string> all) {
#if defined(__SANITIZE_ADDRESS__) || !defined(__OPTIMIZE__)
  const char* full = std::getenv("TORVA_FULL_SWEEP");
  if (!(full && std::string(full) == "1")) return {all.front(), all.back()};
#endif
  return all;
}

// The model `file` of this folder run at each load step of `steps` and each pile tolerance
// of `tols`: its one analysis completes (the engine's own check found the printed state
// within its equilibrium band), and `check` (when given) is handed the result and its folder.
void complete_at_each(const std::string& file, std::initializer_list<const char*> tols,
                      const std::vector<std::string>& steps,
                      const std::function<void(WorkDir&, const testing::CapResult&)>& check = nullptr) {
  for (const char* tol : tols)
    for (const std::string& step : steps) {
      SCOPED_TRACE(file + ", TOLPILE " + tol + ", step " + step);
      WorkDir dir;
      const std::vector<testing::CapResult> r = run_complete(dir, with_step(read_cap_data(file), step, tol));
      ASSERT_EQ(r.size(), 1u);
      if (check) check(dir, r[0]);
    }
}

// One 24 in pipe, 60 ft on 60 segments (or `segments`), fixed to the cap with its head at
// the ground, in soft clay (c 400 to 1200 psf) or stiff clay without free water; the soil
// moves 0.5 in along Y at every depth.
std::string moving_pipe_2d(bool stiff, const char* segments = "60") {
  std::string t = read_cap_data("moving_soft_clay_pile_2d_us.dat");
  t = replace(t, "\n60 60.0 1\n", std::string("\n") + segments + " 60.0 1\n");
  if (stiff) {
    t = replace(t, "1 1\n0.0 120.0", "1 3\n0.0 120.0");
    t = replace(t, "50.0 400.0 0.0 0.0 0.0 0.02", "50.0 2000.0 0.0 0.0 0.0 0.007");
    t = replace(t, "55.0 1200.0 0.0 0.0 0.0 0.01", "55.0 3000.0 0.0 0.0 0.0 0.005");
  }
  return t;
}

// The pile on 100 segments at TOLPILE 1.0E-6 in: at step 1.0 the iteration creeping onto
// the cusp was taken within the closures' share with 6.6 lb of head shear.
TEST(MovingSoilNoLoad, TwoDimensionalPileInClayEndsAtTheMovementWithNoForce) {
  struct Case {
    bool stiff;
    const char *segments, *tol;
  };
  for (const Case& c : {Case{false, "60", "1.0E-8"}, Case{false, "60", "1.0E-9"}, Case{true, "60", "1.0E-8"},
                        Case{true, "60", "1.0E-9"}, Case{false, "100", "1.0E-6"}})
    for (const std::string& step : sweep_steps({"1.0", "0.25"})) {
      SCOPED_TRACE(std::string(c.stiff ? "stiff" : "soft") + " clay, " + c.segments + " segments, TOLPILE " +
                   c.tol + ", step " + step);
      WorkDir dir;
      const std::vector<testing::CapResult> r =
          run_complete(dir, with_step(moving_pipe_2d(c.stiff, c.segments), step, c.tol));
      ASSERT_EQ(r.size(), 1u);
      EXPECT_NEAR(r[0].DV(2), 0.5, 0.5e-6);
      EXPECT_NEAR(r[0].DV(3), 0.0, 1e-6 / 12.0);
      // The head forces of the printed state, the rows evaluated afresh there.
      Model& m = *current_model();
      analysis_mode(m);
      Vec3 D, R;
      for (int i = 1; i <= 3; ++i) D(i) = r[0].DV(i);
      int st = 0;
      FVEC2D(m, R, D, st);
      ASSERT_EQ(st, 0);
      EXPECT_LT(std::fabs(R(2)), 1.0);         // lb
      EXPECT_LT(std::fabs(R(3)), 12.0);        // lb-in: 1 lb at 1 ft
    }
}

// Two 16 in pipes at Y = +-2.5 ft, heads 3 ft below the ground in soft clay moving 0.5 in
// along Y: the 3-D analysis alternated about the movement and stopped at 87.5 %.
TEST(MovingSoilNoLoad, PairWithHeadsBelowTheGroundEndsAtTheMovementWithNoForce) {
  for (const char* tol : {"1.0E-8", "1.0E-9"})
    for (const std::string& step : sweep_steps({"1.0", "0.25"})) {
      SCOPED_TRACE(std::string("TOLPILE ") + tol + ", step " + step);
      WorkDir dir;
      const std::vector<testing::CapResult> r =
          run_complete(dir, with_step(read_cap_data("moving_soft_clay_pair_3d_us.dat"), step, tol));
      ASSERT_EQ(r.size(), 1u);
      EXPECT_NEAR(r[0].DV(2), 0.5, 0.5e-6);
      Model& m = *current_model();
      analysis_mode(m);
      Vec6 F;
      int st = 0;
      FVEC(m, F, r[0].DV, st);
      ASSERT_EQ(st, 0);
      // Each pile's shear, and its moment at the origin (1 lb at 1 ft and at the lever).
      for (int g = 1; g <= m.NROW; ++g) {
        EXPECT_LT(std::fabs(m.ROWF[std::size_t(g)][1]), 1.0) << "row " << g;
        EXPECT_LT(std::fabs(m.ROWF[std::size_t(g)][5]), 12.0 + 36.0) << "row " << g;
      }
    }
}

// A movement with no cap load takes the force scale of its band from the force of the
// movement on the piles held at rest, whichever of its points moves: the silt bent in soil
// moving as a triangle, 1 in at the ground to none at 12.5 ft, given by its two ends (only
// the top point moves) and by three points on the same line, is one analysis: the same
// answer, the same iterations in Table L and the same ends of its attempts on the run log.
// Where only the points below the first were looked at for a movement, the two-point profile
// was judged at the band of a unit force (3 iterations of the last step became 6).
TEST(MovingSoilNoLoad, AMovementGivenAtItsTopPointAloneScalesTheBandAsAnyOther) {
  const std::string t = read_cap_data("vuggy_move_silt_2d_us.dat");
  const std::string given = "SOIL MOVEMENT\n3\n0.0 1.0 0.0\n8.5 1.0 0.0\n12.5 0.0 0.0\n";
  const auto lines_with = [](const std::string& text, const std::string& key) {
    std::istringstream in(text);
    std::string line, got;
    while (std::getline(in, line))
      if (line.find(key) != std::string::npos) got += line + "\n";
    return got;
  };
  struct Run {
    std::vector<testing::CapResult> r;
    std::string iterations, attempts;
  };
  const auto run = [&](const char* movement) {
    WorkDir dir;
    Run u;
    u.r = run_complete(dir, replace(t, given, movement));
    u.iterations = lines_with(dir.read("case.out"), "NUMBER OF ITERATIONS");
    u.attempts = lines_with(dir.read("case.log"), "ATTEMPT");
    return u;
  };
  const Run a = run("SOIL MOVEMENT\n2\n0.0 1.0 0.0\n12.5 0.0 0.0\n");
  const Run b = run("SOIL MOVEMENT\n3\n0.0 1.0 0.0\n2.5 0.8 0.0\n12.5 0.0 0.0\n");
  ASSERT_EQ(a.r.size(), 1u);
  ASSERT_EQ(b.r.size(), 1u);
  for (int i = 1; i <= 3; ++i) EXPECT_NEAR(a.r[0].DV(i), b.r[0].DV(i), 1e-9 * std::fabs(a.r[0].DV(2))) << i;
  ASSERT_FALSE(a.iterations.empty());
  EXPECT_EQ(a.iterations, b.iterations);
  EXPECT_EQ(a.attempts, b.attempts);
}

// ----------------------------------------------------------------------------------------
// Small lateral loads on clays: the cap moves a few millionths of an inch, where the curves
// without an initial slope are linear, and the 2-D tangent (differenced over the whole row
// sum across that range) pointed the first increment 16 times too far. The 2-D models must
// give their 3-D twins' answer at every load step. The embedded bent's passive block takes
// the cap's width in both (CAPDEQ), the 3-D model's own default being the plan diagonal.
TEST(SmallLoads, TwoDimensionalClayModelsGiveTheirThreeDimensionalTwinsAnswer) {
  struct Twin {
    const char *two, *three;
  };
  for (const Twin& t : {Twin{"stiff_clay_pile_2d_us.dat", "stiff_clay_pile_3d_us.dat"},
                        Twin{"embedded_clay_bent_2d_us.dat", "embedded_clay_bent_3d_us.dat"}}) {
    SCOPED_TRACE(t.two);
    WorkDir d3;
    const std::vector<testing::CapResult> r3 = run_complete(d3, with_step(read_cap_data(t.three), "1.0", "1.0E-10"));
    ASSERT_EQ(r3.size(), 1u);
    for (const std::string& step : sweep_steps({"1.0", "0.5", "0.25", "0.1", "0.05"})) {
      SCOPED_TRACE("step " + step);
      WorkDir d2;
      const std::vector<testing::CapResult> r2 = run_complete(d2, with_step(read_cap_data(t.two), step, "1.0E-10"));
      ASSERT_EQ(r2.size(), 1u);
      // 2-D (vertical, Y, rotation about Z) against 3-D (X, Y, Z, rotations X, Y, Z).
      EXPECT_NEAR(r2[0].DV(2), r3[0].DV(2), 0.01 * std::fabs(r3[0].DV(2)));
      EXPECT_NEAR(r2[0].DV(3), r3[0].DV(6), 0.01 * std::fabs(r3[0].DV(6)));
    }
  }
}

// ----------------------------------------------------------------------------------------
// The pile-head force sum and the force of the cap's own soil (its passive resistance, or
// its soil springs) at the cap displacement D of the last analysis, its rows evaluated afresh.
struct CapForces {
  Vec6 piles, cap_soil;
};
CapForces cap_forces_at(const Vec6& D) {
  Model& m = *current_model();
  analysis_mode(m);
  CapForces f;
  int st = 0;
  FVEC(m, f.piles, D, st);
  f.cap_soil.fill(0.0);
  if (m.ICAPSPR == 0)
    CAPPASV(m, f.cap_soil, D, st);
  else
    CAPREAC(m, model_state(m), f.cap_soil, D, st);
  EXPECT_EQ(st, 0);
  return f;
}

// The cap's own soil in a moving soil: the passive resistance of an embedded cap and the
// soil springs of a cap act on the cap's movement relative to the soil at its depth. A 2 x 2
// group under 300 kips down and no lateral load, the soil moving 0.5 in uniformly: the cap
// was held at 0.49964 in by 6,300 lb of passive force, and at 0.48978 in by 8,713 lb of
// spring force; the only sound state is the cap at the movement with no force. TOLCAP
// 1.0E-6: the vertical load sets the force band of the iterations (TOLCAP times 300 kips).
TEST(MovingSoilCapSoil, EmbeddedCapAndCapSpringsEndAtTheMovementWithNoForce) {
  for (const char* input : {"moving_embedded_cap_us.dat", "moving_cap_springs_us.dat"})
    for (const std::string& step : sweep_steps({"1.0", "0.25"})) {
      SCOPED_TRACE(std::string(input) + ", step " + step);
      WorkDir dir;
      const std::vector<testing::CapResult> r = run_complete(dir, with_step(read_cap_data(input), step, ""));
      ASSERT_EQ(r.size(), 1u);
      EXPECT_NEAR(r[0].DV(2), 0.5, 0.5e-6);
      const CapForces f = cap_forces_at(r[0].DV);
      EXPECT_LT(std::hypot(f.cap_soil(2), f.cap_soil(3)), 1.0);
    }
}

// The embedded cap of a 2 x 2 HP14 group in stiff clay, the soil moving 0.2 in at the ground
// to 0 at 20 ft, loaded down, along Y and along Z in steps of 0.02. The passive force acted on
// the cap's movement relative to the soil's mean over the block's depth while its size came
// from the heads' movement relative to the soil at the heads: between the two it pushed the
// cap on, and the iterations stalled at the heads' soil movement, "SOLUTION AT 1.50 %", with
// 3 lb and 69 lb-in left unbalanced. Now the analysis completes in equilibrium, the cap a
// little ahead of the soil at its heads (0.18 in) and held back by its passive force.
TEST(MovingSoilCapSoil, EmbeddedCapInASoilMovementThatVariesWithDepthCompletes) {
  WorkDir dir;
  const std::vector<testing::CapResult> r = run_complete(dir, read_cap_data("moving_embedded_cap_triangle_us.dat"));
  ASSERT_EQ(r.size(), 1u);
  testing::expect_equilibrium(*current_model(), r[0].P, r[0].DV);
  const CapForces f = cap_forces_at(r[0].DV);
  EXPECT_GT(r[0].DV(2), 0.18);
  EXPECT_LT(f.cap_soil(2), -100.0);  // lb, against the cap's movement past the soil
  EXPECT_LT(f.cap_soil(3) * r[0].DV(3), 0.0);
}

// The same cap on soil springs in stiff clay, at the tolerances the docs recommend (TOLCAP
// 1.0E-4, TOLPILE 1.0E-6 in): every spring and every pile node sits at the cusp of its curve
// at once, where a Newton increment overshoots the movement by a fixed ratio and even half of
// it only turns back. With no load the iteration crept towards the movement and was accepted
// alternating about it with 5,594 lb on the springs and 236 lb of shear in each pile; under
// the 300 kips down the halves of the increments crept on a residual that falls as a quarter
// power of the distance, and the cap was accepted with 5,179 lb on the springs (step 0.5)
// or 69 lb (step 1.0), the piles holding it there against no lateral load.
TEST(MovingSoilCapSoil, CapSpringsInStiffClayCarryNothing) {
  struct Case {
    bool loaded;
    const char* step;
  };
  for (const Case& c : {Case{false, "1.0"}, Case{true, "1.0"}, Case{true, "0.5"}}) {
    SCOPED_TRACE(std::string(c.loaded ? "300 kips down" : "no load") + ", step " + c.step);
    std::string t = read_cap_data("moving_cap_springs_us.dat");
    t = replace(t, "1.0E-6 1.0E-8 1.0 0.01", std::string("1.0E-4 1.0E-6 ") + c.step + " 0.01");
    if (!c.loaded) t = replace(t, "\n1\n300000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n", "\n0\n");
    t = replace(t, "1 1\n-3.0 117.0", "1 3\n-3.0 117.0");
    t = replace(t, "50.0 400.0 0.0 0.0 0.0 0.02", "115.0 3600.0 0.0 0.0 0.0 0.005");
    t = replace(t, "55.0 1200.0 0.0 0.0 0.0 0.01", "115.0 5100.0 0.0 0.0 0.0 0.005");
    WorkDir dir;
    const std::vector<testing::CapResult> r = run_complete(dir, t);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_NEAR(r[0].DV(2), 0.5, 1e-5);
    const CapForces f = cap_forces_at(r[0].DV);
    // With no load, within 1 lb; under the 300 kips, within the equilibrium band of the
    // load (TOLCAP 1.0E-4 of it, 30 lb), which the 69 lb and 5,179 lb once taken exceed.
    const double band = c.loaded ? 30.0 : 1.0;
    EXPECT_LT(std::hypot(f.cap_soil(2), f.cap_soil(3)), band);  // lb
    EXPECT_LT(std::hypot(f.piles(2), f.piles(3)), band);
  }
}

// The last load on the cap's soil springs printed in a results report (false: none).
bool soil_spring_load(const std::string& out, Vec6& onsoil) {
  const std::string head = "     * LOAD ON THE SOIL SPRINGS OF PILE CAP *\n";
  const auto at = out.rfind(head);
  if (at == std::string::npos) return false;
  std::istringstream t(out.substr(at + head.size()));
  std::string l;
  for (int k = 0; k < 3; ++k) std::getline(t, l);
  t >> onsoil(1) >> onsoil(2) >> onsoil(3);
  for (int k = 0; k < 3; ++k) std::getline(t, l);
  t >> onsoil(4) >> onsoil(5) >> onsoil(6);
  return bool(t);
}

// What the piles and the cap's soil springs carry of the last analysis of the run in `dir`,
// in Table L's sense, at its printed displacement DV: the rows evaluated afresh there (the
// model holds the last analysis's loads along the piles) and the printed load on the springs.
bool piles_and_springs(WorkDir& dir, const Vec6& DV, Vec6& carried) {
  Vec6 onsoil, F;
  if (!soil_spring_load(dir.read("case.out"), onsoil)) return false;
  Model& m = *current_model();
  analysis_mode(m);
  int st = 0;
  FVEC(m, F, DV, st);
  for (int i = 1; i <= 6; ++i) carried(i) = -F(i) + onsoil(i);
  return st == 0;
}

// The load the cap puts on its soil springs is printed after Table L: with the pile-head
// loads it carries the load of Table L (in the example's first case, 500 kN along Y, the
// piles take 416.7 kN; its second case, 500 kN along Z, is checked).
TEST(CapSoilSprings, TheirTableAndThePilesCarryTheLoadOfTableL) {
  WorkDir dir;
  const std::vector<testing::CapResult> r = run_complete(dir, read_example("cap_soil_springs_si.dat"));
  ASSERT_FALSE(r.empty());
  Vec6 onsoil, carried;
  ASSERT_TRUE(soil_spring_load(dir.read("case.out"), onsoil));
  ASSERT_TRUE(piles_and_springs(dir, r.back().DV, carried));
  EXPECT_GT(std::hypot(onsoil(2), onsoil(3)), 80.0);  // kN
  for (int i = 1; i <= 6; ++i) EXPECT_NEAR(r.back().P(i), carried(i), 0.5) << i;
}

// ----------------------------------------------------------------------------------------
// A result below the full load is the last converged state of the load it names: the single
// pile of the example pushed down by 1.5E6 lb, beyond the 1.0E6 lb its load-settlement curve
// holds, reaches part of the load; the printed load and the pile-head forces at the printed
// displacement balance.
TEST(PartialResult, IsTheLastConvergedStateOfTheLoadItNames) {
  WorkDir dir;
  const std::string text = single_pile("1.5E6 10000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0");
  EXPECT_EQ(run_input(dir, with_step(text, "0.25", "")), 0);
  const std::vector<std::string> o = outcomes(dir.read("case.cas"));
  ASSERT_EQ(o.size(), 1u);
  EXPECT_EQ(o[0].find("    2 SOLUTION AT"), 0u) << o[0];
  const std::vector<testing::CapResult> r = testing::cap_results(dir.read("case.pld"));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_GT(r[0].P(1), 0.5e6);
  EXPECT_LT(r[0].P(1), 1.5e6);
  testing::expect_equilibrium(*current_model(), r[0].P, r[0].DV);
}

// ----------------------------------------------------------------------------------------
// Caps whose soil moves with them, as designers write them; each completes and balances at
// every load step and at the recommended pile tolerance and finer ones:
// - a cap embedded 3 ft in user p-y curves moving 0.5 in, no load (a 2-D bent of two rows of
//   two 16 in pipes, and its 3-D 2 x 2 group): at TOLPILE 1.0E-8 in the iteration stood at
//   the answer from its ninth iteration, but with no load and the piles at rest in the soil
//   the equilibrium band had no scale, and it ended "NO CONVERGENCE ON PILE CAP" at 0 %;
// - one row of two 18 in square piles in stiff clay moving 12.7 mm, 160 kN down, TOLCAP
//   1.0E-6, TOLPILE 2.54E-10 m: stopped at 76.6 to 85 % of the load, the pile closures
//   holding the cap out of its band.
TEST(MovingSoilCaps, CompleteAndBalanceAtEveryStepAndTolerance) {
  const std::vector<std::string> steps = sweep_steps({"1.0", "0.5", "0.25", "0.1", "0.05"});
  complete_at_each("moving_embedded_userpy_2d_us.dat", {"1.0E-6", "1.0E-8"}, steps);
  complete_at_each("moving_embedded_userpy_3d_us.dat", {"1.0E-6", "1.0E-8"}, steps);
  complete_at_each("row_sq18_stiffclay_moving_si.dat", {"2.54E-8", "2.54E-10"}, steps);
}

// ----------------------------------------------------------------------------------------
// Caps on soil springs in stiff clay that moves with them: every pile node and the cap's own
// springs sit near the cusps of curves without an initial slope, where the rows' tangents
// (and the cap soil's, by differences over fixed steps) are several times softer than the
// response, and no part of the Newton increment reduced the residual:
// - a 2 x 2 group of 600 mm bored piles, cap embedded 1 m, soil moving 12 mm, no load:
//   "NO CONVERGENCE ON PILE CAP" or 5 % at every load step;
// - a 2 x 2 group of 16 in pipes, heads 3 ft below the ground, stiff clay moving 0.5 in,
//   300 lb along Y: 26 to 30 % at FACINC 0.05;
// - the same group in stiff clay moving 1 in down to 17 ft (0 at 37 ft), no load: 12.5 to
//   87.5 % at every step but one.
// Each completes, its printed state within the equilibrium band, at FACINC 1.0 to 0.05 and
// the pile tolerance given and a hundredth of it.
// A model of this folder with its pile tolerances: the one it gives and a finer one.
struct ModelCase {
  const char *name, *file, *tol1, *tol2;
};
std::string case_name(const ::testing::TestParamInfo<ModelCase>& i) { return i.param.name; }

class OnCapSpringsInStiffClay : public ::testing::TestWithParam<ModelCase> {};

TEST_P(OnCapSpringsInStiffClay, CompleteAndBalanceAtEveryStep) {
  const ModelCase& c = GetParam();
  complete_at_each(c.file, {c.tol1, c.tol2}, sweep_steps({"1.0", "0.5", "0.25", "0.1", "0.05"}));
}

INSTANTIATE_TEST_SUITE_P(
    MovingSoilCaps, OnCapSpringsInStiffClay,
    ::testing::Values(ModelCase{"bored600_si", "bored600_capsprings_moving_si.dat", "2.54E-8", "2.54E-10"},
                      ModelCase{"h300", "cap_springs_stiffclay_h300_moving_us.dat", "1.0E-6", "1.0E-8"},
                      ModelCase{"to17ft", "cap_springs_moving_to17ft_us.dat", "1.0E-6", "1.0E-8"}),
    case_name);

// The same group with no cap soil under 300 lb along Y in the moving clay: the Newton
// increments, from the rows' tangent or one by differences, turned the lateral force up as
// fast as they took the moment of the heads down, and the analyses stopped at 15 to 44 % of
// the load at FACINC 0.1 and 0.05. Each freedom's part of the increment alone still leads.
// (The sanitizer builds run the first and the last step: 0.1, which failed, is the last.)
TEST(MovingSoilCaps, FreeCapUnderASmallLoadCompletesAtEveryStep) {
  complete_at_each("free_cap_stiffclay_h300_moving_us.dat", {"1.0E-6", "1.0E-8"},
                   sweep_steps({"1.0", "0.5", "0.25", "0.05", "0.1"}));
}

// The cost of a soil movement alone: a 2 x 2 group under a cap embedded 3 ft in stiff clay
// moving 0.5 in, FACINC 0.05, TOLPILE 1.0E-8 in, took 1,754 global iterations (3,851
// before the pile solutions closed finer), the rows carrying next to nothing while the
// residual fell by a few percent an iteration for some ninety iterations a step. Its twenty
// steps take a few hundred now (336), and the cap moves with the soil: the doubles of a full
// increment that gains little alone leave 453, the converged state within a hundredth of the
// band taken with no load brings them under 400.
TEST(MovingSoilCaps, SoilMovementAloneTakesAFewHundredIterations) {
  WorkDir dir;
  const std::vector<testing::CapResult> r = run_complete(dir, read_cap_data("embedded_group_stiffclay_moving_us.dat"));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_NEAR(r[0].DV(2), 0.5, 1.0e-6);
  const std::string log = dir.read("case.log");
  int iterations = 0;
  for (auto at = log.find("\n     ITERATION "); at != std::string::npos; at = log.find("\n     ITERATION ", at + 1))
    ++iterations;
  EXPECT_LE(iterations, 400);
  EXPECT_GE(iterations, 20);
}

// ----------------------------------------------------------------------------------------
// Loaded caps on soil springs in stiff clay, as designers write them. Each completes at every
// load step and at two pile tolerances, and its printed state balances: Table L's load
// against the pile-head forces at the printed displacement (the rows evaluated afresh) and
// the printed load on the soil springs, within TOLCAP (1.0E-4) of the largest load, moments
// within that of the largest moment or of the largest load times the group's lever (and a
// twentieth of that for the rows' pile solutions, which close anew when evaluated afresh).
// - a 2 x 2 group of 16 in pipes, 10 kips along Y and 40 kips down, TOLPILE 1.0E-8 in: taken
//   complete with 4.2 lb and 405 in-lb out of balance after a line search found no fraction;
// - the same group in clay moving 0.5 in: stopped at 15 to 97 % of the load;
// - the same cap in clay moving 1 in down to 17 ft, 300 kips down: stopped at 5 to 87.5 %;
// - the SI example under a torque of 500 kN-m alone: 0.84 kN on the springs against no force.

class LoadedCapSprings : public ::testing::TestWithParam<ModelCase> {};

TEST_P(LoadedCapSprings, CompleteInBalanceAtEveryStep) {
  const ModelCase& c = GetParam();
  complete_at_each(c.file, {c.tol1, c.tol2}, sweep_steps({"1.0", "0.5", "0.25", "0.1", "0.05"}),
                   [](WorkDir& dir, const testing::CapResult& r) {
                     Vec6 carried;
                     ASSERT_TRUE(piles_and_springs(dir, r.DV, carried));
                     const Model& m = *current_model();
                     double lever = m.IUNITS == 2 ? 0.3048 : 12.0;
                     for (int g = 1; g <= m.NROW; ++g) lever = std::max(lever, std::hypot(m.CORY(g), m.CORZ(g)));
                     double f = 0.0, mapp = 0.0;
                     for (int i = 1; i <= 6; ++i) f = std::max(f, std::fabs(r.P(i)) / (i <= 3 ? 1.0 : lever));
                     for (int i = 4; i <= 6; ++i) mapp = std::max(mapp, std::fabs(r.P(i)));
                     for (int i = 1; i <= 6; ++i)
                       EXPECT_NEAR(r.P(i), carried(i), 1.05e-4 * (i <= 3 ? f : std::max(mapp, f * lever))) << i;
                   });
}

INSTANTIATE_TEST_SUITE_P(
    StiffClay, LoadedCapSprings,
    ::testing::Values(ModelCase{"h10k_v40k", "cap_springs_stiffclay_h10k_v40k_us.dat", "1.0E-6", "1.0E-8"},
                      ModelCase{"h10k_v40k_moving", "cap_springs_stiffclay_h10k_v40k_moving_us.dat", "1.0E-6",
                                       "1.0E-8"},
                      ModelCase{"v300_moving_to17ft", "cap_springs_moving_to17ft_v300_us.dat", "1.0E-6", "1.0E-8"},
                      ModelCase{"torque_si", "cap_soil_springs_torque_si.dat", "2.5E-8", "2.5E-10"}),
    case_name);

// ----------------------------------------------------------------------------------------
// A pile tolerance too coarse for the answer: a 2 x 2 group of 750 mm bored piles under 1 kN
// along Y moves 3.1E-8 m; pile solutions closed within a tolerance of 2.5E-7 m leave forces
// off by far more than the band. The pile solutions close finer until what they leave is fine
// for the band, the answer is the one of pile solutions closed within 2.5E-14 m (within 1E-5
// of it), and the run log and the results report say so after the analysis, naming TOLPILE
// and the tolerance that served; the run log's last lines list it. A fine tolerance gets no
// such word. In four load steps the steps below the full load, which are no answer, keep the
// coarse closures: only the last step closes finer (each finer tolerance costs every later
// pile solution its iterations), to the same answer. (A tolerance of the answer's own size,
// 2.5E-8 m, closes finer too, but its answer before the finer closures already lies within
// the band of the fine one: no word, as for a fine tolerance.)
TEST(CoarsePileTolerance, ClosesThePilesFinerForASmallAnswerAndSaysSo) {
  const double converged = 3.08414e-8;  // m, the pile solutions closed within 2.5E-14 m
  for (const char* tol : {"2.5E-7", "2.5E-14"})
    for (const char* step : {"1.0", "0.25"}) {
      SCOPED_TRACE(std::string(tol) + ", FACINC " + step);
      WorkDir dir;
      const std::vector<testing::CapResult> r =
          run_complete(dir, with_step(read_cap_data("small_load_bored_2x2_si.dat"), step, tol));
      ASSERT_EQ(r.size(), 1u);
      EXPECT_NEAR(r[0].DV(2), converged, 1.0e-5 * converged);
      const std::string log = dir.read("case.log"), out = dir.read("case.out");
      const bool coarse = std::string(tol) == "2.5E-7";
      const std::size_t finer = log.find("PILE SOLUTIONS NOW CLOSED WITHIN");
      EXPECT_EQ(finer != std::string::npos, coarse);
      if (finer != std::string::npos) {
        EXPECT_GT(finer, log.find(std::string(step) == "1.0" ? "STEP     1" : "STEP     4, TCUR     1.0000"));
      }
      for (const std::string& f : {log, out}) {
        EXPECT_EQ(f.find("** WARNING **  TOLPILE =  0.25E-06 M IS TOO COARSE FOR THIS ANSWER:\n"
                         "                    ITS PILE SOLUTIONS WERE CLOSED WITHIN  0.25E-12 M FOR IT;\n"
                         "                    GIVE TOLPILE  0.25E-12 M OR LESS\n") != std::string::npos,
                  coarse);
      }
      EXPECT_EQ(log.find("     PILE TOLERANCE TOO COARSE FOR THE ANSWER :    1\n     LOAD CASE      1: "
                         "TOLPILE  0.25E-06 M IS TOO COARSE FOR THE ANSWER; GIVE  0.25E-12 M OR LESS\n") !=
                    std::string::npos,
                coarse)
          << log.substr(log.size() - 400);
    }
}

// The advice names the tolerance that served the answer, and given it, the analysis
// reaches the same answer: a 16 in pipe in soft clay under 20 kips, its closures made finer
// from 1.0E-6 in for its answer.
TEST(CoarsePileTolerance, TheToleranceAdvisedIsTheOneThatServed) {
  const std::string model = read_cap_data("soft_clay_pipe16_2d_h20_us.dat");
  WorkDir first;
  const std::vector<testing::CapResult> a = run_complete(first, with_step(model, "1.0", "1.0E-6"));
  ASSERT_EQ(a.size(), 1u);
  const std::string log = first.read("case.log");
  const auto word_after = [&log](const std::string& what) {
    const std::size_t at = log.find(what);
    std::string w;
    if (at != std::string::npos) std::istringstream(log.substr(at + what.size())) >> w;
    return w;
  };
  const std::string advised = word_after("GIVE TOLPILE");  // as printed: 0.10E-08
  ASSERT_FALSE(advised.empty()) << log;
  EXPECT_EQ(advised, word_after("ITS PILE SOLUTIONS WERE CLOSED WITHIN"));
  SCOPED_TRACE("TOLPILE " + advised);
  WorkDir second;
  const std::vector<testing::CapResult> b = run_complete(second, with_step(model, "1.0", advised));
  ASSERT_EQ(b.size(), 1u);
  EXPECT_NEAR(b[0].DV(2), a[0].DV(2), 1.0e-4 * std::fabs(a[0].DV(2)));
}

// The iteration limit MAXITFND counts the iterations of an attempt since its pile solutions
// last closed finer: the iterations spent with coarser closures are not its own. The small
// load on the 2 x 2 group closes finer three times in its one step (iterations 4, 6 and 7)
// and converges at iteration 8; with MAXITFND 3 it still does, in the same 8 iterations and
// to the same answer. Counted from the attempt's start, the limit failed the attempt after
// the first closing, and the step was halved.
TEST(CoarsePileTolerance, TheIterationLimitCountsFromTheLastFinerClosing) {
  const double converged = 3.08414e-8;  // m, as above
  WorkDir dir;
  const std::string t = replace(read_cap_data("small_load_bored_2x2_si.dat"), "0 0 0 1 1 100 500", "0 0 0 1 1 3 500");
  const std::vector<testing::CapResult> r = run_complete(dir, t);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_NEAR(r[0].DV(2), converged, 1.0e-5 * converged);
  const std::string log = dir.read("case.log");
  EXPECT_NE(log.find("NUMBER OF GLOBAL ITERATIONS =    8\n"), std::string::npos);
  EXPECT_EQ(log.find("STEP     2"), std::string::npos) << "one step, no attempt failed";
}

// The pile solutions close finer only down to a floor of their own: a share of TOLPILE (and of
// the round-off of the movement). At TOLPILE 2.5E-2 m the small load on the 2 x 2 group
// closes its piles finer three times, to 2.5E-8 m (the floor), and lands there (3.0828E-8 m,
// 4E-4 below the answer of fine closures, 3.0841E-8 m), saying so: the run log's words, the
// results report's Table L and the advice read as the user reads them. A floor taken as the
// smaller of its two parts instead closed on to the fine answer with no word of the
// tolerance's floor.
TEST(CoarsePileTolerance, ClosesFinerOnlyDownToTheFloorOfTheGivenTolerance) {
  WorkDir dir;
  const std::vector<testing::CapResult> r =
      run_complete(dir, replace(read_cap_data("small_load_bored_2x2_si.dat"), "\n1.0E-4 2.5E-8 1.0 0.01\n",
                                "\n1.0E-4 2.5E-2 1.0 0.01\n"));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_NEAR(r[0].DV(2), 3.08280e-8, 2e-5 * 3.08280e-8);
  const std::string log = dir.read("case.log");
  EXPECT_NE(log.find("ITS PILE SOLUTIONS WERE CLOSED WITHIN  0.25E-07 M FOR IT;"), std::string::npos) << log;
  EXPECT_EQ(log.find("PILE SOLUTIONS NOW CLOSED WITHIN  0.25000E-08"), std::string::npos);
  EXPECT_NE(log.find("LOAD CASE      1: TOLPILE  0.25E-01 M IS TOO COARSE FOR THE ANSWER; GIVE  0.25E-07 M OR LESS"),
            std::string::npos);
}

// A step below the full load whose residual stops falling outside its band closes its piles
// finer only where their closures are too coarse for the band of the full load (the step's
// band over its load factor: the closures leave the same forces whatever the step's load),
// and by as much as that band asks; the answer's own closing then judges whether TOLPILE
// served. The silt bent in a soil movement alone, in ten steps, closes finer at its second
// step (TCUR 0.2) by the least and completes with no word of its tolerance; the 2 x 2 group
// on soil springs under 300 kips and a moving stiff clay, in twenty steps, closes finer at
// TCUR 0.45 and is advised TOLPILE 0.25E-7 in. Judged against the step's own band, the
// steps closed finer by more: the bent was told TOLPILE 1E-6 in is too coarse (give
// 0.25E-7 in), the group was advised 0.10E-7 in.
TEST(CoarsePileTolerance, StepsBelowTheFullLoadCloseFinerForTheFullLoadsBand) {
  struct Case {
    const char* file;
    const char* step;
    const char* advice;  // the run log's last word of TOLPILE, or none
  };
  for (const Case& c :
       {Case{"vuggy_move_silt_2d_us.dat", "0.1", nullptr},
        Case{"cap_springs_moving_to17ft_v300_us.dat", "0.05",
             "LOAD CASE      1: TOLPILE  0.10E-05 IN IS TOO COARSE FOR THE ANSWER; GIVE  0.25E-07 IN OR LESS\n"}}) {
    SCOPED_TRACE(std::string(c.file) + ", FACINC " + c.step);
    WorkDir dir;
    ASSERT_EQ(run_complete(dir, with_step(read_cap_data(c.file), c.step, "")).size(), 1u);
    const std::string log = dir.read("case.log"), out = dir.read("case.out");
    EXPECT_NE(log.find("PILE SOLUTIONS NOW CLOSED WITHIN"), std::string::npos) << "a step closes finer";
    if (c.advice == nullptr) {
      for (const std::string& f : {log, out}) EXPECT_EQ(f.find("TOO COARSE"), std::string::npos);
    } else {
      EXPECT_NE(log.find(c.advice), std::string::npos) << log.substr(log.size() > 800 ? log.size() - 800 : 0);
    }
  }
}

// What a 2-D row's pile closures leave in its heads' side force counts at the cap: in the
// horizontal freedom and, through the heads' lever, in the moment. The battered pair with
// 0.5 in prescribed 10 ft above the origin, at TOLPILE 1E-2 in, closes its piles finer three
// times, the last a hundredfold to 1E-8 in, and is advised that tolerance. Without the side
// force's share the closures seemed finer than they were: the last closing was a fortyfold,
// to 2.5E-8 in, and so was the advice.
TEST(CoarsePileTolerance, TheSideForceOfA2DRowsClosuresCounts) {
  WorkDir dir;
  ASSERT_EQ(run_complete(dir, with_step(read_cap_data("battered_pair_point_2d_us.dat"), "1.0", "1.0E-2")).size(), 1u);
  const std::string log = dir.read("case.log");
  EXPECT_NE(log.find("PILE SOLUTIONS NOW CLOSED WITHIN  0.10000E-07\n"), std::string::npos) << log;
  EXPECT_NE(log.find("LOAD CASE      1: TOLPILE  0.10E-01 IN IS TOO COARSE FOR THE ANSWER; GIVE  0.10E-07 IN OR LESS\n"),
            std::string::npos)
      << log.substr(log.size() > 800 ? log.size() - 800 : 0);
}

// ----------------------------------------------------------------------------------------
// Piles standing 2.45 m above the ground on user p-y curves that start at the ground: the
// nodes of the free length take the curves extrapolated upwards from the first two, and the
// second curve, three times as stiff, would drive that extrapolation below zero within 0.9 m
// of the heads. Those negative springs pulled the heads along their deflection: the weak
// axis of the HP12 (Z) lost its stiffness near zero, the analysis stopped at 10.94 % of the
// load at steps of 0.25 and below, and one step gave 0.0451 m and 0.0704 m. Without them,
// every step and tolerance gives the one answer.
TEST(UserCurves, PilesStandingAboveTheFirstCurveGetNoNegativeSprings) {
  complete_at_each("userpy_stickup_group_si.dat", {"2.54E-8", "2.54E-10"},
                   sweep_steps({"1.0", "0.5", "0.25", "0.1", "0.05"}),
                   [](WorkDir&, const testing::CapResult& r) {
                     EXPECT_NEAR(r.DV(2), 0.0280630, 1e-6);
                     EXPECT_NEAR(r.DV(3), 0.0300875, 1e-6);
                   });
}


// ----------------------------------------------------------------------------------------
// Three pipes in weak rock, the middle one's p-y curves reduced to 0.56 by the group. Below
// yA the springs took the rock's initial modulus without the row's factor, beyond it with
// the factor: the middle pile's head shear leapt by 779 kN as its head node crossed yA,
// between the states of 75 % and 80 % of the load, and the analysis stopped at 75 % at steps
// of 0.1 and below (15 % at 0.02). With the factor on both sides, every step and tolerance
// gives the one answer.
TEST(WeakRock, ReducedGroupCompletesAtEveryStepWithOneAnswer) {
  complete_at_each("weakrock_three_battered_2d_si.dat", {"2.54E-8", "2.54E-10"},
                   sweep_steps({"1.0", "0.25", "0.1", "0.05", "0.02"}),
                   [](WorkDir&, const testing::CapResult& r) {
                     EXPECT_NEAR(r.DV(1), 5.74035e-4, 1e-9);
                     EXPECT_NEAR(r.DV(2), -3.70176e-5, 1e-10);
                     EXPECT_NEAR(r.DV(3), 4.43073e-6, 1e-11);
                   });
}

// ----------------------------------------------------------------------------------------
// A displacement prescribed at the cap of a 2-D model is taken at each step's load factor,
// as the loads are: it was prescribed whole from the first step, so that at a step of 0.05
// the shaft was moved 0.5 in under 5 % of its 146 kips, and the iteration cycled between two
// states without converging. Every step and tolerance now gives the one answer.
TEST(PrescribedDisplacement2d, IsTakenAtEachStepsLoadFactor) {
  complete_at_each("prescribed_shaft_2d_us.dat", {"1.0E-6", "1.0E-8"},
                   sweep_steps({"1.0", "0.25", "0.1", "0.05", "0.02"}),
                   [](WorkDir&, const testing::CapResult& r) {
                     EXPECT_NEAR(r.DV(1), 0.17483, 1e-5);
                     EXPECT_NEAR(r.DV(2), -0.5, 1e-9);
                     EXPECT_NEAR(r.DV(3), 2.04432e-3, 1e-8);
                   });
}
// ----------------------------------------------------------------------------------------
// An overturning moment beyond the axial capacity of a 2 x 2 group in soft clay: the rows in
// bearing plunge past the ends of their axial curves (2.03 in) and the cap sways 38.9 in,
// where the piles' lateral springs carry the rest. At the knee of the load path the tangent
// turns singular; the steps then halve below FACMIN, and every load step and both pile
// tolerances reach the one state (TOLPILE 1E-8 stopped at 76-80 % on singular tangents, and
// at 85 % at FACINC 0.1, where the first increment past the knee, 6040 in long, was taken
// whole with its piles open). The answer balances its load and is complete; the run log's
// last lines say which rows plunged and by how much, as the results report does row by row.
TEST(SingularTangent, PilesPastTheirAxialCurvesReachOneStateAtEveryStepAndAreNamed) {
  const std::string model = read_cap_data("moment_past_axial_2x2_softclay_us.dat");
  for (const char* tol : {"1.0E-6", "1.0E-8"})
    for (const char* step : {"1.0", "0.5", "0.25", "0.1", "0.05"}) {
      SCOPED_TRACE(std::string(tol) + ", FACINC " + step);
      WorkDir dir;
      const std::vector<testing::CapResult> r = run_complete(dir, with_step(model, step, tol));
      ASSERT_EQ(r.size(), 1u);
      EXPECT_NEAR(r[0].DV(1), 7.10746, 2.0e-5);
      EXPECT_NEAR(r[0].DV(2), -38.8623, 1.0e-4);
      EXPECT_NEAR(r[0].DV(6), 0.263251, 1.0e-6);
      const std::string log = dir.read("case.log"), out = dir.read("case.out");
      EXPECT_NE(log.find("     ANSWERS WITH PILES PAST THEIR AXIAL CURVES :    1\n     LOAD CASE      1: PILE ROWS "
                         "1, 3 IN BEARING PAST THE ENDS OF THEIR AXIAL CURVES, BY UP TO 0.1218E+02 IN: THE GROUP "
                         "HAS PLUNGED\n"),
                std::string::npos)
          << log.substr(log.size() - 600);
      EXPECT_NE(out.find("** WARNING **  THE ANSWER HAS    2 PILE ROWS PAST THE ENDS OF THEIR AXIAL CURVES:\n"
                         "                    PILE ROW    1: BEARING,  0.1218E+02 IN PAST THE END\n"
                         "                    PILE ROW    3: BEARING,  0.1218E+02 IN PAST THE END\n"),
                std::string::npos);
    }
}

// Where a step fails for no cause that smaller steps cannot free, its increment halves below
// FACMIN as after a singular tangent, so that the load reached is the foundation's, not the
// minimum factor's. The overloaded 2 x 2 group in sand (the example under 4.0E7 in place of
// 40000 in its second load field, far past its capacity; rows 1 and 3 pulled out past the
// ends of their axial curves) has states in balance up to 15.62 %, where steps of 0.0039
// lead from 14.06 % and 0.0156 stalls: it stopped at 14.06 % at FACINC 1.0 and 0.25, 13.75 %
// at 0.1 and 0.05; beyond 15.63 % no step down to 1E-4 finds one, and the last step ends
// after four attempts below FACMIN (at FACINC 1.0 it went on to seven, each an attempt of
// pile solutions that do not close, for the same load).
TEST(StepsBelowFacmin, TheOverloadedGroupReachesTheSameLoadAtEveryStep) {
  const std::string model =
      testing::replace(read_example("group2x2_sand_us.dat"), "\n400000.0 40000.0 0.0", "\n400000.0 4.0E7 0.0");
  for (const char* step : {"1.0", "0.1"}) {
    SCOPED_TRACE(std::string("FACINC ") + step);
    WorkDir dir;
    EXPECT_EQ(run_input(dir, with_step(model, step, "")), 0);
    const std::vector<std::string> o = outcomes(dir.read("case.cas"));
    ASSERT_EQ(o.size(), 1u);
    const std::string head = "    2 SOLUTION AT ";
    ASSERT_EQ(o[0].compare(0, head.size(), head), 0) << o[0];
    const double reached = std::stod(o[0].substr(head.size()));
    EXPECT_GE(reached, 15.62) << o[0];
    EXPECT_LE(reached, 15.63) << o[0];
    EXPECT_NE(dir.read("case.out").find("IN THE LAST OF   4 ATTEMPTS OF THE LOAD STEP FROM TCUR =    0.156"),
              std::string::npos);
  }
}

// A soil movement over vuggy limestone on an SI 2 x 2 group of 12 in pipes with the group
// factors estimated from the cap's movement (IREDFAC 1): the answer of FACINC 1.0 is reached
// at FACINC 0.1 too, through steps down to 0.0016 about 55 % of the movement (it stopped at
// 55.00 %, its steps of 0.0125 stalling on the falling curves). At FACINC 0.05 and 0.02 the
// iteration of a step cycled until its limit where the step could halve no further (it
// stopped at 90.00 % and 11.00 %): the step is taken across the factor that failed,
// and the run log says so under the iteration's lines. At FACINC 0.01, FACMIN itself, the
// step across 0.60 started with the springs let go by the attempt that failed before it and
// stopped at 59.00 %: it holds them at their peak again.
TEST(StepsBelowFacmin, AMovementOverVuggyLimestoneCompletesAtSmallSteps) {
  const std::string model = read_cap_data("vuggy_move_red1_2x2_si.dat");
  for (const char* step : {"1.0", "0.25", "0.1", "0.05", "0.02", "0.01"}) {
    SCOPED_TRACE(std::string("FACINC ") + step);
    WorkDir dir;
    const std::vector<testing::CapResult> r = run_complete(dir, with_step(model, step, ""));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_NEAR(r[0].DV(2), 6.98760e-4, 1.0e-8);
    EXPECT_NEAR(r[0].DV(3), 5.14006e-3, 1.0e-8);
    // The steps across, as the run log writes them under the iteration's lines: at the
    // smallest steps, which cannot halve; none where the whole load or a quarter converges.
    const int across = testing::lines_matching(dir.read("case.log"), " {19}- NO SMALLER STEP: THE STEP TO  0\\.[0-9]{6} IS "
                                                                      "TAKEN ACROSS THE FACTOR THAT FAILED");
    const std::string st(step);
    if (st == "0.02" || st == "0.01") {
      EXPECT_GT(across, 0);
    } else if (st == "1.0" || st == "0.25") {
      EXPECT_EQ(across, 0);
    }
  }
}

// A torque alone on a 3 x 2 group whose rows' factors differ along Y (0.7) and Z (0.8),
// IREDFAC 2: the cap does not move sideways but for round-off (1E-18 to 1E-14 in), which
// decided how the two were combined and moved the twist by some per cent. A movement within
// the noise band is no movement: the rule of a cap at rest takes the load's direction (Y,
// without sideways forces), and the twist is the one of rows whose Z factor is their Y one.
TEST(GroupFactorsAtRest, RoundOffSidewaysMovementDoesNotCombineTheRowsFactors) {
  const std::string model = read_cap_data("torque_rows_factors_3x2_sand_us.dat");
  std::string same = model;
  const std::string rows = "\n0.0 0.0 0.7 1.0 0.8 1.0 1.0\n";
  for (std::size_t at; (at = same.find(rows)) != std::string::npos;)
    same.replace(at, rows.size(), "\n0.0 0.0 0.7 1.0 0.7 1.0 1.0\n");
  for (const char* step : {"1.0", "0.25"}) {
    SCOPED_TRACE(step);
    std::vector<testing::CapResult> r, q;
    {
      WorkDir dir;  // one run a working directory, in turn
      r = run_complete(dir, with_step(model, step, ""));
    }
    {
      WorkDir dir;
      q = run_complete(dir, with_step(same, step, ""));
    }
    ASSERT_EQ(r.size(), 1u);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_NEAR(r[0].DV(4), 5.81809e-4, 1.0e-9);
    EXPECT_NEAR(r[0].DV(4), q[0].DV(4), 1.0e-9 * std::fabs(q[0].DV(4)));
  }
}

// A 2-D bent of 0.9 m shafts in weak rock under moving clay, given TOLPILE 2.5E-9 m: its
// answer's closures were made finer, yet the answer did not move (closed within 2.5E-12 m,
// Table L is the same to six digits). No word that TOLPILE is too coarse; the answer is the
// one of the finer tolerance.
TEST(CoarsePileTolerance, NoAdviceWhereFinerClosuresDoNotMoveTheAnswer) {
  const std::string model = read_cap_data("weakrock_bent_moving_clay_si.dat");
  std::vector<testing::CapResult> f;
  {
    WorkDir fine;  // one run a working directory, in turn
    f = run_complete(fine, with_step(model, "0.25", "2.5E-12"));
  }
  WorkDir given;
  const std::vector<testing::CapResult> g = run_complete(given, with_step(model, "0.25", "2.5E-9"));
  ASSERT_EQ(f.size(), 1u);
  ASSERT_EQ(g.size(), 1u);
  const double size = std::max(std::fabs(f[0].DV(1)), std::fabs(f[0].DV(2)));
  for (int i = 1; i <= 3; ++i) EXPECT_NEAR(g[0].DV(i), f[0].DV(i), 1.0e-6 * size) << i;
  for (const std::string& text : {given.read("case.log"), given.read("case.out")})
    EXPECT_EQ(text.find("TOO COARSE"), std::string::npos) << text.substr(text.size() - 600);
}

}  // namespace
}  // namespace torva
