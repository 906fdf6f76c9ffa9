// Stiffness and flexibility estimations run end to end on the single elastic pile under the
// cap: the sequence of points, the tables, and the closed forms of a beam on an elastic
// foundation (k D = 2400 psi, EI = 29e6 x 2549.353 lb-in2; the head is fixed to the cap).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "driver/itorva.h"
#include "input/freeread.h"
#include "io/platform.h"
#include "support/all_threads.h"
#include "support/workdir.h"

namespace torva {
namespace {

namespace fs = std::filesystem;
using torva::testing::WorkDir;

const double EI = 29.0e6 * 2549.353, KD = 100.0 * 24.0;
const double BETA = std::pow(KD / (4.0 * EI), 0.25);

// A file of the source tree, by its path there.
std::string source_text(const fs::path& path) {
  std::ifstream in(fs::path(TORVA_SOURCE_DIR) / path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string example(const char* file = "single_pile_elastic_us.dat") {
  return source_text(fs::path("examples") / file);
}

// An example's first load case: the file, its title and its load record.
struct ExampleCase {
  const char* file;
  const char* title;
  const char* loads;
};
const ExampleCase kSinglePile{"single_pile_elastic_us.dat", "LATERAL LOAD 10 KIPS ALONG Y AT THE PILE HEAD",
                              "0.0 10000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0"};
const ExampleCase kGroup{"group2x2_sand_us.dat", "DEAD LOAD 400 KIPS PLUS LATERAL 40 KIPS ALONG Y",
                         "400000.0 40000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0"};
const ExampleCase kBent{"bent_2d_stiff_clay_us.dat", "DECK DEAD LOAD 240 KIPS, MOORING PULL 36 KIPS",
                        "240000.0 36000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0"};

// The example with the case's estimation option, table switch and values.
std::string with_estimation(int option, int table, const std::vector<double>& values,
                            const ExampleCase& c = kSinglePile) {
  std::string t = example(c.file);
  const std::string rec = std::string(c.title) + "\n0 0 0 0 0 0 0 0\n";
  const auto at = t.find(rec);
  EXPECT_NE(at, std::string::npos);
  t.replace(at, rec.size(), std::string(c.title) + "\n0 " + std::to_string(option) + " " +
                                std::to_string(table) + " 0 0 0 0 0\n");
  const std::string tail = std::string(c.loads) + "\n0\n0\n";
  const auto at2 = t.find(tail);
  EXPECT_NE(at2, std::string::npos);
  std::string nv = std::string(c.loads) + "\n0\n" + std::to_string(values.size()) + "\n";
  for (double v : values) {
    std::ostringstream s;
    s << v << "\n";
    nv += s.str();
  }
  t.replace(at2, tail.size(), nv);
  return t;
}

int run(WorkDir& dir, const std::string& input) {
  dir.write("case.dat", input);
  dir.write_names();
  dir.write("case.mph", "");
  return run_itorva(3);
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Row r of the last matrix of the matrix log (5 blanks, then values of 19 columns).
std::vector<double> kmat_row(const std::string& kmx, int r) {
  const auto at = kmx.rfind("* EQV. STIFFNESS MATRIX AT ORIGIN *");
  std::istringstream in(kmx.substr(at));
  std::string line;
  for (int i = 0; i <= r; ++i) std::getline(in, line);
  std::vector<double> v;
  for (std::size_t c = 5; c + 19 <= line.size(); c += 19) {
    double x = 0.0;
    std::string_view f(line);
    f = f.substr(c, 19);
    while (!f.empty() && f.front() == ' ') f.remove_prefix(1);
    EXPECT_TRUE(parse_real(f, x)) << line;
    v.push_back(x);
  }
  return v;
}

TEST(EstimationSequence, LoadLevelPointsGiveTheFixedHeadStiffness) {
  WorkDir dir;
  ASSERT_EQ(run(dir, with_estimation(11, 0, {0.5, 1.0, 1.5})), 0);
  const std::string log = dir.read("case.log"), out = dir.read("case.out");
  EXPECT_EQ(count(log, "STIFFNESS ESTIMATION, POINT :"), 3);
  EXPECT_NE(log.find("STIFFNESS ESTIMATION, POINT :    3/   3 FACTOR :      1.50000"), std::string::npos);
  EXPECT_EQ(count(out, "* EQUIVALENT STIFFNESS MATRIX AT ORIGIN *"), 3);
  EXPECT_NE(out.find("- BASED ON TOTAL APPLIED LOAD  "), std::string::npos);
  EXPECT_NE(log.find("ANALYSIS DUE TO TOTAL LOAD"), std::string::npos);
  // Three level points and the full load, each completed; the full-load tables at the end.
  EXPECT_EQ(count(dir.read("case.cas"), "    1 ANALYSIS COMPLETED"), 4);
  EXPECT_EQ(count(out, "* TABLE L *   COMPUTATION ON PILE CAP"), 1);
  // The linear pile of an elastic subgrade: the head fixed to the cap carries 4 EI b^3.
  const std::vector<double> k2 = kmat_row(dir.read("case.kmx"), 2);
  ASSERT_EQ(k2.size(), 6u);
  const double want = 4.0 * EI * BETA * BETA * BETA;
  EXPECT_NEAR(k2[1], want, 0.03 * want);
  const std::vector<double> k6 = kmat_row(dir.read("case.kmx"), 6);
  EXPECT_NEAR(std::fabs(k6[1]), 2.0 * EI * BETA * BETA, 0.03 * 2.0 * EI * BETA * BETA);
}

TEST(EstimationSequence, TargetDeflectionPointsReachTheirTargets) {
  WorkDir dir;
  // Two levels; mode 1, target dof 2 (Y) of 0.05 in at level 1, 1 % tolerance, 6 iterations.
  const std::vector<double> v = {0.5, 1.0, 1, 2, 0, 0.05, 0, 0, 0, 0, 1.0, 6, 0, 0};
  ASSERT_EQ(run(dir, with_estimation(11, 0, v)), 0);
  const std::string log = dir.read("case.log"), out = dir.read("case.out");
  EXPECT_NE(out.find("- BASED ON TARGET DEFLECTION   "), std::string::npos);
  // The first analysis of the first point runs at factor 0.
  EXPECT_NE(log.find("STIFFNESS ESTIMATION, ITER :     0 FACTOR :      0.00000"), std::string::npos);
  EXPECT_EQ(count(out, "* EQUIVALENT STIFFNESS MATRIX AT ORIGIN *"), 2);
  EXPECT_EQ(count(out, "       DISPLACEMENT Y,  TARGET ="), 2);
  EXPECT_NE(out.find("TARGET =    0.0250000 IN , COMPUTED =    0.0250000 IN"), std::string::npos);
  EXPECT_NE(out.find("TARGET =    0.0500000 IN , COMPUTED =    0.0500000 IN"), std::string::npos);
  EXPECT_EQ(count(dir.read("case.pld"), "   -1   N:"), 0);
  // Every iteration of a point ends on the case list: a missed target with outcome 10 (the
  // sequence goes on), the iteration that reaches it with outcome 1.
  std::istringstream cas(dir.read("case.cas"));
  std::vector<std::string> ends;
  for (std::string line; std::getline(cas, line);)
    if (line.rfind("      STIFFNESS ESTIMATION, ITER :", 0) == 0 && std::getline(cas, line)) ends.push_back(line);
  ASSERT_GE(ends.size(), 4u);
  int missed = 0, reached = 0;
  for (const std::string& e : ends) {
    missed += e == "    10 ANALYSIS COMPLETED";
    reached += e == "    1 ANALYSIS COMPLETED";
  }
  EXPECT_EQ(reached, 2) << "one per point";
  EXPECT_EQ(missed + reached, int(ends.size()));
  EXPECT_GE(missed, 2);
  // The run log gives each iteration's computed and target deflection and the error between
  // them (%), each in 11 columns.
  const std::string head = "     STIFFNESS ESTIMATION,  COMPUTED DEF.: ";
  std::istringstream lg(log);
  int said = 0;
  for (std::string l; std::getline(lg, l);) {
    if (l.rfind(head, 0) != 0) continue;
    ++said;
    ASSERT_EQ(l.size(), head.size() + 11 + 14 + 11 + 11 + 11) << l;
    EXPECT_EQ(l.substr(head.size() + 11, 14), " TARGET DEF.: ") << l;
    EXPECT_EQ(l.substr(head.size() + 36, 11), " ERROR(%): ") << l;
    const double c = std::stod(l.substr(head.size(), 11)), t = std::stod(l.substr(head.size() + 25, 11));
    const double err = std::stod(l.substr(head.size() + 47, 11));
    EXPECT_NEAR(err, 100.0 * std::fabs(c - t) / t, 100.0 * 1.0e-4 / t) << l;
  }
  EXPECT_EQ(said, int(ends.size()));
}

// A target on a degree of freedom that the case's load (400 kips down and 40 kips along Y on
// the symmetric 2 x 2 group) does not move, or moves away from the target, ends the point's
// iteration after its analyses at load factors 0 and 1: the warning names the degree of
// freedom and what to change, the point gets no stiffness, and the run lists it among the
// analyses not completed in full. No load beyond the case is analysed: the round-off left in
// Z once gave a factor of -2.5E17 (a pull of 1E22 lb), a target of the other sign -3.2.
TEST(EstimationSequence, TargetTheLoadCannotReachEndsThePoint) {
  struct Case {
    const char* name;
    int dof;
    double target;
    int scaling;  // 0 the whole load scaled, 1 the target's own component
    const char* why;
  };
  const Case cases[] = {
      {"Z, the whole load scaled", 3, 0.2, 0, "THE LOAD DOES NOT MOVE DISPLACEMENT Z"},
      {"Z, its own load scaled", 3, 0.2, 1, "THE LOAD DOES NOT MOVE DISPLACEMENT Z"},
      {"rotation about X", 4, 1.0e-3, 0, "THE LOAD DOES NOT MOVE ROTATION X"},
      {"rotation about Y", 5, 1.0e-3, 0, "THE LOAD DOES NOT MOVE ROTATION Y"},
      {"Y of the other sign, its own load scaled", 2, -0.2, 1, "THE LOAD MOVES DISPLACEMENT Y AWAY FROM ITS TARGET"},
      {"Y of the other sign, the whole load scaled", 2, -0.2, 0,
       "THE LOAD MOVES DISPLACEMENT Y AWAY FROM ITS TARGET"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Levels 0.5 and 1.0; mode 1, the target, 1 %, 8 iterations, no axial terms.
    std::vector<double> v = {0.5, 1.0, 1, double(c.dof), 0, 0, 0, 0, 0, 0, 1.0, 8, 0, double(c.scaling)};
    v[std::size_t(3 + c.dof)] = c.target;
    WorkDir dir;
    ASSERT_EQ(run(dir, with_estimation(11, 0, v, kGroup)), 0);
    const std::string log = dir.read("case.log"), out = dir.read("case.out");
    for (const char* point : {"    1", "    2"})
      EXPECT_NE(log.find(std::string("** WARNING **  TARGET NOT REACHED AT POINT") + point + ": " + c.why),
                std::string::npos)
          << point << "\n" << log;
    // The warning gives the first point's two analyses, at load factors 0 and 1.
    EXPECT_NE(log.find(" AT LOAD FACTOR   0.0000, "), std::string::npos) << log;
    // The analyses of the points: factors 0 and 1 at the first, 1 at the second.
    std::istringstream in(log);
    std::vector<std::string> factors;
    for (std::string line; std::getline(in, line);)
      if (line.rfind("     STIFFNESS ESTIMATION, ITER :", 0) == 0) factors.push_back(line.substr(line.size() - 12));
    EXPECT_EQ(factors, (std::vector<std::string>{"     0.00000", "     1.00000", "     1.00000"}));
    EXPECT_EQ(count(dir.read("case.pld"), "       -1   N:"), 2);
    EXPECT_EQ(out.find("* EQUIVALENT STIFFNESS MATRIX AT ORIGIN *"), std::string::npos);
    const std::string listed = std::string("\n     ANALYSES NOT COMPLETED IN FULL :    2\n") +
                               "     LOAD CASE      1, STIFFNESS ESTIMATION: TARGET NOT REACHED AT POINT    1: " +
                               c.why + "\n" +
                               "     LOAD CASE      1, STIFFNESS ESTIMATION: TARGET NOT REACHED AT POINT    2: " +
                               c.why + "\n";
    EXPECT_NE(log.find(listed), std::string::npos) << log;
    EXPECT_NE(log.find("ANALYSIS DUE TO TOTAL LOAD"), std::string::npos) << "the case goes on to its full load";
  }
}

// Stiffness levels 0.5, 3.0 and 0.8 of 600 kips down on a pile whose axial curve ends at
// 1000 kips, with no halving allowed below the full increment (FACMIN 0.6): the middle level
// meets a singular tangent past the curve's end, its steps halve on below FACMIN and end with
// the pile at the end of its curve; the level is marked on the plot data and gets no
// stiffness; the third level is analysed.
TEST(EstimationSequence, FailedLevelPointIsMarkedAndTheCaseGoesOn) {
  WorkDir dir;
  std::string t = with_estimation(11, 0, {0.5, 3.0, 0.8});
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"\n0.0 10000.0 0.0", "\n6.0E5 10000.0 0.0"},
                                 {"1.0E-4 1.0E-6 1.0 0.01", "1.0E-4 1.0E-6 1.0 0.6"}}) {
    ASSERT_NE(t.find(from), std::string::npos) << from;
    t.replace(t.find(from), from.size(), to);
  }
  ASSERT_EQ(run(dir, t), 0);
  const std::string pld = dir.read("case.pld"), out = dir.read("case.out"), cas = dir.read("case.cas");
  EXPECT_EQ(count(pld, "       -1   N:"), 1);
  EXPECT_TRUE(pld.find("       -1   N:    2  FACTOR :    3.0000\n") != std::string::npos) << pld;
  EXPECT_EQ(count(out, "* EQUIVALENT STIFFNESS MATRIX AT ORIGIN *"), 2);
  EXPECT_TRUE(cas.find("STIFFNESS ESTIMATION, POINT :    3/   3 FACTOR :      0.80000\n") != std::string::npos);
  // Level 2 ends with its pile at the end of its curve; levels 1 and 3 and the full load
  // complete.
  EXPECT_EQ(count(cas, "   11 PILES AT THE END OF THEIR CURVES"), 1) << cas;
  EXPECT_NE(cas.find("STIFFNESS ESTIMATION, POINT :   2 NO STIFFNESS: PILES AT THE END OF THEIR CURVES\n"),
            std::string::npos);
  EXPECT_EQ(count(cas, "    1 ANALYSIS COMPLETED"), 3);
}

TEST(EstimationSequence, FlexibilityPointsPerDegreeOfFreedom) {
  WorkDir dir;
  ASSERT_EQ(run(dir, with_estimation(5, 1, {0.5, 1.0})), 0);
  const std::string cas = dir.read("case.cas"), out = dir.read("case.out");
  // Only the Y force is loaded: five degrees of freedom are skipped at both levels.
  EXPECT_EQ(count(cas, "    5 ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO"), 10);
  EXPECT_EQ(count(out, "             DOF NOT CONSIDERED SINCE APPLIED FORCE AT CAP IS ZERO"), 5);
  EXPECT_NE(out.find("DOF   : 2 (FORCE Y)"), std::string::npos);
  EXPECT_NE(out.find("S12"), std::string::npos);
  EXPECT_NE(out.find("S62"), std::string::npos);
  EXPECT_EQ(count(out, "WARNING : STIFFNESS VALUES FOR COMPONENT(S): K11, K33, K44, K55, K66  "), 2);
  // A skipped degree of freedom has no state at its levels: none out of balance.
  EXPECT_EQ(out.find("AT THIS LEVEL DO NOT BALANCE"), std::string::npos);
  EXPECT_EQ(count(out, "* TABLE L *   COMPUTATION ON PILE CAP"), 1);
  // The flexibility of a free-headed pile (the cap turns freely under a force alone):
  // y = H / (2 EI b^3); the tables print the stiffness 2 EI b^3 for K22.
  EXPECT_NE(out.find("* PILE CAP FLEXIBILITY ESTIMATION *"), std::string::npos);
  const std::string es1 = dir.read("case.es1");
  std::istringstream in(es1);
  std::string line;
  int seen = 0;
  while (std::getline(in, line)) {
    std::istringstream v(line);
    int n;
    double s[6];
    v >> n >> s[0] >> s[1] >> s[2] >> s[3] >> s[4] >> s[5];
    if (s[1] != 0.0 && s[1] != 1.0) {
      ++seen;
      const double want = 1.0 / (2.0 * EI * BETA * BETA * BETA);
      EXPECT_NEAR(s[1], want, 0.03 * want) << line;
    }
  }
  EXPECT_EQ(seen, 2);
}

// The 2-D bent with a moment of 2e6 in-lb added to its load, the case's estimation option and
// table switch, and its estimation values.
std::string bent_with_estimation(int option, int table, const std::vector<double>& values) {
  std::string t = with_estimation(option, table, values, kBent);
  const std::string loads = "240000.0 36000.0 0.0 0.0";
  const auto at = t.find(loads);
  EXPECT_NE(at, std::string::npos);
  t.replace(at, loads.size(), "240000.0 36000.0 2.0E6 0.0");
  return t;
}

// A 2-D target on degree 6 is the rotation about z: its target is the sixth target value and
// only the moment is scaled when the scaling switch is set.
TEST(EstimationSequence, TwoDimensionalTargetOnTheRotation) {
  WorkDir dir;
  const std::vector<double> v = {1.0, 1, 6, 0, 0, 0, 0, 0, 1.0e-4, 1.0, 8, 0, 1};
  ASSERT_EQ(run(dir, bent_with_estimation(11, 0, v)), 0);
  const std::string log = dir.read("case.log"), out = dir.read("case.out");
  // Factor 0 keeps the forces and drops the moment, the vertical and horizontal forces stay.
  EXPECT_NE(log.find("LOAD :   0.24000E+06  0.36000E+05  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00"),
            std::string::npos);
  EXPECT_NE(log.find("LOAD :   0.24000E+06  0.36000E+05  0.00000E+00  0.00000E+00  0.00000E+00  0.20000E+07"),
            std::string::npos);
  const auto at = out.find("ROTATION Z,  TARGET =  1.00000E-04 , COMPUTED =");
  ASSERT_NE(at, std::string::npos);
  double got = 0.0;
  std::istringstream(out.substr(at + 47, 13)) >> got;
  EXPECT_NEAR(got, 1.0e-4, 1.0e-6);
  // The stiffness at the origin is the symmetric 3 x 3 of the plane, built from the piles'
  // secant springs of the final state: it carries the cap's displacement into the load of
  // the point (within the spread of secant and converged state, 2 %).
  const std::string kmx = dir.read("case.kmx");
  std::vector<std::vector<double>> K;
  for (int r = 1; r <= 3; ++r) K.push_back(kmat_row(kmx, r));
  for (const auto& row : K) ASSERT_EQ(row.size(), 3u);
  for (std::size_t r = 0; r < 3; ++r)
    for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(K[r][c], K[c][r], 1e-5 * std::fabs(K[r][c]));
  const auto vec = [&out](const char* label) {
    const auto pos = out.rfind(label);
    std::istringstream in(out.substr(pos + std::string(label).size()));
    std::vector<double> vals(3);
    in >> vals[0] >> vals[1] >> vals[2];
    return vals;
  };
  const std::vector<double> load = vec("\n   LOAD "), disp = vec("\n   DISP ");
  EXPECT_NEAR(load[2], 0.6412 * 2.0e6, 0.01 * 2.0e6);
  for (std::size_t r = 0; r < 3; ++r) {
    const double kd = K[r][0] * disp[0] + K[r][1] * disp[1] + K[r][2] * disp[2];
    EXPECT_NEAR(kd, load[r], 0.02 * std::fabs(load[r])) << "row " << r + 1;
  }
}

// The level points of a 2-D estimation print no pile tables: their last pile pass only
// refreshes the pile states, so Table M, the all-piles tables and the plot lines come from
// the full-load analysis alone, as in the 3-D model.
TEST(EstimationSequence, TwoDimensionalLevelPointsPrintNoPileTables) {
  WorkDir dir;
  ASSERT_EQ(run(dir, bent_with_estimation(11, 0, {0.5, 1.0})), 0);
  const std::string out = dir.read("case.out"), sum = dir.read("case.sum");
  EXPECT_EQ(count(dir.read("case.cas"), "    1 ANALYSIS COMPLETED"), 3);
  EXPECT_EQ(count(out, "* EQUIVALENT STIFFNESS MATRIX AT ORIGIN *"), 2);
  EXPECT_EQ(count(out, "* TABLE L *   COMPUTATION ON PILE CAP"), 1);
  EXPECT_EQ(count(out, "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE"), 1);
  EXPECT_EQ(count(sum, "* PILE TOP DISPLACEMENTS *"), 2) << "global and local, once";
  EXPECT_EQ(count(dir.read("case.pld"), "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE"), 1);
}

// A 2-D flexibility estimation runs all three degrees of freedom: the third one under the
// moment alone, whose rotation per unit moment is the rotational flexibility.
TEST(EstimationSequence, TwoDimensionalFlexibilityIncludesTheMoment) {
  WorkDir dir;
  ASSERT_EQ(run(dir, bent_with_estimation(1, 1, {1.0})), 0);
  const std::string out = dir.read("case.out");
  EXPECT_NE(out.find("DOF   : 3 (MOMENT Z)"), std::string::npos);
  EXPECT_EQ(out.find("DOF NOT CONSIDERED"), std::string::npos);
  std::istringstream in(dir.read("case.es1"));
  std::string line;
  std::vector<std::vector<double>> rec;
  while (std::getline(in, line)) {
    std::istringstream r(line);
    int n;
    double a, b, c;
    if (r >> n >> a >> b >> c) rec.push_back({a, b, c});
  }
  ASSERT_EQ(rec.size(), 3u);
  // The moment's column: a rotation per unit moment (nothing when the moment is lost), with
  // little vertical movement.
  EXPECT_GT(rec[2][2], 1.0e-12);
  EXPECT_LT(std::fabs(rec[2][0]), 10.0 * rec[2][2]);
}

// Unknown modes and target degrees of freedom are refused by field and line with the value
// as written, also when the value is beyond any whole number.
TEST(EstimationSequence, UnknownEstimationModeIsRefused) {
  struct Case {
    double mode, dof;
    const char* text;
  };
  for (const Case& c :
       {Case{7, 2, "FIELD STFDAT(1,2): FOUND 7, ALLOWED 0 (LOAD LEVELS) OR 1 (TARGET DEFLECTION)"},
        Case{1.0e30, 2, "FIELD STFDAT(1,2): FOUND 1e+30, ALLOWED 0 (LOAD LEVELS) OR 1"},
        Case{-1.0e30, 2, "FIELD STFDAT(1,2): FOUND -1e+30, ALLOWED 0 (LOAD LEVELS) OR 1"},
        Case{1, 1.0e30, "FIELD STFDAT(1,3): FOUND 1e+30, ALLOWED 1 TO 6 (TARGET DEGREE"}}) {
    SCOPED_TRACE(c.text);
    WorkDir dir;
    const std::vector<double> v = {1.0, c.mode, c.dof, 0, 0.05, 0, 0, 0, 0, 1.0, 6, 0, 0};
    EXPECT_EQ(run(dir, with_estimation(11, 0, v)), ST_INPUTCHECK);
    EXPECT_NE(dir.read("case.log").find(c.text), std::string::npos) << dir.read("case.log");
  }
}

TEST(EstimationSequence, TwoDimensionalTargetOnAnOutOfPlaneDegreeIsRefused) {
  WorkDir dir;
  const std::vector<double> v = {1.0, 1, 4, 0, 0, 0, 0, 0, 1.0e-4, 1.0, 8, 0, 1};
  EXPECT_EQ(run(dir, bent_with_estimation(11, 0, v)), ST_INPUTCHECK);
  EXPECT_NE(dir.read("case.log").find(",3): FOUND 4, ALLOWED 1, 2, 3 OR 6 (TARGET DEGREE"),
            std::string::npos)
      << dir.read("case.log");
}

// The 2-D bent of three rows in sand under 400 kips down and 40 kips along Y, its stiffness
// estimated at levels 0.5 and 1.0 by target deflection Y (1 %) with `iterations` trials a
// point, or by load level (mode 0) at `levels`. Near 3.1E6 lb the middle and landward rows
// reach the end of their load-settlement curves (550 kips each).
std::string bent_near_capacity(double target, int iterations, int mode = 1, const char* levels = "0.5\n1.0\n") {
  std::string t = source_text(fs::path("tests") / "stiffness" / "bent_targets_near_capacity_2d_us.dat");
  const std::string values = "0.5\n1.0\n1.0\n2.0\n0.0\n0.2\n0.0\n0.0\n0.0\n0.0\n1.0\n8.0\n";
  const auto at = t.find(values);
  EXPECT_NE(at, std::string::npos);
  std::ostringstream v;
  v << levels << mode << "\n2.0\n0.0\n" << target << "\n0.0\n0.0\n0.0\n0.0\n1.0\n" << iterations << "\n";
  t.replace(at, values.size(), v.str());
  return t;
}

// The displacements computed at the points of a target estimation, from the lines of the
// results report that give the target and the computed value.
std::vector<double> computed_targets(const std::string& out) {
  std::vector<double> d;
  const std::string key = "COMPUTED =";
  for (auto at = out.find(key); at != std::string::npos; at = out.find(key, at + 1)) {
    std::istringstream in(out.substr(at + key.size(), 20));
    double x = 0.0;
    in >> x;
    d.push_back(x);
  }
  return d;
}

// A trial whose load the interpolation takes beyond the capacity of the piles (rows at the
// end of their curves at factor 7.86 for the target 0.2 in of point 2, at 15.75 for that of
// point 1 when the targets are 0.2 and 0.4 in; a trial that reaches 60.94 % of its load) is
// not the point's answer: the search goes on below it, and each point prints its target
// line within 1 % and its stiffness, the run complete. Such a trial once ended the point
// without a word, its tables printed as if they were the point's.
TEST(EstimationSequence, ATrialBeyondTheCapacityNarrowsTheSearch) {
  for (const double target : {0.2, 0.4}) {
    SCOPED_TRACE(target);
    WorkDir dir;
    ASSERT_EQ(run(dir, bent_near_capacity(target, 8)), 0);
    const std::string out = dir.read("case.out"), log = dir.read("case.log"), cas = dir.read("case.cas");
    EXPECT_NE(cas.find("    11 PILES AT THE END OF THEIR CURVES\n"), std::string::npos) << "a trial beyond";
    const std::vector<double> d = computed_targets(out);
    ASSERT_EQ(d.size(), 2u) << out;
    EXPECT_NEAR(d[0], 0.5 * target, 0.005 * target);
    EXPECT_NEAR(d[1], target, 0.01 * target);
    EXPECT_EQ(count(out, "* EQUIVALENT STIFFNESS MATRIX AT ORIGIN *"), 2);
    EXPECT_EQ(count(out, "* TABLE L *"), 1) << "the full load's alone";
    EXPECT_EQ(count(dir.read("case.pld"), "   -1   N:"), 0);
    EXPECT_EQ(log.find("ANALYSES NOT COMPLETED IN FULL"), std::string::npos);
  }
}

// A point that ends without an answer within its tolerance, its trials towards the target
// beyond the capacity of the piles (three answers a point: point 1 at 0, 1 and 0.5 x
// (1 + 15.75) after factor 15.75 had none), or a load level beyond it, ends with its
// failure named on the results report and in the run's list of the analyses not completed
// in full (the host's exit code 60), marked on the plot data; no tables of the trial are
// printed.
TEST(EstimationSequence, APointBeyondTheCapacityIsNamed) {
  struct Case {
    const char* what;
    std::string input;
    std::vector<std::string> named;   // the warnings' heads
    std::vector<std::string> listed;  // the lines of the list of analyses not completed in full
  };
  const std::string beyond = ": ITS TRIALS TOWARDS THE TARGET LIE BEYOND THE CAPACITY OF THE PILES";
  const std::string p1 = "TARGET NOT REACHED AT POINT    1: COMPUTED 0.16961 IN AGAINST TARGET 0.20000 IN AFTER 4 ANALYSES";
  const std::string p2 = "TARGET NOT REACHED AT POINT    2: COMPUTED 0.37918 IN AGAINST TARGET 0.40000 IN AFTER 6 ANALYSES";
  const std::string level = "NO STIFFNESS FOR POINT    2: PILES AT THE END OF THEIR CURVES";
  const Case cases[] = {
      {"three answers a point", bent_near_capacity(0.4, 3), {p1, p2}, {p1 + beyond, p2 + beyond}},
      {"load levels 0.5 and 8", bent_near_capacity(0.2, 8, 0, "0.5\n8.0\n"), {level}, {level}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkDir dir;
    ASSERT_EQ(run(dir, c.input), 0);
    const std::string out = dir.read("case.out"), log = dir.read("case.log");
    std::string listed = "\n     ANALYSES NOT COMPLETED IN FULL :" + std::string(c.named.size() == 1 ? "    1" : "    2") + "\n";
    for (const std::string& n : c.named) EXPECT_NE(out.find("** WARNING **  " + n + "\n"), std::string::npos) << n;
    for (const std::string& n : c.listed) listed += "     LOAD CASE      1, STIFFNESS ESTIMATION: " + n + "\n";
    EXPECT_NE(log.find(listed), std::string::npos) << log;
    EXPECT_EQ(count(dir.read("case.pld"), "   -1   N:"), int(c.named.size()));
    EXPECT_EQ(count(out, "* EQUIVALENT STIFFNESS MATRIX AT ORIGIN *"), 2 - int(c.named.size()));
    EXPECT_EQ(count(out, "* TABLE L *"), 1) << "the full load's alone";
  }
}

// A target beyond what the 2 x 2 group carries (Y 6 in under 400 kips down and 40 kips
// along Y, scaled; no answer from a factor near 6.2 on, where Y is near 2.5 in) ends as the
// same named failure whatever the trial limit: the results report, the run log's list of
// the analyses not completed in full (the host's exit code 60) and no stiffness. A trial
// at the limit was once printed as the point's answer (0.66164 in at limit 8, 1.54565 in at
// 9, 2.35196 in at 11), the point complete.
TEST(EstimationSequence, ATargetBeyondTheCapacityFailsAtEveryTrialLimit) {
  const std::string t = source_text(fs::path("tests") / "stiffness" / "group2x2_target_beyond_capacity_us.dat");
  const std::string from = "\n1\n8\n0\n0\nLOAD COMBINATIONS";
  ASSERT_NE(t.find(from), std::string::npos);
  for (const int limit : {6, 7, 8, 9, 10, 11}) {
    SCOPED_TRACE(limit);
    std::string s = t;
    s.replace(s.find(from), from.size(), "\n1\n" + std::to_string(limit) + "\n0\n0\nLOAD COMBINATIONS");
    WorkDir dir;
    ASSERT_EQ(run(dir, s), 0);
    const std::string out = dir.read("case.out"), log = dir.read("case.log");
    const std::string head = "TARGET NOT REACHED AT POINT    1: COMPUTED ";
    EXPECT_NE(out.find("** WARNING **  " + head), std::string::npos) << out;
    EXPECT_NE(out.find("\n                    ITS TRIALS TOWARDS THE TARGET LIE BEYOND THE CAPACITY OF THE PILES\n"),
              std::string::npos);
    const auto at = log.find("\n     ANALYSES NOT COMPLETED IN FULL :    1\n     LOAD CASE      1, STIFFNESS ESTIMATION: " + head);
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_NE(log.find(" AGAINST TARGET 6.00000 IN AFTER ", at), std::string::npos);
    EXPECT_EQ(out.find("COMPUTED ="), std::string::npos) << "no point printed as reached";
    EXPECT_EQ(out.find("* EQUIVALENT STIFFNESS MATRIX AT ORIGIN *"), std::string::npos);
  }
}

// A 24 in drilled shaft in sand pushed to Y 4 in: the search overshoots (34 in at its third
// analysis) and, kept from creeping, reaches the target within its 1 % inside its limit of
// 10 analyses. A false position that held the overshoot as one end crept towards the target
// from below by ever smaller steps and printed 3.65192 in, 8.7 % off, as the point's answer.
TEST(EstimationSequence, ADrilledShaftReachesItsTargetWithinTheLimit) {
  WorkDir dir;
  ASSERT_EQ(run(dir, source_text(fs::path("tests") / "stiffness" / "drilled_shaft24_target_us.dat")), 0);
  const std::string out = dir.read("case.out"), log = dir.read("case.log");
  const std::vector<double> d = computed_targets(out);
  ASSERT_EQ(d.size(), 1u) << out;
  EXPECT_NEAR(d[0], 4.0, 0.04);
  EXPECT_EQ(log.find("MAX. ITER. REACHED"), std::string::npos);
  EXPECT_EQ(log.find("ANALYSES NOT COMPLETED IN FULL"), std::string::npos);
  EXPECT_EQ(count(out, "* EQUIVALENT STIFFNESS MATRIX AT ORIGIN *"), 1);
}

// The last analysis a target point may take says so on the run log: the drilled shaft given
// 2 analyses, the first's line gives its computed and target deflection, the second's the
// same after "MAX. ITER. REACHED"; the results report heads the point in its columns.
TEST(EstimationSequence, TheLastAnalysisATargetPointMayTakeSaysSo) {
  std::string t = source_text(fs::path("tests") / "stiffness" / "drilled_shaft24_target_us.dat");
  const std::string from = "\n1\n10\n0\n0\nLOAD COMBINATIONS";
  ASSERT_NE(t.find(from), std::string::npos);
  t.replace(t.find(from), from.size(), "\n1\n2\n0\n0\nLOAD COMBINATIONS");
  WorkDir dir;
  ASSERT_EQ(run(dir, t), 0);
  const std::string log = dir.read("case.log");
  const std::size_t first = log.find("     STIFFNESS ESTIMATION,  COMPUTED DEF.:");
  const std::size_t last = log.find("     STIFFNESS ESTIMATION,  MAX. ITER. REACHED,  COMPUTED DEF.:");
  ASSERT_NE(first, std::string::npos) << log;
  ASSERT_NE(last, std::string::npos) << log;
  EXPECT_LT(first, last);
  EXPECT_EQ(count(log, "STIFFNESS ESTIMATION,  COMPUTED DEF.:"), 1);
  EXPECT_EQ(count(log, "MAX. ITER. REACHED"), 1);
  // The results report heads the point with its number and first factor.
  EXPECT_EQ(count(dir.read("case.out"), "\n       N:    1  FACTOR :    1.0000\n"), 1);
}

// A 3-D group of four rows and a 2-D bent of three: the estimation points evaluate the rows on
// one thread or on several (the pile-row loops and the per-row head stiffness at the origin),
// with identical files.
TEST(EstimationSequence, FilesDoNotDependOnTheThreadCount) {
  const torva::testing::AllThreads all_threads;
  struct Run {
    const ExampleCase* c;
    int option;
  };
  platform::set_date([] { return platform::DateTime{2026, 12, 10, 9, 30, 0}; });
  platform::set_processors([] { return 8; });
  for (const Run& r : {Run{&kGroup, 11}, Run{&kGroup, 5}, Run{&kBent, 11}, Run{&kBent, 5}}) {
    SCOPED_TRACE(std::string(r.c->file) + " option " + std::to_string(r.option));
    std::map<std::string, std::string> first;
    for (const char* threads : {"1", "8"}) {
      SCOPED_TRACE(threads);
      std::string t = with_estimation(r.option, 0, {0.5, 1.0}, *r.c);
      const std::string req = "0 0 0 1 1 100 500";
      ASSERT_NE(t.find(req), std::string::npos);
      t.replace(t.find(req), req.size(), std::string("0 0 ") + threads + " 1 1 100 500");
      WorkDir dir;
      ASSERT_EQ(run(dir, t), 0);
      std::map<std::string, std::string> files;
      for (const auto& e : fs::directory_iterator(dir.path())) {
        const std::string name = e.path().filename().string();
        // The run log names the thread counts.
        if (name == "Names.dat" || name == "case.dat" || name == "case.log") continue;
        files[name] = torva::testing::mask_variable_lines(dir.read(name));
      }
      EXPECT_NE(files.count("case.kmx"), 0u);
      if (first.empty()) {
        first = files;
        continue;
      }
      ASSERT_EQ(files.size(), first.size());
      for (const auto& [name, text] : files) EXPECT_EQ(text, first.at(name)) << name;
    }
  }
  platform::set_date(nullptr);
  platform::set_processors(nullptr);
}

}  // namespace
}  // namespace torva
