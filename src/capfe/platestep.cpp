// The pseudo-time stepping of the plate program: the steps' Newton iterations, the balance
// of a state, the lines its piles raise, and the taking or halving of a step.
#include "capfe/platestep.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "capfe/elstif.h"
#include "capfe/frontsol.h"
#include "capfe/loadvec.h"
#include "capfe/stresout.h"
#include "io/textfile.h"
#include "model/band.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/status.h"

namespace torva {

namespace {

// The floor of the iteration's norms, a single-precision value.
constexpr double FE_FLOOR = double(1.0e-10f);

// The nodal vector a (plus b when given) on the trace, under its title.
void trace_nodes(PlateRun& r, const char* title, const std::vector<double>& a, const std::vector<double>* b) {
  r.FETRACE.free(title);
  for (int n = 1; n <= r.m.NPOIN; ++n) {
    r.FETRACE.I(n, 5);
    for (int i = 0; i < 6; ++i) {
      const std::size_t v = std::size_t(6 * (n - 1) + i);
      r.FETRACE.E(a[v] + (b != nullptr ? (*b)[v] : 0.0), 13, 5);
    }
    r.FETRACE.nl();
  }
}

// Increments that bring every restrained variable (code 1) to its prescribed value times
// the load factor: zero once it is there, so a prescribed displacement is imposed once
// and not again in every iteration.
void prescribed_increments(PlateRun& r, double lfact) {
  std::fill(r.FIXINC.begin(), r.FIXINC.end(), 0.0);
  for (int k = 1; k <= r.m.NVFIX; ++k) {
    const int n = r.NOFIX[std::size_t(k - 1)];
    for (int i = 1; i <= 6; ++i) {
      const std::size_t v = std::size_t(6 * (n - 1) + i - 1);
      if (r.IFPRE(i, k) == 1) r.FIXINC[v] = r.PRESC(i, k) * lfact - (r.ASDIS[v] + r.TSDIS[v]);
    }
  }
}

// The stepping ended below the final pseudo-time: the step that needed an increment
// below the smallest, and the last converged state, on the results report and the run log.
void increment_warning(PlateRun& r, double tfail, double tlast) {
  const Model& m = r.m;
  std::string a = "     ** WARNING **  PLATE MODEL OF THE CAP: REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED";
  std::string b = "                    STEP TO TCUR =";
  put_F(b, tfail, 10, 4);
  b += " NOT CONVERGED, HALVED DT =";
  put_F(b, m.DTCUR, 10, 4);
  b += " BELOW DTMIN =";
  put_F(b, m.DTMIN, 10, 4);
  std::string c = "                    LAST CONVERGED AT TCUR =";
  put_F(c, tlast, 10, 4);
  c += " (TEND =";
  put_F(c, m.TEND, 10, 4);
  c += ")";
  emit(r.m, TO_REPORT | TO_RUNLOG, "");
  for (const std::string* l : {&a, &b, &c}) emit(r.m, TO_REPORT | TO_RUNLOG, *l);
}

// The balance of a plate state, the condition (besides increments within the tolerance) on
// which a step's iterations take it: at every freedom whose load is given (every freedom not
// restrained), the residual of the state within the equilibrium band of the step's loads
// (band_of, the rigid caps' rule) at the plate program's own tolerance (TOLER, that of its
// increments), the plate's lever its farthest node from the origin (at least 1 ft), the
// force scale the largest load applied (a moment over the lever), with none the largest
// force the restraints carry, with neither the unit force; each freedom's limit with the
// round-off of the magnitudes of the element contributions summed into it (BandCheck, the
// rigid caps' check).
class PlateBalance {
 public:
  // The restrained freedoms and the lever of the plate, which no step changes.
  explicit PlateBalance(const PlateRun& r) {
    const Model& m = r.m;
    held_.assign(std::size_t(6 * m.NPOIN), 0);
    for (int k = 1; k <= m.NVFIX; ++k)
      for (int i = 1; i <= 6; ++i)
        if (r.IFPRE(i, k) != 0) held_[std::size_t(6 * (r.NOFIX[std::size_t(k - 1)] - 1) + i - 1)] = 1;
    lever_ = unit_length(m);
    for (int n = 1; n <= m.NPOIN; ++n) lever_ = std::max(lever_, std::hypot(r.COORD(1, n), r.COORD(2, n)));
  }
  // The external loads of the step on the nodes, at its load factor (ELVEC is cleared for
  // them: every iteration fills it again). False when the run failed.
  bool begin_step(PlateRun& r) {
    const Model& m = r.m;
    VFILL(r.ELVEC.col(1), m.NEVAB * m.NELEM, 0.0);
    if (!LOADVEC(r)) return false;
    ext_.assign(std::size_t(6 * m.NPOIN), 0.0);
    ASSEMV(r, ext_);
    return true;
  }
  // Whether the residual `res` of the state the element vectors were formed at lies within
  // the band; `over` the largest force and moment out of balance at the free freedoms.
  bool within(const PlateRun& r, const std::vector<double>& res, double over[2]) {
    const Model& m = r.m;
    const std::size_t nv = held_.size();
    const std::vector<char>& held = held_;
    const double lever = lever_;
    double f = 0.0, rest = 0.0, mapp = 0.0;
    for (std::size_t v = 0; v < nv; ++v) {
      const bool moment = v % 6 >= 3;
      const double a = std::fabs(held[v] ? res[v] : ext_[v]) / (moment ? lever : 1.0);
      (held[v] ? rest : f) = std::max(held[v] ? rest : f, a);
      if (moment && !held[v]) mapp = std::max(mapp, std::fabs(ext_[v]));
    }
    if (f == 0.0) f = rest;
    if (f == 0.0) f = unit_force(m);
    const EquilibriumBand band = band_of(m.TOLER, f, mapp, lever);
    // The magnitudes of the element contributions, for the round-off of their sum.
    std::vector<double>& mag = mag_;
    mag.assign(nv, 0.0);
    for (int e = 1; e <= m.NELEM; ++e)
      for (int k = 1; k <= m.NNODE; ++k)
        for (int d = 1; d <= 6; ++d)
          mag[std::size_t(6 * (r.LNODS(k, e) - 1) + d - 1)] += std::fabs(r.ELVEC(6 * (k - 1) + d, e));
    BandCheck check(band);
    for (std::size_t v = 0; v < nv; ++v)
      if (!held[v]) check.take(res[v], v % 6 >= 3, mag[v], 0.0);
    over[0] = check.over[0];
    over[1] = check.over[1];
    return check.within();
  }

