// The 3-D cap analysis as parts of the cap frame (capframe.h): the pile-row sum with the
// reaction of an embedded cap or of its soil springs and their tangents, the extended system
// of a point of definition, the reduction factors of each state (groupfactors3d.h), the
// warnings and the tables of the analysis; and the flexible cap, which goes to the plate
// model.
#include "cap/anal3d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cap/capframe.h"
#include "cap/cappasv.h"
#include "cap/capreac.h"
#include "cap/capreport.h"
#include "cap/convergence.h"
#include "cap/groupfactors3d.h"
#include "cap/loadstep.h"
#include "cap/progress.h"
#include "cap/ptdef.h"
#include "cap/rowsums.h"
#include "cap/tangent.h"
#include "capfe/capfedrv.h"
#include "input/units.h"
#include "io/writers.h"
#include "report/captables.h"
#include "report/envewr.h"
#include "soil_py/pycurve.h"
#include "soil_py/redfac.h"
#include "stiffness/estrec.h"
#include "stiffness/tgtfact.h"

namespace torva {

namespace {

// A value line of the cap tables: 5 blanks and three reals of 19 columns.
constexpr CapCols kCapCols{5, 19, 5};

// The origin load and displacement tables (REPORT and SUMMARY).
void origin_tables(Model& m, TextFile& f, const Vec6& loads, const Vec6& DV) {
  load_disp_tables_3d(m, f, false, loads.data(), DV.data(), nullptr, nullptr, kCapCols);
}

// The tables of the point of definition: its coordinates, the loads and the displacements
// at the point, marked (LA, LB) on the results report.
void point_tables(Model& m, TextFile& f, const Point3& PTXYZ, const Vec6& Fp, const Vec6& Dp,
                  const char* LA, const char* LB) {
  const std::string_view d2 = m.UDEP2.view();
  f.nl().nl().X(5).A("* POINT OF DEFINITION").A(" DISPLACEMENT/LOADS *").nl();
  f.nl().nl().X(10).A("  COORD. X ,").A(d2).X(6).A("   COORD. Y ,").A(d2).X(5).A("   COORD. Z ,").A(d2).nl();
  const double xyz[3] = {TOFT(m, PTXYZ(1)), TOFT(m, PTXYZ(2)), TOFT(m, PTXYZ(3))};
  cap_values(f, kCapCols, xyz, 3);
  load_disp_tables_3d(m, f, true, Fp.data(), Dp.data(), LA, LB, kCapCols);
}

// A flexible cap: the whole case goes to the plate model (or its model files). The plate's
// stepping has an outcome like the rigid cap's: the load it reached.
void plate_analysis(Model& m, Vec6& loads, int& status) {
  PlateOutcome plate;
  CAPFEDRV(m, loads.data(), status, &plate, [&m] { return stop_requested(m); });
  m.IOPASS = 0;
  if (status == 0 && plate.ran) {
    m.ISTATE = 0;
    const bool none = plate.cut && plate.steps == 0;
    if (!failed_outcome(m, m.ISTATE, none, 6, 0.0)) {
      const double reached = plate.complete ? 1.0 : plate.reached;
      partial_load_warning(m, reached);
      solved_outcome(m, reached);
    } else if (none) {
      // The plate's reports hold no table that would show it: they warn as for a part of
      // the load.
      partial_load_warning(m, 0.0);
    }
  }
}

// The state of the 3-D cap at a displacement: with the pile-row sum, the cap's own reaction
// (the passive force or the soil springs of an embedded cap).
struct State3d : CapState<6> {
  Vec6 FCAP;
  // Each row's head force of its force sum (ROWFH), and the pile tolerance and the soil
  // movement's load factor its pile solutions took: the tangent at its displacement starts
  // from them.
  std::vector<std::array<double, 6>> heads;
  double tolpile = 0.0, tcursm = 0.0;
};

// The parts of the 3-D analysis in the cap frame.
struct Cap3d : CapFrame<Cap3d, State3d, 6, 3> {
  static constexpr int kTraceW = 13, kTraceD = 5;
  static constexpr bool kStopAtZero = false;
  static constexpr const char* kForceAxes = "XYZ";
  static constexpr const char* kMomentAxes = "XYZ";
  static constexpr unsigned kRedefines =
      kTake | kCause | kAfterStep | kStepsDone | kToPoint | kLoadGiven | kConstraintPart;

