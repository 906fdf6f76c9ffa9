// Secant springs of a pile row from its user p-y curves.
#include "pile/pysecant.h"

#include <cmath>

#include "model/messages.h"
#include "pile/istate.h"
#include "pile/node.h"
#include "soil_py/pycurve.h"

namespace torva {

void PYSECANT(Model& m, int g, const NodeVec& y, NodeVec& Es, const NodeVec& s1,
              const NodeVec& s2, NodeVec& F, NodeVec& p, double capuh,
              RowFactors rf) {
  const int u = std::abs(m.PYSETG(g));
  const int ms = m.PMODTAB(g);
  const auto [t, n, N, layout_h] = pile_layout(m, g);
  const double h = layout_h;  // named, so the node lambda can capture it
  const int nc = m.NCRVPY(u);
  const bool modf = m.IPYMOD == 1 && ms > 0;
  const bool movement = m.NSMPT > 0;
  const double tol = m.TOLDEP;
  // A y-multiplier of zero (or below) scales no deflection; it counts as 1.
  const double ymult = rf.y > 0.0 ? rf.y : 1.0;
  const double pmult = rf.p;

  if (m.IPYOUT == 0 || m.IPYOUT == 1) m.GSDEPTH(g) = m.FREELEN(g) + m.HEADDEP(g);

  int c = 2;
  // One node: false when the curves end above it (message and state already set).
  auto node = [&](int mm, bool cap_pass) -> bool {
    const double d = (mm - 4) * h;
    double x = m.HEADDEP(g) + d;
    double pf = 1.0, yf = 1.0;
    if (modf) {
      int set;
      PYMODFAC(m, g, set, d, pf, yf);
    }
    if (x < 0.0) {
      if (!cap_pass) {
        Es(mm) = 0.0;
        F(mm) = 0.0;
        p(mm) = 0.0;
      }
      return true;
    }
    if (cap_pass) x = 0.99 * m.HEADDEP(g);

    int cl, cu;
    if (nc == 1) {
      // A set of one curve applies that curve at every depth.
      cl = cu = 1;
    } else {
      // The node coordinate is a product of rounded values: a node within the position
      // tolerance of a curve depth lies on that curve (the tip on a last curve there).
      while (c <= nc && m.PYDEP(u, c) < x - tol) ++c;
      if (c > nc || nc < 1) {
        emit(m, TO_REPORT, "");
        emit(m, TO_REPORT, "");
        emit(m, TO_REPORT, "  -  P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE");
        raise_istate(m, 1);
        return false;
      }
      cu = c;
      cl = std::abs(x - m.PYDEP(u, c)) <= tol ? c : c - 1;
    }

    double D = 0.0, yr = std::abs(y(mm));
    if (movement) {
      D = std::sqrt(s1(mm) * s1(mm) + s2(mm) * s2(mm));
      yr = std::abs(y(mm) - D);
    }
    if (cap_pass) yr = capuh;
    if (yr < m.SMALL) yr = m.SMALL;

    // The curves are stretched along y by the y-multiplier and the y-factor: a node at yr
    // carries PMULT x pf x curve(yr / (YMULT x yf)). The embedded cap's pass reads them at
    // the cap's movement itself (its resistance is the unfactored curves').
    const double yc = cap_pass ? yr : yr / (modf ? ymult * yf : ymult);
    const double pcu = user_curve_p(m, u, cu, yc);
    const double pcl = cl == cu ? pcu : user_curve_p(m, u, cl, yc);
    double scale = pmult / yr;
    if (modf) scale *= pf;
    const double esu = scale * pcu, esl = scale * pcl;
    double es = esu, pcap = pcu;
    const double r = cl != cu ? (m.PYDEP(u, cu) - x) / (m.PYDEP(u, cu) - m.PYDEP(u, cl)) : 0.0;
    if (cl != cu) {
      es = user_curve_at_depth(esu, esl, r);
      pcap = user_curve_at_depth(pcu, pcl, r);
    }
    if (cap_pass) {
      m.PCAPP(g) = pcap;
      return true;
    }
    Es(mm) = es;
    if (m.IPYOUT == 0 && movement) F(mm) = es * D;
    // The reaction the spring carries: the curve interpolated between the two depths.
    p(mm) = (y(mm) > D ? -es : es) * yr;
    if (py_most_out && yr >= py_linear_step(m))
      (*py_most_out)(mm - 3) = (modf ? pmult * pf : pmult) * user_curve_most(m, u, cl, cu, r, yc, pcu, pcl);
    return true;
  };

  if (passive_block(m))
    for (int mm = 4; mm <= 5; ++mm)
      if (!node(mm, true)) return;
  for (int mm = 4; mm <= N; ++mm)
    if (!node(mm, false)) return;
}

}  // namespace torva
