// The 2-D cap analysis as parts of the cap frame (capframe.h): the pile-row sum with the
// passive resistance of an embedded cap and the central-difference tangent of its force, the
// extended system of a point of definition, the warnings and the tables of the analysis.
#include "cap/anal2d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "cap/capframe.h"
#include "cap/cappasv.h"
#include "cap/capreport.h"
#include "cap/convergence.h"
#include "cap/loadstep.h"
#include "cap/progress.h"
#include "cap/ptdef.h"
#include "cap/rowsums2d.h"
#include "cap/tangent.h"
#include "input/units.h"
#include "io/fmt.h"
#include "io/writers.h"
#include "pile/pilestif.h"
#include "report/captables.h"
#include "report/envewr2d.h"
#include "stiffness/estrec.h"
#include "stiffness/tgtfact.h"

namespace torva {

namespace {

constexpr const char* PASSIVE = "* PASSIVE RESISTANCE IN PILE CAP *";

void progress(const Model& m, int kind, int kstep, double tcur, int kiter) {
  std::string s;
  const bool point = !(m.NPSTF == 1 || m.IPSTF == m.NPSTF);
  if (point) {
    s = m.IESTON == 1 ? " POINT:" : " DOF:";
    put_I(s, m.IPSTF, 3);
    s += "/";
    put_I(s, m.ISTEP, 3);
  }
  s += " STEP:";
  put_I(s, kstep, 5);
  s += " TCUR:";
  put_F(s, tcur, 10, 4);  // the load factor with 4 decimals in every form of analysis
  progress_iteration(m, progress_head(m, kind), s, kiter);
}

// A trace record: a label and the values in E18.10.
void trace(TextFile& f, const char* label, const double* v, int n) { trace_vec(f, label, v, n, 18, 10); }

// A value line of the cap tables: 10 blanks and three reals of 18 columns.
constexpr CapCols kCapCols{10, 18, 5};

void value_line(TextFile& f, const Vec3& v) { cap_values(f, kCapCols, v.data(), 3); }

// The load and displacement tables at the origin (results report and summary report).
void origin_tables(Model& m, TextFile& f, const Vec3& FV, const Vec3& DV) {
  origin_tables_2d(m, f, FV.data(), DV.data(), kCapCols, 5);
}

// The tables of the point of definition (results report, then summary report).
void point_tables(Model& m, TextFile& f, const Arr1<double, 3>& pt, const Vec3& Fp,
                  const Vec3& Dp, const char LA[3], const char LB[3]) {
  const std::string_view f4 = m.UFOR4.view(), f3 = m.UFOR3.view(), l2 = m.ULEN2.view(),
                         d2 = m.UDEP2.view();
  f.nl().nl().X(5).A("* POINT OF DEFINITION").A(" DISPLACEMENT/LOADS *").nl();
  f.nl().nl().X(10).A("  COORD. X ,").A(d2).X(6).A("   COORD. Y ,").A(d2).nl();
  WRTBLANK(f, 5);
  WRTREAL(f, 19, 5, TOFT(m, pt(1)));
  WRTREAL(f, 19, 5, TOFT(m, pt(2)));
  ENDLINE(f);
  f.nl().nl().X(5).A("* CONCENTRATED LOAD").A(" AT SPECIFIED POINT *").nl();
  f.nl().X(13).A("VERT. LOAD,").A(f4).A(std::string_view(&LA[0], 1)).X(3).A("HORI. LOAD,").A(f4);
  f.A(std::string_view(&LA[1], 1)).X(3).A("MOMENT,").A(l2).A("-").A(f3).A(std::string_view(&LA[2], 1)).nl();
  value_line(f, Fp);
  f.nl().nl().X(5).A("* DISPLACEMENT OF GROUPED PILE ").A("FOUNDATION AT SPECIFIED POINT *").nl();
  f.nl().X(16).A("VERTICAL,").A(l2).A(std::string_view(&LB[0], 1)).X(5).A("HORIZONTAL,").A(l2);
  f.A(std::string_view(&LB[1], 1)).X(4).A("ROTATION,").A("RAD").A(std::string_view(&LB[2], 1)).nl();
  value_line(f, Dp);
}

void axial_warning(Model& m, bool bearing) {
  const char* head = bearing ? "SOME PILES, MAY FAIL IN BEARING!" : "SOME PILES, MAY FAIL IN PULL OUT!";
  pile_warning(m, head,
               bearing ? "AXIAL DISPLACEMENT ESTIMATED IS LARGER THAN"
                       : "AXIAL DISPLACEMENT ESTIMATED IS SMALLER THAN",
               bearing ? "MAXIMUM DISPLACEMENT DEFINED" : "MINIMUM DISPLACEMENT DEFINED",
               " IN LOAD-SETTLEMENT CURVE", head);
}

// The state of the 2-D cap at a displacement: with the pile-row sum, the step's load with
// the cap's passive force there (the load side of the residual), and the passive
// resistance it comes from.
struct State2d : CapState<3> {
  Vec3 load, FPASV;
  Passive2d pasv;
  // Each row's head forces of its force sum (ROWFH), and the pile tolerance and the soil
  // movement's load factor its pile solutions took: the tangent at its displacement starts
  // from them.
  std::vector<std::array<double, 6>> heads;
  double tolpile = 0.0, tcursm = 0.0;
};

// The parts of the 2-D analysis in the cap frame.
struct Cap2d : CapFrame<Cap2d, State2d, 3, 2> {
  static constexpr int kTraceW = 18, kTraceD = 10;
  static constexpr bool kStopAtZero = true;
  static constexpr const char* kForceAxes = "XY";
  static constexpr const char* kMomentAxes = "Z";
  static constexpr unsigned kRedefines = kTraceLoad | kToPoint | kLoadGiven | kConstraintPart;