  // The caller's load vector: it receives the load reached (reached()).
  Vec6& loads;
  // The load whose direction the reduction factors take while the cap does not move
  // sideways: the step's load as the latest iteration took it, the case load before the
  // first (the first state of an attempt still sees the step before).
  Vec6 direction_load;
  const Vec6& PTLOAD;
  Vec6& PTDISP;
  const Arr1<double, 3>& PTXYZ;
  const Arr1<int, 6>& PTCOND;
  const CapProgress prog;
  const bool cap_reaction;
  Vec6 PTDISP0, PTDISPS;  // the given point displacements, and scaled to the step
  // The extended system of a point case and its vectors: the increment with the
  // multipliers, the right-hand side, its companion, and the sums kept for the trace.
  Mat12 SE;
  Vec12 DDUV, DFUV, RUV, UDUV, DUVCONV;
  // The passive resistance of an embedded cap at the last state accepted, and the position
  // of its resultant, for the report; the cap's reaction at that state, and the reaction
  // sum of the rows and the cap there (a point case reports it as its load).
  Vec6 FPASV, FCAPCONV, RVCONV;
  double PASVPOS;
  StateFactors factors;  // the group factors of the states evaluated

  Cap3d(Model& model, int k, int& st, Vec6& ld, const Vec6& ptload, Vec6& ptdisp,
        const Arr1<double, 3>& ptxyz, const Arr1<int, 6>& ptcond)
      : CapFrame(model, k, st, ld), loads(ld), direction_load(ld), PTLOAD(ptload), PTDISP(ptdisp), PTXYZ(ptxyz),
        PTCOND(ptcond), prog{model, k, {}},
        cap_reaction(model.ICAPOPT > 0 && (model.ICAPSPR == 0 || model.ICAPSPR == 1)),
        PTDISP0(ptdisp), PTDISPS(ptdisp),
        PASVPOS(model.NROW > 0 ? model.CORX(model.NROW) : 0.0), factors(model) {
    SE.fill(0.0);
    for (Vec12* v : {&DDUV, &DFUV, &RUV, &UDUV, &DUVCONV}) v->fill(0.0);
    FPASV.fill(0.0);
    FCAPCONV.fill(0.0);
    RVCONV.fill(0.0);
  }

  // What the pile solutions read at the cap displacement D besides its rows' movements: its
  // own state (state_at: the cap's deflection at which user p-y curves give the cap-level
  // pressure of the passive block) with its group factors. False (status set) when the
  // factors cannot be computed.
  bool state_of(const Vec6& D, CapIterationState& at) {
    at = state_at(m, it, D(2), D(3));
    return m.IREDFAC <= 0 || factors.put(m, D, direction_load, DV, at, status);
  }

  // The state at a cap displacement D: the reduction factors there, the pile-row sum (its
  // warnings captured) with the cap's own reaction, the residual against the step's load,
  // and the pile-state word of its rows and its cap's soil. A pile solution or a soil lookup
  // that fails in the cap's reaction ends the analysis as in the force sum.
  bool evaluate(const Vec6& D, State3d& S) {
    CapIterationState at;
    if (!state_of(D, at)) return false;
    if (m.IREDFAC > 0) note_direction(D);
    if (!captured_sum(m, status, [&] { FVEC(m, at, S.RV, D, status, S.word); })) return false;
    S.heads.assign(m.ROWFH.begin(), m.ROWFH.begin() + std::min<std::ptrdiff_t>(m.NROW + 1, std::ssize(m.ROWFH)));
    S.tolpile = at.tolpile;
    S.tcursm = at.tcursm;
    S.closed = S.word.istate != 1;
    ROWMAGS(m, S.rows, S.closure);
    S.FCAP.fill(0.0);
    if (S.closed && cap_reaction) {
      if (m.ICAPSPR == 0)
        PASSIVE3D(m, at, rows_cap_pressure(m), S.FCAP, D);
      else
        held_word(m, S.word, [&] { CAPREAC(m, at, S.FCAP, D, status); });
      if (status != 0) return false;
      for (int i = 1; i <= 6; ++i) {
        S.RV(i) += S.FCAP(i);
        S.rows(i) += std::fabs(S.FCAP(i));
      }
    }
    for (int i = 1; i <= 6; ++i) {
      S.carried(i) = -S.RV(i);
      S.DFV(i) = S.carried(i) - applied(i);
    }
    return true;
  }
  void begin_step() {
    for (int i = 1; i <= 6; ++i) PTDISPS(i) = stepper.TCUR * PTDISP0(i);
    UDUV.fill(0.0);
    turns = 0;
    direction = 0;
    moved_sideways = false;
  }

