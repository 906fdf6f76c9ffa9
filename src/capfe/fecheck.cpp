// The checks of the plate model: its control values, its mesh, restraints, materials and
// references, and the cap's piles against the pile rows of the run.
#include "capfe/fecheck.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "capfe/feinput.h"
#include "capfe/shapeq.h"
#include "input/freeread.h"
#include "input/inputcheck.h"
#include "input/units.h"
#include "io/plaintext.h"
#include "model/band.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/status.h"

namespace torva {

namespace {

// Single-precision tolerance below which a node's coordinates are taken as zero.
constexpr double NODE_TOL = double(1.0e-30f);

// Error numbers after the control-data checks (1 to 12) and the mesh checks (13 to 24):
// counts below zero, step values, material values, references out of range, points in no
// element, more piles than pile rows.
constexpr int E_COUNTS = 25, E_DT = 26, E_DTMIN = 27;
// Misplaced pile records reported one by one before the rest are only counted.
constexpr int kMaxRefused = 20;

constexpr int E_MATERIAL = 28, E_BADREF = 29, E_NOELEM = 30, E_PILEROWS = 31;

// How far a pile record may stand from the head of its row: 1/8 in, 3 mm with SI units
// (coordinates rounded to a hundredth of a foot stay within it).
constexpr double kPileTolIn = 0.125, kPileTolM = 0.003;

// A node farther from every pile than this many times the cap's size (the largest distance
// between two piles, at least 1 ft) is warned of: a slip (a digit, a unit) that widens the
// plate far beyond its piles, which carry it.
constexpr double kFarFromPiles = 10.0;

// Lists the lines of the model file not read yet, then refuses the model.
void post_disaster(PlateRun& r, LineSource& src) {
  blank_lines(r.FELIST, 2);
  r.FELIST.line(" NOW FOLLOWING A LISTING OF POST-DISASTER DATA CARDS");
  r.FELIST.nl();
  std::string line;
  while (src.next(line)) {
    line = shown_plain(line);  // lines not read are not checked: a control character as ?
    line.resize(80, ' ');
    r.FELIST.X(5).line(line);
  }
  r.fail(ST_FEMODEL);
}

}  // namespace

void blank_lines(TextFile& f, int n) {
  for (int i = 0; i < n; ++i) f.nl();
}

bool check_cap_controls(PlateRun& r, const FreeReader& rd) {
  const Model& m = r.m;
  if (!r.piles_are_rows) return true;
  if (m.ISPRING <= 0) {
    refuse_record(r, rd.make_invalid("ISPRING", std::to_string(m.ISPRING),
                                     "1: THE PILE ROWS OF THE INPUT CARRY THE CAP AS SPRINGS"));
    return false;
  }
  if (m.NCTSTI != m.NROW) {
    refuse_record(r, rd.make_invalid("NCTSTI", std::to_string(m.NCTSTI),
                                     std::to_string(m.NROW) + ": ONE PILE RECORD PER PILE ROW OF THE INPUT (" +
                                         std::to_string(m.NROW) + " ROWS)"));
    return false;
  }
  return true;
}

bool check_gauss_rule(PlateRun& r, const FreeReader& rd) {
  const Model& m = r.m;
  const int nn = m.NNODE, ng = m.NGAUS;
  if ((nn != 4 && nn != 8 && nn != 9) || !in_range(ng, 1, 3) || gauss_rule_serves(nn, ng, m.NELEM)) return true;
  const bool alone = nn == 8 && ng == 2;  // a plate of one 8-node element
  std::string allowed = alone ? "3 FOR A PLATE OF ONE 8-NODE ELEMENT (NNODE 8, NELEM 1)"
                              : std::string(nn == 9 ? "3" : "2 OR 3") + " FOR " + std::to_string(nn) +
                                    "-NODE ELEMENTS (NNODE " + std::to_string(nn) + ")";
  allowed += ": WITH NGAUS " + std::to_string(ng) +
             " THE PLATE'S STIFFNESS HAS ZERO-ENERGY MODES BEYOND THE RIGID-BODY ONES, WHICH GIVE A WRONG ANSWER "
             "OR NONE (NGAUS 2 OR 3 SERVES 4-NODE ELEMENTS AND 8-NODE ELEMENTS IN A MESH OF TWO OR MORE, 3 ONE "
             "8-NODE ELEMENT ALONE AND 9-NODE ELEMENTS)";
  refuse_record(r, rd.make_invalid("NGAUS", std::to_string(ng), allowed));
  return false;
}

bool check_cap_piles(PlateRun& r, const FreeReader& rd) {
  const Model& m = r.m;
  if (!r.piles_are_rows || m.NCTSTI <= 0 || m.NPOIN <= 0) return true;
  // The tolerance is a length of its own, whatever the mesh: a thousandth of the plate's size
  // widened with a node that a slip put far away (one at 1E6 in let a pile record stand 1000
  // in from its row; one at 100000 in, within the bound of the coordinates, 100 in).
  const double tol = m.IUNITS == 2 ? kPileTolM : kPileTolIn;
  const std::string unit = " " + unit_text(m.ULEN2.view());
  int misplaced = 0;
  for (int q = 1; q <= m.NCTSTI; ++q) {
    // Plate x is the row's Z, plate y its Y.
    const double hx = m.CORZ(q), hy = m.CORY(q);
    const double px = r.PIXY(1, q), py = r.PIXY(2, q);
    const double d = std::hypot(px - hx, py - hy);
    if (d <= tol) continue;
    const std::string row = std::to_string(q);
    ReadError e = rd.make_invalid(Fid("X OF PILE", q), real_text(px) + ", " + real_text(py) + ", " + real_text(d) +
                                                           " FROM THE HEAD OF PILE ROW " + row,
                                  "THE HEAD OF PILE ROW " + row + " (X = ITS Z = " + real_text(hx) + ", Y = ITS Y = " +
                                      real_text(hy) + ") WITHIN " + real_text(tol) + unit +
                                      ": PILE RECORD I IS PILE ROW I, IN ROW ORDER");
    e.field = "X, Y OF PILE RECORD " + row;
    if (++misplaced <= kMaxRefused) refuse_record(r, e);
  }
  if (misplaced > kMaxRefused)
    emit(r.m, TO_REPORT | TO_RUNLOG, "     " + std::to_string(misplaced - kMaxRefused) + " FURTHER PILE RECORDS AWAY FROM THEIR ROWS");
  return misplaced == 0;
}

void warn_far_nodes(PlateRun& r) {
  Model& m = r.m;
  if (!r.piles_are_rows || m.NCTSTI <= 0) return;
  double size = unit_length(m);
  for (int p = 1; p <= m.NCTSTI; ++p)
    for (int q = p + 1; q <= m.NCTSTI; ++q)
      size = std::max(size, std::hypot(r.PIXY(1, p) - r.PIXY(1, q), r.PIXY(2, p) - r.PIXY(2, q)));
  int far = 0, farthest = 0;
  double most = 0.0;
  for (int n = 1; n <= m.NPOIN; ++n) {
    double near = std::numeric_limits<double>::infinity();
    for (int q = 1; q <= m.NCTSTI; ++q)
      near = std::min(near, std::hypot(r.COORD(1, n) - r.PIXY(1, q), r.COORD(2, n) - r.PIXY(2, q)));
    if (!(near > kFarFromPiles * size)) continue;
    ++far;
    if (near > most) most = near, farthest = n;
  }
  if (far == 0) return;
  const std::string unit = " " + unit_text(m.ULEN2.view());
  std::string l = "     ** WARNING **  PLATE MODEL OF THE CAP: ";
  l += far == 1 ? std::string("A NODE LIES") : std::to_string(far) + " NODES LIE";
  l += " FARTHER FROM EVERY PILE THAN " + real_text(kFarFromPiles) + " TIMES THE CAP'S SIZE (" + real_text(size) +
       unit + ", THE LARGEST DISTANCE BETWEEN TWO PILES, AT LEAST 1 FT)";
  l += far == 1 ? ": NODE " : "; THE FARTHEST, NODE ";
  l += std::to_string(farthest) + " AT X = " + real_text(r.COORD(1, farthest)) +
       ", Y = " + real_text(r.COORD(2, farthest)) + unit + ", " + real_text(most) + unit +
       " FROM THE NEAREST PILE: CHECK ITS COORDINATES";
  r.FELIST.nl().line(l);
  emit(m, TO_REPORT | TO_RUNLOG, "");
  emit(m, TO_REPORT | TO_RUNLOG, l);
}

bool CHECK1(PlateRun& r, LineSource& src) {
  const Model& m = r.m;
  bool err[32] = {};
  err[1] = m.NPOIN <= 0;
  err[2] = m.NPOIN > static_cast<long long>(m.NELEM) * m.NNODE;
  err[3] = m.NVFIX < 0 || m.NVFIX > m.NPOIN;
  err[4] = m.NCASE <= 0;
  err[5] = !in_range(m.NTYPE, 0, 2);
  // Only the 4-, 8- and 9-node quadrilaterals have shape functions.
  err[6] = m.NNODE != 4 && m.NNODE != 8 && m.NNODE != 9;
  err[7] = !in_range(m.NDOFN, 2, 6);
  err[8] = m.NMATS <= 0 || m.NMATS > m.NELEM;
  err[9] = !in_range(m.NPROP, 3, 5);
  err[10] = !in_range(m.NGAUS, 1, 3);
  err[11] = !in_range(m.NDIME, 1, 3);
  err[12] = !in_range(m.NSTRE, 2, 8);
  err[E_COUNTS] = m.NNLOD < 0 || m.NNSTI < 0 || m.NDLOD < 0 || m.NDSTI < 0 || m.NCLOD < 0 ||
                  m.NCSTI < 0 || m.NELOD < 0 || m.NESTI < 0 || m.NCTSTI < 0;
  // A step that does not advance the pseudo-time, or halving without a floor, never ends.
  err[E_DT] = !(m.DT > 0.0);
  err[E_DTMIN] = !(m.DTMIN > 0.0);
  bool any = false;
  for (int k = 1; k < 32; ++k) {
    if (!err[k]) continue;
    any = true;
    for (TextFile* f : {&r.FELOG, &r.FELIST}) {
      blank_lines(*f, 2);
      f->A(" *** DIAGNOSIS BY CHECK1, ERROR").I(k, 3).nl();
    }
  }
  if (any) post_disaster(r, src);
  return !any;
}

namespace {

// The mesh's faults (CHECK2's error numbers, counted in nerr): coincident nodes (13),
// elements whose material (14) or node numbers (15: zero, 16: out of range) are not in the
// model.
void element_faults(const PlateRun& r, int (&nerr)[32]) {
  const Model& m = r.m;
  for (int i = 1; i <= m.NPOIN; ++i)
    for (int j = i + 1; j <= m.NPOIN; ++j)
      if (r.COORD(1, i) == r.COORD(1, j) && r.COORD(2, i) == r.COORD(2, j)) ++nerr[13];
  for (int e = 1; e <= m.NELEM; ++e) {
    const int p = r.MATNO[std::size_t(e - 1)];
    if (p < 1 || p > m.NMATS) ++nerr[14];
    for (int k = 1; k <= m.NNODE; ++k) {
      const int n = r.LNODS(k, e);
      if (n == 0) {
        ++nerr[15];
      } else if (n < 0 || n > m.NPOIN) {
        ++nerr[16];
      }
    }
  }
}

// How every node appears in the elements: twice in one element (17), or never (18; with
// coordinates other than zero 19, restrained 20, each said on the listing). Returns the
// largest front width of the element order, each node's freedoms in the front from its
// first element to its last; the last appearance of each node is marked negative
// (restored by CHECK2).
int node_appearances(PlateRun& r, int (&nerr)[32]) {
  const Model& m = r.m;
  const int nn = m.NNODE;
  std::vector<int> nfront(std::size_t(m.NELEM) + 2, 0);
  for (int n = 1; n <= m.NPOIN; ++n) {
    int first = 0, last = 0, lastk = 0;
    for (int e = 1; e <= m.NELEM; ++e) {
      int seen = 0;
      for (int k = 1; k <= nn; ++k) {
        if (std::abs(r.LNODS(k, e)) != n || r.LNODS(k, e) == 0) continue;
        if (seen++ > 0) ++nerr[17];
        if (first == 0) first = e;
        last = e;
        lastk = k;
      }
    }
    if (first != 0) {
      nfront[std::size_t(first)] += m.NDOFN;
      if (last < m.NELEM) nfront[std::size_t(last) + 1] -= m.NDOFN;
      r.LNODS(lastk, last) = -n;
    } else {
      r.FELIST.nl();
      r.FELIST.A(" CHECK WHY NODE").I(n, 4).A(" NEVER APPEARS").nl();
      ++nerr[18];
      if (std::abs(r.COORD(1, n)) + std::abs(r.COORD(2, n)) > NODE_TOL) ++nerr[19];
      for (int j = 1; j <= m.NVFIX; ++j)
        if (r.NOFIX[std::size_t(j - 1)] == n) ++nerr[20];
    }
  }
  int front = 0, maxfront = 0;
  for (int e = 1; e <= m.NELEM; ++e) {
    front += nfront[std::size_t(e)];
    if (front > maxfront) maxfront = front;
  }
  return maxfront;
}

// The faults of the restraints (a node out of range 22, no freedom restrained 23, a node
// restrained twice 24), of the materials (E_MATERIAL), of the points that no element holds
// (E_NOELEM) and of more piles than pile rows (E_PILEROWS).
void restraint_and_point_faults(const PlateRun& r, int (&nerr)[32]) {
  const Model& m = r.m;
  for (int j = 1; j <= m.NVFIX; ++j) {
    const int n = r.NOFIX[std::size_t(j - 1)];
    if (n < 1 || n > m.NPOIN) ++nerr[22];
    bool fixed = false;
    for (int i = 1; i <= m.NDOFN; ++i) fixed = fixed || r.IFPRE(i, j) > 0;
    if (!fixed) ++nerr[23];
    for (int k = 1; k < j; ++k)
      if (r.NOFIX[std::size_t(k - 1)] == n) ++nerr[24];
  }
  // Materials that would divide by zero or give no stiffness.
  for (int k = 1; k <= m.NMATS; ++k) {
    const double e = r.PROPS(1, k), nu = r.PROPS(2, k), t = r.PROPS(3, k);
    if (!(e > 0.0) || !(t > 0.0) || !(nu > -1.0 && nu <= 0.5)) ++nerr[E_MATERIAL];
  }
  // Points that no element holds would lose their load, spring or pile.
  for (int q = 1; q <= m.NCLOD; ++q) nerr[E_NOELEM] += r.PLEL[std::size_t(q - 1)] == 0;
  for (int q = 1; q <= m.NCSTI; ++q) nerr[E_NOELEM] += r.PSEL[std::size_t(q - 1)] == 0;
  for (int q = 1; q <= m.NCTSTI; ++q) nerr[E_NOELEM] += r.PIEL[std::size_t(q - 1)] == 0;
  // Pile i of the plate is pile row i of the run.
  if (m.ISPRING > 0 && m.NCTSTI > m.NROW) nerr[E_PILEROWS] = m.NCTSTI - m.NROW;
}

// One diagnosis line of CHECK2 on file f: the error number k and its count.
void diagnosis_line(TextFile& f, int k, int count) {
  f.A(" *** DIAGNOSIS BY CHECK2, ERROR").I(k, 3).X(6).A(" ASSOCIATED NUMBER").I(count, 5).nl();
}

}  // namespace

bool CHECK2(PlateRun& r, LineSource& src, int nbadref) {
  Model& m = r.m;
  int nerr[32] = {};
  m.FRONTCAP = 60;
  element_faults(r, nerr);
  const int maxfront = node_appearances(r, nerr);
  blank_lines(r.FELIST, 2);
  r.FELIST.A(" MAXIMUM FRONTWIDTH ENCOUNTERED =").I(maxfront, 5).nl();
  if (maxfront > 60) m.FRONTCAP = maxfront + 1;
  restraint_and_point_faults(r, nerr);
  nerr[E_BADREF] += nbadref;
  bool any = false;
  for (int k = 13; k < 32; ++k) {
    if (nerr[k] == 0) continue;
    any = true;
    blank_lines(r.FELIST, 2);
    diagnosis_line(r.FELIST, k, nerr[k]);
  }
  for (int e = 1; e <= m.NELEM; ++e)
    for (int k = 1; k <= m.NNODE; ++k) r.LNODS(k, e) = std::abs(r.LNODS(k, e));
  if (any) {
    for (int k = 13; k < 32; ++k)
      if (nerr[k] != 0) diagnosis_line(r.FELOG, k, nerr[k]);
    post_disaster(r, src);
  }
  return !any;
}

}  // namespace torva
