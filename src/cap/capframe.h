// The common frame of the 3-D and 2-D cap analyses: the load steps with their retries, the
// Newton iterations of an attempt on the cap movements at the origin (the state and its
// residual, the tangent, the solve, the searches for the step, the solver trace, the norms
// and the end by the one rule of convergence.h), and the closing part up to the one check
// of the state reported. A mend of the iteration is made here, once for both models.
//
// Every state the iteration evaluates is a function of its displacement alone: it holds the
// lines its evaluation raised, written only for the state the analysis reports (or the
// last state of an attempt that failed, on the run log), and what the rows' tangent reads
// besides the displacement is set for the state the tangent is taken at (stand_at). No
// state is evaluated again to put the model back.
//
// An analysis is a struct that derives from CapFrame<Derived, State, n, nt> (n cap
// movements, the first nt of them translations; State derives from CapState<n>) and
// supplies, statically:
//   static constexpr double kFloor, kLateFloor;  floors of the settled movement
//                                                (movement_settled)
//   static constexpr int kTraceW, kTraceD;       the E format of the solver trace
//   static constexpr bool kStopAtZero;           movements an increment carries across zero
//                                                are stopped there (see search_line)
//   bool evaluate(const Vec& D, State& S);       the state at D (false: the analysis ends)
//   bool stand_at(const Vec& D);                 what the rows' tangent reads besides the
//                                                displacement, set for the state at D
//   void begin_step();                           the step's own values (after UDV and the
//                                                step's load `applied` are set)
//   void progress();                             the progress line of the iteration
//   Go tangent();                                the tangent SS at DV, and the iteration's
//                                                heading on the solver trace (trace_head)
//   bool solve();                                the Newton increment DDV from the residual
//                                                of cur (false: singular)
//   void trace_point();                          the trace records of a point case
//   void keep();                                 what an accepted step keeps besides DV
//   bool settle();                               the state of the last converged step set
//                                                back (false: the analysis ends)
//   int pile_warnings();                         the warnings on piles beyond their curves;
//                                                returns the captured records to replay
//   Vec& reached();                              the vector that receives the load reached
//   double target();                             the displacement of the target freedom
//   void row_sum(Vec& F, const Vec& D, int& st); the pile-row sum at D alone (rest_force
//                                                takes it at the origin; the pile passes
//                                                after a converged state, pile_pass, at DV)
// and for the full output (full_output):
//   static constexpr const char* kForceAxes, kMomentAxes;  the axes of the summary block
//   void report_start();                         before Table L
//   void point_report();                         the tables of the point of definition
//   void origin_table(TextFile& f);              the load and displacement tables at the origin
//   void iterations_line();                      the count of iterations on the results report
//   void plot_envelope();                        the plot records and the cap envelopes
//   void cap_tables();                           the tables of the cap's own reaction
//   bool output_pass(Printed<n>& p);             the heading of Table M and the output pass
//                                                (pile_pass), p the state it prints (false:
//                                                the run's error ends the analysis)
//   void output_done();                          after the check of the printed state
// and for a case given at a point of definition:
//   Vec to_point(const Vec& v);                  forces and moments at the origin moved to
//                                                the point
//   bool load_given(int i);                      whether freedom i of the point is loaded
//                                                (not prescribed)
//   Vec constraint_part(const Vec& inc);         the part of an increment that moves the
//                                                point's prescribed freedoms
// (the frame's defaults of these three serve a model without points of definition), and
// may redefine take() (what the analysis keeps of cur, the state an iteration starts from),
// cause() (what it found that keeps an analysis from its full load or its band: words for
// the warnings, none in the frame), trace_load() (the load the trace shows as FV: the step's
// load), after_step() and steps_done() (empty in the frame) and rest_force() (the
// force of the soil's movement on the piles held at rest). An analysis names the defaults
// it redefines in `static constexpr unsigned kRedefines` (FramePart bits). The concept
// CapAnalysis checks this list where an analysis is declared: every part with its type, and
// every default redefined where named, with the frame's signature, and nowhere else, so
// that a misspelt or mistyped redefinition does not build (it would be silently ignored).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <concepts>
#include <type_traits>

#include "cap/capreport.h"
#include "cap/convergence.h"
#include "cap/linesearch.h"
#include "cap/loadstep.h"
#include "cap/progress.h"
#include "cap/tangent.h"
#include "model/capstate.h"
#include "model/model.h"
#include "model/status.h"
#include "pile/matinv.h"
#include "report/captables.h"
#include "stiffness/estrec.h"
#include "stiffness/tgtfact.h"

