// The common frame of the 3-D and 2-D cap analyses: the load steps with their retries, the
// Newton iterations of an attempt on the cap movements at the origin (the state and its
// residual, the tangent, the solve, the searches for the step, the solver trace, the norms
// and the end by the one rule of convergence.h), and the closing part up to the one check
// of the state reported. A mend of the iteration is made here, once for both models.
//
// Every state the iteration evaluates is a function of its displacement alone: the pile
// solutions read the frame's CapIterationState `it` (the pile tolerance, the soil movement's
// load factor), taken at the evaluated displacement (state_at adds its passive deflection)
// and passed down by const reference, never the model; a 3-D cap whose group factors follow
// its movement (IREDFAC > 0) computes those of each state into tables it owns and points the
// state at them, and its tangent reads those of DV's state. The lines a state raised are
// written only for the state reported (or a failed attempt's last, on the run log). No state
// is evaluated again to put the model back; the factors of the state reported are written to
// the model once, as a result (settle). An evaluation returns its pile-state word and warning
// counts in the state (PileWord: its rows' and its cap's soil's), and its passive block takes
// the cap-level reaction of its own row sum; the model's word is the answer's, written once
// the steps are done (close; the output pass adds its rows'). What an evaluation leaves in
// the model is each row's own results of its last row sum (ROWF, PCAPP: the row loop's
// result slots) and the p-y routines' kept constants, none of which a later evaluation reads
// before writing.
//
// What an analysis supplies to the frame, and the compile-time check of it, are in
// capanalysis.h; the search for the step in stepsearch.h; the closing part in capclose.h; the
// load-step loop in loadstep.h and the balance check of the state reported in convergence.h.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "cap/capanalysis.h"
#include "cap/capreport.h"
#include "cap/capstate.h"
#include "cap/convergence.h"
#include "cap/linesearch.h"
#include "cap/loadstep.h"
#include "cap/progress.h"
#include "cap/rowsums.h"
#include "cap/tangent.h"
#include "model/iterstate.h"
#include "model/model.h"
#include "model/status.h"
#include "pile/matinv.h"
#include "report/captables.h"
#include "soil_py/pycurve.h"
#include "stiffness/estrec.h"
#include "stiffness/tgtfact.h"

namespace torva {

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
  // The records of piles beyond their curves of the last state evaluated, and its word (of
  // which its counts in bearing, pull-out and torsion go with the records).
  Notes tail, newton_tail;
  PileWord tail_counts;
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
  CapIterationState it;  // what the pile solutions read besides the rows' head movements
  // The piles' shapes that every pile solution of an evaluation, a tangent or an output pass
  // starts from (it.start): those of the last converged step, so that the springs pass their
  // peaks in the order the loading takes them. They stay the same through an attempt, every
  // state of its iterations and trials thus one function of its displacement (a start taken
  // from each state the iteration stands at moves the forces of a state evaluated again by
  // what its closures leave, and the search for the step then finds no fraction that lowers
  // the residual); a step that converges takes its state's, a failed attempt keeps them, and
  // an attempt that closes its piles finer starts again from the shapes of the state it
  // stands at.
  PileShapes start;
  // The shapes the attempt of the last converged step started from: the output passes start
  // from them, so that they evaluate the answer's state as the attempt did, to the bit.
  PileShapes answer_start;

  CapFrame(Model& model, int k, int& st, const Vec& loads)
      : m(model), kind(k), status(st),
        point_case(k == 0 && model.ICASE >= 1 && model.ICASE <= MAXLC && model.IDISP(model.ICASE) > 0),
        noise(cap_noise(model, n == 6, model.TOLPILE)), stepper(model.FACINC), FV0(loads) {
    // Every analysis starts from the pile tolerance of its case.
    it.tolpile = m.TOLPILE;
    it.pmult = &m.PMULT;
    it.ymult = &m.YMULT;
    m.TOLPILEA = m.TOLPILE;
    tolconv = m.TOLPILE;
    for (Vec* v : {&applied, &DDV, &newton, &fixed}) v->fill(0.0);
    SS.fill(0.0);
    SSRAW.fill(0.0);
    // Every pile at rest before the first step.
    size_row_shapes(m, m.ROWSHAPE);
    start = m.ROWSHAPE;
    kept.shapes = start;
    answer_start = start;
    m.ROWSTART = PileShapes{};
    it.start = &start;
  }

  A& self() { return static_cast<A&>(*this); }

