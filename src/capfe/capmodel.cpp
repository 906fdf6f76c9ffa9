// The cap model files (IFEOPT 2): the plate mesh and material written from the cap record.
#include <cerrno>
#include <algorithm>
#include <cmath>
#include <string>

#include "capfe/capfedrv.h"
#include "capfe/capfem.h"
#include "model/limits.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/status.h"

namespace torva {

namespace {

constexpr double DIR_TINY = double(1.0e-10f);

// One load or pile record: nine values in 13 columns each.
void nine(TextFile& f, const double v[9]) {
  for (int i = 0; i < 9; ++i) f.E(v[i], 13, 5);
  f.nl();
}

void time_line(TextFile& f, const Model& m) {
  f.F(m.FACINC, 10, 4).F(0.0, 10, 4).F(1.0, 10, 4).F(m.FACMIN, 10, 4).I(m.MAXITFND, 10).E(m.TOLCAP, 13, 5).nl();
}

// The mesh of the cap model: nx by ny 8-node elements over the cap's length and width,
// offset by FEXOFF and FEYOFF; nodes row by row from the top (y = width / 2), a row of
// corners and mid-side nodes, then a row of mid-side nodes alone.
struct CapMesh {
  int nx, ny;
  double len, wid, xoff, yoff;

  int points() const { return (2 * nx + 1) * (ny + 1) + ny * (nx + 1); }
  int elements() const { return nx * ny; }
  // The node numbers of the element in row r and column c (from 1): corners, then mid-side
  // nodes, each anticlockwise.
  void element_nodes(int r, int c, int nod[8]) const {
    const int s = (r - 1) * (3 * nx + 2) + 1;
    const int n = s + 2 * (c - 1), k = s + 2 * nx + 1 + (c - 1), mm = s + 3 * nx + 2 + 2 * (c - 1);
    const int v[8] = {n, n + 2, mm + 2, mm, n + 1, k + 1, mm + 1, k};
    for (int i = 0; i < 8; ++i) nod[i] = v[i];
  }
  // Calls put(node, x, y) for every node in order.
  template <class Put>
  void for_nodes(Put&& put) const {
    const double dx = len / (2.0 * nx), dy = wid / (2.0 * ny);
    double y = wid / 2.0 - yoff;
    int node = 0;
    for (int r = 0; r <= ny; ++r) {
      double x = xoff - len / 2.0;
      for (int i = 0; i <= 2 * nx; ++i) {
        put(++node, x, y);
        x += dx;
      }
      y -= dy;
      if (r == ny) break;
      x = xoff - len / 2.0;
      for (int i = 0; i <= nx; ++i) {
        put(++node, x, y);
        x += 2.0 * dx;
      }
      y -= dy;
    }
  }
  // Calls put(element, nod) for every element in order, row by row.
  template <class Put>
  void for_elements(Put&& put) const {
    int e = 0;
    for (int r = 1; r <= ny; ++r)
      for (int c = 1; c <= nx; ++c) {
        int nod[8];
        element_nodes(r, c, nod);
        put(++e, nod);
      }
  }
};

// The concentrated load records of the cap's loads (nine values each: X, Y, Z and the six
// components), their count returned: the resultant at the origin, and the torsion as eight
// tangential point loads on a circle of radius R whose moments about the vertical axis sum
// to the torsion.
int load_records(const Model& m, const double loads[6], double (&rec)[9][9]) {
  int nclod = 1;
  rec[0][3] = loads[0];
  rec[0][4] = loads[1];
  rec[0][5] = loads[2];
  rec[0][7] = loads[4];
  rec[0][8] = loads[5];
  if (std::abs(loads[3]) > DIR_TINY) {
    nclod = 9;
    const double rr = std::min(m.CAPLEN, std::min(m.CAPTHK, m.CAPWID));
    const double f = loads[3] / (8.0 * rr);
    const double a = 0.7071067811865476;
    const double pt[8][2] = {{rr, 0}, {0, rr}, {-rr, 0}, {0, -rr}, {a * rr, a * rr}, {-a * rr, a * rr},
                             {-a * rr, -a * rr}, {a * rr, -a * rr}};
    const double fv[8][2] = {{0, f}, {-f, 0}, {0, -f}, {f, 0}, {-a * f, a * f}, {-a * f, -a * f},
                             {a * f, -a * f}, {a * f, a * f}};
    for (int i = 0; i < 8; ++i) {
      rec[i + 1][1] = pt[i][0];
      rec[i + 1][2] = pt[i][1];
      rec[i + 1][4] = fv[i][0];
      rec[i + 1][5] = fv[i][1];
    }
  }
  return nclod;
}

// The record of pile row g: its head's X, Y, Z, its direction cosines (those below
// single-precision round-off as 0, the others unsigned) and its connection (0 pinned, 1
// fixed) three times.
void pile_record(const Model& m, int g, double v[9]) {
  auto dir = [](double x) { return std::abs(x) < DIR_TINY ? 0.0 : std::abs(x); };
  const double c = m.CONNECTY(g) == 1 ? 0.0 : 1.0;
  v[0] = m.CORX(g);
  v[1] = m.CORY(g);
  v[2] = m.CORZ(g);
  v[3] = dir(std::cos(m.ALPHA(g)));
  v[4] = dir(std::cos(m.ANG0(g)) * std::cos(m.BETA(g)));
  v[5] = dir(std::sin(m.ANG0(g)) * std::cos(m.BETA(g)));
  v[6] = v[7] = v[8] = c;
}

// The numeric model file: title, control records, elements, nodes, material, loads, piles.
void write_numeric(TextFile& fm, const Model& m, const CapMesh& mesh, const double (&rec)[9][9], int nclod) {
  fm.line(" TEST OF TORVA5_FC");
  for (int v : {mesh.points(), mesh.elements(), 1, 8, 2, 0, 0, 0, 0, 0, nclod, 0, 0, 0, m.NROW, 1}) fm.I(v, 8);
  fm.nl();
  time_line(fm, m);
  mesh.for_elements([&](int e, const int nod[8]) {
    fm.I(e, 8).I(e, 8).I(1, 8);
    for (int i = 0; i < 8; ++i) fm.I(nod[i], 8);
    fm.nl();
  });
  mesh.for_nodes([&](int n, double x, double y) { fm.I(n, 8).I(n, 8).F(0.0, 12, 4).F(x, 12, 4).F(y, 12, 4).nl(); });
  fm.I(1, 8).E(m.FEEMOD, 13, 5).E(m.FEPOIS, 13, 5).E(m.CAPTHK, 13, 5).nl();
  for (int i = 0; i < nclod; ++i) nine(fm, rec[i]);
  for (int g = 1; g <= m.NROW; ++g) {
    double v[9];
    pile_record(m, g, v);
    nine(fm, v);
  }
}

// The keyword model file: the same model in sections named by keywords.
void write_keywords(TextFile& kw, const Model& m, const CapMesh& mesh, const double (&rec)[9][9], int nclod) {
  for (const char* k : {"TORVA5_FC", "TITLE", "TEST OF TORVA5_FC", "ELEMENT_DATA", "QUAD8  REDUCED_INTEGRATION"})
    kw.free(k);
  mesh.for_elements([&](int e, const int nod[8]) {
    kw.A("*").I(e, 8).I(1, 8);
    for (int i = 0; i < 8; ++i) kw.I(nod[i], 8);
    kw.nl();
  });
  kw.free("END_ELEMENT_DATA");
  kw.free("NODE_DATA");
  mesh.for_nodes([&](int n, double x, double y) { kw.A("*").I(n, 8).F(0.0, 12, 4).F(x, 12, 4).F(y, 12, 4).nl(); });
  kw.free("END_NODE_DATA");
  kw.free("MATERIAL_DATA");
  kw.A("*").A("    ALL").E(m.FEEMOD, 13, 5).E(m.FEPOIS, 13, 5).E(m.CAPTHK, 13, 5).nl();
  kw.free("END_MATERIAL_DATA");
  kw.free("CONCENTRATED_LOAD_DATA");
  for (int i = 0; i < nclod; ++i) {
    kw.A("*");
    nine(kw, rec[i]);
  }
  kw.free("END_CONCENTRATED_LOAD_DATA");
  kw.free("TOTAL_CONCENTRATED_STIFFNESS_DATA");
  for (int g = 1; g <= m.NROW; ++g) {
    double v[9];
    pile_record(m, g, v);
    kw.A("*");
    nine(kw, v);
  }
  kw.free("END_TOTAL_CONCENTRATED_STIFFNESS_DATA");
  kw.free("TIME_STEPPING_DATA");
  time_line(kw, m);
  kw.free("END_TIME_STEPPING_DATA");
  kw.free("END_DATA");
}

}  // namespace

void CAPMODEL(Model& m, const double loads[6], int& status) {
  const int nx = m.FENX, ny = m.FENY;
  // The input refuses other divisions; a model set up in code meets the same bounds, so
  // that the counts below stay within an int.
  if (nx < 1 || ny < 1 || nx > MAXFEDIV || ny > MAXFEDIV) {
    fatal_line(m, "CAP MODEL NEEDS 1 TO " + std::to_string(MAXFEDIV) +
                      " ELEMENTS ALONG THE LENGTH AND THE WIDTH");
    if (status == 0) status = ST_INPUTCHECK;
    return;
  }
  FeNames names;
  if (!fe_names(m, names, status)) return;
  FEFILES(m, names, status);
  if (status != 0) return;
  TextFile fm, kw;
  if (!fm.open_write(names.femodel)) return plate_file_failed(m, status, ST_FILEOPEN, names.femodel, errno);
  if (!kw.open_write(names.femodelkw)) return plate_file_failed(m, status, ST_FILEOPEN, names.femodelkw, errno);
  const CapMesh mesh{nx, ny, m.CAPLEN, m.CAPWID, m.FEXOFF, m.FEYOFF};
  double rec[9][9] = {};
  const int nclod = load_records(m, loads, rec);
  write_numeric(fm, m, mesh, rec, nclod);
  write_keywords(kw, m, mesh, rec, nclod);
  for (TextFile* f : {&fm, &kw}) {
    f->close();
    if (f->write_failed()) plate_file_failed(m, status, ST_FILEWRITE, f->path(), f->write_errno());
  }
}

}  // namespace torva
