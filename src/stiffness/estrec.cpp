// The records of the estimation files.
#include "stiffness/estrec.h"

#include <cmath>

#include "input/freeread.h"

namespace torva {

// Field widths come from the layout in estrec.h. The caller must supply at least `count` values in
// v.
void WRTESTREC(TextFile& f, int n, const double* v, int count) {
  f.X(5).I(n, 5).X(2);
  for (int i = 0; i < count; ++i) f.PG(v[i], 18, 8).X(3);
  f.nl();
}

void ESTRECPOINT(Model& m, double q, const double* dv, int ndof, bool balanced) {
  // LEVELOUT is marked only when IPSTF and ISTEP both lie within the table's ranges. Otherwise the
  // level goes unmarked.
  if (m.IPSTF >= 1 && m.IPSTF <= 6 && m.ISTEP >= 1 && m.ISTEP <= MAXNV) m.LEVELOUT(m.IPSTF, m.ISTEP) = balanced ? 0 : 1;
  double v[7] = {q, 0, 0, 0, 0, 0, 0};
  double s[6] = {0, 0, 0, 0, 0, 0};
  for (int j = 0; j < ndof && j < 6; ++j) {
    v[j + 1] = dv[j];
    // Displacement per unit load: q = 2 and dv = 0.4 give 0.2. A load within 1e-14 of zero leaves
    // the displacement undivided.
    s[j] = std::fabs(q) < 1.0e-14 ? dv[j] : dv[j] / q;
  }
  // ESTREC2 receives two records numbered ISTEP: first the load followed by the displacements
  // (ndof + 1 values), then the per-unit values.
  WRTESTREC(m.ESTREC2, m.ISTEP, v, ndof + 1);
  WRTESTREC(m.ESTREC2, m.ISTEP, s, ndof);
  WRTESTREC(m.ESTREC1, m.ISTEP, s, ndof);
}

void ESTRECFAIL(Model& m, int ndof) {
  const double zero[7] = {0, 0, 0, 0, 0, 0, 0};
  // The negated level number is what separates a failed level's ESTREC2 records from those
  // ESTRECPOINT writes.
  WRTESTREC(m.ESTREC2, -m.ISTEP, zero, ndof + 1);
  WRTESTREC(m.ESTREC2, -m.ISTEP, zero, ndof);
  double e[6] = {0, 0, 0, 0, 0, 0};
  if (m.IPSTF >= 1 && m.IPSTF <= ndof) e[m.IPSTF - 1] = 1.0;
  WRTESTREC(m.ESTREC1, m.ISTEP, e, ndof);
}

bool EstrecReader::open(const std::string& path) { return f_.open_read(path); }

bool EstrecReader::next(int& n, double* v, int count) {
  std::string line;
  if (!f_.read_line(line)) return false;
  StringLines src(line);
  FreeReader r(src);
  r.rec().i(n, "N");
  for (int i = 0; i < count; ++i) {
    v[i] = 0.0;
    r.r(v[i], Fid("VALUE", i + 1));
  }
  // The record fails if any one of its fields cannot be read, not just the last one.
  return r.ok();
}

}  // namespace torva
