// The reports that the 2-D and 3-D cap analyses write alike: run-log lines, warnings,
// outcomes and records.
#include "cap/capreport.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "cap/rowsums.h"
#include "io/fmt.h"
#include "model/criteria.h"
#include "model/messages.h"
#include "report/captables.h"
#include "stiffness/estrec.h"
#include "stiffness/tgtfact.h"

namespace torva {

namespace {

// Fifteen characters, so after X(5) the warning's words start at column 20, where the X(20)
// continuation lines begin.
constexpr const char* kWarning = "** WARNING **  ";

}  // namespace

// Kind 0 counts ICASE out of NLC, any other kind counts it out of NCOMB; then the threads in use
// and the maximum NTHMAX.
std::string progress_head(const Model& m, int kind) {
  std::string s = kind == 0 ? "- ANALYSIS FOR LOAD CASE " : "- ANALYSIS FOR LOAD COMB ";
  put_I(s, m.ICASE, 3);
  s += "/";
  put_I(s, kind == 0 ? m.NLC : m.NCOMB, 3);
  s += " (";
  put_I(s, analysis_threads(m), 2);
  s += "/";
  put_I(s, m.NTHMAX, 2);
  s += " proc.)";
  return s;
}

void step_line(Model& m, int kstep, double tcur, double dtcur) {
  // Each step line is flushed at once, so the run log shows progress while the analysis runs.
  m.RUNLOG.X(5).A("STEP ").I(kstep, 5).A(", TCUR ").F(tcur, 10, 4).A(", DTCUR ").F(dtcur, 10, 4).nl();
  m.RUNLOG.flush();
}

void iteration_lines(Model& m, int kiter, const CapNorms& n) {
  TextFile& r = m.RUNLOG;
  r.X(5).A("ITERATION ").I(kiter, 4).nl();
  r.X(19).A("- ErrDsp ").E(n.ErrDsp, 13, 5).A(", IncDsp ").E(n.IncDsp, 13, 5);
  r.A(", TotDsp ").E(n.TotDsp, 13, 5).nl();
  r.X(19).A("- ErrRot ").E(n.ErrRot, 13, 5).A(", IncRot ").E(n.IncRot, 13, 5);
  r.A(", TotRot ").E(n.TotRot, 13, 5).nl();
  // The maxima line is written only when IALTTOL is 1.
  if (m.IALTTOL == 1) r.X(19).A("- MaxDsp ").E(n.MaxDsp, 13, 5).A(", MaxRot ").E(n.MaxRot, 13, 5).nl();
  r.flush();
}

void trace_vec(TextFile& f, const char* label, const double* v, int n, int w, int d) {
  f.A(label);
  // Each of the n values takes its own field of width w with d digits, on one line after the
  // label.
  for (int i = 0; i < n; ++i) f.E(v[i], w, d);
  f.nl();
}

bool open_scratch(Model& m, TextFile& f, FileRole r, int& status) {
  if (f.open_write(m.fname(r))) return true;
  // errno is read straight after the failed open, so it reports that failure; file_failed sets the
  // status to ST_FILEOPEN.
  file_failed(m, status, ST_FILEOPEN, m.fname(r), errno);
  return false;
}

void singular_warning(Model& m) {
  // Said once an analysis: each step tried again at a smaller load meets it again where the
  // piles have reached their axial capacity, and the end of the analysis names that cause.
  if (m.NSINGWARN++ > 0) return;
  static constexpr const char* kThen = "THE STEP IS TRIED AGAIN AT A SMALLER LOAD; THE ANALYSIS'S END SAYS WHY IT STOPS";
  m.REPORT.X(5).A(kWarning).A("DETERMINANT OF STIFFNESS MATRIX IS ZERO").nl();
  m.REPORT.X(20).A(kThen).nl();
  // The run log gets two blank lines before the warning, the report none.
  m.RUNLOG.nl().nl().X(5).A(kWarning).A("DETERMINANT OF STIFFNESS MATRIX IS ZERO").nl();
  m.RUNLOG.X(20).A(kThen).nl();
  m.RUNLOG.flush();
}

void no_convergence_warning(Model& m, int iterations, int limit, int attempts, double tconv, double tcur,
                            const char* words) {
  // Both files receive the same lines; only the run log is flushed.
  for (TextFile* f : {&m.REPORT, &m.RUNLOG}) {
    f->nl().nl().X(5).A(kWarning).A("PILE CAP DISPL DOES NOT CONVERGE AFTER,");
    f->I(iterations, 5).X(2).A("ITERATIONS").nl();
    f->X(20).A("IN THE LAST OF").I(attempts, 4).A(attempts == 1 ? " ATTEMPT" : " ATTEMPTS");
    f->A(" OF THE LOAD STEP FROM TCUR =").F(tconv, 10, 4).A(", AT TCUR =").F(tcur, 10, 4).nl();
    f->X(20).A("(ITERATION LIMIT MAXITFND =").I(limit, 5).A(")");
    // words may be null; the line then ends after the iteration limit.
    if (words) f->A(": ").A(words);
    f->nl();
  }
  m.RUNLOG.flush();
}

void pile_warning(Model& m, std::string_view head, std::string_view line2,
                  std::string_view line3, std::string_view curve, std::string_view runlog) {
  // The report takes the full three-line warning with the curve's name after the third line's
  // words; the run log takes only the single line runlog.
  m.REPORT.nl().X(5).A(kWarning).A(head).nl();
  m.REPORT.X(20).A(line2).nl();
  m.REPORT.X(20).A(line3).A(curve).nl();
  m.RUNLOG.nl().X(5).A(kWarning).A(runlog).nl();
}

void replay_warnings(Model& m, int nrec) {
  TextFile w;
  // Without the warning scratch file there is nothing to replay.
  if (!w.open_read(m.fname(R_WARNSCR))) return;
  std::string line;
  // Up to nrec lines, fewer if the file ends first, each copied to both the report and the run
  // log.
  for (int k = 0; k < nrec && w.read_line(line); ++k) {
    m.REPORT.line(line);
    m.RUNLOG.line(line);
  }
}

namespace {

// Notes an analysis that did not complete in full: which case or combination (and whether
// it was a point of a stiffness estimation), its outcome, and the load factor reached. A
// trial of a target iteration is not noted: the search goes on below its load, and the
// sequence names the point if it ends without an answer.
void note_incomplete(Model& m, std::string_view outcome, double reached) {
  if (target_trial(m)) return;
  // A positive ICOMB names the combination; otherwise the case number is used.
  std::string b = m.ICOMB > 0 ? "     LOAD COMB. " : "     LOAD CASE  ";
  put_I(b, m.ICOMB > 0 ? m.ICOMB : m.ICASE, 5);
  if (m.IESTON == 1 || m.MODSTF == 2) b += ", STIFFNESS ESTIMATION";
  b.append(": ").append(outcome).append(", LOAD REACHED");
  // reached is a fraction: 0.625 prints as 62.50 %.
  put_F(b, 100.0 * reached, 8, 2);
  m.INCOMPLETE.push_back(b + " %");
}

// True when every pile row is pinned to the cap and the heads lie in one line (in 2-D, meet
// in one point), as a single row's do: the piles then give the cap no moment about that
// line, and its rotation is free.
bool pinned_in_one_line(const Model& m) {
  const int n = m.NROW;
  // A row count outside 1 to MAXROWP - 1 counts as not pinned.
  if (n < 1 || n >= MAXROWP) return false;
  const bool three_d = m.NDIM != 2;
  // In 2-D only the Y connection is checked; in 3-D both must be 1.
  for (int g = 1; g <= n; ++g)
    if (m.CONNECTY(g) != 1 || (three_d && m.CONNECTZ(g) != 1)) return false;
  auto head = [&](int g) {
    // A 2-D head is placed at (HEADDEP, HEADY, 0), so the same 3-vector tests serve both
    // dimensions.
    return std::array<double, 3>{m.HEADDEP(g), three_d ? m.CORY(g) : m.HEADY(g),
                                 three_d ? m.CORZ(g) : 0.0};
  };
  auto diff = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::array<double, 3>{a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  };
  auto norm = [](const std::array<double, 3>& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); };
  const std::array<double, 3> p0 = head(1);
  std::array<double, 3> d{0.0, 0.0, 0.0};  // towards the head farthest from the first
  // d is the offset of the head farthest from the first; on a tie the first one found stays.
  for (int g = 2; g <= n; ++g) {
    const std::array<double, 3> e = diff(head(g), p0);
    if (norm(e) > norm(d)) d = e;
  }
  const double len = norm(d);
  // The tolerance scales with the layout, never below 1e-6: heads 10 apart with the first head
  // within 10 of the origin give 1e-5.
  const double tol = 1.0e-6 * std::max(1.0, std::max(len, norm(p0)));
  if (len <= tol) return true;  // every head at one point
  if (!three_d) return false;   // rows apart in the plane hold the cap's rotation
  for (int g = 2; g <= n; ++g) {
    const std::array<double, 3> e = diff(head(g), p0);
    // c = e x d has length |e| |d| sin, so |c| / len is head g's distance from the line through
    // the first head along d. Example: d = (0, 10, 0) and e = (0, 5, 0.001) give |c| = 0.01
    // against tol * len = 1e-4, so the row is off the line.
    const std::array<double, 3> c{e[1] * d[2] - e[2] * d[1], e[2] * d[0] - e[0] * d[2],
                                  e[0] * d[1] - e[1] * d[0]};
    if (norm(c) > tol * len) return false;
  }
  return true;
}

}  // namespace