  // Defaults of the parts.
  Vec to_point(const Vec& v) const { return v; }
  bool load_given(int) const { return true; }
  Vec constraint_part(const Vec&) const { return vec_zero<n>(); }
  void take() {}
  const char* cause() const { return nullptr; }
  const Vec& trace_load() const { return applied; }
  void after_step() {}
  void steps_done() {}

  // ---- A state and its measures ---------------------------------------------------------

  // The state at D (the analysis's evaluate, which returns the pile-state word and warning
  // counts of its rows and cap in S.word and writes none of the model's), with the lines its
  // evaluation raised held in it (written for the state the analysis keeps, dropped for a
  // trial) and the size of its residual. False when the evaluation ended the analysis: its
  // lines are then written, since they say why.
  bool eval(const Vec& D, State& S) {
    ++evals;
    S.notes.clear();
    S.word = PileWord{};
    bool ok;
    {
      NotesScope hold(m, S.notes);
      ok = self().evaluate(D, S);
    }
    note_tail(S);
    if (ok) {
      S.shapes = m.ROWSHAPE;
      S.shapes.t = it.tcursm;
    }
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
    tail_counts = S.word;
  }

  // Whether the tangent whose pile solutions returned `word` fails: one of its own pile
  // solutions did not close. The state at DV it is taken at is checked before (a state whose
  // piles are open ends the attempt); a trial of the search for the step that the iteration
  // did not take has no say in it.
  static bool tangent_fails(const PileWord& word) { return word.istate == 1; }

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

  // Whether the pile solutions can close finer at DV (closures_can_refine).
  bool can_refine() const {
    return closures_can_refine(it.tolpile, m.TOLPILE, pile_movement_scale(m, it.tcursm, DV.data(), n, nt, noise.L));
  }
  // The share of what the closures of the state cur leave that the band of the case's full
  // load allows (closure_share): 1 or more where they are fine for it.
  double closures_share() {
    return closure_share(cur.closure.data(), full_band(), n, nt, alternative(cur.rows).data());
  }
  // Whether the finer closures of the answer (kept) moved it beyond what the band resolves:
  // the cap movement to TOLCAP of its size (translations and rotations over the lever, as
  // sideways_direction measures it). The answer's attempt reached the band with its
  // closures as they were (coarse_at) before it closed them finer: where the answer moved
  // less than that, the coarser closures served it as well. Where the closures were made
  // finer in an earlier step, no answer at the coarser ones was reached: it may have moved.
  bool finer_moved_answer() const {
    if (!coarse_answer) return true;
    double t = 0.0, r = 0.0, dt = 0.0, dr = 0.0;
    for (int i = 1; i <= n; ++i) {
      const double d = DV(i) - coarse_at(i);
      (i <= nt ? t : r) += DV(i) * DV(i);
      (i <= nt ? dt : dr) += d * d;
    }
    const double size = std::hypot(std::sqrt(t), std::sqrt(r) * noise.L);
    return std::hypot(std::sqrt(dt), std::sqrt(dr) * noise.L) > m.TOLCAP * size;
  }
  // The displacement at which the attempt of the full load first lay within the band with
  // the closures it had, before it closed them finer (coarse_answer: there is one).
  Vec coarse_at{};
  bool coarse_answer = false;
  // The pile solutions close finer, as much as the share the band allows of what the
  // closures of the state cur leave asks (finer_tolerance); the noise band of the cap
  // movements follows.
  void finer_piles(double share) {
    it.tolpile = finer_tolerance(it.tolpile, share);
    noise = cap_noise(m, n == 6, it.tolpile);
    finer_line(m, it.tolpile);
  }

  // The force the soil's movement puts on the piles held at rest: the pile-row sum with the
  // cap at the origin, its lines and pile-state word dropped (outside any pile pass).
  void rest_force(Vec& F) {
    Vec zero;
    zero.fill(0.0);
    int st = 0;
    Notes dropped;
    PileWord word;
    {
      NotesScope hold(m, dropped);
      if (!captured_sum(m, st, [&] { self().row_sum(F, zero, st, word); })) F.fill(0.0);
    }
  }