namespace torva {

// What a piece of an iteration leaves: the next piece, or the end of the attempt.
enum class Go {
  kNext,       // go on
  kConverged,  // the attempt has converged at cur
  kFailed,     // the attempt failed (the step is retried or the analysis ends)
  kEnded,      // an evaluation ended the analysis (status set)
  kAgain,      // the pile solutions close finer now: the state is evaluated again
};

// The state at a cap displacement: the pile-row sum RV, what the piles and the cap's own soil
// carry at the origin (in the sense of the load; the residual DFV is the difference of the
// two, with the sign each analysis's tangent takes), the sums of the rows' force magnitudes,
// of what their closures leave in them and of what the closures could leave at most per unit
// of the pile tolerance, the residual's size, and whether every pile solution closed.
template <int n>
struct CapState {
  Arr1<double, n> RV, carried, DFV, rows, closure, bound;
  double phi = 0.0;
  bool closed = true;
  // The lines its evaluation raised (held back: see CapFrame::eval), its pile state word and
  // its counts of piles beyond their axial and torsion curves.
  Notes notes;
  int istate = 0, nwbear = 0, nwpull = 0, nwtors = 0;
};

// A state as it is reported: the load it is given (the load reached; for a case given at a
// point, the given point loads moved to the origin), what the piles and the cap's own soil
// carry there, and the sums of the rows' force magnitudes, of what their pile closures
// leave in them and of what the closures could leave at most per unit of the pile tolerance.
template <int n>
struct Printed {
  Arr1<double, n> given, carried, rows, closure, bound;
};

// The convergence measures of a vector of cap movements, by the model's size.
inline void cap_norm(const Vec6& v, double& t, double& r) { DNORM(v.data(), t, r); }
inline void cap_norm(const Vec3& v, double& t, double& r) { DNORM2D(v, t, r); }
inline void cap_max(const Vec6& v, double& t, double& r) { DMAX(v.data(), t, r); }
inline void cap_max(const Vec3& v, double& t, double& r) { DMAX2D(v, t, r); }

// The cap movement, in one place: the displacement the iteration stands at (DV), the step's
// total increment (UDV) and the displacement of the last converged step (DVCONV). They are
// written only here, together. UDV and DVCONV are not derived from DV: the step's total is
// the sum of its increments and a converged step's displacement the last one's plus that
// total, while DV adds the same increments one by one to the last converged displacement.
// DV - DVCONV and DVCONV + UDV round otherwise, in the last bits, enough to change the norms
// of the totals, the solver trace and the states of the later steps.
template <int n>
class CapMovement {
 public:
  using Vec = Arr1<double, n>;
  CapMovement() {
    dv_.fill(0.0);
    udv_.fill(0.0);
    dvconv_.fill(0.0);
  }
  const Vec& DV() const { return dv_; }
  const Vec& UDV() const { return udv_; }
  // A new load step: no increment yet.
  void begin_step() { udv_.fill(0.0); }
  // An increment taken by the iteration.
  void advance(const Vec& d) {
    for (int i = 1; i <= n; ++i) {
      dv_(i) += d(i);
      udv_(i) += d(i);
    }
  }
  // The step converged: its total joins the converged displacement, which the next step
  // starts from.
  void accept() {
    for (int i = 1; i <= n; ++i) dvconv_(i) += udv_(i);
    dv_ = dvconv_;
  }
  // The attempt failed: back to the last converged displacement.
  void fall_back() { dv_ = dvconv_; }

 private:
  Vec dv_, udv_, dvconv_;
};

template <class A, class State, int n, int nt>
struct CapFrame;

// The defaults of the frame that an analysis may redefine, as bits of its kRedefines.
enum FramePart : unsigned {
  kTake = 1u << 0,
  kCause = 1u << 1,
  kTraceLoad = 1u << 2,
  kAfterStep = 1u << 4,
  kStepsDone = 1u << 5,
  kRestForce = 1u << 6,
  kToPoint = 1u << 7,
  kLoadGiven = 1u << 8,
  kConstraintPart = 1u << 9,
};

// The member-pointer type P (of the frame) as a member of class C.
template <class P, class C>
struct member_of;
template <class F, class X, class C>
struct member_of<F X::*, C> {
  using type = F C::*;
};
// Whether a default of the frame is as the analysis A names it: where `redefined`, A's own
// member with the frame's signature (`Own` the type of &A::part, `Frame` that of the frame's
// default); elsewhere the frame's default itself.
template <class A, class Own, class Frame>
constexpr bool part_as_named(bool redefined) {
  if (redefined) return std::is_same_v<Own, typename member_of<Frame, A>::type>;
  return std::is_same_v<Own, Frame>;
}

// The defaults of the frame F that the analysis A redefines are those it names in kRedefines.
template <class A, class F>
concept RedefinesAsNamed =
    std::same_as<std::remove_cv_t<decltype(A::kRedefines)>, unsigned> &&
    part_as_named<A, decltype(&A::take), decltype(&F::take)>(A::kRedefines & kTake) &&
    part_as_named<A, decltype(&A::cause), decltype(&F::cause)>(A::kRedefines & kCause) &&
    part_as_named<A, decltype(&A::trace_load), decltype(&F::trace_load)>(A::kRedefines & kTraceLoad) &&
    part_as_named<A, decltype(&A::after_step), decltype(&F::after_step)>(A::kRedefines & kAfterStep) &&
    part_as_named<A, decltype(&A::steps_done), decltype(&F::steps_done)>(A::kRedefines & kStepsDone) &&
    part_as_named<A, decltype(&A::rest_force), decltype(&F::rest_force)>(A::kRedefines & kRestForce) &&
    part_as_named<A, decltype(&A::to_point), decltype(&F::to_point)>(A::kRedefines & kToPoint) &&
    part_as_named<A, decltype(&A::load_given), decltype(&F::load_given)>(A::kRedefines & kLoadGiven) &&
    part_as_named<A, decltype(&A::constraint_part), decltype(&F::constraint_part)>(A::kRedefines &
                                                                                   kConstraintPart);

// The parts an analysis supplies to the frame (the list above), with their types, and the
// defaults it redefines as it names them (RedefinesAsNamed): checked by a static_assert after
// the analysis's declaration, so that a missing, mistyped or misspelt part is named there
// rather than deep in the frame's template, or ignored.
template <class A, class State, int n, int nt>
concept CapAnalysis =
    std::derived_from<State, CapState<n>> && std::derived_from<A, CapFrame<A, State, n, nt>> &&
    RedefinesAsNamed<A, CapFrame<A, State, n, nt>> &&
    requires(A a, const Arr1<double, n>& D, Arr1<double, n>& F, State& S, TextFile& f, int& status,
             Printed<n>& p) {
      { A::kFloor } -> std::convertible_to<double>;
      { A::kLateFloor } -> std::convertible_to<double>;
      { A::kTraceW } -> std::convertible_to<int>;
      { A::kTraceD } -> std::convertible_to<int>;
      { A::kStopAtZero } -> std::convertible_to<bool>;
      { A::kForceAxes } -> std::convertible_to<const char*>;
      { A::kMomentAxes } -> std::convertible_to<const char*>;
      { a.evaluate(D, S) } -> std::same_as<bool>;
      { a.stand_at(D) } -> std::same_as<bool>;
      { a.begin_step() } -> std::same_as<void>;
      { a.progress() } -> std::same_as<void>;
      { a.tangent() } -> std::same_as<Go>;
      { a.solve() } -> std::same_as<bool>;
      { a.trace_point() } -> std::same_as<void>;
      { a.keep() } -> std::same_as<void>;
      { a.settle() } -> std::same_as<bool>;
      { a.pile_warnings() } -> std::same_as<int>;
      { a.reached() } -> std::same_as<Arr1<double, n>&>;
      { a.target() } -> std::same_as<double>;
      { a.row_sum(F, D, status) } -> std::same_as<void>;
      { a.report_start() } -> std::same_as<void>;
      { a.point_report() } -> std::same_as<void>;
      { a.origin_table(f) } -> std::same_as<void>;
      { a.iterations_line() } -> std::same_as<void>;
      { a.plot_envelope() } -> std::same_as<void>;
      { a.cap_tables() } -> std::same_as<void>;
      { a.output_pass(p) } -> std::same_as<bool>;
      { a.output_done() } -> std::same_as<void>;
      { a.to_point(D) } -> std::same_as<Arr1<double, n>>;
      { a.load_given(status) } -> std::same_as<bool>;
      { a.constraint_part(D) } -> std::same_as<Arr1<double, n>>;
    };

template <class A, class State, int n, int nt>
struct CapFrame {
  using Vec = Arr1<double, n>;
  using Mat = Arr2<double, n, n>;

