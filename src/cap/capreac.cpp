// Soil reaction of an embedded cap modelled as a rigid pseudo-pile on p-y springs.
#include "cap/capreac.h"

#include <cmath>
#include <string>

#include "cap/rowsums.h"
#include "io/fmt.h"
#include "model/messages.h"
#include "pile/loads.h"
#include "pile/node.h"
#include "pile/pilestif.h"
#include "pile/ptrans.h"
#include "soil/nosoil.h"
#include "soil_py/pycurve.h"
#include "soil_py/smove.h"

namespace torva {

namespace {

// Node depths and layer node ranges of the pseudo pile, by the rule of the pile rows: a
// layer begins at the first node at or below its top (one layer per node at most); the
// layer after the last one begun holds only the last node. False when a node lies below
// the deepest layer.
bool cap_layout(Model& m, int g, int n, double h) {
  const int nl = m.NLAYER;
  for (int L = 1; L <= nl; ++L) m.NODE1(g, L) = m.NODE2(g, L) = 0;
  m.CAPXTOP = m.CORX(g);
  m.DEPN(g, 1) = m.DEPAX(g, 1) = m.CORX(g);
  const bool springs = py_from_soil(m, g);  // a user p-y set: depths only (the cap has none)
  const double bottom = nl >= 1 ? m.LBOT(nl) : -HUGE_VAL;  // no layers: refused before
  int L = 1;
  for (int k = 1; k <= n + 1; ++k) {
    if (k >= 2) m.DEPN(g, k) = m.DEPAX(g, k) = m.DEPN(g, k - 1) + h;
    if (!springs) continue;
    if (k >= 2 && m.DEPN(g, k) > bottom) return false;
    if (L <= nl && m.LTOP(L) <= m.DEPN(g, k)) m.NODE1(g, L++) = k;
  }
  if (!springs) return true;
  if (L <= nl) m.NODE1(g, L) = n + 1;
  for (int j = 1; j <= nl; ++j)
    m.NODE2(g, j) = m.LBOT(j) >= m.DEPN(g, n + 1) ? n + 1 : (j < nl ? m.NODE1(g, j + 1) - 1 : 0);
  if (nl >= 1) m.NODE2(g, nl) = n + 1;
  return true;
}

// A trace record of the cap's springs on the results report: a label and two values.
void trace2(Model& m, const char* label, double a, double b) {
  std::string l = " ";
  l += label;
  put_E(l, a, 24, 15);
  put_E(l, b, 24, 15);
  emit(m, TO_REPORT, l);
}

}  // namespace

void CAPREAC(Model& m, const CapIterationState& cs, Vec6& R, const Vec6& U, int& status) {
  R.fill(0.0);
  Mat6 Ht, H, Qt, Q;
  PTRANS(m, m.NROW + 1, Ht, H, Qt, Q);
  Vec6 u, f;
  MATVEC6(u, H, U);
  int st = 0;
  CAPPILE(m, cs, f, u, st);
  if (st != 0) {
    if (status == 0) status = st;
    return;
  }
  MATVEC6(R, Ht, f);
}

void CAPPILE(Model& m, const CapIterationState& cs, Vec6& f, const Vec6& u, int& status) {
  f.fill(0.0);
  const int g = m.NROW + 1;
  Mat6 Ht, H, Qt, Q;
  PTRANS(m, g, Ht, H, Qt, Q);
  Vec6 v;
  MATVEC6(v, Q, u);
  const int n = m.NCAPINC;
  if (n < 1 || n + 2 > MAXNODE) {  // refused at input; never index past the node tables
    status = ST_INTERNAL;
    return;
  }
  const double h = m.CAPTHKP / n;
  if (py_from_soil(m, g) && m.NLAYER < 1) {  // soil springs without soil
    NOSOILMSG(m, g, NEED_PY);
    status = ST_NOSOIL;
    return;
  }
  if (!cap_layout(m, g, n, h)) {
    PILEDEEPMSG(m, m.CAPTHKP);
    status = ST_PILEDEEP;
    return;
  }
  double Ry = 0.0, Rz = 0.0, Mz = 0.0, My = 0.0;
  CAPLAT(m, cs, v(2), v(6), v(3), v(5), Ry, Rz, Mz, My, status);
  if (status != 0) return;
  Vec6 fl;
  const double np = m.NPILE(g);
  fl(1) = 0.0;
  fl(2) = np * Ry;
  fl(3) = np * Rz;
  fl(4) = 0.0;
  fl(5) = np * My;
  fl(6) = np * Mz;
  MATVEC6(f, Qt, fl);
}

void CAPLAT(Model& m, const CapIterationState& cs, double y, double thz, double z, double thy, double& Ry, double& Rz,
            double& Mz, double& My, int& status) {
  Ry = Rz = Mz = My = 0.0;
  const int g = m.NROW + 1;
  const int N = m.NCAPINC;
  const double h = m.CAPTHKP / N;
  NodeArr yn, zn, r, Es, zero, psm, p;
  for (int n = 1; n <= N + 1; ++n) {
    yn(n) = y + (n - 1) * h * thz;
    zn(n) = z - (n - 1) * h * thy;
    if (m.NSMPT > 0) {
      // The springs act on the cap's movement relative to the soil at the node's depth.
      double sy = 0.0, sz = 0.0, ly = 0.0, lz = 0.0;
      SMOVEAT(m, m.DEPN(g, n), cs.tcursm, sy, sz);
      GLOBAL2LOCAL(m.ALPHA(g), m.BETA(g), m.THETA(g), sy, sz, ly, lz);
      yn(n) -= ly;
      zn(n) -= lz;
    }
    r(n) = std::sqrt(zn(n) * zn(n) + yn(n) * yn(n));
    Es(n) = zero(n) = psm(n) = p(n) = 0.0;
  }
  if (py_from_soil(m, g)) {  // the layers' springs, as for a pile row without a user set
    int st = 0;
    PYCURVE(m, m.PTYPE(g), st, g, cs.factors(g), r, Es, zero, zero, psm, p);
    if (st != 0) {
      status = st;
      return;
    }
  }
  // The trace of the springs goes through emit: a cap iteration keeps the lines of the
  // state it accepts and drops those of its trial states.
  emit(m, TO_REPORT, "");
  emit(m, TO_REPORT, " REACTIONS CAP");
  double FY = 0.0, FZ = 0.0, MA = 0.0, MB = 0.0, lever = 0.0;
  for (int n = 1; n <= N + 1; ++n) {
    const double py = Es(n) * yn(n), pz = Es(n) * zn(n);
    std::string l;
    put_I(l, n + 3, 12);
    put_E(l, Es(n), 24, 15);
    put_E(l, h, 24, 15);
    emit(m, TO_REPORT, l);
    trace2(m, "DISP  ", yn(n), zn(n));
    trace2(m, "RES   ", py, pz);
    trace2(m, "FORCE ", FY, FZ);
    trace2(m, "MOMENT", MA, MB);
    // Trapezoidal weights; the end nodes' halves act at a quarter segment from the ends.
    const bool end = n == 1 || n == N + 1;
    const double w = end ? 0.5 * h : h;
    double x;
    if (n == 1) {
      x = 0.25 * h;
    } else if (n == N + 1) {
      x = lever + 0.75 * h;
    } else {
      lever += h;
      x = lever;
    }
    FY += w * py;
    FZ += w * pz;
    MA += w * py * x;
    MB -= w * pz * x;
  }
  trace2(m, "FORCE ", FY, FZ);
  trace2(m, "MOMENT", MA, MB);
  Ry = -FY;
  Rz = -FZ;
  Mz = -MA;
  My = -MB;
}

void STIFFCD(Model& m, const CapIterationState& cs, Mat6& K, const Vec6& U0, int& status) {
  // The cap's springs do not depend on the pile rows: no row sum is needed for them.
  difference_quotients<6>(U0, 3, difference_steps(m), CentralDifferences{}, [&](Vec6& R, const Vec6& U) {
    CAPREAC(m, cs, R, U, status);
    return true;
  }, K);
}

}  // namespace torva