  // The direction the group factors estimated from the cap's movement (IREDFAC 1) take at a
  // state, and how often it turned between the states of the attempt: under a twist it can
  // turn from one state to the next, and the rows' springs with it. The direction is the
  // quadrant of the sideways movement, or the load's quadrant, marked apart, where the cap
  // has no sideways movement of its own (REDUPD3D then weighs the rows by the load). Once a
  // state of the attempt has moved sideways, every change counts, to or from the load's
  // direction too: the factors change with it. (A step's first state, at rest, takes the
  // load's direction before its cap moves: that first change is not a turn.)
  int direction = 0, turns = 0;
  bool moved_sideways = false;
  void note_direction(const Vec6& D) {
    if (m.IREDFAC != 1) return;
    const bool moves = sideways_direction(m, D);
    double sy = D(2) < 0.0 ? -1.0 : 1.0, sz = D(3) < 0.0 ? -1.0 : 1.0;
    if (!moves) {
      const LoadDirection load =
          load_direction(direction_load(2), direction_load(3), direction_load(5), direction_load(6));
      sy = load.sy;
      sz = load.sz;
    }
    const int d = 1 + (sy < 0.0 ? 1 : 0) + (sz < 0.0 ? 2 : 0) + (moves ? 0 : 4);
    if (moved_sideways && d != direction) ++turns;
    moved_sideways = moved_sideways || moves;
    direction = d;
  }
  // What keeps the analysis from its full load or its band, where found: the estimated
  // group factors turning with the cap's movement.
  const char* cause() const {
    if (turns == 0) return nullptr;
    return "THE GROUP FACTORS ESTIMATED FROM THE CAP'S MOVEMENT (IREDFAC 1) TURNED WITH ITS "
           "SIDEWAYS MOVEMENT BETWEEN THE STATES OF THE LAST ATTEMPT, AND THE PILES' SPRINGS WITH "
           "THEM: THE ROWS' OWN FACTORS (IREDFAC 2) OR A DEFINED MOVEMENT (IREDFAC 3) FIX THEM";
  }
  void progress() { prog.iteration(KSTEP, stepper.TCUR, KITER); }
  void take() {
    direction_load = applied;
    if (point_case) PTDISP = PTDISPS;
  }

  // The tangent of the pile-row sum, with the tangent of the embedded cap's reaction, at
  // the state at DV (its group factors those its evaluation computed); tangent_fails says
  // when it fails.
  Go tangent() {
    CapIterationState at;
    if (!state_of(DV, at)) return Go::kEnded;
    PileWord word;
    STIFF(m, at, SS, DV, status, word, heads_at_DV(at));
    if (status != 0) return Go::kEnded;
    if (cap_reaction) {
      Mat6 KCAP;
      if (m.ICAPSPR == 0)
        CAPPASVK(m, at, KCAP, DV, status, word);
      else
        held_word(m, word, [&] { STIFFCD(m, at, KCAP, DV, status); });
      if (status != 0) return Go::kEnded;
      for (int j = 1; j <= 6; ++j)
        for (int i = 1; i <= 6; ++i) SS(i, j) += KCAP(i, j);
    }
    if (tangent_fails(word)) return Go::kFailed;
    trace_head();
    return Go::kNext;
  }

  // The rows' head forces of the state at DV, which the pile-head tangents there would
  // solve again (their pile solutions start from the same shapes, close to the same
  // tolerance in the same soil movement), or null: where the group factors follow the cap
  // movement, the state's were weighed by the iteration as it stood when it was evaluated.
  const std::vector<std::array<double, 6>>* heads_at_DV(const CapIterationState& at) const {
    if (m.IREDFAC > 0 || !cur.closed || !stands_at_DV()) return nullptr;
    if (!same_bits(&cur.tolpile, &at.tolpile, 1) || !same_bits(&cur.tcursm, &at.tcursm, 1)) return nullptr;
    return &cur.heads;
  }

