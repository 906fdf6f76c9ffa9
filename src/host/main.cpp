// torva: command-line host of the engine. It checks that the run can start without
// harming earlier results, holds the folder for the run, prepares "Names.dat", runs
// ITORVA(3) in the folder, shows the progress while the engine runs, turns Ctrl-C into a
// stop request, and ends with the engine's status, the file that failed when one did, and
// the analyses that did not complete in full. `main` takes these steps in turn; each step
// that can end the run returns the host's exit code when it does.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <future>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/command_line.h"
#include "host/engine.h"
#include "host/folder_lock.h"
#include "host/last_words.h"
#include "host/progress_text.h"
#include "host/progress_view.h"
#include "host/start_checks.h"
#include "host/stop_signals.h"
#include "io/fileset.h"
#include "io/plaintext.h"
#include "io/textfile.h"
#include "model/run_tables.h"

namespace fs = std::filesystem;
using namespace torva_host;

namespace {

// A line of the host's own on the standard error. What it quotes (a name, an argument, a
// path) shows each control character as a question mark: a terminal would act on it.
void tell(const std::string& line) { std::cerr << "torva: " << torva::shown_plain(line) << "\n"; }

// A wrong command line: the error, and where the usage is (the whole help would scroll the
// error away).
int usage_error(const std::string& why) {
  tell(why);
  tell("see torva --help for the usage");
  return kExitUsage;
}

// A run that cannot start: why, after the files that the checks created are removed.
int refuse(const std::string& why, const std::vector<std::string>& created = {}) {
  for (const std::string& f : created) ::unlink(f.c_str());
  tell(why);
  tell("the run did not start; no file was written");
  return kExitCannotStart;
}

// Writes a whole file; false when any part of it failed. An existing file is written over
// in place and cut to the new length: emptying it first would make the file system free
// its blocks and flush new ones at the close, the largest cost of a small run's files.
bool write_file(const std::string& p, const std::string& text) {
  return torva::rewrite_file(p, text);
}

// Empties the progress file and keeps space for the engine's messages in it (without
// changing its length): on a file system with no free block left, the message that names
// the file that failed still reaches the host. False (errno set) only when there is no
// space for it; a file system that cannot keep space ahead goes without, and so does a system
// that cannot keep space without changing a file's length (Linux alone can).
bool prepare_progress(const std::string& p) {
  if (!write_file(p, "")) return false;
#if !defined(FALLOC_FL_KEEP_SIZE)
  return true;
#else
  const int fd = ::open(p.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const int r = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, 4096);
  const int err = r == 0 ? 0 : errno;
  ::close(fd);
  errno = err;
  return r == 0 || (err != ENOSPC && err != EDQUOT);
#endif
}

// Whether `path` still names the regular file open on `fd`, by its identity (device and
// inode): a name replaced during the run by a link to another file, a FIFO or a device names
// another file. ENOENT in errno when nothing has the name.
bool names_file(const std::string& path, int fd) {
  struct stat named {};
  struct stat held {};
  errno = 0;
  if (::stat(path.c_str(), &named) != 0 || ::fstat(fd, &held) != 0) return false;
  return S_ISREG(named.st_mode) && named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

// What the host reads back of a run log at most: its end, where the counts of warnings are.
constexpr off_t kMostLogRead = off_t(64) << 20;

// The run log read back (its last kMostLogRead bytes into `text`), when `path` still names the
// file the run made: `id` is its identity as the engine recorded it ("DEVICE INODE"). A file
// put in its place during the run (a FIFO, a link to a device or to another file) is never
// opened, or is closed unread when it took the name between the look and the open; the open
// never waits and the read never goes beyond the size the file had when it was opened.
enum class LogBack { read, none, replaced };
LogBack read_run_log(const std::string& path, const std::string& id, std::string& text) {
  unsigned long long dev = 0, ino = 0;
  if (std::sscanf(id.c_str(), "%llu %llu", &dev, &ino) != 2) return LogBack::none;
  const auto made = [dev, ino](const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_dev == dev && st.st_ino == ino;
  };
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return LogBack::none;
  if (!made(st)) return LogBack::replaced;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return LogBack::none;
  if (::fstat(fd, &st) != 0 || !made(st)) {
    ::close(fd);
    return LogBack::replaced;
  }
  const off_t from = st.st_size > kMostLogRead ? st.st_size - kMostLogRead : 0;
  text.resize(std::size_t(st.st_size - from));
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::pread(fd, text.data() + got, text.size() - got, from + off_t(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += std::size_t(n);
  }
  text.resize(got);
  ::close(fd);
  return LogBack::read;
}

// A run as the host sets it up.
struct Run {
  fs::path folder;
  // Lines 5 to 27 of "Names.dat": the input, then the files of the run (see start_checks.h).
  std::vector<std::string> names;
  bool write_list = false;            // the host writes "Names.dat" (the run of an input file)
  std::string list;                   // what it writes there
  std::vector<std::string> created;   // files that the checks created
  // The stop-request file the host made for the run, held open to its end: the host writes
  // only this file, never another put in its place during the run.
  torva::HeldFile stop;
  bool stop_replaced = false;  // its name gave another file at the end of the run
  std::string runlog() const { return (folder / names[kRunLog]).string(); }
  std::string report() const { return (folder / names[kReport]).string(); }
};

// The names of the run of the input data file `input`: its files named after its base name,
// and the moment-curvature listing `mphi` when one is given. Why they cannot serve, when not.
std::string names_of_input(const fs::path& input, const std::string& mphi, std::vector<std::string>& names) {
  const std::string base = input.stem().string();
  names.push_back(input.filename().string());
  for (int r = 0; r < 21; ++r) names.push_back(base + kExt[r]);
  if (mphi.empty()) {
    names.push_back(base + ".mph");
    return {};
  }
  std::error_code ec;
  if (!fs::exists(mphi, ec)) return "the moment-curvature listing " + mphi + " does not exist";
  if (std::string p = unreadable(fs::current_path(ec), mphi, kRole[kMphiIndex]); !p.empty()) return p;
  names.push_back(fs::absolute(mphi).lexically_normal().string());
  return {};
}

// The folder and the names of the run: a folder's own "Names.dat", or the names of an input
// data file's run in the input's folder; and the names checked as names.
std::optional<int> name_the_run(const CommandLine& cl, Run& run) {
  std::error_code ec;
  const std::string& target = cl.target;
  if (fs::is_directory(target, ec)) {
    run.folder = fs::absolute(target).lexically_normal();
    if (run.folder.filename().empty()) run.folder = run.folder.parent_path();  // "x/." and "x/"
    if (!cl.mphi.empty()) return usage_error("--mphi is given with an input data file, not with a folder");
    if (const std::string p = read_names(run.folder / "Names.dat", run.names); !p.empty()) return refuse(p);
  } else if (fs::is_regular_file(target, ec)) {
    const fs::path input = fs::absolute(target);
    run.folder = input.parent_path();
    if (const std::string p = names_of_input(input, cl.mphi, run.names); !p.empty()) return refuse(p);
    run.write_list = true;
  } else if (!fs::exists(target, ec)) {
    return refuse(fs::absolute(target).lexically_normal().string() +
                  " does not exist: give an input data file or a folder holding Names.dat");
  } else {
    return refuse(fs::absolute(target).lexically_normal().string() +
                  " is neither an input data file nor a folder (" + not_a_file(target) + ")");
  }
  if (const std::string p = names_problem(run.folder, run.names, !run.write_list); !p.empty()) return refuse(p);
  return std::nullopt;
}

// One run at a time in every folder that the run writes into (the locks are held until the
// process ends); then the run goes into its folder.
std::optional<int> hold_the_folders(const Run& run) {
  if (const std::string busy = hold_folders(run.folder, run.names, run.write_list); !busy.empty()) {
    if (busy.rfind("cannot open", 0) == 0) return refuse(busy);
    tell(busy);
    return kExitBusy;
  }
  std::error_code ec;
  fs::current_path(run.folder, ec);
  if (ec) return refuse("cannot enter the folder " + run.folder.string());
  return std::nullopt;
}

// What the run needs, checked before any earlier file is changed: the files it reads
// exist and can be read (the default listing is created when missing; the plate model file
// is checked when it is there), every file it
// writes is a regular file or can be made one, and so is every file of the plate program
// that exists, and what the host writes before the run fits under a file-size limit. A run
// refused after this check leaves no file that the check created.
std::optional<int> check_the_files(Run& run) {
  const std::vector<std::string>& names = run.names;
  if (const std::string p = unreadable(run.folder, names[0], kRole[0]); !p.empty())
    return refuse(run.write_list ? p : p + " (named on line 5 of " + (run.folder / "Names.dat").string() + ")");
  std::error_code ec;
  // The plate model file is read as the input is, when the cap is a plate: one that is there
  // must be a regular file that can be read (a FIFO or a device would hold the run up or feed
  // it without end).
  const torva::RunFile fem = torva::plate_files(names[0])[0];
  if (fs::exists(fem.name, ec)) {
    if (const std::string p = unreadable(run.folder, fem.name, fem.role.c_str()); !p.empty()) return refuse(p);
  }
  const bool mphi_exists = fs::exists(names[kMphiIndex], ec);
  if (mphi_exists) {
    if (const std::string p = unreadable(run.folder, names[kMphiIndex], kRole[kMphiIndex]); !p.empty())
      return refuse(p);
  }
  std::vector<std::string> files, roles;
  std::vector<bool> optional;
  if (run.write_list) files.push_back("Names.dat"), roles.push_back("file-name list"), optional.push_back(false);
  for (int k = 1; k < kMphiIndex; ++k)
    files.push_back(names[k]), roles.push_back(kRole[k]), optional.push_back(false);
  if (!mphi_exists)
    files.push_back(names[kMphiIndex]), roles.push_back(kRole[kMphiIndex]), optional.push_back(false);
  for (const torva::RunFile& f : torva::plate_files(names[0]))
    if (f.written) files.push_back(f.name), roles.push_back(f.role), optional.push_back(true);
  if (const std::string p = unwritable(files, roles, optional, run.created); !p.empty())
    return refuse(p, run.created);

  if (run.write_list) {
    std::ostringstream text;
    text << "TORVA " << kVersion << "   \n\n\n\n";
    for (const std::string& n : names) text << n << "\n";
    run.list = text.str();
  }
  if (const std::string p = over_file_limit(run.folder, run.list, names[kStopReq]); !p.empty())
    return refuse(p, run.created);
  return std::nullopt;
}

// One run at a time writes each file of the run, by its identity: a hard link in another
// folder to a file of this run is a name that the folder lock does not see. A run refused here
// leaves no file that the check of the files created.
std::optional<int> hold_the_files(const Run& run) {
  if (const std::string busy = hold_files(run.names, run.write_list); !busy.empty()) {
    for (const std::string& f : run.created) ::unlink(f.c_str());
    tell(busy);
    tell("the run did not start; no file was written");
    return kExitBusy;
  }
  return std::nullopt;
}

// A stop asked for before the run starts: the run does not start, and nothing is touched.
std::optional<int> stopped_before_the_start(const Run& run) {
  if (!stop_asked()) return std::nullopt;
  for (const std::string& f : run.created) ::unlink(f.c_str());
  std::cerr << "torva: stop requested before the run started; no file was written\n";
  return kExitStopped;
}

// The files the host writes for the run: neither the progress of an earlier run nor its
// stop request carries over (the stop signals are held from before the check for a stop
// until the engine's thread has started: a stop asked for from then on is written into the
// stop-request file at once, and reaches the engine's first poll), and an input's run gets
// its "Names.dat".
std::optional<int> write_the_host_files(Run& run) {
  const std::string& progress = run.names[kProgress];
  const std::string& stopfile = run.names[kStopReq];
  auto cannot_write = [&](const std::string& role, const std::string& name) {
    return refuse("the " + role + " " + (run.folder / name).string() + " cannot be written: " +
                      std::strerror(errno),
                  run.created);
  };
  if (!prepare_progress(progress)) return cannot_write(kRole[kProgress], progress);
  if (!run.stop.open(stopfile) || !run.stop.rewrite("0\n")) return cannot_write(kRole[kStopReq], stopfile);
  if (run.write_list && !write_file("Names.dat", run.list)) return cannot_write("file-name list", "Names.dat");
  return std::nullopt;
}

// Waits until a stop signal comes, the engine ends (its thread wakes the host) or `ms`
// milliseconds have passed, whichever is first.
void wait_for_news(int ms) {
  struct pollfd p {};
  p.fd = wake_fd();
  p.events = POLLIN;
  if (p.fd < 0 || ::poll(&p, 1, ms) > 0) drain_wakes();
}

// Runs the engine in the folder and shows its progress until it ends; a stop signal writes
// the engine's stop request itself as it comes (pass_stops_to), from before the engine starts
// to its end. The engine's status. `hold` holds the stop signals on entry, and on return.
int run_the_engine(const Engine& engine, Run& run, StopHold& hold) {
  const std::string stopfile = (run.folder / run.names[kStopReq]).string();
  pass_stops_to(stopfile, run.stop.fd());
  // The engine's thread, and every thread it starts, keeps the stop signals held: they are
  // taken by this thread, whose handler needs no other to run. The engine's status is set
  // before the host is woken, so that the wake finds it (a status that became ready only as
  // the thread returned was seen a poll later, 100 ms after the engine had ended).
  std::promise<int> result;
  std::future<int> status = result.get_future();
  std::thread worker([&engine, &result] {
    try {
      result.set_value(engine.run(3));
    } catch (...) {
      result.set_exception(std::current_exception());
    }
    wake_host();
  });
  hold.release();
  ProgressView view;
  bool told = false;
  std::optional<int> ended;
  // Woken at once when the engine ends or a stop signal comes; otherwise the progress is
  // looked at ten times a second. The engine keeps every message for the host until it is
  // taken (the progress file holds only the latest). A stop is told when the engine takes it
  // (a stop that comes after the run's analyses have ended is told in the last words).
  const auto messages = [&engine] { return progress_messages(engine.record(5)); };
  for (;;) {
    if (status.wait_for(std::chrono::seconds(0)) == std::future_status::ready) ended = status.get();
    if (stop_asked() && !told && (!ended || *ended == kExitStopped)) {
      told = true;
      view.close();
      std::cerr << "torva: stop requested, ending the current step\n";
    }
    view.show(messages());
    if (ended) break;
    wait_for_news(100);
  }
  worker.join();
  // A stop request must not stop the next call of the engine in this folder: none is passed
  // from here on, and the file is cleared. Another file that took its name during the run
  // is left as it is (a link to another file would have that file overwritten), and named.
  hold.hold();
  stop_passing();
  if (names_file(stopfile, run.stop.fd()))
    run.stop.rewrite("0\n");
  else
    run.stop_replaced = errno != ENOENT;
  view.close();
  return *ended;
}

// Whether a stop signal has come, and when it came against the end of the run's analyses:
// the engine's own record of the moment its last analysis ended (its last poll of a stop
// request that could stop one).
void take_the_stop(const Engine& engine, const Run& run, RunEnd& e) {
  e.stop_asked = stop_asked();
  if (!e.stop_asked) return;
  const std::vector<std::string> end = engine_record(engine, 6);
  const long long after = end.empty() ? 0 : stop_time_ns() - std::stoll(end[0]);
  e.stop_after_end = after > 0;
  e.stop_after_ms = double(after) / 1.0e6;
  e.stop_unwritten = stop_unwritten();
  e.stopfile = plain_path((run.folder / run.names[kStopReq]).string());
}

// What the host knows of the run once the engine has ended with `status`: the engine's
// record, whether the folder is still there, and, from the run log that this run made (the
// file the engine's record names), where a stop came and the counts of warnings.
RunEnd the_run_end(const Engine& engine, const Run& run, int status) {
  RunEnd e;
  e.status = status;
  e.folder = run.folder.string();
  // Each file by its plain path, as the engine names the files that failed.
  e.report = plain_path(run.report());
  e.runlog = plain_path(run.runlog());
  e.stopfile = plain_path((run.folder / run.names[kStopReq]).string());
  take_the_stop(engine, run, e);
  // A folder removed during the run took its files with it: nothing the run wrote is left.
  struct stat st {};
  e.folder_gone = ::stat(run.folder.c_str(), &st) != 0;
  e.report_gone = !e.folder_gone && status == 0 && ::stat(e.report.c_str(), &st) != 0;
  // An earlier run's counts of warnings are never taken for this run's, nor another file's
  // that took the run log's name: the run log is this run's only when it is the file the
  // engine made.
  std::string text;
  const std::vector<std::string> log_id = engine_record(engine, 8);
  const LogBack back =
      e.folder_gone || log_id.empty() ? LogBack::none : read_run_log(run.runlog(), log_id[0], text);
  e.own_log = back == LogBack::read;
  e.log_replaced = back == LogBack::replaced;
  e.stop_replaced = !e.folder_gone && run.stop_replaced;
  // From the engine's record: this run's own, whether or not its run log could be written
  // (the progress file, and any other file, may have been cut by the same limit or full disk).
  e.incomplete = engine_record(engine, 2);
  if (status == 41 || status == 42) e.failed = engine_record(engine, 1);
  e.tolerance = engine_record(engine, 3);
  e.falling = engine_record(engine, 7);
  e.plunged = engine_record(engine, 9);
  if (e.own_log) {
    if (status == kExitStopped) {
      const std::vector<std::string> counts = engine_record(engine, 4);
      int cases = 0, combs = 0;
      if (!counts.empty()) std::istringstream(counts[0]) >> cases >> combs;
      e.stop = stop_point(text);
      e.analyses = cases + combs;
    }
    e.input_warnings = count_after(text, torva::kInputWarningsHead);
    e.model_warnings = count_after(text, torva::kModelWarningsHead);
  }
  return e;
}

// The last words on the standard error; the host's exit code.
int say(const LastWords& words) {
  for (const std::string& l : words.lines) tell(l);
  return words.exit;
}

// The host's earliest code holds the stop signals back (hold_stops_at_start): an executable's
// preinit array is called by the loader before any library's initialisation and before the
// program's static constructors; a loader that calls none still calls the program's first
// constructor. Holding them twice does no harm. Only the system's start of the process and the
// loader's own work come before it: a stop signal there ends the process by the signal, before
// any file is touched.
#if defined(__ELF__)
void hold_stops_first(int, char**, char**) { hold_stops_at_start(); }
__attribute__((section(".preinit_array"), used)) void (*hold_stops_preinit)(int, char**, char**) = hold_stops_first;
#endif
#if defined(__GNUC__)
__attribute__((constructor(101))) void hold_stops_constructor() { hold_stops_at_start(); }
#endif

}  // namespace

int main(int argc, char** argv) {
  take_signals();
  const Engine engine = load_engine(argv[0]);
  const CommandLine cl = read_command_line({argv + 1, argv + argc});
  switch (cl.ask) {
    case CommandLine::Ask::help: usage(std::cout); return 0;
    case CommandLine::Ask::version: std::cout << "torva " << kVersion << "\n"; return 0;
    case CommandLine::Ask::wrong: return usage_error(cl.error);
    case CommandLine::Ask::run: break;
  }
  if (!engine.error.empty()) return refuse(engine.error);

  Run run;
  if (const auto end = name_the_run(cl, run)) return *end;
  if (const auto end = hold_the_folders(run)) return *end;
  if (const auto end = check_the_files(run)) return *end;
  if (const auto end = hold_the_files(run)) return *end;
  StopHold hold;
  if (const auto end = stopped_before_the_start(run)) return *end;
  if (const auto end = write_the_host_files(run)) return *end;

  hand_over_files();
  const int status = run_the_engine(engine, run, hold);
  // A stop that comes from here to the end of the last words is told: the signals are taken
  // once before the host looks at what the run left, then held until the words are written,
  // and one that came meanwhile is told after them.
  hold.release();
  hold.hold();
  RunEnd end = the_run_end(engine, run, status);
  const int code = say(last_words(end));
  hold.release();
  if (!end.stop_asked) {
    take_the_stop(engine, run, end);
    for (const std::string& l : stop_that_stopped_none(end)) tell(l);
  }
  return code;
}
