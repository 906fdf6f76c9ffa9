// Reading and checking of the plate model file, and its echo on the listing.
#include "capfe/feinput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <new>

#include "capfe/fecheck.h"
#include "capfe/shapeq.h"
#include "input/freeread.h"
#include "input/inputcheck.h"
#include "input/units.h"
#include "io/plaintext.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/status.h"

namespace torva {

namespace {

// Single-precision tolerance of the point location.
constexpr double LOC_TOL = double(1.0e-10f);

bool read_failed(PlateRun& r, FreeReader& rd) {
  if (rd.ok()) return false;
  refuse_record(r, rd.error());
  return true;
}

void echo_values(TextFile& f, int label, const double* v) {
  f.X(1).I(label, 7).X(2);
  for (int i = 0; i < 6; ++i) f.E(v[i], 13, 5);
  f.nl();
}

void echo_point(TextFile& f, double x, double y, const double* v) {
  f.X(1).F(x, 10, 4).F(y, 10, 4).X(2);
  for (int i = 0; i < 6; ++i) f.E(v[i], 13, 5);
  f.nl();
}

void echo_edge(TextFile& f, const int* k, const double* v) {
  for (int i = 0; i < 3; ++i) f.I(k[i], 8);
  f.X(2);
  for (int i = 0; i < 3; ++i) f.E(v[i], 13, 5);
  f.nl();
}

}  // namespace

void refuse_record(PlateRun& r, const ReadError& e) {
  for (TextFile* f : {&r.FELIST, &r.FELOG}) {
    f->nl();
    f->A(" *** PLATE MODEL FILE, LINE ").I(e.line, 6).A(": ").A(e.field);
    if (e.kind == ReadFail::invalid)
      f->A(" FOUND ").A(e.found).A(", ALLOWED ").A(e.expected);
    else
      f->A(e.kind == ReadFail::end_of_file ? " MISSING (END OF FILE)" : " UNREADABLE ").A(e.found);
    f->nl();
  }
  report_read_error(r.m, e, "PLATE MODEL FILE: " + r.model_file);
  if (r.status == 0) {
    r.why = "PLATE MODEL FILE " + r.model_file + ", LINE " + std::to_string(e.line) + ", FIELD " + e.field;
    r.why += e.kind == ReadFail::invalid       ? ": FOUND " + e.found + ", ALLOWED " + e.expected
             : e.kind == ReadFail::end_of_file ? std::string(": MISSING")
                                               : ": UNREADABLE" + (e.found.empty() ? "" : ", FOUND " + e.found);
  }
  r.fail(ST_FEMODEL);
}

bool size_tables(PlateRun& r) {
  const Model& m = r.m;
  auto n0 = [](int n) { return n > 0 ? n : 0; };
  try {
    const std::size_t ne = std::size_t(n0(m.NELEM)), np = std::size_t(n0(m.NPOIN));
    const std::size_t nev = std::size_t(n0(m.NEVAB));
    if (ne > 0 && nev * nev > (std::size_t(1) << 40) / ne) throw std::bad_alloc();
    r.ELLAB.assign(ne, 0);
    r.MATNO.assign(ne, 0);
    r.LNODS.resize(m.NNODE, m.NELEM);
    r.NODLAB.assign(np, 0);
    r.COORD.resize(2, m.NPOIN);
    r.NOFIX.assign(std::size_t(n0(m.NVFIX)), 0);
    r.IFPRE.resize(6, m.NVFIX);
    r.PRESC.resize(6, m.NVFIX);
    r.PROPS.resize(3, m.NMATS);
    r.NLNOD.assign(std::size_t(n0(m.NNLOD)), 0);
    r.NLVAL.resize(6, m.NNLOD);
    r.NSNOD.assign(std::size_t(n0(m.NNSTI)), 0);
    r.NSVAL.resize(6, m.NNSTI);
    r.DLEL.assign(std::size_t(n0(m.NDLOD)), 0);
    r.DLVAL.resize(6, m.NDLOD);
    r.DSEL.assign(std::size_t(n0(m.NDSTI)), 0);
    r.DSVAL.resize(6, m.NDSTI);
    r.PLXY.resize(2, m.NCLOD);
    r.PLEL.assign(std::size_t(n0(m.NCLOD)), 0);
    r.PLVAL.resize(6, m.NCLOD);
    r.PSXY.resize(2, m.NCSTI);
    r.PSEL.assign(std::size_t(n0(m.NCSTI)), 0);
    r.PSVAL.resize(6, m.NCSTI);
    r.ELINT.resize(3, m.NELOD);
    r.ELDVAL.resize(3, m.NELOD);
    r.ESINT.resize(3, m.NESTI);
    r.ESVAL.resize(3, m.NESTI);
    r.PIXY.resize(2, m.NCTSTI);
    r.PIEL.assign(std::size_t(n0(m.NCTSTI)), 0);
    r.ELMAT.assign(ne * nev * nev, 0.0);
    r.ELVEC.resize(m.NEVAB, m.NELEM);
    for (auto* v : {&r.GLOBV, &r.DSDIS, &r.TSDIS, &r.ASDIS, &r.FIXINC}) v->assign(6 * np, 0.0);
    r.STRSUM.resize(8, m.NPOIN);
    r.STRWT.assign(np, 0.0);
    r.STREXACT.assign(np, 0);
  } catch (const std::exception&) {  // bad_alloc or a length beyond what a vector holds
    r.FELIST.line(" *** PLATE MODEL TOO LARGE: ITS WORK ARRAYS CANNOT BE HELD IN MEMORY");
    r.FELOG.line(" *** PLATE MODEL TOO LARGE: ITS WORK ARRAYS CANNOT BE HELD IN MEMORY");
    r.fail(ST_FEMODEL);
    return false;
  }
  return true;
}

void PNTLOC(PlateRun& r, int count, Dyn2<double>& xy, std::vector<int>& elem) {
  Model& m = r.m;
  FEWORK& w = r.w;
  const int nn = m.NNODE;
  for (int q = 1; q <= count; ++q) elem[std::size_t(q - 1)] = 0;
  int nloc = 0;
  for (int e = 1; e <= m.NELEM && nloc < count; ++e) {
    double ex[9], ey[9];
    for (int k = 1; k <= nn; ++k) {
      const int n = r.LNODS(k, e);
      ex[k - 1] = r.COORD(1, n);
      ey[k - 1] = r.COORD(2, n);
    }
    for (int q = 1; q <= count; ++q) {
      if (elem[std::size_t(q - 1)] != 0) continue;
      const double px = xy(1, q), py = xy(2, q);
      double s = 0.0, t = 0.0;
      for (int it = 1; it <= 50; ++it) {
        SHAPEQ(w, s, t, nn);
        double x = 0.0, y = 0.0, xs = 0.0, ys = 0.0, xt = 0.0, yt = 0.0;
        for (int k = 1; k <= nn; ++k) {
          x += w.SHPVAL(k) * ex[k - 1];
          y += w.SHPVAL(k) * ey[k - 1];
          xs += w.SHPDER(1, k) * ex[k - 1];
          ys += w.SHPDER(1, k) * ey[k - 1];
          xt += w.SHPDER(2, k) * ex[k - 1];
          yt += w.SHPDER(2, k) * ey[k - 1];
        }
        // Newton step of the isoparametric map by Cramer's rule, so that elements whose
        // natural axes lie along any direction of the plan are searched alike.
        const double det = xs * yt - ys * xt;
        if (det == 0.0 || !std::isfinite(det)) break;
        const double rx = px - x, ry = py - y;
        const double dt = (ry * xs - ys * rx) / det;
        const double ds = (rx * yt - xt * ry) / det;
        s += ds;
        t += dt;
        if (it == 1) continue;
        // Natural coordinates are of order one: an absolute change settles them, also on
        // the element's centre lines where s or t tends to zero.
        if (std::abs(ds) < LOC_TOL && std::abs(dt) < LOC_TOL) {
          const double lim = 1.0 + LOC_TOL;
          if (std::abs(s) <= lim && std::abs(t) <= lim) {
            elem[std::size_t(q - 1)] = e;
            xy(1, q) = std::max(-1.0, std::min(1.0, s));
            xy(2, q) = std::max(-1.0, std::min(1.0, t));
            ++nloc;
          }
          break;
        }
      }
    }
  }
}

namespace {

// Echoes the control values of the model on the listing.
void echo_controls(const Model& m, TextFile& L) {
  blank_lines(L, 2);
  L.A(" NPOIN =").I(m.NPOIN, 4).X(4).A(" NELEM =").I(m.NELEM, 4).X(4).A(" NVFIX =").I(m.NVFIX, 4).X(4);
  L.A(" NCASE =").I(m.NCASE, 4).X(4).A(" NTYPE =").I(m.NTYPE, 4).X(4).A(" NNODE =").I(m.NNODE, 4).X(4);
  L.A(" NDOFN =").I(m.NDOFN, 4).nl().nl();
  L.A(" NMATS =").I(m.NMATS, 4).X(4).A(" NPROP =").I(m.NPROP, 4).X(4).A(" NGAUS =").I(m.NGAUS, 4).X(4);
  L.A(" NDIME =").I(m.NDIME, 4).X(4).A(" NSTRE =").I(m.NSTRE, 4).X(4).A(" NEVAB =").I(m.NEVAB, 4).nl();
  L.nl();
  L.A(" NNLOD =").I(m.NNLOD, 4).X(4).A(" NNSTI =").I(m.NNSTI, 4).X(4).A(" NDLOD =").I(m.NDLOD, 4).X(4);
  L.A(" NDSTI =").I(m.NDSTI, 4).X(4).A(" NCLOD =").I(m.NCLOD, 4).X(4).A(" NCSTI =").I(m.NCSTI, 4);
  L.A(" NCTSTI =").I(m.NCTSTI, 4).nl();
  L.nl();
  L.A("    DT =").F(m.DT, 10, 4).X(4).A("  TINI =").F(m.TINI, 10, 4).X(4).A(" TEND  =").F(m.TEND, 10, 4).X(4);
  L.A(" DTMIN =").F(m.DTMIN, 10, 4).X(4).A(" MAXITER =").I(m.MAXITER, 5).nl();
}

// The sections of the model file after the control records, read in their order: each
// record read, its references checked (those out of range counted in `nbad`, never stored)
// and echoed on the listing. Each section's reader returns false when a record cannot be
// read or holds a value not allowed (the model is then refused).
class SectionReader {
 public:
  // Every coordinate of the plate is bounded as the input's lengths are: a node or a point
  // beyond the bound is a slip (an exponent, a unit) that the analysis would take.
  SectionReader(PlateRun& r, FreeReader& rd)
      : r_(r), m_(r.m), rd_(rd), L_(r.FELIST), bound_(extent_bound(m_, true)),
        allowed_(extent_allowed(m_, true, "A COORDINATE OF THE PLATE MODEL")) {}