  bool solve() {
    int ising = 0;
    if (point_case) {
      if (KITER == 1) clip_coupling(SS, 6);
      PTMAT(SE, SS, PTXYZ, PTCOND);
      trace_matrix(m.SOLVTRACE, "SE ", 2, SE, 12, 13, 5);
      MATINVS(SE.data(), 12, 12, ising);
    } else {
      MATINVS(SS, 6, ising);
    }
    if (ising == 1) return false;
    if (point_case) {
      PTRHS(DFUV, RUV, cur.DFV, cur.RV, PTDISPS, DV, PTXYZ, PTCOND);
      MATVEC12(DDUV.data(), SE.data(), DFUV.data());
      for (int i = 1; i <= 6; ++i) DDV(i) = DDUV(i);
    } else {
      MATVEC6(DDV, SS, cur.DFV);
    }
    return true;
  }

  void trace_point() {
    Vec12 DUV, FFUV;
    for (int i = 1; i <= 12; ++i) {
      UDUV(i) += DDUV(i);
      DUV(i) = i <= 6 ? DV(i) : DUVCONV(i) + DDUV(i);
      FFUV(i) = -(DFUV(i) + RUV(i));
    }
    const char* const lab[6] = {"DDUV ", "DFUV ", "UDUV ", "DUV  ", "FFUV ", "RUV  "};
    const double* const val[6] = {DDUV.data(), DFUV.data(), UDUV.data(), DUV.data(), FFUV.data(), RUV.data()};
    for (int k = 0; k < 6; ++k) trace_vec(m.SOLVTRACE, lab[k], val[k], 12, 13, 5);
  }

  void keep() {
    for (int i = 7; i <= 12; ++i) DUVCONV(i) = UDUV(i);
    FCAPCONV = cur.FCAP;
    RVCONV = cur.RV;
    if (passive_block(m)) {
      FPASV = cur.FCAP;
      // The depth of the resultant on the cap's vertical axis through the origin: its
      // moments about the origin are x F(2) about Z and -x F(3) about Y, for any direction
      // of the force (none: the reference level of the block).
      const double f2 = FPASV(2) * FPASV(2) + FPASV(3) * FPASV(3);
      PASVPOS = f2 > 0.0 ? (FPASV(6) * FPASV(2) - FPASV(5) * FPASV(3)) / f2 : m.CORX(m.NROW);
    }
  }
  void after_step() { prog.attempt_done(ICONVG == 1, KSTEP, stepper.TCONV); }

  // Back to the last converged step: the reduction factors of its movement into the model,
  // where the report reads them; the states evaluated after the steps (the output pass's,
  // row_sum) take the direction of the load reached, as the model's factors do.
  bool settle() {
    if (m.IREDFAC > 0) {
      Vec6 reached;
      for (int i = 1; i <= 6; ++i) reached(i) = stepper.TCONV * FV0(i);
      REDUPD3D(m, DV, reached, status);
      if (status != 0) return false;
      direction_load = reached;
    }
    return true;
  }
  void steps_done() {
    if (ICONVG != 1) prog.steps_ended_below(stepper.TCONV);
  }

  // Piles beyond their curves: the warning of each kind, which marks the answer's word
  // `state` (3).
  int pile_warnings(int& state) {
    struct PileWarning {
      int count;
      const char *head, *line2, *line3, *curve, *reached;
    };
    const PileWarning warnings[3] = {
        {m.NWBEAR, "SOME PILES MAY FAIL IN BEARING!", "AXIAL DISPLACEMENT ESTIMATED IS LARGER THAN",
         "MAXIMUM DISPLACEMENT DEFINED", " IN AXIAL LOAD-DISPLACEMENT CURVE",
         "SOME PILES REACHED MAXIMUM IN BEARING!"},
        {m.NWPULL, "SOME PILES MAY FAIL IN PULL OUT!", "AXIAL DISPLACEMENT ESTIMATED IS SMALLER THAN",
         "MINIMUM DISPLACEMENT DEFINED", " IN AXIAL LOAD-DISPLACEMENT CURVE",
         "SOME PILES REACHED MAXIMUM IN PULL OUT!"},
        {m.NWTORS, "SOME PILES MAY FAIL IN TORSION!", "TORSIONAL ROTATION ESTIMATED IS LARGER/SMALLER",
         "THAN MAXIMUM/MINIMUM ROTATION DEFINED", " IN TORQUE-ROTATION CURVE",
         "SOME PILES REACHED MAXIMUM IN TORSION!"},
    };
    for (const PileWarning& w : warnings)
      if (w.count > 0) {
        pile_warning(m, w.head, w.line2, w.line3, w.curve, m.IEXTEND == 1 ? w.reached : w.head);
        state = 3;
      }
    return 3 * (m.NWBEAR + m.NWPULL + m.NWTORS);
  }

