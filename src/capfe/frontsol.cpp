// The frontal solver of the plate program's linear system.
#include "capfe/frontsol.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "capfe/elstif.h"
#include "model/model.h"
#include "model/status.h"

namespace torva {

namespace {

// The front of the solution: the active equations' matrix (packed lower triangle by rows),
// their right-hand sides, the back-substituted values and the variable at each front
// position (0: free position), with the restraint code of every variable; one equation
// record (the pivot row over all front positions, its right-hand side, its front position
// and its variable number) and the counts of the front's width and the equations written.
struct Front {
  explicit Front(const Model& m)
      : cap(m.FRONTCAP),
        fmat(std::size_t(cap) * std::size_t(cap + 1) / 2, 0.0),
        frhs(std::size_t(cap) + 1, 0.0),
        backval(std::size_t(cap) + 1, 0.0),
        fvar(std::size_t(cap) + 1, 0),
        fixcode(std::size_t(6 * m.NPOIN) + 1, 0),
        rec(std::size_t(cap) + 3, 0.0),
        elvars(std::size_t(m.NEVAB)),
        elpos(std::size_t(m.NEVAB)) {}
  // Entry (a, b) of the front matrix, either triangle.
  double& at(int a, int b) {
    if (a < b) std::swap(a, b);
    return fmat[std::size_t(a) * std::size_t(a - 1) / 2 + std::size_t(b - 1)];
  }
  // The front position (1..frontw) of variable v, 0 when it is not in the front.
  int position(int v) const {
    for (int j = 1; j <= frontw; ++j)
      if (fvar[std::size_t(j)] == v) return j;
    return 0;
  }
  double* pivrow() { return rec.data(); }  // pivrow()[j-1], j = 1..cap

