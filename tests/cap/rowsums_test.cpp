// The pile-row sums of the 3-D cap return what their rows' pile solutions raise: the
// pile-state word and the counts of piles beyond their curves belong to the state evaluated,
// and the model's (those of the answer reported) stay as they were.
#include <gtest/gtest.h>

#include <vector>

#include "cap/rowsums.h"
#include "model/messages.h"
#include "pile/pilehead_fixture.h"

namespace torva {
namespace {

using testing::vec6;

class RowSums : public testing::PileHead {
 protected:
  static constexpr int kRows = 4;
  void SetUp() override {
    PileHead::SetUp();
    m->IWFILE = 1;
    m->IEXTEND = 0;
    m->NROW = kRows;
    for (int g = 2; g <= kRows; ++g) add_row(g);
    // The answer's word and counts, as a converged step left them.
    m->ISTATE = 3;
    m->NWBEAR = 7;
    m->NWPULL = 5;
    m->NWTORS = 2;
  }
  void expect_model_untouched() const {
    EXPECT_EQ(m->ISTATE, 3);
    EXPECT_EQ(m->NWBEAR, 7);
    EXPECT_EQ(m->NWPULL, 5);
    EXPECT_EQ(m->NWTORS, 2);
  }
};

TEST_F(RowSums, ReturnTheirRowsWordAndLeaveTheModels) {
  Notes held;
  NotesScope hold(*m, held);
  int st = 0;
  Vec6 F;
  Mat6 K;

  // Every row pushed beyond its axial curve in bearing: one count a row, all closed.
  PileWord bearing;
  FVEC(*m, model_state(*m), F, vec6({1.5, 0, 0, 0, 0, 0}), st, bearing);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(bearing.nwbear, kRows);
  EXPECT_EQ(bearing.nwpull + bearing.nwtors, 0);
  EXPECT_EQ(bearing.istate, 0);
  expect_model_untouched();

  // Lateral solutions that cannot close: the force sum's and the tangent's words say so.
  m->MAXITLLP = 1;
  const Vec6 U = vec6({0.001, 0.5, -0.2, 0, 0, 0});
  PileWord open, tangent;
  FVEC(*m, model_state(*m), F, U, st, open);
  STIFF(*m, model_state(*m), K, U, st, tangent);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(open.istate, 1);
  EXPECT_EQ(tangent.istate, 1);
  expect_model_untouched();

  // Outside a cap iteration the rows' word is the model's.
  FVEC(*m, F, U, st);
  EXPECT_EQ(m->ISTATE, 1);
}

// After a row loop: the rows' lines in row order, their words taken in (1 stands over 4, 4
// over the other values; the counts added), the lowest-numbered failing row's status where
// none is set yet. Row 0 is no row.
TEST_F(RowSums, GatheredRowsGiveTheirWordsAndTheFirstFailingStatus) {
  std::vector<RowCapture> rows(5);
  rows[0].word = {1, 100, 100, 100};
  rows[0].status = 99;
  rows[1].word = {4, 1, 0, 0};
  rows[1].status = 11;
  rows[2].word = {0, 0, 2, 0};
  rows[3].word = {1, 0, 0, 3};
  rows[3].status = 13;
  rows[4].word = {4, 1, 0, 0};
  Notes held;
  NotesScope hold(*m, held);
  int st = 0;
  PileWord word;
  gather_rows(*m, rows, 4, st, word);
  EXPECT_EQ(st, 11);
  EXPECT_EQ(word.istate, 1);
  EXPECT_EQ(word.nwbear, 2);
  EXPECT_EQ(word.nwpull, 2);
  EXPECT_EQ(word.nwtors, 3);
  // An incoming status stands.
  st = 7;
  gather_rows(*m, rows, 4, st, word);
  EXPECT_EQ(st, 7);
  expect_model_untouched();
}

}  // namespace
}  // namespace torva