 private:
  std::vector<char> held_;   // 1 at a restrained freedom
  double lever_ = 0.0;       // the farthest node from the origin, at least 1 ft
  std::vector<double> ext_;  // the step's external loads
  std::vector<double> mag_;  // scratch: the magnitudes of the element contributions
};

// The lines that the piles of the plate's states raise (their warnings: a pile solution that
// did not close, ...): those of a state that a step takes, or that ends the stepping, go to
// the reports; those of the trial states the iterations pass through leave one line with
// their count and the first of them, so that a plate that fails writes a bounded report
// however many states it tries.
class StateNotes {
 public:
  explicit StateNotes(Model& m) : m_(m) {}
  // Forms the state's element vectors (ELSTIF), holding back what its piles raise; the lines
  // of the state before it, not taken, are counted. False when the run failed.
  bool form(PlateRun& r) {
    drop();
    NotesScope hold(m_, state_);
    return ELSTIF(r);
  }
  // The state last formed is taken: its lines go to the reports, a warning that its piles
  // repeat (a pile's tangent is formed from several of its solutions) once, with the empty
  // lines before it.
  void take() {
    static constexpr std::string_view kHead = "** WARNING **";
    std::vector<std::string_view> seen;
    std::size_t blanks = 0;  // empty lines held until the line after them is known
    for (std::size_t k = 0; k < state_.size(); ++k) {
      const auto& [dest, line] = state_[k];
      if (line.empty()) {
        ++blanks;
        continue;
      }
      const bool warning = line.find(kHead) != std::string::npos;
      const bool again = warning && std::find(seen.begin(), seen.end(), line) != seen.end();
      if (!again) {
        if (warning) seen.emplace_back(line);
        for (std::size_t b = k - blanks; b <= k; ++b) emit(m_, state_[b].first, state_[b].second);
      }
      blanks = 0;
    }
    for (std::size_t b = state_.size() - blanks; b < state_.size(); ++b) emit(m_, state_[b].first, state_[b].second);
    state_.clear();
  }
  // The stepping has ended: the lines of the state that ended it, then the count of those not
  // kept.
  void end() {
    take();
    if (dropped_ == 0) return;
    std::string l = "     ** WARNING **  PLATE MODEL OF THE CAP: ";
    l += std::to_string(dropped_) + (dropped_ == 1 ? " WARNING" : " WARNINGS");
    l += " OF ITS PILES AT TRIAL STATES NOT TAKEN, NOT LISTED; THE FIRST: " + first_;
    emit(m_, TO_REPORT | TO_RUNLOG, "");
    emit(m_, TO_REPORT | TO_RUNLOG, l);
  }

