// The engine's progress file and run log as the host reads them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace torva_host {

// A line of a file without its trailing blanks and carriage return, as the engine reads a
// name of "Names.dat" and as the host reads the engine's lines.
std::string trim_line(std::string s);

// The engine's latest progress message in `text` (what the progress file holds): its lines
// up to the first empty one, each without the engine's leading blank and dash. With
// `ended`, only a message that its empty line ends is taken (none otherwise).
std::vector<std::string> progress_lines(std::string_view text, bool ended);

// The progress message as the host shows it, on one line: its lines joined, runs of blanks
// made one, and no blank after "/" or "(" (the engine's counts are right-aligned in their
// columns). Not on a terminal (`terminal` false: a pipe or a file, where each message shown
// stays as a line), without the iteration and its count and without the word COMPLETED, so
// that the iterations of a load step and its end make one line, not one each.
std::string progress_shown(const std::vector<std::string>& lines, bool terminal);

// The text that follows `head` on the last line of the run log `runlog` that begins with it
// (its first non-blank text: a count), empty when none.
std::string count_after(std::string_view runlog, std::string_view head);

// How far a stopped run got, from its run log: each analysis that completed ("load case 2",
// "load combination 1"), the one the stop ended (empty when the stop came between two), and
// how many the input left out (not to be analysed).
struct StopPoint {
  std::vector<std::string> done;
  std::string stopped;
  int left_out = 0;
};
StopPoint stop_point(std::string_view runlog);

// The last words of a stopped run whose input holds `analyses` load cases and combinations:
// the analyses that completed, the one stopped and how many were not started. (A stop that
// comes after the last analysis stops none: the engine completes the run.)
std::vector<std::string> stop_words(const StopPoint& p, int analyses);

}  // namespace torva_host