  // The elements: number, label, property and node numbers.
  bool elements() {
    const int nn = m_.NNODE;
    blank_lines(L_, 2);
    L_.A(" ELEMENT").X(3).A("PROPERTY").X(6).A("NODE NUMBERS").nl();
    for (int q = 1; q <= m_.NELEM; ++q) {
      int ie = 0, lab = 0, prop = 0;
      int nod[9] = {};
      rd_.rec().i(ie, "element number").i(lab, "element label").i(prop, "property number");
      for (int k = 0; k < nn; ++k) rd_.i(nod[k], Fid("node number", k + 1));
      if (read_failed(r_, rd_)) return false;
      if (!in_range(ie, 1, m_.NELEM)) {
        ++nbad;
      } else {
        r_.ELLAB[std::size_t(ie - 1)] = lab;
        r_.MATNO[std::size_t(ie - 1)] = prop;
        for (int k = 1; k <= nn; ++k) r_.LNODS(k, ie) = nod[k - 1];
      }
      int col = 0;
      auto put = [&](int v) {
        L_.I(v, 8);
        if (++col == 12) {
          L_.nl();
          col = 0;
        }
      };
      put(lab);
      put(prop);
      for (int k = 0; k < nn; ++k) put(nod[k]);
      if (col != 0) L_.nl();
    }
    return true;
  }

