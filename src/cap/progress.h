// The progress file and the stop-request file of a run, written and polled while the
// analyses go on.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "model/model.h"

namespace torva {

// Progress message: rewrites the progress file with exactly these lines, so it holds only
// the latest message (failures to open or write are ignored).
void progress_message(const Model& m, std::initializer_list<std::string_view> lines);
// Messages of one sentence each (`text`'s lines, each with its leading " - "), written to the
// progress file together as one message and kept for a host as one message each, which it
// shows on a line of its own.
void progress_sentences(const Model& m, std::string_view text);
// The message of an iteration: the heading `head`, the step part `step` followed by
// " ITERATION:" and `kiter` in five columns, and an empty line.
void progress_iteration(const Model& m, std::string_view head, std::string_view step, int kiter);

// Every message written since the last call (from the start of the process, at the first),
// in order, each its lines as the progress file holds them: the file keeps only the latest,
// and a host that reads it now and then misses the short analyses and steps. Of the
// iterations of one step only the latest is kept. Safe to call from another thread while
// the run goes on.
std::string take_progress();

// Stop poll: true when the first value of the stop-request file is the integer 1.
bool stop_requested(const Model& m);

// The progress messages of a 3-D cap analysis (kind: 0 load case, 1 combination): each
// iteration's, and the end of each attempt and of the load steps, with the degree of freedom
// or the estimation point of a stiffness run before the step.
struct CapProgress {
  const Model& m;
  int kind;
  // Where the latest iteration stood: its step, load factor and iteration, as its message
  // gives them (an attempt that fails ends there).
  mutable std::string reached;
  // The heading of the messages.
  std::string head() const;
  // Whether the step part starts with the degree of freedom (or point) and its step.
  bool dof_form() const;
  std::string dof_prefix() const;
  // The step part of a progress message: the step, and the load factor when given.
  std::string step(int kstep, const double* tcur) const;
  // The message of an iteration.
  void iteration(int kstep, double tcur, int kiter) const;
  // The end of an attempt of a load step: the step and its load factor COMPLETED, or the
  // iteration the attempt reached and FAILED (the step is tried again at a smaller factor,
  // or the steps end).
  void attempt_done(bool converged, int kstep, double tconv) const;
  // The end of the load steps below the full load: the load factor of the last step that
  // completed (0 when none did). At the full load the last step's COMPLETED says it.
  void steps_ended_below(double tconv) const;
};

}  // namespace torva
