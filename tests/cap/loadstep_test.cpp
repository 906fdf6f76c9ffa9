// Load stepping of the cap analyses.
#include <gtest/gtest.h>

#include <vector>

#include "cap/anal3d.h"

namespace torva {
namespace {

// Factors at which steps are attempted when every attempt converges.
std::vector<double> all_converge(double facinc) {
  LoadStepper s(facinc);
  std::vector<double> at;
  for (int guard = 0; guard < 1000 && s.TCUR <= 1.0; ++guard) {
    at.push_back(s.TCUR);
    if (s.accept()) break;
  }
  return at;
}

TEST(LoadStepper, StepsEndExactlyAtTheFullLoad) {
  const std::vector<double> a = all_converge(0.3);
  ASSERT_EQ(a.size(), 4u);
  EXPECT_DOUBLE_EQ(a[0], 0.3);
  EXPECT_DOUBLE_EQ(a[1], 0.6);
  EXPECT_DOUBLE_EQ(a[2], 0.8999999999999999);
  EXPECT_EQ(a[3], 1.0);  // clamped to exactly the full load

  // Ten steps of 0.1 accumulate to 0.9999999999999999: that is the full load, with no
  // near-zero eleventh step.
  const std::vector<double> b = all_converge(0.1);
  ASSERT_EQ(b.size(), 10u);
  EXPECT_EQ(b.back(), 1.0);

  EXPECT_EQ(all_converge(1.0).size(), 1u);
}

TEST(LoadStepper, FailedFullLoadStepRetriesHalfwayFromTheLastConverged) {
  LoadStepper s(0.3);
  s.accept();  // 0.3
  s.accept();  // 0.6
  s.accept();  // 0.9, next 1.0 (clamped)
  EXPECT_EQ(s.TCUR, 1.0);
  ASSERT_FALSE(s.fail(0.01));
  EXPECT_NEAR(s.TCUR, 0.95, 1e-12);  // not 1.0 - 0.15 = 0.85, below the converged 0.9
  EXPECT_DOUBLE_EQ(s.DTCUR, 0.15);
  EXPECT_FALSE(s.accept());
  EXPECT_EQ(s.TCUR, 1.0);  // never past the full load
}

TEST(LoadStepper, WithoutClampTheRetryIsTheFailedFactorLessTheNewIncrement) {
  LoadStepper s(0.25);
  s.accept();  // 0.25 converged, next 0.5
  ASSERT_FALSE(s.fail(0.01));
  EXPECT_DOUBLE_EQ(s.TCUR, 0.375);
  EXPECT_DOUBLE_EQ(s.TCUR, 0.5 - s.DTCUR);
}

// A halved increment doubles again after two steps in a row converge with it, up to the
// first factor; a failure on the way starts the count again.
TEST(LoadStepper, AHalvedIncrementGrowsBackAfterTwoConvergedSteps) {
  LoadStepper s(0.2);
  s.accept();                   // 0.2, next 0.4
  ASSERT_FALSE(s.fail(0.001));  // 0.3 with 0.1
  ASSERT_FALSE(s.fail(0.001));  // 0.25 with 0.05
  EXPECT_DOUBLE_EQ(s.TCUR, 0.25);
  const double want[] = {0.3, 0.4, 0.5, 0.7, 0.9, 1.0};  // 0.05, 0.1 twice, then 0.2
  for (double t : want) {
    EXPECT_FALSE(s.accept());
    EXPECT_NEAR(s.TCUR, t, 1e-12);
  }
  EXPECT_TRUE(s.accept());
  LoadStepper f(0.2);
  f.accept();                   // 0.2, next 0.4
  ASSERT_FALSE(f.fail(0.001));  // 0.3 with 0.1
  f.accept();                   // 0.3, next 0.4
  ASSERT_FALSE(f.fail(0.001));  // 0.35 with 0.05
  f.accept();                   // one converged step with 0.05: 0.4 next
  EXPECT_DOUBLE_EQ(f.DTCUR, 0.05);
  f.accept();                   // the second: the increment doubles
  EXPECT_DOUBLE_EQ(f.DTCUR, 0.1);
}

TEST(LoadStepper, IncrementBelowTheMinimumExhaustsTheSteps) {
  LoadStepper s(0.25);
  EXPECT_FALSE(s.fail(0.1));  // 0.125
  EXPECT_TRUE(s.fail(0.1));   // 0.0625 < 0.1
  EXPECT_EQ(s.TCONV, 0.0);
}

}  // namespace
}  // namespace torva
