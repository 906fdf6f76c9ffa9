// torva: command-line host of the engine. It checks that the run can start without
// harming earlier results, holds the folder for the run, prepares "Names.dat", runs
// ITORVA(3) in the folder, shows the progress while the engine runs, turns Ctrl-C into a
// stop request, and ends with the engine's status, the file that failed when one did, and
// the analyses that did not complete in full.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/last_words.h"
#include "host/progress_text.h"
#include "host/progress_view.h"
#include "host/waiting.h"
#include "io/fileset.h"
#include "io/textfile.h"
#include "model/run_tables.h"

namespace fs = std::filesystem;
using namespace torva_host;

namespace {

constexpr const char* kVersion = "1.0";

constexpr std::size_t kNameMax = 256;  // characters of a file name that the engine reads

// "Names.dat": line 5 names the input, lines 6 to 27 the files of the run (index 0 is
// line 5). Lines 6 to 26 are written by the run; line 27, the moment-curvature listing,
// is only read.
constexpr int kNames = 23;
constexpr int kMphiIndex = 22;
// Extensions of lines 6 to 27, in line order, and the role of each line.
const char* const kExt[22] = {".echo", ".out", ".sum", ".plt", ".log", ".cas", ".pld", ".prg",
                              ".gcd",  ".es1", ".es2", ".pls", ".stp", ".pst", ".kmx", ".wrn",
                              ".trc",  ".lsd", ".cvd", ".stt", ".sus", ".mph"};
// The role of each line, as the engine names it.
const char* const* const kRole = torva::kRoleName;
static_assert(torva::NROLES == kNames);
constexpr int kRunLog = 5, kProgress = 8, kStopReq = 13;

// Ctrl-C, and the end that `timeout`, batch schedulers and a closed terminal ask for
// (SIGTERM, SIGHUP): a stop request, so that the run ends cleanly with status 4.
std::atomic<bool> g_interrupted{false};
void on_stop_signal(int) { g_interrupted = true; }

// The host's signals, set before anything else it does. The stop signals become stop
// requests, unless the host was started with one ignored (as `nohup` starts a program with
// SIGHUP ignored), which stays ignored. A write that fails must fail with its error, which
// the run's checks report, instead of ending the process: a file-size limit (SIGXFSZ) gives
// status 42 naming the file, and a reader that closes the progress stream (SIGPIPE) only
// ends the progress lines.
void take_signals() {
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction was {};
    if (::sigaction(sig, nullptr, &was) == 0 && was.sa_handler == SIG_IGN) continue;
    sa.sa_handler = on_stop_signal;
    ::sigaction(sig, &sa, nullptr);
  }
  sa.sa_handler = SIG_IGN;
  for (const int sig : {SIGPIPE, SIGXFSZ}) ::sigaction(sig, &sa, nullptr);
  // A stop signal that the host was started with blocked (one sent before it could take it)
  // is taken now.
  sigset_t stop;
  sigemptyset(&stop);
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stop, sig);
  ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
}

// The engine: its entry and the record of the run that ended (torva/itorva.h), found in the
// library once the wait policy of its threads is set. The library, and with it the OpenMP
// runtime, is loaded here and not when the host starts, since the runtime reads the policy
// from the environment as it loads. It is looked for beside the host first, then where the
// system looks for libraries.
struct Engine {
  int (*run)(int) = nullptr;
  const char* (*record)(int) = nullptr;
  std::string error;  // why the engine could not be loaded
};

Engine load_engine() {
  Engine e;
  torva_host::choose_passive_waiting();
  std::error_code ec;
  const fs::path beside = fs::read_symlink("/proc/self/exe", ec).parent_path() / "libtorva.so";
  void* lib = ec ? nullptr : ::dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) lib = ::dlopen("libtorva.so", RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) {
    const char* why = ::dlerror();
    e.error = "the engine libtorva.so cannot be loaded: " + std::string(why ? why : "not found");
    return e;
  }
  e.run = reinterpret_cast<int (*)(int)>(::dlsym(lib, "ITORVA"));
  e.record = reinterpret_cast<const char* (*)(int)>(::dlsym(lib, "ITORVAQ"));
  if (e.run == nullptr || e.record == nullptr)
    e.error = "the library " + beside.string() + " is not this host's engine (ITORVA or ITORVAQ missing)";
  return e;
}

