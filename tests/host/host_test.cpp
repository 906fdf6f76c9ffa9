// The command-line host as a user meets it: its exit codes and messages, and earlier
// results that a refused run leaves byte for byte as they were.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "io/plaintext.h"
#include "support/filesizelimit.h"
#include "support/workdir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using torva::testing::WorkDir;

struct HostRun {
  int code = -1;
  std::string out;  // standard output and standard error
};

// How the host is started beside its folder, its arguments and its log.
struct Start {
  std::vector<std::string> env;  // variables that say how the runtime runs (the caller's own left out)
  // SIGTERM already pending (sent, and held back) when the host starts: a stop signal that
  // came before the host could take it, whatever the machine's load.
  bool term_pending = false;
  // SIGHUP ignored from the start, as `nohup` starts a program.
  bool ignore_hup = false;
  int out = -1;  // a descriptor for the standard output and error instead of the log
  // Started under the test as its tracer: held at its first instruction until the test lets
  // it go on (trace_until).
  bool traced = false;
  // Started where /proc is not mounted: in a mount namespace of its own with an empty file
  // system over /proc. A child that cannot make one ends with kCannotHideProc.
  bool without_proc = false;
  // The name the host is started by (its argv[0]) instead of its path, when given.
  std::string name;
};

constexpr int kCannotHideProc = 77;

// Starts the host in `dir` with `args`; its output goes to a file beside the folder.
pid_t start_host(const fs::path& dir, const std::vector<std::string>& args, const fs::path& log,
                 const Start& how) {
  // Extra variables say how the runtime runs: the caller's own settings of it are left out.
  std::vector<std::string> env(how.env);
  const auto runtime_setting = [](const std::string& e) {
    for (const char* v : {"OMP_NUM_THREADS=", "OMP_WAIT_POLICY=", "GOMP_SPINCOUNT=", "KMP_BLOCKTIME=",
                          "KMP_LIBRARY=", "OMP_DISPLAY_ENV="})
      if (e.rfind(v, 0) == 0) return true;
    return false;
  };
  for (char** e = environ; *e; ++e)
    if (how.env.empty() || !runtime_setting(*e)) env.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> all{how.name.empty() ? TORVA_HOST_EXE : how.name};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const char* folder = dir.c_str();
  const char* out = log.c_str();
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  // The child does only what a process may do after a fork: open, duplicate, set its signals
  // and start the host.
  const int fd = how.out >= 0 ? how.out : ::open(out, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (fd < 0 || in < 0 || ::dup2(fd, 1) < 0 || ::dup2(1, 2) < 0 || ::dup2(in, 0) < 0 || ::chdir(folder) != 0)
    ::_exit(127);
  // The signals at their default actions, as a program started from a terminal has them
  // (the test process, or what started it, may ignore some, and the host would inherit
  // that); an ignored one stays ignored in the program started.
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  for (const int sig : {SIGPIPE, SIGXFSZ, SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &dfl, nullptr);
  if (how.ignore_hup) {
    struct sigaction ign {};
    ign.sa_handler = SIG_IGN;
    ::sigaction(SIGHUP, &ign, nullptr);
  }
  // A signal held back stays pending through the start of the host.
  sigset_t mask;
  sigemptyset(&mask);
  if (how.term_pending) sigaddset(&mask, SIGTERM);
  ::sigprocmask(SIG_SETMASK, &mask, nullptr);
  if (how.term_pending) ::kill(::getpid(), SIGTERM);
  if (how.traced && ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(127);
  // The namespace's mounts are made private first: the file system over /proc must never reach
  // the namespace that the test runs in.
  if (how.without_proc && (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                           ::mount("none", "/proc", "tmpfs", 0, nullptr) != 0))
    ::_exit(kCannotHideProc);
  ::execve(TORVA_HOST_EXE, argv.data(), envp.data());
  ::_exit(127);
}

pid_t start_host(const fs::path& dir, const std::vector<std::string>& args, const fs::path& log,
                 const std::vector<std::string>& env_extra = {}) {
  Start how;
  how.env = env_extra;
  return start_host(dir, args, log, how);
}

// Whether a sanitized host's run ended on LeakSanitizer's own failure at its exit (the tracer
// that stops the threads to scan them crashed), which says nothing of the run: its files
// were written and its last words said. A leak report is not such a failure.
bool leak_checker_failed(const std::string& out) {
  return out.find("LeakSanitizer has encountered a fatal error") != std::string::npos &&
         out.find("detected memory leaks") == std::string::npos;
}

// A sanitized host's run that ended on the leak checker's own failure (leak_checker_failed)
// ended with the checker's code after the host had ended its run: the host's own exit code is
// the one its last words name ("torva: status N: ...").
void take_the_hosts_own_code(HostRun& r) {
  if (!leak_checker_failed(r.out)) return;
  const std::string head = "torva: status ";
  const std::size_t at = r.out.find(head);
  if (at != std::string::npos) r.code = std::atoi(r.out.c_str() + at + head.size());
}

// The host's end: its exit code, or 128 plus the signal that ended it (as a shell shows it),
// and its output.
HostRun finish_host(pid_t pid, const fs::path& log) {
  HostRun r;
  int st = 0;
  if (pid > 0 && waitpid(pid, &st, 0) == pid) {
    if (WIFEXITED(st)) r.code = WEXITSTATUS(st);
    if (WIFSIGNALED(st)) r.code = 128 + WTERMSIG(st);
  }
  std::ifstream in(log);
  std::ostringstream s;
  s << in.rdbuf();
  r.out = s.str();
  take_the_hosts_own_code(r);
  return r;
}

// Whether the host has ended (it stays to be reaped by finish_host).
bool ended(pid_t pid) {
  siginfo_t info{};
  return ::waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == pid;
}

// The host's end as finish_host gives it, waited for `seconds` at most: a host still running
// then is killed (SIGKILL: code 137) instead of holding the test up.
HostRun finish_host_within(pid_t pid, const fs::path& log, int seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (pid > 0 && !ended(pid) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (pid > 0 && !ended(pid)) ::kill(pid, SIGKILL);
  return finish_host(pid, log);
}

// The host held still (SIGSTOP): true once every thread of it has stopped, false when it
// ended first (it stays to be reaped by finish_host).
bool hold_still(pid_t pid) {
  if (::kill(pid, SIGSTOP) != 0) return false;
  for (;;) {
    siginfo_t info{};
    if (::waitid(P_PID, pid, &info, WSTOPPED | WEXITED | WNOWAIT) == 0) return info.si_code == CLD_STOPPED;
    if (errno != EINTR) return false;
  }
}

// Where a run stands against a point of it, as the test reads the run's files.
enum class At { before, there, past };

// Sends `sig` (none when 0) to the host at the point of its run where `at` says it is there,
// after `meanwhile` when one is given. The test looks again, does `meanwhile` and signals
// while the host is held still, and lets it go on after: the signal comes at the point the
// test has seen, however busy the machine is. False when the run went past the point, or
// ended, before the test saw it there.
bool signal_at(pid_t pid, int sig, const std::function<At()>& at, const std::function<void()>& meanwhile = {}) {
  for (;;) {
    At now = at();
    if (now == At::there) {
      if (!hold_still(pid)) return false;
      now = at();
      if (now == At::there) {
        if (meanwhile) meanwhile();
        if (sig != 0) ::kill(pid, sig);
      }
      ::kill(pid, SIGCONT);
    }
    if (now != At::before) return now == At::there;
    if (ended(pid)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Why this test process cannot trace the host that it starts; empty when it can. A process
// that is traced already (under `strace -f` or a debugger: its TracerPid) starts hosts that
// its own tracer traces, and a system may refuse tracing altogether (a container's policy,
// Yama's ptrace_scope 3).
std::string why_the_host_cannot_be_traced() {
  std::ifstream status("/proc/self/status");
  for (std::string l; std::getline(status, l);)
    if (l.rfind("TracerPid:", 0) == 0 && std::atoi(l.c_str() + 10) != 0)
      return "this test process is traced already (by process " + std::to_string(std::atoi(l.c_str() + 10)) +
             "): it cannot trace the host that it starts";
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) == 0 ? 0 : 1);
  int st = 0;
  if (pid < 0 || ::waitpid(pid, &st, 0) != pid || !WIFEXITED(st) || WEXITSTATUS(st) != 0)
    return "this test process may not trace the host that it starts (it is traced already, or the system "
           "forbids tracing)";
  return {};
}

// Lets the traced host (Start::traced) run until `there` says, at the entry of one of its
// system calls (of its first thread), that it is there; holds it there, sends it `sig` (none
// when 0) and lets it go on untraced. False when it ended before it got there.
using SystemCall = std::function<bool(pid_t, const __ptrace_syscall_info&)>;
bool signal_at_system_call(pid_t pid, const SystemCall& there, int sig) {
  int st = 0;
  if (::waitpid(pid, &st, 0) != pid || !WIFSTOPPED(st)) return false;  // held after its start
  ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL);
  int pass = 0;
  for (;;) {
    ::ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void*>(long(pass)));
    pass = 0;
    if (::waitpid(pid, &st, 0) != pid || !WIFSTOPPED(st)) return false;
    const int s = WSTOPSIG(st);
    if (s == (SIGTRAP | 0x80)) {
      __ptrace_syscall_info info{};
      if (::ptrace(PTRACE_GET_SYSCALL_INFO, pid, reinterpret_cast<void*>(sizeof info), &info) > 0 &&
          info.op == PTRACE_SYSCALL_INFO_ENTRY && there(pid, info))
        break;
    } else if (s != SIGTRAP) {
      pass = s;  // a signal of the host's own goes on to it
    }
  }
  ::kill(pid, sig);
  ::ptrace(PTRACE_DETACH, pid, nullptr, nullptr);
  return true;
}

// A point of a run: its run log shows `begun` (an analysis's heading) and not yet `ended` (its
// FINISHED line), and the progress file shows `progress` (empty: anything).
std::function<At()> within(const WorkDir& d, const std::string& begun, const std::string& ended_line,
                           const std::string& progress = {}) {
  return [&d, begun, ended_line, progress] {
    const std::string log = d.read("job.log");
    if (log.find(ended_line) != std::string::npos) return At::past;
    if (log.find(begun) == std::string::npos) return At::before;
    if (!progress.empty() && d.read("job.prg").find(progress) == std::string::npos) return At::before;
    return At::there;
  };
}

// The host run on `args` in `dir`, with the variables `env` that say how the runtime runs;
// made once more when the leak checker itself failed.
HostRun run_host(const fs::path& dir, const std::vector<std::string>& args,
                 const std::vector<std::string>& env = {}) {
  const fs::path log = dir.parent_path() / (dir.filename().string() + ".host.txt");
  HostRun r = finish_host(start_host(dir, args, log, env), log);
  if (leak_checker_failed(r.out)) r = finish_host(start_host(dir, args, log, env), log);
  fs::remove(log);
  return r;
}

// LLVM's OpenMP runtime, which the ThreadSanitizer build links, maps a shared-memory file
// when it starts and faults on it (SIGBUS) under a small file-size limit: the host's runs
// under a limit are for the GCC builds (its runtime maps no file).
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TORVA_LLVM_OPENMP_FAULTS_UNDER_A_FILE_LIMIT 1
#endif
#endif
#ifdef TORVA_LLVM_OPENMP_FAULTS_UNDER_A_FILE_LIMIT
#define SKIP_UNDER_A_FILE_LIMIT_WITH_LLVM_OPENMP() \
  GTEST_SKIP() << "LLVM's OpenMP runtime faults on its shared-memory file under a file-size limit"
#else
#define SKIP_UNDER_A_FILE_LIMIT_WITH_LLVM_OPENMP() static_cast<void>(0)
#endif

// The host run with its files limited to `bytes` (a write beyond the limit sends SIGXFSZ,
// which ends a program that does not ignore it); exit code -1 when the limit cannot be set.
// Its output goes through a pipe, which the limit does not cut.
HostRun run_host_with_file_limit(const fs::path& dir, const std::vector<std::string>& args, rlim_t bytes) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return {};
  pid_t pid = -1;
  {
    const torva::testing::FileSizeLimit limit(bytes);
    Start how;
    how.out = fds[1];
    if (limit.set()) pid = start_host(dir, args, {}, how);
  }
  ::close(fds[1]);
  std::string out;
  char buf[4096];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, std::size_t(n));
  ::close(fds[0]);
  HostRun r = finish_host(pid, {});
  r.out = out;
  take_the_hosts_own_code(r);
  return r;
}

std::string example(const std::string& name) {
  std::ifstream in(std::string(TORVA_SOURCE_DIR) + "/examples/" + name);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The 2 x 2 sand group under a lateral load far beyond its capacity: the cap converges
// only on a small part of the load.
std::string overloaded_group() {
  std::string s = example("group2x2_sand_us.dat");
  const std::string from = "\n400000.0 40000.0 0.0";
  const auto at = s.find(from);
  if (at != std::string::npos) s.replace(at, from.size(), "\n400000.0 4.0E7 0.0");
  return s;
}

// The overloaded group spread to a 10 x 10 grid of the same rows under 25 times the load: a
// run whose analysis lasts long enough, on any machine, for a stop request to reach it.
std::string long_overloaded_group() {
  std::string s = overloaded_group();
  const auto rows = s.find("PILE GROUP ROWS\n");
  const auto props = s.find("PILE PROPERTIES\n");
  const std::string from = "\n400000.0 4.0E7 0.0";
  const auto load = s.find(from);
  if (rows == std::string::npos || props == std::string::npos || load == std::string::npos)
    return s;
  std::ostringstream g;
  g << "PILE GROUP ROWS\n100\n";
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j)
      g << "2 2 1 0 0 0 0 0 1 1\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n0.0 " << (i - 4.5) * 4.5 << " "
        << (j - 4.5) * 4.5 << " 0.0 90.0 0.0 0.0\n";
  s.replace(rows, props - rows, g.str());
  s.replace(s.find(from), from.size(), "\n1.0E7 1.0E9 0.0");
  return s;
}

// Every file in the folder and its contents.
std::map<std::string, std::string> snapshot(const WorkDir& d) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(d.path()))
    if (e.is_regular_file()) {
      const std::string name = e.path().filename().string();
      files[name] = d.read(name);
    }
  return files;
}

// Earlier results of a run named "job" that a refused run must leave as they are.
void earlier_run(const WorkDir& d) {
  for (const char* ext : {".out", ".echo", ".sum", ".log", ".cas", ".prg"})
    d.write(std::string("job") + ext, std::string("earlier ") + ext + " of job\n");
  d.write("Names.dat", "earlier file-name list\n");
}

