// The analyses of one load case: the full load, or the points of its stiffness estimation.
#include "driver/casepoints.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "cap/convergence.h"
#include "io/fmt.h"
#include "io/writers.h"
#include "pile/loads.h"
#include "stiffness/capcurves.h"
#include "stiffness/capstfhead.h"
#include "stiffness/capstfout.h"
#include "stiffness/captstf.h"
#include "stiffness/rdpilest.h"
#include "stiffness/tgtfact.h"

namespace torva {

namespace {

// A warning of one or more lines on the results report and the run log (and the summary).
void warn(Model& m, const std::vector<std::string>& lines, bool summary = false) {
  for (TextFile* f : {&m.REPORT, &m.SUMMARY, &m.RUNLOG}) {
    if (f == &m.SUMMARY && !summary) continue;
    f->nl().X(5).A("** WARNING **  ");
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].empty()) continue;
      if (i > 0) f->X(5).A("               ");
      f->A(lines[i]).nl();
    }
  }
  m.RUNLOG.flush();
}

// Refuses estimation values of load case c that cannot be run. Always false.
bool refuse_case(Model& m, int c, const std::string& why, int& status) {
  std::string what = "LOAD CASE ";
  put_I(what, c, 5);
  refuse_input(m, status, what + ": " + why);
  m.RUNLOG.flush();
  return false;
}

// The point of definition of the case and the values given there.
struct PointDef {
  Vec6& PTLOAD;
  Vec6& PTDISP;
  Arr1<double, 3>& PTXYZ;
  Arr1<int, 6>& PTCOND;
};

// The case's resultant at the origin (for a case given at a point of definition the given
// loads moved to the origin), with its distributed loads at the pile nodes when asked.
void case_load(Model& m, int c, Vec6& R, PointDef& pt, bool distributed) {
  LOADORIG(m, c, R);
  if (m.IDISP(c) > 0) {
    Vec6 P;
    DISPLOAD(m, c, R, pt.PTLOAD, pt.PTDISP, P, pt.PTCOND);
    for (int k = 1; k <= 3; ++k) pt.PTXYZ(k) = P(k);
  }
  if (!distributed) return;
  CASELOAD(m, c);
  DLOADORIG(m, R);
}

// The load-vector entry of degree of freedom d of the model. A 2-D model has three degrees of
// freedom (vertical force, horizontal force, moment about z); the cap analysis takes them in
// entries 1, 2 and 6 of the load vector.
int dof_slot(const Model& m, int d) { return m.NDIM == 2 && d == 3 ? 6 : d; }

// The components of the model's degrees of freedom in entries 1..ndof, as the estimation
// tables and the stiffness at the origin take them.
Vec6 by_dof(const Model& m, const Vec6& v) {
  if (m.NDIM != 2) return v;
  Vec6 r;
  for (int d = 1; d <= 6; ++d) r(d) = d <= 3 ? v(dof_slot(m, d)) : 0.0;
  return r;
}

// A code or switch of the estimation values made whole. A value beyond any code is held to
// +-1e6 first, so that a huge number is refused as an unknown code instead of overflowing.
int code_of(double v) {
  return static_cast<int>(std::clamp(v, -1.0e6, 1.0e6));
}

// The target degree of freedom of the estimation values: 1 to 6 in 3-D; in 2-D 1 and 2 are
// the two displacements and both 3 and 6 the rotation about z (degree 3). 0 when the value
// names no degree of freedom of the model.
int target_dof(const Model& m, double v) {
  const int d = code_of(v);
  if (m.NDIM != 2) return d >= 1 && d <= 6 ? d : 0;
  if (d == 6) return 3;
  return d >= 1 && d <= 3 ? d : 0;
}

// Position of the target value of degree of freedom d among the estimation values (after the
// NL levels): the six targets follow in the order X, Y, Z, rotation X, Y, Z; the 2-D
// rotation takes the target of the rotation about z.
int target_position(const Model& m, int NL, int d) { return NL + 2 + dof_slot(m, d); }

