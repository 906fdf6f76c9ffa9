// Central differences of a response: the order of the evaluations (which a response with
// state depends on), the steps of translations and rotations, a column taken again over a
// wider step, and the end of a tangent at an evaluation that fails.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "pile/differences.h"
#include "pile/matinv.h"

namespace torva {
namespace {

// F_i(w) = sum_j A_ij w_j + w_i^3: its central difference over a step h in freedom j is
// A_ij + (3 U_j^2 + h^2) on the diagonal, exact in binary for the steps below.
struct Cubic {
  double A[3][3] = {{4.0, 1.0, -2.0}, {0.5, 3.0, 1.0}, {-1.0, 2.0, 5.0}};
  std::vector<std::pair<int, double>> visited;  // (freedom stepped, step) of each evaluation
  Vec3 U;

  bool operator()(Vec3& F, const Vec3& w) {
    int j = 0;
    for (int k = 1; k <= 3; ++k)
      if (w(k) != U(k)) j = k;
    visited.emplace_back(j, j > 0 ? w(j) - U(j) : 0.0);
    for (int i = 1; i <= 3; ++i) {
      F(i) = w(i) * w(i) * w(i);
      for (int k = 1; k <= 3; ++k) F(i) += A[i - 1][k - 1] * w(k);
    }
    return true;
  }
};

TEST(DifferenceQuotients, CentralStepsEveryFreedomForwardThenBackwardAndWidensOnRequest) {
  Cubic f;
  f.U(1) = 1.0, f.U(2) = 0.0, f.U(3) = -2.0;
  const DifferenceSteps steps{0.5, 0.25};  // two translations, one rotation
  Mat3 K;
  const std::vector<std::pair<int, double>> order = {{1, 0.5},  {2, 0.5},  {3, 0.25},
                                                     {1, -0.5}, {2, -0.5}, {3, -0.25}};

  ASSERT_TRUE(difference_quotients<3>(f.U, 2, steps, CentralDifferences{}, f, K));

  EXPECT_EQ(f.visited, order);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      const double h = j <= 2 ? 0.5 : 0.25;
      const double want = f.A[i - 1][j - 1] + (i == j ? 3.0 * f.U(j) * f.U(j) + h * h : 0.0);
      EXPECT_EQ(K(i, j), want) << i << "," << j;
    }

  // The second column asked for again over a step of 1: evaluated forward and backward
  // over it after all the others, and its quotients taken over it.
  f.visited.clear();
  std::vector<double> offered;
  const auto wider = [&](int j, double h, const Vec3&, const Vec3&) {
    offered.push_back(h);
    return j == 2 ? 1.0 : 0.0;
  };

  ASSERT_TRUE(difference_quotients<3>(f.U, 2, steps, CentralDifferences{}, f, K, wider));

  std::vector<std::pair<int, double>> widened = order;
  widened.insert(widened.end(), {{2, 1.0}, {2, -1.0}});
  EXPECT_EQ(f.visited, widened);
  EXPECT_EQ(offered, (std::vector<double>{0.5, 0.5, 0.25}));
  EXPECT_EQ(K(2, 2), f.A[1][1] + 1.0);
  EXPECT_EQ(K(1, 2), f.A[0][1]);
  EXPECT_EQ(K(1, 1), f.A[0][0] + 3.0 + 0.25);
}

// An evaluation that ends the tangent ends it there: no evaluation after it, K untouched.
TEST(DifferenceQuotients, AnEvaluationThatEndsTheTangentIsTheLast) {
  Cubic f;
  f.U.fill(0.0);
  Mat3 K;
  K.fill(-7.0);
  int calls = 0;
  const auto failing = [&](Vec3& F, const Vec3& w) { return f(F, w) && ++calls < 4; };

  EXPECT_FALSE(difference_quotients<3>(f.U, 2, DifferenceSteps{0.5, 0.25}, CentralDifferences{}, failing, K));

  EXPECT_EQ(calls, 4);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(K(i, j), -7.0);
}

}  // namespace
}  // namespace torva
