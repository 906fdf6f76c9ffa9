// The engine's progress as the host shows it while a run goes on.
#pragma once

#include <string>
#include <vector>

namespace torva_host {

// The engine's latest progress message (see progress_text.h; `ended`: only a whole one, as
// the display takes it while the engine may be writing it), read through a descriptor that
// the host opened before the run, so that it is found even when the folder is removed during
// the run.
std::vector<std::string> read_progress(int fd, bool ended);

// Shows the progress on the standard error as it changes: on a terminal the latest message
// in place, cut to the terminal's width; otherwise a line for each new message that is not
// only a further iteration of the same load step, without control codes (progress_shown).
// Once the output cannot be written (a reader that closed its end), no more progress is
// written.
class ProgressView {
 public:
  ProgressView();
  void show(const std::vector<std::string>& lines);
  // Ends the line in place before other output.
  void close();

 private:
  bool tty_;
  bool open_ = false;
  bool dead_ = false;
  std::string shown_;
};

}  // namespace torva_host