void stiffness_line(TextFile& f, int lead, const char* what, int n, int w, double factor) {
  f.X(lead).A("STIFFNESS ESTIMATION, ").A(what).I(n, w).A(" FACTOR : ").F(factor, 12, 5).nl();
}

void total_load_line(TextFile& f, int lead) { f.X(lead).A("ANALYSIS DUE TO TOTAL LOAD").nl(); }

// One load case's run through its points: what every point reads.
struct CaseRun {
  Model& m;
  int c;
  int& status;
  Vec6& FVLAST;
  Vec6& DVLAST;
  PointDef pt;
  CapAnalysis analyse;
  int ndof = 0;      // the model's degrees of freedom
  int NV = 0;        // the case's estimation values
  int NL = 0;        // its load levels
  int rec2open = 0;  // the record file of the point is open
  double seed_move = 0.0;  // the cap movement of the analysis that seeds every point's history
};

// An analysis that set the status ends the case: the point's record file and the matrix log
// are closed.
void close_on_error(CaseRun& r) {
  if (r.rec2open != 0) r.m.ESTREC2.close();
  r.rec2open = 0;
  r.m.KMATLOG.close();
}

// One analysis of the case under the cap load P, with the state file it leaves for the point.
// False when the analysis set the status.
bool analyse_point(CaseRun& r, const Vec6& P) {
  Model& m = r.m;
  m.STATEFILE.open_write(m.fname(R_STATEFILE));
  m.STATEFILE.A("LOAD CASE : ").I(r.c, 5).nl();
  r.status = 0;
  Vec6 loads = P;
  r.analyse(m, 0, r.status, r.FVLAST, r.DVLAST, loads, r.pt.PTLOAD, r.pt.PTDISP, r.pt.PTXYZ,
            r.pt.PTCOND);
  m.STATEFILE.close();
  if (r.status == 0) return true;
  close_on_error(r);
  return false;
}

void start_point(Model& m, int p) {
  m.IPSTF = p;
  m.ILINPASS = 0;
}

// What comes before the analysis under the full load: nothing, the points of a stiffness
// estimation by load levels or target deflections, or those of a flexibility estimation.
// The case log announces the analysis always, the run log after estimation points, the
// solution trace after a flexibility estimation.
enum class After { nothing, levels, flexibility };

// The case's analysis under its full load, point p: the last of an estimation, or the only
// one.
bool full_load(CaseRun& r, int p, After after) {
  Model& m = r.m;
  start_point(m, p);
  m.MODSTF = 0;
  Vec6 R;
  case_load(m, r.c, R, r.pt, true);
  m.IESTON = 0;
  m.NHIST = 0;
  m.ISTEP = 1;
  if (after != After::nothing) {
    m.RUNLOG.nl();
    total_load_line(m.RUNLOG, 5);
    m.RUNLOG.flush();
  }
  if (after == After::flexibility) {
    total_load_line(m.SOLVTRACE, 5);
    m.SOLVTRACE.flush();
  }
  total_load_line(m.CASELOG, 6);
  if (!analyse_point(r, R)) return false;
  CAPCURVES(m, 0, p, 1, m.NDIM, r.ndof, r.rec2open);
  return true;
}

// The case's resultant at the origin that an estimation starts from, without its distributed
// loads, which are cleared from the piles.
Vec6 estimation_load(CaseRun& r) {
  Vec6 R;
  case_load(r.m, r.c, R, r.pt, false);
  CLRLOAD(r.m);
  return R;
}

// ---- Flexibility per degree of freedom -----------------------------------------------------