 private:
  void drop() {
    static constexpr std::string_view kHead = "** WARNING **";
    for (const auto& [dest, line] : state_) {
      const std::size_t at = line.find(kHead);
      if (at == std::string::npos || !(dest & TO_RUNLOG)) continue;
      if (dropped_++ == 0) {
        const std::size_t text = line.find_first_not_of(' ', at + kHead.size());
        first_ = text == std::string::npos ? std::string() : line.substr(text);
      }
    }
    state_.clear();
  }
  Model& m_;
  Notes state_;
  long long dropped_ = 0;
  std::string first_;
};

// The norms of one Newton iteration (NORM6: displacements and rotations apart): of the
// increment (d, rr), of the step's total movement (u, ru) and of the residual it solved
// (rhs, rrhs), and the relative errors of the increment (itself where the total is zero).
struct IterationNorms {
  double d = 0.0, rr = 0.0, u = 0.0, ru = 0.0, rhs = 0.0, rrhs = 0.0;
  double err1 = 0.0, err2 = 0.0;
  // Whether the increments have settled: displacements and rotations each within TOLER of
  // the step's total, or a norm at the floor.
  bool settled(double toler) const {
    return (err1 <= toler || d <= FE_FLOOR || u <= FE_FLOOR || rhs <= FE_FLOOR) &&
           (err2 <= toler || rr <= FE_FLOOR || ru <= FE_FLOOR || rrhs <= FE_FLOOR);
  }
};

// How the iterations of a step ended.
enum class StepEnd { kConverged, kNotConverged, kFailed };

// The pseudo-time stepping of the plate: each step's Newton iterations from the state the
// last step converged at, a converged step's state taken and its results written, a step
// that does not converge halved until its increment falls below the smallest.
class Stepper {
 public:
  Stepper(PlateRun& r, StateNotes& notes) : r_(r), m_(r.m), notes_(notes), balance_(r), tlast_(r.m.TINI) {}

  // Steps from TCUR to TEND; returns when the stepping ends, completed, cut or failed (the
  // run's status says which).
  void run() {
    const int nv = 6 * m_.NPOIN;
    while (m_.TCUR <= m_.TEND) {
      step_line();
      m_.ITER = 0;
      VFILL(r_.TSDIS.data(), nv, 0.0);
      if (!balance_.begin_step(r_)) return;
      switch (iterate()) {
        case StepEnd::kFailed: return;
        case StepEnd::kConverged:
          if (!take_step()) return;
          break;
        case StepEnd::kNotConverged:
          if (!halve_step()) return;
          break;
      }
    }
  }