bool failed_outcome(Model& m, int istate, bool never_converged, int ndof, double reached) {
  const char* outcome;
  // States 1 and 2 take precedence over never_converged; with none of the three the function
  // returns false and writes nothing.
  if (istate == 1)
    outcome = "    6 NO CONVERGENCE ON PILES   ";
  else if (istate == 2)
    outcome = "    7 SINGULAR STIFFNESS MATRIX ";
  else if (never_converged)
    outcome = "    3 NO CONVERGENCE ON PILE CAP";
  else
    return false;
  m.CASELOG.line(outcome);
  // The pinned-rows explanation is added only to the singular-matrix outcome.
  if (istate == 2 && pinned_in_one_line(m)) {
    const bool one = m.NROW == 1;
    for (TextFile* f : {&m.REPORT, &m.RUNLOG}) {
      f->nl().X(5).A(kWarning).A(one ? "THE SINGLE PILE ROW IS PINNED TO THE CAP:"
                                     : m.NDIM == 2 ? "EVERY PILE ROW IS PINNED TO THE CAP, THE HEADS AT ONE POINT:"
                                                   : "EVERY PILE ROW IS PINNED TO THE CAP, THE HEADS IN ONE LINE:")
          .nl();
      f->X(20).A(one || m.NDIM == 2 ? "THE PILES LEAVE THE ROTATION OF THE CAP FREE;"
                                    : "THE PILES LEAVE THE ROTATION OF THE CAP ABOUT THAT LINE FREE;")
          .nl();
      f->X(20).A("FIX THE HEADS (CONNECTION 2) OR GIVE THEM A ROTATIONAL SPRING (3)").nl();
    }
  }
  // Dropping six characters removes the leading blanks and the code digit, and trailing blanks are
  // then trimmed: "    6 NO CONVERGENCE ON PILES   " becomes "NO CONVERGENCE ON PILES".
  std::string_view text(outcome);
  text.remove_prefix(6);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // A cap that never converged is noted at 0 of the load, whatever reached holds.
  note_incomplete(m, text, never_converged ? 0.0 : reached);
  // A flexibility level without a final solution still leaves its records, so that the
  // tables find one record per level (also when an earlier load step had converged).
  if (m.MODSTF == 2) ESTRECFAIL(m, ndof);
  // A target trial takes ICONV_BEYOND before the IESTON value -1 is considered.
  if (target_trial(m))
    m.ICONV = ICONV_BEYOND;
  else if (m.IESTON == 1)
    m.ICONV = -1;
  return true;
}

