// The results of a converged plate step: displacements, reactions and stresses.
#include "capfe/stresout.h"

#include <algorithm>
#include <vector>

#include "model/model.h"
#include "model/status.h"

namespace torva {

namespace {

void stress_heading(TextFile& f, bool with_point) {
  f.A(" ");
  if (with_point) {
    f.A("G,P.").X(2).A("X-COORD.").X(2).A("Y-COORD.");
  } else {
    f.X(4).X(2).X(8).X(2).X(8);
  }
  f.X(3).A("SIGMA_XX").X(4).A("SIGMA_YY").X(4).A("SIGMA_XY").X(3).A("X-MOMENT").X(4).A("Y-MOMENT");
  f.X(3).A("XY-MOMENT").X(2).A("XZ-S,FORCE").X(2).A("YZ-S,FORCE").nl();
}

void extremes(TextFile& f, const char* title, const double* val, const int* el, const int* kp) {
  f.nl();
  f.X(10).A(title).nl();
  f.nl();
  stress_heading(f, false);
  f.X(10).A("STRESS").X(9);
  for (int c = 0; c < 8; ++c) f.E(val[c], 13, 5);
  f.nl();
  f.X(10).A("ELEM. ").X(9).I(el[0], 6);
  for (int c = 1; c < 8; ++c) f.I(el[c], 12);
  f.nl();
  f.X(10).A("IP    ").X(9).I(kp[0], 6);
  for (int c = 1; c < 8; ++c) f.I(kp[c], 12);
  f.nl();
}

// The largest and smallest of each of the eight stresses over the Gauss points, with the
// label of the element and the point where each was found.
struct Extremes {
  double vmax[8] = {}, vmin[8] = {};
  int emax[8] = {}, emin[8] = {}, kmax[8] = {}, kmin[8] = {};
  // Takes the stresses s of point p of the element labelled lab (`first`: the first point).
  void take(const double s[8], int lab, int p, bool first) {
    for (int c = 0; c < 8; ++c) {
      if (first || s[c] > vmax[c]) {
        vmax[c] = s[c];
        emax[c] = lab;
        kmax[c] = p;
      }
      if (first || s[c] < vmin[c]) {
        vmin[c] = s[c];
        emin[c] = lab;
        kmin[c] = p;
      }
    }
  }
};

// The displacements of element e's nodes: membrane u, v (um) and plate w and its two
// rotations (up), node by node.
void element_displacements(const PlateRun& r, int e, double um[18], double up[27]) {
  for (int k = 1; k <= r.m.NNODE; ++k) {
    const std::size_t b = std::size_t(6 * (r.LNODS(k, e) - 1));
    um[2 * (k - 1)] = r.ASDIS[b];
    um[2 * (k - 1) + 1] = r.ASDIS[b + 1];
    for (int i = 0; i < 3; ++i) up[3 * (k - 1) + i] = r.ASDIS[b + 2 + std::size_t(i)];
  }
}

// The stresses s at Gauss point p of an element of nn nodes from its record's D B products:
// the membrane stresses, then the moments and shear forces per unit width.
void point_stresses(int p, int nn, const double* memdbg, const double* pltdbg, const double um[18],
                    const double up[27], double s[8]) {
  for (int i = 0; i < 3; ++i) {
    double v = 0.0;
    for (int j = 0; j < 2 * nn; ++j) v += memdbg[i + 3 * j + 3 * 18 * (p - 1)] * um[j];
    s[i] = v;
  }
  for (int i = 0; i < 5; ++i) {
    double v = 0.0;
    for (int j = 0; j < 3 * nn; ++j) v += pltdbg[i + 5 * j + 5 * 27 * (p - 1)] * up[j];
    s[3 + i] = v;
  }
}

// Adds the stresses s of the Gauss point at (x, y) of element e to the sums of its nodes,
// by inverse squared distance; a Gauss point on the node itself gives the node its own
// values.
void smooth_to_nodes(PlateRun& r, int e, double x, double y, const double s[8]) {
  for (int k = 1; k <= r.m.NNODE; ++k) {
    const int n = r.LNODS(k, e);
    const std::size_t ni = std::size_t(n - 1);
    const double dx = r.COORD(1, n) - x, dy = r.COORD(2, n) - y;
    const double d2 = dx * dx + dy * dy;
    if (r.STREXACT[ni]) continue;
    if (d2 == 0.0) {
      r.STREXACT[ni] = 1;
      for (int c = 0; c < 8; ++c) r.STRSUM(c + 1, n) = s[c];
      r.STRWT[ni] = 1.0;
      continue;
    }
    const double pw = 1.0 / d2;
    for (int c = 0; c < 8; ++c) r.STRSUM(c + 1, n) += pw * s[c];
    r.STRWT[ni] += pw;
  }
}

// The step's block of the results file (its heading before the first step): every node's
// label, displacements and smoothed stresses.
void results_block(PlateRun& r) {
  const Model& m = r.m;
  TextFile& res = r.FERESULT;
  if (m.KSTEP == 1) {
    res.line("STEP_DATA");
    res.line("14");
    res.line("UX UY UZ ROTX ROTY ROTZ SXX SYY SXY MOM_X MOM_Y MOM_XY SH_XZ SH_YZ");
  }
  res.A("STEP").I(m.KSTEP, 8).nl();
  for (int n = 1; n <= m.NPOIN; ++n) {
    const std::size_t ni = std::size_t(n - 1);
    res.I(r.NODLAB[ni], 5);
    for (int i = 0; i < 6; ++i) res.E(r.ASDIS[6 * ni + std::size_t(i)], 12, 4);
    for (int c = 1; c <= 8; ++c) {
      if (r.STRWT[ni] != 0.0) r.STRSUM(c, n) /= r.STRWT[ni];
      res.E(r.STRSUM(c, n), 12, 4);
    }
    res.nl();
  }
}

// A table of the six values of every node (v, node-major) on the listing: its title, its
// column heading (written by `heading`) and a line per node.
template <class Heading>
void nodal_table(TextFile& f, const char* title, const std::vector<double>& v, int npoin, Heading&& heading) {
  f.A(" ").X(5).A(title).nl();
  f.nl();
  heading();
  for (int n = 1; n <= npoin; ++n) {
    f.I(n, 10);
    for (int i = 0; i < 6; ++i) f.E(v[std::size_t(6 * (n - 1) + i)], 14, 6);
    f.nl();
  }
}

}  // namespace

void REACOUT(PlateRun& r) {
  const Model& m = r.m;
  TextFile& f = r.FELIST;
  f.A("   STEP =").I(m.KSTEP, 5).A("   TIME =").F(m.TCUR, 10, 4).nl();
  f.nl();
  nodal_table(f, "DISPLACEMENTS", r.ASDIS, m.NPOIN, [&] {
    f.A(" ").X(5).A("NODE").X(5).A("X-DISP").X(8).A("Y-DISP").X(7).A("Z-DISP").X(8).A("XZ-ROT.").X(7);
    f.A("YZ-ROT.").X(7).A("Z-ROT").nl();
  });
  f.nl();
  nodal_table(f, "REACTIONS", r.GLOBV, m.NPOIN, [&] {
    f.A(" ").X(5).A("NODE").X(4).A("X-FORCE").X(7).A("Y-FORCE").X(7).A("Z-FORCE").X(6).A("XZ-MOMENT").X(6);
    f.A("YZ-MOMENT").X(5).A("Z-MOMENT").nl();
  });
}

bool STRESOUT(PlateRun& r) {
  const Model& m = r.m;
  TextFile& f = r.FELIST;
  const int nn = m.NNODE, npts = m.NGAUS * m.NGAUS;
  f.nl();
  f.X(10).A("STRESSES").nl();
  f.nl();
  f.nl();
  stress_heading(f, true);
  r.STRSUM.fill(0.0);
  std::fill(r.STRWT.begin(), r.STRWT.end(), 0.0);
  std::fill(r.STREXACT.begin(), r.STREXACT.end(), 0);

  Extremes ext;
  std::vector<double> rec(ELREC_LEN);
  for (int e = 1; e <= m.NELEM; ++e) {
    if (!r.FORT3.read(rec.data(), ELREC_LEN)) {
      r.FELIST.line(" *** ELEMENT SCRATCH FILE CANNOT BE READ");
      r.file_failed(ST_FILEWRITE, r.FORT3);
      return false;
    }
    const double* pltdbg = rec.data();
    const double* memdbg = rec.data() + ELREC_PLT;
    const double* gpxy = rec.data() + ELREC_PLT + ELREC_MEM;
    const int lab = r.ELLAB[std::size_t(e - 1)];
    f.nl();
    f.X(5).A("ELEMENT NO.=").I(lab, 5).nl();
    double um[18], up[27];
    element_displacements(r, e, um, up);
    for (int p = 1; p <= npts; ++p) {
      double s[8];
      point_stresses(p, nn, memdbg, pltdbg, um, up, s);
      const double x = gpxy[2 * (p - 1)], y = gpxy[2 * (p - 1) + 1];
      f.I(p, 5).F(x, 10, 4).F(y, 10, 4);
      for (double v : s) f.E(v, 13, 5);
      f.nl();
      ext.take(s, lab, p, e == 1 && p == 1);
      smooth_to_nodes(r, e, x, y, s);
    }
  }
  extremes(f, "MAXIMUM STRESSES", ext.vmax, ext.emax, ext.kmax);
  extremes(f, "MINIMUM STRESSES", ext.vmin, ext.emin, ext.kmin);
  results_block(r);
  return true;
}

}  // namespace torva