 private:
  // The step's line on the step log and the trace.
  void step_line() {
    std::string line = "STEP ";
    put_I(line, m_.KSTEP, 5);
    line += "   TCUR   =";
    put_F(line, m_.TCUR, 10, 4);
    line += "  DT = ";
    put_F(line, m_.DTCUR, 10, 4);
    for (TextFile* f : {&r_.FELOG, &r_.FETRACE}) f->nl().line(line);
  }

  // The Newton iterations of the step: once the increments have settled, the state they
  // reached is taken when it balances its loads; otherwise the iterations go on from it, up
  // to MAXITER.
  StepEnd iterate() {
    const int nv = 6 * m_.NPOIN;
    bool settled = false;
    for (;;) {
      if (r_.stop && r_.stop()) {
        r_.fail(ST_STOP);
        return StepEnd::kFailed;
      }
      VFILL(r_.DSDIS.data(), nv, 0.0);
      if (!residual(settled)) return StepEnd::kFailed;
      if (settled) {
        double over[2];
        if (balance_.within(r_, r_.GLOBV, over)) {
          // The results are those of the state taken: its element records (read from the
          // start by the stress output, as after a solve) and the restraints' reactions.
          r_.FORT3.rewind();
          r_.GLOBV = reactions_;
          return StepEnd::kConverged;
        }
        for (TextFile* f : {&r_.FELOG, &r_.FETRACE})
          f->A("      ").X(5).A(" OUT OF BALANCE: FORCE").E(over[0], 11, 4).A(" MOMENT").E(over[1], 11, 4).nl();
        settled = false;
        if (m_.ITER > m_.MAXITER) return StepEnd::kNotConverged;
      }
      IterationNorms n;
      if (!increment(n)) return StepEnd::kFailed;
      ++m_.ITER;
      iteration_lines(n);
      reactions_ = r_.GLOBV;
      if (m_.ITER == 1) continue;
      settled = n.settled(m_.TOLER);
      if (!settled && m_.ITER > m_.MAXITER) return StepEnd::kNotConverged;
    }
  }

  // The residual of the current state into GLOBV: its element vectors (those the last step
  // converged at, when the step starts from them, else formed, and kept when the increments
  // have `settled`: the next step may start from this state), the step's loads, assembled.
  // False when the run failed.
  bool residual(bool settled) {
    const int nv = 6 * m_.NPOIN;
    const std::size_t nel = std::size_t(m_.NEVAB) * std::size_t(m_.NELEM);
    if (reuse_) {
      std::copy(formed_.begin(), formed_.end(), r_.ELVEC.col(1));
      reuse_ = false;
    } else {
      VFILL(r_.ELVEC.col(1), m_.NEVAB * m_.NELEM, 0.0);
      if (!notes_.form(r_)) return false;
      if (settled) formed_.assign(r_.ELVEC.col(1), r_.ELVEC.col(1) + nel);
    }
    r_.FETRACE.free("ITER = " + std::to_string(m_.ITER) + " " + std::to_string(m_.KSTEP));
    if (!LOADVEC(r_)) return false;
    VFILL(r_.GLOBV.data(), nv, 0.0);
    ASSEMV(r_, r_.GLOBV);
    return true;
  }

