// The stop signals as stop requests: taken by a handler that does only what a signal handler
// may (open, write, close, read the clock), which writes the engine's stop request itself
// and wakes the host.
#include "host/stop_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace torva_host {

namespace {

constexpr int kStops[] = {SIGINT, SIGTERM, SIGHUP};

// Whether one came (0 or 1): an int, whose atomics are free of locks wherever a word's are (a
// byte's are not on every processor, RISC-V's among them).
std::atomic<int> g_asked{0};
std::atomic<std::int64_t> g_time{0};   // when the first came (0: none)
std::atomic<int> g_unwritten{0};       // errno of its request that could not be written
std::atomic<const char*> g_path{nullptr};  // the stop-request file while stops are passed
std::atomic<int> g_fd{-1};                 // the file the run made, held open
std::atomic<dev_t> g_dev{0};               // and its identity
std::atomic<ino_t> g_ino{0};
// A reason of the handler's own: the name no longer gives the file the run made.
constexpr int kReplaced = -1;
std::string g_path_text;               // its storage, changed only while no stop is passed
int g_wake[2] = {-1, -1};              // the host's wake-up pipe: read end, write end
static_assert(std::atomic<dev_t>::is_always_lock_free && std::atomic<ino_t>::is_always_lock_free &&
              std::atomic<std::int64_t>::is_always_lock_free && std::atomic<const char*>::is_always_lock_free &&
              std::atomic<int>::is_always_lock_free);

sigset_t stop_set() {
  sigset_t s;
  sigemptyset(&s);
  for (const int sig : kStops) sigaddset(&s, sig);
  return s;
}

std::int64_t monotonic_ns() {
  struct timespec ts {};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// The engine's stop request, "1" over the run's "0" (the same two bytes, so that the engine
// never reads an empty file), written into the file the run made, on the descriptor held
// since: never into another file that took its name during the run (a link to another file
// would have it overwritten). 0 when written, else the system's reason, or kReplaced when the
// name no longer gives the run's file (the engine, which polls the name, would not see it).
int write_request(const char* path) {
  struct stat st {};
  if (::fstatat(AT_FDCWD, path, &st, 0) != 0) return errno;
  if (st.st_dev != g_dev.load() || st.st_ino != g_ino.load()) return kReplaced;
  const ssize_t n = ::pwrite(g_fd.load(), "1\n", 2, 0);
  return n == 2 ? 0 : n < 0 ? errno : EIO;
}

// The request first, then the moment: a request that the engine did not see at a poll was
// written after it, and so was the moment taken (a host that compares the two with the
// engine's own record of its polls never says a stop came late that came in time).
void on_stop_signal(int) {
  const int saved = errno;
  const char* path = g_path.load();
  const int err = path != nullptr ? write_request(path) : 0;
  if (g_asked.exchange(1) == 0) {
    g_unwritten = err;
    g_time = monotonic_ns();
  }
  if (g_wake[1] >= 0) {
    const ssize_t n = ::write(g_wake[1], "s", 1);  // a full pipe already wakes the host
    static_cast<void>(n);
  }
  errno = saved;
}

}  // namespace

void hold_stops_at_start() {
  const sigset_t stops = stop_set();
  ::sigprocmask(SIG_BLOCK, &stops, nullptr);
}

void take_signals() {
  // pipe and fcntl, not Linux's pipe2: the host has no other thread yet to start a program
  // between the two.
  if (g_wake[0] < 0) {
    bool made = ::pipe(g_wake) == 0;
    for (int k = 0; made && k < 2; ++k)
      made = ::fcntl(g_wake[k], F_SETFD, FD_CLOEXEC) == 0 && ::fcntl(g_wake[k], F_SETFL, O_NONBLOCK) == 0;
    if (!made) {
      for (int& fd : g_wake)
        if (fd >= 0) ::close(fd);
      g_wake[0] = g_wake[1] = -1;
    }
  }
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  // The stop signals wait for each other's handler.
  sa.sa_mask = stop_set();
  sa.sa_flags = SA_RESTART;
  for (const int sig : kStops) {
    struct sigaction was {};
    if (::sigaction(sig, nullptr, &was) == 0 && was.sa_handler == SIG_IGN) continue;
    sa.sa_handler = on_stop_signal;
    ::sigaction(sig, &sa, nullptr);
  }
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = SIG_IGN;
  for (const int sig : {SIGPIPE, SIGXFSZ}) ::sigaction(sig, &sa, nullptr);
  const sigset_t stops = stop_set();
  ::sigprocmask(SIG_UNBLOCK, &stops, nullptr);
}

bool stop_asked() { return g_asked != 0; }

StopHold::StopHold() { hold(); }
StopHold::~StopHold() { release(); }

void StopHold::hold() {
  if (held_) return;
  const sigset_t stops = stop_set();
  held_ = ::pthread_sigmask(SIG_BLOCK, &stops, nullptr) == 0;
}

void StopHold::release() {
  if (!held_) return;
  const sigset_t stops = stop_set();
  ::pthread_sigmask(SIG_UNBLOCK, &stops, nullptr);
  held_ = false;
}

void pass_stops_to(const std::string& path, int fd) {
  g_path = nullptr;
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) return;
  g_fd = fd;
  g_dev = st.st_dev;
  g_ino = st.st_ino;
  g_path_text = path;
  g_path = g_path_text.c_str();
}

void stop_passing() { g_path = nullptr; }

int wake_fd() { return g_wake[0]; }

void wake_host() {
  if (g_wake[1] < 0) return;
  const ssize_t n = ::write(g_wake[1], "e", 1);
  static_cast<void>(n);
}

void drain_wakes() {
  if (g_wake[0] < 0) return;
  char buf[64];
  while (::read(g_wake[0], buf, sizeof buf) > 0) {
  }
}

std::int64_t stop_time_ns() { return g_time; }

std::string stop_unwritten() {
  const int err = g_unwritten;
  if (err == kReplaced) return "it is no longer the file this run made: it was replaced during the run";
  return err == 0 ? std::string() : std::string(std::strerror(err));
}

}  // namespace torva_host
