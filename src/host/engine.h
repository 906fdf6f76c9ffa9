// The engine as the host runs it: the library loaded once the wait policy of its threads is
// set.
#pragma once

#include <string>
#include <vector>

namespace torva_host {

// The engine: its entry and the record of the run that ended (torva/itorva.h), found in the
// library once the wait policy of its threads is set. The library, and with it the OpenMP
// runtime, is loaded here and not when the host starts, since the runtime reads the policy
// from the environment as it loads. It is looked for beside the host first (the program's own
// file as the system names it, or, where the system does not, as `argv0` names it: see
// program_folder), then where the system looks for libraries.
struct Engine {
  int (*run)(int) = nullptr;
  const char* (*record)(int) = nullptr;
  std::string error;  // why the engine could not be loaded
};
Engine load_engine(const char* argv0);

// The folder of the running program's own file, symbolic links followed: as the system names the
// file (/proc/self/exe), or where it does not (no /proc), as the program was started: `argv0`
// when it holds a '/', else the first file of that name along PATH that may be run, as a shell
// finds it. Empty when none is found.
std::string program_folder(const char* argv0);

// What the run that ended left in the engine's record (see ITORVAQ), one entry a line.
std::vector<std::string> engine_record(const Engine& engine, int what);

}  // namespace torva_host
