// t-z and q-w curve shapes: hand-computed points, the selection rule and the readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "axial/tzqw.h"
#include "model/model.h"

namespace torva {
namespace {

class TzQw : public ::testing::Test {
 protected:
  std::unique_ptr<Model> mp = new_model();
  Model& m = *mp;
  TZTab T{}, Z{};
  DPArr tmax{}, phi{};
};

TEST_F(TzQw, DrilledSandScaledByDiameter) {
  tmax(3) = 2.0;
  TZDSSAND(3, 24.0, T, Z, tmax);
  EXPECT_DOUBLE_EQ(Z(3, 1), 0.0);
  EXPECT_DOUBLE_EQ(T(3, 1), 0.0);
  EXPECT_NEAR(Z(3, 10), 2.4, 1e-6);
  EXPECT_NEAR(T(3, 10), 1.9, 1e-6);
  EXPECT_NEAR(Z(3, 8), 0.288, 1e-6);
  EXPECT_NEAR(T(3, 8), 1.93, 1e-6);
}

TEST_F(TzQw, DrivenClayMovementsByUnitSystem) {
  tmax(1) = 10.0;
  m.IUNITS = 1;
  TZDPCLAY(m, 1, T, Z, tmax);
  EXPECT_NEAR(Z(1, 10), 10.0, 1e-6);
  EXPECT_NEAR(T(1, 6), 10.0, 1e-6);
  EXPECT_NEAR(T(1, 10), 9.3, 1e-5);
  for (int units : {2, 3}) {  // SI and generic both take the metric list
    m.IUNITS = units;
    TZDPCLAY(m, 1, T, Z, tmax);
    EXPECT_NEAR(Z(1, 10), 0.254, 1e-7) << units;
    EXPECT_NEAR(Z(1, 2), 0.000254, 1e-9) << units;
  }
}

TEST_F(TzQw, DrivenSandHyperbola) {
  m.IUNITS = 1;
  // tmax 0 is raised to 0.001 and stored back.
  phi(1) = 33.0;
  TZDPSAND(m, 1, T, Z, tmax, phi);
  EXPECT_DOUBLE_EQ(tmax(1), double(0.001f));
  // phi 33: k = 12000 psf/in, so t(z) = z / (z / tmax + 144 / 12000).
  const double z2 = double(0.01f);
  EXPECT_NEAR(T(1, 2), z2 / (z2 / double(0.001f) + 0.012), 1e-12);
  // phi 30, tmax 1 psi: k = 8666.6, t(2.5) = 2.5 / (2.5 + 144 / 8666.6) = 0.99340.
  tmax(2) = 1.0;
  phi(2) = 30.0;
  TZDPSAND(m, 2, T, Z, tmax, phi);
  EXPECT_NEAR(Z(2, 10), 2.5, 1e-12);
  EXPECT_NEAR(T(2, 10), 0.99340, 1e-5);
  // SI: the same curve in kPa and metres.
  m.IUNITS = 2;
  const double psi = 6.894757293168361;  // kPa
  tmax(3) = psi;
  phi(3) = 30.0;
  TZDPSAND(m, 3, T, Z, tmax, phi);
  EXPECT_NEAR(Z(3, 10), 0.0635, 1e-7);
  EXPECT_NEAR(T(3, 10) / psi, T(2, 10), 1e-9);
}

TEST_F(TzQw, UserSoilShapePeaksAtOnePerCentOfDiameter) {
  tmax(1) = 5.0;
  TZCLAYZD(1, 10.0, T, Z, tmax);
  EXPECT_NEAR(Z(1, 6), 0.1, 1e-7);
  EXPECT_NEAR(T(1, 6), 5.0, 1e-7);
  EXPECT_NEAR(T(1, 10), 4.0, 1e-6);
}

// Selection by soil code and pile kind, told apart by a distinctive point of each shape.
struct SelCase {
  int code, kind;
  double phiDeg;
  const char* shape;
};

class TzSelect : public TzQw, public ::testing::WithParamInterface<SelCase> {};

const char* shape_of(const TZTab& T, const TZTab& Z) {
  // Point 2 of each shape for D = 100, tmax = 1, US units.
  const double z = Z(1, 2), t = T(1, 2);
  if (std::abs(z - 0.1) < 1e-6 && std::abs(t - 0.335) < 1e-6) return "DSSAND";
  if (std::abs(z - 0.1) < 1e-6 && std::abs(t - 0.51) < 1e-6) return "DSCLAY";
  if (std::abs(z - 0.16) < 1e-6) return "CLAYZD";
  if (std::abs(z - 0.01) < 1e-6 && std::abs(t - 0.18) < 1e-6) return "DPCLAY";
  if (std::abs(z - 0.01) < 1e-6) return "DPSAND";
  return "?";
}

TEST_P(TzSelect, PicksTheShape) {
  m.IUNITS = 1;
  tmax(1) = 1.0;
  phi(1) = GetParam().phiDeg;
  TZSHAPE(m, GetParam().code, GetParam().kind, 1, 100.0, T, Z, tmax, phi);
  EXPECT_STREQ(shape_of(T, Z), GetParam().shape)
      << "code " << GetParam().code << " kind " << GetParam().kind;
}

INSTANTIATE_TEST_SUITE_P(
    ByCode, TzSelect,
    ::testing::Values(SelCase{1, 1, 0, "DPCLAY"}, SelCase{9, 1, 0, "DPCLAY"},
                      SelCase{11, 1, 0, "DPCLAY"}, SelCase{14, 1, 0, "DPCLAY"},
                      SelCase{4, 1, 30, "DPSAND"}, SelCase{7, 1, 30, "DPSAND"},
                      SelCase{8, 1, 30, "DPSAND"}, SelCase{5, 1, 30, "CLAYZD"},
                      SelCase{12, 1, 0, "CLAYZD"}, SelCase{4, 2, 30, "DSSAND"},
                      SelCase{8, 2, 30, "DSSAND"}, SelCase{3, 2, 0, "DSCLAY"},
                      SelCase{12, 2, 0, "DSCLAY"}, SelCase{5, 2, 30, "DSSAND"},
                      SelCase{5, 2, 0, "DSCLAY"}, SelCase{5, 2, 1, "DSCLAY"}));

// The driven-pile sand tip curve is K (w / 0.05 D)^e up to w = 0.05 D and the capacity K
// beyond, at its points and where it is read past its last point (5 in, 0.127 m). It rose
// on past K: 2.89 K at 5 in for a 12 in pile, and further along its last segment.
TEST_F(TzQw, DrivenSandTipReachesCapacityAtFivePercentOfDiameterAndStaysThere) {
  m.IUNITS = 1;
  QWArr W{}, Q{};
  for (const double deg : {30.0, 35.0, 40.0}) {
    const double e = deg <= 31.0 ? 0.5 : deg <= 38.0 ? double(0.333f) : 0.25;
    QWLaw law = QWTIP(m, DRIVEN, deg < 40.0 ? 4 : 8, 1000.0, 12.0, 12.0, 0.0, deg, W, Q);
    const double w5 = double(0.05f) * 12.0;  // 0.6 in
    EXPECT_DOUBLE_EQ(Q(1), 0.0);
    EXPECT_NEAR(Q(5), 1000.0 * std::pow(double(0.05f) / w5, e), 1e-9) << deg;
    EXPECT_NEAR(Q(8), 1000.0 * std::pow(double(0.4f) / w5, e), 1e-9) << deg;
    EXPECT_DOUBLE_EQ(Q(9), 1000.0) << deg;
    EXPECT_DOUBLE_EQ(Q(10), 1000.0) << deg;  // at 5 in
    EXPECT_DOUBLE_EQ(QWREAD(W, Q, 50.0, law), 1000.0) << deg;
  }
  // A 120 in pile reaches K at 6 in, past the last point: read there by the same law.
  QWLaw law = QWTIP(m, DRIVEN, 4, 1000.0, 120.0, 120.0, 0.0, 30.0, W, Q);
  const double w5 = double(0.05f) * 120.0;
  EXPECT_NEAR(Q(10), 1000.0 * std::sqrt(5.0 / w5), 1e-9);
  EXPECT_NEAR(QWREAD(W, Q, 5.5, law), 1000.0 * std::sqrt(5.5 / w5), 1e-9);
  EXPECT_DOUBLE_EQ(QWREAD(W, Q, 7.0, law), 1000.0);
  m.IUNITS = 2;
  QWTIP(m, DRIVEN, 4, 1000.0, 0.3, 0.3, 0.0, 30.0, W, Q);
  EXPECT_NEAR(W(10), 0.127, 1e-7);
  EXPECT_NEAR(Q(6), 1000.0 * std::sqrt(double(0.00254f) / (double(0.05f) * 0.3)), 1e-9);
  EXPECT_DOUBLE_EQ(Q(10), 1000.0);
}

TEST_F(TzQw, DrivenClayTipReachesCapacityAtFourW50) {
  m.IUNITS = 1;
  QWArr W{}, Q{};
  // K = 1000, Dl = 24, E50 = 0.01: w50 = 0.48, wf = 1.92, Q(2) = 0.5 K sqrt(0.24 / 0.48).
  QWTIP(m, DRIVEN, 1, 1000.0, 36.0, 24.0, 0.01, 0.0, W, Q);
  EXPECT_NEAR(W(9), 1.92, 1e-12);
  EXPECT_NEAR(W(10), 19.2, 1e-12);
  EXPECT_NEAR(W(2), 0.24, 1e-12);
  EXPECT_NEAR(Q(2), 353.5534, 1e-3);
  EXPECT_DOUBLE_EQ(Q(9), 1000.0);
  EXPECT_DOUBLE_EQ(Q(10), 1000.0);
  EXPECT_DOUBLE_EQ(QWREAD(W, Q, 50.0), 1000.0);  // flat beyond the last point
}

TEST_F(TzQw, TableTipCurves) {
  QWArr W{}, Q{};
  QWTIP(m, DRILLED, 4, 100.0, 40.0, 40.0, 0.0, 0.0, W, Q);
  EXPECT_NEAR(W(10), 4.0, 1e-6);
  EXPECT_NEAR(Q(10), 146.0, 1e-4);
  QWTIP(m, DRILLED, 1, 100.0, 40.0, 40.0, 0.0, 0.0, W, Q);
  EXPECT_NEAR(Q(2), 39.5, 1e-5);
  QWTIP(m, DRIVEN, 5, 100.0, 40.0, 40.0, 0.0, 0.0, W, Q);
  EXPECT_NEAR(W(6), 4.0, 1e-6);
  EXPECT_NEAR(Q(6), 100.0, 1e-9);
  // Beyond the tenth point the drilled curves hold their last value (the last segment
  // extended made the sand tip rise on, to 2.05 K at 5 % of the diameter past the table).
  for (const int code : {4, 1}) {
    QWTIP(m, DRILLED, code, 100.0, 40.0, 40.0, 0.0, 0.0, W, Q);
    EXPECT_DOUBLE_EQ(QWREAD(W, Q, W(10) + 1.0), Q(10)) << code;
    EXPECT_DOUBLE_EQ(QWREAD(W, Q, 10.0 * W(10)), Q(10)) << code;
  }
  EXPECT_DOUBLE_EQ(QWREAD(W, Q, -1.0), 0.0);
}

TEST_F(TzQw, ReaderInterpolatesAndHoldsLastValue) {
  tmax(1) = 2.0;
  TZDSSAND(1, 24.0, T, Z, tmax);
  EXPECT_DOUBLE_EQ(TZREAD(T, Z, 1, 0.0), 0.0);
  EXPECT_NEAR(TZREAD(T, Z, 1, Z(1, 2)), T(1, 2), 1e-12);
  const double mid = 0.5 * (Z(1, 3) + Z(1, 4));
  EXPECT_NEAR(TZREAD(T, Z, 1, mid), 0.5 * (T(1, 3) + T(1, 4)), 1e-12);
  EXPECT_DOUBLE_EQ(TZREAD(T, Z, 1, 100.0), T(1, 10));
}

// The q-w rule of every criterion at the tip of a driven pile (US units, K = 100, D = Dl = 40,
// E50 = 0.01): the sand set's power law ends at 5 in, the clay rule at ten times
// wf = 8 Dl E50 = 3.2 in, the user-curve table at 0.2 D = 8 in.
TEST_F(TzQw, DrivenTipRuleByCriterion) {
  m.IUNITS = 1;
  QWArr W{}, Q{};
  for (int c = 1; c <= 14; ++c) {
    QWTIP(m, DRIVEN, c, 100.0, 40.0, 40.0, 0.01, 30.0, W, Q);
    const bool sand = c == 4 || c == 7 || c == 8 || c == 9 || c == 11 || c == 12;
    EXPECT_NEAR(W(10), c == 5 ? 8.0 : sand ? 5.0 : 32.0, 1e-6) << "code " << c;
  }
}

// The driven sand tip's table has points at 0.8 and 5 in but none at 0.05 D, where its law
// reaches K: the reader takes that corner as a point. A 48 in pile in sand of 30 degrees
// reads K from 2.4 in on (the chord from 0.8 to 5 in read 0.738 K there) and, below it, the
// chord from 0.8 in to the corner, within the law. A 12 in pile's corner lies between 0.4
// and 0.8 in; a corner on a point (a 16 in pile, 0.8 in) changes nothing.
TEST_F(TzQw, DrivenSandTipReachesCapacityBetweenTablePoints) {
  m.IUNITS = 1;
  QWArr W{}, Q{};
  const double K = 1000.0;
  for (const double D : {48.0, 12.0, 16.0}) {
    SCOPED_TRACE(D);
    const QWLaw law = QWTIP(m, DRIVEN, 4, K, D, D, 0.0, 30.0, W, Q);
    const double w5 = double(0.05f) * D;
    const auto lawq = [&](double w) { return K * std::min(1.0, std::sqrt(w / w5)); };
    EXPECT_DOUBLE_EQ(QWREAD(W, Q, w5, law), K);
    EXPECT_DOUBLE_EQ(QWREAD(W, Q, 1.2 * w5, law), K);
    int j = 2;
    while (W(j) < w5) ++j;
    const double w0 = W(j - 1), q0 = Q(j - 1), wm = 0.5 * (w0 + w5);
    const double chord = W(j) == w5 ? q0 + (wm - w0) / (W(j) - w0) * (Q(j) - q0)
                                    : q0 + (wm - w0) / (w5 - w0) * (K - q0);
    EXPECT_NEAR(QWREAD(W, Q, wm, law), chord, 1e-9 * K);
    EXPECT_LE(QWREAD(W, Q, wm, law), lawq(wm));
    for (int i = 2; i <= NTZPT; ++i) EXPECT_DOUBLE_EQ(QWREAD(W, Q, W(i), law), Q(i)) << i;
  }
}

}  // namespace
}  // namespace torva