void usage(std::ostream& o) {
  o << "usage: torva [--mphi FILE] INPUT.dat\n"
       "       torva FOLDER\n"
       "       torva --help | --version\n"
       "\n"
       "Analyses the pile foundation of an input data file.\n"
       "\n"
       "  INPUT.dat   an input data file. torva writes \"Names.dat\" beside it, naming every\n"
       "              output after the input's base name (INPUT.out results, INPUT.echo input\n"
       "              echo, INPUT.sum summary, INPUT.log run log, ...), and runs there.\n"
       "  FOLDER      a folder that already holds \"Names.dat\"; torva runs there as it is.\n"
       "  --mphi FILE the moment-curvature listing to name on line 27 of \"Names.dat\"\n"
       "              (default INPUT.mph, created empty when missing); at most 256\n"
       "              characters as an absolute path.\n"
       "  --version   prints the version.\n"
       "\n"
       "Before anything is written torva checks that the input can be read, that no file\n"
       "serves the run in two roles (one name, or one file by two names), and that every\n"
       "file of the run, the plate program's included, can be written: a run that cannot\n"
       "start leaves the earlier reports as they were. One folder holds one run at a time: a\n"
       "second run that would write into a folder in use (its own, or one its list names a\n"
       "file in) is refused.\n"
       "\n"
       "While the engine runs its progress is shown (on a terminal in place; otherwise one\n"
       "line per load step). Ctrl-C (and SIGTERM or SIGHUP) asks the engine to stop: it ends\n"
       "the current step cleanly and returns status 4, and torva names the analyses that\n"
       "completed and the one stopped. The thread count is taken from OMP_NUM_THREADS when\n"
       "it is set (otherwise every processor), and each load case may ask for fewer.\n"
       "\n"
       "Exit status:\n"
       "   0  every analysis completed\n"
       "   4  stopped on request\n"
       "  60  the run ended normally, but an analysis did not complete in full (no\n"
       "      convergence, or results below the full load): torva lists each one, as the\n"
       "      end of the run log does\n"
       "  61  the run cannot start (input missing, unreadable or named like a file of the\n"
       "      run, one file in two roles, a folder's Names.dat missing or incomplete, a file\n"
       "      that cannot be written or is a folder, FIFO or device, a name ending in a\n"
       "      blank or too long, a file-size limit below what torva writes before the\n"
       "      run); torva names the file, nothing was written\n"
       "  41  a file of the run could not be opened: torva names it and why\n"
       "  42  a file of the run could not be written in full (no space left, a file-size\n"
       "      limit, the folder removed during the run): torva names it and why\n"
       "  62  another run is using the folder, or a folder the run would write a file into\n"
       "   2  wrong command line\n"
       "  other values: the engine's error codes, which the end of the run log explains:\n";
  for (const torva_host::StatusText& t : torva_host::status_texts())
    if (t.code != 41 && t.code != 42) {
      char code[8];
      std::snprintf(code, sizeof code, "%4d", t.code);
      o << code << "  " << t.text << "\n";
    }
}

std::string rtrim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
  return s;
}

// Lines 5 to 27 of an existing "Names.dat". Empty when they are all there, otherwise why
// not: the file cannot be read, or the first line missing (and the file it should name).
std::string read_names(const fs::path& p, std::vector<std::string>& names) {
  names.clear();
  std::error_code ec;
  if (!fs::exists(p, ec)) return p.string() + " does not exist";
  if (!fs::is_regular_file(p, ec)) return p.string() + " is not a regular file";
  std::ifstream in(p);
  if (!in) return p.string() + " cannot be read: " + std::strerror(errno);
  std::string line;
  for (int i = 1; i <= 4 + kNames; ++i) {
    if (!std::getline(in, line))
      return p.string() + " line " + std::to_string(i) + " is missing" +
             (i >= 5 ? std::string(": expected the name of the ") + kRole[i - 5] : "") +
             " (the list ends after line " + std::to_string(i - 1) +
             "; it holds 27 lines, the input on line 5 and the files of the run on lines 6 "
             "to 27)";
    // The engine reads a name as 256 characters without its trailing blanks.
    if (i >= 5) names.push_back(rtrim(line));
  }
  return {};
}