  // The force scale of the equilibrium band of a load (balance_force_scale): from the load,
  // or, where none is given and the soil moves, from the force of its movement on the piles
  // held at rest.
  double force_scale(const Vec& load) {
    bool moving = false;
    for (int i = 1; i <= m.NSMPT; ++i) moving = moving || m.SMY0(i) != 0.0 || m.SMZ0(i) != 0.0;
    Vec rest;
    rest.fill(0.0);
    if (!any_nonzero(load) && moving) self().rest_force(rest);
    return balance_force_scale(m, load.data(), rest.data(), n, nt, noise.L);
  }

  // The heading of an iteration on the solver trace.
  void trace_head() {
    m.SOLVTRACE.nl();
    m.SOLVTRACE.X(1).I(KITER, 11).nl();
  }

  // ---- The load steps ---------------------------------------------------------------------

  // The whole analysis: the load steps, then the closing part.
  void run(Vec& FVLAST, Vec& DVLAST) {
    if (run_steps()) {
      start = answer_start;  // the output passes evaluate the answer as its attempt did
      m.ROWSTART = answer_start;  // and so does an evaluation of it afterwards
      close(FVLAST, DVLAST);
    }
  }

  // The load steps (run_load_steps, loadstep.h; the input refuses a first step above the
  // full load). False when the analysis ends.
  bool run_steps() { return run_load_steps(*this); }
  // A new load step: no increment yet, the step's load, and the analysis's own values.
  void start_step() {
    move.begin_step();
    for (int i = 1; i <= n; ++i) applied(i) = stepper.TCUR * FV0(i);
    self().begin_step();
  }
  // The attempt of the step converged: its state is kept, and the next step's factor set.
  // True when the full load has been reached.
  bool step_converged() {
    if (path_cut()) return false;
    // A step across that moved the cap kPathJump times faster than the step before jumped
    // to another branch: the path has no state in balance beyond the last, which stands.
    if (across && rate_kept > 0.0 && ran_faster(stepper.TCUR - stepper.TCONV)) {
      across_jump_line(m);
      return step_failed();
    }
    across = false;
    failed_reach = 0.0;
    limit_reached = false;
    ICONVG = 1;
    tolconv = it.tolpile;
    kept = cur;
    std::swap(answer_start, start);
    start = kept.shapes;
    move.accept();
    self().keep();
    falls_kept = falls_now;
    from_kept();
    it.hold = true;
    rate_kept = movement_size(UDV) / (stepper.TCUR - stepper.TCONV);
    path_reached();
    const bool done = stepper.accept();
    if (!done && !cuts.empty()) stepper.stop_at(cuts.back().t);
    return done;
  }

  // ---- Steps that carry springs across their peak -------------------------------------------
  // Where a step carries springs across the peak of their curves, a step too large jumps to
  // a balanced state that the loading never visits (the springs break in another order, or
  // others break). Such a step is cut: it is done again as two halves from the last
  // converged state, its answer kept (a Cut) to compare with theirs when the steps reach its
  // factor again. Where the halves give the answer of the whole step within the band
  // (path_agrees), a step of that size may carry springs across their peak from then on;
  // otherwise the finer steps stand. No step is cut below the floor of the increments.
  struct Cut {
    double t, dt;  // the factor the step reached and its size
    Vec dv;        // its answer
    bool jumped;   // it moved the cap kPathJump times faster than the step before
  };
  std::vector<Cut> cuts;       // the steps cut whose factor the steps have not reached again
  double rate_kept = 0.0;      // the cap movement per unit load factor of the last step kept
  bool whole = false;          // the next step that converges is taken whole (take_whole)
  double crossing_ok = 0.0;    // the size of a step seen to carry springs across as its halves
  // The springs of each row on the falling part of their curves (count, first and last node)
  // in the last converged state and in the state the step reached.
  std::vector<int> falls_kept, falls_now;

  // The springs on the falling part of their curves in the state cur (at DV), each row's
  // count, first and last node: the state evaluated again with each pile solution's check of
  // its springs, its lines, word and forces dropped (they are those of cur), the model's
  // marks of the output pass left as they were.
  void falls_of_cur(std::vector<int>& falls) {
    const FALLSPR marks = m;
    const int st = status;
    State again;
    Notes dropped;
    it.fall = true;
    bool ok;
    {
      NotesScope hold(m, dropped);
      ok = self().evaluate(DV, again);
    }
    it.fall = false;
    status = st;
    falls.assign(std::size_t(3 * m.NROW), 0);
    for (int g = 1; ok && g <= m.NROW; ++g) {
      falls[std::size_t(3 * (g - 1))] = m.FALLN(g);
      falls[std::size_t(3 * (g - 1) + 1)] = m.FALLN1(g);
      falls[std::size_t(3 * (g - 1) + 2)] = m.FALLN2(g);
    }
    static_cast<FALLSPR&>(m) = marks;
  }

