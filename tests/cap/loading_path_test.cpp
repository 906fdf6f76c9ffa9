// Answers that follow the loading path on p-y curves that fall past a peak. Stiff clay over
// vuggy limestone, whose curve rises to c' D at 0.0024 D (0.0576 in for a 24 in pipe) and
// drops there to a residual, under a soil movement alone of 1 in to 8.5 ft, nothing below
// 12.5 ft: one head movement allows several balanced pile shapes, and which one a pile
// solution finds depends on where it starts. Each pile solution starts from its own shape of
// the last converged step and holds the springs before their peak there at the most their
// curves give, so that a trial state that overshoots a peak breaks none; a state in balance
// with held springs past their peak is done again with them on their fall. The springs thus
// break in the order the loading breaks them;
// the answers are then those of the path followed up from zero in small steps (the referee,
// tools/path_referee.py, on the curves the engine prints), whatever the load step, and the
// same for a 2-D bent and the 3-D group of the same piles.
#include <gtest/gtest.h>

#include <cmath>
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

struct PathCase {
  const char* model;
  const char* scale;  // the soil movement's scale ("": as the file gives it)
  const char* step;
  int load;           // 0: the cap's Y movement, in; else the cap's load component `load`
  double value;       // of the loading path
};

// The same four 24 in pipes as a 2-D bent of two rows of two and as a 3-D 2 x 2 group at
// y, z = +-3 ft: 0.71538 in on the path, where the 2-D bent gave 1.04840 in starting each
// pile straight. One free-head pile in the same soil: 1.17350 in on the path, where the 2-D
// pile's straight start met a singular tangent near half the movement; the same pile as a
// 3-D group of one, which started from a default stiffness times depth, gives it too. With
// the movement scaled to 0.4 the spring at 10 ft breaks (at 0.365) and the one at 11 ft
// comes within 2 % of its peak: 0.51890 in (the referee 0.51891), where a step that left
// the head behind the soil broke it too (0.51229 in at steps of 1.0 to 0.05, in 2-D and in
// 3-D). The pile with its rotation held: 0.39987 in (the referee 0.39986). The head held,
// scale 0.7: a head moment of 3.65559E6 lb-in (the referee 3.65536E6), where the 2-D
// pile in one step gave 2.82366E6 with the spring at 12 ft broken too.
const PathCase kPath[] = {
    {"twin_falling_2d_us.dat", "", "1.0", 0, 0.71538},
    {"twin_falling_2d_us.dat", "", "0.05", 0, 0.71538},
    {"twin_falling_3d_us.dat", "", "1.0", 0, 0.71538},
    {"twin_falling_3d_us.dat", "", "0.05", 0, 0.71538},
    {"single_free_head_falling_2d_us.dat", "", "1.0", 0, 1.17350},
    {"single_free_head_falling_2d_us.dat", "", "0.05", 0, 1.17350},
    {"single_free_head_falling_3d_us.dat", "", "1.0", 0, 1.17350},
    {"single_free_head_falling_3d_us.dat", "", "0.05", 0, 1.17350},
    {"single_free_head_falling_2d_us.dat", "0.4", "1.0", 0, 0.51890},
    {"single_free_head_falling_2d_us.dat", "0.4", "0.05", 0, 0.51890},
    {"single_free_head_falling_3d_us.dat", "0.4", "1.0", 0, 0.51890},
    {"single_free_head_falling_3d_us.dat", "0.4", "0.05", 0, 0.51890},
    {"single_rotation_held_falling_2d_us.dat", "0.4", "1.0", 0, 0.39987},
    {"single_rotation_held_falling_3d_us.dat", "0.4", "1.0", 0, 0.39987},
    {"single_head_held_falling_2d_us.dat", "0.7", "1.0", 3, -3.65559e6},
    {"single_head_held_falling_3d_us.dat", "0.7", "1.0", 6, -3.65559e6},
};