// "Names.dat" naming the run "job", its line `line` replaced by `name`.
void names_with(WorkDir& d, int line, const std::string& name) {
  d.write_names("job.dat", "job");
  std::istringstream in(d.read("Names.dat"));
  std::ostringstream out;
  std::string l;
  for (int i = 1; std::getline(in, l); ++i) out << (i == line ? name : l) << "\n";
  d.write("Names.dat", out.str());
}

struct RefusedCase {
  const char* name;
  void (*prepare)(WorkDir&);  // earlier results and the input as the user left them
  std::vector<std::string> args;
  int code;
  const char* message;
};

// Each case's run is refused with its code and message, and leaves every file as it was.
template <std::size_t N>
void expect_refused(const RefusedCase (&cases)[N]) {
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    WorkDir d;
    c.prepare(d);
    const auto before = snapshot(d);
    const HostRun r = run_host(d.path(), c.args);
    EXPECT_EQ(r.code, c.code) << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("no file was written"), std::string::npos) << r.out;
    EXPECT_EQ(snapshot(d), before);
    std::istringstream out(r.out);
    for (std::string l; std::getline(out, l);) EXPECT_FALSE(torva::find_control(l).found()) << torva::shown_plain(l);
  }
}

TEST(Host, RunsThatCannotStartAreRefusedBeforeAnythingIsWritten) {
  const RefusedCase cases[] = {
      {"input named like the results report",
       [](WorkDir& d) { earlier_run(d); d.write("job.out", example("group2x2_sand_us.dat")); },
       {"job.out"}, 61, "the input data file job.out and the results report job.out are one file"},
      {"input named like the run log",
       [](WorkDir& d) { earlier_run(d); d.write("job.log", example("group2x2_sand_us.dat")); },
       {"job.log"}, 61, "the input data file job.log and the run log job.log are one file"},
      {"input named like the file-name list",
       [](WorkDir& d) { earlier_run(d); d.write("Names.dat", example("group2x2_sand_us.dat")); },
       {"Names.dat"}, 61, "the file-name list Names.dat and the input data file Names.dat are one file"},
      {"input of the file-name list missing",
       [](WorkDir& d) {
         earlier_run(d);
         d.write_names("gone.dat", "job");
       },
       {"."}, 61, "gone.dat cannot be read: No such file or directory (named on line 5 of "},
      {"a report that cannot be written",
       [](WorkDir& d) {
         earlier_run(d);
         d.write("job.dat", example("group2x2_sand_us.dat"));
         fs::remove(d.path() / "job.sum");
         fs::create_directory(d.path() / "job.sum");
       },
       {"job.dat"}, 61, "the summary report"},
      {"file-name list that cannot be written",
       [](WorkDir& d) {
         earlier_run(d);
         d.write("job.dat", example("group2x2_sand_us.dat"));
         fs::remove(d.path() / "Names.dat");
         fs::create_directory(d.path() / "Names.dat");
       },
       {"job.dat"}, 61, "file-name list"},
      {"moment-curvature listing with a name the engine would cut",
       [](WorkDir& d) {
         earlier_run(d);
         d.write("job.dat", example("group2x2_sand_us.dat"));
         d.write(std::string(250, 'm'), "");
       },
       {"--mphi", std::string(250, 'm'), "job.dat"}, 61, "the engine takes at most 256"},
      {"moment-curvature listing named like a report",
       [](WorkDir& d) {
         earlier_run(d);
         d.write("job.dat", example("group2x2_sand_us.dat"));
       },
       {"--mphi", "job.sum", "job.dat"}, 61, "the summary report job.sum and the moment-curvature listing "},
      {"file-name list naming the run log Names.dat",
       [](WorkDir& d) {
         earlier_run(d);
         d.write("job.dat", example("group2x2_sand_us.dat"));
         d.write_names("job.dat", "job");
         std::string list = d.read("Names.dat");
         list.replace(list.find("job.log"), 7, "Names.dat");
         d.write("Names.dat", list);
       },
       {"."}, 61, "the file-name list Names.dat and the run log Names.dat (Names.dat line 10) are one file"},
      {"folder without a file-name list",
       [](WorkDir& d) {
         earlier_run(d);
         fs::remove(d.path() / "Names.dat");
       },
       {"."}, 61, "Names.dat does not exist"},
      {"file-name list that ends early names the missing line",
       [](WorkDir& d) {
         earlier_run(d);
         d.write("Names.dat", "TORVA 1.0\n\n\n\njob.dat\njob.echo\n");
       },
       {"."}, 61, "Names.dat line 7 is missing: expected the name of the results report (the list ends after line 6;"},
      {"file-name list with a blank line names the line",
       [](WorkDir& d) {
         earlier_run(d);
         d.write("job.dat", example("group2x2_sand_us.dat"));
         names_with(d, 10, "     ");
       },
       {"."}, 61, "Names.dat line 10 is blank: expected the name of the run log"},
      {"file-name list that is a folder",
       [](WorkDir& d) {
         earlier_run(d);
         fs::remove(d.path() / "Names.dat");
         fs::create_directory(d.path() / "Names.dat");
       },
       {"."}, 61, "Names.dat is not a regular file"},
      {"moment-curvature listing in a missing folder",
       [](WorkDir& d) {
         earlier_run(d);
         d.write("job.dat", example("group2x2_sand_us.dat"));
         names_with(d, 27, "nofolder/job.mph");
       },
       {"."}, 61, "moment-curvature listing"},
      {"input data file that is a folder",
       [](WorkDir& d) {
         earlier_run(d);
         fs::create_directory(d.path() / "sub");
         names_with(d, 5, "sub");
       },
       {"."}, 61, "sub is a folder, not a regular file"},
      {"input data file that is a device",
       [](WorkDir& d) {
         earlier_run(d);
         names_with(d, 5, "/dev/zero");
       },
       {"."}, 61, "/dev/zero is a device"},
      {"input data file that is a FIFO",
       [](WorkDir& d) {
         earlier_run(d);
         ::mkfifo((d.path() / "job.dat").c_str(), 0644);
         names_with(d, 5, "job.dat");
       },
       {"."}, 61, "job.dat is a FIFO"},
      {"results report that is a device",
       [](WorkDir& d) {
         earlier_run(d);
         d.write("job.dat", example("group2x2_sand_us.dat"));
         names_with(d, 7, "/dev/full");
       },
       {"."}, 61, "the results report /dev/full is a device"},
      {"run log that is a FIFO",
       [](WorkDir& d) {
         earlier_run(d);
         d.write("job.dat", example("group2x2_sand_us.dat"));
         fs::remove(d.path() / "job.log");
         ::mkfifo((d.path() / "job.log").c_str(), 0644);
       },
       {"job.dat"}, 61, "job.log is a FIFO"},
      {"plate model file that is a FIFO",
       [](WorkDir& d) {
         earlier_run(d);
         d.write("job.dat", example("group2x2_plate_us.dat"));
         ::mkfifo((d.path() / "job.fem").c_str(), 0644);
       },
       {"job.dat"}, 61, "job.fem is a FIFO, not a regular file"},
      {"plate model file a link to a device",
       [](WorkDir& d) {
         earlier_run(d);
         d.write("job.dat", example("group2x2_plate_us.dat"));
         fs::create_symlink("/dev/zero", d.path() / "job.fem");
       },
       {"job.dat"}, 61, "job.fem is a device, not a regular file"},
      {"input named like the plate program's file list",
       [](WorkDir& d) { earlier_run(d); d.write("tslab.dat", example("group2x2_sand_us.dat")); },
       {"tslab.dat"}, 61, "the input data file tslab.dat and the plate program's file list tslab.dat are one file"},
      {"results report named like a plate program's work file",
       [](WorkDir& d) {
         earlier_run(d);
         d.write("job.dat", example("group2x2_sand_us.dat"));
         names_with(d, 7, "fort3");
       },
       {"."}, 61, "the results report fort3 (Names.dat line 7) and the plate program's work file fort3 are one file"},
      {"summary report a link to a results report not yet written",
       [](WorkDir& d) {
         earlier_run(d);
         d.write("job.dat", example("group2x2_sand_us.dat"));
         names_with(d, 7, "new.out");
         fs::remove(d.path() / "job.sum");
         fs::create_symlink("new.out", d.path() / "job.sum");
       },
       {"."}, 61, "the results report new.out (Names.dat line 7) and the summary report job.sum (Names.dat line 8) are one file"},
      {"input whose name ends in a blank",
       [](WorkDir& d) { earlier_run(d); d.write("job.dat ", example("group2x2_sand_us.dat")); },
       {"job.dat "}, 61, "\"job.dat \" ends in a blank"},
      {"input whose name holds a line end",
       [](WorkDir& d) { earlier_run(d); d.write("jo\nb.dat", example("group2x2_sand_us.dat")); },
       {"jo\nb.dat"}, 61, "the name of the input data file \"jo?b.dat\" holds a line end"},
      // The reports, the plot data and the last words show the input's name: a terminal
      // would act on a control character in it.
      {"input whose name holds an escape sequence",
       [](WorkDir& d) { earlier_run(d); d.write("job\x1b[31m.dat", example("group2x2_sand_us.dat")); },
       {"job\x1b[31m.dat"}, 61,
       "the name of the input data file \"job?[31m.dat\" holds a control character, code 27 (escape); rename the file"},
      {"input whose name holds a C1 control written in UTF-8",
       [](WorkDir& d) { earlier_run(d); d.write("job\xc2\x9b" "31m.dat", example("group2x2_sand_us.dat")); },
       {"job\xc2\x9b" "31m.dat"}, 61,
       "the name of the input data file \"job?31m.dat\" holds a control character, U+009B (control sequence "
       "introducer); rename the file"},
      // A name that is not UTF-8 shows as the terminal guesses; a right-to-left override
      // shows what follows it reversed ("job.exe" for "exe.boj").
      {"input whose name is not UTF-8",
       [](WorkDir& d) { earlier_run(d); d.write("job\xc3.dat", example("group2x2_sand_us.dat")); },
       {"job\xc3.dat"}, 61,
       "the name of the input data file \"job?.dat\" holds a byte that is not utf-8, code 195; rename the file"},
      {"input whose name holds a right-to-left override",
       [](WorkDir& d) { earlier_run(d); d.write("job\xe2\x80\xae" "tad.dat", example("group2x2_sand_us.dat")); },
       {"job\xe2\x80\xae" "tad.dat"}, 61,
       "the name of the input data file \"job?tad.dat\" holds a bidirectional control character, U+202E "
       "(right-to-left override); rename the file"},
      {"input whose name holds a right-to-left mark",
       [](WorkDir& d) { earlier_run(d); d.write("job\xe2\x80\x8f" ".dat", example("group2x2_sand_us.dat")); },
       {"job\xe2\x80\x8f" ".dat"}, 61,
       "the name of the input data file \"job?.dat\" holds a bidirectional control character, U+200F "
       "(right-to-left mark); rename the file"},
      {"a report whose name in the list holds an Arabic letter mark",
       [](WorkDir& d) {
         earlier_run(d);
         names_with(d, 7, "job\xd8\x9c" ".out");
         d.write("job.dat", example("group2x2_sand_us.dat"));
       },
       {"."}, 61,
       "the name of the results report \"job?.out\" holds a bidirectional control character, U+061C (arabic "
       "letter mark)"},
      {"a report whose name in the list holds a raw C1 control",
       [](WorkDir& d) {
         earlier_run(d);
         names_with(d, 7, "job\x85.out");
         d.write("job.dat", example("group2x2_sand_us.dat"));
       },
       {"."}, 61, "the name of the results report \"job?.out\" holds a control character, code 133 (next line)"},
      {"missing input",
       [](WorkDir& d) { earlier_run(d); },
       {"gone.dat"}, 61, "gone.dat does not exist"},
  };
  expect_refused(cases);
}

// The host run in `dir` while another run holds the folder `held` as the host does.
HostRun run_host_beside_a_run_in(const fs::path& held, const fs::path& dir, const std::vector<std::string>& args) {
  const int fd = ::open(held.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) return {};
  const HostRun r = run_host(dir, args);
  ::close(fd);
  return r;
}

TEST(Host, ASecondRunInAFolderInUseIsRefused) {
  WorkDir d;
  earlier_run(d);
  d.write("job.dat", example("group2x2_sand_us.dat"));
  const auto before = snapshot(d);
  const HostRun r = run_host_beside_a_run_in(d.path(), d.path(), {"job.dat"});
  EXPECT_EQ(r.code, 62) << r.out;
  EXPECT_NE(r.out.find("another run is using the folder"), std::string::npos) << r.out;
  EXPECT_EQ(snapshot(d), before);
}