  // Whether the step that converged is cut: its springs crossed their peaks (the falling
  // springs of its state differ from those of the last converged one), it is larger than
  // a step seen to serve, and its half is not below the floor. The step is then taken back,
  // as after a failed attempt but with no failure, and done again in two halves.
  bool path_cut() {
    if (falls_kept.empty()) falls_kept.assign(falls_now.size(), 0);
    const double dt = stepper.TCUR - stepper.TCONV;
    if (whole) {
      whole = false;
      return false;
    }
    if (falls_now == falls_kept || dt <= crossing_ok * (1.0 + kSameFactor) ||
        0.5 * dt < m.FACMIN)
      return false;
    cuts.push_back({stepper.TCUR, dt, DV, ran_faster(dt)});
    path_cut_line(m, stepper.TCUR);
    move.fall_back();
    start = kept.shapes;
    from_kept();
    stepper.cut();
    --KSTEP;
    return true;
  }

  // The pile solutions hold the springs that had not passed their peak in the shapes they
  // start from at the most their curves give (peak_hold): a trial state that overshoots a
  // peak breaks no spring. Where the state in balance so reached has held springs past their
  // peak (its falling springs, falls_now, differ from those of the shapes the pile
  // solutions start from), the loading has carried them across: the iteration goes on from
  // that state with the pile solutions starting from its shapes, in which those springs take
  // their falling curves and the others stay held. At most kPeakPasses times a step.
  std::vector<int> falls_start;  // the falling springs of the shapes the attempt starts from
  int peak_passes = 0;
  bool peaks_passed() {
    falls_of_cur(falls_now);
    if (falls_start.empty()) falls_start.assign(falls_now.size(), 0);
    if (!it.hold || falls_now == falls_start || peak_passes >= kPeakPasses) return false;
    ++peak_passes;
    falls_start = falls_now;
    peak_pass_line(m);
    return true;
  }
  // The attempts start from the shapes of the last converged step.
  void from_kept() {
    falls_start = falls_kept;
    peak_passes = 0;
  }

  // The steps reached the factor of the last step cut: where their answer is that of the
  // whole step within the band, a step of its size may carry springs across their peaks.
  // (A step cut again in the halves of a step cut before reached the same factor: each
  // is compared.)
  void path_reached() {
    while (!cuts.empty() && std::fabs(stepper.TCUR - cuts.back().t) <= kSameFactor) {
      if (path_agrees(cuts.back().dv)) crossing_ok = std::max(crossing_ok, cuts.back().dt);
      cuts.pop_back();
    }
  }

  // After a failed attempt whose increment cannot halve again above the floor of the cuts:
  // the innermost step cut that reaches beyond the factor that failed is done from the last
  // converged state to its factor in one step, not cut again (the state at a spring's peak
  // can leave the iteration no step that lowers the residual, which a step across the peak
  // does not meet), unless it jumped: the path then has no state in balance beyond the last.
  // True when the step is done.
  bool take_whole() {
    if (cuts.empty() || 0.5 * stepper.DTCUR >= m.FACMIN * kSingularStepReach) return false;
    while (!cuts.empty() && cuts.back().t <= stepper.TCUR + kSameFactor) cuts.pop_back();
    if (cuts.empty() || cuts.back().jumped) return false;
    const Cut c = cuts.back();
    cuts.pop_back();
    whole = true;
    whole_step_line(m, c.t);
    stepper.retake(c.t);
    --KSTEP;
    return true;
  }

