// The engine's progress messages and run log as the host reads them: the messages, the lines
// the host shows of it, and how far a stopped run got.
#include "host/progress_text.h"

#include <algorithm>
#include <sstream>
#include <utility>

namespace torva_host {

// Only trailing blanks and carriage returns go; leading blanks are kept, since the run log's heads
// are matched with them.
std::string trim_line(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
  return s;
}

// Messages are separated by lines made only of blanks and dashes (or empty). Each kept line loses
// its leading blanks and dashes. Consecutive separators start no empty message, and a trailing
// empty one is dropped, so empty text gives no message.
std::vector<std::vector<std::string>> progress_messages(std::string_view text) {
  std::vector<std::vector<std::string>> messages(1);
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) {
    line = trim_line(line);
    const std::size_t k = line.find_first_not_of(" -");
    if (k != std::string::npos)
      messages.back().push_back(line.substr(k));
    else if (!messages.back().empty())
      messages.emplace_back();
  }
  if (messages.back().empty()) messages.pop_back();
  return messages;
}

// Joins the lines with one blank and drops any blank at the start, after a blank, '/' or '('. For
// example "LOAD  CASE ( 3 )" becomes "LOAD CASE (3 )".
std::string progress_shown(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) {
    if (!out.empty()) out += ' ';
    for (const char c : l) {
      const bool blank = c == ' ';
      if (blank && (out.empty() || out.back() == ' ' || out.back() == '/' || out.back() == '('))
        continue;
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string step_of(const std::string& shown) {
  std::size_t cut = shown.size();
  // A word that is absent gives npos, which never undercuts the size, so a line with none of them
  // is its own step.
  for (const char* word : {" ITERATION:", " COMPLETED", " FAILED"}) cut = std::min(cut, shown.find(word));
  return shown.substr(0, cut);
}

bool ends_analysis(const std::string& shown) {
  constexpr std::string_view kEnd = " FINISHED";
  // The size test keeps " FINISHED" alone, with nothing before it, from counting as an analysis's
  // end.
  return shown.rfind("ANALYSIS FOR LOAD C", 0) == 0 && shown.size() > kEnd.size() &&
         shown.compare(shown.size() - kEnd.size(), kEnd.size(), kEnd) == 0;
}

std::vector<std::string> SettledLines::add(const std::string& shown) {
  std::vector<std::string> out;
  // A held line is given out only when the next message belongs to another step; a later attempt
  // of the same step replaces it unseen.
  if (!pending_.empty() && step_of(pending_) != step_of(shown)) out.push_back(pending_);
  pending_.clear();
  // A message that names no attempt, or that ends one (COMPLETED, FAILED), settles at once:
  // the line of a step is written when the step ends, not with the next message.
  const auto ends = [&shown](std::string_view word) {
    return shown.size() > word.size() && shown.compare(shown.size() - word.size(), word.size(), word) == 0;
  };
  if (step_of(shown) == shown || ends(" COMPLETED") || ends(" FAILED"))
    out.push_back(shown);
  else
    pending_ = shown;
  return out;
}

// Gives out the line still held, at the end of the run, so the last attempt is not lost.
std::vector<std::string> SettledLines::end() {
  std::vector<std::string> out;
  if (!pending_.empty()) out.push_back(pending_);
  pending_.clear();
  return out;
}

std::string count_after(std::string_view runlog, std::string_view head) {
  std::istringstream in{std::string(runlog)};
  std::string found;
  for (std::string line; std::getline(in, line);)
    if (line.compare(0, head.size(), head) == 0) found = trim_line(line.substr(head.size()));
  const auto k = found.find_first_not_of(' ');
  return k == std::string::npos ? std::string() : found.substr(k);
}

StopPoint stop_point(std::string_view runlog) {
  StopPoint p;
  std::istringstream in{std::string(runlog)};
  const auto number = [](const std::string& l, std::string_view head) {
    const std::size_t k = l.find_first_not_of(' ', head.size());
    return k == std::string::npos ? std::string() : trim_line(l.substr(k));
  };
  constexpr std::pair<std::string_view, const char*> kHeads[] = {{"     LOAD CASE :", "load case "},
                                                                 {"     LOAD COMB. :", "load combination "}};
  for (std::string line; std::getline(in, line);) {
    // A head line opens an analysis; it then closes as left out, or as done when its FINISHED line
    // follows. One still open at the end is where the run stopped.
    for (const auto& [head, name] : kHeads)
      if (line.rfind(head, 0) == 0) p.stopped = name + number(line, head);
    if (p.stopped.empty()) continue;
    if (line.find("WILL NOT BE ANALYZED") != std::string::npos) {
      ++p.left_out;
      p.stopped.clear();
    } else if (line.rfind("     ANALYSIS FOR LOAD C", 0) == 0 && line.find(" FINISHED") != std::string::npos) {
      p.done.push_back(p.stopped);
      p.stopped.clear();
    }
  }
  return p;
}

std::vector<std::string> stop_words(const StopPoint& p, int analyses) {
  const int done = int(p.done.size()) + p.left_out;
  std::string list;
  for (const std::string& a : p.done) list += (list.empty() ? "" : ", ") + a;
  std::vector<std::string> out{"completed before the stop: " + (list.empty() ? std::string("no analysis") : list)};
  if (!p.stopped.empty()) out.push_back("stopped in " + p.stopped);
  // With 5 analyses, 2 done, 1 left out and one stopped in, rest is 5 - 3 - 1 = 1, so "not
  // started: 1 analysis".
  const int rest = analyses - done - (p.stopped.empty() ? 0 : 1);
  if (rest > 0) out.push_back("not started: " + std::to_string(rest) + (rest == 1 ? " analysis" : " analyses"));
  return out;
}

}  // namespace torva_host