void finer_tolerance_check(Model& m, double used) {
  // Nothing is written when used is at or above TOLPILE, or is NaN.
  if (!(used < m.TOLPILE)) return;
  std::string_view label = m.ULEN2.view();
  while (!label.empty() && label.front() == ' ') label.remove_prefix(1);
  const std::string u = std::string(" ").append(label);
  for (TextFile* f : {&m.REPORT, &m.RUNLOG}) {
    f->nl().X(5).A(kWarning).A("TOLPILE =").E(m.TOLPILE, 10, 2).A(u).A(" IS TOO COARSE FOR THIS ANSWER:").nl();
    f->X(20).A("ITS PILE SOLUTIONS WERE CLOSED WITHIN").E(used, 10, 2).A(u).A(" FOR IT;").nl();
    f->X(20).A("GIVE TOLPILE").E(used, 10, 2).A(u).A(" OR LESS").nl();
  }
  m.RUNLOG.flush();
  std::string b = m.ICOMB > 0 ? "     LOAD COMB. " : "     LOAD CASE  ";
  put_I(b, m.ICOMB > 0 ? m.ICOMB : m.ICASE, 5);
  b.append(": TOLPILE");
  put_E(b, m.TOLPILE, 10, 2);
  b.append(u).append(" IS TOO COARSE FOR THE ANSWER; GIVE");
  put_E(b, used, 10, 2);
  b.append(u).append(" OR LESS");
  // The same advice is kept as one COARSETOL entry per call.
  m.COARSETOL.push_back(b);
}

