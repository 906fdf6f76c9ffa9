// The checks before a run: the names of its files from a folder's list and what would make
// them harm the run, each file it reads or writes, and the file-size limit.
#include "host/start_checks.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "host/progress_text.h"
#include "io/fileset.h"
#include "io/plaintext.h"

namespace fs = std::filesystem;

namespace torva_host {

namespace {

// A control character as the host's messages name it: "a control character, code 27
// (escape)", "a control character, U+009B (control sequence introducer)".
std::string in_words(const torva::ControlChar& c) {
  std::string s = torva::control_text(c);
  const std::size_t code = c.utf8 ? s.find("U+") : std::string::npos;
  for (std::size_t k = 0; k < s.size(); ++k)
    if (code == std::string::npos || k < code || k >= code + 6)
      s[k] = char(std::tolower(static_cast<unsigned char>(s[k])));
  return s;
}

// Files this process may not write beyond (`ulimit -f`), in bytes; 0 for no limit.
rlim_t file_size_limit() {
  struct rlimit lim {};
  if (::getrlimit(RLIMIT_FSIZE, &lim) != 0 || lim.rlim_cur == RLIM_INFINITY) return 0;
  return lim.rlim_cur;
}

}  // namespace

std::string read_names(const fs::path& p, std::vector<std::string>& names) {
  names.clear();
  std::error_code ec;
  if (!fs::exists(p, ec)) return p.string() + " does not exist";
  if (!fs::is_regular_file(p, ec)) return p.string() + " is not a regular file";
  std::ifstream in(p);
  if (!in) return p.string() + " cannot be read: " + std::strerror(errno);
  std::string line;
  for (int i = 1; i <= 4 + kNames; ++i) {
    if (!std::getline(in, line))
      return p.string() + " line " + std::to_string(i) + " is missing" +
             (i >= 5 ? std::string(": expected the name of the ") + kRole[i - 5] : "") +
             " (the list ends after line " + std::to_string(i - 1) +
             "; it holds 27 lines, the input on line 5 and the files of the run on lines 6 "
             "to 27)";
    // The engine reads a name as 256 characters without its trailing blanks.
    if (i >= 5) names.push_back(trim_line(line));
  }
  return {};
}

std::string names_problem(const fs::path& folder, const std::vector<std::string>& names,
                          bool from_list) {
  for (int k = 0; k < kNames; ++k) {
    if (names[k].empty())
      return (folder / "Names.dat").string() + " line " + std::to_string(k + 5) +
             " is blank: expected the name of the " + kRole[k];
    // "Names.dat" holds one name a line, read without its trailing blanks: such a name
    // would reach the engine as another file's.
    // Shown with a question mark for each control character.
    const std::string name = torva::shown_plain(names[k]);
    if (names[k].find_first_of("\n\r") != std::string::npos)
      return std::string("the name of the ") + kRole[k] + " \"" + name + "\" holds a line end; rename the file";
    if (names[k].back() == ' ' || names[k].back() == '\t')
      return std::string("the name of the ") + kRole[k] + " \"" + name + "\" ends in a blank; rename the file";
    // The reports, the plot data and the messages of the run show the names: a terminal
    // showing them would act on such a character (an escape sequence recolours its text).
    if (const torva::ControlChar c = torva::find_control(names[k]); c.found())
      return std::string("the name of the ") + kRole[k] + " \"" + name + "\" holds " +
             in_words(c) + "; rename the file";
    if (names[k].size() > kNameMax)
      return std::string("the name of the ") + kRole[k] + " is " +
             std::to_string(names[k].size()) + " characters long; the engine takes at most " +
             std::to_string(kNameMax) + ": " + name;
  }
  // The names are the folder's: the check looks at them from there.
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  fs::current_path(folder, ec);
  const std::vector<torva::RunFile> files = torva::run_files(names, kRole, !from_list);
  const auto [a, b] = torva::one_file_two_roles(files);
  fs::current_path(here, ec);
  if (a < 0) return {};
  auto shown = [&](const torva::RunFile& f) {
    std::string s = "the " + f.role + " " + f.name;
    if (from_list && f.line > 0) s += " (Names.dat line " + std::to_string(f.line) + ")";
    return s;
  };
  return shown(files[std::size_t(a)]) + " and " + shown(files[std::size_t(b)]) +
         " are one file: one file cannot serve two roles of a run; name another file for one "
         "of them";
}

std::string plain_path(const fs::path& p) {
  std::error_code ec;
  const fs::path given = fs::absolute(p, ec);
  const fs::path normal = given.lexically_normal();
  if (std::find(given.begin(), given.end(), fs::path("..")) == given.end()) return normal.string();
  // The folder as the system finds it; a file keeps its own name (a link to it is not followed).
  const fs::path leaf = given.filename();
  const bool folder = leaf.empty() || leaf == "." || leaf == "..";
  const fs::path found = fs::weakly_canonical(folder ? given : given.parent_path(), ec);
  if (ec) return normal.string();
  return (folder ? found : found / leaf).lexically_normal().string();
}

std::string not_a_file(const std::string& p) {
  bool exists = false;
  const char* kind = torva::not_regular(p, exists);
  return kind ? std::string("is a ") + kind + ", not a regular file" : std::string();
}

std::string unreadable(const fs::path& folder, const std::string& name, const char* role) {
  const std::string shown = (folder / name).lexically_normal().string();
  if (const std::string why = not_a_file(name); !why.empty())
    return std::string("the ") + role + " " + shown + " " + why;
  std::ifstream in(name);
  if (!in)
    return std::string("the ") + role + " " + shown + " cannot be read: " + std::strerror(errno);
  return {};
}

std::string unwritable(const std::vector<std::string>& files, const std::vector<std::string>& roles,
                       const std::vector<bool>& optional, std::vector<std::string>& created) {
  for (std::size_t k = 0; k < files.size(); ++k) {
    std::error_code ec;
    const std::string shown = (fs::current_path(ec) / files[k]).lexically_normal().string();
    if (const std::string why = not_a_file(files[k]); !why.empty())
      return "the " + roles[k] + " " + shown + " " + why;
    const bool existed = fs::exists(fs::symlink_status(files[k], ec));
    if (optional[k] && !existed) continue;
    const int fd = ::open(files[k].c_str(), O_WRONLY | O_CLOEXEC | (optional[k] ? 0 : O_CREAT), 0666);
    if (fd < 0) return "the " + roles[k] + " " + shown + " cannot be written: " + std::strerror(errno);
    ::close(fd);
    if (!existed) created.push_back(files[k]);
  }
  return {};
}

std::string over_file_limit(const fs::path& folder, const std::string& list, const std::string& stopfile) {
  const rlim_t limit = file_size_limit();
  const bool by_list = list.size() > 2;
  const std::size_t need = by_list ? list.size() : 2;
  if (limit == 0 || limit >= need) return {};
  return "files of this process may not grow beyond " + std::to_string(limit) + " bytes (ulimit -f), and " +
         (by_list ? "the file-name list " + (folder / "Names.dat").string()
                  : "the stop-request file " + (folder / stopfile).lexically_normal().string()) +
         " needs " + std::to_string(need);
}

}  // namespace torva_host