  // The nodes' labels and coordinates, until the record of the last node; echoed in node
  // order.
  bool nodes() {
    blank_lines(L_, 2);
    L_.line("   NODAL POINT COORDINATES");
    L_.A("     NODE").X(10).A("X").X(12).A("Y").nl();
    for (;;) {
      int ip = 0, lab = 0;
      double x = 0.0, y = 0.0;
      rd_.rec().i(ip, "node number").i(lab, "node label");
      const Fid fx("X OF NODE", ip), fy("Y OF NODE", ip);
      rd_.r(x, fx, true).r(y, fy, true);
      bounded(x, fx);
      bounded(y, fy);
      if (read_failed(r_, rd_)) return false;
      if (!in_range(ip, 1, m_.NPOIN)) {
        ++nbad;
        continue;
      }
      r_.NODLAB[std::size_t(ip - 1)] = lab;
      r_.COORD(1, ip) = x;
      r_.COORD(2, ip) = y;
      if (ip == m_.NPOIN) break;
    }
    for (int n = 1; n <= m_.NPOIN; ++n)
      L_.X(1).I(r_.NODLAB[std::size_t(n - 1)], 8).F(r_.COORD(1, n), 13, 4).F(r_.COORD(2, n), 13, 4).nl();
    return true;
  }

