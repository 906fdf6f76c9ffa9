// The host's command line: its arguments read in order, and the help that names the exit
// codes.
#include "host/command_line.h"

#include <cstdio>

#include "host/last_words.h"

namespace torva_host {

// Reads the words once, left to right, and returns at the first that decides: help or version, or
// any error through `wrong`. Otherwise it returns with ask left at run, once the loop ends and a
// target is found.
CommandLine read_command_line(const std::vector<std::string>& args) {
  CommandLine c;
  // Every error return goes through here. It sets ask and the message on `c` and returns a copy of
  // it, so whatever target or mphi was read before the error stays in the returned value.
  const auto wrong = [&c](std::string why) {
    c.ask = CommandLine::Ask::wrong;
    c.error = std::move(why);
    return c;
  };
  // This is kept apart from c.mphi.empty(), because `--mphi ""` stores an empty name. A second
  // --mphi after it must still be caught as given twice.
  bool mphi_given = false;
  bool options = true;  // "--" ends the options: every word after it is a name
  for (std::size_t i = 0; i < args.size(); ++i) {
    // Only the first "--" is taken. A second one is read as a name: `torva -- --` makes "--" the
    // target.
    if (options && args[i] == "--") {
      options = false;
      continue;
    }
    // --help and --version stand alone: a word beside them is a slip the user should see.
    if (options && (args[i] == "--help" || args[i] == "-h" || args[i] == "--version")) {
      // Any other word counts, "--" included. With {"--help", "x"} at i = 0 the message names
      // args[1], "x". With {"--", "--help"}, --help is already a name and never reaches here.
      if (args.size() > 1)
        return wrong(args[i] + " stands alone on the command line: " + args[i == 0 ? 1 : 0] +
                     " is given with it");
      c.ask = args[i] == "--version" ? CommandLine::Ask::version : CommandLine::Ask::help;
      return c;
    }
    if (options && args[i] == "--mphi") {
      // The word after --mphi is taken as the file whatever it looks like: `--mphi --help` sets
      // mphi to "--help".
      if (i + 1 >= args.size()) return wrong("--mphi needs the name of a file after it");
      if (mphi_given)
        return wrong("--mphi is given twice (" + c.mphi + " and " + args[i + 1] +
                     "): a run reads one moment-curvature listing");
      // The ++i steps past the file name, so the loop does not read it again as the target.
      c.mphi = args[++i];
      mphi_given = true;
    } else if (options && args[i].size() > 1 && args[i][0] == '-') {
      return wrong("unknown option " + args[i] + " (a name that begins with - goes after --)");
    } else if (c.target.empty()) {
      c.target = args[i];
    } else {
      return wrong("one input or folder at a time: " + c.target + " is given, and also " + args[i]);
    }
  }
  // This covers no words at all, only "--", or only --mphi and its file.
  if (c.target.empty()) return wrong("no input data file or folder is given");
  return c;
}

void usage(std::ostream& o) {
  o << "usage: torva [--mphi FILE] [--] INPUT.dat\n"
       "       torva [--] FOLDER\n"
       "       torva -h | --help | --version\n"
       "\n"
       "Analyses the pile foundation of an input data file.\n"
       "\n"
       "  INPUT.dat   an input data file. torva writes \"Names.dat\" beside it, naming every\n"
       "              output after the input's base name (INPUT.out results, INPUT.echo input\n"
       "              echo, INPUT.sum summary, INPUT.log run log, ...), and runs there.\n"
       "  FOLDER      a folder that already holds \"Names.dat\"; torva runs there as it is.\n"
       "  --mphi FILE the moment-curvature listing to name on line 27 of \"Names.dat\"\n"
       "              (default INPUT.mph, created empty when missing); at most 256\n"
       "              characters as an absolute path.\n"
       "  -h, --help  prints this help.\n"
       "  --version   prints the version.\n"
       "  --          ends the options: the word after it is the input or the folder,\n"
       "              also when it begins with - (torva -- -case.dat).\n"
       "\n"
       "Before anything is written torva checks that the input can be read, that no file\n"
       "serves the run in two roles (one name, or one file by two names), and that every\n"
       "file of the run, the plate program's included, can be written: a run that cannot\n"
       "start leaves the earlier reports as they were. One folder holds one run at a time: a\n"
       "second run that would write into a folder in use (its own, or one its list names a\n"
       "file in), or write a file in use under another name (a hard link), is refused.\n"
       "\n"
       "While the engine runs its progress is shown (on a terminal in place; otherwise one\n"
       "line per load step). Ctrl-C (and SIGTERM or SIGHUP) asks the engine to stop: it ends\n"
       "the current step cleanly and returns status 4, and torva names the analyses that\n"
       "completed and the one stopped; a stop that comes after the last analysis stops none\n"
       "(the run completes). The thread count is taken from OMP_NUM_THREADS when it is set\n"
       "(otherwise every processor), and each load case may ask for fewer.\n"
       "\n"
       "Exit status:\n"
       "   0  every analysis completed\n"
       "   4  stopped on request\n"
       "  60  the run ended normally, but an analysis did not complete in full (no\n"
       "      convergence, or results below the full load), or a stiffness estimation\n"
       "      did not reach a target deflection: torva lists each one, as the end of the\n"
       "      run log does\n"
       "  61  the run cannot start (input missing, unreadable or named like a file of the\n"
       "      run, a plate model file INPUT.fem that is unreadable or not a regular file,\n"
       "      one file in two roles, a folder's Names.dat missing or incomplete, a file\n"
       "      that cannot be written or is a folder, FIFO or device, a name ending in a\n"
       "      blank or too long, a file-size limit below what torva writes before the\n"
       "      run); torva names the file, nothing was written\n"
       "  41  a file of the run could not be opened: torva names it and why\n"
       "  42  a file of the run could not be written in full, or a work file it made could\n"
       "      not be read back (no space left, a file-size limit, the folder removed during\n"
       "      the run, a work file replaced or removed during it): torva names it and why\n"
       "  62  another run is using the folder, or a folder the run would write a file into,\n"
       "      or a file it would write (by another name)\n"
       "   2  wrong command line\n"
       "  other values: the engine's error codes, which the end of the run log explains:\n";
  // Codes 41 and 42 are left out, since the exit-status list above already gives them in the
  // host's own words.
  for (const StatusText& t : status_texts())
    if (t.code != 41 && t.code != 42) {
      char code[8];
      // The "%4d" format right-aligns each code in the column of the codes listed above: 3 is
      // written "   3" and 44 is written "  44".
      std::snprintf(code, sizeof code, "%4d", t.code);
      o << code << "  " << t.text << "\n";
    }
}

}  // namespace torva_host