  const Vec3& PTLOAD;
  const Vec3& PTDISP;
  // The given point displacements at the step's load factor, as the loads are taken.
  Vec3 PTDISPS;
  const Arr1<double, 3>& PTXYZ;
  const Flags3& PTCOND;
  // The load the rows and the cap's passive resistance hold at the state accepted last (a
  // point case reports it as its load).
  Vec3 HELDCONV;
  // The load reached (reached()): the last converged factor of the case load, a point
  // case's HELDCONV with its point loads; Table L reports it.
  Vec3 loadconv;
  Mat3 SSINV;
  Mat6 SE;
  Vec6 DFUV, RUV, DDUV;
  // The passive resistance of an embedded cap at the last state accepted, for the report.
  Passive2d pasvconv;
  // The band of the passive force's partial mobilisation.
  const double band;

  Cap2d(Model& model, int k, int& st, const Vec3& loads, const Vec3& ptload, const Vec3& ptdisp,
        const Arr1<double, 3>& ptxyz, const Flags3& ptcond)
      : CapFrame(model, k, st, loads), PTLOAD(ptload), PTDISP(ptdisp), PTXYZ(ptxyz), PTCOND(ptcond),
        band(passive_band(model)) {
    HELDCONV.fill(0.0);
    loadconv.fill(0.0);
    DFUV.fill(0.0);
    RUV.fill(0.0);
    DDUV.fill(0.0);
    PTDISPS.fill(0.0);
    pasvconv.pos = model.NROW > 0 ? model.HEADDEP(model.NROW) : 0.0;
  }

  // The state at a cap displacement D: the pile-row sum (its warnings captured), the load
  // of the step with the cap's passive force there, and the residual.
  bool evaluate(const Vec3& D, State2d& S) {
    // The pile solutions at D's own state (state_at): the cap's movement measure at which
    // user p-y curves give the cap-level pressure, by the rule of the 3-D cap (without it
    // the pressure of user curves would stay at zero movement and the cap would get no
    // resistance), so that its passive force, and its residual, belong to the state alone.
    const CapIterationState at = state_at(m, it, D(2), 0.0);
    if (!captured_sum(m, status, [&] { FVEC2D(m, at, S.RV, D, status, S.word); })) return false;
    S.heads.assign(m.ROWFH.begin(), m.ROWFH.begin() + std::min<std::ptrdiff_t>(m.NROW + 1, std::ssize(m.ROWFH)));
    S.tolpile = at.tolpile;
    S.tcursm = at.tcursm;
    S.closed = S.word.istate != 1;
    ROWMAGS2D(m, S.rows, S.closure);
    S.load = applied;
    S.FPASV.fill(0.0);
    if (passive_block(m)) {
      S.pasv = PASSIVE2D(m, at, rows_cap_pressure(m));
      S.pasv.load(D(2), S.FPASV, band);
      for (int i = 1; i <= 3; ++i) {
        S.load(i) += S.FPASV(i);
        S.rows(i) += std::fabs(S.FPASV(i));
      }
    }
    for (int i = 1; i <= 3; ++i) {
      S.carried(i) = S.RV(i) - S.FPASV(i);
      S.DFV(i) = S.load(i) - S.RV(i);
    }
    return true;
  }
  // Nothing of the model stands for the state at D: the tangent takes the state's values
  // at DV itself (state_at); a 2-D model's group factors do not follow its movement.

