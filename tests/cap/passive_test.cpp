// The passive resistance of an embedded cap in the cap iterations: the 3-D tangent against
// differences of the passive force itself, and the 2-D resistance taken into the cap's
// equilibrium.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "cap/anal2d.h"
#include "cap/bent_fixture.h"
#include "cap/cappasv.h"
#include "cap/cap_equilibrium.h"
#include "cap/capreport.h"
#include "cap/example_fixture.h"
#include "cap/loadstep.h"
#include "cap/rowsums2d.h"
#include "support/workdir.h"

namespace torva {
namespace {

// A model read with its first load case current, for evaluations of the cap's passive force.
struct FirstCase {
  testing::Bent r;
  Model& m;
  explicit FirstCase(const std::string& text) : r(text), m(*r.m) {
    if (r.status != 0) return;
    m.ICASE = 1;
    SETCURCASE(m, 1);
  }
};

// The embedded cap of the 2 x 2 pipe group at a horizontal movement (0.3 in, 0.1 in) with a
// small settlement and twist: each column of the tangent is the change of the passive force
// per unit movement, here checked against central differences with steps 10^4 times larger.
// The split of the force by abs(uy) : abs(uz) makes it unsymmetric (dF2/duz = R uy / s^2,
// dF3/duy = R uz / s^2 for a constant block), so rows and columns cannot be exchanged.
TEST(CapPassiveTangent, ColumnsAreTheChangeOfThePassiveForce) {
  FirstCase c(testing::read_example("embedded_cap_passive_us.dat"));
  ASSERT_EQ(c.r.status, 0);
  Model& m = c.m;
  Vec6 U;
  U.fill(0.0);
  U(1) = 0.05;
  U(2) = 0.3;
  U(3) = 0.1;
  U(6) = 1.0e-4;
  Mat6 K;
  int st = 0;
  PileWord word;
  CAPPASVK(m, single_state(m, 0.0, 0.0), K, U, st, word);
  ASSERT_EQ(st, 0);
  EXPECT_NE(word.istate, 1) << "the rows' pile solutions close";
  Vec6 F0;
  CAPPASV(m, F0, U, st);
  ASSERT_GT(std::fabs(F0(2)), 1000.0) << "the cap carries a passive force";
  for (int j = 1; j <= 6; ++j) {
    SCOPED_TRACE(j);
    const double h = j <= 3 ? 1.0e-3 : 1.0e-7;
    Vec6 V = U, Fp, Fm;
    V(j) = U(j) + h;
    CAPPASV(m, Fp, V, st);
    V(j) = U(j) - h;
    CAPPASV(m, Fm, V, st);
    double scale = 0.0;
    for (int i = 1; i <= 6; ++i) scale = std::max(scale, std::fabs((Fp(i) - Fm(i)) / (2.0 * h)));
    for (int i = 1; i <= 6; ++i) EXPECT_NEAR(K(i, j), (Fp(i) - Fm(i)) / (2.0 * h), 2e-3 * scale + 1e-9) << i;
    EXPECT_EQ(K(1, j), 0.0);
    EXPECT_EQ(K(4, j), 0.0);
  }
  EXPECT_GT(std::fabs(K(2, 3) - K(3, 2)), 0.1 * std::fabs(K(2, 3)));
}

// A soil movement that varies with depth: the 2 x 2 group of HP14 in stiff clay with its cap
// embedded 2 ft, the soil moving 0.2 in at the ground (X = -2 ft) to 0 at 20 ft below it, at
// the load factor 0.02. The block's pressure is the heads' soil reaction, mobilised by their
// movement relative to the soil at the heads (0.18 in x 0.02 = 0.0036 in), so the force
// vanishes where the cap moves with the soil there, and must turn there: it acts against the
// cap's movement relative to that soil on both sides. Taken against the soil's mean over the
// block's depth (0.0038 in), the force on the cap pushed it on along +Y from 0.0036 in to
// 0.0038 in, growing as it went (a negative stiffness, steepest at 0.0036 in), and the cap
// iterations stalled there at 1.5 % of the load.
TEST(CapPassiveMovingSoil, ForceActsAgainstTheMovementRelativeToTheSoilAtTheHeads) {
  FirstCase c(testing::read_cap_data("moving_embedded_cap_triangle_us.dat"));
  ASSERT_EQ(c.r.status, 0);
  Model& m = c.m;
  const double t = 0.02;
  m.TCURSM = t;
  const double s = 0.18 * t;  // in, at the heads (X = 0)
  Vec6 U, F;
  U.fill(0.0);
  int st = 0;
  double last = 0.0;
  for (int k = -4; k <= 4; ++k) {
    SCOPED_TRACE(k);
    U(2) = s + 2.5e-5 * k;
    CAPPASV(m, F, U, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(F(3), 0.0);
    if (k < 0) {
      EXPECT_GT(F(2), 100.0) << "drags the cap along";
    } else if (k == 0) {
      EXPECT_LT(std::fabs(F(2)), 1.0e-6);
    } else {
      EXPECT_LT(F(2), -100.0) << "holds the cap back";
    }
    if (k > -4) {
      EXPECT_LT(F(2), last) << "restoring: the force falls as the cap moves on";
    }
    last = F(2);
  }
}

// An embedded cap in user p-y curves, the soil moving 0.5 in along Y at every depth: moving
// the cap with the soil changes nothing, so at every cap movement U the passive force is the
// one of U less the soil's movement in still soil. The pressure of user curves at the cap is
// read at a deflection made from the cap's movement: taken from U itself, it was mobilised
// by the soil's movement as well (at 0.3 in past the soil the block gave the force of 0.8 in).
TEST(CapPassiveMovingSoil, UserCurvesGiveTheForceOfTheMovementRelativeToTheSoil) {
  const std::string moving = testing::read_cap_data("moving_embedded_cap_userpy_us.dat");
  const std::string still = testing::replace(moving, "-3.0 0.5 0.0\n117.0 0.5 0.0", "-3.0 0.0 0.0\n117.0 0.0 0.0");
  FirstCase a(moving);
  ASSERT_EQ(a.r.status, 0);
  a.m.TCURSM = 1.0;
  Vec6 U, V, Fa, Fb;
  U.fill(0.0);
  U(1) = 0.02;
  U(2) = 0.8;
  U(3) = 0.1;
  V = U;
  V(2) -= 0.5;
  int st = 0;
  CAPPASV(a.m, Fa, U, st);
  ASSERT_EQ(st, 0);
  FirstCase b(still);
  ASSERT_EQ(b.r.status, 0);
  b.m.TCURSM = 1.0;
  CAPPASV(b.m, Fb, V, st);
  ASSERT_EQ(st, 0);
  ASSERT_GT(std::fabs(Fb(2)), 1000.0) << "the cap carries a passive force";
  for (int i = 1; i <= 6; ++i) EXPECT_NEAR(Fa(i), Fb(i), 1e-9 * std::fabs(Fb(2)) * (i <= 3 ? 1.0 : 12.0)) << i;
}

// The wharf bent with its cap embedded 2 ft in the clay: the passive resistance of the cap
// acts with the deck and mooring loads, so at the final cap displacement the pile rows
// carry the load plus the passive force, not the load alone.
TEST(CapPassive2d, ResistanceTakenIntoTheCapEquilibrium) {
  std::string t = testing::bent_text();
  t = testing::replace(t, "CONTROL RECORD\n1 2 0 ", "CONTROL RECORD\n1 2 1 ");
  for (const char* row : {"0.0 -6.0 -14.036 0.0\n", "0.0 0.0 0.0 0.0\n", "0.0 6.0 14.036 0.0\n"}) {
    std::string to = row;
    to.replace(to.size() - 4, 3, "-2.0");
    t = testing::replace(t, row, to);
  }
  t = testing::replace(t, "1 3\n0.0 90.0\n", "1 3\n-2.0 90.0\n");
  testing::Bent b(t);
  ASSERT_EQ(b.status, 0);
  Vec3 FV, DV;
  b.analyse(1, FV, DV);
  ASSERT_EQ(b.status, 0);
  Model& m = *b.m;
  m.IOPASS = 0;
  Vec3 R, P;
  int st = 0;
  FVEC2D(m, R, DV, st);
  ASSERT_EQ(st, 0);
  const Passive2d pasv = PASSIVE2D(m, model_state(m), rows_cap_pressure(m));
  pasv.load(DV(2), P, passive_band(m));
  EXPECT_GT(std::fabs(P(2)), 0.02 * FV(2)) << "a passive force that matters";
  EXPECT_LT(P(2) * DV(2), 0.0) << "it resists the movement";
  for (int i = 1; i <= 3; ++i)
    EXPECT_NEAR(R(i), FV(i) + P(i), 1e-3 * FV(1) * (i == 3 ? 12.0 : 1.0)) << i;
  // The passive table: the signed force and the position of its resultant.
  const std::string out = b.close_and_read("case.out");
  const auto at = out.find("     * PASSIVE RESISTANCE IN PILE CAP *\n\n");
  ASSERT_NE(at, std::string::npos);
  std::istringstream table(out.substr(at));
  std::string title, empty, head;
  double sR = 0.0, pos = 0.0;
  std::getline(table, title);
  std::getline(table, empty);
  std::getline(table, head);
  EXPECT_EQ(head, "              HORI. LOAD,LBS      POSITION, IN");
  ASSERT_TRUE(table >> sR >> pos);
  EXPECT_NEAR(sR, -P(2), 1e-3 * std::fabs(P(2)));
  EXPECT_NEAR(pos, pasv.pos, 1e-4 * std::fabs(pasv.pos) + 1e-5);
}

// What the plot-data file of one load case prints of the cap (nine significant digits): the
// load at the origin (Table L), the passive table (the forces, then the depth of their
// resultant, in) and the global head forces and moments of every row (Table M).
struct PrintedCap {
  std::vector<double> load, passive;
  std::vector<std::vector<double>> heads;
};

PrintedCap printed_cap(const std::string& pld, int ndim) {
  PrintedCap p;
  std::istringstream in(pld);
  const auto values = [&in] {
    std::string l;
    std::getline(in, l);
    std::istringstream s(l);
    std::vector<double> v;
    for (double x; s >> x;) v.push_back(x);
    return v;
  };
  for (std::string line; std::getline(in, line);) {
    // The first of each: the envelopes after the cases repeat the tables of the cap.
    if (line.find("* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *") == 0 && p.load.empty()) p.load = values();
    if (line.find("* PASSIVE RESISTANCE IN PILE CAP *") == 0 && p.passive.empty()) p.passive = values();
    if (line.find("* PILE TOP DISP. AND REACT. GLOBAL") != std::string::npos) {
      // The displacements, then the forces and moments, then the stress.
      const std::vector<double> v = values();
      const std::size_t n = ndim == 3 ? 6 : 3;
      if (v.size() >= 2 * n) p.heads.emplace_back(v.begin() + n, v.begin() + 2 * n);
    }
  }
  return p;
}

// The passive table gives the load the cap puts on the soil in front of it, in the sense of
// the pile-head loads of Table M: the heads and the table together carry the load of Table
// L as printed, forces and moments about the origin (the table's force acting at its
// position on the cap's vertical axis). Loads along -Y and -Z, so that a magnitude in the
// table would miss the load by twice the force. 3-D: the 2 x 2 group under its cap embedded
// 3 ft (heads at Y, Z = +-2.5 ft, X = 0); 2-D: the wharf bent's three rows of two piles
// (Y = -6, 0, 6 ft) under a cap embedded 2 ft, the mooring pull reversed.
TEST(CapPassiveTable, HeadsAndTableCarryTableLAsPrinted) {
  std::string bent = testing::embedded_bent_rows(testing::read_example("bent_2d_stiff_clay_us.dat"), "-2.0");
  bent = testing::replace(bent, "240000.0 36000.0", "240000.0 -36000.0");
  struct Model3 {
    const char* what;
    std::string text;
    int ndim;
    std::vector<std::vector<double>> at;  // each row's head (X, Y, Z), in
    double npile;
  };
  const Model3 models[] = {
      {"3-D group", testing::replace(testing::read_example("embedded_cap_passive_us.dat"), "300000.0 100000.0 0.0 40000.0",
                                     "300000.0 -100000.0 0.0 -40000.0"),
       3, {{0, -30, -30}, {0, 30, -30}, {0, -30, 30}, {0, 30, 30}}, 1.0},
      {"2-D bent", bent, 2, {{0, -72, 0}, {0, 0, 0}, {0, 72, 0}}, 2.0},
  };
  for (const Model3& c : models) {
    SCOPED_TRACE(c.what);
    testing::WorkDir dir;
    ASSERT_EQ(testing::run_input(dir, c.text), 0);
    const PrintedCap p = printed_cap(dir.read("case.pld"), c.ndim);
    ASSERT_EQ(p.heads.size(), c.at.size());
    ASSERT_EQ(p.passive.size(), c.ndim == 3 ? 3u : 2u);
    // Forces X, Y, Z and moments about X, Y, Z carried by the heads and the table.
    double F[3] = {0, 0, 0}, M[3] = {0, 0, 0};
    for (std::size_t g = 0; g < c.at.size(); ++g) {
      const std::vector<double>& h = p.heads[g];
      const double f[3] = {h[0], h[1], c.ndim == 3 ? h[2] : 0.0};
      const double mo[3] = {c.ndim == 3 ? h[3] : 0.0, c.ndim == 3 ? h[4] : 0.0, c.ndim == 3 ? h[5] : h[2]};
      const double x = c.at[g][0], y = c.at[g][1], z = c.at[g][2];
      const double rxf[3] = {y * f[2] - z * f[1], z * f[0] - x * f[2], x * f[1] - y * f[0]};
      for (int i = 0; i < 3; ++i) {
        F[i] += c.npile * f[i];
        M[i] += c.npile * (mo[i] + rxf[i]);
      }
    }
    const double Ty = p.passive[0], Tz = c.ndim == 3 ? p.passive[1] : 0.0, pos = p.passive.back();
    EXPECT_GT(std::fabs(Ty), 1000.0) << "the cap carries a passive force";
    F[1] += Ty;
    F[2] += Tz;
    M[1] += -pos * Tz;
    M[2] += pos * Ty;
    // Table L: X, Y, Z and moments about X, Y, Z in 3-D; X, Y and the moment about Z in 2-D.
    const double L[6] = {p.load[0], p.load[1], c.ndim == 3 ? p.load[2] : 0.0,
                         c.ndim == 3 ? p.load[3] : 0.0, c.ndim == 3 ? p.load[4] : 0.0,
                         c.ndim == 3 ? p.load[5] : p.load[2]};
    double fmax = 0.0;
    for (int i = 0; i < 3; ++i) fmax = std::max(fmax, std::fabs(L[i]));
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(F[i], L[i], 1e-3 * fmax) << "force " << i + 1;
      EXPECT_NEAR(M[i], L[3 + i], 1e-3 * 12.0 * fmax) << "moment " << i + 1;
    }
  }
}

// The embedded cap's own resistance is the unfactored curve's: a row's y-multiplier stretches
// its piles' curves, not the cap's. The bundled embedded cap with YMULT 2 on every row: the
// cap moves 0.14529 in along Y and its passive force is 6487 lb, as the results report gives
// them (Table L, the passive table). The cap's curves stretched as its rows' moved it
// 0.15203 in with 3411 lb.
TEST(CapPassiveTable, RowMultipliersOfDeflectionLeaveTheCapsOwnCurve) {
  std::string t = testing::read_example("embedded_cap_passive_us.dat");
  for (int row = 0; row < 4; ++row)
    t = testing::replace(t, "\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n", "\n0.0 0.0 1.0 2.0 1.0 1.0 1.0\n");
  testing::WorkDir dir;
  ASSERT_EQ(testing::run_input(dir, t), 0);
  const std::vector<testing::CapResult> r = testing::cap_results(dir.read("case.pld"));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_NEAR(r[0].DV(2), 0.14529, 2e-5);
  const PrintedCap p = printed_cap(dir.read("case.pld"), 3);
  ASSERT_GE(p.passive.size(), 2u);
  EXPECT_NEAR(std::fabs(p.passive[0]), 6487.32, 0.5);
}

}  // namespace
}  // namespace torva
