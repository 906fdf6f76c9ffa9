// The reports of a cap analysis that the 2-D and 3-D models write alike: the progress
// heading, the load-step and iteration lines of the run log with those of the line search,
// the solver trace, the warnings of the iteration and of the piles with the replay of the
// captured pile warnings (and the scratch files they pass through), the outcome lines of the
// case list, the summary block at the origin, the cap envelopes, and the cap tangent and the
// pile records on the pile-state file. The model-specific texts and sizes are arguments. The numerics they
// report live in convergence.h (the convergence tests and the equilibrium band) and
// linesearch.h.
#pragma once

#include <string>
#include <string_view>

#include "cap/convergence.h"
#include "io/writers.h"
#include "model/model.h"
#include "pile/matinv.h"

namespace torva {

// "- ANALYSIS FOR LOAD CASE   i/  n ( t/ T proc.)" (COMB for a combination, kind 1): t the
// threads the analysis's pile-row loops run on (analysis_threads), T the runtime's most.
std::string progress_head(const Model& m, int kind);

// The run-log line at the start of a load step.
void step_line(Model& m, int kstep, double tcur, double dtcur);

// The iteration's lines on the run log: its norms and relative errors (the largest
// components too with the alternative tolerance, IALTTOL 1).
void iteration_lines(Model& m, int kiter, const CapNorms& n);
// The run-log line of pile solutions set to close finer (to tol).
void finer_line(Model& m, double tol);
// The run-log line of a converged step taken back, at the factor tcur it reached, because it
// carried springs across their peaks: it is done again in two halves.
void path_cut_line(Model& m, double tcur);
// The run-log line of an attempt that converged with springs held at their peak lying past
// it: the iteration goes on from that state with them on their fall.
void peak_pass_line(Model& m);
// The run-log line of a step cut taken whole again, to the factor tcur, after its halves
// failed.
void whole_step_line(Model& m, double tcur);
// The run-log line of a step taken across the factor that failed, to the factor tcur, where
// the step could halve no further.
void across_step_line(Model& m, double tcur);
// The run-log line of a step taken across that converged on another branch (it jumped):
// not kept.
void across_jump_line(Model& m);
// The run-log line of an increment cut by the line search to the fraction lam.
void line_search_line(Model& m, double lam);
// The run-log line of a tangent taken by differences of the residual.
void difference_line(Model& m);
// The run-log line of an increment taken along one freedom of the cap movement alone.
void alone_line(Model& m, int freedom);
// The run-log line of a 2-D increment whose movements carried across zero were stopped there.
void line_search_stopped(Model& m);
// The run-log lines of iteration kiter whose line search found no fraction down to lam.
void line_search_failed(Model& m, int kiter, double lam);

// A trace record: a label and the n values in E(w, d).
void trace_vec(TextFile& f, const char* label, const double* v, int n, int w, int d);
// The n x n matrix A on the trace, a record a row: the label, the row number in iw columns,
// the values in E(w, d).
template <class Mat>
void trace_matrix(TextFile& f, const char* label, int iw, const Mat& A, int n, int w, int d) {
  for (int i = 1; i <= n; ++i) {
    f.A(label).I(i, iw);
    for (int j = 1; j <= n; ++j) f.E(A(i, j), w, d);
    f.nl();
  }
}

// Opens the scratch file of role r for writing. A file the analysis cannot open ends it
// with the file-open status naming the file (the run log gives the name). True when open.
[[nodiscard]] bool open_scratch(Model& m, TextFile& f, FileRole r, int& status);

// Runs the pile-row force sum `sum` with the pile warnings recorded (IWFILE 1 while it
// runs): their records are lines for the warning scratch file, which the caller holds with
// the state (NotesScope) and writes for the state it keeps. False when the sum sets the
// status word.
template <class Sum>
[[nodiscard]] bool captured_sum(Model& m, int& status, Sum&& sum) {
  TORVA_ASSERT(m.NOTES != nullptr, "a recorded row sum holds its lines");
  m.IWFILE = 1;
  sum();
  m.IWFILE = 0;
  return status == 0;
}

// A zero determinant of the cap tangent, on the results report and the run log.
void singular_warning(Model& m);
// The load steps exhausted without convergence, on the results report and the run log: what
// the step that failed did, its attempts after the load factor tconv, the last one's load
// factor tcur, its iterations (against the limit MAXITFND) and the words of its end (null:
// none).
void no_convergence_warning(Model& m, int iterations, int limit, int attempts, double tconv, double tcur,
                            const char* words);

// A warning on piles beyond their curves: on the results report the heading text `head`
// and the two explaining lines (the second ending with `curve`), on the run log `runlog`.
void pile_warning(Model& m, std::string_view head, std::string_view line2,
                  std::string_view line3, std::string_view curve, std::string_view runlog);
// The first nrec captured pile warnings of the last iteration, to the results report and
// the run log.
void replay_warnings(Model& m, int nrec);

// The outcome of an analysis without a final solution, by its pile-state word istate (no
// convergence on the piles, 1; a singular tangent, 2) or with no converged step
// (never_converged): its line
// on the case list, the records of a flexibility level (ndof cap movements), and the
// estimation point marked as failed (a target trial as not taken, ICONV_BEYOND), and the
// analysis noted for the end of the run log with the load factor it reached (not a target
// trial). False, with nothing written, otherwise.
bool failed_outcome(Model& m, int istate, bool never_converged, int ndof, double reached);
// After a solved analysis whose pile solutions had to close finer than TOLPILE for its
// answer (`used`, the tolerance of the state reported; see closures_fine), where the finer
// closures moved the answer (finer_moved_answer): the warning on the results report and the
// run log that TOLPILE is too coarse for the answer, naming the tolerance that served as the
// one to give, and the analysis noted for the end of the run log.
void finer_tolerance_check(Model& m, double used);

// Before an output pass: no row marked yet with springs on falling p-y curves.
void clear_falling(Model& m);
// After the output pass of an answer (`reached` its load factor): where rows have springs on
// the falling part of their p-y curves (FALLSPR), the warning on the results report and the
// run log, a line per row with its nodes and criteria, that the answer depends on the load
// path (another load step may find another state in balance), and the analysis noted for
// the end of the run log and the host (FALLING). Returns the count of such springs.
int falling_warning(Model& m, double reached);

// Pile rows whose axial head movement in the state the output pass evaluated lies past the
// end of their load-settlement curve (AXPAST): on the results report and the run log, each
// row, the side and how far past; the analysis noted for the end of the run log and the host
// (PLUNGED). Returns the count of such rows.
int plunged_warning(Model& m, double reached);

// A solved state whose printed forces do not carry its load: the warning on the results
// and summary reports and the run log (the forces and moments out of balance, what the
// band allows, and the cause the analysis found, when it found one), and the outcome on the
// case list ("SOLUTION OUT OF BALANCE") with the note for the end of the run log. A target
// trial's warning goes to the run log alone, without the note.
void unbalanced_outcome(Model& m, double tconv, const double over[2], const EquilibriumBand& b,
                        const char* cause);
// A cause's words under a warning, in lines of at most 60 characters, 20 blanks in.
void cause_text(TextFile& f, std::string_view cause);
// After the load steps were exhausted: the cause the analysis found, on the results report
// and the run log.
void cause_lines(Model& m, std::string_view cause);

// Below the full load (tconv < 1), the warning on the results and summary reports that the
// results are for part of the load; nothing at the full load.
void partial_load_warning(Model& m, double tconv);
// The outcome line of a solved analysis, written once its output pass has gone through (a
// pass that fails ends the run with its error and leaves no outcome line); below the full
// load also the note for the end of the run log.
void solved_outcome(Model& m, double tconv);

// The summary block at the origin: loads along the axes `faxes` and moments about
// `maxes` (FV), then the displacements along and the rotations about the same axes (DV).
void summary_origin(Model& m, const char* faxes, const char* maxes, const double* FV,
                    const double* DV);

// The cap tangent at the origin on the pile-state file of an estimation point; marked when
// the point's state does not balance its load.
template <class Mat>
void state_matrix(TextFile& f, const Mat& S, int n, bool balanced) {
  f.X(5).A("* EQV. STIFFNESS MATRIX AT ORIGIN *");
  if (!balanced) f.A(" STATE OUT OF BALANCE");
  f.nl();
  for (int i = 1; i <= n; ++i) {
    WRTBLANK(f, 5);
    for (int j = 1; j <= n; ++j) WRTREAL(f, 19, 5, S(i, j));
    ENDLINE(f);
  }
}

// The per-row records of the pile-state file after an estimation output pass: the
// pile-top equivalent stiffnesses (three in 3-D, two in 2-D), the value that opens the
// along-pile list, and per node its depth and its equivalent stiffness (both lateral
// ones in 3-D).
void pile_state_records(const Model& m, TextFile& f, bool three_d);

// The cap envelopes of the load at the origin (entries 1 to n of EMNCAP and EMXCAP) and of
// the cap displacement (entries 7 to 6 + n), n the cap's freedoms: the run's first result
// (NRESLT 1) sets them, each later one widens them.
void cap_envelope(Model& m, const double* load, const double* disp, int n);
inline void CAPENV(Model& m, const Vec6& P, const Vec6& U) { cap_envelope(m, P.data(), U.data(), 6); }
inline void CAPENV2D(Model& m, const Vec3& load, const Vec3& disp) {
  cap_envelope(m, load.data(), disp.data(), 3);
}

}  // namespace torva
