// Which nodes the warning of falling springs names, and user p-y curves that begin above
// y = 0, as the run log, the results report and the echo show them.
//   vuggy_far_past_peak.dat: one 24 in pipe in vuggy limestone, head held, the soil moving
//     2.1 in over the top 15.5 ft. Nodes 1-16 carry the residual 3.38 D gamma (147.9 lb/in)
//     far past the curve's peak c' D (12,000 lb/in at 0.0576 in): more than 35 times past it.
//   user_curves_falling_above.dat: user curves, one falling from 200 lb/in at 0.2 in to 60 at
//     1.0 in above one rising to 400; the nodes between read the curve interpolated in depth,
//     which falls. The loading path has no state in balance beyond 90.01 % of the load (the
//     whole load in one step jumped past it to a state with 20 nodes past the peak): the run
//     stops there with 13 nodes past it, down to node 13. Swapped, the curve falls only far
//     below the nodes that move past 0.2 in: nothing falls.
//   weakrock_ymult_warned.dat: weak rock with a y-multiplier of 1.5, whose curves only rise;
//     one node moves 1.3E-14 in.
//   user_curve_not_at_origin.dat: user curves whose first points lie at y = 0.05 in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cap/example_fixture.h"

namespace torva {
namespace {

using testing::outcomes;
using testing::read_cap_data;
using testing::run_input;
using testing::WorkDir;

// The two user curves of user_curves_falling_above.dat, as written.
constexpr const char* kFallingCurve = "4\n0.0 0.0\n200.0 0.2\n60.0 1.0\n60.0 50.0\n";
constexpr const char* kRisingCurve = "4\n0.0 0.0\n200.0 0.2\n400.0 1.0\n400.0 50.0\n";

std::string swap_curves(std::string t) {
  t = testing::replace(t, kFallingCurve, "SWAP\n");
  t = testing::replace(t, kRisingCurve, kFallingCurve);
  return testing::replace(t, "SWAP\n", kRisingCurve);
}

struct NamedCase {
  const char* model;
  bool swapped;       // user curves swapped (the rising one above)
  const char* named;  // the warning's line of row 1; null: no warning
  // the case list's outcome
  const char* outcome = "    1 ANALYSIS COMPLETED";
};

const NamedCase kNamed[] = {
    {"vuggy_far_past_peak.dat", false,
     "PILE ROW    1:  16 NODES, BETWEEN NODES   1 AND  16, VUGGY LIMESTONE\n"},
    {"user_curves_falling_above.dat", false,
     "PILE ROW    1:  13 NODES, BETWEEN NODES   1 AND  13, USER-DEFINED P-Y CURVES\n",
     "    2 SOLUTION AT    90.01 % OF THE TOTAL LOAD"},
    {"user_curves_falling_above.dat", true, nullptr},
    {"weakrock_ymult_warned.dat", false, nullptr},
};

TEST(FallingNodes, TheWarningNamesEveryNodePastItsCurvesPeakAndNoOther) {
  for (const NamedCase& c : kNamed) {
    SCOPED_TRACE(std::string(c.model) + (c.swapped ? " swapped" : ""));
    WorkDir dir;
    std::string t = read_cap_data(c.model);
    if (c.swapped) t = swap_curves(t);
    EXPECT_EQ(run_input(dir, t), 0);
    EXPECT_EQ(outcomes(dir.read("case.cas")), std::vector<std::string>{c.outcome});
    for (const char* file : {"case.log", "case.out"}) {
      const std::string f = dir.read(file);
      if (!c.named) {
        EXPECT_EQ(f.find("FALLING"), std::string::npos) << file;
        continue;
      }
      const std::size_t at = f.find("SPRINGS ON THE FALLING PART OF THEIR P-Y CURVES");
      if (at == std::string::npos) {
        ADD_FAILURE() << file << ": no warning of falling springs";
        continue;
      }
      const std::string block = f.substr(at, 400);
      EXPECT_NE(block.find(std::string("                    ") + c.named), std::string::npos)
          << file << "\n" << block;
      EXPECT_NE(block.find("THE ANSWER DEPENDS ON THE LOAD PATH"), std::string::npos) << block;
    }
  }
}

// user_curves_cancel_above_us.dat: a 2 x 1 group in user curves whose resistances at 18 ft
// are three times those at 8 ft, under a soil movement in steps of 0.02. Above the first
// curve the two are extrapolated and cancel: the springs of the nodes there are nil, and
// the most their curves give was a residue of round-off (1E-13 lb/in) that the spring's
// nil fell short of. The step to 0.02 was taken as carrying springs across their peak and
// done again in two halves.
TEST(FallingNodes, CurvesThatCancelLeaveNoResidueThatFalls) {
  WorkDir dir;
  EXPECT_EQ(run_input(dir, read_cap_data("user_curves_cancel_above_us.dat")), 0);
  EXPECT_EQ(outcomes(dir.read("case.cas")), std::vector<std::string>{"    1 ANALYSIS COMPLETED"});
  const std::string log = dir.read("case.log");
  for (const char* words : {"ACROSS THEIR PEAK", "HELD AT THEIR PEAK", "FALLING"})
    EXPECT_EQ(log.find(words), std::string::npos) << words;
}

// A fall counts from a millionth of the most resistance the curve gives up to the node's
// deflection. Both user curves of user_curves_falling_above.dat made one that peaks at
// 200 lb/in at 0.2 in and stays 3E-6 (or 3E-7) of that below from 0.25 in on: the ten nodes
// that move past 0.25 in under the 25 kips are named at the fall of 3E-6, none at 3E-7.
TEST(FallingNodes, AFallCountsFromAMillionthOfTheMostResistance) {
  struct Case {
    const char* plateau;  // lb/in, from 0.25 in on
    const char* named;    // the warning's line of row 1; null: no warning
  };
  const Case cases[] = {
      {"199.9994", "PILE ROW    1:  10 NODES, BETWEEN NODES   1 AND  10, USER-DEFINED P-Y CURVES\n"},
      {"199.99994", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plateau);
    const std::string curve = std::string("4\n0.0 0.0\n200.0 0.2\n") + c.plateau + " 0.25\n" + c.plateau + " 50.0\n";
    std::string t = read_cap_data("user_curves_falling_above.dat");
    t = testing::replace(t, kFallingCurve, curve);
    t = testing::replace(t, kRisingCurve, curve);
    WorkDir dir;
    EXPECT_EQ(run_input(dir, t), 0);
    EXPECT_EQ(outcomes(dir.read("case.cas")), std::vector<std::string>{"    1 ANALYSIS COMPLETED"});
    const std::string out = dir.read("case.out");
    const std::size_t at = out.find("SPRINGS ON THE FALLING PART OF THEIR P-Y CURVES");
    if (!c.named) {
      EXPECT_EQ(at, std::string::npos) << out.substr(at == std::string::npos ? 0 : at, 400);
      continue;
    }
    ASSERT_NE(at, std::string::npos) << "no warning of falling springs";
    EXPECT_NE(out.find(std::string("                    ") + c.named, at), std::string::npos) << out.substr(at, 400);
  }
}

// Each curve of the set that begins above y = 0 is named with its set and depth on the echo
// (Table G) and the run log. With a factor set (p 0.5 and y 3 along the whole pile) the
// extended first segments held the head near rest and the run stopped (exit 60); through
// the origin it completes.
TEST(FallingNodes, UserCurvesBeginningAboveZeroRunFromTheOriginAndAreWarnedOf) {
  const std::string text = read_cap_data("user_curve_not_at_origin.dat");
  const char* const notes[] = {
      "     USER P-Y SET 1, CURVE AT -1 FT: FIRST POINT AT Y = 0.05 IN; THE CURVE RUNS FROM (0, 0) TO IT\n",
      "     USER P-Y SET 1, CURVE AT 50 FT: FIRST POINT AT Y = 0.05 IN; THE CURVE RUNS FROM (0, 0) TO IT\n"};
  {
    WorkDir dir;
    EXPECT_EQ(run_input(dir, text), 0);
    for (const char* file : {"case.echo", "case.log"}) {
      const std::string f = dir.read(file);
      for (const char* n : notes) EXPECT_NE(f.find(n), std::string::npos) << file << ": " << n;
    }
  }
  std::string t = testing::replace(text, "1 3 0 0 1 1 1 0 0 0 0 0 0 0 1 1 0 0 0 0",
                                   "1 3 0 0 1 1 1 0 0 0 0 0 0 0 1 1 1 0 0 0");
  t = testing::replace(t, "2 2 1 1 1 1 0 0 0 0", "2 2 1 1 1 1 1 0 0 0");
  t += "P-Y MODIFICATION FACTORS ALONG DEPTH\n1\n1 2\n0.0 0.5 3.0\n40.0 0.5 3.0\n";
  WorkDir dir;
  EXPECT_EQ(run_input(dir, t), 0);
  EXPECT_EQ(outcomes(dir.read("case.cas")), std::vector<std::string>{"    1 ANALYSIS COMPLETED"});
}

}  // namespace
}  // namespace torva