// The case's load along each degree of freedom alone, at each of its levels, then the
// flexibility tables and the analysis under the full load. A degree of freedom without load
// is skipped.
bool flexibility(CaseRun& r) {
  Model& m = r.m;
  const Vec6 P0 = estimation_load(r);
  for (TextFile* f : {&m.REPORT, &m.SUMMARY}) f->nl().nl().X(5).A("* PILE CAP FLEXIBILITY ESTIMATION *").nl();
  for (TextFile* f : {&m.PLOTDATA, &m.RUNLOG}) f->X(5).A("* PILE CAP FLEXIBILITY ESTIMATION *").nl();
  m.RUNLOG.flush();
  // Started afresh for every flexibility estimation, so its tables read its own records.
  m.ESTREC1.open_write(m.fname(R_ESTREC1));
  for (int p = 1; p <= r.ndof; ++p) {
    start_point(m, p);
    m.MODSTF = 0;
    CLRLOAD(m);
    m.MODSTF = 2;
    int skip = 0;
    for (int s = 1; s <= MAXNV; ++s) m.LEVELOUT(p, s) = 0;
    CAPDOFHD(m, 2, p, m.NDIM, r.NV, r.ndof, by_dof(m, P0), skip);
    if (skip == 1) continue;
    m.ESTREC2.open_write(m.fname(R_ESTREC2));
    r.rec2open = 1;
    m.NHIST = 0;
    for (int s = 1; s <= r.NV; ++s) {
      m.ISTEP = s;
      Vec6 P;
      P.fill(0.0);
      P(dof_slot(m, p)) = m.STFLEV(s) * P0(dof_slot(m, p));
      m.RUNLOG.X(5).A("DOF : ").I(p, 5).A(" POINT : ").I(s, 5).nl();
      m.RUNLOG.flush();
      m.CASELOG.X(6).A("DOF : ").I(p, 5).A(" POINT : ").I(s, 5).nl();
      if (!analyse_point(r, P)) return false;
    }
    CAPCURVES(m, m.MODSTF, p, r.NV, m.NDIM, r.ndof, r.rec2open);
  }
  CAPSTFOUT(m, m.CASINT(r.c, 10), m.CASINT(r.c, 11), r.NV, r.ndof, 6, m.STFLEV);
  return full_load(r, r.ndof + 1, After::flexibility);
}

// ---- Stiffness by load levels or target deflections ----------------------------------------

// How the points of a stiffness estimation are run.
struct Levels {
  int mode = 0;    // 0 one analysis at each load level, 1 iterations towards each target
  int iaxial = 0;  // the geometric stiffness of the piles' head axial forces
  int maxit = 1;   // the analyses with an answer a target point may take
};

// The mode, the target and the iteration limit of the estimation values. False, with the case
// refused, when they cannot be run.
bool read_levels(CaseRun& r, Levels& lv) {
  Model& m = r.m;
  const int NL = r.NL;
  lv.mode = code_of(m.STFLEV(NL + 1));
  lv.iaxial = m.STFLEV(NL + 11) > 0.0 ? 1 : 0;
  const int dof = target_dof(m, m.STFLEV(NL + 2));
  if (lv.mode != 0 && lv.mode != 1)
    return refuse_case(m, r.c, "STIFFNESS ESTIMATION MODE " + std::to_string(lv.mode) +
                                   " IS NEITHER 0 (LOAD LEVELS) NOR 1 (TARGET DEFLECTION)",
                       r.status);
  if (lv.mode == 1 && dof == 0)
    return refuse_case(m, r.c,
                       "TARGET DEGREE OF FREEDOM " + std::to_string(code_of(m.STFLEV(NL + 2))) +
                           (m.NDIM == 2 ? " IS NOT 1, 2, 3 OR 6" : " IS NOT 1 TO 6"),
                       r.status);
  if (lv.mode == 1) {
    // The input check refuses a limit below 2; the value is bounded before it is made whole.
    const double limit = m.STFLEV(NL + 10);
    if (limit >= MAXTGTITER + 1.0) {
      warn(m, {"TARGET ITERATIONS LIMITED TO " + std::to_string(MAXTGTITER) + " PER POINT"});
      lv.maxit = MAXTGTITER;
    } else {
      lv.maxit = limit >= 1.0 ? static_cast<int>(limit) : 1;
    }
  }
  m.STIFTRACE.X(5).A("LOAD CASE=").I(r.c, 5).X(5).A("NPOINTS=").I(m.NPSTF - 1, 5).nl();
  return true;
}

