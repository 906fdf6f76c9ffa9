// Warning and message lines of the engine, and their capture inside parallel pile loops.
//
// Any routine may write a complete message line to one or more files through `emit`.
// Outside a parallel loop the line goes straight to the files. Inside a pile-row loop
// each row installs a RowCapture (CaptureScope) in its thread; lines then collect in the
// row's capture and are replayed after the loop in row order, so the reports never
// depend on the thread count or on timing.
#pragma once

#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/status.h"

namespace torva {

struct Model;

enum MsgDest : unsigned {
  TO_REPORT = 1u,
  TO_RUNLOG = 2u,
  TO_CASELOG = 4u,
  TO_WARNSCR = 8u,
  TO_ECHO = 16u,
  TO_SUMMARY = 32u,
};

// Lines held back instead of written, each with the files it is for (MsgDest bits).
using Notes = std::vector<std::pair<unsigned, std::string>>;

// The pile-state word and the warning counts that pile solutions raise (raise_istate,
// count_warning): the word is 1 where a pile solution did not close and 4 where an axial
// distribution did not settle (1 stands over 4, 4 over any other value); the counts are of
// piles beyond their axial curves in bearing and in pull-out, and beyond their torque-rotation
// curves. A cap evaluation returns the word of its rows and its cap's soil in one of these;
// the model's (ISTATE, NWBEAR, NWPULL, NWTORS) are those of the answer.
struct PileWord {
  int istate = 0;
  int nwbear = 0, nwpull = 0, nwtors = 0;
  // The word raised to s: the stronger of the two.
  void raise(int s);
  // Another word's state and counts taken in.
  void add(const PileWord& w) {
    raise(w.istate);
    nwbear += w.nwbear;
    nwpull += w.nwpull;
    nwtors += w.nwtors;
  }
};
// The stronger of two pile-state words (see PileWord).
int stronger_state(int cur, int s);
// A word taken into the model's (ISTATE raised, the counts added): pile solutions run outside
// a cap iteration, whose word is the model's.
void put_word(Model& m, const PileWord& w);

// What one row raised inside a parallel loop: its lines, its status and its pile-state word.
struct RowCapture {
  std::vector<std::pair<unsigned, std::string>> lines;
  int status = 0;  // first non-zero status code the row set
  PileWord word;   // the row's pile-state word and warning counts
  std::string error;  // the message (file, line, text) of an internal check the row failed
  void clear() {
    lines.clear();
    status = 0;
    word = PileWord{};
    error.clear();
  }
};

// Runs the work of one row of a parallel loop. An exception must not leave the loop: one out
// of `work` (an internal check that failed) becomes the row's status ST_INTERNAL, and the
// check's own message is kept in `cap.error` for the run log.
template <class Work>
void guarded_row(RowCapture& cap, Work&& work) noexcept {
  try {
    work();
  } catch (const std::exception& e) {
    cap.status = ST_INTERNAL;
    cap.error = e.what();
  } catch (...) {
    cap.status = ST_INTERNAL;
    cap.error = "exception of unknown type";
  }
}

// Installs `cap` as this thread's capture for the lifetime of the scope.
class CaptureScope {
 public:
  explicit CaptureScope(RowCapture& cap);
  ~CaptureScope();
  CaptureScope(const CaptureScope&) = delete;
  CaptureScope& operator=(const CaptureScope&) = delete;

 private:
  RowCapture* prev_;
};

// The capture of the calling thread, or nullptr outside a row loop.
RowCapture* active_capture();

// Writes one complete line to every file in `dest` (or to the active capture). A line of the
// run log that holds "WARNING" heads a warning and is counted in NWARNLOG when written.
void emit(Model& m, unsigned dest, std::string_view line);

// The block of a fatal error, written whole to the results report, then whole to the run
// log: `blank` empty lines, "**** FATAL ERROR ****" after `indent` blanks, then each of
// `lines` after `indent` blanks. Inside a row loop it goes to the row's capture, as every
// line of `emit` does.
void fatal_error(Model& m, int blank, int indent, std::initializer_list<std::string_view> lines);

// A fatal error in one line, on the results report and the run log: " **** FATAL ERROR **** "
// and `what` (the messages of the plate model of the cap).
void fatal_line(Model& m, std::string_view what);

// Refuses the input at a check made after the reader's: the fatal error `what` (one empty
// line, then the block five blanks in) and the status ST_INPUTCHECK.
void refuse_input(Model& m, int& status, std::string_view what);

// A file of the run that cannot be opened or written in full ends the run with `code`
// (ST_FILEOPEN or ST_FILEWRITE): a run whose files are not all written never ends as
// completed, nor as merely stopped. The file's path as messages show it and the system's
// reason `err` (none when 0) are kept for the end-of-run message. An error the run had
// already met stays the run's status, with its own message; a file that could not be
// written in full after it is kept in ERRALSO, to be named beside it.
void file_failed(Model& m, int& status, int code, const std::string& path, int err);

// Counts one axial (bearing or pull-out side) or torsion warning: in the active capture
// inside a row loop, otherwise straight into the model's counter.
enum WarnCount { WC_BEAR, WC_PULL, WC_TORS };
void count_warning(Model& m, WarnCount which);

// While a NotesScope lives, every line that `emit` (or a row's replay after a loop) would
// write to a file goes to its list instead, for the caller to write or drop: the states a
// cap iteration evaluates on its way keep their lines, and those of the states it does not
// keep leave no trace in the reports.
class NotesScope {
 public:
  NotesScope(Model& m, Notes& notes);
  ~NotesScope();
  NotesScope(const NotesScope&) = delete;
  NotesScope& operator=(const NotesScope&) = delete;

 private:
  Model& m_;
  Notes* prev_;
};

// Writes held lines to their files, those for the files `only` (MsgDest bits) alone.
void write_notes(Model& m, const Notes& notes, unsigned only = ~0u);

// Writes the captured lines of one row to their files, in the order they were raised (its
// pile-state word is the caller's to take: see gather_rows). The message of a failed
// internal check is kept for the end of the run, unless an earlier one is (rows are
// replayed in row order, so it is the lowest-numbered failing row's).
void replay(Model& m, const RowCapture& cap);

// Runs `work` (pile solutions or soil springs outside a row loop, such as the cap's own
// soil) with what it raises held as a row's: its lines written after it, in the order
// raised, and its pile-state word and warning counts taken into `word`, not the model's.
template <class Work>
void held_word(Model& m, PileWord& word, Work&& work) {
  RowCapture own;
  {
    CaptureScope scope(own);
    work();
  }
  replay(m, own);
  word.add(own.word);
}

// Combines per-row results after a loop, in row order: the status of the lowest-numbered
// failing row stands; the state is 1 if any row set 1, else 4 if any row set 4, else the
// largest other value.
int combine_status(const std::vector<RowCapture>& caps, int first, int last);
int combine_istate(const std::vector<RowCapture>& caps, int first, int last);

}  // namespace torva
