// The end of a run of the host: its exit codes, the engine's status codes in words, and the
// last words that say how the run ended and where its results are.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "host/progress_text.h"

namespace torva_host {

// Exit codes of the host's own, beside the engine's status codes (which stay below 60).
inline constexpr int kExitUsage = 2;         // the command line is wrong
inline constexpr int kExitIncomplete = 60;   // status 0, but an analysis did not complete in full
inline constexpr int kExitCannotStart = 61;  // the run was refused before any file was written
inline constexpr int kExitBusy = 62;         // another run holds the folder
inline constexpr int kExitStopped = 4;       // stopped on request (the engine's own code for it)
inline constexpr int kExitNotWritten = 42;   // a file of the run could not be written in full

// An error status of the engine and what it says.
struct StatusText {
  int code;
  const char* text;
};
// The engine's error statuses in the order of their codes, for the last words and the help.
std::span<const StatusText> status_texts();
// What the engine's status `st` says.
std::string message_of(int st);

// What the host knows of a run once the engine has ended: the status, the engine's record of
// the run, the files' names as shown, and what the host found of the run log.
struct RunEnd {
  int status = 0;
  std::string folder, report, runlog;
  bool folder_gone = false;  // the folder was removed during the run
  // The results report of a run that ended with status 0 is no longer there: it was removed
  // during the run (the engine wrote on into the removed file), its folder left standing.
  bool report_gone = false;
  bool own_log = false;      // the run log is this run's: the engine wrote it
  // Another file took the name of the run log (left unread), or of the stop-request file
  // `stopfile` (left as it was), during the run: a FIFO, a link to a device or to another file.
  bool log_replaced = false;
  bool stop_replaced = false;
  // A stop was asked for during the run (Ctrl-C, SIGTERM, SIGHUP).
  bool stop_asked = false;
  // It came after the run's last analysis had ended, as measured: the moment the host took
  // the signal against the engine's own record of that end (`stop_after_ms` after it). Such a
  // stop stops none.
  bool stop_after_end = false;
  double stop_after_ms = 0.0;
  // Why its request could not be written into the stop-request file `stopfile` (empty when
  // it was), where the engine looks for it.
  std::string stop_unwritten, stopfile;
  // Status 41 or 42: the file the status names, then every other file not written in full,
  // each with the system's reason.
  std::vector<std::string> failed;
  std::vector<std::string> incomplete;  // the analyses that did not complete in full
  std::vector<std::string> tolerance;   // the analyses whose answer the pile tolerance set
  std::vector<std::string> falling;     // the answers with springs on falling p-y curves
  std::vector<std::string> plunged;     // the answers with piles past their axial curves
  // A stopped run: how far it got (from the run log), of how many load cases and combinations.
  StopPoint stop;
  int analyses = 0;
  // The counts of the input warnings and of the model warnings in the run log (empty: none).
  std::string input_warnings, model_warnings;
};

// The last words of a run (each a line that the host prints after "torva: ") and the host's
// exit code: the outcome in words under the exit code's number, the files not written in
// full, where the run stopped (or that a stop came too late), where the results and the run
// log are, and the analyses and warnings to look at.
struct LastWords {
  std::vector<std::string> lines;
  int exit = 0;
};
LastWords last_words(const RunEnd& end);

// What the last words say of a stop that stopped no analysis of a run that completed (it came
// too late, or did not reach the engine); nothing for another run. The last words hold it; a
// stop that comes while they are written is told after them in these words.
std::vector<std::string> stop_that_stopped_none(const RunEnd& end);

}  // namespace torva_host