// A run that would write a file into a folder that another run holds is refused, naming the
// file: the results report that the list names in another folder, and the plate program's
// files beside an input in another folder. Nothing is written.
TEST(Host, ARunNeverWritesIntoAFolderThatAnotherRunHolds) {
  const struct {
    const char* name;
    int line;          // the line of Names.dat that names a file in the other folder
    const char* file;  // that file
    bool link;         // the line names the file here, a link to the file in the other folder
    const char* named; // the file the refusal names
    const char* role;  // and its role
  } cases[] = {{"the results report", 7, "job.out", false, "job.out", "results report"},
               {"a results report linked to one in the other folder", 7, "job.out", true, "job.out", "results report"},
               {"the input, beside which the plate program writes", 5, "job.dat", false, "job.fel",
                "plate program's listing"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WorkDir d, other;
    names_with(d, c.line, c.link ? c.file : (other.path() / c.file).string());
    if (c.link) {
      other.write(c.file, "");
      fs::create_symlink(other.path() / c.file, d.path() / c.file);
    }
    d.write("job.dat", example("single_pile_elastic_us.dat"));
    other.write("job.dat", example("single_pile_elastic_us.dat"));
    const auto before = snapshot(d), other_before = snapshot(other);
    const HostRun r = run_host_beside_a_run_in(other.path(), d.path(), {"."});
    EXPECT_EQ(r.code, 62) << r.out;
    EXPECT_NE(r.out.find("another run is using the folder " + other.path().string() + ", where this run would write its " +
                         c.role + " " + ((c.link ? d.path() : other.path()) / c.named).string() + ";"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(snapshot(d), before);
    EXPECT_EQ(snapshot(other), other_before);
  }
}

// Two runs never write one file, whatever its names: one run names a results report in a third
// folder, the other names its own report, a hard link to that file, made before either run or
// while the first runs (to the report it made anew in place of the earlier one of its name,
// the file it writes). Whichever comes second is refused (62), naming its file, and the first
// run's report holds the first run's results only, whole (the second's would be much longer,
// its combinations at its end).
TEST(Host, ARunNeverWritesAFileThatAnotherRunWritesUnderAnotherName) {
  const struct {
    const char* name;
    bool linked_first;  // the run that names the hard link runs first
    bool link_during;   // the link is made while the first run goes on
  } cases[] = {{"the run that names the report in the other folder first", false, false},
               {"the run that names its hard link first", true, false},
               {"a link made while the first run goes on", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WorkDir shared, a, b;
    shared.write("shared.out", "an earlier report\n");
    names_with(a, 7, (shared.path() / "shared.out").string());
    names_with(b, 7, "j.out");
    const auto link = [&] { fs::create_hard_link(shared.path() / "shared.out", b.path() / "j.out"); };
    if (!c.link_during) link();
    WorkDir& first = c.linked_first ? b : a;
    WorkDir& second = c.linked_first ? a : b;
    first.write("job.dat", long_overloaded_group());
    second.write("job.dat", example("group3x2_clay_sand_si.dat"));
    const fs::path log = first.path().parent_path() / (first.path().filename().string() + ".host.txt");
    const pid_t pid = start_host(first.path(), {"."}, log);
    // The second run while the first is in its analysis (held still meanwhile), then a stop.
    HostRun r;
    const bool sent = signal_at(pid, SIGTERM,
                                within(first, "     LOAD CASE :     1\n", "LOAD CASE   1/  1 FINISHED"), [&] {
                                  if (c.link_during) link();
                                  r = run_host(second.path(), {"."});
                                });
    const HostRun f = finish_host(pid, log);
    fs::remove(log);
    ASSERT_TRUE(sent) << f.out;
    EXPECT_EQ(r.code, 62) << r.out;
    const fs::path named = c.linked_first ? shared.path() / "shared.out" : b.path() / "j.out";
    EXPECT_NE(r.out.find("torva: another run is writing the results report " + named.string() +
                         " under another name (a link to one file);"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("no file was written"), std::string::npos) << r.out;
    EXPECT_EQ(f.code, 4) << f.out;
    const std::string report = shared.read("shared.out");
    EXPECT_NE(report.find("2 X 2 GROUP OF 18"), std::string::npos);
    EXPECT_EQ(report.find("3 X 2 GROUP OF 600 MM"), std::string::npos);
    EXPECT_EQ(report.find("LOAD COMBINATIONS RESULTS"), std::string::npos);
    EXPECT_EQ(report.find('\0'), std::string::npos);
  }
}

// Two runs started together in one folder: one runs, the other is refused, and the one that
// ran analysed its own input.
TEST(Host, TwoRunsStartedTogetherNeverSwapInputs) {
  WorkDir d;
  d.write("a.dat", example("single_pile_elastic_us.dat"));
  d.write("b.dat", example("group2x2_sand_us.dat"));
  const fs::path la = d.path() / "a.host.txt", lb = d.path() / "b.host.txt";
  const pid_t pa = start_host(d.path(), {"a.dat"}, la);
  const pid_t pb = start_host(d.path(), {"b.dat"}, lb);
  const HostRun ra = finish_host(pa, la), rb = finish_host(pb, lb);
  EXPECT_TRUE((ra.code == 0 && rb.code == 62) || (ra.code == 62 && rb.code == 0) ||
              (ra.code == 0 && rb.code == 0))
      << ra.out << rb.out;
  if (ra.code == 0) {
    EXPECT_NE(d.read("a.echo").find("SINGLE 24 IN STEEL PIPE"), std::string::npos);
  }
  if (rb.code == 0) {
    EXPECT_NE(d.read("b.echo").find("2 X 2 GROUP OF 18"), std::string::npos);
  }
}

// The host's exit code 60, and its last words and the end of the run log naming the one
// analysis not completed in full (`line`: the case, its outcome and the load reached).
void expect_one_incomplete(const HostRun& r, const std::string& log, const std::string& line) {
  EXPECT_EQ(r.code, 60) << r.out;
  EXPECT_NE(r.out.find("torva: not completed in full: " + line + "\n"), std::string::npos) << r.out;
  const std::string tail = "\n     ANALYSES NOT COMPLETED IN FULL :    1\n     " + line + "\n";
  ASSERT_GE(log.size(), tail.size());
  EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
}

TEST(Host, AnAnalysisBelowItsFullLoadEndsTheRunLogAndTheExitCode) {
  WorkDir d;
  d.write("job.dat", overloaded_group());
  const HostRun r = run_host(d.path(), {"job.dat"});
  const std::string log = d.read("job.log");
  // The cause is named once, in the last words: the piles' axial capacity beyond the load
  // reached; the singular tangents met on the way are one warning, not one a retry.
  expect_one_incomplete(r, log,
                        "LOAD CASE      1: SOLUTION BELOW THE TOTAL LOAD, LOAD REACHED   15.62 %: BEYOND IT THE PILES "
                        "REACHED THEIR AXIAL CAPACITY (PULL-OUT)");
  const std::string singular = "DETERMINANT OF STIFFNESS MATRIX IS ZERO";
  EXPECT_EQ(log.find(singular), log.rfind(singular)) << log;
  // The engine's own status stays that of a completed run; the host's last words give one
  // number for the outcome, its exit code's.
  EXPECT_NE(log.find("     ANALYSIS COMPLETED\n"), std::string::npos);
  EXPECT_NE(r.out.find("torva: status 60: the run ended, but not every analysis completed in full\n"), std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("status 0"), std::string::npos) << r.out;
}

// A stiffness point whose target (Y 6 in) lies beyond what the 2 x 2 group carries: exit 60,
// the last words and the end of the run log naming the point, the displacement nearest the
// target, the analyses run and why. At this trial limit (8) the trial at the limit was once
// printed as the point's answer (0.66164 in) with exit 0.
TEST(Host, ATargetPointBeyondTheCapacityEndsWithExitCode60) {
  WorkDir d;
  std::ifstream in(std::string(TORVA_SOURCE_DIR) + "/tests/stiffness/group2x2_target_beyond_capacity_us.dat");
  std::ostringstream text;
  text << in.rdbuf();
  d.write("job.dat", text.str());
  const HostRun r = run_host(d.path(), {"job.dat"});
  expect_one_incomplete(r, d.read("job.log"),
                        "LOAD CASE      1, STIFFNESS ESTIMATION: TARGET NOT REACHED AT POINT    1: COMPUTED 2.46059 IN "
                        "AGAINST TARGET 6.00000 IN AFTER 16 ANALYSES: ITS TRIALS TOWARDS THE TARGET LIE BEYOND THE "
                        "CAPACITY OF THE PILES");
}

// The plate-cap example under ten times its vertical load, with a coarser smallest
// increment: the plate's stepping halves its increment below the smallest after half the
// load.
std::string overloaded_plate() {
  std::string s = example("group2x2_plate_us.fem");
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"\n0.25 0.0 1.0 0.01 50 ", "\n0.25 0.0 1.0 0.1 10 "},
                                 {" 40000.0 -400000.0 ", " 40000.0 -4.0E6 "}}) {
    const auto at = s.find(from);
    if (at != std::string::npos) s.replace(at, from.size(), to);
  }
  return s;
}

// A plate cap whose stepping ends below its load says so as the rigid cap does: the
// outcome list, the run log's list, the results report and the exit code; the step log
// keeps its own line, and the engine writes nothing of its own to the standard error.
TEST(Host, APlateCapBelowItsFullLoadEndsWithItsOutcomeAndTheExitCode) {
  WorkDir d;
  d.write("job.dat", example("group2x2_plate_us.dat"));
  d.write("job.fem", overloaded_plate());
  const HostRun r = run_host(d.path(), {"job.dat"});
  const std::string log = d.read("job.log");
  expect_one_incomplete(r, log, "LOAD CASE      1: SOLUTION BELOW THE TOTAL LOAD, LOAD REACHED   50.00 %");
  EXPECT_NE(d.read("job.cas").find("\n    2 SOLUTION AT    50.00 % OF THE TOTAL LOAD\n"), std::string::npos)
      << d.read("job.cas");
  const std::string warning = "     ** WARNING **  PLATE MODEL OF THE CAP: REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED\n";
  EXPECT_NE(log.find(warning), std::string::npos) << log;
  EXPECT_NE(d.read("job.out").find(warning), std::string::npos);
  EXPECT_NE(d.read("job.out").find("RESULTS ARE FOR    50.00% OF THE TOTAL LOAD"), std::string::npos);
  EXPECT_NE(d.read("job.flg").find("\nerror, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED\n"), std::string::npos);
  EXPECT_EQ(r.out.find("REQUIRED INCREMENT"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("ITER ="), std::string::npos) << r.out;
}

// A plate model that the run refuses: the host says what failed, not only its code: the
// missing file by its path, and the line and field of a value the file may not hold.
TEST(Host, APlateModelRefusedIsNamedByTheHost) {
  WorkDir d;
  d.write("job.dat", example("group2x2_plate_us.dat"));
  const HostRun r = run_host(d.path(), {"job.dat"});
  EXPECT_EQ(r.code, 47) << r.out;
  const std::string missing = "MODEL FILE " + (d.path() / "job.fem").string() + " IS MISSING";
  EXPECT_NE(r.out.find("PLATE MODEL OF THE CAP IS MISSING OR INVALID: " + missing + "\n"
                       "torva: status 47: the plate model of the cap is missing"),
            std::string::npos)
      << r.out;
  const std::string log = d.read("job.log");
  EXPECT_NE(log.find("    PLATE MODEL OF THE CAP IS MISSING OR INVALID\n     " + missing + "\n"), std::string::npos)
      << log;
  std::string fem = example("group2x2_plate_us.fem");
  fem.replace(fem.find("\n5 5 0.0 -54.0\n"), 16, "\n5 5 0.0 1.0E6\n");
  d.write("job.fem", fem);
  const HostRun far = run_host(d.path(), {"job.dat"});
  EXPECT_EQ(far.code, 47) << far.out;
  // An unreadable field is named with what was found in it, as the run log names it.
  std::string titled = example("group2x2_plate_us.fem");
  titled.replace(0, titled.find('\n'), "PLATE \x1b[31mCAP");
  d.write("job.fem", titled);
  const HostRun escape = run_host(d.path(), {"job.dat"});
  EXPECT_EQ(escape.code, 47) << escape.out;
  EXPECT_NE(escape.out.find("PLATE MODEL FILE job.fem, LINE 1, FIELD title: UNREADABLE, FOUND A CONTROL CHARACTER, "
                            "CODE 27 (ESCAPE)\n"),
            std::string::npos)
      << escape.out;
  d.write("job.fem", fem);
  EXPECT_NE(far.out.find("PLATE MODEL OF THE CAP IS MISSING OR INVALID: PLATE MODEL FILE job.fem, LINE 24, FIELD "
                         "Y OF NODE(5): FOUND 1.0E6, ALLOWED -120000 TO 120000 IN"),
            std::string::npos)
      << far.out;
}

TEST(Host, ACompletedRunExitsZeroAndSaysWhereItsFilesAre) {
  WorkDir d;
  d.write("job.dat", example("single_pile_elastic_us.dat"));
  const HostRun r = run_host(d.path(), {"job.dat"});
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(d.read("job.log").find("NOT COMPLETED IN FULL"), std::string::npos);
  EXPECT_NE(r.out.find("torva: run log in " + (d.path() / "job.log").string()), std::string::npos);
  // Output that is not a terminal holds no control codes.
  EXPECT_EQ(r.out.find('\r'), std::string::npos);
  EXPECT_EQ(r.out.find('\033'), std::string::npos);
  EXPECT_EQ(d.read("job.stp"), "0\n");
}

// Every file a run makes (the reports, the work files, the file-name list, the progress and
// stop-request files, the files of the plate program of the cap) is made readable and
// writable as the user's file-mode mask allows, no more (never executable) and no less, as
// any program's files are.
TEST(Host, TheFilesARunMakesHaveTheModeTheMaskAllows) {
  for (const mode_t mask : {mode_t(022), mode_t(0)}) {
    SCOPED_TRACE("mask " + std::to_string(mask));
    WorkDir d;
    d.write("job.dat", example("group2x2_plate_us.dat"));
    d.write("job.fem", example("group2x2_plate_us.fem"));
    const auto before = snapshot(d);
    const mode_t was = ::umask(mask);
    const HostRun r = run_host(d.path(), {"job.dat"});
    ::umask(was);
    ASSERT_EQ(r.code, 0) << r.out;
    int made = 0;
    for (const auto& [name, text] : snapshot(d)) {
      if (before.count(name) != 0) continue;
      ++made;
      struct stat st {};
      ASSERT_EQ(::stat((d.path() / name).c_str(), &st), 0) << name;
      EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask) << name;
    }
    EXPECT_GT(made, 30);
  }
}

// The long group with a quick first load case before two long ones.
std::string quick_case_then_two_long() {
  std::string s = long_overloaded_group();
  const std::string small = example("group2x2_sand_us.dat");
  const std::string head = "LOAD CASES\n1 0 0 0 0\n", end = "LOAD COMBINATIONS";
  const auto a = s.find(head), b = s.find(end);
  const auto sa = small.find(head), sb = small.find(end);
  if (a == std::string::npos || b == std::string::npos || sa == std::string::npos) return s;
  const std::string quick = small.substr(sa + head.size(), sb - sa - head.size());
  const std::string slow = s.substr(a + head.size(), b - a - head.size());
  s.replace(a, b - a, "LOAD CASES\n3 0 0 0 0\n" + quick + slow + slow);
  return s;
}

// A stop ends the run with status 4 and clears the request; its last words say which
// analyses completed, the one stopped and how many were never started.
TEST(Host, AStopIsClearedWhenTheRunEndsAndNamesTheAnalysesItLeft) {
  WorkDir d;
  d.write("job.dat", quick_case_then_two_long());
  d.write("job.prg", "- ANALYSIS FOR LOAD COMB.   9/  9 FINISHED of an earlier run\n");
  const fs::path log = d.path() / "host.txt";
  const pid_t pid = start_host(d.path(), {"job.dat"}, log);
  // Ctrl-C while the second load case runs.
  const bool sent = signal_at(pid, SIGINT, within(d, "     LOAD CASE :     2\n", "LOAD CASE   2/  3 FINISHED"));
  const HostRun r = finish_host(pid, log);
  ASSERT_TRUE(sent) << r.out;
  EXPECT_EQ(r.code, 4) << r.out;
  EXPECT_NE(r.out.find("stop requested"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("of an earlier run"), std::string::npos) << r.out;
  EXPECT_EQ(d.read("job.stp"), "0\n");
  EXPECT_NE(r.out.find("torva: completed before the stop: load case 1\n"
                       "torva: stopped in load case 2\n"
                       "torva: not started: 1 analysis\n"),
            std::string::npos)
      << r.out;
}

// The 2 x 2 sand group in ten load steps: a run of a few tens of milliseconds.
std::string ten_step_group() {
  std::string s = example("group2x2_sand_us.dat");
  const std::string from = "\n1.0E-4 1.0E-6 0.25 0.01\n";
  const auto at = s.find(from);
  if (at != std::string::npos) s.replace(at, from.size(), "\n1.0E-4 1.0E-6 0.1 0.01\n");
  return s;
}

// The point of a run of one load case where its progress shows load step `step` or a later
// one under way: a message of the step's iterations or its end, with its load factor (the
// case's last message, after its steps, has none).
std::function<At()> at_step(const WorkDir& d, int step) {
  const std::function<At()> in_case = within(d, "     LOAD CASE :     1\n", "LOAD CASE   1/  1 FINISHED");
  return [&d, in_case, step] {
    const At a = in_case();
    if (a != At::there) return a;
    const std::string prg = d.read("job.prg");
    const std::size_t k = prg.find(" STEP:");  // " STEP:" and the step in 5 columns
    if (k == std::string::npos || prg.compare(k + 11, 6, " TCUR:") != 0) return At::before;
    return std::atoi(prg.c_str() + k + 6) >= step ? At::there : At::before;
  };
}

// Whether the host took its stop signal only after the run's last analysis had ended, as it
// measured and says: a signal sent while the host is held still is taken once its thread runs
// again, and the engine's thread may run first, to the end of the analysis.
bool taken_after_the_end(const std::string& out) {
  const std::string head = "torva: the stop came too late: every analysis had ended ";
  const std::size_t at = out.find(head);
  return at != std::string::npos && std::isdigit(static_cast<unsigned char>(out[at + head.size()]));
}

// A run of `input` (job.dat in a fresh folder, the host started as `how` says) sent `sig` at
// the point of it that `point` gives (signal_at), after `meanwhile` (the files changed under
// the held host) when one is given; a run with `meanwhile` that has not ended 120 s later is
// killed (finish_host_within). A run that went past the point before the
// test saw it there (the test waits for its turn on a busy machine), or whose host took the
// signal only after the end (taken_after_the_end), is made again: `sent` is false only when
// none of 20 was signalled in time. The host's end and the files of the last run.
struct SignalledRun {
  HostRun host;
  bool sent = false;
  std::map<std::string, std::string> files;
};
SignalledRun signalled_run(const std::string& input, int sig,
                           const std::function<std::function<At()>(const WorkDir&)>& point, const Start& how = {},
                           const std::function<void(const WorkDir&)>& meanwhile = {}) {
  SignalledRun s;
  for (int attempt = 0; attempt < 20 && !s.sent; ++attempt) {
    WorkDir d;
    d.write("job.dat", input);
    const fs::path log = d.path().parent_path() / (d.path().filename().string() + ".host.txt");
    const pid_t pid = start_host(d.path(), {"job.dat"}, log, how);
    s.sent = meanwhile ? signal_at(pid, sig, point(d), [&] { meanwhile(d); }) : signal_at(pid, sig, point(d));
    s.host = meanwhile ? finish_host_within(pid, log, 120) : finish_host(pid, log);
    fs::remove(log);
    if (taken_after_the_end(s.host.out)) s.sent = false;
    s.files = snapshot(d);
  }
  return s;
}

// A stop while the analysis runs stops the run, wherever it comes: Ctrl-C at each of the ten
// load steps of a short run in turn, from a few milliseconds into it. The run ends with
// status 4 and the stop note, and the request is cleared.
TEST(Host, AStopWhileTheAnalysisRunsStopsTheRunAtAnyPoint) {
  const std::string input = ten_step_group();
  for (int step = 1; step <= 10; ++step) {
    SCOPED_TRACE("Ctrl-C at load step " + std::to_string(step));
    const SignalledRun s = signalled_run(input, SIGINT, [step](const WorkDir& d) { return at_step(d, step); });
    ASSERT_TRUE(s.sent) << "each run went past load step " << step << " before the test saw it";
    const HostRun& r = s.host;
    EXPECT_EQ(r.code, 4) << r.out;
    EXPECT_NE(r.out.find("torva: stop requested, ending the current step\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("torva: status 4: analysis stopped by user\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("too late"), std::string::npos) << r.out;
    EXPECT_NE(s.files.at("job.log").find("     *** ANALYSIS STOPPED BY USER ***"), std::string::npos);
    EXPECT_EQ(s.files.at("job.stp"), "0\n");
  }
}

// A stop that comes after the last analysis (here once the run log shows it finished, while
// the host waits to write its progress) stops none: the run completes with exit code 0 and no
// stop note in its reports, and the last words say that the stop came too late.
TEST(Host, AStopAfterTheLastAnalysisIsNoStop) {
  WorkDir d;
  d.write("job.dat", example("group2x2_sand_us.dat"));
  // The host's output goes into a pipe that is full before it starts: its first line waits
  // until the test reads, and the host cannot end before the signal comes, however fast the
  // run is.
  int fds[2];
  ASSERT_EQ(::pipe2(fds, O_CLOEXEC | O_NONBLOCK), 0);
  ::fcntl(fds[1], F_SETPIPE_SZ, 4096);
  const std::string fill(4096, 'x');
  while (::write(fds[1], fill.data(), fill.size()) > 0) {
  }
  while (::write(fds[1], fill.data(), 1) > 0) {
  }
  ASSERT_EQ(::fcntl(fds[1], F_SETFL, 0), 0);  // the host's writes wait
  Start how;
  how.out = fds[1];
  const pid_t pid = start_host(d.path(), {"job.dat"}, {}, how);
  ::close(fds[1]);
  // The engine's last poll of a stop request comes before the run log says that the last
  // analysis finished.
  while (d.read("job.log").find("     ANALYSIS FOR LOAD CASE   1/  1 FINISHED\n") == std::string::npos && !ended(pid))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ::kill(pid, SIGINT);
  ::fcntl(fds[0], F_SETFL, 0);
  std::string out;
  char buf[4096];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, std::size_t(n));
  ::close(fds[0]);
  HostRun r = finish_host(pid, {});
  const std::size_t own = out.find_first_not_of('x');
  r.out = own == std::string::npos ? std::string() : out.substr(own);
  take_the_hosts_own_code(r);
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("torva: status 0: analysis completed\n"
                       "torva: the stop came too late: every analysis had ended "),
            std::string::npos)
      << r.out;
  EXPECT_TRUE(taken_after_the_end(r.out)) << r.out;
  EXPECT_NE(r.out.find(" before it, and the run completed\n"), std::string::npos) << r.out;
  for (const char* f : {"job.out", "job.sum", "job.log"}) EXPECT_EQ(d.read(f).find("STOPPED BY USER"), std::string::npos) << f;
  EXPECT_EQ(d.read("job.stp"), "0\n");
}

// A stop that comes after the host has looked at what the run left, while it writes its last
// words (here as it writes their first line), is told after them: the stop came too late.
TEST(Host, AStopWhileTheLastWordsAreWrittenIsTold) {
  if (const std::string why = why_the_host_cannot_be_traced(); !why.empty()) GTEST_SKIP() << why;
  WorkDir d;
  d.write("job.dat", example("group2x2_sand_us.dat"));
  const fs::path log = d.path().parent_path() / (d.path().filename().string() + ".host.txt");
  Start how;
  how.traced = true;
  const pid_t pid = start_host(d.path(), {"job.dat"}, log, how);
  ASSERT_GT(pid, 0);
  const auto first_line = [](pid_t p, const __ptrace_syscall_info& c) {
    if (c.entry.nr != SYS_write || c.entry.args[0] != 2 || c.entry.args[2] < 8) return false;
    errno = 0;
    const long word = ::ptrace(PTRACE_PEEKDATA, p, reinterpret_cast<void*>(c.entry.args[1]), nullptr);
    return errno == 0 && std::memcmp(&word, "status 0", 8) == 0;
  };
  const bool sent = signal_at_system_call(pid, first_line, SIGINT);
  HostRun r = finish_host(pid, log);
  fs::remove(log);
  ASSERT_TRUE(sent) << r.out;
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("torva: status 0: analysis completed\n"), std::string::npos) << r.out;
  const std::size_t late = r.out.find("torva: the stop came too late: every analysis had ended ");
  ASSERT_NE(late, std::string::npos) << r.out;
  EXPECT_GT(late, r.out.find("torva: run log in ")) << r.out;
  for (const char* f : {"job.out", "job.sum", "job.log"}) EXPECT_EQ(d.read(f).find("STOPPED BY USER"), std::string::npos) << f;
}

// OMP_NUM_THREADS limits the threads of a run; the default request (0) keeps its rule
// within that limit: 3 processors leave 2 threads for the 4 rows of the group.
TEST(Host, TheThreadCountHonoursOmpNumThreads) {
  WorkDir d;
  d.write("job.dat", example("group2x2_sand_us.dat"));
  const HostRun r = run_host(d.path(), {"job.dat"}, {"OMP_NUM_THREADS=3"});
  EXPECT_EQ(r.code, 0) << r.out;
  const std::string runlog = d.read("job.log");
  EXPECT_NE(runlog.find("     Number Processors :  2/ 3\n"), std::string::npos) << runlog;
  EXPECT_EQ(runlog.find("/ 8\n"), std::string::npos);
}

// A word the command line does not take is refused, not passed over: a second input, an
// unknown option, a word beside -h, --help or --version, --mphi given twice. "--" ends the
// options: a name after it that begins with "-" is a name (here a second input).
TEST(Host, AWrongCommandLineNamesWhatWasRefused) {
  WorkDir d;
  d.write("a.dat", "");
  d.write("b.dat", "");
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {{{"--threads", "a.dat"}, "unknown option --threads"},
               {{"a.dat", "b.dat"}, "a.dat is given, and also b.dat"},
               {{"--mphi"}, "--mphi needs the name of a file"},
               {{"--help", "extra"}, "--help stands alone on the command line: extra is given with it"},
               {{"-h", "a.dat"}, "-h stands alone on the command line: a.dat is given with it"},
               {{"a.dat", "--", "-b.dat"}, "one input or folder at a time: a.dat is given, and also -b.dat"},
               {{"-b.dat"}, "unknown option -b.dat (a name that begins with - goes after --)"},
               {{"a.dat", "--version"}, "--version stands alone on the command line: a.dat is given with it"},
               {{"--version", "x"}, "--version stands alone on the command line: x is given with it"},
               {{"--mphi", "a.mph", "--mphi", "b.mph", "a.dat"},
                "--mphi is given twice (a.mph and b.mph): a run reads one moment-curvature listing"}};
  for (const auto& c : cases) {
    const HostRun r = run_host(d.path(), c.args);
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    // The error stays in sight: one line points to the help instead of the whole help.
    EXPECT_NE(r.out.find("\ntorva: see torva --help for the usage\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Exit status"), std::string::npos) << r.out;
    EXPECT_LE(std::count(r.out.begin(), r.out.end(), '\n'), 2) << r.out;
  }
}

// The last words name the folder and each file by a plain path: no "." or ".." in it.
TEST(Host, TheFolderIsShownByItsOwnPath) {
  WorkDir d;
  d.write("job.dat", example("single_pile_elastic_us.dat"));
  d.write_names("job.dat", "job");
  const HostRun r = run_host(d.path(), {"."});
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("results in " + (d.path() / "job.out").string() + "\n"), std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("/./"), std::string::npos) << r.out;
  // A results report that the list names through "..": shown by its plain path.
  fs::create_directory(d.path() / "f1");
  fs::create_directory(d.path() / "shared");
  names_with(d, 7, "../shared/res.out");
  fs::rename(d.path() / "Names.dat", d.path() / "f1" / "Names.dat");
  fs::rename(d.path() / "job.dat", d.path() / "f1" / "job.dat");
  const HostRun shared = run_host(d.path(), {"f1"});
  EXPECT_EQ(shared.code, 0) << shared.out;
  EXPECT_NE(shared.out.find("results in " + (d.path() / "shared" / "res.out").string() + "\n"), std::string::npos)
      << shared.out;
  EXPECT_EQ(shared.out.find("/../"), std::string::npos) << shared.out;
  // A folder whose name holds an escape sequence: shown with a question mark for the escape
  // (a terminal would act on it), in the progress and the last words alike.
  const fs::path odd = d.path() / "red\x1b[31m";
  fs::create_directory(odd);
  fs::copy_file(d.path() / "f1" / "job.dat", odd / "job.dat");
  const HostRun r2 = run_host(odd, {"job.dat"});
  EXPECT_EQ(r2.code, 0) << r2.out;
  EXPECT_NE(r2.out.find("results in " + (d.path() / "red?[31m" / "job.out").string() + "\n"), std::string::npos)
      << r2.out;
  EXPECT_EQ(r2.out.find('\x1b'), std::string::npos) << r2.out;
}

