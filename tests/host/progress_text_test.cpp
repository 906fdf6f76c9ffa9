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

// The line the host shows of a message: blanks of the engine's right-aligned columns made
// one; on a pipe or in a file, without the iteration and without COMPLETED, so that every
// iteration of a load step and its end give the same line, which is written once.
TEST(ProgressText, APipeGetsALineALoadStepAndATerminalTheWholeMessage) {
  const std::string head = "ANALYSIS FOR LOAD CASE   1/  2 (  6/  8 proc.)";
  const struct {
    const char* name;
    Lines lines;
    const char* terminal;
    const char* pipe;
  } cases[] = {
      {"an iteration", {head, "STEP:    3 TCUR:    0.7500 ITERATION:   12"},
       "ANALYSIS FOR LOAD CASE 1/2 (6/8 proc.) STEP: 3 TCUR: 0.7500 ITERATION: 12",
       "ANALYSIS FOR LOAD CASE 1/2 (6/8 proc.) STEP: 3 TCUR: 0.7500"},
      {"the step completed", {head, "STEP:    3 TCUR:    0.7500 COMPLETED"},
       "ANALYSIS FOR LOAD CASE 1/2 (6/8 proc.) STEP: 3 TCUR: 0.7500 COMPLETED",
       "ANALYSIS FOR LOAD CASE 1/2 (6/8 proc.) STEP: 3 TCUR: 0.7500"},
      {"the analysis completed", {head, "STEP:    8 COMPLETED"},
       "ANALYSIS FOR LOAD CASE 1/2 (6/8 proc.) STEP: 8 COMPLETED", "ANALYSIS FOR LOAD CASE 1/2 (6/8 proc.) STEP: 8"},
      {"a freedom of a stiffness estimation",
       {"ANALYSIS FOR LOAD COMB.   2/  3 ( 4/ 8 proc.)", "DOF:  2/  6 STEP:    1 TCUR:    0.250 ITERATION:    3"},
       "ANALYSIS FOR LOAD COMB. 2/3 (4/8 proc.) DOF: 2/6 STEP: 1 TCUR: 0.250 ITERATION: 3",
       "ANALYSIS FOR LOAD COMB. 2/3 (4/8 proc.) DOF: 2/6 STEP: 1 TCUR: 0.250"},
      {"a message without a step", {"A FILE OF THE RUN CANNOT BE WRITTEN: /f/a.out: FILE TOO LARGE  "},
       "A FILE OF THE RUN CANNOT BE WRITTEN: /f/a.out: FILE TOO LARGE",
       "A FILE OF THE RUN CANNOT BE WRITTEN: /f/a.out: FILE TOO LARGE"},
      {"no message", {}, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(torva_host::progress_shown(c.lines, true), c.terminal);
    EXPECT_EQ(torva_host::progress_shown(c.lines, false), c.pipe);
  }
}

// A stop's last words from the run log: the analyses that completed (a case the input leaves
// out counts as done), the one the stop ended, and how many were not started.
TEST(ProgressText, AStopIsToldByTheAnalysesItLeftDone) {
  const std::string case1 = "     LOAD CASE :     1\n     CASE NAME : A\n     STEP     1\n"
                            "     ANALYSIS FOR LOAD CASE   1/  2 FINISHED\n\n";
  const std::string case2_skipped = "     LOAD CASE :     2\n     NOTE: LOAD CASE WILL NOT BE ANALYZED\n";
  const std::string comb1 = "     LOAD COMB. :     1\n     COMB. NAME : C\n     STEP     1\n";
  const std::string end = "     *** ANALYSIS STOPPED BY USER ***\n";
  const struct {
    const char* name;
    std::string log;
    int analyses;
    Lines words;
  } cases[] = {
      {"in the combination", case1 + case2_skipped + comb1 + end, 3,
       {"completed before the stop: load case 1", "stopped in load combination 1"}},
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
