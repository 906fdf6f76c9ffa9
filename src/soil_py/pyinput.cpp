// User-defined p-y curves: at each node the curves of the row's set that bracket the node
// depth, each read at the node's deflection, interpolated linearly in depth.
#include "soil_py/pyframe.h"

namespace torva {
namespace {

void short_set(Model& m, int& status) {
  const unsigned to = TO_ECHO | TO_REPORT | TO_RUNLOG;
  emit(m, to, "");
  emit(m, to, "");
  emit(m, to, "     P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE");
  status = ST_INPUTCHECK;
}

// Curve c at y, its segment searched from point k on (k >= 2): every point before k lies below
// y. On return k is where the search stopped, so that a following deflection no smaller than
// y can start from it (a walk up the deflections reads the curve in a single pass).
double user_curve_p_from(const Model& m, int s, int c, double y, int& k) {
  const int np = std::min(m.NPTPY(s, c), MAXPYPT);
  if (np < 1) return 0.0;
  const double y1 = m.PYY(s, c, 1);
  if (y < y1 && y1 > 0.0) return y > 0.0 ? m.PYP(s, c, 1) * (y / y1) : 0.0;
  for (; k <= np; ++k) {
    const double yk = m.PYY(s, c, k);
    if (yk >= y) {
      const double y0 = m.PYY(s, c, k - 1);
      if (yk == y || yk - y0 <= 0.0) return m.PYP(s, c, k);
      return m.PYP(s, c, k - 1) + (y - y0) * (m.PYP(s, c, k) - m.PYP(s, c, k - 1)) / (yk - y0);
    }
  }
  return m.PYP(s, c, np);
}

}  // namespace

double user_curve_p(const Model& m, int s, int c, double y) {
  int k = 2;
  return user_curve_p_from(m, s, c, y, k);
}

void mark_rising_user_curves(Model& m) {
  for (int s = 1; s <= m.NPYSET; ++s)
    for (int c = 1; c <= m.NCRVPY(s); ++c) {
      const int np = std::min(m.NPTPY(s, c), MAXPYPT);
      double y = 0.0, p = 0.0;
      int k = 1;
      for (; k <= np && m.PYY(s, c, k) >= y && m.PYP(s, c, k) >= p; ++k) {
        y = m.PYY(s, c, k);
        p = m.PYP(s, c, k);
      }
      m.PYRISE(s, c) = k > np ? 1 : 0;
    }
}

double user_curve_most(const Model& m, int s, int cl, int cu, double w, double y, double pcu, double pcl) {
  double most = cl != cu ? user_curve_at_depth(pcu, pcl, w) : pcu;
  if (m.PYRISE(s, cu) && m.PYRISE(s, cl) && w >= 0.0 && w <= 1.0) return most;
  for (const int c : {cu, cl}) {
    if (c == cl && cl == cu) break;
    // The other curve read at c's points, walking up them (from its start again where c's
    // points step back).
    const int o = c == cu ? cl : cu;
    int ko = 2;
    double last = 0.0;
    const int np = std::min(m.NPTPY(s, c), MAXPYPT);
    for (int k = 1; k <= np && m.PYY(s, c, k) < y; ++k) {
      const double v = m.PYY(s, c, k);
      if (v < 0.0) continue;
      if (v < last) ko = 2;
      last = v;
      const double pc = m.PYP(s, c, k);
      double at = pc;
      if (cl != cu) {
        const double po = user_curve_p_from(m, s, o, v, ko);
        at = c == cu ? user_curve_at_depth(pc, po, w) : user_curve_at_depth(po, pc, w);
      }
      most = std::max(most, at);
    }
  }
  return most;
}

void PYINPUT(Model& m, int t, int L, int& status, int g, RowFactors rf, const NodeArr& y, NodeArr& Es,
             const NodeArr& smy, const NodeArr& smz, NodeArr& psm, NodeArr& p) {
  // The user curves are neither printed nor plotted.
  if (m.IPYPRT != 0) return;
  SETGSDEPTH(m, g);
  const int s = std::abs(m.PYSETG(g));
  const int nc = (s >= 1 && s <= MAXPYSET) ? std::min(m.NCRVPY(s), MAXPYCRV) : 0;
  // A node that no curve of the set reaches has no spring: the run stops rather than
  // completing without it. A set of one curve serves every depth.
  if (nc < 1) {
    short_set(m, status);
    return;
  }
  const int n1 = m.NODE1(g, L), n2 = m.NODE2(g, L);
  const bool modset = m.IPYMOD == 1 && m.PMODTAB(g) >= 1;
  const bool moving = m.IPYOUT == 0 && m.NSMPT > 0;
  const double seg = t >= 1 ? m.SEGLEN(t) : 0.0;
  int I = 2;
  double acc = 0.0;
  for (int pass = 1; pass <= 2; ++pass) {
    if (pass == 1 && (!passive_block(m) || n1 != 1)) continue;
    const int nb = pass == 1 ? 1 : n1, ne = pass == 1 ? 1 : n2;
    for (int n = nb; n <= ne; ++n) {
      // The embedded-cap pass reads the curves just above the head at the head's deflection.
      const double d = pass == 1 ? 0.99 * m.HEADDEP(g) : m.DEPN(g, n);
      const double msm = moving ? std::sqrt(smy(n) * smy(n) + smz(n) * smz(n)) : 0.0;
      const double Q = std::max(moving ? std::abs(y(n) - msm) : std::abs(y(n)), m.SMALL);
      double pf = 1.0, yf = 1.0;
      if (m.IPYMOD == 1) {
        int set;
        PYMODFAC(m, g, set, d, pf, yf);
      }
      int j = 1, k = 1;
      if (nc >= 2) {
        // A node within the position tolerance of a curve depth lies on that curve.
        while (I <= nc && m.PYDEP(s, I) < d - m.TOLDEP) ++I;
        if (I > nc) {
          short_set(m, status);
          return;
        }
        k = I;
        j = std::abs(m.PYDEP(s, I) - d) <= m.TOLDEP ? I : I - 1;
      }
      // The curves are stretched along y by the y-multiplier and the y-factor: a node at Q
      // carries PMULT x pf x curve(Q / (YMULT x yf)). The embedded cap's pass reads them at
      // the head's deflection itself (its resistance is the unfactored curve's).
      const double Qc = pass == 1 ? Q : Q / (rf.y * (modset ? yf : 1.0));
      const double fac = rf.p / Q * (modset ? pf : 1.0);
      const int npj = std::max(1, std::min(m.NPTPY(s, j), MAXPYPT));
      const int npk = std::max(1, std::min(m.NPTPY(s, k), MAXPYPT));
      const double pj = user_curve_p(m, s, j, Qc), pk = user_curve_p(m, s, k, Qc);
      const double puj = m.PYP(s, j, npj), puk = m.PYP(s, k, npk);
      double pc = pk, pu = puk;
      if (j != k) {
        const double w = (m.PYDEP(s, k) - d) / (m.PYDEP(s, k) - m.PYDEP(s, j));
        pc = user_curve_at_depth(pk, pj, w);
        pu = user_curve_at_depth(puk, puj, w);
      }
      if (pass == 1) {
        m.PCAPP(g) = pc;
        continue;
      }
      if (py_most_out && Q >= py_linear_step(m)) {
        const double w = j != k ? (m.PYDEP(s, k) - d) / (m.PYDEP(s, k) - m.PYDEP(s, j)) : 0.0;
        (*py_most_out)(n) = rf.p * (modset ? pf : 1.0) * user_curve_most(m, s, j, k, w, Qc, pk, pj);
      }
      Es(n) = pc * fac;
      p(n) = (y(n) <= msm ? 1.0 : -1.0) * rf.p * (modset ? pf : 1.0) * pc;
      if (moving) psm(n) = Es(n) * msm;
      acc += seg * pu;
      m.PUSUM(g, L) = acc;
    }
  }
}

}  // namespace torva