  // After a failed attempt whose increment cannot halve again above its floor: the step from
  // the last converged state is done once, whole, to a factor beyond the largest that failed
  // (by the last increment, and at least FACINC from the last converged factor, up to the
  // full load). Where a spring stands at the peak of its curve at the state of a factor, the
  // iteration finds no step that lowers the residual there (it cycles until the limit), and
  // every smaller step ends next to the peak again; a step across the peak does not meet it.
  // Only where an attempt of the step reached the iteration limit (its residual still fell:
  // a state in balance lies near), the analysis found no cause that smaller steps cannot
  // free and the step is no trial of a target search; once from a converged state. Attempts
  // that only stalled, found no descent or crept stand at the end of the path (a limit of
  // the load), past which a step would jump. Where the step across fails, or jumps
  // (step_converged), the analysis ends with the attempt that failed before it. True when
  // the step is done.
  bool step_across(const FailedAttempt& failed) {
    const bool deep = failed.singular || !cuts.empty() || stepper.DTCUR < m.FACMIN || failed.below;
    if (0.5 * stepper.DTCUR >= (deep ? m.FACMIN * kSingularStepReach : m.FACMIN)) return false;
    if (!limit_reached) return false;
    if (self().cause() || target_trial(m) || failed_reach >= 1.0 || across_from == stepper.TCONV) return false;
    across_from = stepper.TCONV;
    before_across = failed;
    before_across.last = true;
    lost_before_across = lost;
    const double t = std::min(1.0, std::max(stepper.TCONV + m.FACINC, failed_reach + stepper.DTCUR));
    // The step across carries springs across their peaks: its pile solutions hold them there
    // as a step's first attempt does, though the attempt that failed before it let them go.
    it.hold = true;
    across = whole = true;
    across_step_line(m, t);
    stepper.retake(t);
    --KSTEP;
    return true;
  }
  double across_from = -1.0;      // the converged factor the last step across started from
  bool across = false;            // the attempt running is that of a step across
  FailedAttempt before_across{};  // the attempt that failed before it
  State lost_before_across;       // and the state it stood at
  double failed_reach = 0.0;      // the largest factor that failed since the last converged step
  bool limit_reached = false;     // an attempt since the last converged step reached MAXITFND

  // Whether the step of size dt that reached DV moved the cap kPathJump times faster per unit
  // load than the last step kept: it jumped to another branch.
  bool ran_faster(double dt) const { return movement_size(UDV) / dt > kPathJump * rate_kept; }

  // Whether the answer dv of a whole step is that of its halves, DV, within the band: the
  // cap movement to kPathBand of its size (translations and rotations over the lever, as
  // finer_moved_answer measures them).
  bool path_agrees(const Vec& dv) const {
    Vec d;
    for (int i = 1; i <= n; ++i) d(i) = DV(i) - dv(i);
    return movement_size(d) <= kPathBand * movement_size(DV);
  }
  // The size of a cap movement: its translations and its rotations over the lever.
  double movement_size(const Vec& v) const {
    double t = 0.0, r = 0.0;
    for (int i = 1; i <= n; ++i) (i <= nt ? t : r) += v(i) * v(i);
    return std::hypot(std::sqrt(t), std::sqrt(r) * noise.L);
  }
  // A failed attempt: retry halfway between the last converged factor and the one that
  // failed, with half the increment, until the increment falls below the minimum. Its last
  // state's lines go to the run log (its trials' are dropped). The last state: the one the
  // attempt stood at, with the records of piles beyond their curves of the last state it
  // evaluated, which say why it went no further. True when the analysis ends.
  bool step_failed() {
    const double failed_at = stepper.TCUR;
    failed_reach = std::max(failed_reach, failed_at);
    limit_reached = limit_reached || last_end == AttemptEnd::kIterationLimit;
    lost = cur;
    lost.notes.erase(std::remove_if(lost.notes.begin(), lost.notes.end(),
                                    [](const auto& l) { return (l.first & TO_WARNSCR) != 0; }),
                     lost.notes.end());
    lost.notes.insert(lost.notes.end(), tail.begin(), tail.end());
    lost.word.nwbear = tail_counts.nwbear;
    lost.word.nwpull = tail_counts.nwpull;
    lost.word.nwtors = tail_counts.nwtors;
    write_notes(m, lost.notes, TO_RUNLOG);
    move.fall_back();
    start = kept.shapes;
    // An attempt that failed after springs held at their peak were let go is done again
    // with no spring held, as the step's first try.
    const bool unhold = it.hold && peak_passes > 0;
    from_kept();
    if (unhold) {
      it.hold = false;
      --KSTEP;
      return false;
    }
    ICONVG = -1;
    const FailedAttempt failed{KITER, m.MAXITFND, failed_at, end_words(last_end),
                               last_end == AttemptEnd::kSingular, !cuts.empty(),
                               below_facmin()};
    if (!across && (take_whole() || step_across(failed))) return false;
    // The step across failed, or jumped: the analysis ends with the attempt that failed
    // before it, and the state it stood at.
    if (across) {
      whole = false;
      lost = lost_before_across;
      KITER = before_across.iterations;
    }
    const bool done = attempt_failed(m, stepper, KSTEP, across ? before_across : failed);
    across = false;
    if (done)
      if (const char* c = self().cause()) cause_lines(m, c);
    return done;
  }


