// The common frame of the p-y criteria, as a criterion's curve sees it: the node in hand
// (PyNode), the criterion base (PyCrit) with the frame's defaults, the secant modulus of a
// curve with the row's factors, the constants of the curve formulas, and the report pieces of
// a printed or plotted curve. The node loop that runs a criterion over a layer of a row, in
// up to two passes (the embedded-cap pass at the pile head, then every node), is in
// soil_py/pynodeloop.h.
//
// A criterion is a small struct that derives from PyCrit<Derived, code, routine>: `code` is
// its row of model/criteria.h (`row`: every trait the routine reads, the plot code, the
// equivalent-depth rule, the defaults of k and E50, the variants of a clay) and `routine` the
// p-y routine that runs the frame with it (pycurve.h); the dispatch places that routine at
// the code. It supplies, statically:
//   bool soil(PyNode&, int& status);      soil values at the node (false: status set)
//   void constants(const PyNode&);        curve constants at xe (also the PUSUM increment)
//   double curve(double y);               p of the unfactored curve
//   double es0();                         small-deflection modulus
//   int deflist(const PyNode&, double*);  default deflection list (returns its length)
//   void heading(const PyNode&);          printed parameter block, EQ. DEPTH, point heading
// and, exactly when its row names an equivalent-depth rule (EqDepth other than None), that
// rule's two parts (HasEqDepthRule):
//   bool plain_depth(const PyNode&);      the criterion's own test: plain depth at a layer top
//   void call_eqdepth(const PyNode&);     PYEQDEPTH by the row's rule with the node's values
// It may redefine resist(), pusum(), point_out(), begin_pass(), cap_store() and the form of
// its plot-output record (kTrailingRecord), whose defaults PyCrit supplies. The routine of a
// criterion is a plain function in its file that runs the frame's node loop with it
// (py_frame<C, routine>, soil_py/pynodeloop.h).
#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>

#include "input/units.h"
#include "io/writers.h"
#include "model/criteria.h"
#include "model/messages.h"
#include "soil/lookups.h"
#include "soil_py/defaults.h"
#include "soil_py/pycurve.h"

