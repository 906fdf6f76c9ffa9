// The engine loaded at run time, after the OpenMP wait policy is set, and its record of a run.
#include "host/engine.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "host/waiting.h"

namespace fs = std::filesystem;

namespace torva_host {

// The name comes from /proc/self/exe. argv0 and PATH are looked at only when that read fails.
std::string program_folder(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  // A null or empty argv0 leaves the error set, so the result is empty.
  if (ec && argv0 != nullptr && *argv0 != '\0') {
    const std::string name = argv0;
    if (name.find('/') != std::string::npos) {
      self = name;
    } else if (const char* path = std::getenv("PATH")) {
      std::istringstream dirs(path);
      for (std::string dir; std::getline(dirs, dir, ':');) {
        const fs::path p = fs::path(dir.empty() ? "." : dir) / name;  // an empty entry: the working folder
        // When no entry of PATH matches, self stays empty and canonical fails on it, so the result
        // is empty.
        if (::access(p.c_str(), X_OK) == 0 && fs::is_regular_file(p, ec)) {
          self = p;
          break;
        }
      }
    }
    // This resolves links, and resolves a relative argv0 against the working folder. A file that
    // is not there fails, and the result is empty.
    self = fs::canonical(self, ec);
  }
  return ec || self.empty() ? std::string() : self.parent_path().string();
}

Engine load_engine(const char* argv0) {
  Engine e;
  choose_passive_waiting();
  const std::string folder = program_folder(argv0);
  const fs::path beside = fs::path(folder) / "libtorva.so";
  // RTLD_NOW resolves every symbol as the library loads, so a missing dependency fails here and
  // not during the run.
  void* lib = folder.empty() ? nullptr : ::dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) lib = ::dlopen("libtorva.so", RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) {
    const char* why = ::dlerror();
    e.error = "the engine libtorva.so cannot be loaded: " + std::string(why ? why : "not found");
    return e;
  }
  e.run = reinterpret_cast<int (*)(int)>(::dlsym(lib, "ITORVA"));
  e.record = reinterpret_cast<const char* (*)(int)>(::dlsym(lib, "ITORVAQ"));
  if (e.run == nullptr || e.record == nullptr)
    e.error = "the library " + beside.string() + " is not this host's engine (ITORVA or ITORVAQ missing)";
  return e;
}

std::vector<std::string> engine_record(const Engine& engine, int what) {
  std::vector<std::string> out;
  // This needs a loaded engine, since record is called directly. Text split at newlines gives one
  // entry a line; an empty record gives no entries.
  std::istringstream in(engine.record(what));
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

}  // namespace torva_host
