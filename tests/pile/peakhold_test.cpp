// Springs held at their peak: a pile solution that starts from a shape holds the springs that
// had not passed their peak there at the most their curves give, whatever node they are, the
// head and the tip included, and each evaluation reads only the most its own curves wrote.
#include <gtest/gtest.h>

#include "pile/pyfall.h"

namespace torva {
namespace {

constexpr int kNodes = 5;

TEST(PeakHold, EveryNodeBeforeItsPeakIsHeldAndOnlyByItsOwnEvaluation) {
  FallScratch fs;
  // The shape the solution starts from: node 3 already past its peak (100 of 200), the
  // others on their rise (the most their curves give is their own resistance, or none).
  double p0[kNodes] = {50.0, 80.0, 100.0, 40.0, 30.0};
  peak_hold_clear(kNodes, fs);
  fs.best(1) = 50.0;
  fs.best(3) = 200.0;
  fs.best(5) = 30.0;
  peak_hold_begin(kNodes, p0, fs);
  ASSERT_TRUE(fs.holding);

  // A trial shape that carries every node past its peak, each curve at half its most: the
  // held ones (all but node 3) keep their secants raised to the most, node 3 falls.
  double p[kNodes] = {60.0, 90.0, 80.0, 50.0, 35.0};
  double Es[kNodes] = {1.0, 1.0, 1.0, 1.0, 1.0};
  peak_hold_clear(kNodes, fs);
  for (int k = 1; k <= kNodes; ++k) fs.best(k) = 2.0 * p[k - 1];
  peak_hold(kNodes, p, Es, fs);
  for (int k = 1; k <= kNodes; ++k) EXPECT_DOUBLE_EQ(Es[k - 1], k == 3 ? 1.0 : 2.0) << "node " << k;

  // The next evaluation's curves write no most (every node back on its rise): no secant
  // moves, at the head and the tip as elsewhere.
  for (double& e : Es) e = 1.0;
  peak_hold(kNodes, p, Es, fs);
  for (int k = 1; k <= kNodes; ++k) EXPECT_DOUBLE_EQ(Es[k - 1], 1.0) << "node " << k;
}

}  // namespace
}  // namespace torva
