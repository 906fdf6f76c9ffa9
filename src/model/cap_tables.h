// Cap analysis state: the target-deflection iteration and the per-row work of the parallel
// pile-row loops.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "model/input_tables.h"
#include "model/limits.h"
#include "model/messages.h"
#include "model/pileshapes.h"
#include "model/table.h"

namespace torva {

// State of the target-deflection iteration of a stiffness estimation.
struct TGTITR {
  Arr1<double, 20> DHIST, FHIST;  // history of displacement and load factor pairs
  int NHIST;
  double DTARG, TGTTOL, DCOMP, FACNXT;
  double DLAST, FLAST;  // first pair of the case, the seed of every later point's history
  int IESTON, ICONV, IDOFT;
  int ISCALE1;  // non-zero: factors scale only the target degree of freedom's load
};

// Work of the 2-D pile-row sum (cap/rowsums2d.h): the rows' captures and forces and one
// pile-solution scratch per thread, made once per run on first use.
struct Fvec2dWork;
struct CAP2DWORK {
  std::shared_ptr<Fvec2dWork> FV2DWORK;
};

// Per-row results of one pass of the 3-D pile-row loops. Each row writes only its own
// entry inside the parallel loop; the sums over the rows are then taken serially in row
// order, so the results do not depend on the number of threads. Sized once per run.
struct CAP3DWORK {
  std::vector<RowCapture> ROWCAP;            // warnings, status and state of each row
  std::vector<std::array<double, 6>> ROWF;   // row force at the cap origin
  std::vector<std::array<double, 6>> ROWFH;  // row force at its head, the row's own axes
  std::vector<std::array<double, 6>> ROWNZ;  // what the row's pile closures leave in ROWF
  std::vector<std::array<double, 36>> ROWK;  // row stiffness at the cap origin
  // Working storage of the pile solutions, one per thread, sized once per run by the
  // pile-row loops (held type-erased: the model does not depend on the pile solution).
  std::shared_ptr<void> PSCRATCH;
  int NPSCRATCH;
  // Each row's closed shape of the last pile-row force sum (2-D and 3-D), the row's own slice
  // written by its row alone; sized by the cap analysis that reads it.
  PileShapes ROWSHAPE;
  // The shapes the pile solutions of the last answer started from (empty before one): an
  // evaluation outside the cap iteration (single_state) starts from them, and so evaluates
  // the answer's state as its analysis did.
  PileShapes ROWSTART;
};

// The states of a stiffness estimation that do not balance their load: LEVELOUT(d, s) 1
// for level s of the flexibility of degree of freedom d, POINTOUT 1 for the stiffness point
// being estimated. Their tables mark them.
struct ESTBAL {
  Arr2<int, 6, MAXNV> LEVELOUT;
  int POINTOUT;
};

struct CapTables : TGTITR, CAP2DWORK, CAP3DWORK, ESTBAL {};

}  // namespace torva
