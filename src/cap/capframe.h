// The common frame of the 3-D and 2-D cap analyses: the load steps with their retries, the
// Newton iterations of an attempt on the cap movements at the origin (the state and its
// residual, the tangent, the solve, the line search, the solver trace, the norms and the
// acceptance), and the closing part up to the full output. A mend of the iteration is made
// here, once for both models.
//
// An analysis is a struct that derives from CapFrame<Derived, State, n, nt> (n cap
// movements, the first nt of them translations; State derives from CapState<n>) and
// supplies, statically:
//   static constexpr double kFloor, kLateFloor;  convergence floors (see cap_converged)
//   static constexpr int kTraceW, kTraceD;       the E format of the solver trace
//   static constexpr bool kStopAtZero;           movements an increment carries across zero
//                                                are stopped there (see search_line)
//   bool evaluate(const Vec& D, State& S);       the state at D (false: the analysis ends)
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
//   bool state_pass();                           the pass of an estimation point (false: ends)
//   void row_sum(Vec& F, const Vec& D, int& st); the pile-row sum at D alone (rest_force
//                                                takes it at the origin)
// and for the full output (full_output):
//   static constexpr const char* kForceAxes, kMomentAxes;  the axes of the summary block
//   void report_start();                         before Table L
//   void point_report();                         the tables of the point of definition
//   void origin_table(TextFile& f);              the load and displacement tables at the origin
//   void iterations_line();                      the count of iterations on the results report
//   void plot_envelope();                        the plot records and the cap envelopes
//   void cap_tables();                           the tables of the cap's own reaction
//   bool output_pass(Printed<n>& p);             the heading of Table M and the output pass,
//                                                p the state it prints (false: the run's
//                                                error ends the analysis)
//   void output_done();                          after the check of the printed state
// and for a case given at a point of definition:
//   Vec to_point(const Vec& v);                  forces and moments at the origin moved to
//                                                the point
//   bool load_given(int i);                      whether freedom i of the point is loaded
//                                                (not prescribed)
// and may redefine take() (what the analysis keeps of cur, the state an iteration starts
// from), trace_load() (the load the trace shows as FV: the step's load), lose(),
// after_step() and steps_done(), empty in the frame. The concept
// CapAnalysis checks this list where an analysis is declared.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <concepts>

#include "cap/cap2d.h"
#include "cap/capreport.h"
#include "cap/convergence.h"
#include "cap/linesearch.h"
#include "cap/loadstep.h"
#include "cap/progress.h"
#include "cap/tangent.h"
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
// two, with the sign each analysis's tangent takes), the sums of the rows' force magnitudes and of what their closures leave in them, the
// residual's size, and whether every pile solution closed.
template <int n>
struct CapState {
  Arr1<double, n> RV, carried, DFV, rows, closure;
  double phi = 0.0;
  bool closed = true;
};

// A state as it is reported: the load it is given (the load reached; for a case given at a
// point, the given point loads moved to the origin), what the piles and the cap's own soil
// carry there, and the sums of the rows' force magnitudes and of what their pile closures
// leave in them.
template <int n>
struct Printed {
  Arr1<double, n> given, carried, rows, closure;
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

// The parts an analysis supplies to the frame (the list above), with their types: checked
// by a static_assert after the analysis's declaration, so that a missing or mistyped part
// is named there rather than deep in the frame's template.
template <class A, class State, int n, int nt>
concept CapAnalysis =
    std::derived_from<State, CapState<n>> && std::derived_from<A, CapFrame<A, State, n, nt>> &&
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
      { a.state_pass() } -> std::same_as<bool>;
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
  // The case load; the step's load (the one every part reads); the increment; the unbalanced
  // force of the attempt's first state (it measures the round-off).
  Vec FV0, applied, DDV, push;
  // The cap movement (see CapMovement), read by its names here.
  CapMovement<n> move;
  const Vec& DV = move.DV();
  const Vec& UDV = move.UDV();
  Mat SS, SSRAW;  // the tangent (solved), and as assembled
  // The attempt's iteration: the state at DV, whether it is evaluated, the state the
  // iteration started from (its residual, the trace's record of it, the residual the line
  // search measures against), the line search, the norms of the previous iteration, the
  // iterations within the noise band of the closures.
  State cur, from;
  // The state of the last converged step (a flexibility level and an estimation point
  // report it).
  State kept;
  bool evaluated = false;
  LineSearch search;
  CapNorms prev{};
  int noisy = 0;
  // The force scale of the equilibrium band of the attempt's load (balance_force_scale), and
  // the pile tolerance of the last converged step.
  double fscale = 1.0, tolconv = 0.0;
  bool loaded = false;  // the step has a load (not only a soil movement)
  // With no load, the part of the equilibrium band within which a converged state is taken
  // before its residual stalls.
  static constexpr double kNoLoadPart = 0.01;
  bool restart = false;  // the line search starts again from the next state
  Vec newton;  // the Newton increment of the iteration, whatever part of it is taken
  bool by_differences = false;  // the iteration's tangent was taken by differences
  int alone = 0;                // the freedom whose increment was taken alone (0: none)

