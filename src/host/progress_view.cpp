// The progress view: the engine's progress file read during the run and shown on the
// standard error, in place on a terminal and a line a load step elsewhere.
#include "host/progress_view.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <iostream>
#include <string_view>

#include "host/progress_text.h"

namespace torva_host {

std::vector<std::string> read_progress(int fd, bool ended) {
  if (fd < 0) return {};
  char buf[4096];
  const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
  if (n <= 0) return {};
  return progress_lines(std::string_view(buf, std::size_t(n)), ended);
}

ProgressView::ProgressView() : tty_(::isatty(STDERR_FILENO) == 1) {}

void ProgressView::show(const std::vector<std::string>& lines) {
  if (dead_) return;
  std::string line = progress_shown(lines, tty_);
  if (line.empty() || line == shown_) return;
  shown_ = line;
  if (tty_) {
    struct winsize ws {};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 1 && line.size() >= ws.ws_col)
      line.resize(ws.ws_col - 1u);
    std::cerr << "\r" << line << "\033[K" << std::flush;
  } else {
    std::cerr << line << "\n" << std::flush;
  }
  open_ = tty_;
  if (!std::cerr) {
    dead_ = true;
    open_ = false;
    std::cerr.clear();
  }
}

void ProgressView::close() {
  if (open_) std::cerr << "\n";
  open_ = false;
  std::cerr.clear();
}

}  // namespace torva_host
