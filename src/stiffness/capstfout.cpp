// The stiffness and flexibility tables of an estimation's load levels.
#include "stiffness/capstfout.h"

#include <string>

#include "io/writers.h"
#include "pile/matinv.h"
#include "stiffness/estrec.h"

namespace torva {

namespace {

void table(TextFile& f, const double* A, int ndof, int idiag, int row) {
  auto K = [&](int i, int j) { return A[(i - 1) + 6 * (j - 1)]; };
  const bool two = ndof == 3;
  if (idiag == 1) {
    if (row == 0) {
      if (!two) {
        f.X(7);
        for (int i = 1; i <= ndof; ++i) f.X(9).A("K").I(i, 1).I(i, 1).X(3);
      } else {
        f.X(13);
        for (int i = 1; i <= ndof; ++i) f.X(7).A("K").I(i, 1).I(i, 1).X(8);
      }
      f.nl();
      return;
    }
    if (!two) {
      WRTBLANK(f, 7);
      for (int i = 1; i <= ndof; ++i) WRTREAL(f, 15, 5, K(i, i));
    } else {
      WRTBLANK(f, 24);
      for (int i = 1; i <= ndof; ++i) {
        WRTREAL(f, 14, 5, K(i, i));
        WRTBLANK(f, 4);
      }
    }
    ENDLINE(f);
    return;
  }
  if (row == 0) {
    if (!two) {
      f.X(2).A("  DOF");
      for (int c = 1; c <= ndof; ++c) f.I(c, 11).X(4);
    } else {
      f.X(5).A(" DOF ").X(4);
      for (int c = 1; c <= ndof; ++c) f.I(c, 9).X(9);
    }
    f.nl();
    return;
  }
  if (!two) {
    WRTBLANK(f, 2);
    WRTINT(f, 5, row);
    for (int c = 1; c <= ndof; ++c) WRTREAL(f, 15, 5, K(row, c));
  } else {
    f.X(5).I(row, 5).X(4);
    for (int c = 1; c <= ndof; ++c) {
      WRTREAL(f, 14, 5, K(row, c));
      WRTBLANK(f, 4);
    }
  }
  ENDLINE(f);
}

// The flexibility matrix of level k (of n) from the estimation records, by columns in A (6 x 6):
// the diagonal alone when idiag is 1. Components whose unit value marks them as not
// estimated are counted and named in labels. False when the records end before the matrix
// is complete.
bool read_flexibility(Model& m, int k, int n, int ndof, int idiag, double A[36],
                      std::string& labels, int& count) {
  EstrecReader rd;
  rd.open(m.fname(R_ESTREC1));
  bool complete = true;
  for (int i = 1; i <= ndof && complete; ++i) {
    double R[6] = {0, 0, 0, 0, 0, 0}, skip[6];
    int num = 0;
    for (int r = 1; r <= n; ++r) {
      if (!rd.next(num, r == k ? R : skip, ndof)) {
        complete = false;
        break;
      }
    }
    if (!complete) break;
    if (R[i - 1] == 1.0) {
      ++count;
      if (!labels.empty()) labels += ", ";
      labels += "K";
      labels += char('0' + i);
      labels += char('0' + i);
    }
    for (int r = 1; r <= ndof; ++r) A[(r - 1) + 6 * (i - 1)] = 0.0;
    if (idiag == 1) A[(i - 1) + 6 * (i - 1)] = R[i - 1];
    else
      for (int r = 1; r <= ndof; ++r) A[(r - 1) + 6 * (i - 1)] = R[r - 1];
  }
  rd.close();
  return complete;
}

// The warning that the records of a level are incomplete, so that no table is built.
void warn_incomplete(Model& m) {
  for (TextFile* f : {&m.SUMMARY, &m.REPORT, &m.RUNLOG}) {
    f->nl().X(5).A("** WARNING **  ").A("ESTIMATION RECORDS ARE INCOMPLETE,").nl();
    f->X(5).A("               ").A("NO STIFFNESS TABLE CAN BE FORMED").nl();
  }
}

// The warning that a level's flexibility matrix is singular and has no stiffness table.
void warn_singular(Model& m) {
  for (TextFile* f : {&m.SUMMARY, &m.REPORT}) {
    f->nl().X(5).A("** WARNING **  ").A("FLEXIBILITY MATRIX IS SINGULAR,").nl();
    f->X(5).A("               ").A("NO STIFFNESS TABLE FOR THIS LEVEL").nl();
  }
}

// The stiffness table of a level on the report and the summary: its diagonal, or the full
// matrix row by row.
void print_stiffness(Model& m, const double A[36], int ndof, int idiag) {
  if (idiag == 1) {
    for (TextFile* f : {&m.REPORT, &m.SUMMARY}) {
      table(*f, A, ndof, 1, 0);
      table(*f, A, ndof, 1, 1);
    }
  } else {
    for (TextFile* f : {&m.REPORT, &m.SUMMARY}) table(*f, A, ndof, 0, 0);
    for (int r = 1; r <= ndof; ++r)
      for (TextFile* f : {&m.REPORT, &m.SUMMARY}) table(*f, A, ndof, 0, r);
  }
}

// The warning naming the degrees of freedom whose state at level k did not balance its load.
void warn_unbalanced(Model& m, int k, int ndof) {
  std::string off;
  for (int i = 1; i <= ndof; ++i)
    if (k <= MAXNV && m.LEVELOUT(i, k) == 1) {
      if (!off.empty()) off += ", ";
      off += char('0' + i);
    }
  if (!off.empty())
    for (TextFile* f : {&m.SUMMARY, &m.REPORT}) {
      f->nl().X(5).A("** WARNING **  ").A("THE STATES OF DOF ").A(off).A(" AT THIS LEVEL DO NOT BALANCE").nl();
      f->X(5).A("               ").A("THEIR LOADS: THIS TABLE IS NOT THE FOUNDATION'S").nl();
    }
}

// The warning naming the components not estimated (printed with the value 1.0).
void warn_not_estimated(Model& m, int count, const std::string& labels) {
  if (count > 0) {
    for (TextFile* f : {&m.SUMMARY, &m.REPORT}) {
      f->nl();
      f->X(5).A("WARNING : STIFFNESS VALUES FOR COMPONENT(S): ").A(labels).A("  ").nl();
      f->X(5).A("WERE NOT ESTIMATED SINCE THERE WAS ").A("NO CONVERGENCE ON PILE CAP ");
      f->A("OR APPLIED FORCE AT CAP IS ZERO").nl();
      f->X(5).A("VALUE OF 1.0 IS PRINTED FOR THE STIFFNESS(ES)").nl();
      f->nl();
    }
  }
}

// The stiffness of a level on the plot-data file: the diagonal, then the matrix row by row.
void plot_stiffness(Model& m, const double A[36], int ndof) {
  TextFile& p = m.PLOTDATA;
  WRTBLANK(p, 14);
  for (int i = 1; i <= ndof; ++i) {
    WRTREAL(p, 18, 8, A[(i - 1) + 6 * (i - 1)]);
    WRTBLANK(p, 4);
  }
  ENDLINE(p);
  for (int r = 1; r <= ndof; ++r) {
    p.X(5).I(r, 5).X(4);
    for (int c = 1; c <= ndof; ++c) {
      WRTREAL(p, 18, 8, A[(r - 1) + 6 * (c - 1)]);
      WRTBLANK(p, 4);
    }
    ENDLINE(p);
  }
}

}  // namespace

void CAPSTFOUT(Model& m, int itab, int idiag, int n, int ndof, int ld, const Arr1<double, MAXNV>& lev) {
  (void)ld;
  if (itab != 1) return;
  for (TextFile* f : {&m.REPORT, &m.SUMMARY}) f->nl().nl().X(5).A("* PILE CAP STIFFNESS ESTIMATION *").nl();
  for (TextFile* f : {&m.PLOTDATA, &m.RUNLOG}) f->X(5).A("* PILE CAP STIFFNESS ESTIMATION *").nl();
  m.RUNLOG.flush();
  m.ESTREC1.close();
  if (n <= 0) return;
  for (int k = 1; k <= n; ++k) {
    double A[36] = {};
    std::string labels;
    int count = 0;
    const bool complete = read_flexibility(m, k, n, ndof, idiag, A, labels, count);
    for (TextFile* f : {&m.REPORT, &m.SUMMARY}) f->nl();
    for (TextFile* f : {&m.REPORT, &m.SUMMARY, &m.PLOTDATA})
      f->X(4).A("   N:").I(k, 5).A("  FACTOR :").F(lev(k), 10, 4).nl();
    if (!complete) {
      // An analysis left no records for a level: the records that follow would be read out
      // of step, so no table is built from them.
      warn_incomplete(m);
      return;
    }
    int ising = 0;
    MATINV(A, ndof, 6, ising);
    if (ising != 0) {
      warn_singular(m);
      continue;
    }
    print_stiffness(m, A, ndof, idiag);
    warn_unbalanced(m, k, ndof);
    warn_not_estimated(m, count, labels);
    plot_stiffness(m, A, ndof);
  }
}

}  // namespace torva