  // Whether the step of the attempt that failed halves below FACMIN (kSingularStepReach): its
  // residual stopped falling or no step lowered it, where the analysis found no cause that
  // smaller steps cannot free and the step is no trial of a target search. An attempt that
  // reached the iteration limit or a pile solution that did not close halves to FACMIN.
  bool below_facmin() {
    return (last_end == AttemptEnd::kStalled || last_end == AttemptEnd::kNoDescent) && !self().cause() &&
           !target_trial(m);
  }

  // ---- One attempt of a load step -----------------------------------------------------------

  // The force scale of the attempt, from the step's load.
  void set_scale() {
    fscale = force_scale(applied);
    TORVA_ASSERT(fscale > 0.0, "the force scale of the band is positive");
  }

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
    coarse_answer = false;
    search = LineSearch{};
    restart = true;
    short_steps = 0;
    for (;;) {
      const Go g = iteration();
      if (g == Go::kAgain || (g == Go::kConverged && peaks_passed())) {
        // The state at DV is evaluated again with the finer closures (or with the springs
        // that passed their peak on their fall); the line search and the watch of the
        // residual start again from it, and the pile solutions from its shapes, whose
        // closures the finer ones refine.
        start = cur.shapes;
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
    evals = 0;
    self().progress();
    if (stop_requested(m)) {
      status = ST_STOP;
      return Go::kEnded;
    }
    if (!evaluated && !eval(DV, cur)) return Go::kEnded;
    if (!evaluated) cur_at = DV;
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
    TORVA_ASSERT(stands_at_DV(), "the tangent is taken at the state the iteration stands at");
    if (const Go g = tangent_at_DV(); g != Go::kNext) return g;
    TORVA_ASSERT(all_finite(SS.data(), n * n), "the tangent is finite");
    SSRAW = SS;
    trace_matrix(m.SOLVTRACE, "SS  ", 1, SS, n, A::kTraceW, A::kTraceD);
    if (KITER == 1) symmetrize(SS, n);
    if (!self().solve()) {
      singular_warning(m);
      return ended(AttemptEnd::kSingular);
    }
    TORVA_ASSERT(all_finite(DDV.data(), n), "the Newton increment is finite");
    newton = DDV;
    fixed = point_case ? self().constraint_part(DDV) : vec_zero<n>();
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
    cur_at = DV;
    trace_step();
    evaluated = true;
    CapNorms nn{};
    cap_norm(newton, nn.IncDsp, nn.IncRot);
    cap_norm(UDV, nn.TotDsp, nn.TotRot);
    cap_max(newton, nn.MaxDsp, nn.MaxRot);
    relative_errors(nn);
    short_steps = LineSearch::note_step(short_steps, LineSearch::short_step(KITER, lam, alone != 0, nn.ErrDsp));
    iteration_lines(m, KITER, nn);
    if (by_differences) difference_line(m);
    if (alone != 0) alone_line(m, alone);
    if (stopped)
      line_search_stopped(m);
    else if (lam != 1.0)
      line_search_line(m, lam);
    settled = KITER > 1 && movement_settled(m, nn, KITER, kSettledFloor, kLateSettledFloor, noise);
    return judge(false);
  }
  bool settled = false;  // the last iteration's movement has settled
  unsigned short_steps = 0;  // the attempt's last steps, short or not (LineSearch::note_step)
  // The displacement the iteration took the state cur for (DV once evaluated there, or once
  // the step that reached cur is added to DV), and whether the state cur stands at DV.
  Vec cur_at{};
  bool stands_at_DV() const {
    for (int i = 1; i <= n; ++i)
      if (!(cur_at(i) == DV(i))) return false;
    return true;
  }

  // The tangent at DV, at the state at DV (what the rows' tangent reads besides the
  // displacement: the cap's deflection of user curves, the group factors of its movement).
  // The lines its pile solutions raise are held: written when the tangent ends the analysis,
  // to the run log when a pile solution did not close, dropped otherwise.
  Go tangent_at_DV() {
    if (tangent_kept.serves(*this)) {
      trace_head();
      SS = tangent_kept.SS;
      return Go::kNext;
    }
    Notes notes;
    Go g;
    {
      NotesScope hold(m, notes);
      g = self().tangent();
    }
    if (g == Go::kEnded)
      write_notes(m, notes);
    else if (g == Go::kFailed)
      write_notes(m, notes, TO_RUNLOG);
    if (g == Go::kFailed) return ended(AttemptEnd::kPilesOpen);
    if (g == Go::kNext && KITER == 1) tangent_kept.keep(*this);
    return g;
  }

  // The last tangent taken at DV and what it was taken from. A tangent is a function of the
  // displacement, the shapes the pile solutions start from, the tolerance they close to, the
  // soil movement's load factor and the rows' group factors, and of nothing the step's load
  // changes: the attempt retried at a smaller load after one that failed stands, at its
  // first iteration, where the one before stood, and takes that one's first tangent (a pile
  // solution and a step up and down along each freedom of every row's head) as it was. The
  // shapes count with the load factor of their state and whether the pile solutions hold the
  // springs before their peak there.
  // Where the group factors follow the cap movement (IREDFAC above 0) the direction of the
  // load weighs them: every tangent is taken anew.
  struct KeptTangent {
    bool valid = false;
    Vec dv{};
    Mat SS{};
    double tolpile = 0.0, tcursm = 0.0;
    bool fall = false, hold = false;
    PileShapes start;
    std::vector<double> pmult, ymult;  // rows 1..NROW

    // Whether the tangent kept is the one the frame f would take at its DV, bit for bit.
    bool serves(const CapFrame& f) const {
      const Model& fm = f.m;
      if (!valid || fm.IREDFAC > 0 || fall != f.it.fall || hold != f.it.hold) return false;
      if (!same_bits(dv.data(), f.DV.data(), n) || !same_bits(&tolpile, &f.it.tolpile, 1)) return false;
      if (fm.NSMPT > 0 && !same_bits(&tcursm, &f.it.tcursm, 1)) return false;
      if (!same_factors(fm, pmult, *f.it.pmult) || !same_factors(fm, ymult, *f.it.ymult)) return false;
      return same_shapes(start, *f.it.start);
    }
    void keep(const CapFrame& f) {
      valid = f.m.IREDFAC <= 0 && f.it.start && f.it.pmult && f.it.ymult;
      if (!valid) return;
      dv = f.DV;
      SS = f.SS;
      tolpile = f.it.tolpile;
      tcursm = f.it.tcursm;
      fall = f.it.fall;
      hold = f.it.hold;
      if (!same_shapes(start, *f.it.start)) start = *f.it.start;
      pmult.assign(&(*f.it.pmult)(1), &(*f.it.pmult)(1) + f.m.NROW);
      ymult.assign(&(*f.it.ymult)(1), &(*f.it.ymult)(1) + f.m.NROW);
    }
    static bool same_factors(const Model& m, const std::vector<double>& a, const Arr1<double, MAXROWP>& b) {
      return int(a.size()) == m.NROW && (m.NROW == 0 || same_bits(a.data(), &b(1), m.NROW));
    }
    static bool same_shapes(const PileShapes& a, const PileShapes& b) {
      return a.rows == b.rows && a.len == b.len && same_bits(&a.t, &b.t, 1) && a.y.size() == b.y.size() &&
             a.z.size() == b.z.size() &&
             same_bits(a.y.data(), b.y.data(), int(a.y.size())) && same_bits(a.z.data(), b.z.data(), int(a.z.size()));
    }
  };
  KeptTangent tangent_kept;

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
    j.creeping = LineSearch::creeps(short_steps);
    j.answer = stepper.TCUR >= 1.0;
    j.kiter = KITER - KFROM;
    j.maxit = m.MAXITFND;
    TORVA_ASSERT(j.kiter >= 1 && j.kiter <= std::max(j.maxit, 0) + 1,
                 "an attempt's iterations stop one past the limit at the latest");
    TORVA_ASSERT(j.within || !j.tight, "a state within a part of the band lies within the band");
    const AttemptEnd e = attempt_end(j);
    if (converges(e)) return converged(e);
    if (e == AttemptEnd::kFinerPiles) {
      // A state within the band whose held springs lie past their peak lets them go first,
      // at the closures it has: what they move is the loading's, not the closures', and the
      // answer at the coarser closures is the one reached with them on their fall.
      if (j.within && peaks_passed()) return Go::kAgain;
      if (j.within && j.answer && !coarse_answer) {
        coarse_at = DV;
        coarse_answer = true;
      }
      finer_piles(share);
      return Go::kAgain;
    }
    if (e == AttemptEnd::kGoOn) return Go::kNext;
    return ended(e);
  }

