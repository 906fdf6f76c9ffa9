// The progress file and the stop-request file, written and polled while a run goes on, and
// the messages kept for a host that shows each of them.
#include "cap/progress.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>

#include "cap/capreport.h"
#include "input/freeread.h"
#include "io/fmt.h"
#include "io/textfile.h"
#include "stiffness/tgtfact.h"

namespace torva {

namespace {

// The messages not yet taken, oldest first. A message that an iteration wrote is replaced by
// the next iteration of the same step: what is kept is each analysis's starts and ends,
// each step's last word and the latest iteration.
struct Kept {
  std::mutex lock;
  std::deque<std::string> messages;
  std::string iteration;  // the head and step of the last message kept when an iteration wrote it
};
Kept& kept() {
  static Kept k;
  return k;
}
// What a stop poll reads of the stop-request file at most: its request is a line of a few
// characters.
constexpr std::size_t kStopRequestRead = 256;

// Kept messages beyond this (a run whose messages no host takes) give way, oldest first.
constexpr std::size_t kMostKept = 4096;

void keep(std::string text, std::string iteration) {
  Kept& k = kept();
  const std::lock_guard<std::mutex> hold(k.lock);
  if (!iteration.empty() && iteration == k.iteration && !k.messages.empty())
    k.messages.back() = std::move(text);
  else
    k.messages.push_back(std::move(text));
  k.iteration = std::move(iteration);
  while (k.messages.size() > kMostKept) k.messages.pop_front();
}

void write_message(const Model& m, const std::string& s) {
  if (m.PROGRESS.is_open())
    m.PROGRESS.rewrite(s);
  else
    rewrite_file(m.fname(R_PROGRESS), s);
}

}  // namespace

void progress_message(const Model& m, std::initializer_list<std::string_view> lines) {
  std::string s;
  for (std::string_view l : lines) {
    s.append(l);
    s.push_back('\n');
  }
  write_message(m, s);
  keep(std::move(s), {});
}

void progress_sentences(const Model& m, std::string_view text) {
  std::string all(text);
  all += "\n\n";
  write_message(m, all);
  for (std::size_t from = 0; from < text.size();) {
    std::size_t to = text.find('\n', from);
    if (to == std::string_view::npos) to = text.size();
    keep(std::string(text.substr(from, to - from)) + "\n\n", {});
    from = to + 1;
  }
}

void progress_iteration(const Model& m, std::string_view head, std::string_view step, int kiter) {
  std::string s;
  s.append(head).push_back('\n');
  s.append(step).append(" ITERATION:");
  put_I(s, kiter, 5);
  s.append("\n\n");
  write_message(m, s);
  std::string key(head);
  key.append(step);
  keep(std::move(s), std::move(key));
}

std::string take_progress() {
  Kept& k = kept();
  const std::lock_guard<std::mutex> hold(k.lock);
  std::string out;
  for (const std::string& s : k.messages) out += s;
  k.messages.clear();
  k.iteration.clear();
  return out;
}

bool stop_requested(const Model& m) {
  // Read only from a regular file, and only its first bytes: a name that was made a FIFO or a
  // link to a device during the run would hold the poll up or feed it without end. The open
  // never waits (a FIFO opens at once without a writer) and the kind is checked before any
  // read. A missing file is created, as the host expects.
  const std::string name = m.fname(R_STOPREQ);
  int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) ::close(fd);
    return false;
  }
  if (fd < 0) return false;
  struct stat st {};
  char buf[kStopRequestRead];
  ssize_t n = -1;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) n = ::pread(fd, buf, sizeof buf, 0);
  ::close(fd);
  if (n <= 0) return false;
  // The first free-format value of the file, read as the input's integers are read: a value
  // that is not a whole integer ("1.0", "1abc", "1e0") is no request.
  const std::string text(buf, std::size_t(n));
  StringLines lines(text);
  FreeReader rd(lines);
  int v = 0;
  rd.rec().i(v, "STOPREQ");
  return rd.ok() && v == 1;
}

std::string CapProgress::head() const { return progress_head(m, kind); }

bool CapProgress::dof_form() const { return m.NPSTF != 1 && m.IPSTF != m.NPSTF; }

std::string CapProgress::dof_prefix() const {
  std::string s = m.IESTON == 1 ? " POINT:" : " DOF:";  // a load-level point is no degree of freedom
  put_I(s, m.IPSTF, 3);
  s += "/";
  put_I(s, m.ISTEP, 3);
  return s;
}

std::string CapProgress::step(int kstep, const double* tcur) const {
  std::string s = dof_form() ? dof_prefix() : "";
  s += " STEP:";
  put_I(s, kstep, 5);
  if (tcur) {
    s += " TCUR:";
    put_F(s, *tcur, 10, 4);  // the load factor with 4 decimals in every form of analysis
  }
  return s;
}

void CapProgress::iteration(int kstep, double tcur, int kiter) const {
  const std::string at = step(kstep, &tcur);
  progress_iteration(m, head(), at, kiter);
  reached = at + " ITERATION:";
  put_I(reached, kiter, 5);
}

void CapProgress::attempt_done(bool converged, int kstep, double tconv) const {
  progress_message(m, {head(), converged ? step(kstep, &tconv) + " COMPLETED" : reached + " FAILED", ""});
}

void CapProgress::steps_ended_below(double tconv) const {
  std::string s = dof_form() ? dof_prefix() : "";
  // A trial of a target point's search that does not carry its load is a normal step of the
  // search, which does not take it: said as a trial, not as an analysis that failed.
  const bool trial = target_trial(m);
  s += trial ? " TRIAL AT TCUR:" : " LOAD STEPS ENDED AT TCUR:";
  put_F(s, tconv, 10, 4);
  progress_message(m, {head(), s + (trial ? " OF ITS LOAD, NOT TAKEN BY THE TARGET SEARCH" : ", BELOW THE FULL LOAD"), ""});
}

}  // namespace torva