  CapFrame(Model& model, int k, int& st, const Vec& loads)
      : m(model), kind(k), status(st),
        point_case(k == 0 && model.ICASE >= 1 && model.ICASE <= MAXLC && model.IDISP(model.ICASE) > 0),
        noise(cap_noise(model, n == 6)), stepper(model.FACINC), FV0(loads) {
    // Every analysis starts from the pile tolerance of its case.
    m.TOLPILEW = m.TOLPILE;
    noise = cap_noise(m, n == 6);
    tolconv = m.TOLPILE;
    for (Vec* v : {&applied, &DDV, &push}) v->fill(0.0);
    SS.fill(0.0);
    SSRAW.fill(0.0);
  }

  A& self() { return static_cast<A&>(*this); }

  // Defaults of the parts.
  Vec to_point(const Vec& v) const { return v; }
  bool load_given(int) const { return true; }
  void take() {}
  const Vec& trace_load() const { return applied; }
  void lose() {}
  void after_step() {}
  void steps_done() {}

  // Equilibrium of a state against the load of the step and what the rows carry (see
  // cap_in_equilibrium); `stalled` counts the closures' share.
  bool balanced(const Vec& D, const State& S, bool stalled = false) const {
    return S.closed && cap_in_equilibrium(m, S.DFV.data(), applied.data(), push.data(), S.rows.data(),
                                          stalled ? S.closure.data() : nullptr, D.data(), n, nt, noise);
  }

  // The equilibrium band of the step's load (equilibrium_band).
  EquilibriumBand band() const { return equilibrium_band(m, applied.data(), fscale, n, nt, noise.L); }
  // Whether a state is within the equilibrium band: the test of the final state.
  // `part`: the part of the band that is allowed.
  bool tight(const State& S, double part = 1.0) const {
    EquilibriumBand b = band();
    b.force *= part;
    b.moment *= part;
    return S.closed && within_band(S.DFV.data(), S.rows.data(), b, n, nt, nullptr, alternative(S.rows).data());
  }
  // With the alternative tolerances, the forces of the cap movements they accept (TOLCAPD,
  // TOLCAPR times the lever) through the rows' secant stiffness: rows over the movements
  // that load the piles.
  Vec alternative(const Vec& rows) const {
    Vec w;
    w.fill(0.0);
    if (m.IALTTOL != 1) return w;
    const double e = std::fabs(m.TOLCAPD) + std::fabs(m.TOLCAPR) * noise.L;
    const double d = std::max(pile_movement_scale(m, DV.data(), n, nt, noise.L), noise.dsp);
    for (int i = 1; i <= n; ++i) w(i) = rows(i) / d * e;
    return w;
  }
  // Whether the last load step is being solved: its state is the one reported complete.
  bool final_step() const { return !(stepper.TCUR < 1.0); }