int refuse(const std::string& why) {
  std::cerr << "torva: " << why << "\ntorva: the run did not start; no file was written\n";
  return kExitCannotStart;
}

// The reasons the names of a run would harm the run or earlier files: a name the engine
// would cut or read as another, and one file in two roles (two of the run's files, or a
// file the run reads and one it writes). `from_list`: the names come from the folder's
// "Names.dat", whose lines the message then names.
std::string names_problem(const fs::path& folder, const std::vector<std::string>& names,
                          bool from_list) {
  for (int k = 0; k < kNames; ++k) {
    if (names[k].empty())
      return (folder / "Names.dat").string() + " line " + std::to_string(k + 5) +
             " is blank: expected the name of the " + kRole[k];
    // "Names.dat" holds one name a line, read without its trailing blanks: such a name
    // would reach the engine as another file's.
    if (names[k].find_first_of("\n\r") != std::string::npos)
      return std::string("the name of the ") + kRole[k] + " \"" + names[k] +
             "\" holds a line end; rename the file";
    if (names[k].back() == ' ' || names[k].back() == '\t')
      return std::string("the name of the ") + kRole[k] + " \"" + names[k] +
             "\" ends in a blank; rename the file";
    if (names[k].size() > kNameMax)
      return std::string("the name of the ") + kRole[k] + " is " +
             std::to_string(names[k].size()) + " characters long; the engine takes at most " +
             std::to_string(kNameMax) + ": " + names[k];
  }
  // The names are the folder's: the check looks at them from there.
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  fs::current_path(folder, ec);
  const std::vector<torva::RunFile> files = torva::run_files(names, kRole, !from_list);
  const auto [a, b] = torva::one_file_two_roles(files);
  fs::current_path(here, ec);
  if (a < 0) return {};
  auto shown = [&](const torva::RunFile& f) {
    std::string s = "the " + f.role + " " + f.name;
    if (from_list && f.line > 0) s += " (Names.dat line " + std::to_string(f.line) + ")";
    return s;
  };
  return shown(files[std::size_t(a)]) + " and " + shown(files[std::size_t(b)]) +
         " are one file: one file cannot serve two roles of a run; name another file for one "
         "of them";
}

// Why an existing file cannot serve the run as a file to read or write (a folder, a FIFO
// or a device); empty for a regular file or a missing one.
std::string not_a_file(const std::string& p) {
  bool exists = false;
  const char* kind = torva::not_regular(p, exists);
  return kind ? std::string("is a ") + kind + ", not a regular file" : std::string();
}

// A file the run reads: it exists, is a regular file and can be read. Empty when so.
std::string unreadable(const fs::path& folder, const std::string& name, const char* role) {
  const std::string shown = (folder / name).lexically_normal().string();
  if (const std::string why = not_a_file(name); !why.empty())
    return std::string("the ") + role + " " + shown + " " + why;
  std::ifstream in(name);
  if (!in)
    return std::string("the ") + role + " " + shown + " cannot be read: " + std::strerror(errno);
  return {};
}

