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

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

namespace torva {

// A run begins and ends: files are held only between the two (a routine of the engine called
// outside a run holds nothing), and the end lets every hold of the run go.
void begin_run_holds();
void end_run_holds();

// Holds the regular file open on `fd` for the run: true when the run holds it (already, or
// now) or no run is on; false, errno EWOULDBLOCK, when another run holds it. A file system
// that keeps no locks holds nothing and says true.
bool hold_for_run(int fd);

// The run has made or emptied the regular file open on `fd` under the name `path`: a later
// open of that name in the run (open_again) reaches this file or nothing.
void note_run_file(int fd, const std::string& path);

// The reason of an open refused by open_again: the name no longer leads to the file the run
// made (a link, a FIFO, a device or another file put in its place).
inline constexpr int kReplacedErrno = ESTALE;
// The reason of an open refused by open_again because nothing has the name any more: the
// file the run made was removed during the run, and is not made anew.
inline constexpr int kRemovedErrno = EIDRM;

// Opens `path` with `flags` (O_CLOEXEC added; mode 0666 for a file it creates). A name the run
// has made (note_run_file) is opened without following a link, without waiting (a FIFO) and
// without becoming the terminal, never created anew, and only when it is still the same regular
// file: otherwise -1 with errno kReplacedErrno (kRemovedErrno when nothing has the name), nothing
// written, read or made, and the name kept as refused (refused_run_files). Any other name is
// opened as the flags say.
int open_again(const std::string& path, int flags);

// Every name the run made that open_again could not open again (replaced, removed, or the
// system's reason), each once with the reason of its first refusal, in the order of the names
// (never of the threads that opened them): whatever read or wrote it, a part of the run's
// results is missing, and the run's end names each as a failed file of the run. Kept until
// the run ends.
std::vector<std::pair<std::string, int>> refused_run_files();

// The file open on `fd` is about to be removed: its hold, if the run took one, goes.
void drop_hold(int fd);

}  // namespace torva
