// The wait policy of the OpenMP runtime's threads: set before the runtime is loaded.
#include "host/waiting.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace torva_host {

bool choose_passive_waiting() {
  for (const char* v : {"OMP_WAIT_POLICY", "GOMP_SPINCOUNT", "KMP_BLOCKTIME", "KMP_LIBRARY"})
    if (std::getenv(v) != nullptr) return false;
  // One thread never waits for another.
  const char* n = std::getenv("OMP_NUM_THREADS");
  if (n != nullptr && std::strcmp(n, "1") == 0) return false;
  return setenv("OMP_WAIT_POLICY", "passive", 1) == 0;
}

void wait_passively(char** argv) {
  if (argv == nullptr || argv[0] == nullptr) return;
  if (!choose_passive_waiting()) return;
  execv("/proc/self/exe", argv);
  unsetenv("OMP_WAIT_POLICY");
}

}  // namespace torva_host