void unbalanced_outcome(Model& m, double tconv, const double over[2], const EquilibriumBand& b,
                        const char* cause) {
  std::string_view fl = m.UFOR3.view(), ll = m.ULEN2.view();
  while (!fl.empty() && fl.front() == ' ') fl.remove_prefix(1);
  while (!ll.empty() && ll.front() == ' ') ll.remove_prefix(1);
  // The moment unit is length-force, built from the same trimmed labels.
  const std::string fu = std::string(" ").append(fl), mu = std::string(" ").append(ll).append("-").append(fl);
  // A target trial out of balance is not taken; the reports show the point's answer alone.
  const bool trial = target_trial(m);
  for (TextFile* f : {&m.REPORT, &m.SUMMARY, &m.RUNLOG}) {
    // A target trial writes this warning to the run log only.
    if (trial && f != &m.RUNLOG) continue;
    f->nl().X(5).A(kWarning).A("THE SOLUTION DOES NOT BALANCE ITS LOAD: IT IS NOT COMPLETE").nl();
    f->X(20).A("FORCES OUT OF BALANCE").E(over[0], 11, 3).A(fu).A(", ALLOWED").E(b.force, 11, 3).A(fu).nl();
    f->X(20).A("MOMENTS OUT OF BALANCE").E(over[1], 11, 3).A(mu).A(", ALLOWED").E(b.moment, 11, 3).A(mu).nl();
    if (cause) cause_text(*f, cause);
  }
  m.RUNLOG.flush();
  // Code 2 in the case log, with the converged load factor as a percentage.
  m.CASELOG.A("    2 SOLUTION OUT OF BALANCE AT ").F(100.0 * tconv, 8, 2).A(" % OF THE TOTAL LOAD").nl();
  std::string t = "SOLUTION OUT OF BALANCE BY";
  put_E(t, over[0], 11, 3);
  t.append(fu).append(" AND");
  put_E(t, over[1], 11, 3);
  t.append(mu);
  note_incomplete(m, t, tconv);
}

void cause_text(TextFile& f, std::string_view cause) {
  // Lines of at most 60 characters, broken at blanks, under the warning's words.
  while (!cause.empty()) {
    // rfind from position 60 finds a blank at most 60 characters in, so each line has at most 60
    // characters: a 75-character cause with its last blank at 52 prints 52 characters, then 22.
    std::size_t cut = cause.size() <= 60 ? cause.size() : cause.rfind(' ', 60);
    // Without a usable blank the cut falls at 60 characters, mid-word; every pass removes at least
    // one character, so the loop ends.
    if (cut == std::string_view::npos || cut == 0) cut = std::min<std::size_t>(60, cause.size());
    f.X(20).A(cause.substr(0, cut)).nl();
    cause.remove_prefix(cut);
    while (!cause.empty() && cause.front() == ' ') cause.remove_prefix(1);
  }
}

void cause_lines(Model& m, std::string_view cause) {
  for (TextFile* f : {&m.REPORT, &m.RUNLOG}) {
    f->nl().X(5).A(kWarning).A("WHAT KEPT THE CAP FROM CONVERGING:").nl();
    cause_text(*f, cause);
  }
  m.RUNLOG.flush();
}

