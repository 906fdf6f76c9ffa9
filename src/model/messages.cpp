// Warning and message lines of the engine, and their capture in the parallel pile loops.
#include "model/messages.h"

#include <algorithm>

#include "io/textfile.h"
#include "model/model.h"

namespace torva {

namespace {
// Each thread has its own pointer, so rows running on different threads never collect into the
// same capture; it is null outside any CaptureScope.
thread_local RowCapture* tl_capture = nullptr;
}

// The previous capture is saved and restored on destruction, so scopes nest and the outer capture
// becomes active again when the inner one ends.
CaptureScope::CaptureScope(RowCapture& cap) : prev_(tl_capture) { tl_capture = &cap; }
CaptureScope::~CaptureScope() { tl_capture = prev_; }

RowCapture* active_capture() { return tl_capture; }

// While a NotesScope is active, the line is held with its full destination bits and is counted in
// NWARNLOG only when it is later written.
static void write_to(Model& m, unsigned dest, std::string_view line) {
  if (m.NOTES) {
    m.NOTES->emplace_back(dest, std::string(line));
    return;
  }
  if (dest & TO_REPORT) m.REPORT.line(line);
  if (dest & TO_RUNLOG) m.RUNLOG.line(line);
  // A warning is the line that heads it.
  if ((dest & TO_RUNLOG) && line.find("WARNING") != std::string_view::npos) ++m.NWARNLOG;
  if (dest & TO_CASELOG) m.CASELOG.line(line);
  if (dest & TO_WARNSCR) m.WARNSCR.line(line);
  if (dest & TO_ECHO) m.ECHO.line(line);
  if (dest & TO_SUMMARY) m.SUMMARY.line(line);
}

NotesScope::NotesScope(Model& m, Notes& notes) : m_(m), prev_(m.NOTES) { m.NOTES = &notes; }
NotesScope::~NotesScope() { m_.NOTES = prev_; }

// Each line is written only to the files in both its own bits and `only`; a line sharing no bit is
// dropped.
void write_notes(Model& m, const Notes& notes, unsigned only) {
  for (const auto& [dest, line] : notes)
    if (dest & only) write_to(m, dest & only, line);
}

void emit(Model& m, unsigned dest, std::string_view line) {
  // A row's capture takes precedence over held notes, so a line from a row reaches the notes only
  // when the row is replayed.
  if (RowCapture* c = tl_capture) {
    c->lines.emplace_back(dest, std::string(line));
    return;
  }
  write_to(m, dest, line);
}

void fatal_error(Model& m, int blank, int indent, std::initializer_list<std::string_view> lines) {
  const std::string lead(std::size_t(indent), ' ');
  // The whole block goes to the report first and then again to the run log, so each file gets it
  // in one piece.
  for (unsigned dest : {unsigned(TO_REPORT), unsigned(TO_RUNLOG)}) {
    for (int i = 0; i < blank; ++i) emit(m, dest, "");
    emit(m, dest, lead + "**** FATAL ERROR ****");
    for (std::string_view l : lines) emit(m, dest, lead + std::string(l));
  }
}

void fatal_line(Model& m, std::string_view what) {
  emit(m, TO_REPORT | TO_RUNLOG, " **** FATAL ERROR **** " + std::string(what));
}

void refuse_input(Model& m, int& status, std::string_view what) {
  fatal_error(m, 1, 5, {what});
  // Only the first refusal's text is kept.
  if (m.ERRTEXT.empty()) m.ERRTEXT = what;  // for the run's last words
  status = ST_INPUTCHECK;
}

void file_failed(Model& m, int& status, int code, const std::string& path, int err) {
  // A file failure replaces ST_OK or ST_STOP, but it never replaces an earlier failure.
  if (status != ST_OK && status != ST_STOP) {
    // A file cut short after the run's first failure is named beside it.
    const std::string shown = shown_path(path);
    const std::string line = shown + (err != 0 ? ": " + upper_reason(err) : std::string());
    // A line is listed only for a write failure, on a file other than the first failed one, and
    // only if it is not already there.
    if (code == ST_FILEWRITE && shown != m.ERRFILE &&
        std::find(m.ERRALSO.begin(), m.ERRALSO.end(), line) == m.ERRALSO.end())
      m.ERRALSO.push_back(line);
    return;
  }
  status = code;
  m.ERRFILE = shown_path(path);
  m.ERRREASON = err != 0 ? upper_reason(err) : std::string();
}

int stronger_state(int cur, int s) {
  // For example, (3, 4) gives 4, (4, 1) gives 1 and (2, 3) gives 3.
  if (cur == 1 || s == 1) return 1;
  if (cur == 4 || s == 4) return 4;
  return s > cur ? s : cur;
}

void PileWord::raise(int s) { istate = stronger_state(istate, s); }

void put_word(Model& m, const PileWord& w) {
  m.ISTATE = stronger_state(m.ISTATE, w.istate);
  m.NWBEAR += w.nwbear;
  m.NWPULL += w.nwpull;
  m.NWTORS += w.nwtors;
}

void count_warning(Model& m, WarnCount which) {
  RowCapture* c = tl_capture;
  switch (which) {
    // The counter is chosen at each call: the capture's if a row is active, otherwise the model's.
    case WC_BEAR: ++(c ? c->word.nwbear : m.NWBEAR); break;
    case WC_PULL: ++(c ? c->word.nwpull : m.NWPULL); break;
    case WC_TORS: ++(c ? c->word.nwtors : m.NWTORS); break;
  }
}

void replay(Model& m, const RowCapture& cap) {
  for (const auto& [dest, line] : cap.lines) write_to(m, dest, line);
  if (!cap.error.empty() && m.ERRTEXT.empty()) m.ERRTEXT = cap.error;
}

int combine_status(const std::vector<RowCapture>& caps, int first, int last) {
  // Rows are scanned from `first` upward and stop at the end of `caps`, so the lowest-numbered
  // nonzero status wins; 0 means no row failed.
  for (int i = first; i <= last && i < int(caps.size()); ++i)
    if (caps[std::size_t(i)].status != 0) return caps[std::size_t(i)].status;
  return 0;
}

int combine_istate(const std::vector<RowCapture>& caps, int first, int last) {
  PileWord w;
  // The word starts at 0 and is raised by each row in turn.
  for (int i = first; i <= last && i < int(caps.size()); ++i) w.raise(caps[std::size_t(i)].word.istate);
  return w.istate;
}

}  // namespace torva
