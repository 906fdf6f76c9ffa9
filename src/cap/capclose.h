// The closing part of a cap analysis (the members of CapFrame, capframe.h, that run after
// the load steps): the state reported, its lines and warnings, the one check of its
// balance, its outcome, and the full output with the pile pass of Table M.
#pragma once

#include "cap/capframe.h"

namespace torva {

// The closing part: DV is the displacement of the last converged step. What the pile
// solutions read besides the displacement is that state's (an attempt that failed after it
// left its own): the iteration's state takes the tolerance it closed to and the soil
// movement at its load factor (written to the model too, as the answer's results), and
// settle() sets what the analysis keeps in the model. Then the warnings on the piles, the
// outcome of an analysis without a solution, the load reached (the last converged factor
// of the case load: a step that failed after earlier ones had converged leaves the load it
// attempted), and the state reported: a flexibility level's and an estimation point's is
// the last converged one, the full output's the one its output pass prints. Every path ends
// in the one check of that state (balance_of), then writes what depends on it: a level's
// records, a point's tangent and pile states.
template <class A, class State, int n, int nt>
void CapFrame<A, State, n, nt>::close(Vec& FVLAST, Vec& DVLAST) {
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
  // The answer's pile-state word: its state's where a step converged, else how the last
  // attempt ended; piles beyond their curves mark it (pile_warnings). The model keeps it
  // as the answer's, to which the output pass adds its rows' words.
  int state = tconv > 0.0 ? kept.word.istate : end_istate;
  show();
  if (status != 0) return;
  const int records = self().pile_warnings(state);
  m.ISTATE = state;
  if (state == 3) replay_warnings(m, records);
  if (failed_outcome(m, state, KSTEP == 1 && ICONVG == -1, n, tconv)) return;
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
    if (state == 3) {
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
// equivalent stiffnesses (pass 2, the pass of an estimation point); rv the rows' sum there,
// their pile-state word the answer's (taken into the model's). The pile solutions read the
// pass from the model's IOPASS, which is set for this row sum alone: every other evaluation
// (the rest force of the band's scale after it among them) runs outside any pass.
// False when the scratch file cannot be opened or a row fails: the status holds the run's
// error, and the pass ends (IOPASS 0).
template <class A, class State, int n, int nt>
bool CapFrame<A, State, n, nt>::pile_pass(int pass, Vec& rv) {
  m.IOPASS = pass;
  if (!open_scratch(m, m.PILESCR, R_PILESCR, status)) return pass_failed();
  PileWord word;
  self().row_sum(rv, DV, status, word);
  m.IOPASS = 0;
  put_word(m, word);
  m.PILESCR.close();
  m.IPROPTE = m.IPRTOPT;
  m.INODSTE = m.NPRSTEP;
  return status == 0 || pass_failed();
}
template <class A, class State, int n, int nt>
bool CapFrame<A, State, n, nt>::pass_failed() {
  m.IOPASS = 0;
  return false;
}
// The pass of an estimation point: the pile states of its solution on the pile-state file,
// no pile tables.
template <class A, class State, int n, int nt>
bool CapFrame<A, State, n, nt>::state_pass() {
  Vec rv;
  if (!pile_pass(2, rv)) return false;
  pile_state_records(m, m.STATEFILE, n == 6);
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
template <class A, class State, int n, int nt>
void CapFrame<A, State, n, nt>::show() {
  const bool full = stepper.TCONV >= 1.0;
  const State& S = full ? kept : lost;
  write_notes(m, S.notes, ~unsigned(TO_WARNSCR) & (full ? ~0u : ~unsigned(TO_RUNLOG)));
  if (!open_scratch(m, m.WARNSCR, R_WARNSCR, status)) return;
  write_notes(m, S.notes, TO_WARNSCR);
  m.WARNSCR.close();
  m.NWBEAR = S.word.nwbear;
  m.NWPULL = S.word.nwpull;
  m.NWTORS = S.word.nwtors;
}

// The outcome of the check: complete (or the part of the load reached), or out of balance
// (outcome 2) with its words and the cause the analysis found, if any (cause()).
template <class A, class State, int n, int nt>
void CapFrame<A, State, n, nt>::report_balance(const Balance& b) {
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
template <class A, class State, int n, int nt>
bool CapFrame<A, State, n, nt>::full_output(Printed<n>& p) {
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
  if (finer_moved_answer()) finer_tolerance_check(m, tolconv);
  self().cap_tables();
  clear_falling(m);
  if (!self().output_pass(p)) return false;
  falling_warning(m, tconv);
  plunged_warning(m, tconv);
  return true;
}

}  // namespace torva