TEST(LoadingPath, FallingSpringsGiveThePathsAnswerAtEveryStepIn2DAnd3D) {
  for (const PathCase& c : kPath) {
    SCOPED_TRACE(std::string(c.model) + " scale " + c.scale + " FACINC " + c.step);
    std::string text = read_cap_data(c.model);
    if (*c.scale)
      text = testing::replace(text, "0 1 0\n8.5 1 0\n",
                              std::string("0 ") + c.scale + " 0\n8.5 " + c.scale + " 0\n");
    WorkDir dir;
    EXPECT_EQ(run_input(dir, with_step(text, c.step, "")), 0);
    EXPECT_EQ(outcomes(dir.read("case.cas")), std::vector<std::string>{"    1 ANALYSIS COMPLETED"});
    const std::vector<testing::CapResult> r = testing::cap_results(dir.read("case.pld"));
    ASSERT_EQ(r.size(), 1u);
    if (c.load == 0)
      EXPECT_NEAR(r[0].DV(2), c.value, 1.0e-5);
    else
      EXPECT_NEAR(r[0].P(c.load), c.value, 1.0e-5 * std::abs(c.value));
  }
}

// Steps that carry springs across their peaks are cut until a step gives the answer of its
// halves, so that one load step does not jump to a balanced state the loading never visits.
// A 2-D bent of 3 rows over vuggy limestone (200 kips down, 40 kips along Y, 2.0 in of soil
// movement at the ground to none at 12.3 ft): steps of 0.1 gave 1.42669 in, steps of 0.05
// 1.46840 in (the whole load in one step 0.13758 in); with the springs held at their peak
// until a state in balance carries them past it, 1.57273 in at every step, the loading
// path's (the springs at 0.5-3.0 ft and 11.5-13.0 ft broken). The 3-D twin of two rows of two pipes
// with its movement scaled to 0.4, where the first spring breaks: steps of 1.0 to 0.1 gave
// 0.38904 in, steps of 0.05 and 0.01 0.40770 in.
struct StepCase {
  const char* model;
  const char* from;  // the movement as written (empty: as the file gives it)
  const char* to;    // and as the case takes it
  const char* coarse;
  double dv2;        // the cap's Y movement at the coarse step and at 0.05, in
};

const StepCase kSteps[] = {
    {"vuggy_bent_step_spread_us.dat", "", "", "0.1", 1.57273},
    {"twin_falling_3d_us.dat", "0 1 0\n8.5 1 0\n", "0 0.4 0\n8.5 0.4 0\n", "1.0", 0.40770},
    {"twin_falling_2d_us.dat", "0 1 0\n8.5 1 0\n", "0 0.4 0\n8.5 0.4 0\n", "1.0", 0.40770},
};

TEST(LoadingPath, StepsThatCarrySpringsAcrossTheirPeaksAreCutUntilTheAnswerIsTheStepsOwn) {
  for (const StepCase& c : kSteps) {
    std::string text = read_cap_data(c.model);
    if (*c.from) text = testing::replace(text, c.from, c.to);
    for (const char* step : {c.coarse, "0.05"}) {
      SCOPED_TRACE(std::string(c.model) + " FACINC " + step);
      WorkDir dir;
      EXPECT_EQ(run_input(dir, with_step(text, step, "")), 0);
      EXPECT_EQ(outcomes(dir.read("case.cas")), std::vector<std::string>{"    1 ANALYSIS COMPLETED"});
      const std::vector<testing::CapResult> r = testing::cap_results(dir.read("case.pld"));
      ASSERT_EQ(r.size(), 1u);
      EXPECT_NEAR(r[0].DV(2), c.dv2, 1.0e-5);
      // The steps that were cut say so on the run log, under the iteration's lines.
      EXPECT_GT(testing::lines_matching(dir.read("case.log"), " {19}- STEP TO  [01]\\.[0-9]{6} CARRIES SPRINGS "
                                                               "ACROSS THEIR PEAK: DONE AGAIN IN TWO HALVES"),
                0);
    }
  }
}

}  // namespace
}  // namespace torva