// Scales the degrees of freedom of P that the estimation scales to `f` times those of R: all
// of them, or with ISCALE1 the target's alone.
void scale_load(const Model& m, int ndof, double f, const Vec6& R, Vec6& P) {
  if (m.ISCALE1 == 0) {
    for (int i = 1; i <= ndof; ++i) P(dof_slot(m, i)) = f * R(dof_slot(m, i));
  } else if (m.IDOFT > 0) {
    P(dof_slot(m, m.IDOFT)) = f * R(dof_slot(m, m.IDOFT));
  }
}

// Starts level point p: the case's load at the point's factor f, the target it seeks, the
// history it starts from (the point before it) and its headings. Returns the point's load.
Vec6 start_level(CaseRun& r, const Levels& lv, int p, double& f) {
  Model& m = r.m;
  const int NL = r.NL;
  start_point(m, p);
  m.MODSTF = 0;
  m.POINTOUT = 0;
  Vec6 R;
  case_load(m, r.c, R, r.pt, true);
  if (p == 1) {
    m.IESTON = 0;
    CAPSTFHEAD(m, lv.mode);
  }
  m.IESTON = 1;
  m.TGTTOL = lv.mode == 1 ? m.STFLEV(NL + 9) : 1.0;
  if (p > 1) {
    m.DHIST(1) = m.DLAST;
    m.FHIST(1) = m.FLAST;
    m.NHIST = 1;
  } else {
    m.NHIST = 0;
  }
  // Without a valid target degree of freedom a load-level point has no target.
  m.IDOFT = target_dof(m, m.STFLEV(NL + 2));
  m.ISCALE1 = lv.mode == 1 ? code_of(m.STFLEV(NL + 12)) : 0;
  f = m.STFLEV(p);
  m.FACNXT = f;
  m.DTARG = m.IDOFT > 0 ? m.STFLEV(target_position(m, NL, m.IDOFT)) * f : 0.0;
  Vec6 P0 = R;
  scale_load(m, r.ndof, f, R, P0);
  m.RUNLOG.nl().X(5).A("STIFFNESS ESTIMATION, ").A("POINT : ").I(p, 4).A("/").I(m.NPSTF - 1, 4);
  m.RUNLOG.A(" FACTOR : ").F(f, 12, 5).nl();
  m.RUNLOG.flush();
  m.CASELOG.X(6).A("STIFFNESS ESTIMATION, ").A("POINT : ").I(p, 4).A("/").I(m.NPSTF - 1, 4);
  m.CASELOG.A(" FACTOR : ").F(f, 12, 5).nl();
  m.REPORT.nl().X(4).A("   N:").I(p, 5).A("  FACTOR :").F(f, 10, 4).nl();
  return P0;
}

// The size of the cap movement DV at the origin as the cap iteration resolves it: the length
// of its translation and of its rotation times the group's lever.
double cap_move(const Model& m, const Vec6& DV) {
  const double t = std::sqrt(DV(1) * DV(1) + DV(2) * DV(2) + DV(3) * DV(3));
  const double r = std::sqrt(DV(4) * DV(4) + DV(5) * DV(5) + DV(6) * DV(6));
  return std::hypot(t, r * cap_noise(m, m.NDIM != 2, m.TOLPILE).L);
}

// The smallest change of the target displacement that the analyses of a point resolve when
// the cap moves by up to `move` (cap_move): each analysis converges the cap movement to
// TOLCAP of its size (with IALTTOL 1, to TOLCAPD and TOLCAPR times the lever), and the pile
// closures leave 10 TOLPILE in it; two displacements differ by both their errors. A
// rotation takes it over the group's lever. The closures' part is at the tolerance the last
// analysis's answer closed to (answer_tolerance).
double target_resolution(const Model& m, double move) {
  const CapNoise noise = cap_noise(m, m.NDIM != 2, answer_tolerance(m));
  const double e = m.TOLCAP * move + noise.dsp + alternative_movement(m, noise.L);
  return target_is_translation(m.NDIM, m.IDOFT) ? 2.0 * e : 2.0 * e / noise.L;
}