namespace torva::pyf {

// A decimal constant of the curve formulas: the single-precision value widened.
constexpr double f32(float v) { return v; }
inline constexpr double TOL6 = f32(1.0e-6f);
inline constexpr double FULLPI = 3.141592653589793;

// Sand coefficient curves A and B (static, cyclic) by normalised depth.
inline constexpr double SANDXT[10] = {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0};
inline constexpr double SANDAS[10] = {f32(2.83f), f32(2.48f), f32(2.11f), f32(1.76f), f32(1.48f),
                                      f32(1.23f), f32(1.06f), f32(0.90f), f32(0.88f), f32(0.88f)};
inline constexpr double SANDBS[10] = {f32(2.14f), f32(1.83f), f32(1.54f), f32(1.27f), f32(1.05f),
                                      f32(0.86f), f32(0.71f), f32(0.53f), f32(0.50f), f32(0.50f)};
inline constexpr double SANDAC[10] = {f32(0.75f), f32(0.93f), f32(1.07f), f32(1.11f), f32(1.03f),
                                      f32(0.98f), f32(0.94f), f32(0.90f), f32(0.88f), f32(0.88f)};
inline constexpr double SANDBC[10] = {f32(0.53f), f32(0.72f), f32(0.83f), f32(0.86f), f32(0.82f),
                                      f32(0.77f), f32(0.70f), f32(0.55f), f32(0.55f), f32(0.55f)};

// Whether the lower layers of criterion C start at an equivalent depth (its row's rule).
template <class C>
inline constexpr bool kEqDepth = C::row.eqdepth != EqDepth::None;

// Everything the frame knows about the node being evaluated.
struct PyNode {
  int g = 0, t = 0, L = 0, n = 0, pass = 0;
  bool capw = false;    // embedded-cap pass with the cap width (passive_block)
  bool first = false;   // first node of the layer
  bool last = false;    // last node of the layer
  bool analysis = true, print = false, plot = false;
  bool modset = false;  // factors along depth apply to this row
  double d = 0, h = 0, x = 0, xe = 0, D = 0, pf = 1, yf = 1;
  double pmult = 1, ymult = 1;  // the row's group factors (on p, on y)
};

// Whether criterion C gives the two parts of an equivalent-depth rule: its own test of the
// plain depth at a layer top and its call of PYEQDEPTH by its row's rule.
template <class C>
concept HasEqDepthRule = requires(C& c, const PyNode& nd) {
  { c.plain_depth(nd) } -> std::same_as<bool>;
  c.call_eqdepth(nd);
};
// A criterion whose row names a rule gives that rule, and one whose row names none gives none
// (a rule the frame would never call): checked wherever the frame runs a criterion and where
// the dispatch places it.
template <class C>
inline constexpr bool kEqDepthRuleGiven = kEqDepth<C> == HasEqDepthRule<C>;

// Last node of a row: NSEG+1 of its property, or the last node of the cap pseudo pile.
inline int last_node(const Model& m, int t) { return t >= 1 ? m.NSEG(t) + 1 : m.NCAPINC + 1; }

// Modes of the current call.
inline bool is_plot(const Model& m) { return m.IPLOT == 1; }
inline bool is_print(const Model& m) { return m.IPYPRT != 0 && m.IPLOT != 1; }

// Report pieces shared by the criteria.
void eq_depth_line(Model& m, double xe);
void point_heading(Model& m);              // empty line, "Y," and "P," with units
void point_heading_yp(Model& m, int lead); // empty line, "Y" and "P", unit line (lead blanks)
void depth_record(Model& m, double d);     // plot output: the node depth
void echo_point(Model& m, double y, double p);
void plot_point(Model& m, double y, double p, int lead);  // 1P G15.8 after `lead` blanks
void plot_point_trail(Model& m, double y, double p);     // a blank, each value and 2 blanks
std::string stress_lab(const Model& m, bool depth_unit = false);  // force / length**2
std::string modulus_lab(const Model& m);   // force / length**3
std::string weight_lab(const Model& m);    // force / depth**3
std::string fpl_lab(const Model& m);       // force / length
// The first columns of the parameter block of stiff clay without free water, vuggy limestone
// and elastic subgrade, the depth below the ground and the diameter: their titles, units and
// values, each on the echo, which it returns for the criterion's own columns.
TextFile& depth_titles(Model& m);
TextFile& depth_units(Model& m);
TextFile& depth_values(Model& m, const PyNode& nd);

// A curve that the layer's values cannot give: the warning's lines on the files `to` and the
// criterion's status code. False, for the criterion's soil() to return.
inline bool refuse_curve(Model& m, unsigned to, std::initializer_list<std::string_view> lines,
                         int code, int& status) {
  for (const std::string_view l : lines) emit(m, to, l);
  status = code;
  return false;
}

// One point: into the plot buffer (ply, plp) in plot mode; otherwise the printed pair
// (py, pp) on the echo report and the plot output, `lead` blanks before each value.
inline void put_point(Model& m, const PyNode& nd, int i, double ply, double plp, double py,
                      double pp, int lead) {
  if (nd.plot) {
    m.PLCRV(i, 1, 1) = ply;
    m.PLCRV(i, 2, 1) = plp;
  } else {
    echo_point(m, py, pp);
    plot_point(m, py, pp, lead);
  }
}

// The stretch of the curve along y at a node: the row's y-multiplier, times the node's
// y-factor along depth with a factor set. An analysis reads the unfactored curve at the
// pile's deflection divided by it, so that the pile carries the curve that the echo prints
// ((y x YMULT x yf, p x PMULT x pf)); print and plot modes read the curve at the listed
// deflection itself, and so does the embedded cap's pass with the cap width, whose
// resistance (PCAPP) is the unfactored curve's.
[[gnu::always_inline]] inline double y_stretch(double ymult, const PyNode& nd) {
  if (!nd.analysis || nd.capw) return 1.0;
  return nd.modset ? ymult * nd.yf : ymult;
}

// Frame step 13: the unfactored curve value pc at y / (YMULT x yf) and the secant modulus
// pc x PMULT x pf / y; below SMALL the criterion's Es0 and y x Es0. With the model's SMALL
// and the row's PMULT, YMULT given. Always inlined: it is the body of every curve
// evaluation, and the calls with factors of 1 lose their tests.
template <class C>
[[gnu::always_inline]] inline void frame_resist_at(const C& c, const PyNode& nd, double y,
                                                   double small, double pmult, double ymult,
                                                   double& pc, double& es) {
  if (y >= small) {
    const double s = y_stretch(ymult, nd);
    pc = c.curve(s == 1.0 ? y : y / s);
    // A factor of 1 leaves the value as it is.
    double pe = pmult == 1.0 ? pc : pc * pmult;
    if (nd.modset) pe *= nd.pf;
    es = pe / y;
  } else {
    es = c.es0();
    pc = y * es;
  }
}
template <class C>
void frame_resist(const Model& m, C& c, const PyNode& nd, double y, double& pc, double& es) {
  frame_resist_at(c, nd, y, m.SMALL, nd.pmult, nd.ymult, pc, es);
}

// A curve without an initial slope (p grows from y = 0 as a power of y below one, so its
// slope there is infinite) is taken in an analysis as linear below the pile-head tangent's
// step, ylin = 1.0E-7 in (py_linear_step): p = y p(ylin) / ylin with the secant at ylin as
// its modulus. The tangent differences the pile response over that step, so it then agrees
// with the springs of a pile that barely moves; the curve's own values stand from ylin on.
// True when y is below ylin and pc, es are set (es with the row's factors, as frame_resist
// gives it).
template <class C>
inline bool linear_below_step(const Model& m, C& c, const PyNode& nd, double y, double& pc,
                              double& es) {
  if (!nd.analysis) return false;
  const double ylin = py_linear_step(m);
  if (!(y < ylin)) return false;
  frame_resist(m, c, nd, ylin, pc, es);
  pc *= y / ylin;
  return true;
}

// The peaks of a curve's pieces between its breaks (most_on_pieces), found once for a node's
// constants: the deflection and the value of the most of each piece. Found afresh whenever the
// constants are derived again (nb < 0).
struct PieceMost {
  double x[4] = {}, p[4] = {};
  int nb = -1;
};

// The most of curve c (unfactored) over deflections 0 to u, for a curve that rises and then
// does not rise again (a single peak, or none) between each two of its breaks b[0..nb)
// (ascending) and from 0 to the first, and does not fall from the last on. Each bounded
// piece's peak is found once (kept in `pieces`) by golden-section search to a ten-billionth
// of its end (the piece's rise and fall bracket it, so the search never leaves it); the most
// up to u is then the greatest of the peaks at or below u and the curve at u, where the
// piece holding u still rises or holds.
template <class C>
double most_on_pieces(const C& c, const double* b, int nb, double u, PieceMost& pieces) {
  if (pieces.nb != nb) {
    double a = 0.0;
    for (int i = 0; i < nb; ++i) {
      const double e = b[i];
      double lo = a, hi = e, bx = e, bp = c.curve(e);
      const auto take = [&](double x, double f) {
        if (f > bp) {
          bp = f;
          bx = x;
        }
      };
      if (hi > lo) {
        take(lo, c.curve(lo));
        constexpr double g = 0.6180339887498949;
        double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
        double f1 = c.curve(x1), f2 = c.curve(x2);
        take(x1, f1);
        take(x2, f2);
        while (hi - lo > 1.0e-10 * e) {
          if (f1 >= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = c.curve(x1);
            take(x1, f1);
          } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = c.curve(x2);
            take(x2, f2);
          }
        }
      }
      pieces.x[i] = bx;
      pieces.p[i] = bp;
      a = std::max(a, e);
    }
    pieces.nb = nb;
  }
  double most = c.curve(u);
  for (int i = 0; i < nb; ++i)
    if (pieces.x[i] <= u) most = std::max(most, pieces.p[i]);
  return most;
}

