// The check of the cap frame that a state reported complete balances its load: a state out
// of the equilibrium band is reported out of balance (outcome 2), never as complete, on the
// full output and on the paths of a flexibility level and an estimation point alike.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cap/capframe.h"
#include "support/vec3.h"
#include "support/workdir.h"

namespace torva {
namespace {

using testing::v3;

// The parts of an analysis that the check reads: the load reached and the force of the
// soil's movement on the piles held at rest.
struct Probe : CapFrame<Probe, CapState<3>, 3, 2> {
  Vec3 F, rest;
  Probe(Model& model, int& st, const Vec3& loads) : CapFrame(model, 0, st, loads), F(loads) {
    rest.fill(0.0);
    stepper.TCONV = 1.0;
  }
  Vec3& reached() { return F; }
  void rest_force(Vec3& r) { r = rest; }
  // The parts the closing part calls (the full output is not reached on these paths).
  static constexpr const char* kForceAxes = "XY";
  static constexpr const char* kMomentAxes = "Z";
  bool settle() { return true; }
  int pile_warnings(int&) { return 0; }
  double target() const { return 0.0; }
  void row_sum(Vec3& sum, const Vec3&, int&, PileWord&) { sum.fill(0.0); }
  void report_start() {}
  void point_report() {}
  void origin_table(TextFile&) {}
  void iterations_line() {}
  void plot_envelope() {}
  void cap_tables() {}
  bool output_pass(Printed<3>&) { return false; }
  void output_done() {}
};

struct Outcome {
  std::string cas, report, log;
};

// A model of a case in US units with TOLCAP 1E-4 and the step of the full load, its reports
// in memory.
std::unique_ptr<Model> checked_model() {
  auto m = new_model();
  m->UFOR3 = "LBS";
  m->ULEN2 = "IN";
  m->TOLCAP = 1.0e-4;
  m->TOLPILE = 1.0e-6;
  m->FACINC = 1.0;
  m->ICASE = 1;
  for (TextFile* f : {&m->CASELOG, &m->REPORT, &m->SUMMARY, &m->RUNLOG, &m->ESTREC1, &m->ESTREC2, &m->STATEFILE})
    f->open_memory();
  return m;
}

// The outcome of a state whose residual is res under the load (lateral, lb) with the soil
// moving 0.5 in or not; the piles' forces at rest in that soil are 2,000 lb.
Outcome check(double lateral, bool moving, const double (&r)[3], const double (&c)[3]) {
  const Vec3 res = v3(r[0], r[1], r[2]), closure = v3(c[0], c[1], c[2]);
  testing::WorkDir dir;
  auto m = checked_model();
  m->NSMPT = moving ? 2 : 0;
  m->SMY0(1) = m->SMY0(2) = moving ? 0.5 : 0.0;
  const Vec3 loads = v3(0.0, lateral, 0.0), rows = v3(0.0, 2000.0, 0.0);
  int st = 0;
  Probe p(*m, st, loads);
  p.rest = v3(0.0, 2000.0, 0.0);
  Printed<3> printed;
  printed.given = loads;
  for (int i = 1; i <= 3; ++i) printed.carried(i) = loads(i) - res(i);
  printed.rows = rows;
  printed.closure = closure;
  p.report_balance(p.balance_of(printed));
  return {m->CASELOG.take_text(), m->REPORT.take_text(), m->RUNLOG.take_text()};
}

TEST(BalanceCheck, AStateOutOfTheBandIsNotReportedComplete) {
  struct Case {
    const char* what;
    double lateral;
    bool moving;
    double res[3], closure[3];
    bool complete;
  };
  const Case cases[] = {
      // 300 lb: the band is 0.03 lb, the moment band 0.03 lb x the 12 in lever.
      {"300 lb, in band", 300.0, false, {0.0, 0.029, 0.35}, {0.0, 0.0, 0.0}, true},
      {"300 lb, 266.8 lb out", 300.0, false, {0.0, 266.8, 0.0}, {0.0, 0.0, 0.0}, false},
      {"300 lb, moment out", 300.0, false, {0.0, 0.0, 0.37}, {0.0, 0.0, 0.0}, false},
      // No load in moving soil: the band is TOLCAP of the 2,000 lb on the piles at rest.
      {"soil alone, in band", 0.0, true, {0.0, 0.19, 0.0}, {0.0, 0.0, 0.0}, true},
      {"soil alone, out", 0.0, true, {0.0, 0.21, 0.0}, {0.0, 0.0, 0.0}, false},
      // The pile closures leave 17 bands: out of balance, and TOLPILE is not named, since no
      // finer tolerance was seen to lower the imbalance (the iteration closes the piles finer
      // itself where their share is not fine).
      {"closures", 300.0, false, {0.0, 1.0, 0.0}, {0.0, 0.5, 0.0}, false},
      // Nothing loads the model: one pound is the scale.
      {"nothing, in band", 0.0, false, {0.0, 1.0e-5, 0.0}, {0.0, 0.0, 0.0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome o = check(c.lateral, c.moving, c.res, c.closure);
    if (c.complete) {
      EXPECT_EQ(o.cas, "    1 ANALYSIS COMPLETED\n");
      EXPECT_EQ(o.report.find("DOES NOT BALANCE"), std::string::npos);
      continue;
    }
    EXPECT_EQ(o.cas, "    2 SOLUTION OUT OF BALANCE AT   100.00 % OF THE TOTAL LOAD\n");
    for (const std::string& t : {o.report, o.log})
      EXPECT_NE(t.find("** WARNING **  THE SOLUTION DOES NOT BALANCE ITS LOAD: IT IS NOT COMPLETE"),
                std::string::npos);
    EXPECT_EQ(o.report.find("TOLPILE"), std::string::npos) << o.report;
  }
}

// A flexibility level and an estimation point report the state of their last converged
// step: one out of the band is outcome 2 with its words, the level marked in its records'
// table (LEVELOUT) and the point's tangent marked on the pile-state file (POINTOUT); one
// within it is complete, unmarked. The check is the full output's (balance_of).
TEST(BalanceCheck, ALevelOrAPointIsCheckedAsTheFullOutputIs) {
  for (const bool point : {false, true})
    for (const double r : {0.029, 266.8}) {
      SCOPED_TRACE(std::string(point ? "estimation point" : "flexibility level") + ", residual " + std::to_string(r));
      testing::WorkDir dir;
      auto m = checked_model();
      m->MODSTF = point ? 0 : 2;
      m->IESTON = point ? 1 : 0;
      m->ICONV = point ? 3 : 0;
      m->IPSTF = 2;
      m->ISTEP = 1;
      m->LEVELOUT(2, 1) = m->POINTOUT = -1;
      m->FNAME[R_WARNSCR] = (dir.path() / "case.wrn").string();
      m->FNAME[R_PILESCR] = (dir.path() / "case.pil").string();
      int st = 0;
      const Vec3 loads = v3(0.0, 300.0, 0.0);
      Probe p(*m, st, loads);
      p.kept.carried = v3(0.0, 300.0 - r, 0.0);
      p.kept.rows = v3(0.0, 300.0, 0.0);
      p.kept.closure = v3(0.0, 0.0, 0.0);
      Vec3 FVLAST, DVLAST;
      p.close(FVLAST, DVLAST);
      ASSERT_EQ(st, 0);
      const bool in = r < 0.03;
      EXPECT_EQ(m->CASELOG.take_text(),
                in ? "    1 ANALYSIS COMPLETED\n" : "    2 SOLUTION OUT OF BALANCE AT   100.00 % OF THE TOTAL LOAD\n");
      EXPECT_EQ(m->REPORT.take_text().find("THE SOLUTION DOES NOT BALANCE ITS LOAD") != std::string::npos, !in);
      if (point) {
        EXPECT_EQ(m->POINTOUT, in ? 0 : 1);
        EXPECT_EQ(m->STATEFILE.take_text().rfind(in ? "     * EQV. STIFFNESS MATRIX AT ORIGIN *\n"
                                                     : "     * EQV. STIFFNESS MATRIX AT ORIGIN * STATE OUT OF BALANCE\n",
                                                  0),
                  0u);
      } else {
        EXPECT_EQ(m->LEVELOUT(2, 1), in ? 0 : 1);
      }
    }
}

// A trial of a target iteration passes the same check before its target is looked at: one in
// the band that misses its target asks for the next trial (outcome 10); one out of the band,
// or with piles at the end of their curves, is not taken (ICONV_BEYOND: its factor bounds the
// search) and prints nothing on the results report; its outcome line says what it was. None
// is listed among the analyses not completed in full: the point's end names it.
TEST(BalanceCheck, ATargetTrialIsTakenOnlyInBalance) {
  struct Case {
    const char* what;
    double residual;
    int istate;
    const char* cas;
    int iconv;
  };
  const Case cases[] = {
      {"in band, target missed", 0.029, 0, "    10 ANALYSIS COMPLETED\n", 2},
      {"out of band", 266.8, 0, "    2 SOLUTION OUT OF BALANCE AT   100.00 % OF THE TOTAL LOAD\n", ICONV_BEYOND},
      {"piles at the end of their curves", 0.029, 3, "    11 PILES AT THE END OF THEIR CURVES\n", ICONV_BEYOND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::WorkDir dir;
    auto m = checked_model();
    m->IESTON = 1;
    m->ICONV = 2;
    m->IDOFT = 2;
    m->DTARG = 1.0;  // the probe's target freedom stands at 0: missed
    m->TGTTOL = 1.0;
    m->IPSTF = 1;
    m->ISTEP = 2;
    m->FNAME[R_WARNSCR] = (dir.path() / "case.wrn").string();
    m->FNAME[R_PILESCR] = (dir.path() / "case.pil").string();
    int st = 0;
    const Vec3 loads = v3(0.0, 300.0, 0.0);
    Probe p(*m, st, loads);
    p.kept.carried = v3(0.0, 300.0 - c.residual, 0.0);
    p.kept.rows = v3(0.0, 300.0, 0.0);
    p.kept.closure = v3(0.0, 0.0, 0.0);
    p.kept.word.istate = c.istate;
    Vec3 FVLAST, DVLAST;
    p.close(FVLAST, DVLAST);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(m->CASELOG.take_text(), c.cas);
    EXPECT_EQ(m->ICONV, c.iconv);
    EXPECT_EQ(m->REPORT.take_text(), "");
    EXPECT_EQ(m->STATEFILE.take_text(), "") << "no pile states of a trial";
    EXPECT_TRUE(m->INCOMPLETE.empty());
  }
}

// A tangent fails where one of its own pile solutions did not close (state 1); a state of 4
// (an axial distribution not settled) or any other fails nothing.
TEST(CapTangent, FailsWhereOneOfItsOwnPileSolutionsDidNotClose) {
  const struct {
    int istate;
    bool fails;
  } cases[] = {{0, false}, {4, false}, {2, false}, {3, false}, {1, true}};
  for (const auto& c : cases) {
    PileWord w;
    w.istate = c.istate;
    EXPECT_EQ(Probe::tangent_fails(w), c.fails) << c.istate;
  }
}

}  // namespace
}  // namespace torva