// Adds the analysis just run, whose cap moved by `move`, to the point's history of load
// factors and target deflections; the first analysis of the estimation is also the seed of
// the points after it.
void record_history(CaseRun& r, double move) {
  Model& m = r.m;
  if (m.NHIST == 0) {
    m.DLAST = m.DCOMP;
    m.FLAST = m.FACNXT;
    r.seed_move = move;
  }
  ++m.NHIST;
  m.DHIST(m.NHIST) = m.DCOMP;
  m.FHIST(m.NHIST) = m.FACNXT;
}

// Names point p of the case, which ends without a stiffness: the warning (`lines`, the first
// being its head) on the results report, the summary and the run log; the case log's line,
// `caselog` after the point's number; `listed` (the head when empty) on the run's list of
// the analyses not completed in full. ICONV := -1.
void point_failed(CaseRun& r, int p, const std::vector<std::string>& lines, const std::string& caselog,
                  const std::string& listed = "") {
  Model& m = r.m;
  warn(m, lines, true);
  m.CASELOG.X(6).A("STIFFNESS ESTIMATION, POINT :").I(p, 4).A(" ").A(caselog).nl();
  std::string b = "     LOAD CASE  ";
  put_I(b, r.c, 5);
  m.INCOMPLETE.push_back(b + ", STIFFNESS ESTIMATION: " + (listed.empty() ? lines.front() : listed));
  m.ICONV = -1;
}

// A load-level point: one analysis under the point's load P0. Piles at the end of their
// curves under it fail the point, named.
bool level_analysis(CaseRun& r, int p, const Vec6& P0) {
  Model& m = r.m;
  m.ISTEP = 1;
  stiffness_line(m.CASELOG, 6, "ITER : ", m.NHIST, 5, m.FACNXT);
  m.ICONV = 3;
  if (!analyse_point(r, P0)) return false;
  if (m.ICONV > 0) record_history(r, cap_move(m, r.DVLAST));
  if (m.ICONV == ICONV_BEYOND) {
    std::string head = "NO STIFFNESS FOR POINT";
    put_I(head, p, 5);
    const std::string why = "PILES AT THE END OF THEIR CURVES";
    point_failed(r, p, {head + ": " + why, "UNDER THE LOAD OF THE LEVEL: THE GROUP DOES NOT CARRY IT"},
                 "NO STIFFNESS: " + why);
  }
  CAPCURVES(m, m.MODSTF, p, 1, m.NDIM, r.ndof, r.rec2open);
  return true;
}

// The length unit of the target's degree of freedom, or RAD for a rotation, after a blank.
std::string target_unit(const Model& m) {
  std::string_view label = m.ULEN2.trimmed();
  while (!label.empty() && label.front() == ' ') label.remove_prefix(1);
  return target_is_translation(m.NDIM, m.IDOFT) ? " " + std::string(label) : " RAD";
}

// v as the results report writes a target and the computed displacement, without the
// blanks before it.
std::string report_real(double v) {
  std::string s;
  put_real(s, v, 13, 5);
  return s.substr(std::min(s.find_first_not_of(' '), s.size()));
}