  Model& m;
  const int kind;
  int& status;
  // A load case given at a point of definition: each step solves the extended system.
  const bool point_case;
  CapNoise noise;
  LoadStepper stepper;
  int KSTEP = 0, KITER = 0, ICONVG = 0;
  // The case load; the step's load (the one every part reads); the increment.
  Vec FV0, applied, DDV;
  // The cap movement (see CapMovement), read by its names here.
  CapMovement<n> move;
  const Vec& DV = move.DV();
  const Vec& UDV = move.UDV();
  Mat SS, SSRAW;  // the tangent (solved), and as assembled
  // The attempt's iteration: the state at DV, whether it is evaluated, the state the
  // iteration started from (its residual, the trace's record of it, the residual the line
  // search measures against), the line search and the watch of the residual.
  State cur, from;
  // The state of the last converged step (a flexibility level and an estimation point
  // report it; its lines and warnings are the analysis's), and the last state of the last
  // attempt that failed (its lines and warnings are those of an analysis without one).
  State kept, lost;
  // The records of piles beyond their curves of the last state evaluated, and their counts
  // (bearing, pull-out, torsion).
  Notes tail, newton_tail;
  int tail_counts[3] = {0, 0, 0};
  bool evaluated = false;
  LineSearch search;
  ResidualWatch watch;
  // The force scale of the equilibrium band of the attempt's load (balance_force_scale), and
  // the pile tolerance of the last converged step.
  double fscale = 1.0, tolconv = 0.0;
  bool restart = false;  // the line search and the watch start again from the next state
  // The iteration the attempt started from, or from which it went on with pile solutions
  // closed finer: the limit MAXITFND counts the iterations since.
  int KFROM = 0;
  // The Newton increment of the iteration, whatever part of it is taken, and its part that
  // moves a point case's prescribed freedoms to their values (taken whole).
  Vec newton, fixed;
  bool by_differences = false;  // the iteration's tangent was taken by differences
  int alone = 0;                // the freedom whose increment was taken alone (0: none)
  // What the pile solutions read besides their rows' head movements: the tolerance they
  // close to now; an evaluation takes it at its own movement (state_at) and passes it down.
  CapIterationState it;

  CapFrame(Model& model, int k, int& st, const Vec& loads)
      : m(model), kind(k), status(st),
        point_case(k == 0 && model.ICASE >= 1 && model.ICASE <= MAXLC && model.IDISP(model.ICASE) > 0),
        noise(cap_noise(model, n == 6, model.TOLPILE)), stepper(model.FACINC), FV0(loads) {
    // Every analysis starts from the pile tolerance of its case.
    it.tolpile = m.TOLPILE;
    m.TOLPILEA = m.TOLPILE;
    tolconv = m.TOLPILE;
    for (Vec* v : {&applied, &DDV, &newton, &fixed}) v->fill(0.0);
    SS.fill(0.0);
    SSRAW.fill(0.0);
  }

  A& self() { return static_cast<A&>(*this); }

  // Defaults of the parts.
  Vec to_point(const Vec& v) const { return v; }
  bool load_given(int) const { return true; }
  Vec constraint_part(const Vec&) const {
    Vec z;
    z.fill(0.0);
    return z;
  }
  void take() {}
  const char* cause() const { return nullptr; }
  const Vec& trace_load() const { return applied; }
  void after_step() {}
  void steps_done() {}

  // ---- A state and its measures ---------------------------------------------------------

  // The state at D (the analysis's evaluate), with the lines its evaluation raised held in
  // it (written for the state the analysis keeps, dropped for a trial), its pile state and
  // warning counts, and the size of its residual. False when the evaluation ended the
  // analysis: its lines are then written, since they say why.
  bool eval(const Vec& D, State& S) {
    S.notes.clear();
    bool ok;
    {
      NotesScope hold(m, S.notes);
      ok = self().evaluate(D, S);
    }
    S.istate = m.ISTATE;
    S.nwbear = m.NWBEAR;
    S.nwpull = m.NWPULL;
    S.nwtors = m.NWTORS;
    note_tail(S);
    if (!ok) {
      write_notes(m, S.notes);
      S.notes.clear();
      return false;
    }
    S.phi = scaled_residual(measure(S).res.data(), n, nt, noise.L);
    return true;
  }

  // The records of piles beyond their curves of the last state evaluated, trial or not (S):
  // an attempt that fails goes no further because of them.
  void note_tail(const State& S) {
    tail.clear();
    for (const auto& line : S.notes)
      if (line.first & TO_WARNSCR) tail.push_back(line);
    tail_counts[0] = S.nwbear;
    tail_counts[1] = S.nwpull;
    tail_counts[2] = S.nwtors;
  }

