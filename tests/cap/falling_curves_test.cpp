// Answers on p-y curves that fall past a peak. Two rows of 24 in pipes in silt over vuggy
// limestone, the soil moving 1 in to 8.5 ft and nothing below 12.5 ft, no load on the cap:
// the rock's curve rises to c' D at 0.0024 D (0.0576 in) and drops there to 3.38 D gamma, and
// the silt's falls from pm at D/60 to pu at 3D/80. One head movement can then leave a pile in
// more than one closed shape, and the answer depends on the load path: each pile solution
// starts from its shape of the last converged step, and a load step that carries springs
// across their peaks is cut until its halves no longer change its answer: the 2-D bent
// reaches 0.62595 in at every step, the answer of its 3-D twin (steps of 1.0 and 0.5 gave
// 0.41623 in, the rock broken at other nodes than the loading breaks). Every such
// answer is warned of on the results report and the run log (rows, nodes, criteria, that it
// depends on the load path), and listed at the end of the run log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cap/cap_equilibrium.h"
#include "cap/example_fixture.h"

namespace torva {
namespace {

using testing::outcomes;
using testing::read_cap_data;
using testing::run_input;
using testing::with_step;
using testing::WorkDir;

constexpr const char* kModel = "vuggy_move_silt_2d_us.dat";

struct FallingCase {
  const char* step;
  int status;           // the run's status
  const char* outcome;  // the case list's outcome line
  double dv2;           // the cap's Y movement reported, in
  int springs;          // springs on the falling part of their curves in that state
  const char* rows;     // the warning's line of row 1 (row 2 alike)
};

// Every step completes on falling curves, with the rock's nodes past its drop that the
// movement reaches first (the 3-D twin's answers at every step).
const FallingCase kFalling[] = {
    {"1.0", 0, "    1 ANALYSIS COMPLETED", 0.62595, 22,
     "PILE ROW    1:  11 NODES, BETWEEN NODES   3 AND  14, VUGGY LIMESTONE, SILT\n"},
    {"0.5", 0, "    1 ANALYSIS COMPLETED", 0.62595, 22,
     "PILE ROW    1:  11 NODES, BETWEEN NODES   3 AND  14, VUGGY LIMESTONE, SILT\n"},
    {"0.25", 0, "    1 ANALYSIS COMPLETED", 0.62595, 22,
     "PILE ROW    1:  11 NODES, BETWEEN NODES   3 AND  14, VUGGY LIMESTONE, SILT\n"},
    {"0.05", 0, "    1 ANALYSIS COMPLETED", 0.62595, 22,
     "PILE ROW    1:  11 NODES, BETWEEN NODES   3 AND  14, VUGGY LIMESTONE, SILT\n"},
};

TEST(FallingCurves, AnAnswerOnSpringsPastTheirPeakIsWarnedWithItsRowsNodesAndCriteria) {
  for (const FallingCase& c : kFalling) {
    SCOPED_TRACE(std::string("FACINC ") + c.step);
    WorkDir dir;
    EXPECT_EQ(run_input(dir, with_step(read_cap_data(kModel), c.step, "")), c.status);
    const std::vector<std::string> o = outcomes(dir.read("case.cas"));
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(o[0], c.outcome);
    const std::vector<testing::CapResult> r = testing::cap_results(dir.read("case.pld"));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_NEAR(r[0].DV(2), c.dv2, 1.0e-5);
    const bool partial = std::string(c.outcome).find("SOLUTION AT") != std::string::npos;
    const std::string log = dir.read("case.log"), out = dir.read("case.out");
    const std::string head = "** WARNING **  THE ANSWER HAS" + std::string(c.springs < 10 ? "    " : "   ") +
                             std::to_string(c.springs) + " SPRINGS ON THE FALLING PART OF THEIR P-Y CURVES\n";
    for (const std::string& f : {log, out}) {
      const std::size_t at = f.find(head);
      ASSERT_NE(at, std::string::npos);
      const std::string block = f.substr(at, 900);
      EXPECT_NE(block.find(std::string("                    ") + c.rows), std::string::npos) << block;
      EXPECT_NE(block.find("THE ANSWER DEPENDS ON THE LOAD PATH"), std::string::npos) << block;
      // A path that stopped says it stopped on the falling curves, and that a larger load
      // may take the piles to another branch.
      EXPECT_EQ(block.find("THE LOAD STEPS STOPPED ON THESE FALLING CURVES") != std::string::npos, partial)
          << block;
    }
    EXPECT_NE(log.find("     ANSWERS WITH SPRINGS ON FALLING P-Y CURVES :    1\n     LOAD CASE      1: " +
                       std::to_string(c.springs) + " SPRINGS OF PILE ROWS 1 AND 2 ON FALLING P-Y CURVES ("),
              std::string::npos);
  }
}

// Rising curves give no such word: the same bent with both layers of stiff clay without
// free water, whose curves rise to their ultimate resistance and hold it.
TEST(FallingCurves, RisingCurvesAreNotWarned) {
  WorkDir dir;
  std::string t = with_step(read_cap_data(kModel), "1.0", "");
  t = testing::replace(t, "SOIL LAYERS\n2\n1 7\n", "SOIL LAYERS\n2\n1 3\n");
  t = testing::replace(t, "\n2 6\n10.0 80.0\n", "\n2 3\n10.0 80.0\n");
  EXPECT_EQ(run_input(dir, t), 0);
  EXPECT_EQ(outcomes(dir.read("case.cas")), std::vector<std::string>{"    1 ANALYSIS COMPLETED"});
  EXPECT_EQ(dir.read("case.log").find("FALLING"), std::string::npos);
  EXPECT_EQ(dir.read("case.out").find("FALLING"), std::string::npos);
}

}  // namespace
}  // namespace torva
