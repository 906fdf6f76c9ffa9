// Tables J1, J2 and K of the input echo: layouts checked by hand against their column
// rules, and the reduction factors in use after Table K.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "echo/echo_jk.h"
#include "input/units.h"
#include "model/messages.h"
#include "model/model.h"
#include "support/golden.h"
#include "support/workdir.h"

namespace torva {
namespace {

std::string sp(int n) { return std::string(std::size_t(n), ' '); }

constexpr double LEAD3 = 0.9314285683778132;   // 0.70 * 3^0.26
constexpr double TRAIL3 = 0.7286975379667823;  // 0.48 * 3^0.38
constexpr double SIDE3 = 0.929824943913298;    // 0.64 * 3^0.34

class EchoJK : public ::testing::Test {
 protected:
  testing::WorkDir wd;
  std::unique_ptr<Model> mp = new_model();
  Model& m = *mp;
  Vec6 R;
  int status = 0;

  void SetUp() override {
    m.IUNITS = 1;
    SETUNITLAB(m, 1);
    ASSERT_TRUE(m.ECHO.open_write("echo.txt"));
    R.fill(0.0);
  }
  std::string echo() {
    m.ECHO.close();
    return wd.read("echo.txt");
  }
  // Two 3-D piles of 24 in. diameter in line along Y at 3 diameters (rows 1 and 2).
  void two_piles_3d() {
    m.NDIM = 3;
    m.NROW = 2;
    m.SDIAM(1, 1) = 24.0;
    for (int g = 1; g <= 2; ++g) m.NPILE(g) = 1.0, m.PTYPE(g) = 1;
    m.CORY(2) = 72.0;
  }
};

std::string factor_row(int g, const char* pf, const char* yf) {
  std::string s = sp(12) + sp(4) + std::to_string(g) + sp(5);
  return s + sp(12 - int(std::string(pf).size())) + pf + " " + sp(12 - int(std::string(yf).size())) +
         yf + " \n";
}

TEST_F(EchoJK, TableK3DFromLoadDirection) {
  two_piles_3d();
  m.IREDFAC = 1;
  R(2) = -10.0;  // horizontal force along -Y only: row 1 leads
  ECHOK(m, R, status);
  ASSERT_EQ(status, 0);
  const std::string head = sp(7) + "     GROUP NO     P-FACTOR     Y-FACTOR        \n\n";
  const std::string want =
      "\n\n\n" + sp(5) + "* TABLE K *   REDUCTION FACTORS        \n" +
      "\n" + sp(7) + "PILE DIAMETER =     24.000  IN\n" +
      "\n" + sp(7) + "REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS ALONG Y-DIRECTION\n" +
      sp(7) + "ESTIMATED ASSUMING MOVEMENT IN THE DIRECTION OF Y-FORCE (-)\n" + sp(40) + "\n" +
      head + factor_row(1, "0.9314", "1.0000") + factor_row(2, "0.7287", "1.0000") +
      "\n" + sp(7) + "REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS ALONG Z-DIRECTION\n" +
      sp(7) + "ESTIMATED ASSUMING MOVEMENT IN THE DIRECTION OF Z-FORCE (+)\n" + sp(40) + "\n" +
      head + factor_row(1, "0.9298", "1.0000") + factor_row(2, "0.9298", "1.0000");
  EXPECT_EQ(echo(), want);
  // Load along Y only: the factors in use are the Y factors.
  EXPECT_NEAR(m.PMULT(1), LEAD3, 1e-12);
  EXPECT_NEAR(m.PMULT(2), TRAIL3, 1e-12);
  EXPECT_EQ(m.PMULTY(1), m.PMULT(1));
  EXPECT_EQ(m.YMULT(1), 1.0);
  EXPECT_NEAR(m.PMULTZ(2), SIDE3, 1e-12);
}

// The factors in use combine the two directions: c = w / |w| with the weights below.
struct CombineCase {
  const char* what;
  int option;
  double r2, r3, r5, r6, movy, movz;
  double cy, cz;  // expected weights
  bool neg_y;
};

class TableKCombination : public EchoJK, public ::testing::WithParamInterface<CombineCase> {};

TEST_P(TableKCombination, InUseFactors) {
  const CombineCase& c = GetParam();
  two_piles_3d();
  m.IREDFAC = c.option;
  m.IAVGDIA = 1;
  R(2) = c.r2, R(3) = c.r3, R(5) = c.r5, R(6) = c.r6;
  m.REDMOVY = c.movy, m.REDMOVZ = c.movz;
  ECHOK(m, R, status);
  ASSERT_EQ(status, 0);
  const double py1 = c.neg_y ? LEAD3 : TRAIL3;
  EXPECT_NEAR(m.PMULTY(1), py1, 1e-12) << c.what;
  EXPECT_NEAR(m.PMULT(1), std::hypot(c.cy * py1, c.cz * SIDE3), 1e-12) << c.what;
  EXPECT_NEAR(m.YMULT(1), std::hypot(c.cy, c.cz), 1e-12) << c.what;
  const std::string text = echo();
  EXPECT_EQ(text.find("PILE DIAMETER"), std::string::npos) << c.what;
  EXPECT_EQ(text.find("AVERAGE DIAMETER IS USED TO GET RATIO S/B") != std::string::npos,
            c.option == 1)
      << c.what;
}

const double H = 1.0 / std::sqrt(2.0);
INSTANTIATE_TEST_SUITE_P(
    Weights, TableKCombination,
    ::testing::Values(
        CombineCase{"equal forces along Y and Z", 1, 5.0, -5.0, 0, 0, 1, 1, H, H, false},
        CombineCase{"displacement case: no resultant", 1, 0, 0, 0, 0, 1, 1, H, H, false},
        CombineCase{"moments only: |R6| for Y, |R5| for Z", 1, 0, 0, 4.0, -3.0, 1, 1, 0.6, 0.8,
                    false},
        CombineCase{"defined movement along Z only", 3, -9.0, 0, 0, 0, 0.0, 2.0, 0.0, 1.0, false},
        CombineCase{"defined movement, both zero", 3, 0, 0, 0, 0, 0.0, 0.0, H, H, false},
        CombineCase{"defined movement along -Y", 3, 9.0, 0, 0, 0, -1.0, 0.0, 1.0, 0.0, true}));

TEST_F(EchoJK, TableK2DFromDefinedMovementIgnoresTheLoadSign) {
  m.NDIM = 2;
  m.NROW = 1;
  m.SDIAM(1, 1) = 12.0;
  m.NPILE(1) = 2.0, m.PTYPE(1) = 1, m.SPACING(1) = 24.0;  // +12, -12: side by side at 2B
  m.IREDFAC = 3;
  m.REDMOVY = 3.0;
  R(2) = -100.0;
  ECHOK(m, R, status);
  ASSERT_EQ(status, 0);
  const std::string want =
      "\n\n\n" + sp(5) + "* TABLE K *   REDUCTION FACTORS        \n" +
      "\n" + sp(7) + "PILE DIAMETER =     12.000  IN\n" +
      "\n" + sp(7) + "REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS\n" +
      sp(7) + "ESTIMATED BASED ON DEFINED MOVEMENT IN THE Y-DIRECTION OF (+)\n" + sp(40) + "\n" +
      sp(7) + "     GROUP NO     P-FACTOR     Y-FACTOR        \n\n" +
      factor_row(1, "0.8101", "1.0000");
  EXPECT_EQ(echo(), want);
}

TEST_F(EchoJK, TableKUserFactorsAndNoTable) {
  two_piles_3d();
  m.IREDFAC = 2;
  m.PMULTY(1) = 0.8, m.YMULTY(1) = 1.0, m.PMULTZ(1) = 0.7, m.YMULTZ(1) = 0.9;
  m.PMULT(1) = 0.8;
  ECHOK(m, R, status);
  std::string text = echo();
  EXPECT_NE(text.find(factor_row(1, "0.7000", "0.9000")), std::string::npos);
  EXPECT_EQ(text.find("ESTIMATED"), std::string::npos);
  EXPECT_EQ(m.PMULT(1), 0.8);  // nothing computed
  // No Table K at all for option 0 in 3-D.
  auto m2 = new_model();
  m2->NDIM = 3;
  ASSERT_TRUE(m2->ECHO.open_write("echo2.txt"));
  ECHOK(*m2, R, status);
  m2->ECHO.close();
  EXPECT_EQ(wd.read("echo2.txt"), "");
}

TEST_F(EchoJK, TableKRefusesCoincidentPiles) {
  two_piles_3d();
  m.CORY(2) = 0.0;
  m.IREDFAC = 1;
  RowCapture cap;
  {
    CaptureScope scope(cap);
    ECHOK(m, R, status);
  }
  EXPECT_EQ(status, ST_INPUTCHECK);
  EXPECT_EQ(echo(), "");
  ASSERT_FALSE(cap.lines.empty());
}

TEST_F(EchoJK, TableJ1SetsAndPoints) {
  m.IPYMOD = 1;
  m.NPYMOD = 2;
  m.NPTMOD(1) = 3;
  m.NPTMOD(2) = 5;
  for (int k = 1; k <= 5; ++k) {
    m.PMDEP(1, k) = 120.0 * k;  // 10 ft steps
    m.PMPF(1, k) = 0.5;
    m.PMYF(1, k) = 2.0;
  }
  ECHOJ1(m);
  const std::string text = echo();
  const std::string set1 = "\n\n\n" + sp(5) + "* TABLE J1 *  REDUCTION FACTORS ALONG DEPTH  \n" +
                           "\n" + sp(7) + "NUM OF SETS :  2\n" + "\n" + sp(8) +
                           "  SET  1" + sp(10) + "NUM OF POINTS  3\n" + "\n" + sp(12) +
                           "     DEPTH,FT" + sp(10) + "P-FACTOR   " + sp(10) + "Y-FACTOR   \n" +
                           sp(11) + "     10.0000" + sp(9) + "     0.50000" + sp(9) +
                           "     2.00000 \n";
  EXPECT_EQ(text.substr(0, set1.size()), set1);
  // Three point lines for set 1, five for set 2 (the value lines end with one blank).
  int points[3] = {0, 0, 0}, set = 0;
  std::size_t from = 0;
  for (std::size_t nl = text.find('\n'); nl != std::string::npos; nl = text.find('\n', from)) {
    const std::string line = text.substr(from, nl - from);
    from = nl + 1;
    if (line.find("  SET") != std::string::npos) ++set;
    if (line.size() > 2 && line.back() == ' ' && line[line.size() - 2] != ' ') ++points[set];
  }
  EXPECT_EQ(points[1], 3);
  EXPECT_EQ(points[2], 5);
}

TEST_F(EchoJK, TableJ2In2DAnd3D) {
  m.ISMOVE = 1;
  m.NSMPT = 2;
  m.SMDEP(1) = 0.0, m.SMDEP(2) = 240.0;
  m.SMY0(1) = 1.5, m.SMY0(2) = 0.0;
  m.SMZ0(1) = -0.5, m.SMZ0(2) = 0.0;
  m.NDIM = 2;
  ECHOJ2(m);
  m.NDIM = 3;
  ECHOJ2(m);
  const std::string title = "\n\n\n" + sp(5) + "* TABLE J2 *  SOIL MOVEMENT DATA       \n";
  const std::string p1 = sp(10) + "    1" + sp(11) + "     0.00000" + sp(9) + "     1.50000";
  const std::string p2 = sp(10) + "    2" + sp(11) + "     20.0000" + sp(9) + "     0.00000";
  const std::string want2 = title + sp(12) + "POINT" + sp(9) + "DEPTH" + sp(13) + "MOVE Y-DIR\n" +
                            sp(12) + sp(5) + sp(11) + "FT" + sp(18) + "IN\n" + p1 + " \n" + p2 +
                            " \n";
  const std::string want3 = title + sp(12) + "POINT" + sp(9) + "DEPTH" + sp(13) + "MOVE Y-DIR" +
                            sp(13) + "MOVE Z-DIR\n" + sp(12) + sp(5) + sp(11) + "FT" + sp(18) +
                            "IN" + sp(18) + "IN\n" + p1 + sp(9) + "    -0.50000 \n" + p2 + sp(9) +
                            "     0.00000 \n";
  EXPECT_EQ(echo(), want2 + want3);
}

// Tables J1, J2 and K of every bundled example (tests/golden/<example>/tables_j_k.txt):
// the example with every optional section gives J1, J2 and a 3-D Table K from a defined
// movement (two piles 1.6 diameters apart along Y: trailing 0.48*1.6^0.38 = 0.5739,
// leading 0.70*1.6^0.26 = 0.7910; along Z side by side 0.64*1.6^0.34 = 0.7509, checked by
// hand); the SI 3 x 2 group a Table K from the load direction (its factors checked against
// an independent evaluation of the pair rules); the others nothing.
TEST(EchoGolden, TablesJ1J2KOfEveryExample) {
  testing::check_examples_golden(".echo", "tables_j_k.txt", [](const std::string& echo) {
    for (const char* first : {"* TABLE J1 *", "* TABLE J2 *", "* TABLE K *"})
      if (echo.find(first) != std::string::npos)
        return testing::report_part(echo, first, "* TABLE N *");
    return std::vector<std::string>{"(NO TABLE J1, J2 OR K)"};
  });
}

}  // namespace
}  // namespace torva