  void begin_step() {
    m.IPYPRT = 0;
    for (int i = 1; i <= 3; ++i) PTDISPS(i) = stepper.TCUR * PTDISP(i);
  }
  void progress() { torva::progress(m, kind, KSTEP, stepper.TCUR, KITER); }
  // The trace shows the load side of the residual the iteration started from.
  const Vec3& trace_load() const { return from.load; }

  // The tangent of the pile-row sum: each row's pile-head tangent taken to the cap origin,
  // as in the 3-D analysis (differences at the heads keep the coupling of the cap's
  // rotation with the heads' translation that the rows' levers give); tangent_fails says
  // when it fails.
  Go tangent() {
    trace_head();
    PileWord word;
    const CapIterationState at = state_at(m, it, DV(2), 0.0);
    STIFF2D(m, at, SS, DV, status, word, heads_at_DV(at));
    if (status != 0) return Go::kEnded;
    if (tangent_fails(word)) return Go::kFailed;
    return passive_block(m) ? passive_tangent(word) : Go::kNext;
  }
  // The rows' head forces of the state at DV, which the pile-head tangents there would
  // solve again (their pile solutions start from the same shapes and close to the same
  // tolerance in the same soil movement), or null.
  const std::vector<std::array<double, 6>>* heads_at_DV(const CapIterationState& at) const {
    if (!cur.closed || !stands_at_DV()) return nullptr;
    if (!same_bits(&cur.tolpile, &at.tolpile, 1) || !same_bits(&cur.tcursm, &at.tcursm, 1)) return nullptr;
    return &cur.heads;
  }
  // The tangent of an embedded cap's passive force, by central differences of the force at
  // the cap over the steps of the pile-head tangent: the block is taken from the rows'
  // reaction at the cap level at each perturbed displacement (a row sum there, its force not
  // needed), their pile-state words into `word`. The force stands on the load's side, so it
  // is taken off the rows' tangent.
  Go passive_tangent(PileWord& word) {
    Mat3 K;
    difference_quotients<3>(DV, 2, difference_steps(m), CentralDifferences{}, [&](Vec3& F, const Vec3& Dp) {
      Vec3 rows;
      FVEC2D(m, state_at(m, it, Dp(2), 0.0), rows, Dp, status, word);
      if (status == 0) PASSIVE2D(m, it, rows_cap_pressure(m)).load(Dp(2), F, band);
      return status == 0;
    }, K);
    if (status != 0) return Go::kEnded;
    if (tangent_fails(word)) return Go::kFailed;
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) SS(i, j) -= K(i, j);
    return Go::kNext;
  }

  bool solve() {
    if (!point_case) {
      if (SCALED_SINGULAR(SSRAW.data(), 3, 3) || !INV3(SS, SSINV)) return false;
      MATVEC3(DDV, SSINV, cur.DFV);
      return true;
    }
    if (KITER == 1) clip_coupling(SS, 3);
    PTMAT2D(SE, SS, PTXYZ, PTCOND);
    trace_matrix(m.SOLVTRACE, "SE  ", 1, SE, 6, 18, 10);
    int ising = 0;
    MATINVS(SE, 6, ising);
    if (ising == 1) return false;
    // The load a prescribed displacement needs is what the rows and the cap's own passive
    // resistance hold together (the passive force stands on the load's side).
    Vec3 held;
    for (int i = 1; i <= 3; ++i) held(i) = cur.RV(i) - cur.FPASV(i);
    PTRHS2D(DFUV, RUV, cur.DFV, held, PTDISPS, DV, PTXYZ, PTCOND);
    MATVEC6N(DDUV.data(), SE.data(), DFUV.data(), 1);
    for (int i = 1; i <= 3; ++i) DDV(i) = DDUV(i);
    return true;
  }