// Each file that the run writes can be opened for writing; nothing existing is changed.
// Files that `optional` marks need not exist: only an existing one is opened (the plate
// program's, which a run without a plate never creates). Files created by the check are
// added to `created`. Empty when all can.
std::string unwritable(const std::vector<std::string>& files, const std::vector<std::string>& roles,
                       const std::vector<bool>& optional, std::vector<std::string>& created) {
  for (std::size_t k = 0; k < files.size(); ++k) {
    std::error_code ec;
    const std::string shown = (fs::current_path(ec) / files[k]).lexically_normal().string();
    if (const std::string why = not_a_file(files[k]); !why.empty())
      return "the " + roles[k] + " " + shown + " " + why;
    const bool existed = fs::exists(fs::symlink_status(files[k], ec));
    if (optional[k] && !existed) continue;
    const int fd = ::open(files[k].c_str(), O_WRONLY | O_CLOEXEC | (optional[k] ? 0 : O_CREAT), 0666);
    if (fd < 0) return "the " + roles[k] + " " + shown + " cannot be written: " + std::strerror(errno);
    ::close(fd);
    if (!existed) created.push_back(files[k]);
  }
  return {};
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
// space for it; a file system that cannot keep space ahead goes without.
bool prepare_progress(const std::string& p) {
  if (!write_file(p, "")) return false;
  const int fd = ::open(p.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const int r = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, 4096);
  const int err = r == 0 ? 0 : errno;
  ::close(fd);
  errno = err;
  return r == 0 || (err != ENOSPC && err != EDQUOT);
}

// When a file was last written (the minimum for a missing one).
fs::file_time_type log_time(const std::string& p) {
  std::error_code ec;
  const fs::file_time_type t = fs::last_write_time(p, ec);
  return ec ? fs::file_time_type::min() : t;
}

// Holds every folder that the run writes a file into (the run's own folder first, then the
// folders that its list names for its reports, and those of the plate program's files beside
// an input in another folder), so that no two runs ever write one file at once. A whole
// folder is held, not each file: the engine removes and creates the plate program's files,
// and a lock on a file would go with the name it was taken on. The folders are taken in one
// order (by device and inode, each once however it is named) and none is waited for, so two
// runs cannot hold each other up. Empty when all are held; otherwise why not, naming the
// file: "cannot open ..." for a folder that cannot be opened, or the folder in use.
std::string hold_folders(const fs::path& folder, const std::vector<std::string>& names, bool write_list) {
  struct Held {
    std::string folder, file;
  };
  std::map<std::pair<dev_t, ino_t>, Held> folders;
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  fs::current_path(folder, ec);
  std::vector<torva::RunFile> files = torva::run_files(names, kRole, write_list);
  fs::current_path(here, ec);
  struct stat own {};
  if (::stat(folder.c_str(), &own) != 0)
    return "cannot open the folder " + folder.string() + ": " + std::strerror(errno);
  folders[{own.st_dev, own.st_ino}] = {folder.string(), ""};
  for (const torva::RunFile& f : files) {
    if (!f.written) continue;
    // The folder that the file's data lies in: a name that is a link to a file elsewhere
    // writes there.
    const fs::path named = (folder / f.name).lexically_normal();
    const fs::path real = fs::weakly_canonical(named, ec);
    const fs::path dir = (ec ? named : real).parent_path();
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) continue;  // the check of the files names it
    folders.try_emplace({st.st_dev, st.st_ino}, Held{dir.string(), f.role + " " + named.string()});
  }
  for (const auto& [id, h] : folders) {
    const int fd = ::open(h.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return "cannot open the folder " + h.folder + ": " + std::strerror(errno);
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) continue;
    ::close(fd);
    if (h.file.empty())
      return "another run is using the folder " + h.folder +
             "; one folder holds one run at a time: wait for it to end, or run in another folder";
    return "another run is using the folder " + h.folder + ", where this run would write its " + h.file +
           "; two runs never write into one folder at once: wait for it to end, or name another file";
  }
  return {};
}

// What the run that ended left in the engine's record (see ITORVAQ), one entry a line.
std::vector<std::string> engine_record(const Engine& engine, int what) {
  std::vector<std::string> out;
  std::istringstream in(engine.record(what));
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

// Files this process may not write beyond (`ulimit -f`), in bytes; 0 for no limit.
rlim_t file_size_limit() {
  struct rlimit lim {};
  if (::getrlimit(RLIMIT_FSIZE, &lim) != 0 || lim.rlim_cur == RLIM_INFINITY) return 0;
  return lim.rlim_cur;
}

// What the host itself writes before the run must fit under a file-size limit (a list cut
// short would name other files, and the stop-request file takes its two bytes): empty when it
// does, otherwise why not, naming the file.
std::string over_file_limit(const fs::path& folder, const std::string& list, const std::string& stopfile) {
  const rlim_t limit = file_size_limit();
  const bool by_list = list.size() > 2;
  const std::size_t need = by_list ? list.size() : 2;
  if (limit == 0 || limit >= need) return {};
  return "files of this process may not grow beyond " + std::to_string(limit) + " bytes (ulimit -f), and " +
         (by_list ? "the file-name list " + (folder / "Names.dat").string()
                  : "the stop-request file " + (folder / stopfile).lexically_normal().string()) +
         " needs " + std::to_string(need);
}

// A wrong command line: the error, and where the usage is (the whole help would scroll the
// error away).
int usage_error(const std::string& why) {
  std::cerr << "torva: " << why << "\ntorva: see torva --help for the usage\n";
  return kExitUsage;
}


}  // namespace

