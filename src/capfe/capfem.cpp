// The plate program: its model input, the pseudo-time stepping and the Newton iterations of a step.
#include "capfe/capfem.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "capfe/elstif.h"
#include "capfe/fecheck.h"
#include "capfe/feinput.h"
#include "capfe/frontsol.h"
#include "capfe/loadvec.h"
#include "capfe/shapeq.h"
#include "capfe/stresout.h"
#include "input/freeread.h"
#include "io/textfile.h"
#include "model/band.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/status.h"
#include "pile/matinv.h"

namespace torva {

namespace {

// Tolerance of the Newton iterations and the floor of the norms, single-precision values.
constexpr double FE_TOLER = double(1.0e-4f);
constexpr double FE_FLOOR = double(1.0e-10f);
// The largest iteration limit MAXITER of a step that the plate model file may give.
constexpr int kPlateMaxIter = 100;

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

// Opens the files that "tslab.dat" names; false (status set) when one cannot be opened.
bool open_files(PlateRun& r, TextFile& fedata) {
  Model& m = r.m;
  TextFile names;
  std::string name[5];
  bool ok = names.open_read(FENAMES_FILE);
  for (int i = 0; ok && i < 5; ++i) {
    ok = names.read_line(name[i]);
    const std::size_t e = name[i].find_last_not_of(' ');
    name[i] = e == std::string::npos ? std::string() : name[i].substr(0, e + 1);
  }
  names.close();
  auto refuse = [&](const std::string& what) {
    fatal_line(m, "PLATE MODEL OF THE CAP: " + what);
    if (r.status == 0) r.why = what;
    r.fail(ST_FEMODEL);
    return false;
  };
  if (!ok) return refuse(std::string("FILE-NAME LIST ") + FENAMES_FILE + " IS MISSING OR SHORT");
  r.model_file = name[1];
  // A file that cannot be read is named by its path: the host shows the message as the run's
  // last, wherever it was started.
  const std::string model_path = shown_path(name[1]);
  std::error_code dir_ec;
  if (std::filesystem::is_directory(name[1], dir_ec))
    return refuse("MODEL FILE " + model_path + " IS A FOLDER, NOT A FILE");
  if (!fedata.open_read(name[1])) {
    std::error_code ec;
    const bool missing = !name[1].empty() && !std::filesystem::exists(name[1], ec) && !ec;
    return refuse("MODEL FILE " + model_path + (missing ? " IS MISSING" : " CANNOT BE READ"));
  }
  auto cannot_open = [&](const std::string& path, int err) {
    r.file_failed(ST_FILEOPEN, path, err);
    return false;
  };
  TextFile* const outs[3] = {&r.FELIST, &r.FERESULT, &r.FELOG};
  for (int i = 0; i < 3; ++i)
    if (!outs[i]->open_write(name[i + 2])) return cannot_open(name[i + 2], errno);
  // The trace starts with the first plate run of a run; later runs append to it.
  const bool trace = m.IFETRC == 0 ? r.FETRACE.open_write(FETRACE_FILE) : r.FETRACE.open_append(FETRACE_FILE);
  m.IFETRC = 1;
  if (!trace) return cannot_open(FETRACE_FILE, errno);
  for (const auto& [f, path] : {std::pair{&r.FORT3, kPlateWork[1]}, {&r.FORT4, kPlateWork[2]}, {&r.FORT2, kPlateWork[0]}})
    if (!f->open(path)) return cannot_open(path, f->error());
  return true;
}

bool read_controls(PlateRun& r, FreeReader& rd) {
  Model& m = r.m;
  std::string title;
  rd.fixed_line(title, "title");
  if (rd.ok()) r.FELIST.line(title.substr(0, 72));
  rd.rec()
      .i(m.NPOIN, "NPOIN").i(m.NELEM, "NELEM").i(m.NMATS, "NMATS").i(m.NNODE, "NNODE").i(m.NGAUS, "NGAUS")
      .i(m.NVFIX, "NVFIX").i(m.NNLOD, "NNLOD").i(m.NNSTI, "NNSTI").i(m.NDLOD, "NDLOD").i(m.NDSTI, "NDSTI")
      .i(m.NCLOD, "NCLOD").i(m.NCSTI, "NCSTI").i(m.NELOD, "NELOD").i(m.NESTI, "NESTI").i(m.NCTSTI, "NCTSTI")
      .i(m.ISPRING, "ISPRING");
  rd.rec().r(m.DT, "DT").r(m.TINI, "TINI").r(m.TEND, "TEND").r(m.DTMIN, "DTMIN").i(m.MAXITER, "MAXITER");
  rd.r(m.TOLER, "TOLER");
  if (!rd.ok()) {
    refuse_record(r, rd.error());
    return false;
  }
  // Each attempt of a step iterates at most MAXITER + 1 times, every iteration evaluating
  // every pile: the limit bounds how long a plate that fails runs and how much its files grow.
  if (m.MAXITER < 0 || m.MAXITER > kPlateMaxIter) {
    refuse_record(r, rd.make_invalid("MAXITER", std::to_string(m.MAXITER),
                                     "0 TO " + std::to_string(kPlateMaxIter) + ": THE ITERATION LIMIT OF A STEP"));
    return false;
  }
  m.NDOFN = 6;
  m.NDIME = 2;
  m.NSTRE = 8;
  m.NTYPE = 0;
  m.NPROP = 3;
  m.NCASE = 1;
  m.NEVAB = m.NDOFN * m.NNODE;
  m.NSTRM = 3;
  m.NSTRP = 5;
  m.NEVAM = 2 * m.NNODE;
  m.NEVAP = 3 * m.NNODE;
  m.NDOFM = 2;
  m.NDOFP = 3;
  m.NDOFD = 1;
  return true;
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
    lever_ = m.IUNITS == 2 ? 0.3048 : 12.0;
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

void stepping(PlateRun& r) {
  StateNotes notes(r.m);
  Stepper(r, notes).run();
  notes.end();
}

// The pile heads at the final displacement of the plate on the listing: displacements and
// the forces of each pile on the cap, in the pile-row axes (X down, Y, Z), pile i being
// pile row i.
void pile_heads(PlateRun& r, const std::vector<double>& heads) {
  TextFile& f = r.FELIST;
  const char* title[2] = {"PILE HEAD DISPLACEMENTS (PILE-ROW AXES: X DOWN, Y, Z)",
                          "PILE HEAD FORCES ON THE CAP (PILE-ROW AXES: X DOWN, Y, Z)"};
  const char* head[2] = {"      PILE     X-DISP        Y-DISP        Z-DISP        X-ROT.        Y-ROT.        Z-ROT.",
                         "      PILE    X-FORCE       Y-FORCE       Z-FORCE      X-MOMENT      Y-MOMENT      Z-MOMENT"};
  for (int b = 0; b < 2; ++b) {
    f.nl().A(" ").X(5).A(title[b]).nl().nl().line(head[b]);
    for (int q = 1; q <= r.m.NCTSTI; ++q) {
      f.I(q, 10);
      for (int i = 0; i < 6; ++i) f.E(heads[std::size_t(12 * (q - 1) + 6 * b + i)], 14, 6);
      f.nl();
    }
  }
}

}  // namespace

bool PILEFIN(PlateRun& r) {
  Model& m = r.m;
  if (!(m.ISPRING > 0 && m.NCTSTI >= 1)) return true;
  double t[36], a[36];
  PILEAX(t);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) a[i + j * 6] = t[j + i * 6];
  r.FETRACE.free("ITER = " + std::to_string(m.ITER));
  // Head displacement and force of every pile, listed after the pass.
  std::vector<double> heads(std::size_t(12 * m.NCTSTI), 0.0);
  for (int q = 1; q <= m.NCTSTI; ++q) {
    const int e = r.PIEL[std::size_t(q - 1)];
    SHAPEQ(r.w, r.PIXY(1, q), r.PIXY(2, q), m.NNODE);
    double ui[6] = {0, 0, 0, 0, 0, 0}, up[6], f[6];
    for (int k = 1; k <= m.NNODE; ++k) {
      const std::size_t b = std::size_t(6 * (r.LNODS(k, e) - 1));
      for (int i = 0; i < 6; ++i) ui[i] += r.w.SHPVAL(k) * r.ASDIS[b + std::size_t(i)];
    }
    MATVEC6N(up, a, ui, 1);
    r.FETRACE.free(std::to_string(q));
    r.FETRACE.A("DDD  ");
    for (double v : ui) r.FETRACE.E(v, 13, 5);
    r.FETRACE.nl().A("DD2  ");
    for (double v : up) r.FETRACE.E(v, 13, 5);
    r.FETRACE.nl();
    int pstat = 0;
    r.piles.force(m, q, f, up, pstat);
    if (pstat != 0) {
      r.fail(pstat);
      return false;
    }
    for (int i = 0; i < 6; ++i) {
      heads[std::size_t(12 * (q - 1) + i)] = up[i];
      heads[std::size_t(12 * (q - 1) + 6 + i)] = f[i];
    }
  }
  pile_heads(r, heads);
  return true;
}

void run_plate_program(PlateRun& r) {
  Model& m = r.m;
  TextFile fedata;
  if (open_files(r, fedata)) {
    FileLines src(fedata);
    FreeReader rd(src);
    rd.section("PLATE MODEL");
    if (read_controls(r, rd) && check_cap_controls(r, rd) && check_gauss_rule(r, rd) && FEINPUT(r, rd, src)) {
      fedata.close();
      m.DTCUR = m.DT;
      m.TCUR = m.TINI + m.DT;
      m.KSTEP = 1;
      m.TOLER = FE_TOLER;
      stepping(r);
      if (r.status == 0 && m.KSTEP > 1) PILEFIN(r);
      r.FERESULT.line("END_STEP_DATA");
    }
  }
  // A file that failed is named by the caller (see plate_file_failed).
  if (r.status != 0 && r.status != ST_FILEOPEN && r.status != ST_FILEWRITE && r.status != ST_FEMODEL &&
      r.status != ST_STOP) {
    if (r.why.empty() && r.status != ST_FESOLVE) r.why = "A PILE SOLUTION FAILED, SEE ABOVE";
    fatal_line(m, "PLATE MODEL OF THE CAP CANNOT BE SOLVED" + (r.why.empty() ? "" : ": " + r.why));
  } else if (r.status == ST_FEMODEL && r.FELIST.is_open() && r.why.empty()) {
    r.why = "REFUSED, SEE ITS LISTING " + r.FELIST.path();
    fatal_line(m, "PLATE MODEL OF THE CAP " + r.why);
  }
  // The end of the run log says what failed.
  if ((r.status == ST_FEMODEL || r.status == ST_FESOLVE) && m.ERRTEXT.empty() && !r.why.empty())
    m.ERRTEXT = r.why;
  for (TextFile* f : {&r.FELIST, &r.FERESULT, &r.FELOG, &r.FETRACE}) {
    f->close();
    if (f->write_failed()) r.file_failed(ST_FILEWRITE, *f);
  }
  r.FORT2.close();
  r.FORT3.close();
  r.FORT4.close();
}

void plate_file_failed(Model& m, int& status, int code, const std::string& path, int err) {
  // After the run's first failure the file is only named beside it.
  if (status != ST_OK && status != ST_STOP) return file_failed(m, status, code, path, err);
  std::string l = "PLATE MODEL OF THE CAP: A FILE CANNOT BE ";
  l += code == ST_FILEOPEN ? "OPENED: " : "WRITTEN: ";
  l += shown_path(path);
  if (err != 0) l += ": " + upper_reason(err);
  fatal_line(m, l);
  file_failed(m, status, code, path, err);
}

void CAPFEM(Model& m, const PileSprings& piles, int& status, PlateOutcome* outcome,
            const std::function<bool()>& stop) {
  PlateRun r(m, piles);
  r.stop = stop;
  r.piles_are_rows = true;
  run_plate_program(r);
  if (r.status == ST_FILEOPEN || r.status == ST_FILEWRITE)
    plate_file_failed(m, status, r.status, r.failed_file, r.failed_errno);
  else if (r.status != 0 && status == 0)
    status = r.status;
  for (const auto& [path, err] : r.also_failed) file_failed(m, status, ST_FILEWRITE, path, err);
  if (outcome != nullptr) *outcome = {r.status == 0, r.steps, r.reached, r.complete, r.cut};
}

}  // namespace torva