// Ends the target iteration of point p, which the history cannot take to its target
// (`step`): the warning names the degree of freedom, its displacements at the two load
// factors the step was taken from, the target and what to change, on the results report,
// the summary and the run log; the case log notes it, and so does the run's list of the
// analyses not completed in full. The point gets no stiffness. A point whose analysis at
// factor 0 lay beyond the capacity of the piles (TargetNext::beyond) names the ceiling, the
// smallest factor without an answer.
void target_not_reached(CaseRun& r, int p, const TargetStep& step, double ceiling = 0.0) {
  Model& m = r.m;
  const std::string dof(target_dof_name(m.NDIM, m.IDOFT));
  const std::string unit = target_unit(m);
  std::string why, change;
  switch (step.next) {
    case TargetNext::unmoved:
      why = "THE LOAD DOES NOT MOVE " + dof;
      change = "TARGET A DEGREE OF FREEDOM THAT THE LOAD MOVES, OR GIVE A LOAD THAT MOVES " + dof;
      break;
    case TargetNext::reversed:
      why = "THE LOAD MOVES " + dof + " AWAY FROM ITS TARGET";
      change = "GIVE A TARGET ON THE SIDE THE LOAD MOVES IT TO, OR REVERSE THE LOAD";
      break;
    case TargetNext::beyond:
      why = "ITS LAST TRIAL LIES BEYOND THE CAPACITY OF THE PILES";
      change = "GIVE A TARGET THAT THE PILES CARRY";
      break;
    default:
      why = dof + " DOES NOT CHANGE WITH THE LOAD FACTOR";
      break;
  }
  std::string head = "TARGET NOT REACHED AT POINT";
  put_I(head, p, 5);
  head += ": " + why;
  std::string values = dof + ":";
  for (int i : {step.a, step.b}) {
    if (i == 0) continue;
    if (i == step.b) values += ",";
    put_E(values, m.DHIST(i), 12, 4);
    values += unit + " AT LOAD FACTOR";
    put_F(values, m.FHIST(i), 9, 4);
  }
  if (step.next == TargetNext::beyond) {
    values += step.a > 0 ? ", NO ANSWER AT LOAD FACTOR" : " NO ANSWER AT LOAD FACTOR";
    put_F(values, ceiling, 9, 4);
  }
  std::string target = "TARGET";
  put_E(target, m.DTARG, 12, 4);
  target += unit + ": NO STIFFNESS FOR THE POINT";
  point_failed(r, p, {head, values, target, change}, "TARGET NOT REACHED: " + why);
}

// Ends point p, whose analyses (`analyses` of them, `without` without an answer) ended
// without one within its tolerance: at its trial limit, or at the bound of the analyses
// without an answer. The warning gives the answer nearest the target and the target; when
// the search was bounded by analyses beyond the capacity of the piles (`ceiling`, the
// smallest factor without an answer) and no answer passed the target, it gives that
// reason, the largest answer below the ceiling and the ceiling. On the results report, the
// summary and the run log; the run's list of the analyses not completed in full names the
// failure and its reason. The point gets no stiffness.
void target_limit_reached(CaseRun& r, int p, int analyses, int without, double ceiling) {
  Model& m = r.m;
  const std::string dof(target_dof_name(m.NDIM, m.IDOFT));
  const std::string unit = target_unit(m);
  int nearest = 1, below = 0;  // below: the largest factor under the ceiling
  bool passed = false;         // an answer on the far side of the target from the first
  for (int i = 1; i <= m.NHIST; ++i) {
    if (std::fabs(m.DHIST(i) - m.DTARG) < std::fabs(m.DHIST(nearest) - m.DTARG)) nearest = i;
    if (m.FHIST(i) < ceiling && (below == 0 || m.FHIST(i) > m.FHIST(below))) below = i;
    if ((m.DHIST(i) - m.DTARG) * (m.DHIST(1) - m.DTARG) < 0.0) passed = true;
  }
  std::string head = "TARGET NOT REACHED AT POINT";
  put_I(head, p, 5);
  head += ": COMPUTED " + report_real(m.DHIST(nearest)) + unit + " AGAINST TARGET " + report_real(m.DTARG) +
          unit + " AFTER " + std::to_string(analyses) + " ANALYSES";
  const bool beyond = ceiling < HUGE_VAL && !passed;
  const std::string why = beyond ? "ITS TRIALS TOWARDS THE TARGET LIE BEYOND THE CAPACITY OF THE PILES" : "";
  std::vector<std::string> lines{head};
  if (beyond) {
    lines.push_back(why);
    std::string values = dof + ":";
    if (below > 0) {
      put_E(values, m.DHIST(below), 12, 4);
      values += unit + " AT LOAD FACTOR";
      put_F(values, m.FHIST(below), 9, 4);
      values += ",";
    }
    values += " NO ANSWER AT LOAD FACTOR";
    put_F(values, ceiling, 9, 4);
    lines.push_back(values);
  }
  std::string ended = without >= MAXNOANSWER ? "AT THE BOUND OF " + std::to_string(MAXNOANSWER) +
                                                   " ANALYSES WITHOUT AN ANSWER"
                                             : "AT THE LIMIT OF " + std::to_string(analyses - without) +
                                                   " ANALYSES WITH AN ANSWER";
  lines.push_back(ended + ": NO STIFFNESS FOR THE POINT");
  lines.push_back(beyond ? "GIVE A TARGET THAT THE PILES CARRY, OR MORE TARGET ITERATIONS"
                         : "GIVE MORE TARGET ITERATIONS, OR A WIDER TOLERANCE");
  point_failed(r, p, lines, "TARGET NOT REACHED", beyond ? head + ": " + why : head);
}

