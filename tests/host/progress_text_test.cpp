// The progress file as the host reads it while the engine writes it.
#include "host/progress_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The engine writes each message over the start of the file and then cuts the file to its
// length: a reader may find the new message followed by the end of a longer earlier one, or,
// while a longer message replaces a shorter one, the new message's beginning only, as long
// as the earlier one (its empty line not yet there). The display takes only a whole message;
// the last words, read after the engine has ended, take what the file holds (a file-size
// limit may have cut the message).
TEST(ProgressText, OnlyAWholeMessageIsShownWhileTheEngineWritesIt) {
  const std::string step = " - ANALYSIS FOR LOAD CASE 1/1 (6/8 proc.)\n STEP:    1 TCUR:    0.2500 ITERATION:   12\n\n";
  const Lines step_lines = {"ANALYSIS FOR LOAD CASE 1/1 (6/8 proc.)", "STEP:    1 TCUR:    0.2500 ITERATION:   12"};
  const struct {
    const char* name;
    std::string text;
    Lines shown;  // while the engine runs
    Lines last;   // after it has ended
  } cases[] = {
      {"a whole message", step, step_lines, step_lines},
      {"a shorter message over a longer one, not yet cut",
       " - ANALYSIS FOR LOAD CASE 1/1 (6/8 proc.)\n STEP:    2 COMPLETED\n\n   0.2500 ITERATION:   12\n\n",
       {"ANALYSIS FOR LOAD CASE 1/1 (6/8 proc.)", "STEP:    2 COMPLETED"},
       {"ANALYSIS FOR LOAD CASE 1/1 (6/8 proc.)", "STEP:    2 COMPLETED"}},
      {"a longer message over a shorter one, as long as the shorter", step.substr(0, step.find("2500")), {},
       {"ANALYSIS FOR LOAD CASE 1/1 (6/8 proc.)", "STEP:    1 TCUR:    0."}},
      {"an empty file", "", {}, {}},
      {"a last message cut by a file-size limit",
       " - A FILE OF THE RUN CANNOT BE WRITTEN: /f/a.out: FILE TOO LARGE\n - ALSO NOT WRITTEN IN FULL",
       {}, {"A FILE OF THE RUN CANNOT BE WRITTEN: /f/a.out: FILE TOO LARGE", "ALSO NOT WRITTEN IN FULL"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(torva_host::progress_lines(c.text, true), c.shown);
    EXPECT_EQ(torva_host::progress_lines(c.text, false), c.last);
  }
}

// A stop's last words from the run log: the analyses that completed (a case the input leaves
// out counts as done), the one the stop ended, or, when every analysis had completed before
// the stop took effect, that the run completed.
TEST(ProgressText, AStopIsToldByTheAnalysesItLeftDone) {
  const std::string case1 = "     LOAD CASE :     1\n     CASE NAME : A\n     STEP     1\n"
                            "     ANALYSIS FOR LOAD CASE   1/  2 FINISHED\n\n";
  const std::string case2_skipped = "     LOAD CASE :     2\n     NOTE: LOAD CASE WILL NOT BE ANALYZED\n";
  const std::string comb1 = "     LOAD COMB. :     1\n     COMB. NAME : C\n     STEP     1\n";
  const std::string comb1_done = comb1 + "     ANALYSIS FOR LOAD COMB.   1/  1 FINISHED\n\n";
  const std::string end = "     *** ANALYSIS STOPPED BY USER ***\n";
  const struct {
    const char* name;
    std::string log;
    int analyses;
    Lines words;
  } cases[] = {
      {"in the combination", case1 + case2_skipped + comb1 + end, 3,
       {"completed before the stop: load case 1", "stopped in load combination 1"}},
      {"after the last analysis", case1 + case2_skipped + comb1_done + end, 3,
       {"the stop came after the last analysis had completed: the run completed"}},
      {"between two analyses", case1, 3, {"completed before the stop: load case 1", "not started: 2 analyses"}},
      {"in the first", "     LOAD CASE :     1\n     STEP     1\n", 1,
       {"completed before the stop: no analysis", "stopped in load case 1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(torva_host::stop_words(torva_host::stop_point(c.log), c.analyses), c.words);
  }
}

}  // namespace
