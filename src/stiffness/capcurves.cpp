// Load-displacement and flexibility tables of a degree-of-freedom point.
#include "stiffness/capcurves.h"

#include "io/writers.h"
#include "stiffness/estrec.h"

namespace torva {

namespace {

void no_convergence(TextFile& f, int n) {
  f.X(5).I(-n, 5).X(5).A("NO CONVERGENCE ON PILE CAP").nl();
}

// A record file that ends early (an analysis left no records for a level): the levels from
// k on are named instead of being printed from misread records.
void short_file(TextFile& f, int k) {
  f.X(5).A("** WARNING **  ").A("ESTIMATION RECORDS MISSING FROM LEVEL").I(k, 5).nl();
}

// The unit labels of the tables: length, force, radian, the slash of a ratio and the dash
// of a product.
struct Units {
  std::string_view l2, f3, rad, sl, da;
};

// The heading of the load-displacement table of freedom d on the results report: the
// load's label line and the displacements' (3-D), or one line of both (2-D).
void load_displacement_heading(TextFile& r, const Units& u, bool two, int d) {
  r.nl();
  if (!two) {
    if (d <= 3) r.X(5).A("    N").X(5).A("FORCE,").A(u.f3).X(1).nl();
    else r.X(5).A("    N").X(2).A("MOMENT,").A(u.l2).A(u.da).A(u.f3).nl();
    r.X(5).A("     ").X(5).A("DISP X,").A(u.l2).X(1).X(5).A("DISP Y,").A(u.l2).X(1);
    r.X(5).A("DISP Z,").A(u.l2).X(1).X(5).A("ROT X,").A(u.rad).X(1).X(5).A("ROT Y,").A(u.rad).X(1);
    r.X(5).A("ROT Z,").A(u.rad).nl();
  } else {
    if (d <= 2) r.X(5).A("    N").X(7).A("FORCE,").A(u.f3);
    else r.X(5).A("    N").X(5).A("MOMENT,").A(u.l2).A(u.da).A(u.f3).X(3);
    r.X(d <= 2 ? 5 : 0).A("VERT. DISP,").A(u.l2).X(4).A("HOR. DISP Y,").A(u.l2).X(4).A("ROTATION Z,").A(u.rad).nl();
  }
}

// The two lines of level N of the load-displacement table: the load P in the freedom, then
// the cap displacements U (ndof of them).
void load_displacement_rows(TextFile& r, bool two, int N, double P, const double* U, int ndof) {
  if (!two) {
    r.X(5);
    WRTINT(r, 5, N);
    WRTREAL(r, 15, 5, P);
    ENDLINE(r);
    WRTBLANK(r, 10);
    for (int j = 0; j < ndof; ++j) WRTREAL(r, 15, 5, U[j]);
    ENDLINE(r);
  } else {
    r.X(5).I(N, 5).X(7);
    WRTREAL(r, 14, 5, P);
    ENDLINE(r);
    WRTBLANK(r, 10);
    for (int j = 0; j < ndof; ++j) {
      WRTREAL(r, 14, 5, U[j]);
      WRTBLANK(r, 4);
    }
    ENDLINE(r);
  }
}

// The numeric line of level N on the plot data: the load P, the displacement of freedom d
// and all ndof displacements U (N negative for a level without a solution).
void plot_line(TextFile& p, int N, double P, const double* U, int d, int ndof) {
  p.X(5).I(N, 5).X(4);
  WRTREAL(p, 18, 8, P);
  WRTBLANK(p, 4);
  WRTREAL(p, 18, 8, d >= 1 && d <= ndof ? U[d - 1] : 0.0);
  WRTBLANK(p, 4);
  for (int j = 0; j < ndof; ++j) {
    WRTREAL(p, 18, 8, U[j]);
    WRTBLANK(p, 4);
  }
  ENDLINE(p);
}

// The first pass over the point's n record pairs: each level's rows of the load-
// displacement table on the results report (with the note of a state out of balance, or
// the line of a level without a solution) and its line on the plot data.
void load_displacement_table(Model& m, EstrecReader& rd, int n, bool two, int d, int ndof) {
  TextFile& r = m.REPORT;
  double v[7];
  for (int k = 1; k <= n; ++k) {
    int N = 0;
    if (!rd.next(N, v, 1 + ndof)) {
      short_file(r, k);
      break;
    }
    const double P = v[0];
    const double* U = v + 1;
    if (N > 0) {
      load_displacement_rows(r, two, N, P, U, ndof);
      if (N <= MAXNV && d >= 1 && d <= 6 && m.LEVELOUT(d, N) == 1)
        r.X(10).A("** STATE OUT OF BALANCE: IT DOES NOT CARRY THIS LOAD **").nl();
    } else {
      no_convergence(r, N);
    }
    plot_line(m.PLOTDATA, N, P, U, d, ndof);
    double skip[7];
    int nb = 0;
    if (!rd.next(nb, skip, ndof)) {
      short_file(r, k);
      break;
    }
  }
}

// The heading of the flexibility table of freedom d on f: the coefficients' label line
// (`wide` the 3-D layout of the results report) and their units' line.
void flexibility_heading(TextFile& f, const Units& u, bool two, bool wide, int d, int ndof) {
  f.nl();
  if (wide) {
    f.X(5).A("    N");
    for (int j = 1; j <= ndof; ++j) f.X(9).A("S").I(j, 1).I(d, 1).X(3);
  } else {
    f.X(5).A("    N").X(2);
    for (int j = 1; j <= ndof; ++j) f.X(7).A("S").I(j, 1).I(d, 1).X(5);
  }
  f.nl();
  if (!two && d <= 3) {
    f.X(9);
    for (int j = 1; j <= 3; ++j) f.X(7).A(u.l2).A(u.sl).A(u.f3).X(2);
    for (int j = 4; j <= 6; ++j) {
      f.X(6).A(u.rad).A(u.sl).A(u.f3);
      if (j < 6) f.X(2);
    }
  } else if (!two) {
    f.X(9);
    for (int j = 1; j <= 3; ++j) f.X(5).A(u.l2).A(u.sl).A(u.l2).A(u.da).A(u.f3).X(1);
    for (int j = 4; j <= 6; ++j) f.X(5).A(u.rad).A(u.sl).A(u.l2).A(u.da).A(u.f3);
  } else if (d <= 2) {
    f.X(13);
    f.X(5).A(u.l2).A(u.sl).A(u.f3).X(7);
    f.X(5).A(u.l2).A(u.sl).A(u.f3).X(7);
    f.X(4).A(u.rad).A(u.sl).A(u.f3).X(7);
  } else {
    f.X(17);
    f.A(u.l2).A(u.sl).A(u.l2).A(u.da).A(u.f3).X(9);
    f.A(u.l2).A(u.sl).A(u.l2).A(u.da).A(u.f3).X(9);
    f.A(u.rad).A(u.sl).A(u.l2).A(u.da).A(u.f3).X(8);
  }
  f.nl();
}

// The row of level N of the flexibility table: the ndof coefficients S.
void flexibility_row(TextFile& f, bool two, int N, const double* S, int ndof) {
  if (!two) {
    f.X(5);
    WRTINT(f, 5, N);
    for (int j = 0; j < ndof; ++j) WRTREAL(f, 15, 5, S[j]);
    ENDLINE(f);
  } else {
    f.X(5).I(N, 5).X(7);
    for (int j = 0; j < ndof; ++j) {
      WRTREAL(f, 14, 5, S[j]);
      WRTBLANK(f, 4);
    }
    ENDLINE(f);
  }
}

// The second pass over the point's n record pairs: each level's row of the flexibility
// table (or the line of a level without a solution) on the results report and the summary.
void flexibility_table(Model& m, EstrecReader& rd, int n, bool two, int ndof) {
  double v[7];
  for (int k = 1; k <= n; ++k) {
    int N = 0, Na = 0;
    double S[6];
    if (!rd.next(Na, v, 1 + ndof) || !rd.next(N, S, ndof)) {
      for (TextFile* f : {&m.REPORT, &m.SUMMARY}) short_file(*f, k);
      break;
    }
    for (TextFile* f : {&m.REPORT, &m.SUMMARY}) {
      if (N <= 0) no_convergence(*f, N);
      else flexibility_row(*f, two, N, S, ndof);
    }
  }
}

}  // namespace

void CAPCURVES(Model& m, int mode, int point, int n, int ndim, int ndof, int& iopen) {
  if (mode != 2) return;
  const int d = point;
  const bool two = ndim == 2;
  const Units u{m.ULEN2.view(), m.UFOR3.view(), m.URAD.view(), m.USLASH.view(), m.UDASH.view()};
  m.ESTREC2.close();
  iopen = 0;
  EstrecReader rd;
  rd.open(m.fname(R_ESTREC2));
  iopen = 1;
  load_displacement_heading(m.REPORT, u, two, d);
  load_displacement_table(m, rd, n, two, d, ndof);
  rd.close();
  iopen = 0;

  for (TextFile* f : {&m.REPORT, &m.SUMMARY}) flexibility_heading(*f, u, two, !two && f == &m.REPORT, d, ndof);
  rd.open(m.fname(R_ESTREC2));
  iopen = 1;
  flexibility_table(m, rd, n, two, ndof);
  rd.close();
  iopen = 0;
}

}  // namespace torva
