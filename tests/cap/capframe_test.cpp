// The check of the cap frame that a state reported complete balances its load: a state the
// iteration took out of the equilibrium band is reported out of balance (outcome 2), never
// as complete.
#include <gtest/gtest.h>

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
};

struct Outcome {
  std::string cas, report, log;
};

// The outcome of a state whose residual is res under the load (lateral, lb) with the soil
// moving 0.5 in or not; the piles' forces at rest in that soil are 2,000 lb.
Outcome check(double lateral, bool moving, const double (&r)[3], const double (&c)[3]) {
  const Vec3 res = v3(r[0], r[1], r[2]), closure = v3(c[0], c[1], c[2]);
  testing::WorkDir dir;
  auto m = new_model();
  m->UFOR3 = "LBS";
  m->ULEN2 = "IN";
  m->TOLCAP = 1.0e-4;
  m->TOLPILE = 1.0e-6;
  m->FACINC = 1.0;
  m->ICASE = 1;
  m->NSMPT = moving ? 2 : 0;
  m->SMY0(1) = m->SMY0(2) = moving ? 0.5 : 0.0;
  for (TextFile* f : {&m->CASELOG, &m->REPORT, &m->SUMMARY, &m->RUNLOG}) f->open_memory();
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
    const char* serve;  // the TOLPILE named, or none
  };
  const Case cases[] = {
      // 300 lb: the band is 0.03 lb, the moment band 0.03 lb x the 12 in lever.
      {"300 lb, in band", 300.0, false, {0.0, 0.029, 0.35}, {0.0, 0.0, 0.0}, true, nullptr},
      {"300 lb, 266.8 lb out", 300.0, false, {0.0, 266.8, 0.0}, {0.0, 0.0, 0.0}, false, nullptr},
      {"300 lb, moment out", 300.0, false, {0.0, 0.0, 0.37}, {0.0, 0.0, 0.0}, false, nullptr},
      // No load in moving soil: the band is TOLCAP of the 2,000 lb on the piles at rest.
      {"soil alone, in band", 0.0, true, {0.0, 0.19, 0.0}, {0.0, 0.0, 0.0}, true, nullptr},
      {"soil alone, out", 0.0, true, {0.0, 0.21, 0.0}, {0.0, 0.0, 0.0}, false, nullptr},
      // The pile closures leave 17 bands: TOLPILE is named with a value that leaves a tenth of
      // one (1E-6 / 167, down to a power of ten).
      {"closures", 300.0, false, {0.0, 1.0, 0.0}, {0.0, 0.5, 0.0}, false, "GIVE TOLPILE  0.10E-08 IN OR LESS"},
      // Nothing loads the model: one pound is the scale.
      {"nothing, in band", 0.0, false, {0.0, 1.0e-5, 0.0}, {0.0, 0.0, 0.0}, true, nullptr},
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
    EXPECT_EQ(o.report.find("GIVE TOLPILE") != std::string::npos, c.serve != nullptr) << o.report;
    if (c.serve) {
      EXPECT_NE(o.report.find(c.serve), std::string::npos) << o.report;
    }
  }
}

}  // namespace
}  // namespace torva