  // The residual of a state as the band measures it, and the band. A load case: the residual
  // at the origin, the band of the load `load` with the force scale f. A case given at a
  // point: the residual moved to the point at its freedoms whose load is given (0 at the
  // prescribed ones), the band of what the point carries (its given loads and the reactions
  // at its prescribed freedoms).
  struct Measure {
    Vec res;
    EquilibriumBand band;
  };
  Measure measure(const Vec& res, const Vec& carried, const Vec& load, double f) {
    Measure r;
    if (!point_case) {
      r.res = res;
      r.band = equilibrium_band(m, load.data(), f, n, nt, noise.L);
      return r;
    }
    r.res = self().to_point(res);
    for (int i = 1; i <= n; ++i)
      if (!self().load_given(i)) r.res(i) = 0.0;
    const Vec at = self().to_point(carried);
    r.band = equilibrium_band(m, at.data(), balance_force_scale(m, at.data(), nullptr, n, nt, noise.L), n, nt,
                              noise.L);
    return r;
  }
  Measure measure(const State& S) { return measure(S.DFV, S.carried, applied, fscale); }
  // Whether a state lies within the equilibrium band of the step's load, or within the part
  // `part` of it.
  bool within(const State& S, double part = 1.0) {
    Measure mm = measure(S);
    mm.band.force *= part;
    mm.band.moment *= part;
    return S.closed && in_band(mm, S.rows);
  }
  // Whether the residual of a measure lies within its band, with the round-off of the rows'
  // magnitudes `rows` and the widening of the alternative tolerances (over: as within_band).
  bool in_band(const Measure& mm, const Vec& rows, double* over = nullptr) const {
    return within_band(mm.res.data(), rows.data(), mm.band, n, nt, over, alternative(rows).data());
  }
  // The band of the case's full load, for the closures' share: the step's band over its
  // load factor. A state of a small step must be as accurate as the answer, not more: the
  // closures leave the same forces whatever the step's load.
  EquilibriumBand full_band() {
    EquilibriumBand b = measure(cur).band;
    const double t = stepper.TCUR > 0.0 ? stepper.TCUR : 1.0;
    b.force /= t;
    b.moment /= t;
    return b;
  }
  // The widening of each freedom's band by the alternative tolerances at the displacement DV
  // (alternative_widening), for the rows' magnitudes `rows`.
  Vec alternative(const Vec& rows) const {
    Vec w;
    alternative_widening(m, it.tcursm, rows.data(), DV.data(), n, nt, noise, w.data());
    return w;
  }

  // Whether the pile solutions can close finer: a hundredth of their tolerance stays above
  // its floor, a millionth of TOLPILE and 1.0E-13 of the movements that load the piles
  // (below it the closure meets the round-off of the deflections).
  bool can_refine() const {
    const double floor =
        std::max(1.0e-6 * m.TOLPILE, 1.0e-13 * pile_movement_scale(m, it.tcursm, DV.data(), n, nt, noise.L));
    return 0.01 * it.tolpile >= floor;
  }
  // The share of what the closures of the state cur leave that the band of the case's full
  // load allows (closure_share): 1 or more where they are fine for it.
  double closures_share() {
    return closure_share(cur.closure.data(), full_band(), n, nt, alternative(cur.rows).data());
  }
  // The pile tolerance to give for the answer (kept): the one its pile solutions closed to,
  // or finer where a closure at it could leave more than the band allows. What a closure
  // leaves falls anywhere below the springs' forces over the tolerance, as the last change
  // of a shape happens to: an analysis given the tolerance that served this one may meet a
  // larger closure at its answer and close finer again. Given the tolerance at which the
  // most a closure can leave is fine for the band, none closes finer.
  double advised_tolerance() {
    Vec most;
    for (int i = 1; i <= n; ++i) most(i) = kept.bound(i) * tolconv;
    const double share = closure_share(most.data(), full_band(), n, nt, alternative(kept.rows).data());
    return share >= 1.0 ? tolconv : round_down_tolerance(tolconv * share);
  }
  // The pile solutions close finer, as much as the share the band allows of what the
  // closures of the state cur leave asks (finer_tolerance); the noise band of the cap
  // movements follows.
  void finer_piles(double share) {
    it.tolpile = finer_tolerance(it.tolpile, share);
    noise = cap_noise(m, n == 6, it.tolpile);
    finer_line(m, it.tolpile);
  }

  // The force the soil's movement puts on the piles held at rest: the pile-row sum with the
  // cap at the origin, its lines held and dropped, and the state of the iteration kept.
  void rest_force(Vec& F) {
    const int io = m.IOPASS, is = m.ISTATE, nb = m.NWBEAR, np = m.NWPULL, nw = m.NWTORS;
    m.IOPASS = 0;
    Vec zero;
    zero.fill(0.0);
    int st = 0;
    Notes dropped;
    {
      NotesScope hold(m, dropped);
      if (!captured_sum(m, st, [&] { self().row_sum(F, zero, st); })) F.fill(0.0);
    }
    m.IOPASS = io;
    m.ISTATE = is;
    m.NWBEAR = nb;
    m.NWPULL = np;
    m.NWTORS = nw;
  }

  // The force scale of the equilibrium band of a load (balance_force_scale): from the load,
  // or, where none is given and the soil moves, from the force of its movement on the piles
  // held at rest.
  double force_scale(const Vec& load) {
    bool moving = false;
    for (int i = 1; i <= m.NSMPT; ++i) moving = moving || m.SMY0(i) != 0.0 || m.SMZ0(i) != 0.0;
    Vec rest;
    rest.fill(0.0);
    if (!given(load) && moving) self().rest_force(rest);
    return balance_force_scale(m, load.data(), rest.data(), n, nt, noise.L);
  }
  // Whether a load has a component that is not zero.
  static bool given(const Vec& load) {
    for (int i = 1; i <= n; ++i)
      if (load(i) != 0.0) return true;
    return false;
  }

  // The heading of an iteration on the solver trace.
  void trace_head() {
    m.SOLVTRACE.nl();
    m.SOLVTRACE.X(1).I(KITER, 11).nl();
  }

  // ---- The load steps ---------------------------------------------------------------------

  // The whole analysis: the load steps, then the closing part.
  void run(Vec& FVLAST, Vec& DVLAST) {
    if (run_steps()) close(FVLAST, DVLAST);
  }