void clear_falling(Model& m) {
  for (int g = 1; g <= m.NROW; ++g) {
    // Clears each row's falling-spring count, node range, criterion bits and axial overrun, which
    // falling_warning and plunged_warning read.
    m.FALLN(g) = m.FALLN1(g) = m.FALLN2(g) = 0;
    m.FALLCRIT(g) = 0;
    m.AXPAST(g) = 0.0;
  }
}

namespace {

// The part of the load an answer stands at, after the words of a line for the end of the run
// log: " AT p % OF THE LOAD" below the full load, nothing at it.
void load_reached(std::string& b, double reached) {
  // Reached 0.8 appends the percentage 80.00; a factor of 1.0 or more, or NaN, appends nothing.
  if (!(reached < 1.0)) return;
  b.append(" AT");
  put_F(b, 100.0 * reached, 8, 2);
  b.append(" % OF THE LOAD");
}

}  // namespace

int plunged_warning(Model& m, double reached) {
  int rows = 0;
  double most = 0.0;
  std::string side[2];  // the rows past the bearing end, and past the pull-out end
  for (int g = 1; g <= m.NROW; ++g) {
    if (m.AXPAST(g) == 0.0) continue;
    // A positive overrun lists the row under bearing, a negative one under pull-out; rows at zero
    // are skipped above.
    std::string& names = side[m.AXPAST(g) > 0.0 ? 0 : 1];
    names.append(names.empty() ? "" : ", ").append(std::to_string(g));
    // most keeps the largest overrun magnitude across both sides.
    most = std::max(most, std::fabs(m.AXPAST(g)));
    ++rows;
  }
  std::string names;
  if (!side[0].empty()) names.append(side[0]).append(" IN BEARING");
  // Bearing names come first, then pull-out, joined by "; " when both exist.
  if (!side[1].empty()) names.append(side[0].empty() ? "" : "; ").append(side[1]).append(" IN PULL-OUT");
  // With no overrun rows the function returns 0 before writing anything.
  if (rows == 0) return 0;
  std::string_view label = m.ULEN2.view();
  while (!label.empty() && label.front() == ' ') label.remove_prefix(1);
  const std::string u = std::string(" ").append(label);
  for (TextFile* f : {&m.REPORT, &m.RUNLOG}) {
    f->nl().X(5).A(kWarning).A("THE ANSWER HAS").I(rows, 5).A(rows == 1 ? " PILE ROW" : " PILE ROWS")
        .A(" PAST THE ENDS OF THEIR AXIAL CURVES:").nl();
    for (int g = 1; g <= m.NROW; ++g) {
      if (m.AXPAST(g) == 0.0) continue;
      f->X(20).A("PILE ROW").I(g, 5).A(m.AXPAST(g) > 0.0 ? ": BEARING, " : ": PULL-OUT, ")
          .E(std::fabs(m.AXPAST(g)), 11, 4).A(u).A(" PAST THE END").nl();
    }
    f->X(20).A("THEY CARRY THE LAST LOADS OF THEIR CURVES AND NO MORE: THE STATE").nl();
    f->X(20).A("BALANCES ITS LOAD, BUT THE GROUP HAS PLUNGED").nl();
  }
  m.RUNLOG.flush();
  // The summary entry in PLUNGED names the rows, the largest overrun with its unit and any load
  // short of full.
  std::string b = m.ICOMB > 0 ? "     LOAD COMB. " : "     LOAD CASE  ";
  put_I(b, m.ICOMB > 0 ? m.ICOMB : m.ICASE, 5);
  b.append(rows == 1 ? ": PILE ROW " : ": PILE ROWS ").append(names);
  b.append(" PAST THE ENDS OF THEIR AXIAL CURVES, BY UP TO");
  put_E(b, most, 11, 4);
  b.append(u);
  load_reached(b, reached);
  b.append(": THE GROUP HAS PLUNGED");
  m.PLUNGED.push_back(b);
  // The count is of rows, not of nodes.
  return rows;
}

namespace {

// The names of the criteria of the bits `crit`, joined.
std::string criteria_names(unsigned crit) {
  std::string out;
  // Bit c stands for criterion c and bit 0 is never read: crit = 6 names criteria 1 and 2.
  for (int c = 1; c <= kLastCriterion; ++c)
    if (crit & (1u << c)) out.append(out.empty() ? "" : ", ").append(criterion(c).name);
  return out;
}

}  // namespace

