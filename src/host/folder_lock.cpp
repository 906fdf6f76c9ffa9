// The folder lock and the file lock: every folder that a run writes a file into, and every
// file it writes, held for the run.
#include "host/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <utility>

#include "host/start_checks.h"
#include "io/fileset.h"

namespace fs = std::filesystem;

namespace torva_host {

std::string hold_folders(const fs::path& folder, const std::vector<std::string>& names, bool write_list) {
  struct Held {
    std::string folder, file;
  };
  std::map<std::pair<dev_t, ino_t>, Held> folders;
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  fs::current_path(folder, ec);
  std::vector<torva::RunFile> files = torva::run_files(names, kRole, write_list);
  fs::current_path(here, ec);
  struct stat own {};
  if (::stat(folder.c_str(), &own) != 0)
    return "cannot open the folder " + folder.string() + ": " + std::strerror(errno);
  folders[{own.st_dev, own.st_ino}] = {folder.string(), ""};
  for (const torva::RunFile& f : files) {
    if (!f.written) continue;
    // The folder that the file's data lies in: a name that is a link to a file elsewhere
    // writes there.
    const fs::path named = (folder / f.name).lexically_normal();
    const fs::path real = fs::weakly_canonical(named, ec);
    const fs::path dir = (ec ? named : real).parent_path();
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) continue;  // the check of the files names it
    folders.try_emplace({st.st_dev, st.st_ino}, Held{dir.string(), f.role + " " + named.string()});
  }
  for (const auto& [id, h] : folders) {
    const int fd = ::open(h.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return "cannot open the folder " + h.folder + ": " + std::strerror(errno);
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) continue;
    ::close(fd);
    if (h.file.empty())
      return "another run is using the folder " + h.folder +
             "; one folder holds one run at a time: wait for it to end, or run in another folder";
    return "another run is using the folder " + h.folder + ", where this run would write its " + h.file +
           "; two runs never write into one folder at once: wait for it to end, or name another file";
  }
  return {};
}

namespace {

// The holds of the files that the engine writes, which the host gives up as the engine starts.
std::vector<int>& engine_files() {
  static std::vector<int> fds;
  return fds;
}

}  // namespace

std::string hold_files(const std::vector<std::string>& names, bool write_list) {
  struct Held {
    int fd;
    const torva::RunFile* file;
    bool own;  // a file the host writes: the file-name list, the progress and the stop request
  };
  const std::vector<torva::RunFile> files = torva::run_files(names, kRole, write_list);
  std::map<std::pair<dev_t, ino_t>, Held> held;
  for (std::size_t k = 0; k < files.size(); ++k) {
    const torva::RunFile& f = files[k];
    if (!f.written) continue;
    // The list first, then lines 5 to 27 of it (run_files).
    const bool own = k == 0 || k == std::size_t(kProgress) + 1 || k == std::size_t(kStopReq) + 1;
    // Opened to be held only: nothing is changed, and a file that is not there yet is made by
    // this run in a folder it holds. Write-only files are opened for writing, without cutting.
    int fd = ::open(f.name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) fd = ::open(f.name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        !held.try_emplace({st.st_dev, st.st_ino}, Held{fd, &f, own}).second)
      ::close(fd);
  }
  // Taken in the order of their identities: of two runs that share files, the one that takes
  // the first shared file goes on, so two runs cannot shut each other out.
  std::string busy;
  for (const auto& [id, h] : held) {
    if (busy.empty() && ::flock(h.fd, LOCK_EX | LOCK_NB) == 0) {
      if (!h.own) engine_files().push_back(h.fd);
      continue;
    }
    if (busy.empty()) {
      std::error_code ec;
      const std::string shown = (fs::current_path(ec) / h.file->name).lexically_normal().string();
      busy = "another run is writing the " + h.file->role + " " + shown +
             " under another name (a link to one file); two runs never write one file at once: wait for it to "
             "end, or name another file";
    }
    ::close(h.fd);
  }
  return busy;
}

void hand_over_files() {
  for (const int fd : engine_files()) ::close(fd);
  engine_files().clear();
}

}  // namespace torva_host