  // The pile solutions close a hundred times finer, when what their closures leave in the
  // rows' forces is a part of the band that matters (a tenth of it) and the tolerance is
  // above its floor: a millionth of TOLPILE, or 1.0E-13 of the movements that load the
  // piles (below it the closure meets the round-off of the deflections). The noise band
  // of the cap movements follows. False when it cannot.
  bool finer_piles() {
    const EquilibriumBand b = band();
    bool matters = false;
    for (int i = 1; i <= n; ++i)
      matters = matters || cur.closure(i) >= 0.1 * (i <= nt ? b.force : b.moment);
    const double t = pile_tolerance(m);
    const double floor =
        std::max(1.0e-6 * m.TOLPILE, 1.0e-13 * pile_movement_scale(m, DV.data(), n, nt, noise.L));
    if (!matters || !(0.01 * t >= floor)) return false;
    m.TOLPILEW = 0.01 * t;
    noise = cap_noise(m, n == 6);
    finer_line(m);
    return true;
  }

  // The force the soil's movement puts on the piles held at rest: the pile-row sum with the
  // cap at the origin, its warnings captured and let go, and the state of the iteration kept.
  void rest_force(Vec& F) {
    const int io = m.IOPASS, is = m.ISTATE, nb = m.NWBEAR, np = m.NWPULL, nw = m.NWTORS;
    m.IOPASS = 0;
    Vec zero;
    zero.fill(0.0);
    int st = 0;
    if (!captured_sum(m, st, [&] { self().row_sum(F, zero, st); })) F.fill(0.0);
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

  // The force scale of the attempt, from the step's load.
  void set_scale() {
    loaded = given(applied);
    fscale = force_scale(applied);
  }

  // The heading of an iteration on the solver trace.
  void trace_head() {
    m.SOLVTRACE.nl();
    m.SOLVTRACE.X(1).I(KITER, 11).nl();
  }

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
        tolconv = pile_tolerance(m);
        kept = cur;
        move.accept();
        self().keep();
        done = stepper.accept();
      } else {
        // A failed attempt: retry halfway between the last converged factor and the one that
        // failed, with half the increment, until the increment falls below the minimum.
        self().lose();
        move.fall_back();
        ICONVG = -1;
        done = attempt_failed(m, stepper, KSTEP);
      }
      self().after_step();
    }
    return true;
  }

  // One attempt of a load step: its iterations until it converges or fails.
  Go attempt() {
    KITER = 0;
    // The soil movement of the step acts in every state of its iterations.
    m.TCURSM = stepper.TCUR;
    // Each attempt starts from the case's pile tolerance: a finer one is taken only where
    // the attempt's own states need it.
    if (pile_tolerance(m) != m.TOLPILE) {
      m.TOLPILEW = m.TOLPILE;
      noise = cap_noise(m, n == 6);
    }
    set_scale();
    prev = CapNorms{};
    noisy = 0;
    cur = State{};
    evaluated = false;
    search = LineSearch{};
    restart = false;
    for (;;) {
      Go g = iteration();
      if (g == Go::kAgain) {
        // The state at DV evaluated again with the finer closures; the line search and the
        // noise count start again from it.
        evaluated = false;
        restart = true;
        noisy = 0;
        prev = CapNorms{};
        if (KITER > m.MAXITFND) return Go::kFailed;
        g = Go::kNext;
      }
      if (g != Go::kNext) return g;
    }
  }

  // One Newton iteration from the state at DV.
  Go iteration() {
    ++KITER;
    self().progress();
    if (stop_requested(m)) {
      status = ST_STOP;
      return Go::kEnded;
    }
    if (!evaluated && !self().evaluate(DV, cur)) return Go::kEnded;
    evaluated = false;
    if (KITER == 1) push = cur.DFV;
    if (KITER == 1 || restart) {
      search.start(cur.phi, nt, noise.L);
      restart = false;
    }
    if (!cur.closed) return Go::kFailed;
    from = cur;
    self().take();
    if (const Go g = self().tangent(); g != Go::kNext) return g;
    // Solve for the increment.
    SSRAW = SS;
    trace_matrix(m.SOLVTRACE, "SS  ", 1, SS, n, A::kTraceW, A::kTraceD);
    if (KITER == 1) symmetrize(SS, n);
    if (!self().solve()) {
      singular_warning(m);
      m.ISTATE = 2;
      return Go::kFailed;
    }
    double lam = 1.0;
    bool stopped = false;
    newton = DDV;
    by_differences = false;
    alone = 0;
    if (const Go g = line_search(lam, stopped); g != Go::kNext) return g;
    move.advance(DDV);
    trace_step();
    return converged(lam, stopped);
  }

  // Whether the increment carries movement i across zero to a larger one of the other sign.
  bool crosses_zero(int i) const {
    return DV(i) != 0.0 && (DV(i) > 0.0) != (DV(i) + DDV(i) > 0.0) && std::fabs(DV(i) + DDV(i)) > std::fabs(DV(i));
  }

  // The increment is taken only as far as it reduces the residual: where the rows'
  // response steepens towards a movement (curves without an initial slope about a change of
  // sign of the deflection, or the piles moving with a moving soil) a full Newton step
  // overshoots to the other side, and the iterations would cycle. The trials: the full
  // increment; then (kStopAtZero), where it carries a movement across zero to a larger one
  // of the other sign, the increment with that movement stopped at zero (the rows' tangent
  // spans a step far wider than such a movement, and is too soft about zero); then halves
  // of the full increment. The state at the trial taken is the next iteration's.
  Go line_search(double& lam, bool& stopped) {
    if (point_case) return point_increment();
    Vec stop = DDV;
    bool crosses = false;
    if constexpr (A::kStopAtZero)
      for (int i = 1; i <= n; ++i)
        if (crosses_zero(i)) {
          stop(i) = -DV(i);
          crosses = true;
        }
    SearchEnd end = search_along(crosses ? &stop : nullptr, lam, stopped);
    if (end == SearchEnd::kEnded) return Go::kEnded;
    if (end == SearchEnd::kFailed && KITER > 1 && cur.closed) {
      end = search_otherwise(lam, stopped);
      if (end == SearchEnd::kEnded) return Go::kEnded;
    }
    if (end == SearchEnd::kFailed) return no_fraction(lam);
    if (!stopped && lam == 1.0 && KITER > LineSearch::kLeeway && cur.closed && LineSearch::gains_little(cur.phi, from.phi) &&
        extend_line<n>(search, DV, DDV, [this](const Vec& D, State& S) { return self().evaluate(D, S); }, cur, lam) ==
            SearchEnd::kEnded)
      return Go::kEnded;
    evaluated = true;
    return Go::kNext;
  }

  // A prescribed displacement's residual holds the reactions at the prescribed freedoms,
  // which the line search does not measure: there a movement that the increment carries
  // across zero to a larger one of the other sign is set back to zero, where the rows'
  // response is centred (kStopAtZero). The state the increment reaches is evaluated, as for
  // a load case: the state accepted, whose reactions are the loads Table L reports at the
  // displacement it reports (the next iteration starts from it).
  Go point_increment() {
    if constexpr (A::kStopAtZero)
      for (int i = 1; i <= n; ++i)
        if (crosses_zero(i)) DDV(i) = -DV(i);
    Vec D = DV;
    for (int i = 1; i <= n; ++i) D(i) += DDV(i);
    if (!self().evaluate(D, cur)) return Go::kEnded;
    evaluated = true;
    return Go::kNext;
  }

  // The line search along DDV from DV (search_line), `stop_at` the increment with the
  // movements it carries across zero stopped there.
  SearchEnd search_along(const Vec* stop_at, double& lam, bool& stopped) {
    return search_line<n>(
        search, KITER, DV, DDV, stop_at, [this](const Vec& D, State& S) { return self().evaluate(D, S); },
        [this](const Vec& D, const State& S) { return balanced(D, S); }, cur, lam, stopped);
  }

  // No fraction of the Newton increment DDV reduces the residual, past the attempt's first
  // iteration: the increment from a tangent taken by differences of the response
  // (difference_tangent), at each of its steps until one leads; where none does, each
  // freedom's part of the Newton increment alone, the freedom with the largest residual
  // first (moments over the lever): about the cusps the rows' response to two movements at
  // once can raise the residual of one freedom faster than it lowers the other's (a
  // translation and the rotation its pile heads' moments call for), while one movement
  // alone still leads. Where nothing leads, the model is left as the first search left it
  // (the warnings of a failed attempt are those of its last trial along the Newton
  // increment).
  SearchEnd search_otherwise(double& lam, bool& stopped) {
    const Vec first = DDV;
    const double lam_first = lam;
    SearchEnd end = SearchEnd::kFailed;
    for (const double scale : kDifferenceSteps) {
      DDV = first;
      const Go g = difference_tangent(scale);
      if (g == Go::kEnded) return SearchEnd::kEnded;
      if (g != Go::kNext) break;
      newton = DDV;
      end = search_along(nullptr, lam, stopped);
      if (end != SearchEnd::kFailed) return end;
    }
    by_differences = false;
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
    newton = first;
    lam = lam_first;
    Vec D = DV;
    for (int i = 1; i <= n; ++i) D(i) += lam * DDV(i);
    State S;
    return self().evaluate(D, S) ? SearchEnd::kFailed : SearchEnd::kEnded;
  }

  // No part of the increment reduces the residual: the iteration has reached the noise of
  // the pile closures. The state it stands at is accepted when it is in equilibrium within
  // what the closures leave in the forces, the final state also within the equilibrium
  // band; with no load, within the band alone. Otherwise the pile solutions close finer,
  // where that can change the forces, and the iteration goes on from the state; where they
  // cannot, a final state in equilibrium within the closures is taken (the check of the
  // output pass reports it out of balance), and the attempt fails.
  Go no_fraction(double lam) {
    line_search_failed(m, KITER, lam);
    if (KITER > 1 && cur.closed) {
      const bool within = balanced(DV, cur, true), tight_now = tight(cur);
      if (within && (!final_step() || tight_now)) return Go::kConverged;
      if (!loaded && tight_now) return Go::kConverged;
      if (finer_piles()) return Go::kAgain;
      return within ? Go::kConverged : Go::kFailed;
    }
    return cur.closed && finer_piles() ? Go::kAgain : Go::kFailed;
  }

  // The increment solved again from a tangent taken by differences of the response over
  // `scale` times the Newton increment (see tangent_by_differences). kNext with the new
  // increment in DDV and cur evaluated again at DV; kFailed when a state does not close, the
  // increment is zero or the tangent singular.
  static constexpr double kDifferenceSteps[3] = {1.0e-3, 0.1, 1.0};
  Go difference_tangent(double scale) {
    Mat K;
    const DifferenceEnd end = tangent_by_differences<n, State>(
        DV, DDV, scale, nt, noise.L, [this](const Vec& D, State& S) { return self().evaluate(D, S); }, K);
    if (end == DifferenceEnd::kEnded) return Go::kEnded;
    if (end == DifferenceEnd::kFailed) return Go::kFailed;
    // The model keeps what the last evaluation left: the state at DV is evaluated again.
    if (!self().evaluate(DV, cur)) return Go::kEnded;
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

  // The convergence measures of the Newton increment (the distance to equilibrium the
  // tangent sees, also where the line search took part of it) and the acceptance.
  // Accepted when converged and in equilibrium; or, once the increments have kept within the
  // noise band of the pile closures (they follow its jitter), in equilibrium as
  // noise_balanced measures it. The state accepted is the one the increment reached,
  // evaluated by the line search. A prescribed displacement's residual is not measured:
  // converged, or stalled.
  Go converged(double lam, bool stopped) {
    CapNorms nn{};
    cap_norm(newton, nn.IncDsp, nn.IncRot);
    cap_norm(UDV, nn.TotDsp, nn.TotRot);
    cap_max(newton, nn.MaxDsp, nn.MaxRot);
    iteration_lines(m, KITER, nn);
    if (by_differences) difference_line(m);
    if (alone != 0) alone_line(m, alone);
    if (stopped)
      line_search_stopped(m);
    else if (lam != 1.0)
      line_search_line(m, lam);
    const CapNorms last = prev;
    prev = nn;
    if (KITER == 1) return Go::kNext;
    const double f = A::kFloor, lf = A::kLateFloor;
    const bool converged_now = cap_converged(m, nn, KITER, f, lf, noise);
    if (cap_in_noise(m, nn, last, KITER, f, lf, noise)) ++noisy;
    if (point_case)
      return cur.closed && (converged_now || cap_stalled(m, nn, last, KITER, f, lf, noise)) ? Go::kConverged
             : KITER > m.MAXITFND                                           ? Go::kFailed
                                                                            : Go::kNext;
    const bool base = (converged_now && balanced(DV, cur)) || (noisy >= kNoisy && noise_balanced());
    // The state of the final step is the one reported: accepted by the ordinary rules and
    // within the equilibrium band. With no load, a state within the band is accepted at any
    // step once the movements pass the ordinary convergence test with the residual within a
    // tenth of the band (kNoLoadPart), or the increments keep
    // within the noise band and no longer reduce the residual: with the piles carried by the
    // soil the rows carry next to nothing and the ordinary band has no scale left, while the
    // residual still falls by a few percent an iteration (hundreds of iterations a step at
    // the cusps). A state the
    // band refuses has the pile solutions close finer where that can help: at the final step
    // once the ordinary rules or the increments would take it, at an earlier one once the
    // iteration has stalled in the noise band. At the iteration limit of the final step, a
    // state the ordinary rules accept is taken (and reported out of balance).
    const bool last_step = final_step();
    const bool tight_now = tight(cur);
    const bool stalled = !(cur.phi < kStalled * from.phi);
    if (base && (!last_step || tight_now)) return Go::kConverged;
    if (!loaded && tight_now && ((noisy >= kNoisy && stalled) || (converged_now && tight(cur, kNoLoadPart))))
      return Go::kConverged;
    const bool refine = last_step ? base || converged_now || noisy >= kNoisy : noisy >= kNoisy && stalled;
    if (!tight_now && refine && finer_piles()) return Go::kAgain;
    if (last_step && KITER > m.MAXITFND && base) return Go::kConverged;
    if (KITER > m.MAXITFND) return Go::kFailed;
    return Go::kNext;
  }

  // Whether a state whose increments keep within the noise band is in equilibrium: without
  // the closures' share, or with it once the iteration no longer reduces the residual or
  // has no iteration left (see kStalled).
  bool noise_balanced() const {
    if (balanced(DV, cur)) return true;
    const bool stalled = !(cur.phi < kStalled * from.phi);
    return (stalled || KITER > m.MAXITFND) && balanced(DV, cur, true);
  }

  // The closing part: DV is the displacement of the last converged step. What the pile
  // solutions read besides the displacement is set back to that state (an attempt that
  // failed after it left its own): the soil movement at its load factor, and what settle()
  // sets. Then the warnings on the piles, the outcome of an analysis without a solution, the
  // load reached (the last converged factor of the case load: a step that failed after
  // earlier ones had converged leaves the load it attempted), and the state reported: a
  // flexibility level's and an estimation point's is the last converged one, the full
  // output's the one its output pass prints. Every path ends in the one check of that state
  // (balance_of), then writes what depends on it: a level's records, a point's tangent and
  // pile states.
  void close(Vec& FVLAST, Vec& DVLAST) {
    const double tconv = stepper.TCONV;
    // The pile solutions of the results close as those of the state reported, in the soil
    // movement of its load factor.
    m.TOLPILEW = tolconv;
    noise = cap_noise(m, n == 6);
    m.TCURSM = tconv;
    if (!self().settle()) return;
    self().steps_done();
    const int records = self().pile_warnings();
    if (m.ISTATE == 3) {
      replay_warnings(m, records);
      if (m.IESTON == 1) m.ICONV = -1;
    }
    if (failed_outcome(m, KSTEP == 1 && ICONVG == -1, n, tconv)) return;
    Vec& F = self().reached();
    for (int i = 1; i <= n; ++i) F(i) = tconv * FV0(i);
    const bool level = m.MODSTF == 2, point = !level && m.IESTON == 1 && m.ICONV > 0;
    if (m.IESTON == 1) {
      FVLAST = F;
      DVLAST = DV;
    }
    // The point is finished when its target is met (or cannot be nearer).
    if (point && !target_check(m, self().target())) return;
    Printed<n> p;
    p.given = F;
    if (level || point) {
      p.carried = kept.carried;
      p.rows = kept.rows;
      p.closure = kept.closure;
    } else if (!full_output(p)) {
      return;
    }
    const Balance bal = balance_of(p);
    if (level) {
      // A flexibility level: its records, no tables (the records are the load reached).
      ESTRECPOINT(m, m.IPSTF >= 1 && m.IPSTF <= n ? F(m.IPSTF) : 0.0, DV.data(), n, bal.in);
      report_balance(bal);
    } else if (point) {
      // The cap tangent and the pile states of the point's solution for the estimation; the
      // outcome once they are written.
      m.POINTOUT = bal.in ? 0 : 1;
      state_matrix(m.STATEFILE, SSRAW, n, bal.in);
      if (self().state_pass()) report_balance(bal);
    } else {
      report_balance(bal);
      self().output_done();
    }
  }

  // The one test of a state reported complete: an analysis, a partial result, a flexibility
  // level and an estimation point alike. Its residual is the given load less what the piles
  // and the cap's own soil carry at the origin. A load case is in balance when that residual
  // lies within the equilibrium band of the load (at every freedom); a case given at a point
  // when it does at the point's freedoms whose load is given (0 where 0 is given), the
  // band's force scale from what the point carries (its given loads and the reactions at its
  // prescribed freedoms). Out of the band, the forces and moments out of it, and a TOLPILE
  // that would serve where the pile closures leave more than a tenth of the band.
  struct Balance {
    bool in = false;
    double over[2] = {0.0, 0.0};
    EquilibriumBand band;
    double serve = 0.0;
  };
  Balance balance_of(const Printed<n>& p) {
    Balance r;
    Vec res;
    for (int i = 1; i <= n; ++i) res(i) = p.given(i) - p.carried(i);
    Vec scale = p.given;
    double f = 0.0;
    if (point_case) {
      res = self().to_point(res);
      for (int i = 1; i <= n; ++i)
        if (!self().load_given(i)) res(i) = 0.0;
      scale = self().to_point(p.carried);
      f = balance_force_scale(m, scale.data(), nullptr, n, nt, noise.L);
    } else {
      f = force_scale(p.given);
    }
    r.band = equilibrium_band(m, scale.data(), f, n, nt, noise.L);
    r.in = within_band(res.data(), p.rows.data(), r.band, n, nt, r.over, alternative(p.rows).data());
    if (r.in) return r;
    double share = 0.0;
    for (int i = 1; i <= n; ++i) share = std::max(share, p.closure(i) / (i <= nt ? r.band.force : r.band.moment));
    if (share >= 0.1) {
      const double t = pile_tolerance(m) / std::max(10.0 * share, 10.0);
      r.serve = std::pow(10.0, std::floor(std::log10(t)));
    }
    return r;
  }
  // The outcome of the check: complete (or the part of the load reached), or out of balance
  // (outcome 2) with its words.
  void report_balance(const Balance& b) {
    if (b.in)
      solved_outcome(m, stepper.TCONV);
    else
      unbalanced_outcome(m, stepper.TCONV, b.over, b.band, b.serve);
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
    finer_tolerance_check(m, tolconv);
    m.IOPASS = 1;
    self().cap_tables();
    return self().output_pass(p);
  }
};

}  // namespace torva