int falling_warning(Model& m, double reached) {
  int springs = 0, rows = 0, first = 0, last = 0;
  unsigned crit = 0;
  for (int g = 1; g <= m.NROW; ++g) {
    if (m.FALLN(g) <= 0) continue;
    // springs sums nodes over all rows; first and last bound the rows that have any, and crit
    // merges their criterion bits.
    springs += m.FALLN(g);
    ++rows;
    if (first == 0) first = g;
    last = g;
    crit |= m.FALLCRIT(g);
  }
  // With no falling spring the function returns 0 and writes nothing.
  if (springs == 0) return 0;
  for (TextFile* f : {&m.REPORT, &m.RUNLOG}) {
    f->nl().X(5).A(kWarning).A("THE ANSWER HAS").I(springs, 5).A(" SPRINGS ON THE FALLING PART OF THEIR P-Y CURVES").nl();
    f->X(20).A("(A RESISTANCE BELOW WHAT THE CURVE GIVES AT A SMALLER DEFLECTION):").nl();
    for (int g = 1; g <= m.NROW; ++g) {
      if (m.FALLN(g) <= 0) continue;
      f->X(20).A("PILE ROW").I(g, 5).A(":").I(m.FALLN(g), 4).A(m.FALLN(g) == 1 ? " NODE, " : " NODES, ");
      // A row whose falling nodes span a range prints both ends; otherwise it prints the single
      // node.
      if (m.FALLN2(g) != m.FALLN1(g))
        f->A("BETWEEN NODES").I(m.FALLN1(g), 4).A(" AND").I(m.FALLN2(g), 4);
      else
        f->A("NODE").I(m.FALLN1(g), 4);
      f->A(", ").A(criteria_names(m.FALLCRIT(g))).nl();
    }
    f->X(20).A("THE ANSWER DEPENDS ON THE LOAD PATH: THE LOAD STEPS THAT CARRIED SPRINGS").nl();
    f->X(20).A("ACROSS THEIR PEAKS WERE CUT UNTIL HALVING THEM NO LONGER CHANGED IT").nl();
    // The lines about a limit of the path are added only when the load was not reached in full.
    if (reached < 1.0) {
      // Past a curve's peak the pile loses resistance as it moves: the path of the load steps
      // can reach a state beyond which no state in balance lies near (a limit of the path).
      f->X(20).A("THE LOAD STEPS STOPPED ON THESE FALLING CURVES: THE PATH THEY TOOK").nl();
      f->X(20).A("MAY HAVE NO STATE IN BALANCE BEYOND THIS ONE; A LARGER LOAD MAY TAKE").nl();
      f->X(20).A("THE PILES TO ANOTHER BRANCH OF THE CURVES, WHICH THE LOADING DOES NOT FOLLOW").nl();
    }
  }
  m.RUNLOG.flush();
  std::string b = m.ICOMB > 0 ? "     LOAD COMB. " : "     LOAD CASE  ";
  put_I(b, m.ICOMB > 0 ? m.ICOMB : m.ICASE, 5);
  b.append(": ").append(std::to_string(springs)).append(springs == 1 ? " SPRING" : " SPRINGS");
  b.append(rows == 1 ? " OF PILE ROW " : " OF PILE ROWS ").append(std::to_string(first));
  // Two rows read "first AND last", more read "first TO last" even if rows between have none: rows
  // 2, 5 and 7 read "2 TO 7".
  if (rows > 1) b.append(rows == 2 ? " AND " : " TO ").append(std::to_string(last));
  b.append(" ON FALLING P-Y CURVES (").append(criteria_names(crit)).append(")");
  load_reached(b, reached);
  b.append(": THE ANSWER DEPENDS ON THE LOAD PATH");
  m.FALLING.push_back(b);
  return springs;
}

void partial_load_warning(Model& m, double tconv) {
  // At or above full load there is no warning; it goes to the report and the summary, not the run
  // log.
  if (!(tconv < 1.0)) return;
  for (TextFile* f : {&m.REPORT, &m.SUMMARY}) {
    f->nl().X(5).A(kWarning).A("  TORVA COULD NOT GET SOLUTION FOR 100% OF THE LOAD").nl();
    f->X(20).A("  RESULTS ARE FOR ").F(100.0 * tconv, 8, 2).A("% OF THE TOTAL LOAD").nl();
    f->nl();
  }
}