  // The load steps (the input refuses a first step above the full load). False when the
  // analysis ends.
  bool run_steps() {
    m.RUNLOG.nl().line("     GLOBAL ITERATIONS");
    m.RUNLOG.flush();
    bool done = false;
    while (!done && stepper.TCUR <= 1.0) {
      ++KSTEP;
      step_line(m, KSTEP, stepper.TCUR, stepper.DTCUR);
      move.begin_step();
      for (int i = 1; i <= n; ++i) applied(i) = stepper.TCUR * FV0(i);
      self().begin_step();
      const Go g = attempt();
      if (g == Go::kEnded) return false;
      if (g == Go::kConverged) {
        ICONVG = 1;
        tolconv = it.tolpile;
        kept = cur;
        m.ISTATE = kept.istate;
        move.accept();
        self().keep();
        done = stepper.accept();
      } else {
        // A failed attempt: retry halfway between the last converged factor and the one that
        // failed, with half the increment, until the increment falls below the minimum. Its
        // last state's lines go to the run log (its trials' are dropped).
        // The last state: the one the attempt stood at, with the records of piles beyond their
        // curves of the last state it evaluated, which say why it went no further.
        const double failed_at = stepper.TCUR;
        lost = cur;
        lost.notes.erase(std::remove_if(lost.notes.begin(), lost.notes.end(),
                                        [](const auto& l) { return (l.first & TO_WARNSCR) != 0; }),
                         lost.notes.end());
        lost.notes.insert(lost.notes.end(), tail.begin(), tail.end());
        lost.nwbear = tail_counts[0];
        lost.nwpull = tail_counts[1];
        lost.nwtors = tail_counts[2];
        m.ISTATE = end_istate;
        write_notes(m, lost.notes, TO_RUNLOG);
        move.fall_back();
        ICONVG = -1;
        done = attempt_failed(m, stepper, KSTEP, {KITER, m.MAXITFND, failed_at, end_words(last_end)});
        if (done)
          if (const char* c = self().cause()) cause_lines(m, c);
      }
      self().after_step();
    }
    return true;
  }

  // ---- One attempt of a load step -----------------------------------------------------------

  // The force scale of the attempt, from the step's load.
  void set_scale() { fscale = force_scale(applied); }

  // One attempt of a load step: its iterations until they end (attempt_end).
  Go attempt() {
    KITER = 0;
    // The soil movement of the step acts in every state of its iterations.
    it.tcursm = stepper.TCUR;
    // The pile solutions close as finely as the analysis's states have needed so far (a
    // finer tolerance, once needed, serves the later steps too).
    set_scale();
    cur = State{};
    evaluated = false;
    search = LineSearch{};
    restart = true;
    for (;;) {
      const Go g = iteration();
      if (g == Go::kAgain) {
        // The state at DV is evaluated again with the finer closures; the line search and
        // the watch of the residual start again from it.
        evaluated = false;
        restart = true;
        continue;
      }
      if (g != Go::kNext) return g;
    }
  }

  // One Newton iteration from the state at DV: the tangent, the increment, the search for
  // the step, and the end (judge).
  Go iteration() {
    ++KITER;
    self().progress();
    if (stop_requested(m)) {
      status = ST_STOP;
      return Go::kEnded;
    }
    if (!evaluated && !eval(DV, cur)) return Go::kEnded;
    evaluated = false;
    if (restart) {
      search.start(cur.phi, nt, noise.L);
      if (KITER > 1) watch.start(cur.phi);
      KFROM = KITER - 1;
      restart = false;
    }
    if (!cur.closed) return ended(AttemptEnd::kPilesOpen);
    from = cur;
    self().take();
    if (const Go g = tangent_at_DV(); g != Go::kNext) return g;
    SSRAW = SS;
    trace_matrix(m.SOLVTRACE, "SS  ", 1, SS, n, A::kTraceW, A::kTraceD);
    if (KITER == 1) symmetrize(SS, n);
    if (!self().solve()) {
      singular_warning(m);
      m.ISTATE = 2;
      return ended(AttemptEnd::kSingular);
    }
    newton = DDV;
    fixed = point_case ? self().constraint_part(DDV) : constraint_zero();
    double lam = 1.0;
    bool stopped = false;
    by_differences = false;
    alone = 0;
    const SearchEnd end = line_search(lam, stopped);
    if (end == SearchEnd::kEnded) return Go::kEnded;
    if (end == SearchEnd::kFailed) {
      // No step lowers the residual of the state at DV, which stands.
      line_search_failed(m, KITER, lam);
      return judge(true);
    }
    move.advance(DDV);
    trace_step();
    evaluated = true;
    CapNorms nn{};
    cap_norm(newton, nn.IncDsp, nn.IncRot);
    cap_norm(UDV, nn.TotDsp, nn.TotRot);
    cap_max(newton, nn.MaxDsp, nn.MaxRot);
    relative_errors(nn);
    iteration_lines(m, KITER, nn);
    if (by_differences) difference_line(m);
    if (alone != 0) alone_line(m, alone);
    if (stopped)
      line_search_stopped(m);
    else if (lam != 1.0)
      line_search_line(m, lam);
    settled = KITER > 1 && movement_settled(m, nn, KITER, A::kFloor, A::kLateFloor, noise);
    return judge(false);
  }
  bool settled = false;  // the last iteration's movement has settled
  static Vec sum(const Vec& a, const Vec& b) {
    Vec c;
    for (int i = 1; i <= n; ++i) c(i) = a(i) + b(i);
    return c;
  }
  static Vec constraint_zero() {
    Vec z;
    z.fill(0.0);
    return z;
  }

  // The tangent at DV, the model set to the state at DV first (what the rows' tangent reads
  // besides the displacement: the reduction factors, the cap's deflection of user curves).
  // The lines its pile solutions raise are held: written when the tangent ends the analysis,
  // to the run log when a pile solution did not close, dropped otherwise.
  Go tangent_at_DV() {
    Notes notes;
    Go g;
    {
      NotesScope hold(m, notes);
      g = self().stand_at(DV) ? self().tangent() : Go::kEnded;
    }
    if (g == Go::kEnded)
      write_notes(m, notes);
    else if (g == Go::kFailed)
      write_notes(m, notes, TO_RUNLOG);
    if (g == Go::kFailed) return ended(AttemptEnd::kPilesOpen);
    return g;
  }