  Vec6& reached() { return loads; }

  // The pile-row sum at D alone, at the group factors of the state the iteration stands at
  // (DV), whatever state was evaluated last: the rest force, taken at the origin for the
  // band of the attempt that starts from DV, and the output pass, at the state reported.
  void row_sum(Vec6& F, const Vec6& D, int& st, PileWord& word) {
    CapIterationState at = state_at(m, it, D(2), D(3));
    if (m.IREDFAC > 0 && !factors.put(m, DV, direction_load, DV, at, st)) return;
    FVEC(m, at, F, D, st, word);
  }
  double target() const { return m.IDOFT >= 1 && m.IDOFT <= 6 ? DV(m.IDOFT) : 0.0; }

  void report_start() {
    if (m.IREDFAC > 0) REDREP3D(m, m.IREDFAC == 1 && !sideways_direction(m, DV));
  }

  // The load at the origin is the reaction sum of the state accepted last, at the
  // displacement reported, with the given point loads at the load level reached.
  void point_report() {
    VNEG6(RVCONV.data(), loads.data());
    Vec6 Dp, Fp, PL;
    for (int i = 1; i <= 6; ++i) {
      Dp(i) = Fp(i) = 0.0;
      PL(i) = stepper.TCONV * PTLOAD(i);
    }
    int done = 0;
    PTTRANS(DV, loads, PTXYZ, Dp, Fp, PL, PTCOND, done);
    char LA[6], LB[6];
    DOFLABEL(m, PTCOND, LA, LB);
    if (done > 0) {
      point_tables(m, m.REPORT, PTXYZ, Fp, Dp, LA, LB);
      point_tables(m, m.SUMMARY, PTXYZ, Fp, Dp, nullptr, nullptr);
    }
  }
  void origin_table(TextFile& f) { origin_tables(m, f, loads, DV); }
  void iterations_line() { m.REPORT.nl().nl().X(10).A("NUMBER OF GLOBAL ITERATIONS = ").I(KITER, 4).nl(); }
  void plot_envelope() {
    plot_cap(m, loads.data(), DV.data(), 6);
    CAPENV(m, loads, DV);
  }

  void cap_tables() {
    if (passive_block(m)) passive_table();
    if (m.ICAPOPT >= 1 && m.ICAPSPR == 1 && m.IPRTOPT >= 0) {
      // The load the cap puts on its own soil springs at the displacement reported, at the
      // origin and in the sense of the pile-head loads of Table M: the two together carry
      // the load of Table L.
      Vec6 onsoil;
      for (int i = 1; i <= 6; ++i) onsoil(i) = -FCAPCONV(i);
      for (TextFile* f : {&m.REPORT, &m.SUMMARY})
        load_table_3d(m, *f, "* LOAD ON THE SOIL SPRINGS OF PILE CAP *", onsoil.data(), kCapCols);
    }
  }
  // The passive resistance of the embedded cap at the displacement reported: the load the
  // cap puts on the soil in front of it (the soil's force on the cap reversed), in the sense
  // of the pile-head loads of Table M, as the 2-D table gives it, so that the two together
  // carry the load of Table L; with the depth of its resultant.
  void passive_table() {
    const double onsoil[2] = {-FPASV(2), -FPASV(3)};
    if (m.IPRTOPT >= 0)
      for (TextFile* f : {&m.REPORT, &m.SUMMARY}) {
        f->nl().nl().X(5).A("* PASSIVE RESISTANCE IN PILE CAP *").nl();
        f->nl().X(5).X(8).A("HOR. LOAD Y,").A(m.UFOR3.view()).X(4).A("HOR. LOAD Z,");
        f->A(m.UFOR3.view()).X(6).A("POSITION,").A(m.UDEP3.view()).nl();
        const double pasv[3] = {onsoil[0], onsoil[1], TOFT(m, PASVPOS)};
        cap_values(*f, kCapCols, pasv, 3);
      }
    m.PLOTDATA.line("* PASSIVE RESISTANCE IN PILE CAP *");
    for (double v : {onsoil[0], onsoil[1], PASVPOS}) {
      WRTREAL(m.PLOTDATA, 18, 8, v);
      WRTBLANK(m.PLOTDATA, 5);
    }
    ENDLINE(m.PLOTDATA);
  }

