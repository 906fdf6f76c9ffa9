// The engine's progress messages and run log as the host reads them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace torva_host {

// A line of a file without its trailing blanks and carriage return, as the engine reads a
// name of "Names.dat" and as the host reads the engine's lines.
std::string trim_line(std::string s);

// The engine's progress messages in `text` (as the engine keeps them for the host, ITORVAQ
// 5, or as the progress file holds the latest): each its lines up to an empty one, each
// line without the engine's leading blank and dash.
std::vector<std::vector<std::string>> progress_messages(std::string_view text);

// A progress message as the host shows it, on one line: its lines joined, runs of blanks
// made one, and no blank after "/" or "(" (the engine's counts are right-aligned in their
// columns).
std::string progress_shown(const std::vector<std::string>& lines);

// The attempt of a load step that the message shown as `shown` is of: the message up to the
// iteration or the attempt's end (COMPLETED, FAILED), so its analysis, step and load factor (a
// step tried again at a smaller factor is another attempt); the whole message when it names
// no attempt.
std::string step_of(const std::string& shown);

// Whether the message shown as `shown` is the end of an analysis (a load case or a
// combination: "ANALYSIS FOR LOAD CASE 1/2 FINISHED").
bool ends_analysis(const std::string& shown);

// The lines that stay of the messages where each line written stays (a pipe or a file): a
// line a message, except that the messages of one attempt of a load step (its iterations, its
// end) give one line, the last of them, which says what the attempt did: completed, or the
// iteration it reached (and, in 3-D, that it failed). An attempt's line is settled by its end
// (in 3-D, the message COMPLETED or FAILED), or when a message of another attempt or without
// one comes (a 2-D attempt sends no end of its own), or at the end of the run.
class SettledLines {
 public:
  // The lines settled by the next message, shown as `shown`.
  std::vector<std::string> add(const std::string& shown);
  // The line not yet settled, at the end of the run.
  std::vector<std::string> end();

 private:
  std::string pending_;
};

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
