// The embedded cap: passive resistance as a load (the pressure block and its split) and
// the cap's soil reaction as a pseudo-pile (closed forms on an elastic subgrade, the cap
// above the ground, the cap below the deepest layer, the segment count at input).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cap/cap_equilibrium.h"
#include "cap/cappasv.h"
#include "cap/capreac.h"
#include "cap/example_fixture.h"
#include "cap/rowsums.h"
#include "model/model.h"
#include "model/run_tables.h"

namespace torva {
namespace {

using testing::read_example;
using testing::replace;
using testing::run_input;
using testing::WorkDir;

// The worked example of the pressure block: W = 100, ground 2 below X = 0, cap 1 thick,
// block bottom at X = 0: f = 50, e = 1, R = 75, M = 100/3; a movement (0.3, 0.1) takes
// three quarters of it along Y.
TEST(CapPassive, WorkedExample) {
  double R = 0.0, M = 0.0;
  PASVBLOCK(100.0, -2.0, 1.0, 0.0, R, M);
  EXPECT_DOUBLE_EQ(R, 75.0);
  EXPECT_DOUBLE_EQ(M, 100.0 / 3.0);
  Vec6 F;
  PASVLOAD(R, M, 0.3, 0.1, F, 1e-5);
  const double want[6] = {0.0, -0.75 * R, -0.25 * R, 0.0, -0.25 * M, 0.75 * M};
  for (int i = 1; i <= 6; ++i) EXPECT_NEAR(F(i), want[i - 1], 1e-12 * R) << i;
}

TEST(CapPassive, BlockAndSplitEdgeCases) {
  struct Case {
    double W, gsd, thk, a, R, M;
  } cases[] = {
      {100.0, -0.5e-6, 1.0, 0.0, 0.0, 0.0},                            // ground at X = 0
      {100.0, 2.0, 1.0, 0.0, 0.0, 0.0},                                // ground below X = 0
      {100.0, -0.8, 1.0, 0.0, 40.0, 0.5 * 100.0 * (0.8 / 3.0) * 0.8},  // triangle only
      {100.0, -2.0, 1.0, 3.0, 75.0, ((0.5 - 3.0) * 50.0 + 25.0 * (1.0 / 3.0 - 3.0))},
  };
  for (const Case& c : cases) {
    double R = -1.0, M = -1.0;
    PASVBLOCK(c.W, c.gsd, c.thk, c.a, R, M);
    EXPECT_NEAR(R, c.R, 1e-12) << c.gsd;
    EXPECT_NEAR(M, c.M, 1e-12) << c.gsd;
  }
  // The split, and below the band (1e-5 here) the partly mobilised force: the force at
  // the band's edge in proportion to the movement, so it grows from zero without a jump.
  struct Split {
    double uy, uz, F2, F3, F5, F6;
  } splits[] = {
      {-0.2, 0.0, 75.0, 0.0, 0.0, -10.0},                // pure movement in -Y
      {0.0, 0.2, 0.0, -75.0, -10.0, 0.0},                // along +Z only
      {0.0, 0.0, 0.0, 0.0, 0.0, 0.0},                    // at rest
      {1e-5, 0.0, -75.0, 0.0, 0.0, 10.0},                // at the band's edge
      {2e-6, -3e-6, -15.0, 22.5, 3.0, 2.0},              // partly mobilised, both ways
      {-1e-15, 0.0, 75.0e-10, 0.0, 0.0, -10.0e-10},      // barely moving
  };
  for (const Split& c : splits) {
    Vec6 F;
    PASVLOAD(75.0, 10.0, c.uy, c.uz, F, 1e-5);
    const double want[6] = {0.0, c.F2, c.F3, 0.0, c.F5, c.F6};
    for (int i = 1; i <= 6; ++i) EXPECT_NEAR(F(i), want[i - 1], 1e-12 * 75.0) << c.uy << " " << c.uz << " " << i;
  }
}

// The single pipe pile of the example with its head 3 ft below the ground of an elastic
// subgrade (k = 100 pci) under a 6 ft x 8 ft x 3 ft cap on soil springs: the cap's
// effective width is its plan diagonal, 120 in, so every spring of the pseudo pile is
// Es = 100 x 120 lb/in2 over the 36 in of the cap.
std::string cap_on_springs(int ncapinc) {
  std::string t = read_example("single_pile_elastic_us.dat");
  t = replace(t, "CONTROL RECORD\n1 3 0 0 ", "CONTROL RECORD\n1 3 2 0 ");
  t = replace(t, "PILE CAP\n0.0 0.0 0.0 0.0 0.0 0\n",
              "PILE CAP\n6.0 8.0 3.0 0.0 0.0 0\n1 0 " + std::to_string(ncapinc) + " 0.0 0.0 0.0\n");
  t = replace(t, "0.0 0.0 0.0 0.0 90.0 0.0 -0.01\n", "0.0 0.0 0.0 0.0 90.0 0.0 -3.01\n");
  return replace(t, "1 12\n-0.01 70.0\n", "1 12\n-3.01 70.0\n");
}

// The text with user p-y curves on (IPYUSER 1) and a set that no row takes (every row's
// set is 0): the rows and the cap keep the curves of the soil layers.
std::string with_unused_user_curves(const std::string& text) {
  return replace(replace(text, "CONTROL RECORD\n1 3 2 0 0 ", "CONTROL RECORD\n1 3 2 0 1 "),
                 "ROWS WITH GENERATED LOAD-SETTLEMENT CURVES\n",
                 "USER P-Y CURVES\n1\n1 1\n0.0\n2\n0.0 0.0\n1000.0 1.0\n"
                 "ROWS WITH GENERATED LOAD-SETTLEMENT CURVES\n");
}

Vec6 unit(int k, double v) {
  Vec6 U;
  U.fill(0.0);
  U(k) = v;
  return U;
}

// A translation y of the cap loads the pseudo pile uniformly: R = -Es y T along Y, and
// about Z the moment of that load at the cap's mid-depth X = -T/2 (the levers of the
// end halves make the sum exact for any segment count). Likewise along Z. User p-y curves
// that no row takes leave the springs as they are.
TEST(CapSprings, TranslationGivesTheUniformSpringLoad) {
  for (int n : {1, 4, 105})
    for (bool user : {false, true}) {
      SCOPED_TRACE(user ? "user p-y curves of no row" : "no user p-y curves");
      WorkDir dir;
      ASSERT_EQ(run_input(dir, user ? with_unused_user_curves(cap_on_springs(n)) : cap_on_springs(n)), 0) << n;
      Model& m = *current_model();
      const double Es = 100.0 * 120.0, T = 36.0, y = 0.1;
      int st = 0;
      Vec6 R;
      CAPREAC(m, model_state(m), R, unit(2, y), st);
      ASSERT_EQ(st, 0);
      EXPECT_NEAR(R(2), -Es * y * T, 1e-9 * Es * y * T) << n;
      EXPECT_NEAR(R(6), Es * y * T * T / 2.0, 1e-9 * Es * y * T * T) << n;
      for (int i : {1, 3, 4, 5}) EXPECT_NEAR(R(i), 0.0, 1e-9) << n << " " << i;
      CAPREAC(m, model_state(m), R, unit(3, y), st);
      EXPECT_NEAR(R(3), -Es * y * T, 1e-9 * Es * y * T) << n;
      EXPECT_NEAR(R(5), -Es * y * T * T / 2.0, 1e-9 * Es * y * T * T) << n;
      // The tangent is the springs' stiffness.
      Vec6 U = unit(2, y);
      Mat6 K;
      STIFFCD(m, model_state(m), K, U, st);
      EXPECT_EQ(U(2), y);
      EXPECT_NEAR(K(2, 2), -Es * T, 1e-5 * Es * T) << n;
    }
}

// A cap wholly above the ground has no springs; a cap reaching below the deepest layer
// ends the evaluation with the deepest-layer message and status 3.
TEST(CapSprings, AboveTheGroundNothingBelowTheDeepestLayerAnError) {
  WorkDir dir;
  ASSERT_EQ(run_input(dir, cap_on_springs(4)), 0);
  Model& m = *current_model();
  const int c = m.NROW + 1;
  const double top = m.CORX(c);
  m.CORX(c) = -1000.0;
  int st = 0;
  Vec6 R;
  CAPREAC(m, model_state(m), R, unit(2, 0.1), st);
  EXPECT_EQ(st, 0);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(R(i), 0.0);
  m.CORX(c) = m.LBOT(m.NLAYER) - 10.0;
  m.REPORT.open_write("deep.txt");
  CAPREAC(m, model_state(m), R, unit(2, 0.1), st);
  m.REPORT.close();
  EXPECT_EQ(st, ST_PILEDEEP);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(R(i), 0.0);
  m.CORX(c) = top;
  EXPECT_NE(dir.read("deep.txt").find("     **** FATAL ERROR ****\n     THE PILE LENGTH,   0.36E+02( IN), EXTENDS BELOW THE\n"
                                      "     BOTTOM OF THE DEEPEST LAYER."),
            std::string::npos)
      << dir.read("deep.txt");
}

// The lateral load of the example on the embedded cap, as soil springs and as passive
// resistance: the cap takes a share of the load, and the cap stands in equilibrium.
TEST(CapSprings, EmbeddedCapStandsInEquilibrium) {
  for (bool springs : {true, false}) {
    std::string t = cap_on_springs(4);
    if (!springs) {
      t = replace(t, "CONTROL RECORD\n1 3 2 0 ", "CONTROL RECORD\n1 3 1 0 ");
      t = replace(t, "1 0 4 0.0 0.0 0.0\n", "");
    }
    WorkDir dir;
    ASSERT_EQ(run_input(dir, t), 0) << springs;
    Model& m = *current_model();
    EXPECT_NE(dir.read("case.cas").find("    1 ANALYSIS COMPLETED"), std::string::npos) << springs;
    Vec6 P, DV;
    for (int i = 1; i <= 6; ++i) {
      P(i) = m.EMXCAP(i);
      DV(i) = m.EMXCAP(6 + i);
    }
    testing::expect_equilibrium(m, P, DV);
    if (!springs) {
      EXPECT_NE(dir.read("case.out").find("* PASSIVE RESISTANCE IN PILE CAP *"), std::string::npos);
    }
  }
}

// A run of an input text: its status and the files it wrote that the tests below read.
struct RunFiles {
  int status = 0;
  std::string pld, echo, out, log;
};
RunFiles run_text(const std::string& text) {
  WorkDir dir;
  RunFiles r;
  r.status = run_input(dir, text);
  r.pld = dir.read("case.pld");
  r.echo = dir.read("case.echo");
  r.out = dir.read("case.out");
  r.log = dir.read("case.log");
  return r;
}

// The count of the model warnings on a run log (0 when it has no such line).
int model_warnings(const std::string& log) {
  const auto at = log.find(std::string(kModelWarningsHead));
  return at == std::string::npos ? 0 : std::stoi(log.substr(at + kModelWarningsHead.size()));
}

// Cap option 2 or more with ICAPSPR 0, the embedded cap as an equivalent lateral load, is
// option 1: the run takes the passive force option 1 takes, in 3-D and in 2-D, and its
// results are option 1's to the digit (the option record is read, its soil model unused).
// The 3-D group under its cap embedded 3 ft; the wharf bent with its cap embedded 2 ft,
// under option 3. In 2-D, where there are no cap springs, ICAPSPR 1 leaves the cap without
// the soil's resistance: the echo, the results report and the run log warn, and the warning
// is counted with the model warnings that the host's last words give.
TEST(CapPassive, OptionTwoAsALoadIsOptionOne) {
  const std::string bent = testing::embedded_bent_rows(read_example("bent_2d_stiff_clay_us.dat"), "-2.0");
  const std::string group = read_example("embedded_cap_passive_us.dat");
  struct Pair {
    const char* what;
    std::string one, two;
  };
  const Pair pairs[] = {
      {"3-D group, option 2", group,
       replace(replace(group, "CONTROL RECORD\n1 3 1 ", "CONTROL RECORD\n1 3 2 "), "8.0 8.0 3.0 0.0 0.0 0\n",
               "8.0 8.0 3.0 0.0 0.0 0\n0 0 6 0.0 0.0 0.0\n")},
      {"2-D bent, option 3", bent,
       replace(replace(bent, "CONTROL RECORD\n1 2 1 ", "CONTROL RECORD\n1 2 3 "), "0.0 4.0 2.5 0.0 0.0 0\n",
               "0.0 4.0 2.5 0.0 0.0 0\n0 0 6 0.0 0.0 0.0\n")},
  };
  // The results of the plot-data file: the cap tables, the passive table and the piles.
  const auto results = [](const std::string& pld) { return pld.substr(pld.find("** COMPUTATION RESULTS **")); };
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.what);
    const RunFiles a = run_text(p.one), b = run_text(p.two);
    ASSERT_EQ(a.status, 0);
    ASSERT_EQ(b.status, 0);
    ASSERT_NE(a.pld.find("* PASSIVE RESISTANCE IN PILE CAP *\n"), std::string::npos);
    EXPECT_EQ(results(b.pld), results(a.pld));
    EXPECT_EQ(model_warnings(b.log), model_warnings(a.log));
  }
  const RunFiles a = run_text(pairs[1].two),
            b = run_text(replace(pairs[1].two, "0.0 4.0 2.5 0.0 0.0 0\n0 0 6", "0.0 4.0 2.5 0.0 0.0 0\n1 0 6"));
  ASSERT_EQ(b.status, 0);
  const std::string warning =
      "                             **** WARNING ****\n"
      "     ICAPSPR = 1: A 2-D MODEL HAS NO SOIL SPRINGS OF THE PILE CAP, SO ITS CAP TAKES\n"
      "     NO RESISTANCE FROM THE SOIL IN FRONT OF IT; ICAPSPR = 0 TAKES THAT RESISTANCE\n"
      "     AS AN EQUIVALENT LATERAL LOAD (THE PASSIVE RESISTANCE OF THE EMBEDDED CAP)\n";
  for (const std::string* f : {&b.echo, &b.out, &b.log}) EXPECT_NE(f->find(warning), std::string::npos) << *f;
  EXPECT_EQ(b.out.find("* PASSIVE RESISTANCE IN PILE CAP *"), std::string::npos);
  EXPECT_EQ(model_warnings(b.log), model_warnings(a.log) + 1);
}