  // The end of an iteration, by the one rule (attempt_end): `no_descent` when no search found
  // a step, cur the state at DV; otherwise cur the state the step reached.
  Go judge(bool no_descent) {
    // The watch of the residual starts from the first state the attempt reaches (a case given
    // at a point stands, before its first increment, where its loaded freedoms carry
    // nothing), or from the state it goes on from with finer pile solutions.
    if (KITER == 1)
      watch.start(cur.phi);
    else if (!no_descent)
      watch.note(cur.phi);
    Judgement j;
    j.within = within(cur);
    j.tight = within(cur, kTight);
    const double share = closures_share();
    j.fine = share >= 1.0;
    j.settled = !no_descent && settled;
    j.stalled = watch.stalled();
    j.no_descent = no_descent;
    j.can_refine = can_refine();
    j.cause = self().cause() != nullptr;
    j.answer = stepper.TCUR >= 1.0;
    j.kiter = KITER - KFROM;
    j.maxit = m.MAXITFND;
    const AttemptEnd e = attempt_end(j);
    if (e == AttemptEnd::kConverged) return Go::kConverged;
    if (e == AttemptEnd::kFinerPiles) {
      finer_piles(share);
      return Go::kAgain;
    }
    if (e == AttemptEnd::kGoOn) return Go::kNext;
    return ended(e);
  }

  // An attempt that fails, with its reason on the run log.
  Go ended(AttemptEnd e) {
    if (const char* w = end_words(e)) m.RUNLOG.X(19).A("- ATTEMPT FAILS: ").A(w).nl();
    m.RUNLOG.flush();
    end_istate = e == AttemptEnd::kPilesOpen ? 1 : e == AttemptEnd::kSingular ? 2 : 0;
    last_end = e;
    return Go::kFailed;
  }
  int end_istate = 0;  // the pile state word of the analysis after a failed attempt
  AttemptEnd last_end = AttemptEnd::kGoOn;  // how the last failed attempt ended

  // ---- The search for the step --------------------------------------------------------------

  // Whether the increment carries movement i across zero to a larger one of the other sign.
  bool crosses_zero(int i) const {
    return DV(i) != 0.0 && (DV(i) > 0.0) != (DV(i) + DDV(i) > 0.0) && std::fabs(DV(i) + DDV(i)) > std::fabs(DV(i));
  }

  // The increment is taken only as far as it reduces the residual: where the rows'
  // response steepens towards a movement (curves without an initial slope about a change of
  // sign of the deflection, or the piles moving with a moving soil) a full Newton step
  // overshoots to the other side, and the iterations would cycle. A case given at a point
  // takes the part of the increment that moves its prescribed freedoms whole and searches
  // along the rest, its residual measured at its loaded freedoms. The trials: the full
  // increment; then (kStopAtZero, a load case), where it carries a movement across zero to a
  // larger one of the other sign, the increment with that movement stopped at zero (the
  // rows' tangent spans a step far wider than such a movement, and is too soft about zero);
  // then halves of the full increment. Where no fraction leads, past the attempt's first
  // iteration, the other searches (search_otherwise). A full increment that gains little is
  // extended (extend_line). The state at the trial taken is the next iteration's.
  SearchEnd line_search(double& lam, bool& stopped) {
    for (int i = 1; i <= n; ++i) DDV(i) -= fixed(i);
    Vec stop = DDV;
    bool crosses = false;
    if constexpr (A::kStopAtZero)
      if (!point_case)
        for (int i = 1; i <= n; ++i)
          if (crosses_zero(i)) {
            stop(i) = -DV(i);
            crosses = true;
          }
    SearchEnd end = search_along(crosses ? &stop : nullptr, lam, stopped);
    // Where the analysis has found what keeps it from its band (the estimated group factors
    // turning with the cap's movement, and the rows' springs with them), the other searches
    // measure a response that changes from one state to the next, at the cost of many
    // evaluations each: the attempt ends instead, and the retry at half the increment goes on.
    if (end == SearchEnd::kFailed && KITER > 1 && cur.closed && !self().cause()) {
      // Where nothing leads, the records of piles beyond their curves are those of the last
      // trial along the Newton increment, not of the other searches' trials.
      std::swap(tail, newton_tail);
      const int counts[3] = {tail_counts[0], tail_counts[1], tail_counts[2]};
      end = search_otherwise(lam, stopped);
      if (end == SearchEnd::kFailed) {
        std::swap(tail, newton_tail);
        for (int k = 0; k < 3; ++k) tail_counts[k] = counts[k];
      }
    }
    if (end != SearchEnd::kTaken) return end;
    if (!stopped && lam == 1.0 && KITER > LineSearch::kLeeway && cur.closed &&
        LineSearch::gains_little(cur.phi, from.phi))
      return extend_line<n>(search, DV, fixed, DDV, [this](const Vec& D, State& S) { return eval(D, S); }, cur,
                            lam);
    return end;
  }

  // The line search along DDV beyond `fixed` from DV (search_line), `stop_at` the increment
  // with the movements it carries across zero stopped there.
  SearchEnd search_along(const Vec* stop_at, double& lam, bool& stopped) {
    return search_line<n>(
        search, KITER, DV, fixed, DDV, stop_at, [this](const Vec& D, State& S) { return eval(D, S); },
        [this](const State& S) { return within(S); }, [this](const State& S) { note_tail(S); }, cur, lam,
        stopped);
  }

