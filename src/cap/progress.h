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

}  // namespace torva