// User p-y curves that no row takes (IPYUSER 1, every row's set 0) leave the cap's springs
// on the soil layers, as they leave the rows: the pseudo pile has no user set. Every result
// is that of the run without the curves, the load on the cap's springs with it.
TEST(CapSprings, UserCurvesOfNoRowLeaveTheSpringsOnTheLayers) {
  const std::string plain = cap_on_springs(4);
  const RunFiles a = run_text(plain), b = run_text(with_unused_user_curves(plain));
  ASSERT_EQ(a.status, 0);
  ASSERT_EQ(b.status, 0) << b.log;
  const auto cap = [](const std::string& pld) {
    const auto at = pld.find("* DISPLACEMENT OF PILE CAP AT ORIGIN *");
    return pld.substr(at, pld.find("* TABLE M *") - at);
  };
  EXPECT_EQ(cap(b.pld), cap(a.pld));
  const auto results = [](const std::string& pld) { return pld.substr(pld.find("** COMPUTATION RESULTS **")); };
  EXPECT_TRUE(results(b.pld) == results(a.pld));
  const auto springs = [](const std::string& out) {
    const auto at = out.find("* LOAD ON THE SOIL SPRINGS OF PILE CAP *");
    EXPECT_NE(at, std::string::npos);
    return at == std::string::npos ? std::string() : out.substr(at, 600);
  };
  EXPECT_EQ(springs(b.out), springs(a.out));
}

// The segment count of the cap springs is refused outside 1 to 105 before any analysis.
TEST(CapSprings, SegmentCountOutsideTheNodeTableIsRefused) {
  for (int n : {0, -3, 106}) {
    WorkDir dir;
    EXPECT_EQ(run_input(dir, cap_on_springs(n)), ST_INPUTCHECK) << n;
    EXPECT_NE(dir.read("case.log").find("NCAPINC"), std::string::npos) << n;
  }
}

}  // namespace
}  // namespace torva
