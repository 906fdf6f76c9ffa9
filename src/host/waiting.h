// How the engine's threads wait for work in a run of the host.
#pragma once

namespace torva_host {

// Threads of the OpenMP runtime that run out of work keep their processor for a while,
// spinning, in case more work comes at once. On a machine that other work shares they take
// the processor from the thread holding the rest of the work, and a run can take many times
// as long as on one thread. The runtime reads how its threads wait from the environment once,
// when it is loaded.
//
// Sets OMP_WAIT_POLICY=passive (threads without work sleep at once) when the user has set
// none of OMP_WAIT_POLICY, GOMP_SPINCOUNT, KMP_BLOCKTIME and KMP_LIBRARY and more than one
// thread may run; true when it did. The runtime must be loaded after it (the host loads the
// engine, and with it the runtime, only then).
bool choose_passive_waiting();

// For a program that has the runtime loaded before main (the test binaries link the engine):
// when choose_passive_waiting sets the policy, starts the program again in place with the
// same arguments, the same process and the same open files, so that the runtime is loaded
// anew and reads it. Returns when the program goes on as it is: what the user set is kept,
// and when it cannot start itself again it runs with the runtime's own policy.
void wait_passively(char** argv);

}  // namespace torva_host
