// The folder lock and the file lock: one run at a time writes into a folder, and one run at a
// time writes a file, whatever its names.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace torva_host {

// Holds every folder that the run writes a file into (the run's own folder first, then the
// folders that its list names for its reports, and those of the plate program's files beside
// an input in another folder), so that no two runs ever write one file at once. A whole
// folder is held, not each file: the engine removes and creates the plate program's files,
// and a lock on a file would go with the name it was taken on. The folders are taken in one
// order (by device and inode, each once however it is named) and none is waited for, so two
// runs cannot hold each other up. Empty when all are held; otherwise why not, naming the
// file: "cannot open ..." for a folder that cannot be opened, or the folder in use.
std::string hold_folders(const std::filesystem::path& folder,
                         const std::vector<std::string>& names, bool write_list);

// Holds every file of the run that it writes and that is there (by its device and inode), so
// that a name in another folder for one of them (a hard link or a bind mount, which the folder
// lock does not see) cannot let a second run write it: the folders of two runs may differ
// while a file of one is a file of the other. Called in the run's folder once the files of
// the run are there (the check of the files creates them); they are held, in one order, the
// files the host writes itself (the file-name list, the progress and the stop request) until
// the process ends, the others until the engine starts (hand_over_files). Empty when all are
// held; otherwise why not, naming the file.
std::string hold_files(const std::vector<std::string>& names, bool write_list);

// Gives up the holds of the files that the engine writes, as it starts: the engine holds each
// of them itself from its start to its end, the file it writes (a report it makes anew in place
// of an earlier one of its name is another file, held from its making), and a lock of the
// host's would shut it out of its own files.
void hand_over_files();

}  // namespace torva_host
