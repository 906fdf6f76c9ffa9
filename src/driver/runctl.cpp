// Run driver, file set, end of run and timing reports.
#include "driver/runctl.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "cap/progress.h"
#include "echo/echo.h"
#include "input/freeread.h"
#include "input/inputcheck.h"
#include "input/readinput.h"
#include "io/filehold.h"
#include "io/fileset.h"
#include "io/plaintext.h"
#include "io/platform.h"
#include "io/writers.h"
#include "soil/nosoil.h"

namespace torva {

void MAINRUN(Model& m, int& status, bool analyse) {
  run_frame(m, status, [analyse](Model& mm, int& st) {
    OPENFILES(mm, st);
    if (st == ST_OK) READINPUT(mm, st);
    mm.NTHMAX = platform::max_threads();
    mm.NTHUSE = 1;
    mm.NTHRUN = 1;
    if (st == ST_OK) CONVINPUT(mm);
    if (st == ST_OK) ECHOINPUT(mm, st);
    // The warnings about the model that the reading and the echo wrote, counted for the
    // host's last words.
    if (st == ST_OK && mm.NWARNLOG > 0)
      mm.RUNLOG.nl().A(kModelWarningsHead).I(mm.NWARNLOG, 5).nl();
    if (st == ST_OK && analyse) NOSOILCHK(mm, st);
    if (st == ST_OK && analyse) {
      const int mode = mm.IPYOUT;
      mm.IPYOUT = 0;
      mm.IOPASS = 0;
      ANALYZE(mm, mode, st);
    }
  });
}

void run_frame(Model& m, int& status, const std::function<void(Model&, int&)>& stages) {
  status = ST_OK;
  m.TCASE = platform::wall_seconds();
  m.TSTART = platform::wall_seconds();
  m.TPREV = m.TPAR = m.TSER = m.TPRT = 0.0;
  try {
    stages(m, status);
  } catch (const std::exception& e) {
    // An internal check failed: the run still ends in order, with the elapsed time and the
    // check's own message (file, line, text) on the run log.
    status = ST_INTERNAL;
    m.ERRTEXT = e.what();
  }
  m.TSTART = platform::wall_seconds() - m.TSTART;
  FINISH(m, status);
}

namespace {

// Reads "Names.dat" of the working directory. False when it is missing or short; `missing`
// is then the first line that is not there (0 when the list cannot be read).
bool read_names(Model& m, int& missing) {
  m.FILELIST = "Names.dat";
  missing = 0;
  TextFile list;
  if (!list.open_read("Names.dat")) return false;
  std::string line;
  missing = 1;
  if (!list.read_line(line)) return false;
  // Shown in the reports' headings: a control character as a question mark.
  m.VERSTXT = shown_plain(std::string_view(line).substr(0, std::min<std::size_t>(12, line.size())));
  for (missing = 2; missing <= 4; ++missing)
    if (!list.read_line(line)) return false;
  for (int r = 0; r < NROLES; ++r, ++missing) {
    if (!list.read_line(line)) return false;
    m.FNAME[r] = std::string_view(line).substr(0, std::min<std::size_t>(256, line.size()));
  }
  missing = 0;
  return true;
}

std::string upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The files the list names, then the plate program's (see run_files).
std::vector<RunFile> named_files(const Model& m) {
  std::vector<std::string> names;
  for (int r = 0; r < NROLES; ++r) names.push_back(m.fname(FileRole(r)));
  return run_files(names, kRoleName, false);
}

// Whether the progress file is also another file of the run, one it reads or one of its
// results: a message that a refused run writes to it would write over that file.
bool progress_shared(const Model& m) {
  const std::vector<RunFile> set = named_files(m);
  const RunFile& progress = set[std::size_t(R_PROGRESS) + 1];  // after the list itself
  if (progress.name.empty()) return false;
  for (const RunFile& f : set)
    if (&f != &progress && !f.name.empty() && one_file_two_roles({progress, f}).first >= 0) return true;
  return false;
}

// Refuses the line of the list that should name the file of role `r` but holds `found`,
// with the input reader's message naming the list, the line and what it should hold. The message goes to the progress file, which the host reads, when that file is
// named; the run log is left as it is, like every file of a run that cannot start.
void names_line_refused(Model& m, int r, const std::string& found, const char* expected = "the name of a file") {
  ReadError e;
  e.kind = ReadFail::unreadable;
  e.line = names_line(r);
  e.field = "NAME OF THE " + upper(kRoleName[r]);
  e.found = found;
  e.expected = expected;
  std::string text = " - FILE-NAME LIST Names.dat IS MISSING OR INCOMPLETE";
  for (const std::string& l : read_error_lines(e, "FILE-NAME LIST: " + shown_path(std::string(m.FILELIST.trimmed()))))
    text += "\n" + l;
  bool exists = false;
  if (!m.fname(R_PROGRESS).empty() && !not_regular(m.fname(R_PROGRESS), exists) && !progress_shared(m))
    progress_message(m, {text, ""});
}

// Every role needs a name: a line of the list that is missing (the list ends before it),
// empty or holds only blanks (a name is taken without its trailing blanks) names no file, and
// a name holds no control character. The first such line is refused before any file is
// opened. True when every role is named.
bool names_every_role(Model& m) {
  int missing = 0;
  const bool whole = read_names(m, missing);
  // A list that cannot be read names no role; one that ends early, the roles before its end.
  if (!whole && missing < 5) return false;
  const int read = whole ? NROLES : missing - 5;
  for (int r = 0; r < read; ++r) {
    // The reports and messages of the run show the names: one holding a control character
    // would carry it to a terminal.
    if (const ControlChar c = find_control(m.fname(FileRole(r))); c.found()) {
      names_line_refused(m, r, "A NAME HOLDING " + control_text(c), "the name of a file in plain text");
      return false;
    }
    if (!m.fname(FileRole(r)).empty()) continue;
    names_line_refused(m, r, "A BLANK LINE");
    return false;
  }
  // A list that ends before it names the progress file leaves the status alone to say it.
  if (!whole) names_line_refused(m, read, "THE END OF THE FILE");
  return whole;
}

// Why an existing file cannot serve the run (a folder, a FIFO or a device); empty for a
// regular file or a missing one.
std::string not_a_file(const std::string& name, bool& exists) {
  const char* kind = not_regular(name, exists);
  if (!kind) return {};
  return "IS A " + upper(kind) + ", NOT A REGULAR FILE";
}

// A file that stops the run before anything is emptied: its name and the reason.
void cannot_open(Model& m, int& status, const std::string& name, std::string reason) {
  m.ERRFILE = shown_path(name);
  m.ERRREASON = std::move(reason);
  status = ST_FILEOPEN;
}

// A file of the run as its role and the line of the list that names it (0: none), for the
// messages that name where a file's name came from.
std::string named(const std::string& role, int line) {
  return "THE " + upper(role) + (line > 0 ? " (Names.dat LINE " + std::to_string(line) + ")" : "");
}

// One file in two roles would have the run write over its own input or over another of its
// results: refused before any file is opened. A progress file that is one file with another
// of the set (of this pair or any other) is not written either. True when every role has a
// file of its own.
bool one_file_per_role(Model& m, const std::vector<RunFile>& set, int& status) {
  const auto [a, b] = one_file_two_roles(set);
  if (a < 0) return true;
  const RunFile &first = set[std::size_t(a)], &second = set[std::size_t(b)];
  if (progress_shared(m)) m.FNAME[R_PROGRESS] = "";
  cannot_open(m, status, second.name,
              "NAMED AS " + named(first.role, first.line) + " AND AS " + named(second.role, second.line) +
                  ": ONE FILE CANNOT SERVE TWO ROLES");
  return false;
}

// Every file the run reads is checked before any file is emptied: it exists, is a regular
// file and can be read. The moment-curvature listing is created empty when missing (with
// the written files). True when they are open.
bool open_read_files(Model& m, int& status) {
  for (FileRole r : {R_INPUT, R_MPHILIST}) {
    const std::string name = m.fname(r);
    // Where the name came from: the caller who wrote the list looks for it there.
    const std::string from = ", NAMED AS " + named(kRoleName[r], names_line(r));
    bool exists = false;
    if (std::string why = not_a_file(name, exists); !why.empty()) {
      cannot_open(m, status, name, why + from);
      return false;
    }
    if (!exists && r == R_MPHILIST) continue;
    TextFile& f = r == R_INPUT ? m.INPUT : m.MPHILIST;
    if (!f.open_read(name)) {
      const int err = errno;
      m.INPUT.close();
      cannot_open(m, status, name, upper_reason(err) + from);
      return false;
    }
  }
  // The plate model file, read later when the cap is a plate, must not be a FIFO or a device
  // either: one would hold the run up, the other feed it without end.
  const std::string fem = plate_files(m.fname(R_INPUT)).front().name;
  bool exists = false;
  if (std::string why = not_a_file(fem, exists); !why.empty()) {
    m.INPUT.close();
    m.MPHILIST.close();
    cannot_open(m, status, fem, why);
    return false;
  }
  return true;
}

// A file the run writes: its stream, or null for one emptied here and opened by its writer
// later in the run.
struct Out {
  TextFile* f;
  FileRole r;
};
constexpr std::size_t kWritten = 19;

// Every file the run writes, also those opened later in the run; the progress and
// stop-request files are shared with the host and are never emptied here.
std::array<Out, kWritten> files_to_empty(Model& m) {
  return {{{&m.ECHO, R_ECHO},           {&m.REPORT, R_REPORT},       {&m.SUMMARY, R_SUMMARY},
           {&m.PLOTOUT, R_PLOTOUT},     {&m.RUNLOG, R_RUNLOG},       {&m.CASELOG, R_CASELOG},
           {&m.PLOTDATA, R_PLOTDATA},   {&m.GENCURVES, R_GENCURVES}, {&m.SOLVTRACE, R_SOLVTRACE},
           {&m.LSDETAIL, R_LSDETAIL},   {&m.STIFTRACE, R_STIFTRACE}, {&m.SUMSCR, R_SUMSCR},
           {nullptr, R_ESTREC1},        {nullptr, R_ESTREC2},        {nullptr, R_PILESCR},
           {nullptr, R_STATEFILE},      {nullptr, R_KMATLOG},        {nullptr, R_WARNSCR},
           {nullptr, R_CURVEDATA}}};
}

// The opening of the written files: the first that fails and why, and what has been opened
// or made so far, undone when the run cannot start.
struct Opening {
  std::array<Out, kWritten> outs;
  std::string failed, reason;
  std::array<int, kWritten> fds;
  std::vector<std::string> created;
  std::vector<std::pair<std::string, int>> plate;  // the plate program's files of an earlier run