// A report that fills the space it may take: the run ends with the status of a file that
// cannot be written, names the file and the system's reason, and never says "completed".
TEST(Host, AReportThatCannotBeWrittenInFullEndsTheRunWithItsName) {
  SKIP_UNDER_A_FILE_LIMIT_WITH_LLVM_OPENMP();
  WorkDir d;
  d.write("job.dat", example("group2x2_sand_us.dat"));
  // Files may grow to 16 kB; the results report needs more.
  const HostRun r = run_host_with_file_limit(d.path(), {"job.dat"}, 16384);
  EXPECT_EQ(r.code, 42) << r.out;
  const std::string out = (d.path() / "job.out").string();
  EXPECT_NE(r.out.find("A FILE OF THE RUN CANNOT BE WRITTEN: " + out + ": FILE TOO LARGE"),
            std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("results in"), std::string::npos) << r.out;
  const std::string runlog = d.read("job.log");
  EXPECT_EQ(runlog.find("ANALYSIS COMPLETED"), std::string::npos);
  EXPECT_NE(runlog.find("    A FILE OF THE RUN CANNOT BE WRITTEN\n     " + out +
                        ": FILE TOO LARGE\n"),
            std::string::npos) << runlog;
}

// A file of the plate program of the cap that cannot be written in full is named as the
// run's own files are. Files may grow to 195 kB: only the plate's work files need more, and
// its element scratch file is the first to reach the limit.
TEST(Host, APlateProgramFileThatCannotBeWrittenEndsTheRunWithItsName) {
  SKIP_UNDER_A_FILE_LIMIT_WITH_LLVM_OPENMP();
  WorkDir d;
  d.write("job.dat", example("group2x2_plate_us.dat"));
  d.write("job.fem", example("group2x2_plate_us.fem"));
  const HostRun r = run_host_with_file_limit(d.path(), {"job.dat"}, 195 * 1024);
  EXPECT_EQ(r.code, 42) << r.out;
  const std::string failed = (d.path() / "fort3").string() + ": FILE TOO LARGE";
  EXPECT_NE(r.out.find("torva: A FILE OF THE RUN CANNOT BE WRITTEN: " + failed + "\n"), std::string::npos)
      << r.out;
  const std::string runlog = d.read("job.log");
  EXPECT_NE(runlog.find("    A FILE OF THE RUN CANNOT BE WRITTEN\n     " + failed + "\n"), std::string::npos)
      << runlog;
  EXPECT_NE(d.read("job.out").find(" **** FATAL ERROR **** PLATE MODEL OF THE CAP: A FILE CANNOT BE WRITTEN: " + failed + "\n"),
            std::string::npos);
}

