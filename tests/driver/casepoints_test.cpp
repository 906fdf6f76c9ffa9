// A load case with an estimation that an analysis ends early: a stop request or an error
// status from the analysis of one point ends the case at once, with the estimation record
// file of the point and the matrix log closed and no table printed from a partial file.
#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

#include "cap/bent_fixture.h"
#include "cap/example_fixture.h"
#include "driver/casepoints.h"
#include "stiffness/tgtfact.h"

namespace torva {
namespace {

// The analysis stand-in: counts its calls and, at call number g_fail_at, returns g_status.
int g_calls = 0, g_fail_at = 0, g_status = 0;

void failing_analysis(Model&, int, int& status, Vec6&, Vec6&, Vec6&, const Vec6&, Vec6&,
                      const Arr1<double, 3>&, const Arr1<int, 6>&) {
  if (++g_calls == g_fail_at) status = g_status;
}

// The single pile with estimation option `opt` (table switch 1) at the levels 0.5, 1.0, 1.5.
std::string estimation_case(int opt) {
  std::string t = testing::read_example("single_pile_elastic_us.dat");
  t = testing::replace(t, "AT THE PILE HEAD\n0 0 0 0 0 0 0 0\n",
                       "AT THE PILE HEAD\n0 " + std::to_string(opt) + " 1 0 0 0 0 0\n");
  return testing::replace(t, "0.0 10000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n0\n0\n",
                          "0.0 10000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n0\n3\n0.5\n1.0\n1.5\n");
}

TEST(CasePoints, StopOrErrorInAnEstimationClosesItsFiles) {
  struct Case {
    const char* name;
    int opt, fail_at, status;
    bool point_file;  // the flexibility point's record file was open when the analysis ended
  };
  // Flexibility: degree of freedom 1 has no load and is skipped; the levels of degree of
  // freedom 2 are the first analyses. Stiffness: the first level point.
  const Case cases[] = {{"stop at the second level of a flexibility point", 5, 2, ST_STOP, true},
                        {"error at the first level of a flexibility point", 5, 1, ST_PILEDEEP, true},
                        {"stop at a stiffness level point", 11, 1, ST_STOP, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::Bent r(estimation_case(c.opt));
    ASSERT_EQ(r.status, 0);
    Model& m = *r.m;
    ASSERT_TRUE(m.KMATLOG.open_write(m.fname(R_KMATLOG)));
    m.ICASE = 1;
    SETCURCASE(m, 1);
    m.ISTFOP = m.CASINT(1, 9);
    g_calls = 0;
    g_fail_at = c.fail_at;
    g_status = c.status;
    Vec6 fl, dl, pl, pd;
    for (Vec6* v : {&fl, &dl, &pl, &pd}) v->fill(0.0);
    Arr1<double, 3> pt{};
    Arr1<int, 6> cond{};
    int status = 0;
    // The start of the run emptied every file of the set: whether the point's record file
    // is opened shows in its being made again.
    std::filesystem::remove(r.dir.path() / "case.es2");
    CASEPOINTS(m, 1, status, fl, dl, pl, pd, pt, cond, failing_analysis);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(g_calls, c.fail_at) << "no analysis after the one that ended early";
    EXPECT_FALSE(m.ESTREC2.is_open());
    EXPECT_FALSE(m.KMATLOG.is_open());
    EXPECT_EQ(r.dir.exists("case.es2"), c.point_file);
    const std::string out = r.close_and_read("case.out");
    EXPECT_EQ(out.find("FORCE,LBS"), std::string::npos) << "no load-displacement table";
    EXPECT_EQ(out.find("* PILE CAP STIFFNESS ESTIMATION *\n\n"), std::string::npos);
  }
}

// Estimation values that cannot be run (the input check refuses them as read; values changed
// after it are refused here again): no analysis, the input's status and the fatal-error block
// naming the case on the results report and the run log.
TEST(CasePoints, ValuesThatCannotBeRunAreRefusedBeforeAnyAnalysis) {
  struct Case {
    double mode, dof;
    const char* says;
  };
  const Case cases[] = {
      {2, 2, "STIFFNESS ESTIMATION MODE 2 IS NEITHER 0 (LOAD LEVELS) NOR 1 (TARGET DEFLECTION)"},
      {1, 9, "TARGET DEGREE OF FREEDOM 9 IS NOT 1 TO 6"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    testing::Bent r(estimation_case(11));
    ASSERT_EQ(r.status, 0);
    Model& m = *r.m;
    // Three levels, then the mode and the target degree of freedom.
    m.CASINT(1, 17) = 15;
    m.STFDAT(1, 4) = c.mode;
    m.STFDAT(1, 5) = c.dof;
    m.ICASE = 1;
    SETCURCASE(m, 1);
    m.ISTFOP = m.CASINT(1, 9);
    g_calls = 0;
    g_fail_at = 0;
    Vec6 fl, dl, pl, pd;
    for (Vec6* v : {&fl, &dl, &pl, &pd}) v->fill(0.0);
    Arr1<double, 3> pt{};
    Arr1<int, 6> cond{};
    int status = 0;
    CASEPOINTS(m, 1, status, fl, dl, pl, pd, pt, cond, failing_analysis);
    EXPECT_EQ(status, ST_INPUTCHECK);
    EXPECT_EQ(g_calls, 0);
    const std::string block =
        std::string("\n\n     **** FATAL ERROR ****\n     LOAD CASE     1: ") + c.says + "\n";
    EXPECT_NE(r.close_and_read("case.out").find(block), std::string::npos);
    EXPECT_NE(r.dir.read("case.log").find(block), std::string::npos);
  }
}

// The analysis stand-in of a target point on a softening path: Y = 0.01 f up to the case's
// load (factor 1), 0.01 + 0.05 (f - 1) beyond it, and no answer (piles at the end of their
// curves) from factor 3 on; the factor of every trial is kept.
std::vector<double> g_factors;
void softening_analysis(Model& m, int, int&, Vec6&, Vec6& DVLAST, Vec6& loads, const Vec6&, Vec6&,
                        const Arr1<double, 3>&, const Arr1<int, 6>&) {
  if (!target_trial(m)) return;  // the analysis under the full load
  const double f = loads(2) / 10000.0;
  g_factors.push_back(f);
  if (f >= 3.0) {
    point_not_taken(m, true);
    return;
  }
  DVLAST.fill(0.0);
  DVLAST(2) = f <= 1.0 ? 0.01 * f : 0.01 + 0.05 * (f - 1.0);
  target_check(m, DVLAST(2));
}

// A target point (Y 0.06 in at the case's load, 1 %) whose trials at 6 and 3.5 have no
// answer: they halve the bracket below them (0.5 x (1 + 6), 0.5 x (1 + 3.5)) without using
// up the point's analyses, so that a limit of 4 answers reaches the target at its fourth
// (factor 0, 1, 2.25 with 0.0725 in, then 2.0 on the line through 1 and 2.25: 0.06 in);
// with 3 the point ends named after its five analyses. Each trial without an answer once
// took one of the limit: the limit of 4 ended at 3.5 as "LAST TRIAL BEYOND THE CAPACITY".
TEST(CasePoints, ATrialWithoutAnAnswerDoesNotUseUpTheLimit) {
  struct Case {
    int limit;
    std::vector<double> factors;
    const char* warning;  // "" for none
  };
  const Case cases[] = {
      {4, {0.0, 1.0, 6.0, 3.5, 2.25, 2.0}, ""},
      {3, {0.0, 1.0, 6.0, 3.5, 2.25},
       "** WARNING **  TARGET NOT REACHED AT POINT    1: COMPUTED 0.0725000 IN AGAINST TARGET 0.0600000 IN AFTER 5 ANALYSES\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    testing::Bent r(estimation_case(11));
    ASSERT_EQ(r.status, 0);
    Model& m = *r.m;
    // One level (1.0); mode 1 towards Y 0.06 in, 1 %, the limit.
    const double values[] = {1.0, 1, 2, 0, 0.06, 0, 0, 0, 0, 1.0, double(c.limit), 0, 0};
    m.CASINT(1, 17) = 13;
    for (int i = 1; i <= 13; ++i) m.STFDAT(1, i) = values[i - 1];
    ASSERT_TRUE(m.KMATLOG.open_write(m.fname(R_KMATLOG)));
    m.ICASE = 1;
    SETCURCASE(m, 1);
    m.ISTFOP = m.CASINT(1, 9);
    g_factors.clear();
    Vec6 fl, dl, pl, pd;
    for (Vec6* v : {&fl, &dl, &pl, &pd}) v->fill(0.0);
    Arr1<double, 3> pt{};
    Arr1<int, 6> cond{};
    int status = 0;
    CASEPOINTS(m, 1, status, fl, dl, pl, pd, pt, cond, softening_analysis);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(g_factors.size(), c.factors.size());
    for (std::size_t i = 0; i < c.factors.size(); ++i) EXPECT_NEAR(g_factors[i], c.factors[i], 1e-9) << i;
    const std::string out = r.close_and_read("case.out");
    if (*c.warning) {
      EXPECT_NE(out.find(c.warning), std::string::npos) << out;
    } else {
      EXPECT_EQ(out.find("TARGET NOT REACHED"), std::string::npos) << out;
    }
    EXPECT_EQ(out.find("BEYOND THE CAPACITY"), std::string::npos) << "an answer passed the target";
  }
}

}  // namespace
}  // namespace torva