  void trace_point() {
    double udv[6], duv[6], ffuv[6];
    for (int i = 0; i < 3; ++i) {
      udv[i] = UDV(i + 1);
      duv[i] = DV(i + 1);
      udv[i + 3] = duv[i + 3] = DDUV(i + 4);
    }
    for (int i = 0; i < 6; ++i) ffuv[i] = DFUV(i + 1) + RUV(i + 1);
    const char* const lab[6] = {"DDUV ", "DFUV ", "UDUV ", "DUV  ", "FFUV ", "RUV  "};
    const double* const val[6] = {DDUV.data(), DFUV.data(), udv, duv, ffuv, RUV.data()};
    for (int k = 0; k < 6; ++k) trace(m.SOLVTRACE, lab[k], val[k], 6);
  }

  void keep() {
    pasvconv = cur.pasv;
    for (int i = 1; i <= 3; ++i) HELDCONV(i) = cur.RV(i) - cur.FPASV(i);
  }

  // Back to the last converged step: nothing of the model to set (the output pass takes
  // the state of DV itself, row_sum).
  bool settle() { return true; }

  int pile_warnings(int& state) {
    if (m.NWBEAR > 0) {
      axial_warning(m, true);
      state = 3;
    }
    if (m.NWPULL > 0) {
      axial_warning(m, false);
      state = 3;
    }
    return 3 * (m.NWBEAR + m.NWPULL);
  }

  Vec3& reached() { return loadconv; }

  void row_sum(Vec3& F, const Vec3& D, int& st, PileWord& word) {
    FVEC2D(m, state_at(m, it, D(2), 0.0), F, D, st, word);
  }
  double target() const { return DV(m.IDOFT >= 1 && m.IDOFT <= 3 ? m.IDOFT : 1); }

  void report_start() {}
  void point_report() {
    Vec3 PTL;
    for (int i = 1; i <= 3; ++i) PTL(i) = stepper.TCONV * PTLOAD(i);
    COPY3(HELDCONV, loadconv);
    Vec3 Dp, Fp;
    int done = 0;
    PTTRANS2D(DV, loadconv, PTXYZ, Dp, Fp, PTL, PTCOND, done);
    char LA[3], LB[3];
    DOFLABEL2D(m, PTCOND, LA, LB);
    if (done == 1) {
      point_tables(m, m.REPORT, PTXYZ, Fp, Dp, LA, LB);
      point_tables(m, m.SUMMARY, PTXYZ, Fp, Dp, LA, LB);
    }
  }
  void origin_table(TextFile& f) { origin_tables(m, f, loadconv, DV); }
  void iterations_line() { m.REPORT.nl().nl().X(10).A("NUMBER OF ITERATIONS = ").I(KITER, 3).nl(); }
  void plot_envelope() {
    PLOTCAP2D(m, loadconv, DV);
    CAPENV2D(m, loadconv, DV);
  }

  // The passive force of the displacement reported, from the block of the state last
  // accepted (a failed step leaves the displacement of the last converged one).
  void cap_tables() {
    if (!passive_block(m)) return;
    Vec3 fp;
    pasvconv.load(DV(2), fp, band);
    const double sR = -fp(2);
    if (m.IPRTOPT >= 0)
      for (TextFile* f : {&m.REPORT, &m.SUMMARY}) {
        f->nl().nl().X(5).A(PASSIVE).nl();
        f->nl().X(5).X(9).A("HORI. LOAD,").A(m.UFOR3.view()).X(6).A("POSITION,").A(m.ULEN3.view()).nl();
        WRTBLANK(*f, 10);
        WRTREAL(*f, 18, 5, sR);
        WRTREAL(*f, 18, 5, pasvconv.pos);
        ENDLINE(*f);
      }
    m.PLOTDATA.line(PASSIVE);
    WRTREAL(m.PLOTDATA, 18, 8, sR);
    WRTBLANK(m.PLOTDATA, 5);
    WRTREAL(m.PLOTDATA, 18, 8, pasvconv.pos);
    WRTBLANK(m.PLOTDATA, 5);
    ENDLINE(m.PLOTDATA);
  }

