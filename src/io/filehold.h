// The files a run writes, held by their identity while the run goes on.
//
// A name is not what a run writes: the file behind it is, and other names may reach that file
// (a hard link or a bind mount in another folder, made before the run or during it). Each file
// the run opens to write is held from then until the run ends by an exclusive lock of the file
// itself (flock), taken without waiting: a second run that would write the same file under any
// name finds it held and refuses, and the file is never written by two runs at once. A file
// that the run makes anew in place of an earlier one of the same name is held from its making:
// the earlier file's hold goes with it.
#pragma once

namespace torva {

// A run begins and ends: files are held only between the two (a routine of the engine called
// outside a run holds nothing), and the end lets every hold of the run go.
void begin_run_holds();
void end_run_holds();

// Holds the regular file open on `fd` for the run: true when the run holds it (already, or
// now) or no run is on; false, errno EWOULDBLOCK, when another run holds it. A file system
// that keeps no locks holds nothing and says true.
bool hold_for_run(int fd);

// The file open on `fd` is about to be removed: its hold, if the run took one, goes.
void drop_hold(int fd);

}  // namespace torva
