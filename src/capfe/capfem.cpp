// The plate program: its files, its model input and control records, the stepping (platestep.h)
// and the final pass over the piles.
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
#include "capfe/platestep.h"
#include "capfe/shapeq.h"
#include "capfe/stresout.h"
#include "input/freeread.h"
#include "io/plaintext.h"
#include "io/textfile.h"
#include "model/band.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/status.h"
#include "pile/matinv.h"

namespace torva {

namespace {

// Tolerance of the Newton iterations, a single-precision value.
constexpr double FE_TOLER = double(1.0e-4f);
// The largest iteration limit MAXITER of a step that the plate model file may give.
constexpr int kPlateMaxIter = 100;
// The most halvings of a step's increment: DTMIN is at least DT / 2^kPlateMaxHalvings, so a
// plate that fails makes at most kPlateMaxHalvings + 1 attempts of a step before its stepping
// ends (the increment never grows back).
constexpr int kPlateMaxHalvings = 7;
// The most steps of the stepping: the pseudo-time from TINI to TEND is at most this many
// times DTMIN (each step that converges advances it by at least DTMIN).
constexpr double kPlateMaxSteps = 1000.0;

// The values of control record 2 that set how many steps and attempts the stepping makes,
// bounded so that a plate that fails ends within a known number of iterations: false (the
// model refused, naming the field) when one is out of range. DT and DTMIN that are not
// positive are the checks' (CHECK1 errors 26 and 27).
bool steps_bounded(PlateRun& r, FreeReader& rd) {
  const Model& m = r.m;
  if (!(m.DT > 0.0) || !(m.DTMIN > 0.0)) return true;
  const double span = m.TEND - m.TINI;
  const std::string steps = real_text(kPlateMaxSteps);
  const auto refuse = [&](const char* field, double v, const std::string& allowed) {
    refuse_record(r, rd.make_invalid(field, rd.as_written(field, real_text(v)), allowed));
    return false;
  };
  // Each step advances the pseudo-time by the increment in use: DT, or a halving of it that
  // DTMIN bounds.
  if (!(span <= kPlateMaxSteps * m.DT))
    return refuse("DT", m.DT, "AT LEAST (TEND - TINI)/" + steps + " = " + real_text(span / kPlateMaxSteps) +
                                  ": AT MOST " + steps + " STEPS FROM TINI TO TEND");
  const double least = std::ldexp(m.DT, -kPlateMaxHalvings);
  if (m.DTMIN < least)
    return refuse("DTMIN", m.DTMIN,
                  "AT LEAST DT/" + std::to_string(1 << kPlateMaxHalvings) + " = " + real_text(least) +
                      ": A STEP'S INCREMENT IS HALVED AT MOST " + std::to_string(kPlateMaxHalvings) + " TIMES");
  if (!(span <= kPlateMaxSteps * m.DTMIN))
    return refuse("DTMIN", m.DTMIN, "AT LEAST (TEND - TINI)/" + steps + " = " + real_text(span / kPlateMaxSteps) +
                                        ": AT MOST " + steps + " STEPS FROM TINI TO TEND");
  return true;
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
  if (rd.ok()) r.FELIST.line(title.substr(0, utf8_cut(title, 72)));
  // A byte of the title that is not UTF-8, shown as ?, warned of with the file's name.
  for (std::string& w : rd.take_warnings())
    emit(m, TO_REPORT | TO_RUNLOG, w.insert(w.find("LINE "), "PLATE MODEL FILE " + r.model_file + ", "));
  rd.rec()
      .i(m.NPOIN, "NPOIN").i(m.NELEM, "NELEM").i(m.NMATS, "NMATS").i(m.NNODE, "NNODE").i(m.NGAUS, "NGAUS")
      .i(m.NVFIX, "NVFIX").i(m.NNLOD, "NNLOD").i(m.NNSTI, "NNSTI").i(m.NDLOD, "NDLOD").i(m.NDSTI, "NDSTI")
      .i(m.NCLOD, "NCLOD").i(m.NCSTI, "NCSTI").i(m.NELOD, "NELOD").i(m.NESTI, "NESTI").i(m.NCTSTI, "NCTSTI")
      .i(m.ISPRING, "ISPRING");
  // The values of the stepping keep their place: a value out of its bounds is refused there.
  rd.rec()
      .r(m.DT, "DT", true)
      .r(m.TINI, "TINI", true)
      .r(m.TEND, "TEND", true)
      .r(m.DTMIN, "DTMIN", true)
      .i(m.MAXITER, "MAXITER");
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
  if (!steps_bounded(r, rd)) return false;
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
      plate_stepping(r);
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
