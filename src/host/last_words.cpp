// The last words of a run of the host and its exit code, from what it knows once the engine
// has ended; the engine's status codes in words.
#include "host/last_words.h"

#include <cstdio>

namespace torva_host {

namespace {

const StatusText kStatusText[] = {
    {3, "a pile reaches below the deepest soil layer: extend the last layer below the pile tips"},
    {13, "a pile reaches below the deepest soil layer (2-D): extend the last layer below the pile tips"},
    {21, "weak rock whose cohesive strength is zero"},
    {22, "a pile reaches below the soil layers (their unit weight is looked up there)"
     ": extend the last layer below the pile tips"},
    {23, "a pile reaches below the soil layers (their cohesion is looked up there)"
     ": extend the last layer below the pile tips"},
    {24, "a pile reaches below the soil layers (their friction angle is looked up there)"
     ": extend the last layer below the pile tips"},
    {25, "a pile reaches below the soil layers (their side friction is looked up there)"
     ": extend the last layer below the pile tips"},
    {26, "a pile reaches below the soil layers (their side resistance is looked up there)"
     ": extend the last layer below the pile tips"},
    {27, "a pile reaches below the soil layers (the friction angle of the axial curves is looked up there)"
     ": extend the last layer below the pile tips"},
    {28, "silt whose friction angle is zero"},
    {29, "silt whose slope angle is greater than its friction angle"},
    {30, "API sand whose friction angle is zero below the top of its layer"},
    {32, "a load-settlement curve whose E50 is zero"},
    {33, "a load-settlement curve whose cohesion is zero"},
    {34, "a torque-rotation curve whose E50 is zero"},
    {35, "a torque-rotation curve whose cohesion is zero"},
    {40, "the file-name list Names.dat is missing or incomplete"},
    {41, "a file of the run cannot be opened"},
    {42, "a file of the run cannot be written or read back"},
    {43, "the input data file cannot be read"},
    {44, "invalid input data"},
    {45, "an internal check of the engine failed"},
    {46, "an option that this engine does not analyse"},
    {47, "the plate model of the cap is missing, unreadable or invalid"},
    {48, "the plate model of the cap cannot be solved"},
    {49, "a curve to be generated from the soil, but no soil layer"},
};

}  // namespace

std::span<const StatusText> status_texts() { return kStatusText; }

std::string message_of(int st) {
  switch (st) {
    case 0: return "analysis completed";
    case 1: return "wrong entry argument";
    case 4: return "analysis stopped by user";
    default: break;
  }
  for (const StatusText& t : kStatusText)
    if (t.code == st) return t.text;
  return "error in analysis";
}

namespace {

// A duration as the last words give it: milliseconds below a second, else seconds, to one
// decimal.
std::string duration(double ms) {
  char text[32];
  if (ms < 999.95)
    std::snprintf(text, sizeof text, "%.1f ms", ms);
  else
    std::snprintf(text, sizeof text, "%.1f s", ms / 1000.0);
  return text;
}

// The host's exit code for the end of a run: the engine's status, except where the host knows
// more of the outcome than the status says.
int exit_code(const RunEnd& e) {
  if (e.folder_gone) return e.status == 0 ? kExitNotWritten : e.status;
  if (e.report_gone) return kExitNotWritten;
  if (e.status == 0 && !e.incomplete.empty()) return kExitIncomplete;
  return e.status;
}

}  // namespace

std::vector<std::string> stop_that_stopped_none(const RunEnd& e) {
  // A stop that stopped no analysis is none: the run went on to its end. It came too late
  // only when it came after the last analysis had ended; one that came before and stopped
  // nothing did not reach the engine.
  if (!e.stop_asked || e.status != 0 || e.folder_gone || e.report_gone) return {};
  if (e.stop_after_end)
    return {"the stop came too late: every analysis had ended " + duration(e.stop_after_ms) +
            " before it, and the run completed"};
  return {"the stop came before the last analysis ended, but did not reach the engine" +
          (e.stop_unwritten.empty() ? std::string()
                                    : ": its stop-request file " + e.stopfile + " could not be written (" +
                                          e.stop_unwritten + ")") +
          "; the run completed"};
}

LastWords last_words(const RunEnd& e) {
  LastWords w;
  auto say = [&w](std::string line) { w.lines.push_back(std::move(line)); };
  // One outcome, one number: the words of the exit code.
  w.exit = exit_code(e);
  say("status " + std::to_string(w.exit) + ": " +
      (w.exit == kExitIncomplete ? "the run ended, but not every analysis completed in full" : message_of(w.exit)));
  for (std::string& l : stop_that_stopped_none(e)) say(std::move(l));
  // A file that could not be opened or written, with the system's reason, then every other
  // file not written in full (the run log may be one of them), in the words of the run log's
  // last lines. The run log that a failure cut is not pointed to as the place to look.
  bool log_failed = false;
  if (e.status == 41 || e.status == 42) {
    for (std::size_t k = 0; k < e.failed.size(); ++k) {
      const char* what = k > 0          ? "ALSO NOT WRITTEN IN FULL: "
                         : e.status == 41 ? "A FILE OF THE RUN CANNOT BE OPENED: "
                                          : "A FILE OF THE RUN CANNOT BE WRITTEN: ";
      say(what + e.failed[k]);
      log_failed = log_failed || e.failed[k].rfind(e.runlog + ":", 0) == 0 || e.failed[k] == e.runlog;
    }
  }
  if (log_failed) say("the run log " + e.runlog + " could not be written in full");
  // A folder removed during the run took its files with it: nothing the run wrote is left.
  if (e.folder_gone) {
    say("the folder " + e.folder + " was removed during the run: the files of the run went with it");
    return w;
  }
  if (e.report_gone) {
    say("the results report " + e.report + " was removed during the run: the results went with it");
    return w;
  }
  if (e.status == kExitStopped && e.own_log)
    for (std::string& l : stop_words(e.stop, e.analyses)) say(std::move(l));
  if (e.status == 0 || e.status == kExitStopped) say("results in " + e.report);
  if (e.own_log && !log_failed) say("run log in " + e.runlog);
  // A file that took the name of one of the run's during the run is not the run's: the
  // host neither read nor wrote it.
  if (e.log_replaced)
    say("the run log " + e.runlog + " was replaced during the run by another file, which was left unread");
  if (e.stop_replaced)
    say("the stop-request file " + e.stopfile + " was replaced during the run by another file, which was left as it was");
  // Each analysis that did not complete in full, and the warnings of the input and of the
  // model (a value read from another line than meant, or a model that is likely not the one
  // meant, changes what was analysed).
  for (const std::string& l : e.incomplete) say("not completed in full: " + l);
  // Each analysis whose pile solutions had to close finer than TOLPILE for its cap to
  // balance, with the tolerance that served.
  for (const std::string& l : e.tolerance) say("the pile tolerance TOLPILE is too coarse: " + l);
  // Each answer with springs on the falling part of their p-y curves: another load path may
  // find another state in balance.
  for (const std::string& l : e.falling) say("springs on falling p-y curves: " + l);
  // Each answer with piles past the ends of their axial curves: balanced, but plunged.
  for (const std::string& l : e.plunged) say("piles past the ends of their axial curves: " + l);
  if (e.own_log) {
    const std::string& in = e.input_warnings;
    if (!in.empty())
      say(in + (in == "1" ? " input warning" : " input warnings") + ": check the values the run read; listed in " +
          e.runlog + " and after the heading of " + e.report);
    const std::string& model = e.model_warnings;
    if (!model.empty())
      say(model + (model == "1" ? " model warning" : " model warnings") + ": check the model; listed in " +
          e.runlog + " and " + e.report);
  }
  return w;
}

}  // namespace torva_host