  // The restrained nodes: their restraint codes and prescribed values.
  bool restraints() {
    blank_lines(L_, 2);
    L_.line(" RESTRAINED NODES");
    L_.A("    NODF").X(1).A(" CODF ").X(6).A("FIXED VALUES").nl();
    for (int q = 1; q <= m_.NVFIX; ++q) {
      int n = 0;
      rd_.rec().i(n, "restrained node");
      for (int i = 1; i <= 6; ++i) rd_.i(r_.IFPRE(i, q), Fid("restraint code", i));
      for (int i = 1; i <= 6; ++i) rd_.r(r_.PRESC(i, q), Fid("prescribed value", i));
      if (read_failed(r_, rd_)) return false;
      r_.NOFIX[std::size_t(q - 1)] = n;
      L_.X(1).I(node_label(n), 7).X(2);
      for (int i = 1; i <= 6; ++i) L_.I(r_.IFPRE(i, q), 1);
      for (int i = 1; i <= 6; ++i) L_.E(r_.PRESC(i, q), 13, 5);
      L_.nl();
    }
    return true;
  }

  // The materials: Young's modulus, Poisson's ratio and thickness.
  bool materials() {
    blank_lines(L_, 2);
    L_.line("  MATERIAL PROPERTIES");
    L_.A("  NUMBER").X(7).A("YOUNG MODULUS POISSON RATIO").A("   THICKNESS   ").nl();
    for (int q = 1; q <= m_.NMATS; ++q) {
      int k = 0;
      double v[3] = {};
      rd_.rec().i(k, "material number").r(v[0], "Young's modulus").r(v[1], "Poisson's ratio").r(v[2], "thickness");
      if (read_failed(r_, rd_)) return false;
      if (in_range(k, 1, m_.NMATS)) {
        for (int i = 1; i <= 3; ++i) r_.PROPS(i, k) = v[i - 1];
      } else {
        ++nbad;
      }
      L_.X(1).I(k, 5).X(7).E(v[0], 14, 6).E(v[1], 14, 6).E(v[2], 14, 6).nl();
    }
    return true;
  }