  // An attempt that converges, with its end on the run log.
  Go converged(AttemptEnd e) {
    m.RUNLOG.X(19).A("- ATTEMPT CONVERGES: ").A(converged_words(e)).nl();
    m.RUNLOG.flush();
    return Go::kConverged;
  }

  // An attempt that fails, with its reason on the run log.
  Go ended(AttemptEnd e) {
    if (const char* w = end_words(e)) m.RUNLOG.X(19).A("- ATTEMPT FAILS: ").A(w).nl();
    m.RUNLOG.flush();
    end_istate = e == AttemptEnd::kPilesOpen ? 1 : e == AttemptEnd::kSingular ? 2 : 0;
    last_end = e;
    return Go::kFailed;
  }
  int end_istate = 0;  // how the last failed attempt ended, as a pile-state word
  AttemptEnd last_end = AttemptEnd::kGoOn;  // how the last failed attempt ended

  // ---- The search for the step (stepsearch.h) -----------------------------------------------
  // When a strategy of the search runs: always (the first), where the strategies before it
  // found no step (past the attempt's first iteration, from a state whose piles closed, with
  // no cause found that keeps the attempt from its band), or after a full increment taken
  // that gains little.
  enum class When { kFirst, kNoneLeads, kGainsLittle };
  // One strategy of the search for the step: its name, when it runs, the member that runs it
  // and its budget of state evaluations (the most it can use).
  struct Strategy {
    const char* name;
    When when;
    SearchEnd (CapFrame::*run)(double& lam, bool& stopped);
    int budget;
  };
  SearchEnd along_newton(double& lam, bool& stopped);
  SearchEnd by_difference_tangents(double& lam, bool& stopped);
  SearchEnd each_freedom_alone(double& lam, bool& stopped);
  SearchEnd extend_full(double& lam, bool& stopped);
  // The strategies in the order the frame walks them (strategies(), line_search) and their
  // budgets (the most each can use, see stepsearch.h). kIterationBound bounds the states an
  // iteration evaluates: these and the state it starts from, 212 + 55 n (542 for the six
  // freedoms of the 3-D cap, 377 for the 2-D's three).
  static constexpr int kLineMost = LineSearch::kMostEvaluations;
  static constexpr int kNewtonBudget = kLineMost;
  static constexpr int kDifferenceBudget = int(std::size(kDifferenceSteps)) * (n + kLineMost);
  static constexpr int kAloneBudget = n * kLineMost;
  static constexpr int kExtendBudget = LineSearch::most_extensions();
  static constexpr int kIterationBound = 1 + kNewtonBudget + kDifferenceBudget + kAloneBudget + kExtendBudget;
  static_assert(kIterationBound == 212 + 55 * n, "the bound stated above");
  static constexpr std::array<Strategy, 4> strategies();
  int evals = 0;      // the states evaluated in the iteration so far (eval)
  int budget_to = 0;  // the count of evaluations the strategy running may reach
  // The evaluations the strategy running has left.
  int budget_left() const { return budget_to - evals; }
  // The Newton increment (its part beyond `fixed`, and that part), and the fraction, that the
  // strategies where none leads start from.
  Vec first{}, first_fixed{};
  double lam_first = 1.0;
  bool strategy_runs(When w, SearchEnd so_far, double lam, bool stopped, int& others);
  bool crosses_zero(int i) const;
  SearchEnd line_search(double& lam, bool& stopped);
  SearchEnd search_along(const Vec* stop_at, double& lam, bool& stopped);
  Go difference_tangent(const Vec& inc, double scale);
  std::array<int, n> freedoms_by_residual(const Vec& res) const;
  void trace_step();


  // ---- The closing part (capclose.h) -------------------------------------------------------
  // The one check of the state reported (balance_of, convergence.h) and its outcome.
  Balance balance_of(const Printed<n>& p) { return torva::balance_of(*this, p); }
  void close(Vec& FVLAST, Vec& DVLAST);
  bool pile_pass(int pass, Vec& rv);
  bool pass_failed();
  bool state_pass();
  void show();
  void report_balance(const Balance& b);
  bool full_output(Printed<n>& p);
};

}  // namespace torva

#include "cap/stepsearch.h"
#include "cap/capclose.h"