  // Output pass: every pile row stores its results for the converged cap displacement
  // (pile_pass: a row that fails there ends the analysis with the run's error); p the state
  // printed: the pile-head forces of the pass at the origin (a row's piles together) with
  // the cap's passive force.
  bool output_pass(Printed<3>& p) {
    if (m.IPRTOPT > 0)
      for (TextFile* f : {&m.REPORT, &m.SUMMARY}) f->nl().nl().nl().X(5).A(kTableM).nl();
    Vec3 rv;
    if (!pile_pass(1, rv)) return false;
    Vec3 fp;
    fp.fill(0.0);
    ROWMAGS2D(m, p.rows, p.closure);
    if (passive_block(m)) pasvconv.load(DV(2), fp, band);
    for (int i = 1; i <= 3; ++i) {
      p.carried(i) = rv(i) - fp(i);
      p.rows(i) += std::fabs(fp(i));
    }
    ENVEWR2D(m, 0, 0, status);
    if (m.MODSTF == 0) ++m.NRESLT;
    return status == 0 || pass_failed();
  }
  void output_done() {}

  // Forces and moment at the origin moved to the point of definition: the forces as they
  // are, the moment less their moment about the point.
  Vec3 to_point(const Vec3& v) const {
    Vec3 r = v;
    r(3) = v(3) - PTXYZ(1) * v(2) + PTXYZ(2) * v(1);
    return r;
  }
  bool load_given(int i) const { return PTCOND(i) != 0; }
  // The part of an increment that moves the point's prescribed freedoms: the point's motion
  // of the increment at those freedoms (none at its loaded ones), taken back to the origin.
  Vec3 constraint_part(const Vec3& inc) const {
    const double x = PTXYZ(1), y = PTXYZ(2);
    const double moved[3] = {inc(1) - y * inc(3), inc(2) + x * inc(3), inc(3)};
    double d[3];
    for (int k = 0; k < 3; ++k) d[k] = PTCOND(k + 1) == 0 ? moved[k] : 0.0;
    Vec3 c;
    c(3) = d[2];
    c(1) = d[0] + y * c(3);
    c(2) = d[1] - x * c(3);
    return c;
  }
};
static_assert(CapAnalysis<Cap2d, State2d, 3, 2>);

}  // namespace

void ANAL2D(Model& m, int kind, int& IPYSAVE, int& status, Vec3& FVLAST, Vec3& DVLAST,
            const Vec3& loads, const Vec3& PTLOAD, const Vec3& PTDISP,
            const Arr1<double, 3>& PTXYZ, const Flags3& PTCOND) {
  IPYSAVE = m.IPYOUT;
  m.IPYOUT = 0;
  m.IOPASS = 0;
  m.NWBEAR = m.NWPULL = m.NWTORS = 0;
  m.NSINGWARN = 0;
  m.IWFILE = 0;
  // A state left by the previous analysis must not decide this one's outcome.
  m.ISTATE = 0;
  Cap2d(m, kind, status, loads, PTLOAD, PTDISP, PTXYZ, PTCOND).run(FVLAST, DVLAST);
}

Passive2d PASSIVE2D(const Model& m, const CapIterationState& cs, double pcap) {
  Passive2d p;
  const double gs = rows_ground_depth(m), w = pcap;
  const double a = m.NROW > 0 ? m.HEADDEP(m.NROW) : 0.0;
  p.pos = a;
  double sz = 0.0;
  passive_soil_movement(m, a, cs.tcursm, p.sm, sz);
  if (gs < -kGroundAtCapLevel) {
    PASVBLOCK(w, gs, m.CAPTHK, a, p.R, p.M);
    double e = std::fabs(gs), f = 0.0;
    if (e > m.CAPTHK) {
      f = (e - m.CAPTHK) * w / e;
      e = m.CAPTHK;
    }
    // Without a reaction there is no resultant; its position is reported at the cap.
    if (p.R != 0.0) p.pos = a - (e / 2.0) * (f * e + (w - f) * e / 3.0) / std::fabs(p.R);
  }
  return p;
}

void Passive2d::load(double dv2, Vec3& F, double band) const {
  // The 3-D cap's load for a movement along Y alone: its Y force and its moment about Z.
  Vec6 F6;
  PASVLOAD(R, M, dv2 - sm, 0.0, F6, band);
  F(1) = 0.0;
  F(2) = F6(2);
  F(3) = F6(6);
}

void EQSTIF2D(Model& m, TextFile& f) { pile_state_records(m, f, false); }

}  // namespace torva