  // Nodal and distributed loads and stiffnesses: a node (by_node) or an element number and
  // six values each; a reference out of range is kept as 0.
  bool numbered(int count, const char* head, bool by_node, std::vector<int>& refs, Dyn2<double>& val) {
    if (count <= 0) return true;
    const int limit = by_node ? m_.NPOIN : m_.NELEM;
    blank_lines(L_, 2);
    L_.line(head);
    L_.A(by_node ? "    NODE," : "  ELEMENT").X(6).A("     VALUES").nl();
    for (int q = 1; q <= count; ++q) {
      int k = 0;
      rd_.rec().i(k, by_node ? "node number" : "element number");
      for (int i = 1; i <= 6; ++i) rd_.r(val(i, q), Fid("value", i));
      if (read_failed(r_, rd_)) return false;
      if (!in_range(k, 1, limit)) ++nbad;
      refs[std::size_t(q - 1)] = in_range(k, 1, limit) ? k : 0;
      echo_values(L_, by_node ? node_label(k) : element_label(k), val.col(q));
    }
    return true;
  }

  // Concentrated loads and stiffnesses: plan coordinates and six values each, the points
  // located in the mesh when `locate`.
  bool points(int count, const char* head, const char* xname, const char* yname, Dyn2<double>& xy,
              std::vector<int>& els, Dyn2<double>& val, bool locate) {
    if (count <= 0) return true;
    blank_lines(L_, 2);
    L_.line(head);
    L_.A("     X        Y ").X(6).A("     VALUES").nl();
    for (int q = 1; q <= count; ++q) {
      const Fid fx(xname, q), fy(yname, q);
      rd_.rec().r(xy(1, q), fx, true).r(xy(2, q), fy, true);
      bounded(xy(1, q), fx);
      bounded(xy(2, q), fy);
      for (int i = 1; i <= 6; ++i) rd_.r(val(i, q), Fid("value", i));
      if (read_failed(r_, rd_)) return false;
      echo_point(L_, xy(1, q), xy(2, q), val.col(q));
    }
    if (locate) PNTLOC(r_, count, xy, els);
    return true;
  }

  // Edge loads and stiffnesses: element, side, degree of freedom and three values each; an
  // entry with a reference out of range keeps element 0 and is never used.
  bool edges(int count, const char* head, Dyn2<int>& ints, Dyn2<double>& val) {
    if (count <= 0) return true;
    blank_lines(L_, 2);
    L_.line(head);
    L_.A("   ELEM    SIDE    DOF  ").X(6).A("     VALUES").nl();
    for (int q = 1; q <= count; ++q) {
      rd_.rec().i(ints(1, q), "element number").i(ints(2, q), "side").i(ints(3, q), "degree of freedom");
      for (int i = 1; i <= 3; ++i) rd_.r(val(i, q), Fid("value", i));
      if (read_failed(r_, rd_)) return false;
      echo_edge(L_, ints.col(q), val.col(q));
      if (!in_range(ints(1, q), 1, m_.NELEM) || !in_range(ints(2, q), 1, 4) || !in_range(ints(3, q), 1, 6)) {
        ++nbad;
        ints(1, q) = 0;  // never used
      }
    }
    return true;
  }

