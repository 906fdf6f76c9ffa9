// The progress view: the engine's progress messages taken during the run and shown on the
// standard error, in place on a terminal and a line a load step elsewhere.
#include "host/progress_view.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <iostream>

#include "io/plaintext.h"

namespace torva_host {

ProgressView::ProgressView() : tty_(::isatty(STDERR_FILENO) == 1) {}

void ProgressView::put(std::string line, bool stays) {
  if (dead_) return;
  line = torva::shown_plain(line);  // the engine's text holds none; a terminal would act on one
  if (tty_) {
    struct winsize ws {};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 1 && line.size() >= ws.ws_col)
      line.resize(ws.ws_col - 1u);
    std::cerr << "\r" << line << "\033[K" << (stays ? "\n" : "") << std::flush;
    open_ = !stays;
  } else {
    std::cerr << line << "\n" << std::flush;
  }
  if (!std::cerr) {
    dead_ = true;
    open_ = false;
    std::cerr.clear();
  }
}

void ProgressView::show(const std::vector<std::vector<std::string>>& messages) {
  std::string latest;
  for (const std::vector<std::string>& message : messages) {
    const std::string line = progress_shown(message);
    if (line.empty()) continue;
    if (!tty_) {
      for (const std::string& l : settled_.add(line)) put(l, true);
    } else if (ends_analysis(line)) {
      put(line, true);
      shown_.clear();
      latest.clear();
    } else {
      latest = line;
    }
  }
  if (!latest.empty() && latest != shown_) {
    shown_ = latest;
    put(latest, false);
  }
}

void ProgressView::close() {
  if (!tty_)
    for (const std::string& l : settled_.end()) put(l, true);
  if (open_ && !dead_) std::cerr << "\n";
  open_ = false;
  shown_.clear();
  std::cerr.clear();
}

}  // namespace torva_host
