// p-y curves of the soil criteria: the dispatcher over the soil layers of a pile row, the
// equivalent depth of a lower layer, the modification factors along depth, and one routine
// per criterion. Every routine is a pure function of its arguments and the read-only model
// tables, apart from the row's own entries of PYCAP and PILELAYR (and the plot buffers in
// plot mode), so rows can be evaluated from parallel threads.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "model/criteria.h"
#include "model/model.h"

namespace torva {

// Whether a[0..n) and b[0..n) agree bit by bit (a NaN agrees with the same NaN, -0 differs
// from 0): the test of kept inputs, so that a kept value is the one derivation would give.
inline bool same_bits(const double* a, const double* b, int n) {
  std::uint64_t d = 0;
  for (int i = 0; i < n; ++i) d |= std::bit_cast<std::uint64_t>(a[i]) ^ std::bit_cast<std::uint64_t>(b[i]);
  return d == 0;
}

// The translation steps over which the cap analyses difference their tangents: the
// pile-head tangent of the 3-D model, 1.0E-7 inch, and the tangent of the whole row sum of
// the 2-D model, 1.0E-5 inch; in metres when IUNITS = 2 (single-precision constants
// widened, as the tangents always used them).
inline constexpr double TANSTEP_3D = double(1.0e-7f);
inline constexpr double TANSTEP_3D_SI = double(1.0e-7f) * double(0.0254f);
inline constexpr double TANSTEP_2D = double(1.0e-7f);
inline constexpr double TANSTEP_2D_SI = double(1.0e-7f) * double(0.0254f);
// The translation step of the tangent of the model's cap analysis.
inline double tangent_step(const Model& m) {
  if (m.NDIM == 2) return m.IUNITS == 2 ? TANSTEP_2D_SI : TANSTEP_2D;
  return m.IUNITS == 2 ? TANSTEP_3D_SI : TANSTEP_3D;
}
// The deflection below which a p-y curve without an initial slope is taken as linear: the
// pile-head tangent's step, in either model (the 2-D tangent's wider step would change the
// springs of the nodes that barely move, deep along a pile, by more than print precision).
inline double py_linear_step(const Model& m) { return m.IUNITS == 2 ? TANSTEP_3D_SI : TANSTEP_3D; }

// A value of the user p-y curves (a secant modulus, a resistance) at a node between the
// curve above it (vj) and the one below it (vk), w the node's distance above curve k over
// the curves' spacing: linear in depth, and extrapolated above the first curve from the
// first two. An extrapolation that falls below zero is taken as zero: a stiffer second
// curve would otherwise give the nodes well above the first one a soil that pulls the pile
// along its deflection (a negative spring, which can leave the cap no equilibrium). A value
// within the round-off of its terms of zero is zero too: where the two curves cancel (two
// proportional curves extrapolated to where they meet zero), the round-off would otherwise
// give a curve of residues that rises and falls at random.
inline double user_curve_at_depth(double vk, double vj, double w) {
  const double v = vk - (vk - vj) * w;
  const double noise = 8.0 * std::numeric_limits<double>::epsilon() * (std::abs(vk) + std::abs((vk - vj) * w));
  return v > noise ? v : 0.0;
}

// Resistance of user p-y curve c of set s at deflection y >= 0: linear between its points,
// the last point's beyond them. A curve passes through the origin: below a first point that
// lies above y = 0 it runs straight from (0, 0) to that point, so that a spring carries
// nothing at rest.
double user_curve_p(const Model& m, int s, int c, double y);

// Marks the user p-y curves that never fall (PYRISE): from the origin through its points, in
// ascending deflections, the resistance never drops.
void mark_rising_user_curves(Model& m);

// The most resistance the user curves of set s give at deflections from 0 to y, at a node
// between curve cl above and cu below it (w as user_curve_at_depth takes it; cl = cu on a
// curve or with one curve): the greatest of the interpolated curve at y and at every point
// of either curve below y (the interpolated curve is straight between them). Between two
// curves that never fall (PYRISE), the interpolated one never falls either: its value at y.
// pcu and pcl are curves cu and cl at y (user_curve_p).
double user_curve_most(const Model& m, int s, int cl, int cu, double w, double y, double pcu, double pcl);

// Node arrays of a pile row, indexed by node 1..NSEG+1 (node 1 is the pile head).
using NodeArr = Arr1<double, MAXNODE>;

// While a PyMostScope is open on a thread, the analysis evaluations of p-y curves on that
// thread (PYCURVE, PYSECANT) also write, for each node whose curve can fall past a peak, the
// most resistance (with the row's factors, as p) that the node's curve gives at deflections
// from 0 up to the node's own; they leave the other nodes' entries as they are. Deflections
// below the pile-head tangent's step (py_linear_step) lie on the initial rise of every
// curve: no entry is written for them. Entries by pile node k (NodeArr; PYSECANT writes
// node k of its entry m = k + 3).
inline thread_local NodeArr* py_most_out = nullptr;
struct PyMostScope {
  NodeArr* prev;
  explicit PyMostScope(NodeArr& most) : prev(py_most_out) { py_most_out = &most; }
  ~PyMostScope() { py_most_out = prev; }
  PyMostScope(const PyMostScope&) = delete;
  PyMostScope& operator=(const PyMostScope&) = delete;
};

// Curve constants of the nodes of one pile row, kept by the thread that evaluates the row
// so that the iterations of its pile solutions only evaluate each curve at a deflection.
// A node's entry holds the criterion's state after the node's constants (with the layer's
// running resistance integral), the node's diameter and equivalent depth, and the inputs
// they were derived from: per layer the pile property, the group factors, the static or
// cyclic controls, the ground and head depths and the generation of the model's curve
// inputs (renew_py_constants); per node its layer, depths, the diameter's coordinate and
// the factors along depth. The inputs are values, not the row's number: a row whose inputs
// agree with another's takes the constants that row derived. A node whose inputs differ in
// any bit, and every node after it in the same call, derives its constants again. Nodes by
// pass (1 the embedded-cap pass at the head, 2 every node) and node.
inline constexpr int PYKEEP_LKEY = 28;
inline constexpr int PYKEEP_NKEY = 14;
inline constexpr int PYKEEP_STATE = 384;
// A call after which every node's constants are kept (found, or derived and stored) records
// its node visits (the `steps`, each with the node as the frame saw it) and the row's
// layout inputs. A later call on the same row whose layout inputs and layer inputs agree
// bit by bit replays those steps: it only evaluates each curve at the new deflection.
// Within one pile solution (PySolution) the inputs do not change between calls: once
// checked they are trusted until it ends.
inline constexpr int PYKEEP_NODE = 104;
struct PyKeptNode {
  double key[PYKEEP_NKEY] = {};
  unsigned long long version = 0;  // the version of its layer's inputs
  bool valid = false;
  double D = 0, xe = 0, pusum = 0;
  alignas(8) unsigned char frame[PYKEEP_NODE] = {};  // the node as the frame saw it
  alignas(16) unsigned char state[PYKEEP_STATE] = {};
};
struct PyKeptStep {
  short pass = 0, n = 0;
  bool curve = false;  // the node is below the ground: its curve is evaluated
};
struct PyKept {
  double lkey[MAXLAYER][PYKEEP_LKEY] = {};
  unsigned long long lversion[MAXLAYER] = {};  // 0: no inputs kept for the layer
  unsigned long long versions = 0;             // versions given so far
  PyKeptNode node[2][MAXNODE];
  // Replay.
  bool solution = false;   // within a pile solution
  bool trusted = false;    // the row's inputs were checked within this solution
  bool recorded = false;   // the steps and inputs below hold a replayable call
  bool replaying = false;  // the call in progress replays
  bool replayable = false; // every node of the call in progress is kept as the next
                           // call would take it (its constants found or stored)
  int g = 0, t = 0, nlayer = 0, tip = 0;  // the recorded call's row
  RowFactors rf;                          // and its group factors
  int ltype[MAXLAYER] = {}, node1[MAXLAYER] = {}, node2[MAXLAYER] = {};
  bool framed[MAXLAYER] = {};     // the layer's criterion took its nodes from the frame
  double eqdepth[MAXLAYER] = {};  // EQDEPTH of the row
  double depn[MAXNODE] = {}, depax[MAXNODE] = {};  // DEPN and DEPAX of the row
  int lstep[MAXLAYER][2] = {};    // per layer: first step and end of its steps
  int nsteps = 0;
  PyKeptStep steps[2 * MAXNODE];
};

// The calls of one pile solution with `kept`. Ends with the scope.
struct PySolution {
  PyKept& kept;
  explicit PySolution(PyKept& k) : kept(k) {
    kept.solution = true;
    kept.trusted = false;
  }
  ~PySolution() {
    kept.solution = false;
    kept.trusted = false;
  }
  PySolution(const PySolution&) = delete;
  PySolution& operator=(const PySolution&) = delete;
};

// A new generation of the curve inputs of the model (a new case's controls, a new soil
// profile, new group factors): no kept constant is used after it.
void renew_py_constants(Model& m);

// The p-y springs of row g (pile property t; t = 0 for the cap pseudo row): for every soil
// layer with nodes on the row, the secant modulus Es, the reaction p and (with soil
// movement) psm = Es x movement at the deflections y. rf are the row's group factors
// at the state evaluated. In print mode (IPYPRT = 1, IPLOT = 0) every evaluated node writes its curve to
// the echo report and the plot output; in plot mode (IPLOT = 1) the points go to PLCRV.
// With `kept` (analysis only) the curve constants of the row's nodes are taken from and
// stored into it.
void PYCURVE(Model& m, int t, int& status, int g, RowFactors rf, const NodeArr& y, NodeArr& Es,
             const NodeArr& smy, const NodeArr& smz, NodeArr& psm, NodeArr& p,
             PyKept* kept = nullptr);

// Modification factors pf (on p) and yf (on y) of row g at a depth; set := PMODTAB(g).
// A depth within TOLDEP of the set's first or last point takes that point's factors.
void PYMODFAC(const Model& m, int g, int& set, double depth, double& pf, double& yf);

// Equivalent depth of the top of layer L of row g: the depth below the ground at which the
// layer's own criterion has integrated as much ultimate resistance as the layers above
// (sum of PUSUM), by the criterion's `rule` (its row's, model/criteria.h). Arguments are
// the values at the layer's first node; xt the abscissae of the sand coefficient curves.
// Stores EQDEPTH(g, L).
void PYEQDEPTH(Model& m, EqDepth rule, int g, int L, int t, double D, double c, double ca,
               double gam, double phi, double alpha, double beta, double K0, double Ka,
               double Kp, double r, double J, const double* xt);

// The p-y routines, one per criterion, in the order of the codes: each evaluates every node of
// layer L on row g, with the arguments of PYCURVE. The frame's criteria define theirs in
// their files (py_frame, soil_py/pynodeloop.h); the user curves have their own node loop. The
// dispatch of PYCURVE places each at its criterion's code, from the criteria's types.
void PYSOFTCLAY(Model& m, int t, int L, int& status, int g, RowFactors rf, const NodeArr& y,
                NodeArr& Es, const NodeArr& smy, const NodeArr& smz, NodeArr& psm, NodeArr& p);
void PYSTIFFCLAYW(Model& m, int t, int L, int& status, int g, RowFactors rf, const NodeArr& y,
                  NodeArr& Es, const NodeArr& smy, const NodeArr& smz, NodeArr& psm,
                  NodeArr& p);
void PYSTIFFCLAY(Model& m, int t, int L, int& status, int g, RowFactors rf, const NodeArr& y,
                 NodeArr& Es, const NodeArr& smy, const NodeArr& smz, NodeArr& psm, NodeArr& p);
void PYSAND(Model& m, int t, int L, int& status, int g, RowFactors rf, const NodeArr& y,
            NodeArr& Es, const NodeArr& smy, const NodeArr& smz, NodeArr& psm, NodeArr& p);
void PYINPUT(Model& m, int t, int L, int& status, int g, RowFactors rf, const NodeArr& y,
             NodeArr& Es, const NodeArr& smy, const NodeArr& smz, NodeArr& psm, NodeArr& p);
void PYVUGGYLS(Model& m, int t, int L, int& status, int g, RowFactors rf, const NodeArr& y,
               NodeArr& Es, const NodeArr& smy, const NodeArr& smz, NodeArr& psm, NodeArr& p);
void PYSILT(Model& m, int t, int L, int& status, int g, RowFactors rf, const NodeArr& y,
            NodeArr& Es, const NodeArr& smy, const NodeArr& smz, NodeArr& psm, NodeArr& p);
void PYAPISAND(Model& m, int t, int L, int& status, int g, RowFactors rf, const NodeArr& y,
               NodeArr& Es, const NodeArr& smy, const NodeArr& smz, NodeArr& psm, NodeArr& p);
void PYWEAKROCK(Model& m, int t, int L, int& status, int g, RowFactors rf, const NodeArr& y,
                NodeArr& Es, const NodeArr& smy, const NodeArr& smz, NodeArr& psm, NodeArr& p);
void PYSTIFFCLAYK(Model& m, int t, int L, int& status, int g, RowFactors rf, const NodeArr& y,
                  NodeArr& Es, const NodeArr& smy, const NodeArr& smz, NodeArr& psm,
                  NodeArr& p);
void PYLIQSAND(Model& m, int t, int L, int& status, int g, RowFactors rf, const NodeArr& y,
               NodeArr& Es, const NodeArr& smy, const NodeArr& smz, NodeArr& psm, NodeArr& p);
void PYELASTIC(Model& m, int t, int L, int& status, int g, RowFactors rf, const NodeArr& y,
               NodeArr& Es, const NodeArr& smy, const NodeArr& smz, NodeArr& psm, NodeArr& p);
void PYSOFTCLAYJ(Model& m, int t, int L, int& status, int g, RowFactors rf, const NodeArr& y,
                 NodeArr& Es, const NodeArr& smy, const NodeArr& smz, NodeArr& psm, NodeArr& p);
void PYSOFTCLAYK(Model& m, int t, int L, int& status, int g, RowFactors rf, const NodeArr& y,
                 NodeArr& Es, const NodeArr& smy, const NodeArr& smz, NodeArr& psm, NodeArr& p);

// A p-y routine, as the dispatch holds it.
using PyRoutine = void (*)(Model&, int, int, int&, int, RowFactors, const NodeArr&, NodeArr&,
                           const NodeArr&, const NodeArr&, NodeArr&, NodeArr&);
// Whether two routines are the same function, by their identity as template arguments: a
// comparison of function addresses is no constant expression where the build checks null
// pointers (the undefined-behaviour sanitizer), while the identity of a template argument is
// the function itself.
template <PyRoutine R>
struct RoutineTag {};
template <PyRoutine A, PyRoutine B>
inline constexpr bool same_routine = std::is_same_v<RoutineTag<A>, RoutineTag<B>>;

// The ground-surface depth of row g below the cap's reference, set where the curves are
// reported against it. Stored only when it changes: the rows of a parallel loop share cache
// lines of the table, and a store of the same value would still take the line from the others.
inline void SETGSDEPTH(Model& m, int g) {
  if (m.IPYOUT != 0 && m.IPYOUT != 1) return;
  const double v = m.FREELEN(g) + m.HEADDEP(g);
  if (!same_bits(&m.GSDEPTH(g), &v, 1)) m.GSDEPTH(g) = v;
}

}  // namespace torva