  // Output pass: every pile row stores its results for the converged cap displacement
  // (pile_pass: a row that fails there ends the analysis with the run's error); p the state
  // printed: the pile-head forces of the pass at the origin with the cap's own reaction.
  bool output_pass(Printed<6>& p) {
    if (m.IPRTOPT > 0) table_m_heading(m);
    Vec6 rv;
    if (!pile_pass(1, rv)) return false;
    ROWMAGS(m, p.rows, p.closure);
    for (int i = 1; i <= 6; ++i) {
      p.carried(i) = -(rv(i) + FCAPCONV(i));
      p.rows(i) += std::fabs(FCAPCONV(i));
    }
    ENVEWR(m, 0, 0, status);
    if (m.MODSTF == 0) ++m.NRESLT;
    return status == 0 || pass_failed();
  }
  // After the output pass (full_output): the first word of the title marks the end of an
  // analysis for the host.
  void output_done() {
    for (int k = 1; k <= 4; ++k) m.TITLE1[k] = m.ENDWRD[k];
  }

  // Forces and moments at the origin moved to the point of definition: the forces as they
  // are, each moment less the moment of the forces about the point.
  Vec6 to_point(const Vec6& v) const {
    Mat6 G;
    PTMAP(PTXYZ, G);
    Vec6 r = v;
    for (int j = 4; j <= 6; ++j)
      for (int i = 1; i <= 3; ++i) r(j) -= G(i, j) * v(i);
    return r;
  }
  bool load_given(int i) const { return PTCOND(i) != 0; }
  // The part of an increment that moves the point's prescribed freedoms: the point's motion
  // of the increment at those freedoms (none at its loaded ones), taken back to the origin
  // (the rotations as they are, each translation less the motion the rotations give it).
  Vec6 constraint_part(const Vec6& inc) const {
    Mat6 G;
    PTMAP(PTXYZ, G);
    Vec6 d, c;
    for (int i = 1; i <= 6; ++i) {
      double moved = 0.0;
      for (int j = 1; j <= 6; ++j) moved += G(i, j) * inc(j);
      d(i) = PTCOND(i) == 0 ? moved : 0.0;
    }
    for (int j = 4; j <= 6; ++j) c(j) = d(j);
    for (int i = 1; i <= 3; ++i) {
      c(i) = d(i);
      for (int j = 4; j <= 6; ++j) c(i) -= G(i, j) * c(j);
    }
    return c;
  }
};
static_assert(CapAnalysis<Cap3d, State3d, 6, 3>);

}  // namespace

void ANAL3D(Model& m, int kind, int& status, Vec6& FVLAST, Vec6& DVLAST, Vec6& loads,
            const Vec6& PTLOAD, Vec6& PTDISP, const Arr1<double, 3>& PTXYZ,
            const Arr1<int, 6>& PTCOND) {
  m.NWBEAR = m.NWPULL = m.NWTORS = 0;
  m.NSINGWARN = 0;
  m.IWFILE = 0;
  if (m.IFEOPT > 0) {
    plate_analysis(m, loads, status);
    return;
  }
  m.ISTATE = 0;
  m.IPYPRT = 0;
  Cap3d(m, kind, status, loads, PTLOAD, PTDISP, PTXYZ, PTCOND).run(FVLAST, DVLAST);
}

void EQSTIF(Model& m, TextFile& f) { pile_state_records(m, f, true); }

}  // namespace torva
