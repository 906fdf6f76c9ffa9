// The holds of a run's files: one lock a file, kept on a descriptor of the run's own.
#include "io/filehold.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace torva {

namespace {

using Identity = std::pair<dev_t, ino_t>;

// Each held file by its identity, with the descriptor that keeps its lock: a copy of the
// descriptor it was taken on, so the lock stays when the writer closes its own.
struct Holds {
  std::mutex lock;
  bool run = false;  // a run is on
  std::map<Identity, int> files;
  std::map<std::string, Identity> made;  // each file the run made or emptied, by its name
  std::map<std::string, int> refused;    // each of them open_again refused, with its reason
};
Holds& holds() {
  static Holds h;
  return h;
}

}  // namespace

bool hold_for_run(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return true;
  Holds& h = holds();
  const std::lock_guard<std::mutex> guard(h.lock);
  const Identity id{st.st_dev, st.st_ino};
  if (!h.run || h.files.count(id) != 0) return true;
  const int kept = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (kept < 0) return true;  // no descriptor to spare: the run goes on without the hold
  if (::flock(kept, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(kept);
    if (err != EWOULDBLOCK) return true;
    errno = EWOULDBLOCK;
    return false;
  }
  h.files.emplace(id, kept);
  return true;
}

void note_run_file(int fd, const std::string& path) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return;
  Holds& h = holds();
  const std::lock_guard<std::mutex> guard(h.lock);
  if (h.run) h.made[path] = {st.st_dev, st.st_ino};
}

namespace {

// Records the refusal of the run's name `path` (the first reason of each name stays): -1 with
// errno `err`.
int refused(const std::string& path, int err) {
  Holds& h = holds();
  {
    const std::lock_guard<std::mutex> guard(h.lock);
    if (h.run) h.refused.emplace(path, err);
  }
  errno = err;
  return -1;
}

}  // namespace

int open_again(const std::string& path, int flags) {
  Identity id{};
  {
    Holds& h = holds();
    const std::lock_guard<std::mutex> guard(h.lock);
    const auto it = h.made.find(path);
    if (!h.run || it == h.made.end()) return ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    id = it->second;
  }
  const int fd = ::open(path.c_str(), (flags & ~O_CREAT) | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0) {
    // A link (refused unfollowed), a FIFO without a reader, another file: the name leads
    // elsewhere now; nothing at the name: the file was removed.
    const int err = errno;
    if (::lstat(path.c_str(), &st) == 0)
      return refused(path, S_ISREG(st.st_mode) && Identity{st.st_dev, st.st_ino} == id ? err : kReplacedErrno);
    return refused(path, errno == ENOENT ? kRemovedErrno : err);
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || Identity{st.st_dev, st.st_ino} != id) {
    ::close(fd);
    return refused(path, kReplacedErrno);
  }
  // A regular file: reads and writes go on as on any file of the run.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::vector<std::pair<std::string, int>> refused_run_files() {
  Holds& h = holds();
  const std::lock_guard<std::mutex> guard(h.lock);
  return {h.refused.begin(), h.refused.end()};
}

void drop_hold(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return;
  Holds& h = holds();
  const std::lock_guard<std::mutex> guard(h.lock);
  const auto it = h.files.find({st.st_dev, st.st_ino});
  if (it == h.files.end()) return;
  ::close(it->second);
  h.files.erase(it);
}

namespace {

void let_all_go(Holds& h, bool run) {
  const std::lock_guard<std::mutex> guard(h.lock);
  for (const auto& [id, fd] : h.files) ::close(fd);
  h.files.clear();
  h.made.clear();
  h.refused.clear();
  h.run = run;
}

}  // namespace

void begin_run_holds() { let_all_go(holds(), true); }

void end_run_holds() { let_all_go(holds(), false); }

}  // namespace torva
