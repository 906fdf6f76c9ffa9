// The engine loaded at run time, after the OpenMP wait policy is set, and its record of a run.
#include "host/engine.h"

#include <dlfcn.h>

#include <filesystem>
#include <sstream>

#include "host/waiting.h"

namespace fs = std::filesystem;

namespace torva_host {

Engine load_engine() {
  Engine e;
  choose_passive_waiting();
  std::error_code ec;
  const fs::path beside = fs::read_symlink("/proc/self/exe", ec).parent_path() / "libtorva.so";
  void* lib = ec ? nullptr : ::dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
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
  std::istringstream in(engine.record(what));
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

}  // namespace torva_host
