// Load factor of the next target-deflection analysis from the recorded history.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "stiffness/tgtfact.h"

namespace torva {
namespace {

// The history (displacement, factor), newest last, and the target; FACNXT set to -99.
void set_history(Model& m, const std::vector<std::pair<double, double>>& hist, double dtarg) {
  m.NHIST = int(hist.size());
  for (int i = 1; i <= m.NHIST; ++i) {
    m.DHIST(i) = hist[std::size_t(i - 1)].first;
    m.FHIST(i) = hist[std::size_t(i - 1)].second;
  }
  m.DTARG = dtarg;
  m.FACNXT = -99.0;
}

struct Case {
  const char* name;
  std::vector<std::pair<double, double>> hist;  // (displacement, factor), newest last
  double dtarg;
  double want;
  double resolution = 0.0;
};

TEST(Tgtfact, FactorFromHistory) {
  const Case cases[] = {
      {"empty history: zero load first", {}, 3.0, 0.0},
      {"one pair scales linearly", {{2.0, 1.0}}, 3.0, 1.5},
      {"one pair within the resolution: full level", {{5.0e-5, 0.7}}, 3.0, 1.0, 1.0e-4},
      {"one pair just above the resolution scales", {{2.0e-4, 0.7}}, 3.0e-3, 10.5, 1.0e-4},
      {"one pair at factor 0, moved by the soil: full level", {{0.02, 0.0}}, 3.0, 1.0, 1.0e-4},
      {"newest pair sorted in, bracket around the target", {{0, 0}, {2, 1}, {1.5, 0.6}}, 1.8, 0.84},
      {"target below all: first two pairs", {{1, 0.5}, {2, 1}}, 0.5, 0.25},
      {"target above all: last two pairs", {{0, 0}, {1, 0.5}, {2, 1.5}}, 3.0, 2.5},
      {"target on a recorded displacement", {{0, 0}, {1, 0.5}, {2, 1.5}}, 1.0, 0.5},
  };
  auto m = new_model();
  for (const Case& c : cases) {
    set_history(*m, c.hist, c.dtarg);
    EXPECT_EQ(TGTFACT(*m, c.resolution).next, TargetNext::factor) << c.name;
    EXPECT_NEAR(m->FACNXT, c.want, 1e-12) << c.name;
  }
}

TEST(Tgtfact, HistoryKeptInFactorOrder) {
  auto m = new_model();
  const double d[] = {0.0, 4.0, 1.0, 3.0}, f[] = {0.0, 1.0, 0.2, 0.7};
  m->NHIST = 0;
  for (int i = 0; i < 4; ++i) {
    ++m->NHIST;
    m->DHIST(m->NHIST) = d[i];
    m->FHIST(m->NHIST) = f[i];
    m->DTARG = 2.0;
    ASSERT_EQ(TGTFACT(*m, 0.0).next, TargetNext::factor);
  }
  const double want_f[] = {0.0, 0.2, 0.7, 1.0}, want_d[] = {0.0, 1.0, 3.0, 4.0};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(m->FHIST(i), want_f[i - 1]);
    EXPECT_EQ(m->DHIST(i), want_d[i - 1]);
  }
  EXPECT_NEAR(m->FACNXT, 0.2 + 1.0 * 0.5 / 2.0, 1e-12);
}

// A history that cannot reach its target gives no factor, and says why and from which two
// entries: displacements that all lie within the resolution of the analyses (the load does
// not move the degree of freedom; round-off of 1E-18 would give a factor of 2E17), equal
// displacements about the target, or a target on the far side of the displacement at
// factor 0 (a reversed load). A movement just above the resolution gives its factor.
TEST(Tgtfact, UnreachableTargetGivesNoFactor) {
  struct Unreachable {
    const char* name;
    std::vector<std::pair<double, double>> hist;  // (displacement, factor), newest last
    double dtarg, resolution;
    TargetNext next;
    int a, b;
    double factor;  // FACNXT after the call (-99: unchanged)
  };
  const Unreachable cases[] = {
      {"round-off only", {{0.0, 0.0}, {-8.0e-19, 1.0}}, 0.2, 3.0e-5, TargetNext::unmoved, 1, 2, -99.0},
      {"no movement at all", {{0.5, 0.0}, {0.5, 1.0}}, 1.0, 0.0, TargetNext::unmoved, 1, 2, -99.0},
      {"within the resolution, a later point", {{0.0, 0.0}, {2.0e-5, 1.0}, {1.0e-5, 0.5}}, 0.2, 3.0e-5,
       TargetNext::unmoved, 2, 3, -99.0},
      {"just above the resolution", {{0.0, 0.0}, {4.0e-5, 1.0}}, 2.0e-4, 3.0e-5, TargetNext::factor, 1, 2, 5.0},
      {"equal about the target", {{0.0, 0.0}, {0.5, 0.5}, {0.5, 1.0}}, 0.6, 3.0e-5, TargetNext::flat, 2, 3, -99.0},
      {"target of the other sign", {{0.0, 0.0}, {0.0289, 1.0}}, -0.2, 3.0e-5, TargetNext::reversed, 1, 2, -99.0},
      {"moving down, target up", {{0.0, 0.0}, {-0.03, 1.0}}, 0.1, 3.0e-5, TargetNext::reversed, 1, 2, -99.0},
      {"moving down, target down", {{0.0, 0.0}, {-0.03, 1.0}}, -0.06, 3.0e-5, TargetNext::factor, 1, 2, 2.0},
      {"target behind the start of the load", {{0.1, 0.0}, {0.3, 1.0}}, 0.05, 3.0e-5, TargetNext::reversed, 1, 2,
       -99.0},
  };
  auto m = new_model();
  for (const Unreachable& c : cases) {
    set_history(*m, c.hist, c.dtarg);
    const TargetStep step = TGTFACT(*m, c.resolution);
    EXPECT_EQ(step.next, c.next) << c.name;
    EXPECT_EQ(step.a, c.a) << c.name;
    EXPECT_EQ(step.b, c.b) << c.name;
    EXPECT_NEAR(m->FACNXT, c.factor, 1e-9) << c.name;
  }
}

// A factor at or above the smallest factor found beyond the capacity of the piles (the
// ceiling) goes to the middle between the largest factor of the history below the ceiling
// and the ceiling; one below it stands.
TEST(Tgtfact, AFactorBeyondTheCeilingIsHalvedBack) {
  struct Ceiling {
    const char* name;
    std::vector<std::pair<double, double>> hist;  // (displacement, factor), newest last
    double dtarg, ceiling, want;
    bool narrowed;
  };
  const Ceiling cases[] = {
      {"extrapolated past the ceiling", {{0.0, 0.0}, {0.0254, 1.0}}, 0.2, 7.86344, 0.5 * (1.0 + 7.86344), true},
      {"on the ceiling", {{0.0, 0.0}, {0.025, 1.0}}, 0.2, 8.0, 4.5, true},
      {"below the ceiling", {{0.0, 0.0}, {0.025, 1.0}, {0.1, 4.4}}, 0.2, 9.0, 4.4 + 0.1 * 3.4 / 0.075, false},
      {"one pair, the level itself beyond", {{0.0, 0.0}}, 0.2, 1.0, 0.5, true},
      {"the history's largest factors beyond", {{0.0, 0.0}, {0.0254, 1.0}, {0.15, 4.0}}, 0.2, 3.0, 2.0, true},
  };
  auto m = new_model();
  for (const Ceiling& c : cases) {
    set_history(*m, c.hist, c.dtarg);
    const TargetStep step = TGTFACT(*m, 0.0, c.ceiling);
    EXPECT_EQ(step.next, TargetNext::factor) << c.name;
    EXPECT_EQ(step.narrowed, c.narrowed) << c.name;
    EXPECT_NEAR(m->FACNXT, c.want, 1e-9) << c.name;
  }
}

// The search of a target on a softening path, d = f^2 towards d = 4 (f = 2), from the
// analyses at 0 and 1: the extrapolation overshoots to f = 4 (d = 16); false position
// then holds that end and creeps up from below (1.6, 1.857, 1.951, 1.984, ...). Kept a
// second time running, the miss of f = 4 (12) is scaled by the share by which the newest
// miss shrank, 1 - 0.551020 / 1.44 = 0.617347: 1.857143 + 0.551020 x 2.142857 / (7.408163 +
// 0.551020) = 2.005495 (d = 4.022, within 1 %) at the sixth analysis.
TEST(Tgtfact, AnEndKeptTwiceRunningCountsLess) {
  auto m = new_model();
  set_history(*m, {{0.0, 0.0}, {1.0, 1.0}}, 4.0);
  TargetSearch search;
  const double want[] = {4.0, 1.6, 13.0 / 7.0, 2.0054945};
  int analyses = 2;  // those at 0 and 1
  for (;;) {
    ASSERT_EQ(TGTFACT(*m, 0.0, search).next, TargetNext::factor);
    const double f = m->FACNXT;
    ++analyses;
    if (analyses <= 6) {
      EXPECT_NEAR(f, want[analyses - 3], 1e-6) << analyses;
    }
    if (std::fabs(f * f - 4.0) <= 0.04 || analyses == 19) break;
    ++m->NHIST;
    m->DHIST(m->NHIST) = f * f;
    m->FHIST(m->NHIST) = f;
  }
  EXPECT_EQ(analyses, 6) << "analyses to reach the target within 1 %";
}

}  // namespace
}  // namespace torva