// A target point: analyses at load factors that the history of the point finds towards the
// target deflection, until one lies within the tolerance. At most lv.maxit of them may have
// an answer (the last is checked as the others); a point that reaches none within its
// tolerance fails, named (target_limit_reached). A target the history cannot reach (the
// load does not move its degree of freedom, or moves it away from the target) ends the
// point without a stiffness before any load beyond the case is analysed. A trial that is no
// answer (beyond the capacity of the piles: no solution at its full load, piles at the end
// of their curves, or out of balance) is not recorded and does not count against the
// limit: its factor bounds the next ones, which are sought below it, and at most
// MAXNOANSWER such trials are run. The point fails when its seed has no answer.
bool target_iterations(CaseRun& r, const Levels& lv, int p, const Vec6& P0) {
  Model& m = r.m;
  double move = m.NHIST == 1 ? r.seed_move : 0.0;  // the largest cap movement of the history
  TargetSearch search;
  int answers = 0, without = 0;  // the point's analyses with an answer and without one
  for (;;) {
    m.ISTEP = answers + without + 1;
    m.FACNXT = 1.0;
    Vec6 P = P0;
    if (m.NHIST != 1 || search.ceiling < HUGE_VAL) {
      const TargetStep step = TGTFACT(m, target_resolution(m, move), search);
      if (step.next != TargetNext::factor) {
        target_not_reached(r, p, step);
        break;
      }
      m.ISCALE1 = code_of(m.STFLEV(r.NL + 12));
      scale_load(m, r.ndof, m.FACNXT, P0, P);
    }
    m.RUNLOG.nl();
    stiffness_line(m.RUNLOG, 5, "ITER : ", m.NHIST, 5, m.FACNXT);
    m.RUNLOG.nl().X(5).A("LOAD : ");
    for (int i = 1; i <= 6; ++i) m.RUNLOG.E(P(i), 13, 5);
    m.RUNLOG.nl();
    m.RUNLOG.flush();
    stiffness_line(m.SOLVTRACE, 5, "ITER : ", m.NHIST, 5, m.FACNXT);
    m.SOLVTRACE.flush();
    stiffness_line(m.CASELOG, 6, "ITER : ", m.NHIST, 5, m.FACNXT);
    m.ICONV = answers + 1 < lv.maxit ? 2 : 1;
    if (!analyse_point(r, P)) return false;
    if (m.ICONV == ICONV_BEYOND) {
      search.ceiling = std::min(search.ceiling, m.FACNXT);
      ++without;
      if (m.NHIST == 0) {
        TargetStep step;
        step.next = TargetNext::beyond;
        target_not_reached(r, p, step, search.ceiling);
        break;
      }
      if (without >= MAXNOANSWER) {
        target_limit_reached(r, p, answers + without, without, search.ceiling);
        break;
      }
      // On the results report too: the warnings of the trial stand above it.
      for (TextFile* f : {&m.RUNLOG, &m.REPORT}) {
        f->nl().X(5).A("STIFFNESS ESTIMATION,  NO ANSWER AT FACTOR").F(m.FACNXT, 12, 5);
        f->A(": THE TARGET IS SOUGHT BELOW IT").nl();
      }
      continue;
    }
    if (m.ICONV <= 0) break;
    ++answers;
    move = std::max(move, cap_move(m, r.DVLAST));
    record_history(r, move);
    if (answers >= lv.maxit) {
      target_limit_reached(r, p, answers + without, without, search.ceiling);
      break;
    }
  }
  CAPCURVES(m, m.MODSTF, p, lv.maxit, m.NDIM, r.ndof, r.rec2open);
  return true;
}

