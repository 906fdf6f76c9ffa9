// Records of the curve-data file of the plot pass, as text or as binary records.
#include "axial/curvedata.h"

#include "model/model.h"
#include "model/table.h"

namespace torva {

// A nonzero IPLTUNF selects binary records; otherwise each value becomes a fixed-width text field.
// Each CurveRec builds one record, and end() closes it.
CurveRec::CurveRec(Model& m) : m_(m), rec_(m.IPLTUNF != 0) {}

CurveRec& CurveRec::I(int v) {
  if (rec_) m_.CURVEREC.i32(v);
  else m_.CURVEDATA.I(v, 10);
  return *this;
}

CurveRec& CurveRec::F(double v) {
  if (rec_) m_.CURVEREC.f64(v);
  else m_.CURVEDATA.F(v, 10, 4);
  return *this;
}

// In text form this writes one blank column, then a general format of width 15 with 8 digits.
CurveRec& CurveRec::G(double v) {
  if (rec_) m_.CURVEREC.f64(v);
  else m_.CURVEDATA.X(1).PG(v, 15, 8);
  return *this;
}

// Indents only the text form; a binary record gets nothing.
CurveRec& CurveRec::lead() {
  if (!rec_) m_.CURVEDATA.X(10);
  return *this;
}

void CurveRec::end() {
  if (rec_) m_.CURVEREC.end();
  else m_.CURVEDATA.nl();
}

void CDINTS(Model& m, int a, int b, int c) { CurveRec(m).I(a).I(b).I(c).end(); }

void CDREALS(Model& m, std::initializer_list<double> v) {
  CurveRec r(m);
  r.lead();
  for (double x : v) r.G(x);
  r.end();
}

void CDNODE(Model& m, int i, double x) { CurveRec(m).I(i).F(x).end(); }

// Writes 2n-1 records numbered from 1. First come the negative branch's points n-1 down to 1, with
// both coordinates negated, then the positive branch's points 0 to n-1. With n = 3, records 1 and
// 2 hold -x[2] and -x[1], and records 3 to 5 hold x[0..2].
void CDMIRROR(Model& m, const double* x, const double* yneg, const double* ypos, int n) {
  for (int k = 1; k < n; ++k) CurveRec(m).I(k).G(-x[n - k]).G(-yneg[n - k]).end();
  for (int k = n; k <= 2 * n - 1; ++k) CurveRec(m).I(k).G(x[k - n]).G(ypos[k - n]).end();
}

// Samples the sum at the abscissas of the curve with the smaller last abscissa, interpolating the
// other curve linearly; its first or last segment extends beyond its range. Example: xa[k] = 2
// with xb = {0,2,4} and yb = {0,4,8} stops at j = 1 and adds 4.
void CDSUM(int n, const double* x1, const double* y1, const double* x2, const double* y2,
           double* xo, double* yo) {
  TORVA_ASSERT(n >= 1 && n <= kMaxCurve, "curve longer than the sum buffer");
  const bool first = x1[n - 1] <= x2[n - 1];
  const double* xa = first ? x1 : x2;
  const double* ya = first ? y1 : y2;
  const double* xb = first ? x2 : x1;
  const double* yb = first ? y2 : y1;
  double xs[kMaxCurve], ys[kMaxCurve];
  for (int k = 0; k < n; ++k) {
    int j = 1;
    while (j < n - 1 && xb[j] < xa[k]) ++j;
    const double dx = xb[j] - xb[j - 1];
    // Two equal neighbouring abscissas give no slope: the lower point's ordinate.
    const double add = dx != 0.0 ? yb[j - 1] + (xa[k] - xb[j - 1]) * (yb[j] - yb[j - 1]) / dx
                                 : yb[j - 1];
    xs[k] = xa[k];
    ys[k] = ya[k] + add;
  }
  // Results are buffered in xs and ys first, so xo and yo may be the same arrays as the inputs.
  for (int k = 0; k < n; ++k) {
    xo[k] = xs[k];
    yo[k] = ys[k];
  }
}

}  // namespace torva
