// Tables G, H and I of the input echo: generated curves stored mirrored about the origin,
// rows linked to their generated curves, the plateau of a driven pile in clay, and the
// golden tables of the bundled examples.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../axial/axfixture.h"
#include "driver/itorva.h"
#include "echo/echo_ghi.h"
#include "model/messages.h"
#include "model/model.h"
#include "support/golden.h"
#include "support/workdir.h"

namespace torva {
namespace {

using testing::make_pile;
using testing::PileSoil;

// A 3-D row of a driven pile in clay under a thin crust, with generated curves 1.
std::unique_ptr<Model> clay_row() {
  PileSoil p;
  p.nlayer = 2;
  p.lbot[0] = 0.4;
  p.lbot[1] = 1200.0;
  p.tip = 50.0;
  auto mp = make_pile(p);
  Model& m = *mp;
  m.NLSGEN = m.NTRGEN = 1;
  m.LSGEN(1) = m.TRGEN(1) = 1;
  m.LSGNO(1) = m.TRGNO(1) = 1;
  return mp;
}

TEST(EchoGHI, GeneratedCurvesAreMirroredAboutTheOrigin) {
  auto mp = clay_row();
  Model& m = *mp;
  int status = 0;
  ECHOGHI(m, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(m.LSNO(1), -1);
  EXPECT_EQ(m.TRNO(1), -1);
  EXPECT_EQ(m.NPTLS, 19);
  ASSERT_EQ(m.NPTLSG(1), 19);
  EXPECT_EQ(m.LSDG(1, 10), 0.0);
  EXPECT_EQ(m.LSLG(1, 10), 0.0);
  for (int k = 1; k <= 19; ++k) {
    // The stored solution follows the curve point by point.
    EXPECT_DOUBLE_EQ(m.LSV1(1, k), m.LSDG(1, k)) << k;
    EXPECT_DOUBLE_EQ(m.LSV2(1, k), m.LSLG(1, k)) << k;
    if (k > 1) {
      EXPECT_GT(m.LSDG(1, k), m.LSDG(1, k - 1)) << k;
    }
  }
  // Torsion: both branches give the same points, so the curve is odd about the origin,
  // and at large rotations every segment holds 0.93 of its side friction.
  ASSERT_EQ(m.NPTTRG(1), 19);
  for (int k = 1; k <= 9; ++k) {
    EXPECT_DOUBLE_EQ(m.TRTG(1, k), -m.TRTG(1, 20 - k)) << k;
    EXPECT_DOUBLE_EQ(m.TRRG(1, k), -m.TRRG(1, 20 - k)) << k;
  }
  const double plateau = double(0.93f) * 5.0 * double(3.1416f) * 12.0 * 24.0 * 600.0;
  EXPECT_NEAR(m.TRTG(1, 19), plateau, 1e-9 * plateau);
}

TEST(EchoGHI, WithoutSoilLayersNothingIsGenerated) {
  auto mp = clay_row();
  Model& m = *mp;
  m.NLAYER = 0;
  m.NPTLS = 7;
  int status = 0;
  ECHOGHI(m, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(m.LSNO(1), 0);
  EXPECT_EQ(m.NPTLS, 7);
  EXPECT_EQ(m.NLSG, 0);
}

TEST(EchoGHI, RowReferringBeyondTheGeneratedListIsRefused) {
  auto mp = clay_row();
  Model& m = *mp;
  m.LSGNO(1) = 2;
  int status = 0;
  RowCapture cap;
  {
    CaptureScope scope(cap);
    ECHOGHI(m, status);
  }
  EXPECT_EQ(status, ST_INPUTCHECK);
  // The fatal-error block on the results report, then on the run log: an empty line, then
  // the banner and the reason five blanks in.
  std::vector<std::pair<unsigned, std::string>> want;
  for (unsigned dest : {unsigned(TO_REPORT), unsigned(TO_RUNLOG)})
    for (const char* l : {"", "     **** FATAL ERROR ****",
                          "     PILE ROW 1 REFERS TO GENERATED CURVE 2, NOT IN THE LIST OF 1"})
      want.emplace_back(dest, l);
  EXPECT_EQ(cap.lines, want);
}

TEST(EchoGHI, TipErrorEndsTheEchoWithItsStatus) {
  auto mp = clay_row();
  Model& m = *mp;
  for (int k = 1; k <= m.NSPX; ++k) m.SPC(k) = 0.0;  // no cohesion at the driven clay tip
  for (int k = 1; k <= m.NSPX; ++k) m.SPTIP(k) = 0.0;
  int status = 0;
  ECHOGHI(m, status);
  EXPECT_EQ(status, ST_LSCOHES);
}

// Numbers of the point lines of a curve block that follows `title` in the echo.
std::vector<std::pair<double, double>> block_points(const std::string& echo,
                                                    const std::string& title) {
  std::vector<std::pair<double, double>> pts;
  const auto lines = testing::report_part(echo, title, "* TABLE");
  bool inBlock = false;
  for (const auto& l : lines) {
    if (l.find("DISPLACEMENT,") != std::string::npos) {
      if (inBlock) break;  // only the first curve
      inBlock = true;
      continue;
    }
    if (!inBlock || l.find_first_not_of(' ') == std::string::npos) continue;
    std::istringstream in(l);
    double a, b;
    if (in >> a >> b) pts.emplace_back(a, b);
  }
  return pts;
}

TEST(EchoGHI, TwoByTwoSandExampleShowsTheMirroredGeneratedCurve) {
  testing::WorkDir dir;
  std::filesystem::copy_file(std::filesystem::path(TORVA_SOURCE_DIR) / "examples" /
                                 "group2x2_sand_us.dat",
                             dir.path() / "case.dat");
  dir.write_names();
  dir.write("case.mph", "");
  ASSERT_EQ(run_itorva(3, false), 0);
  const std::string echo = dir.read("case.echo");
  const auto pts = block_points(echo, "AXIAL LOAD-DISPLACEMENT CURVES GENERATED INTERNALLY");
  ASSERT_EQ(pts.size(), 19u);
  EXPECT_EQ(pts[9].first, 0.0);
  EXPECT_EQ(pts[9].second, 0.0);
  for (int k = 0; k < 9; ++k) {
    EXPECT_LT(pts[k].first, 0.0) << k;
    EXPECT_LT(pts[k].second, 0.0) << k;
    EXPECT_GT(pts[18 - k].first, 0.0) << k;
    EXPECT_GT(pts[18 - k].second, 0.0) << k;
  }
  EXPECT_NE(dir.read("case.plt").find("* AXIAL LOAD-DISPLACEMENT CURVES *"), std::string::npos);
}

std::string source_text(const std::filesystem::path& rel) {
  std::ifstream in(std::filesystem::path(TORVA_SOURCE_DIR) / rel, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The echo and the run log of the input data file `dat` (echo only, no analysis).
std::pair<std::string, std::string> echo_of(const std::string& dat) {
  testing::WorkDir dir;
  dir.write("case.dat", dat);
  dir.write_names();
  dir.write("case.mph", "");
  EXPECT_EQ(run_itorva(3, false), 0);
  return {dir.read("case.echo"), dir.read("case.log")};
}

// One foundation written in US and in SI units gives one generated curve: the segment
// iteration of the load transfer closes on a length (1E-4 in, 2.54E-6 m), not on 1E-4 of
// the unit.
TEST(EchoGHI, UsAndSiOfOneFoundationGiveOneGeneratedCurve) {
  const char* title = "AXIAL LOAD-DISPLACEMENT CURVES GENERATED INTERNALLY";
  const auto us = block_points(echo_of(source_text("examples/group2x2_sand_us.dat")).first, title);
  const auto si = block_points(echo_of(source_text("tests/echo/group2x2_sand_si.dat")).first, title);
  ASSERT_EQ(us.size(), 19u);
  ASSERT_EQ(si.size(), 19u);
  for (std::size_t k = 0; k < 19; ++k) {
    if (k == 9) continue;  // the origin
    EXPECT_NEAR(si[k].first / 0.0254 / us[k].first, 1.0, 1e-4) << k;
    EXPECT_NEAR(si[k].second / 4.4482216152605e-3 / us[k].second, 1.0, 1e-4) << k;
  }
}

// The 2 x 2 sand example (piles 50 ft) with its one layer of sand split at the depths of
// `cuts` (ft) and ending at `bottom`: the same values at every depth.
std::string sand_layers(const std::vector<double>& cuts, double bottom) {
  std::string text = source_text("examples/group2x2_sand_us.dat");
  const std::string row = "110.0 0.0 33.0 90.0 0.0 0.0 0.0 0.0 0.0\n";
  const std::string old = "SOIL LAYERS\n1\n1 4\n0.0 80.0\n2 9\n" + row + row;
  std::vector<double> tops{0.0};
  tops.insert(tops.end(), cuts.begin(), cuts.end());
  std::ostringstream s;
  s << "SOIL LAYERS\n" << tops.size() << "\n";
  for (std::size_t L = 0; L < tops.size(); ++L)
    s << L + 1 << " 4\n" << tops[L] << " " << (L + 1 < tops.size() ? tops[L + 1] : bottom)
      << "\n2 9\n" << row << row;
  const std::size_t at = text.find(old);
  EXPECT_NE(at, std::string::npos);
  return text.replace(at, old.size(), s.str());
}

// The t-z curves along a pile are read between its layer's depth points (top, middle and
// bottom), so with the tips inside a layer the curve changes with how far the layer reaches
// below them. The echo and the run log warn, naming the layer and the depths at which a split
// serves; split there, the curve no longer depends on the bottom, and nothing is warned.
TEST(EchoGHI, ACurveThatDependsOnHowFarItsLayerReachesIsWarnedWithASplitThatServes) {
  const std::string split = "     SPLIT LAYER 1 INTO TWO WITH ITS VALUES AT ANY X FROM 50 FT TO ";
  double serves = 0.0;
  for (const double bottom : {200.0, 2000.0}) {
    SCOPED_TRACE(bottom);
    const auto [echo, log] = echo_of(sand_layers({}, bottom));
    for (const std::string* text : {&echo, &log}) {
      const std::string b = std::to_string(int(bottom));
      EXPECT_NE(text->find("     GENERATED LOAD-SETTLEMENT CURVE 1, PILE ROW 1: THE TIPS AT X = 50 FT "
                           "LIE IN SOIL LAYER 1 (X = 0 FT TO " + b + " FT).\n"),
                std::string::npos);
      const std::size_t at = text->find(split);
      ASSERT_NE(at, std::string::npos);
      const std::string tail = text->substr(at + split.size(), text->find('\n', at) - at - split.size());
      const double upto = std::stod(tail);
      EXPECT_EQ(tail.substr(tail.find(' ')), " FT (THE LAST LAYER MAY END THERE INSTEAD).");
      EXPECT_GT(upto, 50.0);
      EXPECT_LT(upto, 60.0);
      serves = upto;
    }
  }
  const char* title = "AXIAL LOAD-DISPLACEMENT CURVES GENERATED INTERNALLY";
  std::vector<std::vector<std::pair<double, double>>> curves;
  for (const double at : {50.0, serves}) {
    for (const double bottom : {80.0, 200.0, 2000.0}) {
      SCOPED_TRACE(std::to_string(at) + " " + std::to_string(bottom));
      const auto [echo, log] = echo_of(sand_layers({at}, bottom));
      EXPECT_EQ(echo.find("GENERATED LOAD-SETTLEMENT CURVE 1, PILE ROW 1"), std::string::npos);
      EXPECT_EQ(log.find("WARNING"), std::string::npos);
      curves.push_back(block_points(echo, title));
      ASSERT_EQ(curves.back().size(), 19u);
    }
  }
  // Split at the tips or at the depth named, the curve is the same whatever the bottom.
  for (std::size_t c = 1; c < curves.size(); ++c) {
    if (c % 3 != 0) {
      EXPECT_EQ(curves[c], curves[c - 1]) << c;
    }
  }
}

TEST(EchoGolden, TablesGToJOfEveryExample) {
  testing::check_examples_golden(".echo", "tables_g_j.txt", [](const std::string& echo) {
    for (const char* first : {"* TABLE G *", "* TABLE H *"})
      if (echo.find(first) != std::string::npos) {
        for (const char* next : {"* TABLE J1 *", "* TABLE J2 *", "* TABLE K *", "* TABLE N *"})
          if (echo.find(next) != std::string::npos) return testing::report_part(echo, first, next);
        return testing::report_part(echo, first, "\x01");
      }
    return std::vector<std::string>{"(NO TABLE G TO J)"};
  });
}

}  // namespace
}  // namespace torva