  int cap;
  std::vector<double> fmat, frhs, backval;
  std::vector<int> fvar, fixcode;
  std::vector<double> rec;
  std::vector<int> elvars, elpos;  // an element's variables (negative: last appearance), positions
  int frontw = 0;
  long neq = 0;
};

// The prescribed values of the restrained variables into GLOBV (zero elsewhere) and their
// restraint codes into the front.
void restraints(PlateRun& r, Front& f) {
  std::fill(r.GLOBV.begin(), r.GLOBV.end(), 0.0);
  for (int k = 1; k <= r.m.NVFIX; ++k) {
    const int n = r.NOFIX[std::size_t(k - 1)];
    for (int i = 1; i <= 6; ++i) {
      r.GLOBV[std::size_t(6 * (n - 1) + i - 1)] = r.PRESC(i, k);
      f.fixcode[std::size_t(6 * (n - 1) + i)] = r.IFPRE(i, k);
    }
  }
}

// Marks the last appearance of every node in the connectivity: its entry becomes negative
// until the solution ends (restore_nodes).
void mark_last_appearances(PlateRun& r) {
  const int nn = r.m.NNODE;
  for (int n = 1; n <= r.m.NPOIN; ++n) {
    int le = 0, lk = 0;
    for (int e = 1; e <= r.m.NELEM; ++e)
      for (int k = 1; k <= nn; ++k)
        if (r.LNODS(k, e) == n) {
          le = e;
          lk = k;
        }
    if (le != 0) r.LNODS(lk, le) = -n;
  }
}

// Makes every node number of the connectivity positive again.
void restore_nodes(PlateRun& r) {
  for (int e = 1; e <= r.m.NELEM; ++e)
    for (int k = 1; k <= r.m.NNODE; ++k) r.LNODS(k, e) = std::abs(r.LNODS(k, e));
}

// Element e's variables (negative at the last appearance of their node) and their front
// positions, each variable new to the front taking its first free position. False when the
// front is full.
bool enter_element(PlateRun& r, int e, Front& f) {
  for (int k = 1; k <= r.m.NNODE; ++k) {
    const int n = r.LNODS(k, e);
    for (int i = 1; i <= 6; ++i) {
      const int v = 6 * (std::abs(n) - 1) + i;
      f.elvars[std::size_t(6 * (k - 1) + i - 1)] = n > 0 ? v : -v;
    }
  }
  for (int a = 0; a < r.m.NEVAB; ++a) {
    const int v = std::abs(f.elvars[std::size_t(a)]);
    int pos = f.position(v);
    if (pos == 0) {
      for (int j = 1; j <= f.cap; ++j)
        if (f.fvar[std::size_t(j)] == 0) {
          pos = j;
          break;
        }
      if (pos == 0) {
        r.FELIST.X(4).A("FRONT WIDTH EXCEEDS ITS CAPACITY OF ").I(f.cap, 5).A(" VARIABLES").nl();
        r.fail(ST_INTERNAL);
        return false;
      }
      f.fvar[std::size_t(pos)] = v;
    }
    f.elpos[std::size_t(a)] = pos;
    if (pos > f.frontw) f.frontw = pos;
  }
  return true;
}

// Adds element e's matrix (its lower triangle) and residual into the front.
void assemble_element(PlateRun& r, int e, Front& f) {
  for (int a = 1; a <= r.m.NEVAB; ++a) {
    const int p = f.elpos[std::size_t(a - 1)];
    f.frhs[std::size_t(p)] += r.ELVEC(a, e);
    for (int b = 1; b <= a; ++b) f.at(p, f.elpos[std::size_t(b - 1)]) += r.elmat(e, a, b);
  }
}

// The zero or undefined pivot of free variable v: the listing line, the run's reason (the
// node's label and the freedom) and its status.
void pivot_failed(PlateRun& r, int v, double piv) {
  r.FELIST.X(4).A("NEGATIVE OR ZERO PIVOT ENCOUNTERED FOR VARIABLE NO. ").I(v, 4);
  r.FELIST.A(" OF VALUE ").E(piv, 17, 6).nl();
  if (r.status == 0) {
    static const char* const freedom[6] = {"ALONG X",         "ALONG Y",         "W",
                                           "ROTATION ABOUT X", "ROTATION ABOUT Y", "ROTATION ABOUT Z"};
    const int node = (v - 1) / 6 + 1;
    const int label = node <= int(r.NODLAB.size()) ? r.NODLAB[std::size_t(node - 1)] : node;
    r.why = std::string(piv == 0.0 ? "ZERO" : "UNDEFINED") + " PIVOT AT NODE " + std::to_string(label) + ", " +
            freedom[(v - 1) % 6] +
            (piv == 0.0 ? ": NO PILE, RESTRAINT OR SPRING HOLDS THE PLATE IN THIS MOVEMENT"
                        : ": THE SOLUTION HAS NO FINITE VALUES");
  }
  r.fail(ST_FESOLVE);
}

// Eliminates variable v (at its last appearance) from the front: its equation is written to
// the equation file, then taken out of the other equations (a restrained variable with its
// prescribed increment, a free one through its pivot) and its position freed. False when
// the run failed.
bool eliminate(PlateRun& r, int v, Front& f) {
  const int o = f.position(v);
  TORVA_ASSERT(o > 0, "eliminated variable not in the front");
  double* pivrow = f.pivrow();
  for (int j = 1; j <= f.cap; ++j) {
    double& x = f.at(o, j);
    pivrow[j - 1] = x;
    x = 0.0;
  }
  const double rhs = f.frhs[std::size_t(o)];
  f.frhs[std::size_t(o)] = 0.0;
  f.rec[std::size_t(f.cap)] = rhs;
  f.rec[std::size_t(f.cap) + 1] = o;
  f.rec[std::size_t(f.cap) + 2] = v;
  if (!r.FORT2.write(f.rec.data(), f.cap + 3)) {
    r.file_failed(ST_FILEWRITE, r.FORT2);
    return false;
  }
  ++f.neq;
  const double piv = pivrow[o - 1];
  const bool fixed = f.fixcode[std::size_t(v)] == 1;
  // A restrained variable never divides by its pivot: only a free one must have one.
  if (!fixed && (piv == 0.0 || std::isnan(piv))) {
    pivot_failed(r, v, piv);
    return false;
  }
  pivrow[o - 1] = 0.0;
  if (fixed) {
    const double g = r.FIXINC[std::size_t(v - 1)];
    for (int j = 1; j <= f.frontw; ++j) f.frhs[std::size_t(j)] -= pivrow[j - 1] * g;
  } else {
    for (int j = 1; j <= f.frontw; ++j) {
      const double pj = pivrow[j - 1];
      f.frhs[std::size_t(j)] -= rhs * pj / piv;
      if (std::abs(pj) >= FE_TINY)
        for (int k = 1; k <= j; ++k) f.at(j, k) -= pivrow[k - 1] * pj / piv;
    }
  }
  f.fvar[std::size_t(o)] = 0;
  while (f.frontw > 0 && f.fvar[std::size_t(f.frontw)] == 0) --f.frontw;
  return true;
}

// The forward pass: element by element, its variables entered, its matrix and residual
// assembled, and the variables at their last appearance eliminated. False when the run
// failed.
bool forward_pass(PlateRun& r, Front& f) {
  for (int e = 1; e <= r.m.NELEM; ++e) {
    if (!enter_element(r, e, f)) return false;
    assemble_element(r, e, f);
    for (int a = 0; a < r.m.NEVAB; ++a)
      if (f.elvars[std::size_t(a)] < 0 && !eliminate(r, -f.elvars[std::size_t(a)], f)) return false;
  }
  return true;
}

// Back substitution, newest equation first: the increment of every variable into DSDIS,
// the reaction of a restrained one into GLOBV (a spring-restrained one's prescribed value
// times its increment). False when the equation file cannot be read.
bool back_substitution(PlateRun& r, Front& f) {
  const int cap = f.cap;
  double* pivrow = f.pivrow();
  for (long q = f.neq; q >= 1; --q) {
    if (!r.FORT2.read_at(q, f.rec.data(), cap + 3)) {
      r.file_failed(ST_FILEWRITE, r.FORT2);
      return false;
    }
    const double rhs = f.rec[std::size_t(cap)];
    const int o = int(f.rec[std::size_t(cap) + 1]);
    const int v = int(f.rec[std::size_t(cap) + 2]);
    const double piv = pivrow[o - 1];
    const std::size_t vi = std::size_t(v - 1);
    if (f.fixcode[std::size_t(v)] == 1) {
      f.backval[std::size_t(o)] = r.FIXINC[vi];
      double s = rhs;
      for (int j = 1; j <= cap; ++j) s -= pivrow[j - 1] * f.backval[std::size_t(j)];
      r.GLOBV[vi] = -s;
      r.DSDIS[vi] = r.FIXINC[vi];
    } else {
      pivrow[o - 1] = 0.0;
      double s = rhs;
      for (int j = 1; j <= cap; ++j) s -= pivrow[j - 1] * f.backval[std::size_t(j)];
      f.backval[std::size_t(o)] = s / piv;
      r.DSDIS[vi] = f.backval[std::size_t(o)];
      if (f.fixcode[std::size_t(v)] == 2) r.GLOBV[vi] = f.backval[std::size_t(o)] * r.GLOBV[vi];
    }
  }
  return true;
}

}  // namespace

bool FRONTSOL(PlateRun& r) {
  Front f(r.m);
  restraints(r, f);
  mark_last_appearances(r);
  r.FORT2.rewind();
  r.FORT3.rewind();
  r.FORT4.rewind();
  const bool solved = forward_pass(r, f) && back_substitution(r, f);
  if (solved) r.FORT2.rewind();
  restore_nodes(r);
  return solved;
}

}  // namespace torva
