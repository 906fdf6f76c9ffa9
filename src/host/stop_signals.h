// The host's signals: Ctrl-C, and the end that `timeout`, batch schedulers and a closed
// terminal ask for (SIGINT, SIGTERM, SIGHUP), as stop requests of the run.
#pragma once

#include <cstdint>
#include <string>

namespace torva_host {

// Holds the stop signals back in the calling thread (and in every thread it starts). The
// host's earliest code calls it, before the loader runs any library's initialisation or the
// program's static constructors: a stop signal that comes from then on stays pending until
// take_signals, which takes it as a stop request. Only what a program may do before its C++
// runtime is set up.
void hold_stops_at_start();

// Takes the host's signals, before anything else it does. The stop signals become stop
// requests, unless the host was started with one ignored (as `nohup` starts a program with
// SIGHUP ignored), which stays ignored. A write that fails must fail with its error, which
// the run's checks report, instead of ending the process: a file-size limit (SIGXFSZ) gives
// status 42 naming the file, and a reader that closes the progress stream (SIGPIPE) only
// ends the progress lines. A stop signal that the host was started with blocked (one sent
// before it could take it) is taken now.
void take_signals();

// Whether a stop signal has come.
bool stop_asked();

// While one is alive, the stop signals are held back in the thread that made it and in every
// thread that it starts meanwhile (they inherit its signal mask): a signal that comes is kept
// pending and taken when they are let through again, in this thread alone. The host holds
// them while it decides whether the run starts and prepares the stop-request file, so that
// no signal comes between the two, and starts the engine's thread under the hold, so that
// the engine's threads never take one.
class StopHold {
 public:
  StopHold();
  ~StopHold();
  StopHold(const StopHold&) = delete;
  StopHold& operator=(const StopHold&) = delete;
  // Lets the signals through (a pending one is taken at once), and holds them again.
  void release();
  void hold();

 private:
  bool held_ = false;
};

// From `pass_stops_to` until `stop_passing` (each called while the signals are held), a stop
// signal writes the engine's stop request ("1") into the stop-request file `path` itself, in
// its handler, before anything else: the engine sees the stop at its next poll, whatever the
// host is doing and however busy the machine is. `fd` is the file the run made under that
// name, which holds the run's "0" (two bytes) and stays open until the host ends: the request
// is written there, and only while `path` still names that file (another file put in its
// place during the run is left as it is, and the request is told unwritten).
void pass_stops_to(const std::string& path, int fd);
void stop_passing();

// A descriptor that becomes readable when a stop signal comes or `wake_host` is called
// (another thread: the engine's, when the run ends), for the host to wait on; `drain_wakes`
// empties it.
int wake_fd();
void wake_host();
void drain_wakes();

// When the first stop signal came: the system's monotonic clock (CLOCK_MONOTONIC, as the
// engine reads it) in nanoseconds, taken after its request was written (0: none came).
std::int64_t stop_time_ns();
// Why the request of a stop signal that came while stops were passed to the engine could not
// be written into the stop-request file (the system's reason); empty when it was written.
std::string stop_unwritten();

}  // namespace torva_host