template <class Derived, int Code, PyRoutine Routine>
struct PyCrit {
  static_assert(Code >= 1 && Code <= kLastCriterion, "a criterion's code is a row of the table");
  static constexpr int code = Code;
  static constexpr PyRoutine routine = Routine;
  static constexpr const Criterion& row = criterion(Code);
  Model& m;
  double acc = 0.0;  // running integral of the ultimate resistance of the layer
  mutable PieceMost pieces;  // the peaks of a falling curve's pieces at the node (most_below)
  explicit PyCrit(Model& mm) : m(mm) {}
  // The layer's initial modulus k and strain at 50% stress at the node, or their defaults by
  // the row's rules (c, phi, gam: the node's cohesion, friction angle and unit weight).
  double k_at(const PyNode& nd, double c, double phi, double gam) const {
    double k = KDEP(m, nd.d);
    if (k <= 0.0) DEFK(c, phi, gam, k, m.IUNITS, m.ISTATIC, Code);
    return k;
  }
  double e50_at(const PyNode& nd, double c) const {
    double e50 = E50DEP(m, nd.d);
    if (e50 <= 0.0) DEFE50(c, e50, Code, m.IUNITS);
    return e50;
  }
  // Whether the curve can fall past a peak: a criterion that sets it gives
  //   double most_below(double u) const;   the most of the unfactored curve from 0 to u
  // and, where it depends on the node's constants, whether this node's curve can fall at all
  // (one that cannot has no most to give: its value at the deflection is the most).
  static constexpr bool kFalls = false;
  bool can_fall() const { return true; }
  void begin_pass() {}
  void pusum(const PyNode&) {}
  void resist(const PyNode& nd, double y, double& pc, double& es) {
    frame_resist(m, static_cast<Derived&>(*this), nd, y, pc, es);
  }
  void cap_store(const PyNode& nd, double y, double pc) {
    (void)y;
    m.PCAPP(nd.g) = pc;
  }
  // The point as printed or plotted: py, pp the printed pair; y and pc the deflection and
  // the resistance of the unfactored curve. A criterion whose kTrailingRecord is set (vuggy
  // limestone and elastic subgrade) writes the plot-output record of plot_point_trail.
  static constexpr bool kTrailingRecord = false;
  void point_out(const PyNode& nd, int i, double y, double py, double pp, double pc,
                 double es0) {
    (void)y;
    (void)pc;
    (void)es0;
    if (Derived::kTrailingRecord && !nd.plot) {
      echo_point(m, py, pp);
      plot_point_trail(m, py, pp);
      return;
    }
    put_point(m, nd, i, py, pp, py, pp, 1);
  }
  // PUSUM in its common form: h x increment at every node but the first of a lower layer,
  // with the triangle above a pile head below the ground in layer 1, and the end piece to
  // the layer bottom at the last node when `endpiece` is set.
  // `tri` is the resistance of the triangle (the criterion's pu), `triangle` whether the
  // criterion adds it.
  void pusum_common(const PyNode& nd, double inc, bool triangle, double tri, bool endpiece) {
    if (nd.first) acc = 0.0;
    if (nd.L == 1 && triangle && m.FREELEN(nd.g) <= 0.0 && acc <= 0.0)
      acc = -0.5 * tri * m.FREELEN(nd.g);
    if (!(nd.first && nd.L >= 2)) acc += nd.h * inc;
    if (endpiece && nd.last) acc += (m.LBOT(nd.L) - nd.d) * inc;
    m.PUSUM(nd.g, nd.L) = acc;
  }
};

}  // namespace torva::pyf