  // The piles' plan coordinates, checked against the pile rows' heads, then located in the
  // mesh when `locate`; the nodes far from every pile are warned of.
  bool piles(bool locate) {
    if (m_.NCTSTI <= 0) return true;
    blank_lines(L_, 2);
    L_.line(" CONCENTRATED TOTAL STIFFNESSES");
    L_.line("       X          Y ");
    for (int q = 1; q <= m_.NCTSTI; ++q) {
      rd_.rec().r(r_.PIXY(1, q), Fid("X OF PILE", q), true).r(r_.PIXY(2, q), Fid("Y OF PILE", q), true);
      bounded(r_.PIXY(1, q), Fid("X OF PILE", q));
      bounded(r_.PIXY(2, q), Fid("Y OF PILE", q));
      if (read_failed(r_, rd_)) return false;
      L_.X(1).F(r_.PIXY(1, q), 10, 4).F(r_.PIXY(2, q), 10, 4).nl();
    }
    if (!check_cap_piles(r_, rd_)) return false;
    warn_far_nodes(r_);
    if (locate) PNTLOC(r_, m_.NCTSTI, r_.PIXY, r_.PIEL);
    return true;
  }

  // Whether the mesh's references are sound: none out of range was counted and every
  // element's nodes are nodes of the model (the point location needs them).
  bool mesh_sound() const {
    if (nbad != 0) return false;
    for (int e = 1; e <= m_.NELEM; ++e)
      for (int k = 1; k <= m_.NNODE; ++k)
        if (!in_range(r_.LNODS(k, e), 1, m_.NPOIN)) return false;
    return true;
  }

  int nbad = 0;  // references out of range, counted as they are read and never stored

 private:
  // A coordinate beyond the bound is refused.
  void bounded(double v, const Fid& f) {
    if (!(std::abs(v) <= bound_)) rd_.invalid(f, rd_.as_written(f, real_text(v)), allowed_);
  }
  // The label of node n (n itself when out of range) and of element e.
  int node_label(int n) const { return in_range(n, 1, m_.NPOIN) ? r_.NODLAB[std::size_t(n - 1)] : n; }
  int element_label(int e) const { return in_range(e, 1, m_.NELEM) ? r_.ELLAB[std::size_t(e - 1)] : e; }

  PlateRun& r_;
  const Model& m_;
  FreeReader& rd_;
  TextFile& L_;
  double bound_;
  std::string allowed_;
};

}  // namespace

bool FEINPUT(PlateRun& r, FreeReader& rd, LineSource& src) {
  const Model& m = r.m;
  echo_controls(m, r.FELIST);
  if (!CHECK1(r, src)) return false;
  if (!size_tables(r)) return false;
  SectionReader read(r, rd);
  if (!read.elements() || !read.nodes() || !read.restraints() || !read.materials()) return false;
  if (!read.numbered(m.NNLOD, " NODAL LOADS", true, r.NLNOD, r.NLVAL)) return false;
  if (!read.numbered(m.NNSTI, " NODAL STIFFNESSES", true, r.NSNOD, r.NSVAL)) return false;
  if (!read.numbered(m.NDLOD, " DISTRIBUTED LOADS", false, r.DLEL, r.DLVAL)) return false;
  if (!read.numbered(m.NDSTI, " DISTRIBUTED STIFFNESSES", false, r.DSEL, r.DSVAL)) return false;
  // The point location needs a mesh whose references are sound: it runs only then (the
  // points of a refused mesh stay unlocated).
  const bool mesh_ok = read.mesh_sound();
  if (!read.points(m.NCLOD, " CONCENTRATED LOADS", "X OF CONCENTRATED LOAD", "Y OF CONCENTRATED LOAD", r.PLXY,
                   r.PLEL, r.PLVAL, mesh_ok))
    return false;
  if (!read.points(m.NCSTI, " CONCENTRATED STIFFNESSES", "X OF CONCENTRATED STIFFNESS",
                   "Y OF CONCENTRATED STIFFNESS", r.PSXY, r.PSEL, r.PSVAL, mesh_ok))
    return false;
  if (!read.edges(m.NELOD, " EDGE LOADS", r.ELINT, r.ELDVAL)) return false;
  if (!read.edges(m.NESTI, " EDGE STIFFNESS", r.ESINT, r.ESVAL)) return false;
  if (!read.piles(mesh_ok)) return false;
  GAUSSLEG(r.w, m.NGAUS);
  return CHECK2(r, src, read.nbad);
}

}  // namespace torva