void solved_outcome(Model& m, double tconv) {
  if (!(tconv < 1.0)) {
    // At full load the outcome is code 1 and no incomplete entry is added.
    m.CASELOG.line("    1 ANALYSIS COMPLETED");
    return;
  }
  m.CASELOG.A("    2 SOLUTION AT ").F(100.0 * tconv, 8, 2).A(" % OF THE TOTAL LOAD").nl();
  note_incomplete(m, "SOLUTION BELOW THE TOTAL LOAD", tconv);
  // Piles at the end of their axial curves in the state beyond it: the group's axial
  // capacity is what stopped the load, said once, in the run's last words.
  if (!m.INCOMPLETE.empty() && !target_trial(m) && (m.NWBEAR > 0 || m.NWPULL > 0))
    m.INCOMPLETE.back() += std::string(": BEYOND IT THE PILES REACHED THEIR AXIAL CAPACITY (") +
                           (m.NWBEAR > 0 && m.NWPULL > 0 ? "BEARING AND PULL-OUT"
                            : m.NWBEAR > 0               ? "BEARING"
                                                         : "PULL-OUT") +
                           ")";
}

void summary_origin(Model& m, const char* faxes, const char* maxes, const double* FV,
                    const double* DV) {
  TextFile& s = m.SUMSCR;
  const std::string_view f3 = m.UFOR3.view(), l2 = m.ULEN2.view();
  // Each character of faxes and maxes is one axis letter, so their lengths set the column counts.
  const int nf = int(std::strlen(faxes)), nm = int(std::strlen(maxes));
  const CapCols cols{7, 15, 5};
  auto axis = [](const char* ax, int k) { return std::string_view(ax + k, 1); };
  s.nl().X(5).A(kLoadAtOrigin).nl();
  s.X(8);
  for (int k = 0; k < nf; ++k) s.X(3).A("LOAD ").A(axis(faxes, k)).A(",").A(f3).X(2);
  for (int k = 0; k < nm; ++k) {
    s.X(1).A(" MOM ").A(axis(maxes, k)).A(",").A(l2).A("-").A(f3);
    // No spacer follows the last moment column.
    if (k < nm - 1) s.X(1);
  }
  s.nl();
  // FV holds nf forces, then nm moments, written in the CapCols layout {7, 15, 5}.
  cap_values(s, cols, FV, nf + nm);
  s.nl().X(5).A("* DISPLACEMENT OF GROUPED PILE ").A("FOUNDATION AT ORIGIN *").nl();
  s.X(8);
  for (int k = 0; k < nf; ++k) s.X(4).A("DISP ").A(axis(faxes, k)).A(",").A(l2).X(2);
  for (int k = 0; k < nm; ++k) {
    s.X(3).A(" ROT ").A(axis(maxes, k)).A(",").A("RAD");
    if (k < nm - 1) s.X(2);
  }
  s.nl();
  cap_values(s, cols, DV, nf + nm);
}

void cap_envelope(Model& m, const double* load, const double* disp, int n) {
  for (int k = 0; k < 2; ++k)
    for (int i = 1; i <= n; ++i) {
      // Loads fill envelope slots 1 to n and displacements 7 to 6 + n: n = 3 uses slots 1-3 and
      // 7-9.
      const int e = 6 * k + i;
      const double v = k == 0 ? load[i - 1] : disp[i - 1];
      // When NRESLT is 1 the value sets both ends; later results only widen them.
      if (m.NRESLT == 1) {
        m.EMNCAP(e) = m.EMXCAP(e) = v;
        continue;
      }
      if (v < m.EMNCAP(e)) m.EMNCAP(e) = v;
      if (v > m.EMXCAP(e)) m.EMXCAP(e) = v;
    }
}

