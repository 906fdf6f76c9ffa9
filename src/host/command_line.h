// The host's command line: what it asks for, and the help.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace torva_host {

inline constexpr const char* kVersion = "1.0";

// What a command line asks for. The arguments are taken in order, and the first that
// decides ends the reading: -h, --help or --version (each alone on the line), or an error; a
// word the line does not take (an option given twice, a second input) is an error. "--" ends
// the options, as Linux programs take it: a word after it is a name, also one that begins
// with "-".
struct CommandLine {
  enum class Ask { run, help, version, wrong };
  Ask ask = Ask::run;
  std::string target;  // the input data file or the folder
  std::string mphi;    // --mphi: the moment-curvature listing (empty: the default)
  std::string error;   // Ask::wrong: what is wrong
};
CommandLine read_command_line(const std::vector<std::string>& args);

// The help: the command line, what the host checks and shows, and the exit codes.
void usage(std::ostream& o);

}  // namespace torva_host
