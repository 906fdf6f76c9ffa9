// Layout of the echo report, Tables B to E: lines written column by column, checked
// against hand-built expectations; the warning of a unit slipped in a cross section.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/itorva.h"
#include "echo/echo.h"
#include "input/units.h"
#include "support/workdir.h"

namespace torva {
namespace {

class EchoReport : public ::testing::Test {
 protected:
  testing::WorkDir dir;
  std::unique_ptr<Model> mp = new_model();
  Model& m = *mp;
  void SetUp() override {
    m.IUNITS = 1;
    SETUNITLAB(m, 1);
    ASSERT_TRUE(m.ECHO.open_write((dir.path() / "echo.txt").string()));
  }
  std::vector<std::string> lines() {
    m.ECHO.close();
    std::istringstream in(dir.read("echo.txt"));
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  static bool has(const std::vector<std::string>& v, const std::string& l) {
    return std::find(v.begin(), v.end(), l) != v.end();
  }
  static bool contains(const std::vector<std::string>& v, const std::string& part) {
    for (const auto& l : v)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  // A load case with the controls every case carries.
  void load_case(int i) {
    m.NLC = std::max(m.NLC, i);
    m.CASNAME(i) = "CASE";
    m.CASREAL(i, 5) = 1.0;
    m.CASINT(i, 4) = 1;
    m.CASREAL(i, 1) = 1.0e-5;
    m.CASREAL(i, 3) = 0.05;
  }
};

TEST_F(EchoReport, CapTableAndItsAbsence) {
  m.NDIM = 3;
  ECHOCAP(m);  // no option, no dimensions: no table
  m.ICAPOPT = 2;
  m.ICAPSPR = 1;
  m.NCAPINC = 7;
  m.ICAPMOD = 2;
  m.CAPLEN = 36.0;  // inches: 3 ft
  m.CAPWID = 48.0;
  m.CAPTHK = 0.0012;
  m.CAPK50 = 250.0;
  ECHOCAP(m);
  const auto v = lines();
  const std::vector<std::string> want = {
      "", "", "", "     * TABLE B *  PILE CAP OPTIONS", "",
      "     LENGTH,YY    ( FT ) =    3.000       ",
      "     WIDTH, ZZ    ( FT ) =    4.000       ",
      "     THICKNESS,XX ( FT ) =   1.0000E-04",
      "", "     * PILE CAP IS EMBEDDED AND PASSIVE EARTH",
      "       RESISTANCE IN FRONT OF PILE CAP WILL BE CONSIDERED", "",
      "     - USING EQUIVALENT LATERAL SPRING", "       INCREMENTS =     7",
      "     - USE FHD MODEL, PARAMETERS:    ",
      "       K50    (LBS/IN/IN) =    250.0       ",
  };
  ASSERT_GE(v.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(v[i], want[i]) << "line " << i;
}

TEST_F(EchoReport, GeneralOptionLines) {
  struct Case { int gen, ext; bool gen_line, ext_line; };
  for (const Case& c : {Case{1, 0, true, false}, Case{0, 1, false, true}, Case{1, 1, true, true},
                        Case{0, 0, false, false}}) {
    m.IGENCRV = c.gen;
    m.IEXTEND = c.ext;
    ASSERT_TRUE(m.ECHO.open_write((dir.path() / "echo.txt").string()));
    ECHOHEAD(m);
    const auto v = lines();
    EXPECT_EQ(contains(v, "GENERATE LOAD-DISP (AND T-R) CURVES BASED ON SOIL PROFILE"), c.gen_line);
    EXPECT_EQ(has(v, "     EXTEND INTERPOLATION FOR L-DP (AND T-R) CURVES"), c.ext_line);
  }
}

TEST_F(EchoReport, ControlBlockOfACase) {
  m.NDIM = 2;
  load_case(1);
  m.CASINT(1, 4) = 0;
  m.CASINT(1, 5) = 20;
  m.CASINT(1, 20) = 1;
  m.CASREAL(1, 6) = 0.05;
  m.CASINT(1, 18) = 2;
  m.CASINT(1, 19) = 3;
  m.CASINT(1, 22) = 1;
  ECHOLOADS(m);
  const auto v = lines();
  EXPECT_TRUE(has(v, "     NOTE: LOAD CASE WILL NOT BE ANALYZED"));
  EXPECT_TRUE(has(v, "     NO. OF CYCLES =       20."));
  EXPECT_TRUE(has(v, "         TOLERANCE ON CONVERGENCE OF PILE CAP MOVEMENT        =  1.00000E-05"));
  EXPECT_TRUE(has(v, "         ALTER. TOLERANCE CONVERGENCE PILE CAP DEFLECTION     =  5.00000E-02 IN"));
  EXPECT_TRUE(has(v, "         FACTOR TO APPLY THE LOAD IN INCREMENTS               =  5.00000E-02"));
  EXPECT_TRUE(has(v, "         PRINT RESULTS EVERY     3 NODE(S)"));
  EXPECT_TRUE(has(v, "     LOAD TYPE    : Dead, DL                        "));
}

TEST_F(EchoReport, CombinationsWithAndWithoutMembers) {
  m.NDIM = 3;
  load_case(1);
  m.CASNAME(1) = "A CASE NAME LONGER THAN TWENTY-SIX CHARACTERS";
  m.NCOMB = 2;
  m.CBINT(1, 8) = 1;
  m.MEMCASE(1, 1) = 1;
  m.MEMFAC(1, 1) = 1.5;
  m.CBINT(1, 9) = 2;
  m.CBINT(1, 10) = 4;
  m.CBREAL(1, 5) = 1.0;
  m.CBINT(1, 4) = 1;
  m.CBINT(2, 4) = 1;
  ECHOLOADS(m);
  const auto v = lines();
  EXPECT_TRUE(has(v, "        1         1          A CASE NAME LONGER THAN TW          1.50000 "));
  EXPECT_TRUE(has(v, "         PRINT RESULTS EVERY     4NODE(S)"));
  EXPECT_EQ(std::count(v.begin(), v.end(),
                       "       NL     LOAD NUMBER         LOAD NAME                  LOAD FACTOR"),
            1);
  EXPECT_TRUE(has(v, "     BENDING RF :   1.0000    "));
}

TEST_F(EchoReport, DistributedLinesPrintWhatIsAnalysed) {
  m.NDIM = 2;
  load_case(1);
  m.CASINT(1, 16) = 2;
  m.DLINT(1, 1, 2) = 2;  // any non-zero code is applied in the global axes
  m.DLINT(1, 1, 3) = 1;
  m.DLINT(1, 1, 6) = 1;
  m.DLFY(1, 1) = 2.0;
  m.DLINT(1, 2, 3) = 2;
  ECHOLOADS(m);
  auto v = lines();
  EXPECT_TRUE(has(v, "        1   GLOBAL       1         0         0               1        2.0000 "));
  EXPECT_TRUE(has(v, "        2   LOCAL        2         0         0               0        0.0000 "));
  EXPECT_FALSE(contains(v, "NOTE: FOR GLOBAL LOADING"));
  m.CASINT(1, 14) = 1;
  ASSERT_TRUE(m.ECHO.open_write((dir.path() / "echo.txt").string()));
  ECHOLOADS(m);
  v = lines();
  EXPECT_TRUE(has(v, "     NOTE: FOR GLOBAL LOADING, AXIAL COMPONENT IS CONSIDERED AS CONCENTRATED "
                     "LOAD AT PILE HEAD"));
}

TEST_F(EchoReport, EstimationBlocks) {
  m.NDIM = 2;
  load_case(1);
  m.CASINT(1, 9) = 11;
  ESTDEFAULTS(m);
  ECHOLOADS(m);
  auto v = lines();
  EXPECT_TRUE(has(v, "     COMPUTED FOR EQUIVALENT      CONCENTRATED LOAD AT ORIGIN"));
  EXPECT_TRUE(has(v, "        1          0.10000 "));
  EXPECT_TRUE(has(v, "       10          1.00000 "));
  EXPECT_EQ(m.NVSTF, 10);
  // One level and the twelve parameters: a target rotation in 2-D, axial loads kept.
  m.CASINT(1, 17) = 13;
  const double p[13] = {0.5, 1.0, 3.0, 0, 0, 0, 0, 0, 0.002, 5.0, 20.0, 1.0, 0.0};
  for (int k = 0; k < 13; ++k) m.STFDAT(1, k + 1) = p[k];
  ASSERT_TRUE(m.ECHO.open_write((dir.path() / "echo.txt").string()));
  ECHOLOADS(m);
  v = lines();
  EXPECT_TRUE(has(v, "     - CONSIDER AXIAL LOADS IN PILES"));
  EXPECT_TRUE(has(v, "     - BASED ON TARGET DEFLECTION   "));
  EXPECT_TRUE(has(v, "       ROTATION Z     =   2.00000E-03       TOLERANCE (%)  =       5.0000 "));
  EXPECT_TRUE(has(v, "       ITERATIONS     =    20 "));
  EXPECT_TRUE(has(v, "        1          0.50000 "));
  EXPECT_FALSE(contains(v, "        2     "));
  // A target outside 1..6: the tolerance stands on a line of its own.
  m.STFDAT(1, 3) = 7.0;
  ASSERT_TRUE(m.ECHO.open_write((dir.path() / "echo.txt").string()));
  ECHOLOADS(m);
  v = lines();
  EXPECT_TRUE(has(v, "       TOLERANCE (%)  =       5.0000 "));
}

// A target estimation reads the target value of its target degree of freedom alone: a value
// given for another degree of freedom is warned of as unused, with its degree of freedom.
TEST_F(EchoReport, ATargetValueOfAnotherDegreeOfFreedomIsWarnedOf) {
  m.NDIM = 3;
  load_case(1);
  m.CASINT(1, 9) = 11;
  m.CASINT(1, 17) = 13;
  // One level; target X of 0.5 in, and 0.2 in given for Y and 0.001 rad for rotation Y.
  const double p[13] = {1.0, 1.0, 1.0, 0.5, 0.2, 0, 0, 0.001, 0, 5.0, 10.0, 0.0, 0.0};
  for (int k = 0; k < 13; ++k) m.STFDAT(1, k + 1) = p[k];
  ECHOLOADS(m);
  auto v = lines();
  EXPECT_TRUE(has(v, "                             **** WARNING ****"));
  EXPECT_TRUE(has(v, "     LOAD CASE 1: THE STIFFNESS ESTIMATION READS ONLY THE TARGET VALUE OF "
                     "DISPLACEMENT X,"));
  EXPECT_TRUE(has(v, "     FREEDOM ARE NOT USED: DISPLACEMENT Y 0.2, ROTATION Y 0.001"));
  // The target's own value alone: no warning.
  m.STFDAT(1, 5) = m.STFDAT(1, 8) = 0.0;
  ASSERT_TRUE(m.ECHO.open_write((dir.path() / "echo.txt").string()));
  ECHOLOADS(m);
  v = lines();
  EXPECT_TRUE(has(v, "     - BASED ON TARGET DEFLECTION   "));
  EXPECT_FALSE(contains(v, "WARNING"));
}

TEST_F(EchoReport, SpecifiedDisplacementLines3D) {
  m.NDIM = 3;
  load_case(1);
  m.IDISP(1) = 1;
  for (int d = 1; d <= 6; ++d) m.ICOND(1, d) = d % 2;  // X, rot Z, rot Y loads; Y, Z, rot X displacements
  for (int j = 1; j <= 12; ++j) m.SPVAL(1, j) = j;
  m.SPVAL(1, 13) = 24.0;
  ECHOLOADS(m);
  const auto v = lines();
  const std::vector<std::string> want = {
      "     - DOF 1 ,      VERT. LOAD,LBS                2.00000 ",
      "     - DOF 2 ,      HOR.DISP Y, IN                3.00000 ",
      "     - DOF 3 ,      HOR.DISP Z, IN                7.00000 ",
      "     - DOF 4 ,      ROTATION X,RAD                11.0000 ",
      "     - DOF 5 ,        MOMENT Y,LBS-IN          10.0000 ",
      "     - DOF 6 ,        MOMENT Z,LBS-IN          6.00000 ",
      "     - LOCATION       COORD. X, FT                2.00000 ",
      "       COORD. Y, FT                0.00000 ",
  };
  for (const auto& l : want) EXPECT_TRUE(has(v, l)) << l;
}

// Row 2's integers are echoed as given, also those nothing checks (the set of factors along
// depth and the user p-y set of a model that reads neither) and a count wider than its column.
TEST_F(EchoReport, RowsTable2D) {
  m.NDIM = 2;
  m.IAXFAC = 1;
  m.NROW2 = 2;
  const int ri[2][7] = {{3, 4, 1, 0, 0, 2, 5}, {1, 100000, 1, -2147483647, 0, -99999, 5}};
  const double rr[] = {1000.0, 36.0, 1, 1, 0.9, 24.0, -12.0, 45.0, 6.0};
  for (int g = 1; g <= 2; ++g) {
    for (int c = 1; c <= 7; ++c) m.ROWI2(g, c) = ri[g - 1][c - 1];
    for (int c = 1; c <= 9; ++c) m.ROWR2(g, c) = rr[c - 1];
  }
  BUILDROWS(m);
  ECHOROWS(m);
  const auto v = lines();
  EXPECT_TRUE(has(v, "         2       PIN    100000            1 -2147483647           5 G      -99999          0.9000"));
  EXPECT_TRUE(has(v, "     * TABLE D *   ARRANGEMENT OF PILE GROUPS"));
  EXPECT_TRUE(has(v, "       GROUP   CONNECT   NO OF PILE   PILE PROP    P-Y CURVE    L-S CURVE"
                     "    R-F-L SET   FACT. AXIAL LOAD"));
  EXPECT_TRUE(has(v, "         1       RES         4            1           0           5 G"
                     "           2          0.9000"));
  EXPECT_TRUE(has(v, "       GROUP     VERT,FT       HOR,FT    SLOPE,IN/IN   GROUND,FT  "
                     "SPRING,LBS-IN  SPACING,FT"));
  EXPECT_TRUE(has(v, "         1         2.00000     -1.00000      1.00000      0.50000"
                     "      1000.00      3.00000 "));
}

TEST_F(EchoReport, TaperedElasticSectionRows) {
  m.NDIM = 3;
  m.NSECIN = 1;
  m.ITAPERI(1) = 1;
  m.ISHAPEI(1) = 1;
  m.SNAME(1) = "TAPER";
  for (int c : {1, 10, 11, 12, 14, 15, 16, 17}) {
    m.SPROPI(1, c) = c;
    m.SPROPI(1, c + 18) = 2 * c;
  }
  m.SPROPI(1, 2) = 0.5;
  m.SPROPI(1, 20) = 0.25;
  ECHOPROPS(m);
  const auto v = lines();
  EXPECT_TRUE(has(v, "      CROSS SECTION TYPE  : CIRCULAR PIPE    "));
  EXPECT_TRUE(has(v, "      TAPERED SECTION                TOP                  BOTTOM"));
  EXPECT_TRUE(has(v, "      EXTERNAL DIAMETER    :       1.00000 IN             2.00000 IN"));
  EXPECT_TRUE(has(v, "      YOUNG MODULUS        :       17.0000 LBS/IN**2      34.0000 LBS/IN**2"));
  EXPECT_TRUE(has(v, "      1  TOP      1.0000      10.000      11.000      12.000       14.000"
                     "      15.000      16.000 "));
  EXPECT_TRUE(has(v, "         BOT      2.0000      20.000      22.000      24.000       28.000"
                     "      30.000      32.000 "));
}

// A unit slipped in a cross section (a diameter in m or ft where the file takes mm or in,
// the area and the moments of inertia right): no section of that size holds that area or
// inertia. The echo warns under the section, naming it, each value against its bound and the
// units the file takes; the run log and the results report warn too, and the host counts it
// with the model's warnings. The examples as given draw no such warning, nor does a value
// at the bound, rounded as written.
TEST(EchoSections, AUnitSlippedInACrossSectionIsWarnedOf) {
  struct Case {
    const char* example;
    std::string from, to;
    std::vector<std::string> says;  // lines of the warning after its head
  };
  const Case cases[] = {
      {"cap_soil_springs_si.dat", "\n750.0 0.0 0.0", "\n0.75 0.0 0.0",
       {"     CROSS SECTION 1 (BORED PILE 750 MM): NO SECTION OF ITS SIZE HAS ITS AREA OR ITS",
        "     MOMENT OF INERTIA:", "     AREA 441786 MM2 IS ABOVE D^2 = 0.5625 MM2 (D = 0.75 MM, ITS DIAMETER)",
        "     MOMENT OF INERTIA IZ 1.5532E+10 MM4 IS ABOVE D^4/12 = 0.0263672 MM4",
        "     MOMENT OF INERTIA IY 1.5532E+10 MM4 IS ABOVE D^4/12 = 0.0263672 MM4",
        "     CHECK THE UNITS: THE FILE GIVES THE DIAMETER AND THE DIMENSIONS IN MM, THE AREA IN MM2 AND THE "
        "MOMENTS OF INERTIA IN MM4 (SI UNITS)"}},
      // The H pile's dimensions in ft: its size is the largest of them, the flange width.
      {"bent_2d_stiff_clay_us.dat", "\n13.6 0.0 14.6 13.6 0.0 0.0 0.505 0.505", "\n1.13 0.0 1.22 1.13 0.0 0.0 0.042 0.042",
       {"     CROSS SECTION 1 (HP14X73): NO SECTION OF ITS SIZE HAS ITS AREA OR ITS", "     MOMENT OF INERTIA:",
        "     AREA 21.4 IN2 IS ABOVE D^2 = 1.4884 IN2 (D = 1.22 IN, ITS LARGEST DIMENSION)",
        "     MOMENT OF INERTIA IZ 729 IN4 IS ABOVE D^4/12 = 0.184611 IN4",
        "     CHECK THE UNITS: THE FILE GIVES THE DIAMETER AND THE DIMENSIONS IN IN, THE AREA IN IN2 AND THE "
        "MOMENTS OF INERTIA IN IN4 (US CUSTOMARY UNITS)"}},
      // A solid square of side D holds D^4/12: its inertia rounded up as written (3.6412E9
      // against 3.64119E9 mm4 for 457.2 mm) is no slip.
      {"cap_soil_springs_si.dat", "\n750.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n1.1667E7 441786.0 1.5532E10 1.5532E10",
       "\n457.2 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n1.158E7 209030.0 3.6412E9 3.6412E9", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.example);
    std::ifstream in(std::string(TORVA_SOURCE_DIR) + "/examples/" + c.example);
    std::stringstream given;
    given << in.rdbuf();
    std::string slipped = given.str();
    ASSERT_NE(slipped.find(c.from), std::string::npos);
    slipped.replace(slipped.find(c.from), c.from.size(), c.to);
    std::string warnings[2];
    for (int k = 0; k < 2; ++k) {
      testing::WorkDir dir;
      dir.write("case.dat", k == 0 ? given.str() : slipped);
      dir.write_names();
      dir.write("case.mph", "");
      ASSERT_EQ(run_itorva(3, false), 0) << dir.read("case.log");
      const std::string echo = dir.read("case.echo"), log = dir.read("case.log"), out = dir.read("case.out");
      const std::size_t at = log.find(kModelWarningsHead);
      warnings[k] = at == std::string::npos ? "0" : log.substr(at + kModelWarningsHead.size(), 5);
      std::string block = "\n                             **** WARNING ****\n";
      for (const std::string& l : c.says) block += l + "\n";
      if (c.says.empty()) block = "NO SECTION OF ITS SIZE";
      for (const std::string* f : {&echo, &log, &out})
        EXPECT_EQ(f->find(block) != std::string::npos, k == 1 && !c.says.empty()) << *f;
      // In the echo the warning stands under its section, before the next table.
      if (k == 1 && !c.says.empty()) {
        EXPECT_LT(echo.find("      SECTION NAME        : "), echo.find(block));
      }
    }
    EXPECT_EQ(std::stoi(warnings[1]), std::stoi(warnings[0]) + (c.says.empty() ? 0 : 1));
  }
}

// The items of every cross-section kind, in order: the echo prints no value it should not
// and leaves none out.
TEST_F(EchoReport, CrossSectionItemsByKind) {
  struct Case { int nonlin, type, opt, shape, fam, ndim; std::vector<std::string> names; };
  const std::vector<Case> cases = {
      {1, 1, 0, 0, 0, 3, {"EQUIVALENT DIAMETER", "EXTERNAL WIDTH", "EXTERNAL DEPTH", "CONCRETE FC",
                          "NUMBER REBARS", "DIAMETER REINF.", "AREA REINFORCEMENT",
                          "ES REINFORCEMENT", "FY REINFORCEMENT", "EQ. YOUNG MODULUS"}},
      {1, 3, 0, 0, 0, 3, {"CONCRETE DIAMETER", "CONCRETE FC", "NUMBER REBARS", "DIAMETER REINF.",
                          "AREA REINFORCEMENT", "ES REINFORCEMENT", "FY REINFORCEMENT",
                          "EQ. YOUNG MODULUS"}},
      {1, 3, 3, 0, 0, 3, {"CONCRETE DIAMETER", "CONCRETE FC", "DIAMETER CASING",
                          "THICKNESS CASING", "ES CASING", "FY CASING", "EXTERNAL WIDTH",
                          "EXTERNAL DEPTH", "FLANGE THICKNESS", "WEB THICKNESS", "ES STEEL",
                          "FY STEEL", "NUMBER REBARS", "DIAMETER REINF.", "AREA REINFORCEMENT",
                          "ES REINFORCEMENT", "FY REINFORCEMENT", "EQ. YOUNG MODULUS"}},
      {1, 5, 0, 0, 0, 3, {"EQUIVALENT DIAMETER", "EXTERNAL WIDTH", "CORNER CHAMFER",
                          "VOID DIAMETER", "CONCRETE FC", "NUMBER STRANDS", "DIAMETER STRAND",
                          "AREA STRAND", "FU STRAND", "INITIAL PRESS. FORCE",
                          "EQ. YOUNG MODULUS"}},
      {1, 7, 0, 0, 0, 3, {"DIAMETER STEEL", "THICKNESS STEEL", "ES STEEL", "FY STEEL"}},
      {1, 9, 0, 0, 0, 3, {"EXTERNAL WIDTH", "EXTERNAL DEPTH", "FLANGE THICKNESS",
                          "WEB THICKNESS", "ES STEEL", "FY STEEL"}},
      {1, 10, 0, 0, 0, 3, {"EQUIVALENT DIAMETER", "YOUNG MODULUS"}},
      {0, 0, 0, 0, 0, 3, {"EQUIVALENT DIAMETER", "YOUNG MODULUS"}},
      {0, 0, 0, 2, 0, 3, {"EQUIVALENT DIAMETER", "EXTERNAL WIDTH", "EXTERNAL DEPTH",
                          "INTERNAL WIDTH", "INTERNAL DEPTH", "YOUNG MODULUS", "SHEAR MODULUS"}},
      {0, 0, 0, 5, 12, 2, {"EXTERNAL DIAMETER", "INTERNAL DIAMETER", "THICKNESS",
                           "YOUNG MODULUS"}},
  };
  for (const Case& c : cases) {
    auto mm = new_model();
    Model& x = *mm;
    x.IUNITS = 1;
    SETUNITLAB(x, 1);
    x.NDIM = c.ndim;
    x.NSECIN = 1;
    x.INONLIN(1) = c.nonlin;
    x.NLINT(1, 1) = c.type;
    x.NLINT(1, 2) = c.opt;
    x.NLINT(1, 10) = 4;   // rebars
    x.NLINT(1, 22) = 6;   // strands
    x.NLINT(1, 30) = 1;   // AISC flag: no equivalent diameter for type 9
    x.NLVAL(1, 8) = c.opt == 3 ? 30.0 : 0.0;  // casing only with the steel option 3
    x.NLVAL(1, 9) = 0.5;
    x.ISHAPEI(1) = c.shape;
    x.IAISCFAM(1) = c.fam;
    x.IEXTDIA(1) = 1;
    ASSERT_TRUE(x.ECHO.open_write((dir.path() / "sec.txt").string()));
    ECHOSECTIONS(x);
    x.ECHO.close();
    std::istringstream in(dir.read("sec.txt"));
    std::vector<std::string> got;
    for (std::string l; std::getline(in, l);) {
      // Item lines: 5 blanks, a blank, the 20-character name, " : ".
      if (l.size() > 29 && l.compare(26, 3, " : ") == 0) {
        std::string n = l.substr(6, 20);
        n.erase(n.find_last_not_of(' ') + 1);
        got.push_back(n);
      }
    }
    EXPECT_EQ(got, c.names) << "nonlinear " << c.nonlin << " type " << c.type << " shape "
                            << c.shape;
  }
}


// Every kind of cross section, nonlinear and elastic, tapered or not, in 2-D and 3-D, with
// codes outside the listed ones too: every block is written whole and every item line has
// its name field, its value and its label (run under the sanitizers as well).
TEST_F(EchoReport, EveryKindOfCrossSectionEchoes) {
  int k = 0;
  auto next = [&]() {
    ++k;
    m.SNAME(k) = "SECTION " + std::to_string(k);
    for (int c = 1; c <= 37; ++c) m.SPROPI(k, c) = 0.01 * c;
    for (int c = 1; c <= 35; ++c) m.NLVAL(k, c) = 0.1 * c;
    return k;
  };
  for (int type = 0; type <= 11; ++type)
    for (int opt = 0; opt <= 3; ++opt)
      for (int flags = 0; flags <= 1; ++flags) {
        const int s = next();
        m.INONLIN(s) = 1 + flags;
        m.NLINT(s, 1) = type;
        m.NLINT(s, 2) = opt;
        m.NLINT(s, 3) = flags;
        m.NLINT(s, 4) = flags ? 12 : 5;
        m.NLINT(s, 10) = flags * 4;
        m.NLINT(s, 22) = flags * 6;
        m.NLINT(s, 28) = flags;
        m.NLINT(s, 30) = flags;
      }
  for (int shape = -1; shape <= 6; ++shape)
    for (int fam : {0, 1, 2, 3, 11, 12, 7})
      for (int taper = 0; taper <= 1; ++taper) {
        if (k >= MAXSECIN) break;
        const int s = next();
        m.ISHAPEI(s) = shape;
        m.IAISCFAM(s) = fam;
        m.ITAPERI(s) = taper;
        m.IEXTDIA(s) = fam % 2;
      }
  m.NSECIN = k;
  for (int ndim : {2, 3}) {
    m.NDIM = ndim;
    ASSERT_TRUE(m.ECHO.open_write((dir.path() / "echo.txt").string()));
    ECHOPROPS(m);
    const auto v = lines();
    EXPECT_EQ(std::count_if(v.begin(), v.end(),
                            [](const std::string& l) {
                              return l.rfind("      CROSS SECTION       : ", 0) == 0;
                            }),
              k);
    for (const auto& l : v) {
      if (l.size() > 29 && l.compare(26, 3, " : ") == 0 && l.rfind("      ", 0) == 0) {
        ASSERT_GE(l.size(), 29u + 13u) << l;
        EXPECT_EQ(l.substr(29, 13).find('*'), std::string::npos) << l;  // the value fits
      }
    }
  }
}

}  // namespace
}  // namespace torva