  // No fraction of the Newton increment DDV reduces the residual, past the attempt's first
  // iteration: the increment from a tangent taken by differences of the response
  // (difference_tangent), at each of its steps until one leads; where none does, for a load
  // case each freedom's part of the Newton increment alone, the freedom with the largest
  // residual first (moments over the lever): about the cusps the rows' response to two
  // movements at once can raise the residual of one freedom faster than it lowers the
  // other's (a translation and the rotation its pile heads' moments call for), while one
  // movement alone still leads.
  SearchEnd search_otherwise(double& lam, bool& stopped) {
    const Vec first = DDV, first_fixed = fixed;
    const double lam_first = lam;
    SearchEnd end = SearchEnd::kFailed;
    for (const double scale : kDifferenceSteps) {
      const Go g = difference_tangent(sum(first, first_fixed), scale);
      if (g == Go::kEnded) return SearchEnd::kEnded;
      if (g != Go::kNext) break;
      newton = DDV;
      fixed = point_case ? self().constraint_part(DDV) : constraint_zero();
      for (int i = 1; i <= n; ++i) DDV(i) -= fixed(i);
      end = search_along(nullptr, lam, stopped);
      if (end != SearchEnd::kFailed) return end;
    }
    by_differences = false;
    fixed = first_fixed;
    if (!point_case)
      for (const int i : freedoms_by_residual(cur.DFV)) {
        if (first(i) == 0.0) continue;
        DDV.fill(0.0);
        DDV(i) = first(i);
        newton = first;  // the distance to equilibrium the rows' tangent sees
        end = search_along(nullptr, lam, stopped);
        if (end == SearchEnd::kTaken) alone = i;
        if (end != SearchEnd::kFailed) return end;
      }
    DDV = first;
    newton = sum(first, first_fixed);
    lam = lam_first;
    return SearchEnd::kFailed;
  }

  // The increment solved again from a tangent taken by differences of the response over
  // `scale` times the Newton increment `inc` (see tangent_by_differences), from the state at
  // DV. kNext with the new increment in DDV; kFailed when a state does not close, the
  // increment is zero or the tangent singular.
  Go difference_tangent(const Vec& inc, double scale) {
    Mat K;
    const DifferenceEnd end = tangent_by_differences<n, State>(
        DV, cur.DFV, inc, scale, nt, noise.L, [this](const Vec& D, State& S) { return eval(D, S); }, K);
    if (end == DifferenceEnd::kEnded) return Go::kEnded;
    if (end == DifferenceEnd::kFailed) return Go::kFailed;
    SS = K;
    SSRAW = K;
    // The increment is solved from this residual, and the trace shows it.
    from.DFV = cur.DFV;
    if (!self().solve()) return Go::kFailed;
    by_differences = true;
    return Go::kNext;
  }