// A run ended at any moment leaves no report with zero bytes in it, and none that mixes the
// earlier run's content with this one's: each is the earlier file whole, or the new run's
// beginning. SIGTERM (what `timeout` and batch schedulers send) ends the run as a stop
// request does.
TEST(Host, AKilledRunLeavesNoZeroBytesAndNoMixOfTwoRuns) {
  for (const int sig : {SIGKILL, SIGTERM}) {
    SCOPED_TRACE(sig == SIGKILL ? "SIGKILL" : "SIGTERM");
    WorkDir d;
    // The earlier run: every file of the set holds its own text.
    for (const char* ext : {".echo", ".out", ".sum", ".plt", ".log", ".cas", ".pld", ".gcd",
                            ".es1", ".es2", ".pls", ".pst", ".kmx", ".wrn", ".trc", ".lsd",
                            ".cvd", ".stt", ".sus"})
      d.write(std::string("job") + ext, std::string(30000, 'E') + " EARLIER RUN " + ext + "\n");
    const auto earlier = snapshot(d);
    const std::string earlier_title = "EARLIER RUN";
    d.write("job.dat", long_overloaded_group());
    const fs::path log = d.path().parent_path() / (d.path().filename().string() + ".host.txt");
    const pid_t pid = start_host(d.path(), {"job.dat"}, log);
    // The signal once the case is in its load steps, the reports written in part.
    const bool sent = signal_at(pid, sig, within(d, "     LOAD CASE :     1\n", "LOAD CASE   1/  1 FINISHED", "STEP:"));
    const HostRun r = finish_host(pid, log);
    fs::remove(log);
    ASSERT_TRUE(sent) << r.out;
    if (sig == SIGTERM) {
      EXPECT_EQ(r.code, 4) << r.out;
      EXPECT_NE(d.read("job.log").find("*** ANALYSIS STOPPED BY USER ***"), std::string::npos);
    }
    for (const auto& [name, text] : snapshot(d)) {
      if (name == "job.dat" || name == "Names.dat" || name == "job.mph") continue;
      SCOPED_TRACE(name);
      const auto old = earlier.find(name);
      if (old != earlier.end() && old->second == text) continue;  // the earlier file whole
      EXPECT_EQ(text.find(earlier_title), std::string::npos);
      if (name != "job.pls" && name != "job.pst") {  // the record files hold binary words
        EXPECT_EQ(text.find('\0'), std::string::npos);
      }
    }
    // The run log says how far the run got: its last line is whole.
    const std::string runlog = d.read("job.log");
    ASSERT_FALSE(runlog.empty());
    EXPECT_EQ(runlog.back(), '\n');
    EXPECT_NE(runlog.find("     LOAD CASE :     1\n"), std::string::npos) << runlog;
  }
}

// A run without a stiffness estimation after one with: the estimation files are empty, not
// the earlier run's; so are the plate program's after a plate run that fails.
TEST(Host, EveryFileOfTheSetHoldsThisRunsContentOrIsEmpty) {
  WorkDir d;
  for (const char* ext : {".es1", ".es2", ".kmx", ".stt"})
    d.write(std::string("job") + ext, "an earlier run's stiffness estimation\n");
  d.write("job.dat", example("group2x2_sand_us.dat"));
  const HostRun r = run_host(d.path(), {"job.dat"});
  EXPECT_EQ(r.code, 0) << r.out;
  for (const char* ext : {".es1", ".es2", ".kmx", ".stt"})
    EXPECT_EQ(d.read(std::string("job") + ext), "") << ext;
  // A plate run that fails (its plate model file is missing) leaves no earlier listing or
  // results of the plate program.
  for (const char* ext : {".fel", ".fer", ".flg"})
    d.write(std::string("job") + ext, "an earlier plate run\n");
  d.write("job.dat", example("group2x2_plate_us.dat"));
  const HostRun plate = run_host(d.path(), {"job.dat"});
  EXPECT_NE(plate.code, 0) << plate.out;
  for (const char* ext : {".fel", ".fer", ".flg"})
    EXPECT_EQ(d.read(std::string("job") + ext).find("an earlier plate run"), std::string::npos) << ext;
}

// A line that holds more values than its record reads: the host's last words count the
// warnings and say where they are; the results report holds them after its heading.
TEST(Host, InputWarningsAreInTheLastWords) {
  WorkDir d;
  std::string s = example("single_pile_elastic_us.dat");
  const std::string from = "\n1.0E-4 1.0E-6 1.0 0.01\n";
  s.replace(s.find(from), from.size(), "\n1.0E-4 1.0E-6 1.0 0.01 7.5\n");
  d.write("job.dat", s);
  const HostRun r = run_host(d.path(), {"job.dat"});
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("torva: 1 input warning: check the values the run read; listed in " +
                       (d.path() / "job.log").string()),
            std::string::npos) << r.out;
  const std::string out = d.read("job.out");
  const auto at = out.find("     INPUT WARNINGS :    1\n     ** WARNING ** LINE 10 HOLDS MORE VALUES");
  EXPECT_NE(at, std::string::npos) << out;
  EXPECT_LT(at, out.find("LOAD CASE"));
}

// Threads without work sleep at once unless the user says how they wait: the runtime shows
// the spin count it took from the environment (GNU runtime; others show no spin count), and
// the host sets it without starting itself again.
TEST(Host, ThreadsWaitPassivelyUnlessTheUserSaysOtherwise) {
  struct Case {
    std::vector<std::string> env;
    const char* spin;  // the spin count the runtime of the run shows last
  };
  const Case cases[] = {{{}, "'0'"},
                        {{"OMP_WAIT_POLICY=active"}, "'30000000000'"},
                        {{"GOMP_SPINCOUNT=1000"}, "'1000'"},
                        {{"OMP_NUM_THREADS=1"}, "'300000'"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env.empty() ? "nothing set" : c.env[0]);
    WorkDir d;
    std::vector<std::string> env = c.env;
    env.push_back("OMP_DISPLAY_ENV=verbose");
    const HostRun r = run_host(d.path(), {"--help"}, env);
    EXPECT_EQ(r.code, 0);
    const std::size_t at = r.out.rfind("GOMP_SPINCOUNT = ");
    if (at == std::string::npos) GTEST_SKIP() << "the OpenMP runtime shows no spin count";
    EXPECT_EQ(r.out.substr(at + 17, std::strlen(c.spin)), c.spin) << r.out;
    // The policy is set before the runtime loads, in one process image: the runtime is
    // loaded (and shows its settings) once.
    EXPECT_EQ(r.out.find("GOMP_SPINCOUNT = "), at) << r.out;
  }
}

// After "--" a word that begins with "-" is the input: here one that is not there.
TEST(Host, ADoubleDashEndsTheOptions) {
  WorkDir d;
  const HostRun r = run_host(d.path(), {"--", "-job.dat"});
  EXPECT_EQ(r.code, 61) << r.out;
  EXPECT_NE(r.out.find((d.path() / "-job.dat").string() + " does not exist"), std::string::npos) << r.out;
}

TEST(Host, HelpNamesTheExitCodes) {
  WorkDir d;
  // The usage names every way the command line is taken: -h as --help, and "--".
  for (const char* h : {"-h", "--help"}) {
    const HostRun u = run_host(d.path(), {h});
    EXPECT_EQ(u.code, 0);
    EXPECT_EQ(u.out.rfind("usage: torva [--mphi FILE] [--] INPUT.dat\n       torva [--] FOLDER\n"
                          "       torva -h | --help | --version\n",
                          0),
              0u)
        << u.out;
  }
  const HostRun r = run_host(d.path(), {"--help"});
  EXPECT_EQ(r.code, 0);
  for (const char* s : {"   0  ", "   4  ", "  60  ", "  61  ", "  41  ", "  42  ", "  62  ", "   2  ",
                        "  44  ", "OMP_NUM_THREADS", "--version"})
    EXPECT_NE(r.out.find(s), std::string::npos) << s;
  // A folder whose file-name list is missing or incomplete is refused with 61 (the engine's
  // own 40 is not reached): the help says so under 61.
  const std::size_t at = r.out.find("  61  "), end = r.out.find("  41  ");
  ASSERT_LT(at, end);
  EXPECT_NE(r.out.substr(at, end - at).find("Names.dat missing or incomplete"), std::string::npos) << r.out;
}

// A run that the file-size limit `bytes` ended (status 42): every file it cut (those of that
// size) is named with the reason in the host's last words, the run log too, which is then not
// pointed to; and every report still whole (results, summary, run log) names each of them at
// its end, after the whole of its content.
void expect_every_cut_file_named(const WorkDir& d, const HostRun& r, rlim_t bytes) {
  EXPECT_EQ(r.out.find("results in"), std::string::npos) << r.out;
  std::vector<std::string> cut;
  for (const auto& [name, text] : snapshot(d))
    if (text.size() == bytes) cut.push_back((d.path() / name).string());
  ASSERT_FALSE(cut.empty());
  for (const std::string& f : cut) EXPECT_NE(r.out.find(f + ": FILE TOO LARGE\n"), std::string::npos) << f << "\n" << r.out;
  if (d.read("job.log").size() == bytes) {
    EXPECT_EQ(r.out.find("run log in"), std::string::npos) << r.out;
  }
  for (const char* report : {"job.out", "job.sum", "job.log"}) {
    const std::string text = d.read(report);
    if (text.size() == bytes) continue;
    const std::size_t at = text.rfind("A FILE OF THE RUN CANNOT BE WRITTEN");
    ASSERT_NE(at, std::string::npos) << report;
    for (const std::string& f : cut) EXPECT_NE(text.find(f + ": FILE TOO LARGE", at), std::string::npos) << report << ": " << f;
    if (std::string(report) == "job.sum") {
      EXPECT_LT(text.find("SUMMARY FOR LOAD CASES AND COMBINATIONS"), at) << report;
    }
  }
}

// A file-size limit (`ulimit -f`, as batch schedulers and shared hosts set one) never ends the
// host by its signal. A run that outgrows it ends with status 42 naming every file that
// reached it with the reason, from the engine's record (the progress file is cut by the same
// limit); every report that could still be written ends naming them all, after the whole of
// its content, instead of looking complete. A limit too small for what the host writes before
// the run (the file-name list it writes, or the stop-request file in a folder's run) refuses
// the run with nothing written.
TEST(Host, AFileSizeLimitEndsTheRunWithTheFilesItCut) {
  SKIP_UNDER_A_FILE_LIMIT_WITH_LLVM_OPENMP();
  const struct {
    const char* example;
    rlim_t bytes;
    bool folder;  // run as a folder holding Names.dat, not on the input
    int code;
    const char* message;
  } cases[] = {{"all_options_us", 50 * 1024, false, 42, "A FILE OF THE RUN CANNOT BE WRITTEN: "},
               {"all_options_us", 1024, false, 42, "A FILE OF THE RUN CANNOT BE WRITTEN: "},
               {"group2x2_plate_us", 1024, false, 42, "A FILE OF THE RUN CANNOT BE WRITTEN: "},
               {"all_options_us", 100, true, 42, "A FILE OF THE RUN CANNOT BE WRITTEN: "},
               {"all_options_us", 20, true, 42, "A FILE OF THE RUN CANNOT BE WRITTEN: "},
               {"all_options_us", 100, false, 61, "the file-name list"},
               {"all_options_us", 1, true, 61, "the stop-request file"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.example) + ", " + std::to_string(c.bytes) + (c.folder ? ", folder" : ""));
    WorkDir d;
    earlier_run(d);
    d.write("job.dat", example(std::string(c.example) + ".dat"));
    d.write("job.fem", example("group2x2_plate_us.fem"));
    if (c.folder) d.write_names("job.dat", "job");
    const auto before = snapshot(d);
    const HostRun r = run_host_with_file_limit(d.path(), {c.folder ? "." : "job.dat"}, c.bytes);
    ASSERT_EQ(r.code, c.code) << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    if (c.code == 61) {
      EXPECT_NE(r.out.find(std::to_string(c.bytes) + " bytes"), std::string::npos) << r.out;
      EXPECT_EQ(r.out.find("needs 0"), std::string::npos) << r.out;
      EXPECT_EQ(snapshot(d), before);
      continue;
    }
    expect_every_cut_file_named(d, r, c.bytes);
    // One sentence a line: the file that failed, then the others cut.
    std::istringstream out(r.out);
    for (std::string l; std::getline(out, l);)
      EXPECT_TRUE(l.find("CANNOT BE WRITTEN") == std::string::npos || l.find("ALSO NOT WRITTEN") == std::string::npos)
          << l;
  }
}

