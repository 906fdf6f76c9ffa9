// The checks that a run can start without harming earlier results: the names of its files,
// each file it reads or writes, and what the host writes under a file-size limit.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "model/run_tables.h"

namespace torva_host {

inline constexpr std::size_t kNameMax = 256;  // characters of a file name that the engine reads

// "Names.dat": line 5 names the input, lines 6 to 27 the files of the run (index 0 is
// line 5). Lines 6 to 26 are written by the run; line 27, the moment-curvature listing,
// is only read.
inline constexpr int kNames = 23;
inline constexpr int kMphiIndex = 22;
// Extensions of lines 6 to 27, in line order, and the role of each line.
inline const char* const kExt[22] = {".echo", ".out", ".sum", ".plt", ".log", ".cas", ".pld", ".prg",
                              ".gcd",  ".es1", ".es2", ".pls", ".stp", ".pst", ".kmx", ".wrn",
                              ".trc",  ".lsd", ".cvd", ".stt", ".sus", ".mph"};
// The role of each line, as the engine names it.
inline const char* const* const kRole = torva::kRoleName;
static_assert(torva::NROLES == kNames);
inline constexpr int kReport = 2, kRunLog = 5, kProgress = 8, kStopReq = 13;

// Lines 5 to 27 of an existing "Names.dat". Empty when they are all there, otherwise why
// not: the file cannot be read, or the first line missing (and the file it should name).
std::string read_names(const std::filesystem::path& p, std::vector<std::string>& names);

// The reasons the names of a run would harm the run or earlier files: a name the engine
// would cut or read as another, one holding a control character (which the reports would
// carry to a terminal), and one file in two roles (two of the run's files, or a
// file the run reads and one it writes). `from_list`: the names come from the folder's
// "Names.dat", whose lines the message then names.
std::string names_problem(const std::filesystem::path& folder, const std::vector<std::string>& names,
                          bool from_list);

// A file's path as the host shows it: absolute, without "." and ".." components. A ".." is
// taken as the system takes it (from where a linked folder leads), so the path names the same
// file as the one given.
std::string plain_path(const std::filesystem::path& p);

// Why an existing file cannot serve the run as a file to read or write (a folder, a FIFO
// or a device); empty for a regular file or a missing one.
std::string not_a_file(const std::string& p);

// A file the run reads: it exists, is a regular file and can be read. Empty when so.
std::string unreadable(const std::filesystem::path& folder, const std::string& name, const char* role);

// Each file that the run writes can be opened for writing; nothing existing is changed.
// Files that `optional` marks need not exist: only an existing one is opened (the plate
// program's, which a run without a plate never creates). Files created by the check are
// added to `created`. Empty when all can.
std::string unwritable(const std::vector<std::string>& files, const std::vector<std::string>& roles,
                       const std::vector<bool>& optional, std::vector<std::string>& created);

// What the host itself writes before the run must fit under a file-size limit (a list cut
// short would name other files, and the stop-request file takes its two bytes): empty when it
// does, otherwise why not, naming the file.
std::string over_file_limit(const std::filesystem::path& folder, const std::string& list, const std::string& stopfile);

}  // namespace torva_host
