// The engine's progress as the host shows it while a run goes on.
#pragma once

#include <string>
#include <vector>

#include "host/progress_text.h"

namespace torva_host {

// Shows the progress on the standard error as the engine's messages come (each message
// its lines, progress_messages). On a terminal the latest message in place, cut to the
// terminal's width, and the end of each analysis on a line that stays; otherwise the lines
// that settle of them (SettledLines: every analysis, and each load step once with what it
// did), without control codes. Once the output cannot be written (a reader that closed its
// end), no more progress is written.
class ProgressView {
 public:
  ProgressView();
  void show(const std::vector<std::vector<std::string>>& messages);
  // Ends the line in place before other output; elsewhere writes the line not yet settled.
  void close();

 private:
  void put(std::string line, bool stays);
  bool tty_;
  bool open_ = false;
  bool dead_ = false;
  std::string shown_;
  SettledLines settled_;
};

}  // namespace torva_host