// A report cut during the first of two load cases (the results report reaches a file-size
// limit of 30000 bytes, half way through the first case's tables) ends the run with that
// analysis: the second case is never started, in the progress the host shows, in the run
// log or in the summary report, so that no later analysis runs for reports that cannot hold
// it nor reads as written.
TEST(Host, AFileCutDuringAnAnalysisEndsTheRunWithThatAnalysis) {
  SKIP_UNDER_A_FILE_LIMIT_WITH_LLVM_OPENMP();
  WorkDir d;
  d.write("job.dat", example("cap_soil_springs_si.dat"));
  const HostRun r = run_host_with_file_limit(d.path(), {"job.dat"}, 30000);
  ASSERT_EQ(r.code, 42) << r.out;
  EXPECT_NE(r.out.find("A FILE OF THE RUN CANNOT BE WRITTEN: " + (d.path() / "job.out").string() + ": FILE TOO LARGE\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("LOAD CASE 1/2 FINISHED"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("LOAD CASE 2/2"), std::string::npos) << r.out;
  EXPECT_EQ(d.read("job.log").find("LOAD CASE :     2"), std::string::npos);
  EXPECT_EQ(d.read("job.sum").find("LOAD CASE :     2"), std::string::npos);
}

// Runs that a file-size limit ends, whatever the limit: every report still whole at the end
// names every file cut, also those cut after its own end (the run log cut by its last lines
// after the summary report was ended, the results report cut by its own end). The limits
// sweep the sizes at which the reports and the run log are being ended.
TEST(Host, EveryReportStillWholeNamesEveryFileThatALimitCut) {
  SKIP_UNDER_A_FILE_LIMIT_WITH_LLVM_OPENMP();
  for (const char* name : {"embedded_cap_passive_us", "group2x2_plate_us"}) {
    for (rlim_t bytes = 1500; bytes <= 5000; bytes += 250) {
      SCOPED_TRACE(std::string(name) + ", " + std::to_string(bytes));
      WorkDir d;
      d.write("job.dat", example(std::string(name) + ".dat"));
      d.write("job.fem", example("group2x2_plate_us.fem"));
      const HostRun r = run_host_with_file_limit(d.path(), {"job.dat"}, bytes);
      ASSERT_EQ(r.code, 42) << r.out;
      expect_every_cut_file_named(d, r, bytes);
    }
  }
}

// The reports of a run, without the lines that hold the time of day or the run's timing.
std::map<std::string, std::string> reports(const WorkDir& d) {
  std::map<std::string, std::string> r;
  for (const char* ext : {".out", ".sum", ".echo", ".cas", ".pld", ".log"}) {
    std::istringstream in(torva::testing::mask_variable_lines(d.read(std::string("job") + ext)));
    std::string line, kept;
    while (std::getline(in, line))
      if (line.find("Time:") == std::string::npos) kept += line + "\n";
    r[ext] = kept;
  }
  return r;
}

// A reader that closes the progress stream (a window closed, `head`, `grep -m1`) does not end
// the analysis: it runs to its end with the reports of an undisturbed run and its exit code.
TEST(Host, AReaderThatClosesTheProgressStreamLeavesTheRunToItsEnd) {
  // The small overloaded group: every progress message reaches the output (those of its load
  // steps and of its end among them), so the host writes to the closed stream early.
  WorkDir calm, cut;
  calm.write("job.dat", overloaded_group());
  cut.write("job.dat", overloaded_group());
  ASSERT_EQ(run_host(calm.path(), {"job.dat"}).code, 60);
  int pipe_fds[2];
  ASSERT_EQ(::pipe2(pipe_fds, O_CLOEXEC), 0);  // the host holds no read end
  Start how;
  how.out = pipe_fds[1];
  const fs::path log = cut.path().parent_path() / "unused.txt";
  const pid_t pid = start_host(cut.path(), {"job.dat"}, log, how);
  ::close(pipe_fds[1]);
  ::close(pipe_fds[0]);  // nobody reads the host's output
  const HostRun r = finish_host(pid, log);
  EXPECT_EQ(r.code, 60);
  auto disturbed = reports(cut);
  for (const auto& [ext, text] : reports(calm))
    EXPECT_TRUE(disturbed[ext] == text) << ext << " differs from the undisturbed run's";
}

// A file-name list that gives one file two roles is refused before any file is touched; so is
// one that names a file of the plate program (kept or written by the run) as a report, or one
// that the plate program could not write.
TEST(Host, ANamesListGivingOneFileTwoRolesIsRefusedBeforeAnythingIsTouched) {
  const RefusedCase cases[] = {
      {"results report named like the plate model file",
       [](WorkDir& d) {
         earlier_run(d);
         d.write("job.dat", example("group2x2_plate_us.dat"));
         d.write("job.fem", example("group2x2_plate_us.fem"));
         names_with(d, 7, "job.fem");
       },
       {"."}, 61, "the results report job.fem (Names.dat line 7) and the plate model file job.fem are one file"},
      {"summary report equal to the results report",
       [](WorkDir& d) {
         earlier_run(d);
         d.write("job.dat", example("group2x2_sand_us.dat"));
         names_with(d, 8, "./job.out");
       },
       {"."}, 61, "the results report job.out (Names.dat line 7) and the summary report ./job.out (Names.dat line 8) are one file"},
      {"summary report linked to the results report",
       [](WorkDir& d) {
         earlier_run(d);
         d.write("job.dat", example("group2x2_sand_us.dat"));
         d.write_names("job.dat", "job");
         fs::remove(d.path() / "job.sum");
         fs::create_hard_link(d.path() / "job.out", d.path() / "job.sum");
       },
       {"."}, 61, "the results report job.out (Names.dat line 7) and the summary report job.sum (Names.dat line 8) are one file"},
      {"run log named like the plate program's listing",
       [](WorkDir& d) {
         earlier_run(d);
         d.write("job.dat", example("group2x2_sand_us.dat"));
         names_with(d, 10, "job.fel");
       },
       {"."}, 61, "the run log job.fel (Names.dat line 10) and the plate program's listing job.fel are one file"},
      {"plate program's listing that is a folder",
       [](WorkDir& d) {
         earlier_run(d);
         d.write("job.dat", example("group2x2_plate_us.dat"));
         fs::create_directory(d.path() / "job.fel");
       },
       {"job.dat"}, 61, "the plate program's listing " },
      {"plate program's work file that is a FIFO",
       [](WorkDir& d) {
         earlier_run(d);
         d.write("job.dat", example("group2x2_plate_us.dat"));
         ::mkfifo((d.path() / "fort3").c_str(), 0644);
       },
       {"job.dat"}, 61, "fort3 is a FIFO"},
  };
  expect_refused(cases);
}

// A folder that holds an earlier plate run: whatever the next run is (a rigid cap, the cap
// model files only, a plate model that cannot be read), no file of the plate program is left
// from the earlier run beside the new reports.
TEST(Host, NoPlateFileOfAnEarlierRunIsLeftBesideTheNewReports) {
  const char* const plate_files[] = {"job.fel", "job.fer", "job.flg", "job.fmd", "job.fkw",
                                     "tslab.dat", "tslab.ftr", "fort2", "fort3", "fort4"};
  std::string broken_fem = example("group2x2_plate_us.fem");
  broken_fem.replace(broken_fem.find("\n0.25 0.0 1.0 0.01 50"), 5, "\nX.25");
  std::string model_only = example("group2x2_plate_us.dat");
  model_only.replace(model_only.find("\n1 3 0 1 0"), 10, "\n1 3 0 2 0");
  const struct {
    const char* name;
    std::string dat, fem;
  } cases[] = {{"rigid cap", example("group2x2_sand_us.dat"), ""},
               {"cap model files only", model_only, ""},
               {"plate model that cannot be read", example("group2x2_plate_us.dat"), broken_fem}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WorkDir d;
    d.write("job.dat", example("group2x2_plate_us.dat"));
    d.write("job.fem", example("group2x2_plate_us.fem"));
    ASSERT_EQ(run_host(d.path(), {"job.dat"}).code, 0);
    for (const char* f : plate_files) d.write(f, std::string("earlier plate run: ") + f + "\n");
    d.write("job.dat", c.dat);
    if (!c.fem.empty()) d.write("job.fem", c.fem);
    const HostRun r = run_host(d.path(), {"job.dat"});
    for (const char* f : plate_files)
      EXPECT_EQ(d.read(f).find("earlier plate run"), std::string::npos) << f << "\n" << r.out;
  }
}

// A plate cap none of whose load steps converged: the summary report says so, as it does for
// a part of the load, and does not read as a completed run.
TEST(Host, APlateCapWithoutAConvergedStepSaysSoInTheSummary) {
  WorkDir d;
  d.write("job.dat", example("group2x2_plate_us.dat"));
  std::string fem = overloaded_plate();
  fem.replace(fem.find(" 40000.0 -4.0E6 "), 16, " 40000.0 -4.0E8 ");
  d.write("job.fem", fem);
  const HostRun r = run_host(d.path(), {"job.dat"});
  expect_one_incomplete(r, d.read("job.log"), "LOAD CASE      1: NO CONVERGENCE ON PILE CAP, LOAD REACHED    0.00 %");
  for (const char* ext : {".sum", ".out"}) {
    const std::string text = d.read(std::string("job") + ext);
    EXPECT_NE(text.find("TORVA COULD NOT GET SOLUTION FOR 100% OF THE LOAD"), std::string::npos) << ext;
  }
}

// A folder removed while its run goes on: the host names the file that failed and why, and
// points to no run log that is gone.
TEST(Host, AFolderRemovedDuringTheRunIsNamedByTheHost) {
  const fs::path log = fs::temp_directory_path() / ("torva_removed_" + std::to_string(::getpid()) + ".txt");
  pid_t pid = -1;
  fs::path folder;
  bool removed = false;
  {
    WorkDir d;
    folder = d.path();
    d.write("job.dat", quick_case_then_two_long());
    pid = start_host(d.path(), {"job.dat"}, log);
    // The folder and every file in it, while the host is held still in the second load case.
    removed = signal_at(pid, 0, within(d, "     LOAD CASE :     2\n", "LOAD CASE   2/  3 FINISHED"), [&] {
      std::error_code ec;
      fs::remove_all(folder, ec);
    });
  }
  const HostRun r = finish_host(pid, log);
  fs::remove(log);
  ASSERT_TRUE(removed) << r.out;
  ASSERT_FALSE(fs::exists(folder));
  EXPECT_NE(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("torva: A FILE OF THE RUN CANNOT BE "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(folder.string() + "/"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("was removed during the run"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("run log in"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("results in"), std::string::npos) << r.out;
}

// The system call of the host's earliest code that holds the stop signals back: blocks exactly
// SIGINT, SIGTERM and SIGHUP.
bool holds_the_stops(pid_t p, const __ptrace_syscall_info& c) {
  if (c.entry.nr != SYS_rt_sigprocmask || c.entry.args[0] != SIG_BLOCK || c.entry.args[1] == 0) return false;
  errno = 0;
  const long word = ::ptrace(PTRACE_PEEKDATA, p, reinterpret_cast<void*>(c.entry.args[1]), nullptr);
  const unsigned long stops = (1ul << (SIGINT - 1)) | (1ul << (SIGTERM - 1)) | (1ul << (SIGHUP - 1));
  return errno == 0 && static_cast<unsigned long>(word) == stops;
}

// A Ctrl-C from the host's earliest code on is a stop request, and one before it ends the
// process untouched: the host started traced, held at the entry of each of its system calls
// from the first to the 50th after the one that holds the stop signals back (the first thing
// its own code does), given SIGINT there and let go on. Before that call (the system's start of
// the process and the loader's work) the process ends by the signal (a shell's 130); from it on,
// each run ends with status 4 and says that the run did not start; no run touches a file. The
// instants are the process's own steps, not moments of a clock: a busy machine moves none.
TEST(Host, ASigintFromTheHostsEarliestCodeOnEndsWithStatus4AndNoneTouchesAFile) {
  if (const std::string why = why_the_host_cannot_be_traced(); !why.empty()) GTEST_SKIP() << why;
  WorkDir d;
  earlier_run(d);
  d.write("job.dat", example("group2x2_sand_us.dat"));
  const auto before = snapshot(d);
  const fs::path log = d.path().parent_path() / (d.path().filename().string() + ".host.txt");
  Start how;
  how.traced = true;
  // Where the host holds the stop signals back (a run that only prints the version).
  int hold = 0;
  {
    const pid_t pid = start_host(d.path(), {"--version"}, log, how);
    ASSERT_GT(pid, 0);
    int calls = 0;
    const bool found = signal_at_system_call(
        pid,
        [&calls](pid_t p, const __ptrace_syscall_info& c) {
          ++calls;
          return holds_the_stops(p, c);
        },
        0);
    const HostRun r = finish_host(pid, log);
    ASSERT_TRUE(found) << "the host never holds the stop signals back\n" << r.out;
    EXPECT_EQ(r.code, 0) << r.out;
    hold = calls;
  }
  for (int call = 1; call <= hold + 50; ++call) {
    SCOPED_TRACE("SIGINT at the entry of system call " + std::to_string(call) + ", the stop signals held at " +
                 std::to_string(hold));
    const pid_t pid = start_host(d.path(), {"job.dat"}, log, how);
    ASSERT_GT(pid, 0);
    int calls = 0;
    const bool sent = signal_at_system_call(
        pid, [&calls, call](pid_t, const __ptrace_syscall_info&) { return ++calls == call; }, SIGINT);
    const HostRun r = finish_host(pid, log);
    ASSERT_TRUE(sent) << r.out;
    if (call < hold) {
      EXPECT_EQ(r.code, 128 + SIGINT) << r.out;
    } else {
      EXPECT_EQ(r.code, 4) << r.out;
      EXPECT_NE(r.out.find("torva: stop requested before the run started; no file was written\n"), std::string::npos)
          << r.out;
    }
    EXPECT_EQ(snapshot(d), before);
  }
  fs::remove(log);
}

// A SIGTERM that reaches the host before it has started the engine (here one sent before the
// host could take it, pending as it starts) stops the run as it does later: status 4, and
// nothing of the earlier run is touched; also when the host sets how its threads wait and
// loads the engine meanwhile.
TEST(Host, AStopSignalBeforeTheRunStartsEndsWithStatus4AndTouchesNothing) {
  for (const char* env : {"", "OMP_NUM_THREADS=2"}) {
    SCOPED_TRACE(*env ? "the host sets the wait policy" : "the caller's environment");
    WorkDir d;
    earlier_run(d);
    d.write("job.dat", example("group2x2_sand_us.dat"));
    const auto before = snapshot(d);
    Start how;
    how.term_pending = true;
    if (*env) how.env = {env};
    const fs::path log = d.path().parent_path() / (d.path().filename().string() + ".host.txt");
    const pid_t pid = start_host(d.path(), {"job.dat"}, log, how);
    ASSERT_GT(pid, 0);
    const HostRun r = finish_host(pid, log);
    fs::remove(log);
    EXPECT_EQ(r.code, 4) << r.out;
    EXPECT_NE(r.out.find("no file was written"), std::string::npos) << r.out;
    EXPECT_EQ(snapshot(d), before);
  }
}

// Where /proc is not mounted (a chroot, a small container) the host starts, finds its engine
// beside itself and runs, started by its path or by its name along PATH; skipped where the test
// may not make a mount namespace, and in the sanitized builds.
TEST(Host, RunsWhereProcIsNotMounted) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' runtime reads /proc";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  GTEST_SKIP() << "the sanitizers' runtime reads /proc";
#endif
#endif
  const std::string folder = fs::path(TORVA_HOST_EXE).parent_path().string();
  const struct {
    const char* name;
    std::string argv0;
    std::vector<std::string> env;
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {"help, by its path", "", {}, {"--help"}, "usage: torva "},
      {"a run, by its path", "", {}, {"job.dat"}, "torva: status 0: analysis completed\n"},
      {"a run, by its name along PATH", "torva", {"PATH=/nonexistent:" + folder}, {"job.dat"},
       "torva: status 0: analysis completed\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WorkDir d;
    d.write("job.dat", example("group2x2_sand_us.dat"));
    const fs::path log = d.path().parent_path() / (d.path().filename().string() + ".host.txt");
    Start how;
    how.without_proc = true;
    how.name = c.argv0;
    how.env = c.env;
    const HostRun r = finish_host(start_host(d.path(), c.args, log, how), log);
    fs::remove(log);
    if (r.code == kCannotHideProc) GTEST_SKIP() << "this test process may not make a mount namespace without /proc";
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
  }
}

// A file of the run that another takes the name of while the run goes on is not the run's:
// the host never writes into it nor reads from it, whatever it is, and names it in its last
// words. The stop-request file made a symbolic or a hard link to another file (a 29-byte file
// beside the run, which stays as it was, with or without a Ctrl-C: the stop cannot reach the
// engine through another file, and the run completes), a FIFO (the engine's poll does not wait
// on it) or a link to /dev/zero (nor reads it without end); the run log made a FIFO (no hang)
// or a link to /dev/zero (no read without end). Each swap is made while the host is held still at
// the third of ten load steps.
TEST(Host, AFileSwappedUnderTheRunIsNeitherWrittenNorReadBack) {
  const std::string other = "a file that is not the run's\n";
  ASSERT_EQ(other.size(), 29u);
  const auto put = [](const WorkDir& d, const std::string& name, const std::function<void(const fs::path&)>& make) {
    const fs::path tmp = d.path() / "swap.tmp";
    make(tmp);
    fs::rename(tmp, d.path() / name);
  };
  const auto symlink_to_other = [&put](const WorkDir& d, const std::string& name) {
    put(d, name, [&d](const fs::path& t) { fs::create_symlink(d.path() / "other.txt", t); });
  };
  const auto hard_link_to_other = [&put](const WorkDir& d, const std::string& name) {
    put(d, name, [&d](const fs::path& t) { fs::create_hard_link(d.path() / "other.txt", t); });
  };
  struct Case {
    const char* what;
    int sig;
    std::function<void(const WorkDir&)> swap;
    std::string words;  // the last words' line that names the file
  };
  const std::string stop_words = " was replaced during the run by another file, which was left as it was\n";
  const std::string log_words = " was replaced during the run by another file, which was left unread\n";
  const Case cases[] = {
      {"stop-request file a symbolic link", 0, [&](const WorkDir& d) { symlink_to_other(d, "job.stp"); }, stop_words},
      {"stop-request file a symbolic link, Ctrl-C", SIGINT, [&](const WorkDir& d) { symlink_to_other(d, "job.stp"); },
       stop_words},
      {"stop-request file a hard link", 0, [&](const WorkDir& d) { hard_link_to_other(d, "job.stp"); }, stop_words},
      {"stop-request file a hard link, Ctrl-C", SIGINT, [&](const WorkDir& d) { hard_link_to_other(d, "job.stp"); },
       stop_words},
      {"stop-request file a FIFO, Ctrl-C", SIGINT,
       [&](const WorkDir& d) { put(d, "job.stp", [](const fs::path& t) { ::mkfifo(t.c_str(), 0644); }); }, stop_words},
      {"stop-request file a link to /dev/zero", 0,
       [&](const WorkDir& d) { put(d, "job.stp", [](const fs::path& t) { fs::create_symlink("/dev/zero", t); }); },
       stop_words},
      {"run log a FIFO", 0,
       [&](const WorkDir& d) { put(d, "job.log", [](const fs::path& t) { ::mkfifo(t.c_str(), 0644); }); }, log_words},
      {"run log a link to /dev/zero", 0,
       [&](const WorkDir& d) { put(d, "job.log", [](const fs::path& t) { fs::create_symlink("/dev/zero", t); }); },
       log_words},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SignalledRun s = signalled_run(
        ten_step_group(), c.sig, [](const WorkDir& d) { return at_step(d, 3); }, {},
        [&](const WorkDir& d) {
          d.write("other.txt", other);
          c.swap(d);
        });
    ASSERT_TRUE(s.sent) << "each run went past load step 3 before the test saw it";
    const HostRun& r = s.host;
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("torva: status 0: analysis completed\n"), std::string::npos) << r.out;
    EXPECT_EQ(s.files.at("other.txt"), other);
    const std::string file = c.words == log_words ? "the run log " : "the stop-request file ";
    const std::size_t named = r.out.find("torva: " + file);
    if (named == std::string::npos) {
      ADD_FAILURE() << "the last words do not name " << file << "\n" << r.out;
      continue;
    }
    EXPECT_NE(r.out.find("/job." + std::string(c.words == log_words ? "log" : "stp") + c.words, named), std::string::npos)
        << r.out;
    if (c.sig != 0) {
      EXPECT_NE(r.out.find("but did not reach the engine: its stop-request file "), std::string::npos) << r.out;
    }
  }
}

// A work file of the engine that another file takes the name of, or that is removed, while
// the run goes on (here the summary scratch, which the summary report copies at the run's end):
// the engine neither reads nor writes the other file, nor makes the removed one anew, and the
// run does not end as a whole one: status 42, the file and why named in the last words, at the
// end of the run log and of the summary report, whose summary of all cases is missing. The
// other file is left as it was. Each swap is made while the host is held still at the third
// of ten load steps.
TEST(Host, AWorkFileSwappedOrRemovedUnderTheRunIsNamedAsAFailedFile) {
  const std::string other = "a file that is not the run's\n";
  const std::string replaced = "REPLACED DURING THE RUN BY ANOTHER FILE";
  const struct {
    const char* what;
    std::function<void(const fs::path&)> put;
    std::string reason;
  } cases[] = {
      {"a symbolic link to another file", [](const fs::path& at) { fs::create_symlink("other.txt", at); }, replaced},
      {"a FIFO", [](const fs::path& at) { ::mkfifo(at.c_str(), 0644); }, replaced},
      {"removed", [](const fs::path&) {}, "REMOVED DURING THE RUN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path sus;
    const SignalledRun s = signalled_run(
        ten_step_group(), 0, [](const WorkDir& d) { return at_step(d, 3); }, {},
        [&](const WorkDir& d) {
          d.write("other.txt", other);
          sus = d.path() / "job.sus";
          fs::remove(sus);
          c.put(sus);
        });
    ASSERT_TRUE(s.sent) << "each run went past load step 3 before the test saw it";
    const HostRun& r = s.host;
    EXPECT_EQ(r.code, 42) << r.out;
    const std::string named = sus.string() + ": " + c.reason + "\n";
    EXPECT_NE(r.out.find("torva: status 42: a file of the run cannot be written or read back\n"
                         "torva: A FILE OF THE RUN CANNOT BE WRITTEN: " + named),
              std::string::npos)
        << r.out;
    EXPECT_EQ(s.files.at("other.txt"), other);
    if (c.reason != replaced) {
      EXPECT_EQ(s.files.count("job.sus"), 0u) << "the removed file is made anew";
    }
    for (const char* report : {"job.log", "job.sum"}) {
      const std::string text = s.files.at(report);
      EXPECT_NE(text.find("     A FILE OF THE RUN CANNOT BE WRITTEN\n     " + named), std::string::npos) << report;
      EXPECT_EQ(text.find("ANALYSIS COMPLETED"), std::string::npos) << report;
    }
  }
}

// A host started with SIGHUP ignored (`nohup torva ... &`, so that the run outlives the
// terminal) keeps it ignored: a hangup does not stop the run.
TEST(Host, AHangupThatTheHostWasStartedToIgnoreDoesNotStopTheRun) {
  Start how;
  how.ignore_hup = true;
  const SignalledRun s = signalled_run(ten_step_group(), SIGHUP, [](const WorkDir& d) { return at_step(d, 2); }, how);
  ASSERT_TRUE(s.sent);
  EXPECT_EQ(s.host.code, 0) << s.host.out;
  EXPECT_EQ(s.host.out.find("stop"), std::string::npos) << s.host.out;
}

// The model's warnings (here a ground that is not the top of the first soil layer) are
// counted in the host's last words, as the input warnings are, with where they are listed.
// A pile tolerance too coarse for the answer (a 2 x 2 group of bored piles under 1 kN, at
// TOLPILE 2.5E-8 m, a movement of about one tolerance): the last words name the analysis,
// TOLPILE and the tolerance that served, as the run log's last lines do; a fine tolerance
// gets no such word, and the run's exit code stays that of a completed run.
TEST(Host, APileToleranceTooCoarseIsInTheLastWords) {
  std::ifstream in(std::string(TORVA_SOURCE_DIR) + "/tests/cap/small_load_bored_2x2_si.dat");
  std::ostringstream text;
  text << in.rdbuf();
  const std::string t = text.str();
  const std::string from = "\n1.0E-4 2.5E-8 1.0 0.01\n";
  ASSERT_NE(t.find(from), std::string::npos);
  for (const char* tol : {"2.5E-8", "2.5E-14"}) {
    SCOPED_TRACE(tol);
    WorkDir d;
    std::string s = t;
    s.replace(s.find(from), from.size(), "\n1.0E-4 " + std::string(tol) + " 1.0 0.01\n");
    d.write("job.dat", s);
    const HostRun r = run_host(d.path(), {"job.dat"});
    EXPECT_EQ(r.code, 0) << r.out;
    const std::string words = "torva: the pile tolerance TOLPILE is too coarse: ";
    const std::size_t at = r.out.find(words + "LOAD CASE      1: TOLPILE ");
    if (std::string(tol) == "2.5E-14") {
      EXPECT_EQ(at, std::string::npos) << r.out;
      continue;
    }
    ASSERT_NE(at, std::string::npos) << r.out;
    const std::size_t from_at = at + words.size();
    const std::string line = r.out.substr(from_at, r.out.find('\n', at) - from_at);
    EXPECT_NE(line.find(" 0.25E-07 M IS TOO COARSE FOR THE ANSWER; GIVE  0.25E-12 M OR LESS"), std::string::npos)
        << line;
    const std::string log = d.read("job.log");
    EXPECT_NE(log.find("     PILE TOLERANCE TOO COARSE FOR THE ANSWER :    1\n     " + line), std::string::npos)
        << log;
  }
}

// An answer with springs on the falling part of their p-y curves (two rows of pipes in silt
// over vuggy limestone, a soil movement alone): the last words name the analysis, the
// springs, rows and criteria and that the answer depends on the load path, as the run log's
// last lines do, at every load step (FACINC 1.0 and 0.25 alike on the rock's springs past
// its drop, now that a step carrying springs across their peaks is cut until its halves no
// longer change its answer).
TEST(Host, AnAnswerOnFallingCurvesIsInTheLastWords) {
  std::ifstream in(std::string(TORVA_SOURCE_DIR) + "/tests/cap/vuggy_move_silt_2d_us.dat");
  std::ostringstream text;
  text << in.rdbuf();
  const std::string from = "\n1.0E-4 1.0E-6 0.25 0.01\n";
  ASSERT_NE(text.str().find(from), std::string::npos);
  const struct {
    const char* step;
    int code;
    const char* words;
  } cases[] = {
      {"1.0", 0, "22 SPRINGS OF PILE ROWS 1 AND 2 ON FALLING P-Y CURVES (VUGGY LIMESTONE, SILT): "},
      {"0.25", 0, "22 SPRINGS OF PILE ROWS 1 AND 2 ON FALLING P-Y CURVES (VUGGY LIMESTONE, SILT): "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    WorkDir d;
    std::string s = text.str();
    s.replace(s.find(from), from.size(), "\n1.0E-4 1.0E-6 " + std::string(c.step) + " 0.01\n");
    d.write("job.dat", s);
    const HostRun r = run_host(d.path(), {"job.dat"});
    EXPECT_EQ(r.code, c.code) << r.out;
    const std::string line = "LOAD CASE      1: " + std::string(c.words) + "THE ANSWER DEPENDS ON THE LOAD PATH";
    EXPECT_NE(r.out.find("torva: springs on falling p-y curves: " + line + "\n"), std::string::npos) << r.out;
    EXPECT_NE(d.read("job.log").find("     ANSWERS WITH SPRINGS ON FALLING P-Y CURVES :    1\n     " + line + "\n"),
              std::string::npos);
  }
}

// Every line of every file the run wrote in `d` (its inputs aside, and the plate program's
// binary work files fort2 to fort4) is text in UTF-8 without a control character: what a
// terminal or an editor shows as it is.
void expect_plain_files(WorkDir& d) {
  for (const auto& e : fs::directory_iterator(d.path())) {
    const std::string name = e.path().filename().string();
    if (name == "job.dat" || name == "job.fem" || name.rfind("fort", 0) == 0 || !e.is_regular_file()) continue;
    std::istringstream lines(d.read(name));
    int n = 0;
    for (std::string l; std::getline(lines, l);) {
      ++n;
      const torva::ControlChar c = torva::find_control(l);
      EXPECT_FALSE(c.found()) << name << " line " << n << ": " << torva::control_text(c);
    }
  }
}

// A title saved by an editor in Latin-1 or Windows-1252 is no fault of the model: the run goes
// on, its bytes that are not UTF-8 shown as '?', each placed by a warning in the echo and the
// run log; the silt curves' printed header is text. Every report stays valid UTF-8.
TEST(Host, TextsSavedInAnotherCodePageRunAndEveryReportIsUtf8) {
  WorkDir d;
  std::ifstream in(std::string(TORVA_SOURCE_DIR) + "/tests/cap/vuggy_move_silt_2d_us.dat");
  std::string s{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const HostRun plain = [&] {
    d.write("job.dat", s);
    return run_host(d.path(), {"job.dat"});
  }();
  // The silt curve at 5 ft printed (IPYOUT 1), a Latin-1 letter and Windows-1252 quotes in
  // the title.
  s.replace(0, s.find('\n'), "SILT B\xe9TON \x93Q\x94");
  s.replace(s.find("\n1 2 0 0 0 0 0 0 0 0 0 "), 23, "\n1 2 0 0 0 0 0 0 0 0 1 ");
  s.replace(s.find("ROWS WITH GENERATED"), 0, "REQUESTED P-Y CURVES\n1\n1 5.0\n0\n");
  d.write("job.dat", s);
  const HostRun r = run_host(d.path(), {"job.dat"});
  EXPECT_EQ(r.code, plain.code) << r.out;
  EXPECT_NE(r.out.find("torva: 3 input warnings"), std::string::npos) << r.out;
  const std::string echo = d.read("job.echo"), log = d.read("job.log");
  EXPECT_NE(echo.find("\n     SILT B?TON ?Q?"), std::string::npos) << echo.substr(0, 3000);
  for (const char* w :
       {"** WARNING ** LINE 1, COLUMN 7, TITLE1: THE BYTE 0xE9 (CODE 233) IS NOT UTF-8 AND IS SHOWN AS ?",
        "** WARNING ** LINE 1, COLUMN 12, TITLE1: THE BYTE 0x93 (CODE 147)",
        "** WARNING ** LINE 1, COLUMN 14, TITLE1: THE BYTE 0x94 (CODE 148)"}) {
    EXPECT_NE(echo.find(w), std::string::npos) << w;
    EXPECT_NE(log.find(w), std::string::npos) << w;
  }
  EXPECT_NE(echo.find("A         B     Puc       Puphi\n"), std::string::npos);
  expect_plain_files(d);
  // A byte that is not UTF-8 where a number is read is still refused, placed on its line.
  s.replace(s.find("\n1 5.0\n"), 7, "\n1 5.0\xe9\n");
  d.write("job.dat", s);
  const HostRun num = run_host(d.path(), {"job.dat"});
  EXPECT_EQ(num.code, 43) << num.out;
  expect_plain_files(d);
  // The title of a plate model file alike, warned of with the file's name.
  WorkDir p;
  std::string fem = example("group2x2_plate_us.fem");
  fem.insert(fem.find('\n'), " B\xe9TON");
  p.write("job.dat", example("group2x2_plate_us.dat"));
  p.write("job.fem", fem);
  const HostRun plate = run_host(p.path(), {"job.dat"});
  EXPECT_EQ(plate.code, 0) << plate.out;
  EXPECT_NE(p.read("job.log").find("** WARNING ** PLATE MODEL FILE job.fem, LINE 1, COLUMN "), std::string::npos);
  expect_plain_files(p);
}

// An input slip ends the run with the run log's lines that place it (line, section, field,
// what was found and what was expected, and what the reader met that likely caused it) as
// the last progress line, before the status.
TEST(Host, AnInputSlipIsPlacedInTheLastWords) {
  const struct {
    const char* what;
    const char* from;
    const char* to;
    int code;
    const char* said;
  } cases[] = {
      {"a miscounted number of soil values", "\n2 9\n110.0", "\n2 10\n110.0", 43,
       "INPUT DATA FILE CANNOT BE READ: LINE 58, SECTION: SOIL LAYERS, TITLE \"SOIL LAYERS\"; FIELD "
       "SOILP(1,2,1): FOUND \"ROWS\", EXPECTED A REAL NUMBER; NOTE: THE LIKELY CAUSE IS NPROPL(1) MISCOUNTED, AS "
       "THE WARNING OF LINE 56 SAYS\ntorva: status 43: the input data file cannot be read\n"},
      {"an option out of its range", "\n1 3 0 0 0 0 0 0 ", "\n1 3 0 0 0 0 0 7 ", 44,
       "INVALID INPUT DATA: LINE 4, SECTION: CONTROL, TITLE \"CONTROL RECORD\"; FIELD IREDFAC: FOUND 7, ALLOWED 0 "
       "TO 3 (0 NONE, "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WorkDir d;
    std::string s = example("group2x2_sand_us.dat");
    s.replace(s.find(c.from), std::strlen(c.from), c.to);
    d.write("job.dat", s);
    const HostRun r = run_host(d.path(), {"job.dat"});
    EXPECT_EQ(r.code, c.code) << r.out;
    EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
  }
}

// With IREDFAC 0 a 3-D model applies its rows' Y-direction multipliers in every direction: the
// echo, the results report and the run log name the rows whose Z-direction pair differs and
// is therefore not used, and the option that uses it; IREDFAC 2 uses it and says nothing.
TEST(Host, ZMultipliersThatIredfac0LeavesUnusedAreWarnedOf) {
  std::string s = example("group2x2_sand_us.dat");
  const std::string row = "\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n";
  s.replace(s.find(row), row.size(), "\n0.0 0.0 0.3 1.0 1.0 1.0 1.0\n");
  s.replace(s.find(row), row.size(), "\n0.0 0.0 0.8 1.0 1.0 1.0 1.0\n");
  const std::string warning =
      "     IREDFAC 0: THE Z-DIRECTION MULTIPLIERS (PMULTZ, YMULTZ) OF ROWS 1, 2 ARE NOT USED:\n"
      "     WITHOUT GROUP REDUCTION FACTORS EACH ROW'S Y-DIRECTION MULTIPLIERS (PMULTY, YMULTY)\n"
      "     ACT IN EVERY DIRECTION. TO APPLY EACH PAIR ALONG ITS OWN DIRECTION, WRITE IREDFAC 2\n";
  for (const int option : {0, 2}) {
    SCOPED_TRACE(option);
    WorkDir d;
    std::string t = s;
    t.replace(t.find("\n1 3 0 0 0 0 0 0 "), 17, "\n1 3 0 0 0 0 0 " + std::to_string(option) + " ");
    d.write("job.dat", t);
    const HostRun r = run_host(d.path(), {"job.dat"});
    EXPECT_EQ(r.code, 0) << r.out;
    for (const char* f : {"job.echo", "job.out", "job.log"})
      EXPECT_EQ(d.read(f).find(warning) != std::string::npos, option == 0) << f;
  }
}

TEST(Host, ModelWarningsAreInTheLastWords) {
  WorkDir d;
  std::string s = example("single_pile_elastic_us.dat");
  const std::string from = "\n0.0 0.0 0.0 0.0 90.0 0.0 -0.01\n";
  s.replace(s.find(from), from.size(), "\n0.0 0.0 0.0 0.0 90.0 0.0 -2.0\n");
  d.write("job.dat", s);
  const HostRun r = run_host(d.path(), {"job.dat"});
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("torva: 1 model warning: check the model; listed in " +
                       (d.path() / "job.log").string() + " and " + (d.path() / "job.out").string()),
            std::string::npos) << r.out;
  EXPECT_NE(d.read("job.log").find("     MODEL WARNINGS :    1\n"), std::string::npos);
  EXPECT_EQ(r.out.find("input warning"), std::string::npos) << r.out;
}

// The progress of a case reaches the output: its load steps, one line each attempt when the
// output is not a terminal (the iterations of an attempt and its end make one line), without
// the engine's leading blank or dash. The overloaded group's steps fail and are tried again
// at smaller load factors until the increment gives out: each failed attempt's line says the
// iteration it reached, each completed step's is its own (the step completed before is not
// said again), and the analysis's last line before its end says where its steps ended, the
// load factor that the last words give as the load reached. The tangent at a state fails
// only on its own pile solutions (a search trial whose piles did not close, and that the
// iteration did not take, does not end the attempt), and each pile starts from its shape of
// the last converged step, and a step that fails halves below FACMIN: eleven steps complete,
// to 15.62 % (steps halving to FACMIN alone stopped at eight, 14.06 %; a tangent failed on a
// trial's word and piles started straight stopped at five steps, 12.50 %).
TEST(Host, ProgressLinesShowTheLoadStepsAsTheyChange) {
  WorkDir d;
  d.write("job.dat", overloaded_group());
  const HostRun r = run_host(d.path(), {"job.dat"});
  EXPECT_EQ(r.code, 60) << r.out;
  EXPECT_NE(r.out.find("\nANALYSIS FOR LOAD CASE 1/1 ("), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" proc.) STEP: "), std::string::npos) << r.out;
  std::istringstream in(r.out);
  std::string attempt, last;
  int completed = 0, failed = 0;
  for (std::string line; std::getline(in, line);) {
    ASSERT_FALSE(line.empty()) << r.out;
    EXPECT_NE(line[0], ' ') << line;
    EXPECT_NE(line[0], '-') << line;
    if (line.rfind("torva: ", 0) == 0) continue;
    if (line == "ANALYSIS FOR LOAD CASE 1/1 FINISHED") {
      EXPECT_NE(last.find(" proc.) LOAD STEPS ENDED AT TCUR: 0.1562, BELOW THE FULL LOAD"), std::string::npos)
          << r.out;
    }
    last = line;
    const std::size_t at = line.find(" STEP: ");
    if (at == std::string::npos) continue;
    const std::string this_attempt = line.substr(0, std::min(line.find(" ITERATION:"), line.find(" COMPLETED")));
    EXPECT_NE(this_attempt, attempt) << r.out;
    attempt = this_attempt;
    const int step = std::atoi(line.c_str() + at + 7);
    EXPECT_GE(step, 1) << line;
    if (line.size() > 10 && line.compare(line.size() - 10, 10, " COMPLETED") == 0) {
      EXPECT_EQ(step, ++completed) << r.out;
      EXPECT_NE(line.find(" TCUR: "), std::string::npos) << line;
    } else {
      // An attempt's last iteration, which failed: the step after the last that completed.
      EXPECT_EQ(step, completed + 1) << line;
      const std::size_t it = line.find(" ITERATION: ");
      ASSERT_NE(it, std::string::npos) << line;
      EXPECT_GE(std::atoi(line.c_str() + it + 12), 1) << line;
      EXPECT_EQ(line.substr(line.size() - 7), " FAILED") << line;
      ++failed;
    }
  }
  EXPECT_EQ(completed, 11) << r.out;
  EXPECT_GE(failed, 2) << r.out;
  EXPECT_NE(r.out.find("LOAD REACHED   15.62 %"), std::string::npos) << r.out;
}

// The 3 x 2 group of the examples with a second load combination, the first's copy: two
// load cases and two combinations, each of several load steps.
std::string two_combinations() {
  std::string s = example("group3x2_clay_sand_si.dat");
  const std::string head = "LOAD COMBINATIONS\n1 0 0 0 0\n";
  const auto from = s.find(head);
  const auto to = s.find("LOAD VERSUS DEPTH CURVES\n");
  if (from == std::string::npos || to == std::string::npos) return s;
  const std::string comb = s.substr(from + head.size(), to - from - head.size());
  s.replace(from, to - from, "LOAD COMBINATIONS\n2 0 0 0 0\n" + comb + comb);
  return s;
}

// A run of two load cases and two combinations, its output in a file: every analysis shows
// its progress, from its start to its end, and each of its load steps on one line that
// says what the step did (the engine's last message of the step: COMPLETED), all with one
// thread count; the last progress line is the end of the last combination.
TEST(Host, EveryAnalysisAndEachOfItsLoadStepsShowsItsProgress) {
  WorkDir d;
  d.write("job.dat", two_combinations());
  const HostRun r = run_host(d.path(), {"job.dat"});
  ASSERT_EQ(r.code, 0) << r.out;
  std::vector<std::string> progress;
  std::istringstream out(r.out);
  for (std::string line; std::getline(out, line);)
    if (line.rfind("torva: ", 0) != 0) progress.push_back(line);
  // The load steps of each analysis, as the run log lists them.
  std::vector<int> steps;
  std::istringstream log(d.read("job.log"));
  for (std::string line; std::getline(log, line);) {
    if (line.rfind("     LOAD CASE :", 0) == 0 || line.rfind("     LOAD COMB. :", 0) == 0) steps.push_back(0);
    if (line.rfind("     STEP ", 0) == 0 && !steps.empty()) ++steps.back();
  }
  ASSERT_EQ(steps.size(), 4u) << d.read("job.log");
  const struct {
    std::string ends, step;  // the analysis's end, and the start of its load steps' lines
  } analyses[] = {{"ANALYSIS FOR LOAD CASE 1/2", "ANALYSIS FOR LOAD CASE 1/2 ("},
                  {"ANALYSIS FOR LOAD CASE 2/2", "ANALYSIS FOR LOAD CASE 2/2 ("},
                  {"ANALYSIS FOR LOAD COMB. 1/2", "ANALYSIS FOR LOAD COMB 1/2 ("},
                  {"ANALYSIS FOR LOAD COMB. 2/2", "ANALYSIS FOR LOAD COMB 2/2 ("}};
  auto at = progress.begin();
  for (std::size_t a = 0; a < 4; ++a) {
    SCOPED_TRACE(analyses[a].ends);
    at = std::find(at, progress.end(), analyses[a].ends + " STARTED");
    ASSERT_NE(at, progress.end()) << r.out;
    const auto end = std::find(at, progress.end(), analyses[a].ends + " FINISHED");
    ASSERT_NE(end, progress.end()) << r.out;
    std::vector<std::string> step_lines(at + 1, end);
    EXPECT_EQ(int(step_lines.size()), steps[a]) << r.out;
    for (const std::string& l : step_lines) {
      EXPECT_EQ(l.rfind(analyses[a].step, 0), 0u) << l;
      EXPECT_NE(l.find(" STEP: "), std::string::npos) << l;
      EXPECT_EQ(l.size() - l.rfind(" COMPLETED"), std::string(" COMPLETED").size()) << l;
      EXPECT_EQ(l.substr(0, l.find(')')), step_lines.front().substr(0, step_lines.front().find(')'))) << l;
    }
    at = end;
  }
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), "ANALYSIS FOR LOAD COMB. 2/2 FINISHED") << r.out;
}

TEST(Host, VersionPrintsTheVersion) {
  WorkDir d;
  const HostRun r = run_host(d.path(), {"--version"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "torva 1.0\n");
}

}  // namespace