  // The freedoms in the order of their residual res, the largest first (moments over the
  // lever; the first of equal ones first).
  std::array<int, n> freedoms_by_residual(const Vec& res) const {
    std::array<int, n> order;
    for (int i = 0; i < n; ++i) order[std::size_t(i)] = i + 1;
    const auto size = [&](int i) { return std::fabs(res(i)) / (i > nt ? noise.L : 1.0); };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return size(a) > size(b); });
    return order;
  }

  // The iteration's vectors on the solver trace.
  void trace_step() {
    if (point_case) {
      self().trace_point();
      return;
    }
    const char* const lab[6] = {"DDV  ", "DFV  ", "UDV  ", "DV   ", "FV   ", "RV   "};
    const double* const val[6] = {DDV.data(), from.DFV.data(), UDV.data(),
                                  DV.data(),  self().trace_load().data(), from.RV.data()};
    for (int k = 0; k < 6; ++k) trace_vec(m.SOLVTRACE, lab[k], val[k], n, A::kTraceW, A::kTraceD);
  }

  // The closing part: DV is the displacement of the last converged step. What the pile
  // solutions read besides the displacement is that state's (an attempt that failed after
  // it left its own): the iteration's state takes the tolerance it closed to and the soil
  // movement at its load factor (written to the model too, as the answer's results), and
  // settle() sets what the analysis keeps in the model. Then the warnings on the piles, the outcome of an analysis without a solution, the
  // load reached (the last converged factor of the case load: a step that failed after
  // earlier ones had converged leaves the load it attempted), and the state reported: a
  // flexibility level's and an estimation point's is the last converged one, the full
  // output's the one its output pass prints. Every path ends in the one check of that state
  // (balance_of), then writes what depends on it: a level's records, a point's tangent and
  // pile states.
  void close(Vec& FVLAST, Vec& DVLAST) {
    const double tconv = stepper.TCONV;
    // The pile solutions of the results close as those of the state reported, in the soil
    // movement of its load factor; the model keeps both as the answer's.
    it.tolpile = tolconv;
    m.TOLPILEA = tolconv;
    noise = cap_noise(m, n == 6, it.tolpile);
    it.tcursm = tconv;
    m.TCURSM = tconv;
    if (!self().settle()) return;
    self().steps_done();
    show();
    if (status != 0) return;
    const int records = self().pile_warnings();
    if (m.ISTATE == 3) replay_warnings(m, records);
    if (failed_outcome(m, KSTEP == 1 && ICONVG == -1, n, tconv)) return;
    Vec& F = self().reached();
    for (int i = 1; i <= n; ++i) F(i) = tconv * FV0(i);
    const bool level = m.MODSTF == 2, point = !level && m.IESTON == 1 && m.ICONV > 0;
    if (m.IESTON == 1) {
      FVLAST = F;
      DVLAST = DV;
    }
    Printed<n> p;
    p.given = F;
    if (level || point) {
      p.carried = kept.carried;
      p.rows = kept.rows;
      p.closure = kept.closure;
      p.bound = kept.bound;
    } else if (!full_output(p)) {
      return;
    }
    const Balance bal = balance_of(p);
    // An estimation point's state is its answer only at its full load, in balance, with
    // every pile within its curves, and (a target trial) at its target or at the last
    // trial: a state that is not is never printed as the point's answer. A trial below its
    // load or out of balance, or piles at the end of their curves, bound the search of the
    // target or fail the point (the sequence decides and names it).
    if (point) {
      const bool trial = target_trial(m);
      if (trial && !(bal.in && tconv >= 1.0)) {
        report_balance(bal);
        point_not_taken(m, false);
        return;
      }
      if (m.ISTATE == 3) {
        point_not_taken(m, true);
        return;
      }
      if (!target_check(m, self().target())) return;
    }
    if (level) {
      // A flexibility level: its records, no tables (the records are the load reached).
      ESTRECPOINT(m, m.IPSTF >= 1 && m.IPSTF <= n ? F(m.IPSTF) : 0.0, DV.data(), n, bal.in);
      report_balance(bal);
    } else if (point) {
      // The cap tangent and the pile states of the point's solution for the estimation; the
      // outcome once they are written.
      m.POINTOUT = bal.in ? 0 : 1;
      state_matrix(m.STATEFILE, SSRAW, n, bal.in);
      if (state_pass()) report_balance(bal);
    } else {
      report_balance(bal);
      self().output_done();
    }
  }

  // The pile pass after a converged state: every pile row evaluated once more at DV through
  // the pile scratch file, storing its results (pass 1, the output pass of Table M) or its
  // equivalent stiffnesses (pass 2, the pass of an estimation point); rv the rows' sum there.
  // False when the scratch file cannot be opened or a row fails: the status holds the run's
  // error, and the pass ends (IOPASS 0).
  bool pile_pass(int pass, Vec& rv) {
    m.IOPASS = pass;
    if (!open_scratch(m, m.PILESCR, R_PILESCR, status)) return pass_failed();
    self().row_sum(rv, DV, status);
    m.PILESCR.close();
    m.IPROPTE = m.IPRTOPT;
    m.INODSTE = m.NPRSTEP;
    return status == 0 || pass_failed();
  }
  bool pass_failed() {
    m.IOPASS = 0;
    return false;
  }
  // The pass of an estimation point: the pile states of its solution on the pile-state file,
  // no pile tables.
  bool state_pass() {
    Vec rv;
    if (!pile_pass(2, rv)) return false;
    pile_state_records(m, m.STATEFILE, n == 6);
    m.IOPASS = 0;
    return true;
  }

  // The lines and the warnings that go with the answer: those of the state reported when
  // the analysis reached its full load; below it, those of the last state of the last attempt
  // that failed, which say why it went no further (its lines for the run log were written
  // when it failed). Their lines are written, their records of piles beyond their curves go
  // to the warning scratch file (pile_warnings replays them), and their counts are the
  // analysis's. A converged step's state is reported whatever ended the attempts after it (a
  // singular tangent past the capacity, a pile solution that did not close): its pile state
  // word is the analysis's.
  void show() {
    const bool full = stepper.TCONV >= 1.0;
    const State& S = full ? kept : lost;
    if (stepper.TCONV > 0.0) m.ISTATE = kept.istate;
    write_notes(m, S.notes, ~unsigned(TO_WARNSCR) & (full ? ~0u : ~unsigned(TO_RUNLOG)));
    if (!open_scratch(m, m.WARNSCR, R_WARNSCR, status)) return;
    write_notes(m, S.notes, TO_WARNSCR);
    m.WARNSCR.close();
    m.NWBEAR = S.nwbear;
    m.NWPULL = S.nwpull;
    m.NWTORS = S.nwtors;
  }

  // The one test of a state reported complete: an analysis, a partial result, a flexibility
  // level and an estimation point alike. Its residual is the given load less what the piles
  // and the cap's own soil carry at the origin. A load case is in balance when that residual
  // lies within the equilibrium band of the load (at every freedom); a case given at a point
  // when it does at the point's freedoms whose load is given (0 where 0 is given), the
  // band's force scale from what the point carries (its given loads and the reactions at its
  // prescribed freedoms). Out of the band: the forces and moments out of it.
  struct Balance {
    bool in = false;
    double over[2] = {0.0, 0.0};
    EquilibriumBand band;
  };
  Balance balance_of(const Printed<n>& p) {
    Balance r;
    Vec res;
    for (int i = 1; i <= n; ++i) res(i) = p.given(i) - p.carried(i);
    const Measure mm = measure(res, p.carried, p.given, point_case ? 0.0 : force_scale(p.given));
    r.band = mm.band;
    r.in = in_band(mm, p.rows, r.over);
    return r;
  }
  // The outcome of the check: complete (or the part of the load reached), or out of balance
  // (outcome 2) with its words and the cause the analysis found, if any (cause()).
  void report_balance(const Balance& b) {
    if (b.in)
      solved_outcome(m, stepper.TCONV);
    else
      unbalanced_outcome(m, stepper.TCONV, b.over, b.band, self().cause());
  }

  // The full output at the last converged load factor: Table L with the tables of the point
  // of definition, the count of iterations, the summary block at the origin, the plot and
  // envelope records, the warnings of a partial load and of a coarse pile tolerance, the
  // tables of the cap's own reaction, and the output pass in which every pile row stores its
  // results (Table M); p receives the state it prints. False when the run's error ends it.
  bool full_output(Printed<n>& p) {
    const double tconv = stepper.TCONV;
    self().report_start();
    m.SUMSCR.nl().X(5).A(kTableL).nl();
    m.REPORT.nl().nl().nl().X(5).A(kTableL).nl();
    if (point_case) self().point_report();
    const Vec& F = self().reached();
    self().origin_table(m.REPORT);
    self().iterations_line();
    m.RUNLOG.nl().X(10).A("NUMBER OF GLOBAL ITERATIONS = ").I(KITER, 4).nl().nl();
    m.RUNLOG.flush();
    summary_origin(m, A::kForceAxes, A::kMomentAxes, F.data(), DV.data());
    if (m.IDOFT >= 1 && m.IDOFT <= n) m.DCOMP = DV(m.IDOFT);
    m.SUMMARY.nl().nl().nl().X(5).A(kTableL).nl();
    self().origin_table(m.SUMMARY);
    self().plot_envelope();
    partial_load_warning(m, tconv);
    finer_tolerance_check(m, tolconv, advised_tolerance());
    m.IOPASS = 1;
    self().cap_tables();
    clear_falling(m);
    if (!self().output_pass(p)) return false;
    falling_warning(m, tconv);
    return true;
  }
};

}  // namespace torva