int main(int argc, char** argv) {
  take_signals();
  const Engine engine = load_engine();
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string mphi;
  std::string target;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      usage(std::cout);
      return 0;
    }
    if (args[i] == "--version") {
      std::cout << "torva " << kVersion << "\n";
      return 0;
    }
    if (args[i] == "--mphi") {
      if (i + 1 >= args.size()) return usage_error("--mphi needs the name of a file after it");
      mphi = args[++i];
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      return usage_error("unknown option " + args[i]);
    } else if (target.empty()) {
      target = args[i];
    } else {
      return usage_error("one input or folder at a time: " + target + " is given, and also " +
                         args[i]);
    }
  }
  if (target.empty()) return usage_error("no input data file or folder is given");
  if (!engine.error.empty()) return refuse(engine.error);

  // The folder and the names of the run.
  std::error_code ec;
  fs::path folder;
  std::vector<std::string> names;
  bool write_list = false;
  if (fs::is_directory(target, ec)) {
    folder = fs::absolute(target).lexically_normal();
    if (folder.filename().empty()) folder = folder.parent_path();  // "x/." and "x/"
    if (!mphi.empty()) return usage_error("--mphi is given with an input data file, not with a folder");
    if (const std::string p = read_names(folder / "Names.dat", names); !p.empty())
      return refuse(p);
  } else if (fs::is_regular_file(target, ec)) {
    const fs::path input = fs::absolute(target);
    folder = input.parent_path();
    const std::string base = input.stem().string();
    names.push_back(input.filename().string());
    for (int r = 0; r < 21; ++r) names.push_back(base + kExt[r]);
    if (mphi.empty()) {
      names.push_back(base + ".mph");
    } else {
      if (!fs::exists(mphi, ec))
        return refuse("the moment-curvature listing " + mphi + " does not exist");
      if (const std::string p = unreadable(fs::current_path(ec), mphi, kRole[kMphiIndex]);
          !p.empty())
        return refuse(p);
      names.push_back(fs::absolute(mphi).lexically_normal().string());
    }
    write_list = true;
  } else if (!fs::exists(target, ec)) {
    return refuse(fs::absolute(target).lexically_normal().string() +
                  " does not exist: give an input data file or a folder holding Names.dat");
  } else {
    return refuse(fs::absolute(target).lexically_normal().string() +
                  " is neither an input data file nor a folder (" + not_a_file(target) + ")");
  }
  if (const std::string p = names_problem(folder, names, !write_list); !p.empty()) return refuse(p);

  // One run at a time in every folder that the run writes into: the locks are held until
  // the process ends.
  if (const std::string busy = hold_folders(folder, names, write_list); !busy.empty()) {
    if (busy.rfind("cannot open", 0) == 0) return refuse(busy);
    std::cerr << "torva: " << busy << "\n";
    return kExitBusy;
  }
  fs::current_path(folder, ec);
  if (ec) return refuse("cannot enter the folder " + folder.string());

  // What the run needs, checked before any earlier file is changed: the files it reads
  // exist and can be read (the default listing is created when missing), every file it
  // writes is a regular file or can be made one, and so is every file of the plate program
  // that exists. A run refused after this check leaves no file that the check created.
  std::vector<std::string> created;
  auto refuse_run = [&](const std::string& why) {
    for (const std::string& f : created) ::unlink(f.c_str());
    return refuse(why);
  };
  if (const std::string p = unreadable(folder, names[0], kRole[0]); !p.empty()) return refuse(p);
  const bool mphi_exists = fs::exists(names[kMphiIndex], ec);
  if (mphi_exists) {
    if (const std::string p = unreadable(folder, names[kMphiIndex], kRole[kMphiIndex]); !p.empty())
      return refuse(p);
  }
  std::vector<std::string> files, roles;
  std::vector<bool> optional;
  if (write_list) files.push_back("Names.dat"), roles.push_back("file-name list"), optional.push_back(false);
  for (int k = 1; k < kMphiIndex; ++k)
    files.push_back(names[k]), roles.push_back(kRole[k]), optional.push_back(false);
  if (!mphi_exists)
    files.push_back(names[kMphiIndex]), roles.push_back(kRole[kMphiIndex]), optional.push_back(false);
  for (const torva::RunFile& f : torva::plate_files(names[0]))
    if (f.written) files.push_back(f.name), roles.push_back(f.role), optional.push_back(true);
  if (const std::string p = unwritable(files, roles, optional, created); !p.empty()) return refuse_run(p);

  std::string list;
  if (write_list) {
    std::ostringstream text;
    text << "TORVA " << kVersion << "   \n\n\n\n";
    for (const std::string& n : names) text << n << "\n";
    list = text.str();
  }
  if (const std::string p = over_file_limit(folder, list, names[kStopReq]); !p.empty()) return refuse_run(p);

  // A stop asked for before the run starts: the run does not start, and nothing is touched.
  if (g_interrupted) {
    for (const std::string& f : created) ::unlink(f.c_str());
    std::cerr << "torva: stop requested before the run started; no file was written\n";
    return kExitStopped;
  }

  const std::string progress = names[kProgress];
  const std::string stopfile = names[kStopReq];
  const std::string runlog = (folder / names[kRunLog]).string();
  // Neither the progress of an earlier run nor its stop request carries over; a stop asked
  // for from here on reaches the engine's first poll.
  auto cannot_write = [&](const std::string& role, const std::string& name) {
    return refuse_run("the " + role + " " + (folder / name).string() + " cannot be written: " +
                      std::strerror(errno));
  };
  if (!prepare_progress(progress)) return cannot_write(kRole[kProgress], progress);
  if (!write_file(stopfile, g_interrupted ? "1\n" : "0\n")) return cannot_write(kRole[kStopReq], stopfile);
  if (write_list && !write_file("Names.dat", list)) return cannot_write("file-name list", "Names.dat");
  const int progress_fd = ::open(progress.c_str(), O_RDONLY | O_CLOEXEC);

  const auto log_before = log_time(runlog);
  std::mutex mu;
  std::condition_variable cv;
  bool done = false;
  int status = 0;
  std::thread runner([&] {
    const int st = engine.run(3);
    std::lock_guard<std::mutex> g(mu);
    status = st;
    done = true;
    cv.notify_all();
  });
  torva_host::ProgressView view;
  bool stop_sent = false;
  {
    std::unique_lock<std::mutex> lk(mu);
    while (!done) {
      // Woken at once when the engine ends; otherwise the progress and a stop signal are
      // looked at ten times a second.
      cv.wait_for(lk, std::chrono::milliseconds(100), [&] { return done; });
      if (done) break;
      lk.unlock();
      if (g_interrupted && !stop_sent) {
        write_file(stopfile, "1\n");
        stop_sent = true;
        view.close();
        std::cerr << "torva: stop requested, ending the current step\n";
      }
      view.show(torva_host::read_progress(progress_fd, true));
      lk.lock();
    }
  }
  runner.join();
  // A stop request must not stop the next call of the engine in this folder.
  write_file(stopfile, "0\n");
  view.close();

  if (progress_fd >= 0) ::close(progress_fd);

  // What the host knows of the run once the engine has ended.
  RunEnd e;
  e.status = status;
  e.folder = folder.string();
  e.report = (folder / names[2]).string();
  e.runlog = runlog;
  // A folder removed during the run took its files with it: nothing the run wrote is left.
  struct stat st {};
  e.folder_gone = ::stat(folder.c_str(), &st) != 0;
  // An earlier run's counts of warnings are never taken for this run's: the run log is this
  // run's only when the engine wrote it.
  e.own_log = !e.folder_gone && status != 40 && log_time(runlog) != log_before;
  // From the engine's record: this run's own, whether or not its run log could be written
  // (the progress file, and any other file, may have been cut by the same limit or full disk).
  e.incomplete = engine_record(engine, 2);
  if (status == 41 || status == 42) e.failed = engine_record(engine, 1);
  e.tolerance = engine_record(engine, 3);
  if (e.own_log) {
    std::ifstream in(runlog);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
  const LastWords words = last_words(e);
  for (const std::string& l : words.lines) std::cerr << "torva: " << l << "\n";
  return words.exit;
}
