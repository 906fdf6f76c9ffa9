// The engine's progress messages as the host shows them, and its run log as the host reads it.
#include "host/progress_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The messages that the engine keeps for the host, one after the other: each its lines up to
// an empty line (the analysis's own messages end in two), without the leading blank and dash.
TEST(ProgressText, MessagesAreSplitAtTheirEmptyLines) {
  const std::string text =
      " - ANALYSIS STARTED\n\n"
      "- ANALYSIS FOR LOAD CASE   1/  2 STARTED\n\n\n"
      "- ANALYSIS FOR LOAD CASE   1/  2 ( 6/ 8 proc.)\n STEP:    1 TCUR:    0.2500 ITERATION:   12\n\n";
  const std::vector<Lines> want = {{"ANALYSIS STARTED"},
                                   {"ANALYSIS FOR LOAD CASE   1/  2 STARTED"},
                                   {"ANALYSIS FOR LOAD CASE   1/  2 ( 6/ 8 proc.)", "STEP:    1 TCUR:    0.2500 ITERATION:   12"}};
  EXPECT_EQ(torva_host::progress_messages(text), want);
  EXPECT_TRUE(torva_host::progress_messages("").empty());
  EXPECT_TRUE(torva_host::progress_messages("\n\n").empty());
}

// The line the host shows of a message: blanks of the engine's right-aligned columns made
// one. Where each line written stays (a pipe, a file), the messages of one attempt of a load
// step give one line, the last, which says what the attempt did; a step tried again at a
// smaller load factor is another line; a message of no step is a line at once.
TEST(ProgressText, APipeGetsEachLoadStepOnceWithWhatItDid) {
  const std::string head = "ANALYSIS FOR LOAD CASE   1/  2 (  6/  8 proc.)";
  const std::string shown = "ANALYSIS FOR LOAD CASE 1/2 (6/8 proc.)";
  const struct {
    const char* name;
    std::vector<Lines> messages;
    Lines settled;  // the lines written, the end of the run included
  } cases[] = {
      {"the iterations of a step and its end, attempts that failed and the end below the full load",
       {{head, "STEP:    3 TCUR:    0.7500 ITERATION:    1"}, {head, "STEP:    3 TCUR:    0.7500 ITERATION:   12"},
        {head, "STEP:    3 TCUR:    0.7500 COMPLETED"}, {head, "STEP:    4 TCUR:    1.0000 ITERATION:    1"},
        {head, "STEP:    4 TCUR:    1.0000 ITERATION:   29 FAILED"}, {head, "STEP:    4 TCUR:    0.8750 ITERATION:    1"},
        {head, "STEP:    4 TCUR:    0.8750 ITERATION:    6 FAILED"},
        {head, " LOAD STEPS ENDED AT TCUR:    0.7500, BELOW THE FULL LOAD"},
        {"ANALYSIS FOR LOAD CASE   1/  2 FINISHED"}},
       {shown + " STEP: 3 TCUR: 0.7500 COMPLETED", shown + " STEP: 4 TCUR: 1.0000 ITERATION: 29 FAILED",
        shown + " STEP: 4 TCUR: 0.8750 ITERATION: 6 FAILED",
        shown + " LOAD STEPS ENDED AT TCUR: 0.7500, BELOW THE FULL LOAD", "ANALYSIS FOR LOAD CASE 1/2 FINISHED"}},
      {"a step that ends with its last iteration (2-D), one of them tried again",
       {{head, "STEP:    1 TCUR:    0.5000 ITERATION:    1"}, {head, "STEP:    1 TCUR:    0.5000 ITERATION:    3"},
        {head, "STEP:    2 TCUR:    1.0000 ITERATION:  100"}, {head, "STEP:    2 TCUR:    0.7500 ITERATION:    1"},
        {head, "STEP:    2 TCUR:    0.7500 ITERATION:    4"}},
       {shown + " STEP: 1 TCUR: 0.5000 ITERATION: 3", shown + " STEP: 2 TCUR: 1.0000 ITERATION: 100",
        shown + " STEP: 2 TCUR: 0.7500 ITERATION: 4"}},
      {"a freedom of a stiffness estimation",
       {{"ANALYSIS FOR LOAD COMB.   2/  3 ( 4/ 8 proc.)", "DOF:  2/  6 STEP:    1 TCUR:    0.250 ITERATION:    3"},
        {"ANALYSIS FOR LOAD COMB.   2/  3 ( 4/ 8 proc.)", "DOF:  3/  6 STEP:    1 TCUR:    0.250 ITERATION:    1"}},
       {"ANALYSIS FOR LOAD COMB. 2/3 (4/8 proc.) DOF: 2/6 STEP: 1 TCUR: 0.250 ITERATION: 3",
        "ANALYSIS FOR LOAD COMB. 2/3 (4/8 proc.) DOF: 3/6 STEP: 1 TCUR: 0.250 ITERATION: 1"}},
      {"messages without a step",
       {{"ANALYSIS STARTED"}, {"A FILE OF THE RUN CANNOT BE WRITTEN: /f/a.out: FILE TOO LARGE  "}},
       {"ANALYSIS STARTED", "A FILE OF THE RUN CANNOT BE WRITTEN: /f/a.out: FILE TOO LARGE"}},
      {"no message", {}, {}},
  };
  // A 3-D attempt's line is written as the attempt ends, not held until the next message
  // (the last step of an analysis showed only with the end of the run).
  {
    torva_host::SettledLines settled;
    EXPECT_EQ(settled.add(shown + " STEP: 4 TCUR: 1.0000 ITERATION: 3"), Lines{});
    EXPECT_EQ(settled.add(shown + " STEP: 4 TCUR: 1.0000 COMPLETED"), Lines{shown + " STEP: 4 TCUR: 1.0000 COMPLETED"});
    EXPECT_EQ(settled.add(shown + " STEP: 5 TCUR: 1.0000 ITERATION: 29 FAILED"),
              Lines{shown + " STEP: 5 TCUR: 1.0000 ITERATION: 29 FAILED"});
    EXPECT_EQ(settled.end(), Lines{});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    torva_host::SettledLines settled;
    Lines got;
    for (const Lines& m : c.messages)
      for (const std::string& l : settled.add(torva_host::progress_shown(m))) got.push_back(l);
    for (const std::string& l : settled.end()) got.push_back(l);
    EXPECT_EQ(got, c.settled);
  }
  EXPECT_TRUE(torva_host::ends_analysis("ANALYSIS FOR LOAD COMB. 2/2 FINISHED"));
  EXPECT_FALSE(torva_host::ends_analysis("ANALYSIS FOR LOAD COMB. 2/2 STARTED"));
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
