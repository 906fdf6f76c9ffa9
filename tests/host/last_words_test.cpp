// The host's last words and exit code from what it knows once the engine has ended.
#include "host/last_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using torva_host::RunEnd;

// A run of "job" in the folder /r whose engine ended with `status`, its run log its own.
RunEnd run_end(int status) {
  RunEnd e;
  e.status = status;
  e.folder = "/r";
  e.report = "/r/job.out";
  e.runlog = "/r/job.log";
  e.own_log = true;
  return e;
}

// Each way a run ends: the outcome in words under the exit code's number (one number for one
// outcome), the files not written in full, where a stop came or that it came too late to stop
// any analysis (measured: after the last analysis ended; one that came before and stopped
// nothing did not reach the engine), where the results and the run log are (never a run log
// that was cut, nor one an earlier run left), the analyses not completed in full and the
// warnings; and the exit code (60 for a status 0 with an analysis not completed, 42 for a
// folder or a results report removed during a run).
TEST(LastWords, EachEndOfARunIsToldWithItsExitCode) {
  RunEnd done = run_end(0);
  RunEnd partial = run_end(0);
  partial.incomplete = {"LOAD CASE 2: NO CONVERGENCE, 0.50 OF THE LOAD"};
  partial.tolerance = {"LOAD CASE 1: TOLPILE 1.0E-06 WOULD SERVE"};
  partial.input_warnings = "1";
  partial.model_warnings = "3";
  RunEnd cut = run_end(42);
  cut.failed = {"/r/job.out: File too large", "/r/job.log: File too large"};
  RunEnd unopened = run_end(41);
  unopened.failed = {"/r/job.sum: Permission denied"};
  RunEnd stopped = run_end(4);
  stopped.stop.done = {"load case 1"};
  stopped.stop.stopped = "load case 2";
  stopped.analyses = 3;
  RunEnd stopped_no_log = stopped;
  stopped_no_log.own_log = false;
  stopped_no_log.input_warnings = "2";
  RunEnd gone = run_end(0);
  gone.folder_gone = true;
  gone.own_log = false;
  RunEnd report_gone = run_end(0);
  report_gone.report_gone = true;
  RunEnd too_late = run_end(0);
  too_late.stop_asked = true;
  too_late.stop_after_end = true;
  too_late.stop_after_ms = 3.14;
  RunEnd too_late_partial = partial;
  too_late_partial.stop_asked = true;
  too_late_partial.stop_after_end = true;
  too_late_partial.stop_after_ms = 12345.0;
  RunEnd not_passed = run_end(0);
  not_passed.stop_asked = true;
  not_passed.stop_unwritten = "No such file or directory";
  not_passed.stopfile = "/r/job.stp";
  too_late_partial.tolerance.clear();
  too_late_partial.input_warnings = too_late_partial.model_warnings = "";
  RunEnd stopped_then_cut = cut;
  stopped_then_cut.stop_asked = true;
  RunEnd no_list = run_end(40);
  no_list.own_log = false;

  const struct {
    const char* name;
    RunEnd end;
    Lines words;
    int exit;
  } cases[] = {
      {"completed", done, {"status 0: analysis completed", "results in /r/job.out", "run log in /r/job.log"}, 0},
      {"not every analysis in full, with warnings", partial,
       {"status 60: the run ended, but not every analysis completed in full", "results in /r/job.out",
        "run log in /r/job.log", "not completed in full: LOAD CASE 2: NO CONVERGENCE, 0.50 OF THE LOAD",
        "the pile tolerance TOLPILE is too coarse: LOAD CASE 1: TOLPILE 1.0E-06 WOULD SERVE",
        "1 input warning: check the values the run read; listed in /r/job.log and after the heading of "
        "/r/job.out",
        "3 model warnings: check the model; listed in /r/job.log and /r/job.out"},
       60},
      {"a report and the run log cut", cut,
       {"status 42: a file of the run cannot be written or read back",
        "A FILE OF THE RUN CANNOT BE WRITTEN: /r/job.out: File too large",
        "ALSO NOT WRITTEN IN FULL: /r/job.log: File too large", "the run log /r/job.log could not be written in full"},
       42},
      {"a file that cannot be opened", unopened,
       {"status 41: a file of the run cannot be opened",
        "A FILE OF THE RUN CANNOT BE OPENED: /r/job.sum: Permission denied", "run log in /r/job.log"},
       41},
      {"stopped", stopped,
       {"status 4: analysis stopped by user", "completed before the stop: load case 1", "stopped in load case 2",
        "not started: 1 analysis", "results in /r/job.out", "run log in /r/job.log"},
       4},
      {"stopped, the run log an earlier run's", stopped_no_log,
       {"status 4: analysis stopped by user", "results in /r/job.out"}, 4},
      {"the folder removed during the run", gone,
       {"status 42: a file of the run cannot be written or read back",
        "the folder /r was removed during the run: the files of the run went with it"},
       42},
      {"the results report removed during the run", report_gone,
       {"status 42: a file of the run cannot be written or read back",
        "the results report /r/job.out was removed during the run: the results went with it"},
       42},
      {"a stop after the last analysis", too_late,
       {"status 0: analysis completed",
        "the stop came too late: every analysis had ended 3.1 ms before it, and the run completed",
        "results in /r/job.out", "run log in /r/job.log"},
       0},
      {"a stop after the last analysis, one not in full", too_late_partial,
       {"status 60: the run ended, but not every analysis completed in full",
        "the stop came too late: every analysis had ended 12.3 s before it, and the run completed",
        "results in /r/job.out", "run log in /r/job.log",
        "not completed in full: LOAD CASE 2: NO CONVERGENCE, 0.50 OF THE LOAD"},
       60},
      {"a stop before the end whose request could not be written", not_passed,
       {"status 0: analysis completed",
        "the stop came before the last analysis ended, but did not reach the engine: its stop-request file "
        "/r/job.stp could not be written (No such file or directory); the run completed",
        "results in /r/job.out", "run log in /r/job.log"},
       0},
      {"a stop, then a file cut", stopped_then_cut,
       {"status 42: a file of the run cannot be written or read back",
        "A FILE OF THE RUN CANNOT BE WRITTEN: /r/job.out: File too large",
        "ALSO NOT WRITTEN IN FULL: /r/job.log: File too large", "the run log /r/job.log could not be written in full"},
       42},
      {"an error of the engine", run_end(44), {"status 44: invalid input data", "run log in /r/job.log"}, 44},
      // The soil layers end above a pile tip: the words name the fix, whatever the value
      // looked up there (a sand's cohesion among them).
      {"a pile below the soil layers", run_end(23),
       {"status 23: a pile reaches below the soil layers (their cohesion is looked up there): extend the last layer "
        "below the pile tips",
        "run log in /r/job.log"},
       23},
      {"a status the host does not know", run_end(99), {"status 99: error in analysis", "run log in /r/job.log"}, 99},
      {"no file-name list", no_list, {"status 40: the file-name list Names.dat is missing or incomplete"}, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const torva_host::LastWords w = torva_host::last_words(c.end);
    EXPECT_EQ(w.lines, c.words);
    EXPECT_EQ(w.exit, c.exit);
  }
}

}  // namespace