// The stiffness at the origin of level point p (factor f) from the pile states its last
// analysis left; a point whose analysis failed, or whose states cannot be read, has none.
bool point_stiffness(CaseRun& r, const Levels& lv, int p, double f) {
  Model& m = r.m;
  if (m.ICONV >= 0) {
    std::string why;
    if (!RDPILEST(m, why)) {
      warn(m, {"NO PILE STATES FOR POINT " + std::to_string(p) + ",", why});
      m.ICONV = -1;
    }
  }
  if (m.ICONV < 0) {
    m.PLOTDATA.X(4).A("   -1").A("   N:").I(p, 5).A("  FACTOR :").F(f, 10, 4).nl();
    return true;
  }
  m.STIFTRACE.X(5).A("POINT=").I(p, 5).nl();
  Mat6 K;
  CAPTSTF(m, r.status, lv.iaxial, r.NL, p, f, by_dof(m, r.FVLAST), by_dof(m, r.DVLAST), K);
  if (r.status == 0) return true;
  close_on_error(r);  // an internal check failed on a row: the run's error
  return false;
}

// The stiffness at the origin at each load level, by one analysis or by iterations towards
// its target deflection, then the analysis under the full load.
bool stiffness(CaseRun& r) {
  estimation_load(r);  // each level takes the case's load afresh, with its distributed loads
  Levels lv;
  if (!read_levels(r, lv)) return false;
  for (int p = 1; p <= r.NL; ++p) {
    double f = 0.0;
    const Vec6 P0 = start_level(r, lv, p, f);
    const bool ran = lv.mode == 1 ? target_iterations(r, lv, p, P0) : level_analysis(r, p, P0);
    if (!ran || !point_stiffness(r, lv, p, f)) return false;
  }
  return full_load(r, r.NL + 1, After::levels);
}

}  // namespace

void CASEPOINTS(Model& m, int c, int& status, Vec6& FVLAST, Vec6& DVLAST, Vec6& PTLOAD,
                Vec6& PTDISP, Arr1<double, 3>& PTXYZ, Arr1<int, 6>& PTCOND, CapAnalysis analyse) {
  CaseRun r{m, c, status, FVLAST, DVLAST, {PTLOAD, PTDISP, PTXYZ, PTCOND}, analyse};
  const int opt = m.ISTFOP;
  r.ndof = m.NDIM == 2 ? 3 : 6;
  r.NV = std::min(std::max(m.CASINT(c, 17), 0), MAXNV);
  r.NL = r.NV > 12 ? r.NV - 12 : r.NV;
  m.NVSTF = r.NV;
  m.MODSTF = 0;
  m.IESTON = 0;
  if (opt > 0) {
    // Slots the case does not give read as zero, never as an earlier case's values.
    for (int i = 1; i <= MAXNV; ++i) m.STFLEV(i) = i <= r.NV ? m.STFDAT(c, i) : 0.0;
  }
  m.NPSTF = opt <= 0 ? 1 : (opt <= 10 ? r.ndof + 1 : r.NL + 1);
  const bool done = opt <= 0    ? full_load(r, 1, After::nothing)
                    : opt <= 10 ? flexibility(r)
                                : stiffness(r);
  if (!done) return;
  m.MODSTF = 0;
  m.IESTON = 0;
}

}  // namespace torva