  // The Newton increment of the residual in GLOBV (the prescribed displacements at the
  // step's load factor), added to the step's movement; its norms in n. False when the run
  // failed.
  bool increment(IterationNorms& n) {
    const int nv = 6 * m_.NPOIN;
    NORM6(r_.GLOBV.data(), n.rhs, n.rrhs, nv);
    VFILL(r_.GLOBV.data(), nv, 0.0);
    prescribed_increments(r_, load_factor(r_));
    if (!FRONTSOL(r_)) return false;
    trace_nodes(r_, "DSDIS", r_.DSDIS, nullptr);
    VADD(r_.TSDIS.data(), r_.DSDIS.data(), nv);
    trace_nodes(r_, "TSDIS", r_.TSDIS, nullptr);
    trace_nodes(r_, "ASDIS + TSDIS", r_.ASDIS, &r_.TSDIS);
    NORM6(r_.DSDIS.data(), n.d, n.rr, nv);
    NORM6(r_.TSDIS.data(), n.u, n.ru, nv);
    n.err1 = n.u != 0.0 ? n.d / n.u : n.d;
    n.err2 = n.ru != 0.0 ? n.rr / n.ru : n.rr;
    return true;
  }

  // The iteration's lines on the step log and the trace.
  void iteration_lines(const IterationNorms& n) {
    for (TextFile* f : {&r_.FELOG, &r_.FETRACE}) {
      f->A("ITER =").I(m_.ITER, 5).A(" ERR1 =").E(n.err1, 11, 4).A(" D = ").E(n.d, 11, 4).A(" U =").E(n.u, 11, 4);
      f->A(" RHS = ").E(n.rhs, 11, 4).nl();
      f->A("      ").X(5).A(" ERR2 =").E(n.err2, 11, 4).A(" R = ").E(n.rr, 11, 4).A(" RU=").E(n.ru, 11, 4);
      f->A(" RRHS= ").E(n.rrhs, 11, 4).nl();
    }
  }

  // The step converged: its state is taken (its piles' lines, the displacements, the
  // listing and the results) and the pseudo-time advances, the next step starting from its
  // element vectors. False when the stepping ends: the step reached TEND, or the run failed.
  bool take_step() {
    const int nv = 6 * m_.NPOIN;
    notes_.take();
    VADD(r_.ASDIS.data(), r_.TSDIS.data(), nv);
    REACOUT(r_);
    if (!STRESOUT(r_)) return false;
    tlast_ = m_.TCUR;
    ++r_.steps;
    r_.reached = load_factor(r_);
    r_.complete = tlast_ == m_.TEND;
    if (m_.TCUR + m_.DTCUR > m_.TEND && m_.TEND > (m_.TCUR + m_.DTCUR) - m_.DTCUR) {
      m_.TCUR = m_.TEND;
    } else {
      m_.TCUR = m_.TCUR + m_.DTCUR;
    }
    ++m_.KSTEP;
    if (tlast_ == m_.TEND) return false;  // the step that ended at TEND was the last
    reuse_ = true;
    return true;
  }

  // The step did not converge: its increment is halved and it restarts from the last
  // converged state (never from below it, and never beyond the end time). False when the
  // increment falls below the smallest: the stepping ends with a warning.
  bool halve_step() {
    const double tfail = m_.TCUR;
    m_.DTCUR = 0.5 * m_.DTCUR;
    if (m_.DTMIN > m_.DTCUR) {
      r_.FELOG.line("error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED");
      increment_warning(r_, tfail, tlast_);
      r_.cut = true;
      return false;
    }
    m_.TCUR = std::min(tlast_ + m_.DTCUR, m_.TEND);
    return true;
  }

  PlateRun& r_;
  Model& m_;
  StateNotes& notes_;
  PlateBalance balance_;
  double tlast_;                   // pseudo-time of the last converged state
  std::vector<double> reactions_;  // of the restraints, from the last solve (the listing's)
  // The element vectors of the state the last step converged at, formed for its balance
  // check: the next step starts from that state, and takes them as they are (with its own
  // loads) in place of forming them again.
  std::vector<double> formed_;
  bool reuse_ = false;
};

}  // namespace

void plate_stepping(PlateRun& r) {
  StateNotes notes(r.m);
  Stepper(r, notes).run();
  notes.end();
}

}  // namespace torva
