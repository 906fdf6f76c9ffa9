// The engine as the host runs it: the library loaded once the wait policy of its threads is
// set.
#pragma once

#include <string>
#include <vector>

namespace torva_host {

// The engine: its entry and the record of the run that ended (torva/itorva.h), found in the
// library once the wait policy of its threads is set. The library, and with it the OpenMP
// runtime, is loaded here and not when the host starts, since the runtime reads the policy
// from the environment as it loads. It is looked for beside the host first, then where the
// system looks for libraries.
struct Engine {
  int (*run)(int) = nullptr;
  const char* (*record)(int) = nullptr;
  std::string error;  // why the engine could not be loaded
};
Engine load_engine();

// What the run that ended left in the engine's record (see ITORVAQ), one entry a line.
std::vector<std::string> engine_record(const Engine& engine, int what);

}  // namespace torva_host