void pile_state_records(const Model& m, TextFile& f, bool three_d) {
  for (int g = 1; g <= m.NROW; ++g) {
    // n is the segment count of the row's pile type; the loop over j below prints n + 1 lines.
    const int n = m.NSEG(m.PTYPE(g));
    f.A("* PILE GROUP *").I(g, 6).nl();
    f.X(7).A("* PILE TOP EQUIVALENT STIFFNESSES").nl();
    // Two top stiffnesses in 2-D, three in 3-D.
    for (int k = 1; k <= (three_d ? 3 : 2); ++k) WRTREAL(f, 17, 8, m.EQTOP(g, k));
    ENDLINE(f);
    f.X(7).A("* EQUIVALENT STIFFNESSES ALONG PILE").nl();
    WRTBLANK(f, 6);
    // The first along-pile line holds one value: EQDEPN(g, 0) in 3-D, EQTOP(g, 3) in 2-D.
    WRTREAL(f, 16, 8, three_d ? m.EQDEPN(g, 0) : m.EQTOP(g, 3));
    ENDLINE(f);
    for (int j = 4; j <= n + 4; ++j) {
      WRTBLANK(f, 6);
      WRTREAL(f, 16, 8, m.EQDEPN(g, j));
      WRTREAL(f, 17, 8, m.EQKN(g, j));
      // 3-D adds the second stiffness, EQKN2.
      if (three_d) WRTREAL(f, 17, 8, m.EQKN2(g, j));
      ENDLINE(f);
    }
  }
}

void line_search_failed(Model& m, int kiter, double lam) {
  // Writes its own ITERATION header before the failure line.
  m.RUNLOG.X(5).A("ITERATION ").I(kiter, 4).nl();
  m.RUNLOG.X(19).A("- LINE SEARCH: NO FRACTION DOWN TO").E(lam, 13, 5).A(" REDUCES THE RESIDUAL").nl();
  m.RUNLOG.flush();
}

void line_search_stopped(Model& m) {
  m.RUNLOG.X(19).A("- LINE SEARCH: MOVEMENTS CARRIED ACROSS ZERO STOPPED AT ZERO").nl();
  m.RUNLOG.flush();
}

void finer_line(Model& m, double tol) {
  m.RUNLOG.X(19).A("- PILE SOLUTIONS NOW CLOSED WITHIN").E(tol, 13, 5).nl();
  m.RUNLOG.flush();
}

void path_cut_line(Model& m, double tcur) {
  // tcur is shown with six decimals here, against four in step_line.
  m.RUNLOG.X(19).A("- STEP TO").F(tcur, 10, 6).A(" CARRIES SPRINGS ACROSS THEIR PEAK: DONE AGAIN IN TWO HALVES").nl();
  m.RUNLOG.flush();
}

void peak_pass_line(Model& m) {
  m.RUNLOG.X(19).A("- SPRINGS HELD AT THEIR PEAK LIE PAST IT: ITERATED ON WITH THEM ON THEIR FALL").nl();
  m.RUNLOG.flush();
}

void whole_step_line(Model& m, double tcur) {
  m.RUNLOG.X(19).A("- ITS HALVES FAIL: THE STEP TO").F(tcur, 10, 6).A(" IS TAKEN WHOLE").nl();
  m.RUNLOG.flush();
}

void across_step_line(Model& m, double tcur) {
  m.RUNLOG.X(19).A("- NO SMALLER STEP: THE STEP TO").F(tcur, 10, 6).A(" IS TAKEN ACROSS THE FACTOR THAT FAILED").nl();
  m.RUNLOG.flush();
}

void across_jump_line(Model& m) {
  m.RUNLOG.X(19).A("- THE STEP TAKEN ACROSS JUMPED TO ANOTHER BRANCH: IT IS NOT KEPT").nl();
  m.RUNLOG.flush();
}

void difference_line(Model& m) {
  m.RUNLOG.X(19).A("- TANGENT TAKEN BY DIFFERENCES OF THE RESIDUAL").nl();
  m.RUNLOG.flush();
}

void alone_line(Model& m, int freedom) {
  // freedom is written in a two-character field.
  m.RUNLOG.X(19).A("- INCREMENT OF MOVEMENT").I(freedom, 2).A(" ALONE").nl();
  m.RUNLOG.flush();
}

void line_search_line(Model& m, double lam) {
  m.RUNLOG.X(19).A("- LINE SEARCH: ").E(lam, 13, 5).A(" OF THE NEWTON INCREMENT").nl();
  m.RUNLOG.flush();
}

}  // namespace torva