  bool ok() const { return failed.empty(); }
  void refuse(const std::string& name, std::string why) {
    if (failed.empty()) failed = name, reason = std::move(why);
  }
};

// Each written file that exists must be a regular file. The plate program's files of an
// earlier run are removed at the start of every run (emptied where they cannot be removed):
// none is left beside this run's reports; each that exists must be a file this run could
// write and that no other run writes, and is held open until then.
void check_written(Model& m, const std::vector<RunFile>& set, Opening& o) {
  bool exists = false;
  for (FileRole r : {R_PROGRESS, R_STOPREQ})
    if (std::string why = not_a_file(m.fname(r), exists); !why.empty()) o.refuse(m.fname(r), why);
  for (const Out& out : o.outs)
    if (std::string why = not_a_file(m.fname(out.r), exists); !why.empty()) o.refuse(m.fname(out.r), why);
  for (const RunFile& f : set) {
    if (f.line > 0 || !f.written || !o.ok()) continue;
    if (std::string why = not_a_file(f.name, exists); !why.empty()) {
      o.refuse(f.name, why);
    } else if (exists) {
      const int fd = ::open(f.name.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0) o.refuse(f.name, upper_reason(errno));
      if (fd >= 0 && !hold_for_run(fd)) o.refuse(f.name, upper_reason(EWOULDBLOCK));
      o.plate.emplace_back(f.name, fd);
    }
  }
}

// Nothing is emptied unless the whole run can start: each report and work file is first
// opened without changing it and held for the run, up to the first that fails. The
// moment-curvature listing is the host's: read, never emptied, made when missing.
void open_unchanged_all(Model& m, Opening& o) {
  o.fds.fill(-1);
  for (std::size_t i = 0; i < kWritten && o.ok(); ++i) {
    const std::string name = m.fname(o.outs[i].r);
    bool made = false;
    o.fds[i] = open_unchanged(name, made);
    if (o.fds[i] < 0) o.refuse(name, upper_reason(errno));
    if (made) o.created.push_back(name);
    // Held from here to the run's end: one that another run writes under another name is
    // refused before anything is emptied.
    if (o.fds[i] >= 0 && !hold_for_run(o.fds[i])) o.refuse(name, upper_reason(EWOULDBLOCK));
  }
  if (!o.ok() || m.MPHILIST.is_open()) return;
  const std::string name = m.fname(R_MPHILIST);
  bool made = false;
  const int fd = open_unchanged(name, made);
  if (fd < 0) {
    o.refuse(name, upper_reason(errno));
    return;
  }
  ::close(fd);
  if (made) o.created.push_back(name);
  if (!m.MPHILIST.open_read(name)) o.refuse(name, upper_reason(errno));
}

// A run that cannot start leaves every file as it was: what was opened is closed, and the
// files the check made are removed again.
void undo(Model& m, const Opening& o) {
  for (const int fd : o.fds)
    if (fd >= 0) ::close(fd);
  for (const auto& [name, fd] : o.plate)
    if (fd >= 0) ::close(fd);
  for (const std::string& f : o.created) std::remove(f.c_str());
  m.INPUT.close();
  m.MPHILIST.close();
}

// Empties every written file, opening the streams the run writes from its start, and
// removes the plate program's files of an earlier run.
void empty_written(Model& m, Opening& o) {
  for (std::size_t i = 0; i < kWritten; ++i) {
    const std::string name = m.fname(o.outs[i].r);
    if (o.outs[i].f) {
      if (!o.outs[i].f->open_write(name, o.fds[i])) o.refuse(name, upper_reason(errno));
    } else if (std::FILE* fp = rewrite_stream(o.fds[i], name)) {
      std::fclose(fp);  // emptied: no file of the set keeps an earlier run's content
    } else {
      o.refuse(name, upper_reason(errno));
    }
  }
  for (const auto& [name, fd] : o.plate) {
    if (::unlink(name.c_str()) == 0)
      drop_hold(fd);
    else if (::ftruncate(fd, 0) != 0)
      o.refuse(name, upper_reason(errno));
    ::close(fd);
  }
}

}  // namespace

void OPENFILES(Model& m, int& status) {
  m.METHOD = 2;
  m.ITRANS = 1;
  if (!names_every_role(m)) {
    status = ST_NAMESDAT;
    return;
  }
  const std::vector<RunFile> set = named_files(m);
  if (!one_file_per_role(m, set, status) || !open_read_files(m, status)) return;
  Opening o;
  o.outs = files_to_empty(m);
  check_written(m, set, o);
  open_unchanged_all(m, o);
  if (!o.ok()) {
    undo(m, o);
    return cannot_open(m, status, o.failed, o.reason);
  }
  empty_written(m, o);
  if (!o.ok()) return cannot_open(m, status, o.failed, o.reason);
  // The run log says how far the run got, whatever ends it.
  m.RUNLOG.line_buffered();
  struct stat log {};
  if (m.RUNLOG.fd() >= 0 && ::fstat(m.RUNLOG.fd(), &log) == 0)
    m.RUNLOGID = std::to_string(log.st_dev) + " " + std::to_string(log.st_ino);
  m.PROGRESS.open(m.fname(R_PROGRESS));
  progress_message(m, {" - ANALYSIS STARTED", ""});
  if (stop_requested(m)) status = ST_STOP;
}

void status_lines(int status, std::string out[4], int& n) {
  n = 0;
  auto add = [&](const char* s) { out[n++] = s; };
  const char* err = "    * ERROR IN ANALYSIS *";
  const char* beyond = "    CURRENT DEPTH IS BEYOND THE EXTENT";
  switch (status) {
    case ST_OK: add("    ANALYSIS COMPLETED"); return;
    case ST_PILEDEEP:
    case ST_PILEDEEP2D:
      add(err);
      add("    PILE LENGTH EXTENDS BELOW THE BOTTOM");
      add(status == ST_PILEDEEP ? "    OF THE DEEPEST LAYER, NODE" : "    OF THE DEEPEST LAYER, NODE2D");
      return;
    case ST_STOP: add("     *** ANALYSIS STOPPED BY USER ***"); return;
    case ST_ROCKQU0: add(err); add("    WEAK ROCK, THE COHESIVE STRENGTH IS ZERO"); return;
    case ST_DEPGAMMA: add(err); add(beyond); add("    OF INPUT CURVE FOR UNIT WEIGHT"); return;
    case ST_DEPCOHES: add(err); add(beyond); add("    OF INPUT CURVE FOR COHESION"); return;
    case ST_DEPPHI:
    case ST_DEPBPHI: add(err); add(beyond); add("    OF INPUT CURVE FOR FRICTION ANGLE"); return;
    case ST_DEPSIDEF: add(err); add(beyond); add("    OF INPUT CURVE FOR SIDE FRICTION"); return;
    case ST_DEPSIDER: add(err); add(beyond); add("    OF INPUT CURVE FOR SIDE RESISTANCE"); return;
    case ST_SILTPHI0: add(err); add("    SILT, THE FRICTION ANGLE IS ZERO"); return;
    case ST_SILTSLOPE: add(err); add("    SILT, SLOPE ANGLE GREATER THAN FRICTION ANGLE"); return;
    case ST_SANDPHI0: add(err); add("    SAND, THE FRICTION ANGLE IS ZERO"); return;
    case ST_LSE50: add(err); add("     LS CURVE, E50 VALUE IS ZERO"); return;
    case ST_LSCOHES: add(err); add("      LS CURVE, COHESION VALUE IS ZERO"); return;
    case ST_TRE50: add(err); add("     TORQUE CURVE, E50 VALUE IS ZERO"); return;
    case ST_TRCOHES: add(err); add("     TORQUE CURVE, COHESION VALUE IS ZERO"); return;
    case ST_NAMESDAT: add(err); add("    FILE-NAME LIST Names.dat IS MISSING OR INCOMPLETE"); return;
    case ST_FILEOPEN: add(err); add("    A FILE OF THE RUN CANNOT BE OPENED"); return;
    case ST_FILEWRITE: add(err); add("    A FILE OF THE RUN CANNOT BE WRITTEN"); return;
    case ST_INPUTREAD: add(err); add("    INPUT DATA FILE CANNOT BE READ"); return;
    case ST_INPUTCHECK: add(err); add("    INVALID INPUT DATA"); return;
    case ST_INTERNAL: add(err); add("    INTERNAL ERROR OF THE ENGINE"); return;
    case ST_NOTBUILT: add(err); add("    OPTION NOT AVAILABLE IN THIS ENGINE"); return;
    case ST_FEMODEL: add(err); add("    PLATE MODEL OF THE CAP IS MISSING OR INVALID"); return;
    case ST_FESOLVE: add(err); add("    PLATE MODEL OF THE CAP CANNOT BE SOLVED"); return;
    case ST_NOSOIL:
      add(err);
      add("    NO SOIL LAYERS DEFINED FOR A CURVE");
      add("    TO BE GENERATED FROM THE SOIL");
      return;
    default: {
      add(err);
      out[n++] = "    " + std::to_string(status) + ", UNKNOWN CODE";
      return;
    }
  }
}

namespace {

void exec_time_line(TextFile& f, double t) {
  const long long s = static_cast<long long>(t);
  const long long ms = static_cast<long long>((t - double(s)) * 1000.0);
  f.A("     Execution Time    :");
  if (t < 1.0) {
    f.I(static_cast<long long>(t * 1000.0), 5).A(" ms");
  } else if (t < 60.0) {
    f.I(s, 5).A(" sec").I(ms, 5).A(" ms");
  } else if (t < 3600.0) {
    f.I(s / 60, 5).A(" min").I(s % 60, 5).A(" sec").I(ms, 5).A(" ms");
  } else {
    f.I(s / 3600, 8).A(" hr").I(s / 60 - 60 * (s / 3600), 5).A(" min").I(s % 60, 5).A(" sec");
    f.I(ms, 5).A(" ms");
  }
  f.nl();
}

}  // namespace

void WRTIME(Model& m) {
  exec_time_line(m.RUNLOG, m.TSTART);
  m.RUNLOG.A("     Number Processors :").I(m.NTHRUN, 3).A("/").I(m.NTHMAX, 2).nl();
}

void WRTIMEX(Model& m) {
  exec_time_line(m.RUNLOG, m.TCASE);
  m.RUNLOG.A("     Number Processors :").I(m.NTHUSE, 3).A("/").I(m.NTHMAX, 2).nl();
  m.TSER = m.TCASE - m.TPAR - m.TPRT;
  m.RUNLOG.A("     Serial processing :").F(m.TSER, 10, 3).A(" sec").nl();
  m.RUNLOG.A("     Paral. processing :").F(m.TPAR, 10, 3).A(" sec").nl();
  m.RUNLOG.A("     Print. processing :").F(m.TPRT, 10, 3).A(" sec").nl();
}

namespace {

// The last lines of the run log: every analysis whose answer has springs on falling p-y
// curves, every analysis whose answer the pile tolerance sets, then
// every analysis that did not complete in full, so that a run of status 0 is not taken for
// full results (the host reads these lists).
void incomplete_list(Model& m) {
  if (!m.FALLING.empty()) {
    m.RUNLOG.nl().A(kFallingHead).I(static_cast<long long>(m.FALLING.size()), 5).nl();
    for (const std::string& l : m.FALLING) m.RUNLOG.line(l);
    m.RUNLOG.flush();
  }
  if (!m.PLUNGED.empty()) {
    m.RUNLOG.nl().A(kPlungedHead).I(static_cast<long long>(m.PLUNGED.size()), 5).nl();
    for (const std::string& l : m.PLUNGED) m.RUNLOG.line(l);
    m.RUNLOG.flush();
  }
  if (!m.COARSETOL.empty()) {
    m.RUNLOG.nl().A(kCoarseTolHead).I(static_cast<long long>(m.COARSETOL.size()), 5).nl();
    for (const std::string& l : m.COARSETOL) m.RUNLOG.line(l);
    m.RUNLOG.flush();
  }
  if (m.INCOMPLETE.empty()) return;
  m.RUNLOG.nl().A(kIncompleteHead).I(static_cast<long long>(m.INCOMPLETE.size()), 5).nl();
  for (const std::string& l : m.INCOMPLETE) m.RUNLOG.line(l);
  m.RUNLOG.flush();
}

}  // namespace

namespace {

// Every file the run writes except the run log, with its role.
struct WrittenFile {
  TextFile* text;
  RecFile* rec;
  FileRole role;
};

std::vector<WrittenFile> written_files(Model& m) {
  return {{&m.REPORT, nullptr, R_REPORT},       {&m.ECHO, nullptr, R_ECHO},
          {&m.SUMMARY, nullptr, R_SUMMARY},     {&m.PLOTOUT, nullptr, R_PLOTOUT},
          {&m.CASELOG, nullptr, R_CASELOG},     {&m.PLOTDATA, nullptr, R_PLOTDATA},
          {&m.GENCURVES, nullptr, R_GENCURVES}, {&m.SOLVTRACE, nullptr, R_SOLVTRACE},
          {&m.LSDETAIL, nullptr, R_LSDETAIL},   {&m.CURVEDATA, nullptr, R_CURVEDATA},
          {nullptr, &m.CURVEREC, R_CURVEDATA},  {&m.STIFTRACE, nullptr, R_STIFTRACE},
          {&m.SUMSCR, nullptr, R_SUMSCR},       {&m.KMATLOG, nullptr, R_KMATLOG},
          {&m.WARNSCR, nullptr, R_WARNSCR},     {&m.PILESCR, nullptr, R_PILESCR},
          {&m.STATEFILE, nullptr, R_STATEFILE}, {&m.ESTREC1, nullptr, R_ESTREC1},
          {&m.ESTREC2, nullptr, R_ESTREC2}};
}

// A file of the run's own set that cannot be written in full (see file_failed).
void write_failed(Model& m, int& status, FileRole role, int err) {
  file_failed(m, status, ST_FILEWRITE, m.fname(role), err);
}

bool check_file(Model& m, int& status, const WrittenFile& w, bool close) {
  bool failed = false;
  int err = 0;
  if (w.text) {
    if (close) w.text->close(); else w.text->flush_checked();
    failed = w.text->write_failed();
    err = w.text->write_errno();
  } else {
    if (close) w.rec->close(); else w.rec->flush_checked();
    failed = w.rec->write_failed();
    err = w.rec->write_errno();
  }
  if (failed) write_failed(m, status, w.role, err);
  return !failed;
}

// Every file the run made that it could not open again by its name (io/filehold.h: replaced
// by another file, removed, ...) is a failed file of the run, whether the run meant to read
// it or to write it: what the run would have taken from it, or put in it, is missing from its
// results. The other file at the name is left as it is. True when there is none.
bool refused_files(Model& m, int& status) {
  const std::vector<std::pair<std::string, int>> refused = refused_run_files();
  for (const auto& [name, err] : refused) file_failed(m, status, ST_FILEWRITE, name, err);
  return refused.empty();
}

}  // namespace

bool check_writes(Model& m, int& status) {
  bool ok = true;
  for (const WrittenFile& w : written_files(m)) ok = check_file(m, status, w, false) && ok;
  ok = refused_files(m, status) && ok;
  if (!m.RUNLOG.flush_checked()) {
    write_failed(m, status, R_RUNLOG, m.RUNLOG.write_errno());
    ok = false;
  }
  return ok;
}

namespace {

// The lines that end the run log for `status` (without their leading blank): the status
// lines, then the file that failed and why, or what failed where the code alone does not
// say it.
std::vector<std::string> end_lines(const Model& m, int status) {
  std::string lines[4];
  int n = 0;
  status_lines(status, lines, n);
  std::vector<std::string> out(lines, lines + n);
  if ((status == ST_FILEOPEN || status == ST_FILEWRITE) && !m.ERRFILE.empty())
    out.push_back("    " + m.ERRFILE + (m.ERRREASON.empty() ? "" : ": " + m.ERRREASON));
  if ((status == ST_INTERNAL || status == ST_FEMODEL || status == ST_FESOLVE) && !m.ERRTEXT.empty())
    out.push_back("    " + m.ERRTEXT);
  return out;
}

// Every file the run writes that could not be written in full besides the one that the
// run's status names: its path and the system's reason, each once.
std::vector<std::string> also_failed(Model& m) {
  std::vector<std::string> out;
  auto add = [&](FileRole r, int err) {
    const std::string path = shown_path(m.fname(r));
    const std::string line = path + (err != 0 ? ": " + upper_reason(err) : "");
    if (path != m.ERRFILE && std::find(out.begin(), out.end(), line) == out.end()) out.push_back(line);
  };
  // The run log first: the host needs it most, and a progress file under a size limit may
  // not hold every line.
  if (m.RUNLOG.write_failed()) add(R_RUNLOG, m.RUNLOG.write_errno());
  for (const std::string& l : m.ERRALSO)
    if (std::find(out.begin(), out.end(), l) == out.end()) out.push_back(l);
  for (const WrittenFile& w : written_files(m)) {
    if (w.text && w.text->write_failed()) add(w.role, w.text->write_errno());
    if (w.rec && w.rec->write_failed()) add(w.role, w.rec->write_errno());
  }
  // The progress file holds only the latest message: it is cut when that one was.
  if (m.PROGRESS.write_failed()) add(R_PROGRESS, m.PROGRESS.write_errno());
  return out;
}

constexpr std::string_view kAlsoFailed = "ALSO NOT WRITTEN IN FULL: ";

// The files of `also` ("path: REASON") as progress lines, one per reason with the files'
// names in the working folder: short enough for a progress file that a file-size limit
// holds to a few lines.
std::string also_by_reason(const std::vector<std::string>& also) {
  const std::string here = shown_path(".");
  std::vector<std::pair<std::string, std::string>> groups;  // reason, names
  for (const std::string& l : also) {
    const std::size_t cut = l.rfind(": ");
    const std::string reason = cut == std::string::npos ? std::string() : l.substr(cut + 2);
    std::string name = l.substr(0, cut);
    if (name.rfind(here, 0) == 0 && name.size() > here.size()) name.erase(0, here.size());
    auto g = std::find_if(groups.begin(), groups.end(), [&](const auto& x) { return x.first == reason; });
    if (g == groups.end()) {
      groups.emplace_back(reason, name);
    } else {
      g->second += ", " + name;
    }
  }
  std::string text;
  for (const auto& [reason, names] : groups)
    text += "\n - ALSO NOT WRITTEN IN FULL" + (reason.empty() ? "" : " (" + reason + ")") + ": " + names;
  return text;
}

}  // namespace

std::string run_record(Model& m, int what) {
  std::string text;
  const auto add = [&text](std::string_view l) {
    const std::size_t k = l.find_first_not_of(' ');
    if (k != std::string_view::npos) text.append(l.substr(k)).push_back('\n');
  };
  switch (what) {
    case 1:
      if (!m.ERRFILE.empty()) add(m.ERRFILE + (m.ERRREASON.empty() ? "" : ": " + m.ERRREASON));
      for (const std::string& l : also_failed(m)) add(l);
      break;
    case 2:
      for (const std::string& l : m.INCOMPLETE) add(l);
      break;
    case 3:
      for (const std::string& l : m.COARSETOL) add(l);
      break;
    case 7:
      for (const std::string& l : m.FALLING) add(l);
      break;
    case 9:
      for (const std::string& l : m.PLUNGED) add(l);
      break;
    case 4:
      add(std::to_string(m.NLC) + " " + std::to_string(m.NCOMB));
      break;
    case 6:
      if (m.TENDNS != 0) add(std::to_string(m.TENDNS));
      break;
    case 8:
      if (!m.RUNLOGID.empty()) add(m.RUNLOGID);
      break;
    default: break;
  }
  return text;
}

namespace {

// The end of a report as written so far: the status whose lines end it (-1 for none yet) and
// the files not written in full that it names.
struct ReportEnd {
  TextFile* f;
  FileRole role;
  int shown = -1;
  std::vector<std::string> named;
};

// Writes what the end of report `e` lacks for the run's status: the status's lines when the
// report does not end with them yet (the run log always, then its timing and its lists of
// analyses; the results and summary reports for a run that did not complete, or the stop note
// after a stop), then every file not written in full that the report does not name yet. The
// lines are sent to the file at once; true when that cut the report itself (a file now to be
// named at the end of the others). A report already cut gets nothing more.
bool complete_end(Model& m, int& status, ReportEnd& e) {
  TextFile& f = *e.f;
  if (!f.is_open() || f.write_failed()) return false;
  const bool log = e.role == R_RUNLOG;
  const bool first = e.shown < 0;
  bool wrote = false;
  if (e.shown != status && (log || status != ST_OK)) {
    if (status == ST_STOP && !log) {
      f.free("     ");
      f.free("     *** ANALYSIS STOPPED BY USER ***");
    } else {
      // A run ended by an error: the results and summary reports end with it, as the run log
      // does, so that neither reads as the report of a whole run.
      f.free("    ");
      for (const std::string& l : end_lines(m, status)) f.free(l);
    }
    e.shown = status;
    wrote = true;
  }
  if (log || (e.shown > 0 && e.shown != ST_STOP)) {
    for (const std::string& l : also_failed(m)) {
      if (std::find(e.named.begin(), e.named.end(), l) != e.named.end()) continue;
      f.free("    " + std::string(kAlsoFailed) + l);
      e.named.push_back(l);
      wrote = true;
    }
  }
  if (log && first) {
    f.flush();
    WRTIME(m);
    incomplete_list(m);
    wrote = true;
  }
  if (!wrote) return false;
  if (!f.flush_checked() || f.write_failed()) {
    write_failed(m, status, e.role, f.write_errno());
    return true;
  }
  return false;
}

}  // namespace

void FINISH(Model& m, int& status) {
  // The reports are ended and closed first, each write and close checked, so that the run
  // log's last lines give the run's true status. What the files hold so far is sent to them
  // first: a file that could not take it already changes the status that ends the reports.
  check_writes(m, status);
  // The summary gathered during the run is copied whole, line by line, before the lines that
  // end the report.
  if (m.SUMMARY.is_open()) {
    m.SUMSCR.close();
    for (int i = 0; i < 4; ++i) m.SUMMARY.nl();
    m.SUMMARY.X(17).A("*****").X(5).A("SUMMARY FOR LOAD CASES AND COMBINATIONS ").X(5).A("*****").nl();
    if (m.SUMSCR.open_read(m.fname(R_SUMSCR))) {
      std::string line;
      while (m.SUMSCR.read_line(line)) {
        std::size_t k = line.size();
        while (k > 0 && line[k - 1] == ' ') --k;
        m.SUMMARY.A(k == 0 ? std::string_view(" ") : std::string_view(line).substr(0, k));
        ENDLINE(m.SUMMARY);
      }
    }
  }
  // The summary scratch, the last file the run reads, named as every other refused file.
  refused_files(m, status);
  m.INPUT.close();
  m.MPHILIST.close();
  // Every other file is closed, and both reports sent to their files, before the reports'
  // last lines: a file that fails here is then named there too.
  for (const WrittenFile& w : written_files(m))
    if (w.role != R_REPORT && w.role != R_SUMMARY) check_file(m, status, w, true);
  for (const WrittenFile& w : written_files(m))
    if (w.role == R_REPORT || w.role == R_SUMMARY) check_file(m, status, w, false);
  if (m.RUNLOG.is_open()) m.RUNLOG.flush_checked();
  if (m.RUNLOG.write_failed()) write_failed(m, status, R_RUNLOG, m.RUNLOG.write_errno());

  // The ends of the reports, each checked as it is sent to its file: the results and summary
  // reports, then the run log. A file cut by the end of a later report (or by the progress
  // message) is named at the end of every report still whole: the reports are completed until
  // no write cuts another file.
  // A plate model missing, refused or that cannot be solved, an input that cannot be read or
  // is refused: what failed (the file, or the line and field the run log places it on) is
  // the run's last progress message, which the host shows.
  if ((status == ST_FEMODEL || status == ST_FESOLVE || status == ST_INPUTREAD || status == ST_INPUTCHECK) &&
      !m.ERRTEXT.empty()) {
    const std::string head = end_lines(m, status)[1];
    progress_message(m, {" - " + head.substr(head.find_first_not_of(' ')) + ": " + m.ERRTEXT, ""});
  }
  ReportEnd ends[] = {{&m.REPORT, R_REPORT, -1, {}}, {&m.SUMMARY, R_SUMMARY, -1, {}}, {&m.RUNLOG, R_RUNLOG, -1, {}}};
  std::string progress_sent;
  for (bool cut = true; cut;) {
    cut = false;
    for (ReportEnd& e : ends) cut = complete_end(m, status, e) || cut;
    // The host reads the file that failed from the progress file, and every other file that
    // could not be written in full: the run log may be one of them, or may not exist yet.
    bool progress_exists = false;
    if ((status == ST_FILEOPEN || status == ST_FILEWRITE) && !m.ERRFILE.empty() &&
        not_a_file(m.fname(R_PROGRESS), progress_exists).empty()) {
      const std::string head = end_lines(m, status)[1];
      std::string text = " - " + head.substr(head.find_first_not_of(' ')) + ": " + m.ERRFILE +
                         (m.ERRREASON.empty() ? "" : ": " + m.ERRREASON);
      text += also_by_reason(also_failed(m));
      // One sentence a line (the file that failed, then the others by their reason): a host
      // shows each on a line of its own.
      if (text != progress_sent) {
        const bool was_cut = m.PROGRESS.write_failed();
        progress_sentences(m, text);
        progress_sent = text;
        cut = cut || (m.PROGRESS.write_failed() && !was_cut);
      }
    }
  }
  for (ReportEnd& e : ends) {
    if (!e.f->is_open()) continue;
    e.f->close();
    if (e.f->write_failed()) write_failed(m, status, e.role, e.f->write_errno());
  }
  m.PROGRESS.close();
}

}  // namespace torva
