// The analysis driver: every load case, then every load combination, with progress lines,
// stop polls, headings, controls, loads, one cap analysis each, timing and envelopes.
#include <string>

#include "axial/curvedata.h"
#include "axial/tzplotfile.h"
#include "cap/anal2d.h"
#include "cap/anal3d.h"
#include "cap/progress.h"
#include "driver/casepoints.h"
#include "driver/runctl.h"
#include "echo/echo.h"
#include "io/platform.h"
#include "pile/loads.h"
#include "report/envewr.h"
#include "report/envewr2d.h"
#include "report/pileplot.h"
#include "report/pyplotfile.h"
#include "soil_py/pyprint.h"

namespace torva {

namespace {

void titled(TextFile& f, std::string_view text) {
  f.nl().nl().nl().nl().X(17).A("*****").X(5).A(text).X(5).A("*****").nl();
}

// Time of the analysis just finished, reported on the run log.
void case_timing(Model& m) {
  const double t = platform::wall_seconds() - m.TSTART;
  m.TCASE = t - m.TPREV;
  WRTIMEX(m);
  m.TPREV = t;
  m.TPAR = m.TSER = m.TPRT = 0.0;
}

// One cap analysis of the model's dimension. The 2-D analysis takes the components of
// its three degrees of freedom (vertical, horizontal, rotation): 1, 2 and 6 of the load
// vectors, and of a point of definition its loads 1 to 3.
void analysis(Model& m, int kind, int& status, Vec6& FVLAST, Vec6& DVLAST, Vec6& loads,
              const Vec6& PTLOAD, Vec6& PTDISP, const Arr1<double, 3>& PTXYZ,
              const Arr1<int, 6>& PTCOND) {
  if (m.NDIM != 2) {
    ANAL3D(m, kind, status, FVLAST, DVLAST, loads, PTLOAD, PTDISP, PTXYZ, PTCOND);
    return;
  }
  constexpr int dof[3] = {1, 2, 6};
  Vec3 l, pl, pd, fl, dl;
  Flags3 cond;
  for (int i = 1; i <= 3; ++i) {
    l(i) = loads(dof[i - 1]);
    pl(i) = PTLOAD(i);
    pd(i) = PTDISP(dof[i - 1]);
    cond(i) = PTCOND(dof[i - 1]);
    fl(i) = FVLAST(dof[i - 1]);
    dl(i) = DVLAST(dof[i - 1]);
  }
  int ipysave = 0;
  ANAL2D(m, kind, ipysave, status, fl, dl, l, pl, pd, PTXYZ, cond);
  for (int i = 1; i <= 3; ++i) {
    FVLAST(dof[i - 1]) = fl(i);
    DVLAST(dof[i - 1]) = dl(i);
  }
}

// Whether an analysis is still to come from load case `c` on (from combination `k` on once
// the load cases are done): a case or combination that the input does not leave out.
bool analysis_ahead(const Model& m, int c, int k) {
  for (; c <= m.NLC; ++c)
    if (m.CASINT(c, 22) != 1) return true;
  for (; k <= m.NCOMB; ++k)
    if (m.CBINT(k, 13) != 1) return true;
  return false;
}

// The next analysis of the run: load case `c`, or combination `k` once the load cases are done.
struct Next {
  int c, k;
};

// The driver's stop poll before the analysis `next`. A stop request is honoured while any
// analysis runs, up to the end of the last one: the poll there, the moment the analyses
// ended, is kept (TENDNS, taken before the file is read) and a request seen at it stops the
// run as well. One that comes later stops none, and the run completes, with its envelopes
// and plot data, as if none had come.
bool stop_before(Model& m, Next next) {
  if (analysis_ahead(m, next.c, next.k)) return stop_requested(m);
  if (m.TENDNS != 0) return false;
  m.TENDNS = platform::monotonic_ns();
  return stop_requested(m);
}

// The minimum and the maximum envelope of the load cases (src 1) or combinations (2).
void envelopes(Model& m, int src, int& status) {
  for (int kind : {1, 2}) {
    if (m.NDIM == 2)
      ENVEWR2D(m, src, kind, status);
    else
      ENVEWR(m, src, kind, status);
  }
}

// The words of the analyses of one kind, the load cases or the load combinations.
struct Kind {
  const char* section;   // the title over the first analysis of the kind
  const char* label;     // the number's label on the reports, the logs and the plot data
  const char* name;      // the name's label
  const char* progress;  // what the progress lines call one
  const char* skipped;   // the note of one the input does not run
  const char* sumscr;    // the number's label on the summary work file
};
constexpr Kind kCases{"LOAD CASES RESULTS ",   "LOAD CASE : ",
                      "CASE NAME : ",          "ANALYSIS FOR LOAD CASE ",
                      "NOTE: LOAD CASE WILL NOT BE ANALYZED", "LOAD CASE : "};
constexpr Kind kCombinations{"LOAD COMBINATIONS RESULTS ", "LOAD COMB. : ",
                             "COMB. NAME : ",              "ANALYSIS FOR LOAD COMB. ",
                             "NOTE: LOAD COMB WILL NOT BE ANALYZED", "LOAD COMB : "};

std::string progress_line(const char* lead, const Kind& k, int n, int count, const char* tail) {
  std::string s = lead;
  s += k.progress;
  put_I(s, n, 3);
  s += "/";
  put_I(s, count, 3);
  s += tail;
  return s;
}

// The start of analysis n of `count`: its progress line. False, with the status set, when a
// stop is requested (see stop_before).
bool analysis_started(Model& m, const Kind& k, int n, int count, Next next, int& status) {
  progress_message(m, {progress_line("- ", k, n, count, " STARTED"), "", ""});
  if (!stop_before(m, next)) return true;
  status = ST_STOP;
  return false;
}

// Analysis n that the input leaves out: its progress ends with that (not at "STARTED").
void analysis_left_out(Model& m, const Kind& k, int n, int count) {
  progress_message(m, {progress_line("- ", k, n, count, " NOT ANALYZED: THE INPUT LEAVES IT OUT"), "", ""});
}

// The title over the first analysis of the kind; its envelopes start afresh.
void section_heading(Model& m, const Kind& k) {
  m.SUMSCR.nl().nl().X(17).A("*****").X(5).A(k.section).X(5).A("*****").nl();
  titled(m.REPORT, k.section);
  titled(m.SUMMARY, k.section);
  m.PLOTDATA.line(k.section);
  m.CASELOG.line(k.section);
  m.NRESLT = 1;
  if (m.NDIM == 2)
    ENVINIT2D(m);
  else
    ENVINIT(m);
}

// The heading of analysis n: its number and name on the reports and the run log, a load
// case's load type (`type`, when given) on the reports, its number on the plot data and the
// case log. False, with a note, when the input does not run it (`skip`); else its number on
// the summary work file.
bool analysis_heading(Model& m, const Kind& k, int n, std::string_view name,
                      const std::string* type, bool skip) {
  for (TextFile* f : {&m.REPORT, &m.SUMMARY, &m.RUNLOG}) {
    f->nl().nl().nl().X(5).A(k.label).I(n, 5).nl();
    f->X(5).A(k.name).A(name).nl();
    if (type != nullptr && f != &m.RUNLOG) f->X(5).A("LOAD TYPE : ").A(*type).nl();
  }
  m.RUNLOG.flush();
  m.PLOTDATA.A(k.label).I(n, 5).nl();
  m.CASELOG.A(k.label).I(n, 5).nl();
  if (skip) {
    for (TextFile* f : {&m.REPORT, &m.SUMMARY, &m.RUNLOG}) f->X(5).A(k.skipped).nl();
    m.CASELOG.line("       ANALYSIS TO NOT RUN   ").line("     9 ANALYSIS NOT PERFORMED");
    return false;
  }
  m.SUMSCR.nl().X(5).A(k.sumscr).I(n, 5).nl();
  return true;
}

// The end of analysis n: its progress line and its time on the run log. False, with the
// status set, when a report cannot be written (the run ends here, not hours later) or a stop
// is requested before the analysis `next`. The end of the last analysis is the end of the
// analyses: its stop poll comes before the lines that say it finished, so that a stop
// request that comes once they are there is one that came after the end.
bool analysis_finished(Model& m, const Kind& k, int n, int count, Next next, int& status) {
  const bool last = !analysis_ahead(m, next.c, next.k);
  bool stop = last && stop_before(m, next);
  progress_message(m, {progress_line("- ", k, n, count, " FINISHED"), "", ""});
  m.RUNLOG.A(progress_line("     ", k, n, count, " FINISHED")).nl().nl();
  m.RUNLOG.flush();
  case_timing(m);
  if (!check_writes(m, status)) return false;
  if (!last) stop = stop_before(m, next);
  if (!stop) return true;
  status = ST_STOP;
  return false;
}

// What one analysis hands to the next: the cap's last load and displacement, and the point
// of definition of the last displacement-type case.
struct Carried {
  Vec6 loads, FVLAST, DVLAST, PTLOAD, PTDISP;
  Arr1<double, 3> PTXYZ{};
  Arr1<int, 6> PTCOND{};
};

// Every load case: the points of its estimation, if any, then its full load. False when the
// run ends.
bool run_cases(Model& m, Carried& s, int& status) {
  for (int c = 1; c <= m.NLC; ++c) {
    m.ICASE = c;
    if (!analysis_started(m, kCases, c, m.NLC, {c, 1}, status)) return false;
    m.ICOMB = 0;
    m.ISTFOP = 0;
    if (c == 1) section_heading(m, kCases);
    std::string type = LOADTYPENAME(m.CASINT(c, 8));
    type.resize(32, ' ');
    if (!analysis_heading(m, kCases, c, m.CASNAME(c).view(), &type, m.CASINT(c, 22) == 1)) {
      analysis_left_out(m, kCases, c, m.NLC);
      continue;
    }
    m.SOLVTRACE.A("LOAD CASE : ").I(c, 5).nl();
    SETCURCASE(m, c);
    m.ISTFOP = m.CASINT(c, 9);
    CASEPOINTS(m, c, status, s.FVLAST, s.DVLAST, s.PTLOAD, s.PTDISP, s.PTXYZ, s.PTCOND, analysis);
    if (status != 0) return false;
    if (!analysis_finished(m, kCases, c, m.NLC, {c + 1, 1}, status)) return false;
  }
  return true;
}

// Every load combination: one analysis under its full load, never an estimation. False when
// the run ends.
bool run_combinations(Model& m, Carried& s, int& status) {
  for (int k = 1; k <= m.NCOMB; ++k) {
    m.ICASE = k;
    if (!analysis_started(m, kCombinations, k, m.NCOMB, {m.NLC + 1, k}, status)) return false;
    m.ICOMB = k;
    m.ISTFOP = 0;
    m.NPSTF = m.IPSTF = m.ISTEP = 1;
    m.MODSTF = m.IESTON = 0;
    if (k == 1) section_heading(m, kCombinations);
    if (!analysis_heading(m, kCombinations, k, m.CBNAME(k).view(), nullptr, m.CBINT(k, 13) == 1)) {
      analysis_left_out(m, kCombinations, k, m.NCOMB);
      continue;
    }
    SETCURCOMB(m, k);
    COMBORIG(m, k, s.loads);
    COMBLOAD(m, k);
    DLOADORIG(m, s.loads);
    m.CASELOG.X(6).A("ANALYSIS DUE TO TOTAL LOAD").nl();
    status = 0;
    analysis(m, 1, status, s.FVLAST, s.DVLAST, s.loads, s.PTLOAD, s.PTDISP, s.PTXYZ, s.PTCOND);
    if (status != 0) return false;
    if (!analysis_finished(m, kCombinations, k, m.NCOMB, {m.NLC + 1, k + 1}, status))
      return false;
  }
  return true;
}

}  // namespace

void PLOTPASS(Model& m, int& status) {
  CDINTS(m, m.NROW, m.NDIM, m.IUNITS);
  m.IPLOT = 1;
  m.IPYOUT = 1;
  // Each writer runs with a status word of its own, so that a soil lookup failing on one
  // row leaves the later rows and writers complete; the first code set is returned.
  const auto keep = [&status](int st) {
    if (st != 0 && status == 0) status = st;
  };
  for (int g = 1; g <= m.NROW; ++g) {
    int st = 0;
    PILEPLOT(m, g, st);
    keep(st);
    st = 0;
    PYPLOTFILE(m, g, st);
    keep(st);
    st = 0;
    TZPLOTFILE(m, g, st);
    keep(st);
    if (m.NDIM == 3) {
      st = 0;
      TRPLOTFILE(m, g, st);
      keep(st);
    }
  }
}

void ANALYZE(Model& m, int mode, int& status) {
  m.RUNLOG.nl().nl().nl().X(5).A("COMPUTATION IS PROCEEDING......").nl();
  m.ILINPASS = 0;
  for (TextFile* f : {&m.REPORT, &m.SUMMARY}) {
    f->nl().nl().nl().nl().X(17).A("*****").X(5).A("COMPUTATION RESULTS").X(5).A("*****").nl();
    f->nl().nl().nl().X(5).A(m.TITLE1.view()).nl();
  }
  m.PLOTDATA.line("** COMPUTATION RESULTS **").line(m.TITLE1.view());
  m.CASELOG.line("COMPUTATION RESULTS").line(m.TITLE1.view());
  m.NRESLT = 0;

  Carried s;
  for (int i = 1; i <= 6; ++i) s.loads(i) = s.FVLAST(i) = s.DVLAST(i) = s.PTLOAD(i) = s.PTDISP(i) = 0.0;
  m.KMATLOG.open_write(m.fname(R_KMATLOG));
  const bool cases_run = run_cases(m, s, status);
  m.KMATLOG.close();
  if (!cases_run) return;
  if (m.IENVREQ(1) > 0 && m.NRESLT > 1) {
    envelopes(m, 1, status);
    if (status != 0) return;
  }
  if (!run_combinations(m, s, status)) return;
  // A run without an analysis to make ends its analyses here.
  if (stop_before(m, {m.NLC + 1, m.NCOMB + 1})) {
    status = ST_STOP;
    return;
  }
  if (m.IENVREQ(2) > 0 && m.NRESLT > 1) {
    envelopes(m, 2, status);
    if (status != 0) return;
  }

  m.IPYOUT = mode;
  if (m.IPYOUT != 0) {
    m.IPLOT = 0;
    m.ECHO.nl().nl().nl().nl().nl().X(5).A("* TABLE N *   PRINTED P-Y CURVES").nl();
    PYPRINT(m, status);
  }
  if (m.IPLTPASS == 1) PLOTPASS(m, status);
  m.IOPASS = 0;
  m.IPYOUT = 0;
}

}  // namespace torva
