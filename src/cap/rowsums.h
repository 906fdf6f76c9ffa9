// The sums over the pile rows at the cap origin (3-D), each row evaluated in parallel: of
// their forces (FVEC, with the rows' magnitudes ROWMAGS) and of their tangent stiffnesses
// (STIFF); and the thread counts of these row loops.
#pragma once

#include <array>
#include <vector>

#include "model/iterstate.h"
#include "model/model.h"
#include "pile/matinv.h"

namespace torva {

// F: the sum of the forces that the pile rows exert on the cap at its origin, global
// axes, for the cap displacement U; each row's force at its head, its own axes, in ROWFH. Every row is evaluated (in parallel); a row whose
// evaluation fails adds nothing and its status (that of the lowest-numbered failing row)
// is returned. The rows' warnings reach their files in row order after the loop; the
// rows' pile-state words and warning counts are taken into `word` (the model's are not
// written). Every pile solution closes to cs.tolpile and reads the passive deflection
// cs.capuh (that of U: see state_at).
void FVEC(Model& m, const CapIterationState& cs, Vec6& F, const Vec6& U, int& status, PileWord& word);
// The same outside a cap iteration (single_state: the tolerance of the last answer, the
// passive deflection of U), the rows' word taken into the model's (put_word).
void FVEC(Model& m, Vec6& F, const Vec6& U, int& status);

// A: per component, the sum over the rows of the magnitudes of their forces at the origin
// in the last FVEC; E: the sum of what their pile closures leave in those forces.
void ROWMAGS(const Model& m, Vec6& A, Vec6& E);

// The pile solutions of one row's tangent: at the movement, then a step up and down along
// each freedom of the head (six in 3-D, three in 2-D).
inline constexpr int kTangentSolutions3D = 13;
inline constexpr int kTangentSolutions2D = 7;

// The threads that every pile-row loop of the analysis under way runs on, the force sum's
// and the tangent's alike: the rule's count for the case's request and rows, less where the
// analysis's work is small (LOOPTHR over the pile solutions of its tangent, its widest loop).
// The progress message shows this count from the first iteration on, before any loop has run.
int analysis_threads(const Model& m);
// The same count for a loop about to run, which raises the maxima the run log shows.
int row_loop_threads(Model& m);

// K: the sum of the rows' tangent stiffnesses at the cap origin (every row is added), each
// pile solution at the state cs of U (as FVEC's), the rows' word into `word`. `heads` (null:
// none) holds each row's head force (ROWFH) of the force sum at U in the state cs, whose
// pile solutions the tangent's at U would repeat.
void STIFF(Model& m, const CapIterationState& cs, Mat6& K, const Vec6& U, int& status, PileWord& word,
           const std::vector<std::array<double, 6>>* heads = nullptr);

// Row g's closed shape of a force sum (y; z in 3-D, none in 2-D) into its own slice of the
// model's ROWSHAPE, which a cap iteration takes into the state it evaluates.
void keep_row_shape(Model& m, int g, const NodeVec& y, const NodeVec* z);
// A set of shapes sized for the model's rows and the nodes their piles use, every pile at
// rest.
void size_row_shapes(const Model& m, PileShapes& s);

// After a parallel loop over the rows 1..nrow: their captured lines replayed in row order,
// their pile-state words and warning counts taken into `word` in row order, then their
// status (the first failing row's, where none is set yet).
void gather_rows(Model& m, const std::vector<RowCapture>& rows, int nrow, int& status, PileWord& word);

}  // namespace torva
