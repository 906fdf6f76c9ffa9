// The sums over the pile rows of the 2-D cap analysis at the cap origin, for a displacement
// of the rigid cap: one row's head forces and reactions (PILEH2D, PILEF2D), the sum of the
// rows' reactions (FVEC2D, with their magnitudes ROWMAGS2D) and of their tangents (STIFF2D).
#pragma once

#include <array>
#include <vector>

#include "model/messages.h"
#include "model/model.h"
#include "pile/llp2d.h"
#include "pile/matinv.h"

namespace torva {

// Scratch of one 2-D pile evaluation: the lateral solution and the axial movement and
// force along the pile.
struct Pile2dScratch {
  Llp2dScratch llp;
  NodeVec MOV, FAX;
  Vec3 closure{};  // what the lateral closure leaves in the head forces (PILEH2D), by magnitude
};

struct Fvec2dWork {
  std::vector<RowCapture> cap;                // warnings, status and state of each row
  std::vector<std::array<double, 3>> force;   // each row's reaction at the cap origin
  std::vector<std::array<double, 9>> tangent; // each row's tangent at the cap origin
  std::vector<std::array<double, 3>> closure;  // what the row's pile closures leave in `force`
  std::vector<std::unique_ptr<Pile2dScratch>> scratch;  // one per thread
};

// Head displacement h = B U of row g (axial, lateral, rotation) for the cap displacement
// U, and A = B' taking the row's head reactions back to the cap origin.
void ROWTRANS2D(const Model& m, int g, Mat3& B, Mat3& A);

// Head forces w of one row of NPILE piles (axial, lateral, moment, the row's NPILE times
// one pile's) for the head displacement h (axial, lateral, rotation); the row's own
// outcome in `status` (0, or the failing step's code with w = 0). s.closure holds, by
// magnitude, what the lateral closure leaves in w.
void PILEH2D(Model& m, const CapIterationState& cs, int g, Vec3& w, const Vec3& h, int& status,
             Pile2dScratch& s);

// Reactions of one row of NPILE piles at the cap origin for the cap displacement U; the
// row's own outcome in `status` (0, or the failing step's code with r = 0); `head` (null:
// none) receives the row's forces at its head (PILEH2D's w).
void PILEF2D(Model& m, const CapIterationState& cs, int g, Vec3& r, const Vec3& U, int& status,
             Pile2dScratch& s, Vec3* head = nullptr);

// F: the sum over rows 1..NROW of the pile-head reactions at the cap origin for the cap
// displacement U. The rows are evaluated in parallel; the sum is taken in row order
// afterwards, so F does not depend on the number of threads. A row whose evaluation
// fails adds nothing, and the status of the lowest-numbered failing row is returned. The
// rows' warnings reach their files in row order after the loop, and their pile-state
// words and warning counts are taken into `word` (the model's are not written). Every pile
// solution closes to cs.tolpile and reads the passive deflection cs.capuh (that of U: see
// state_at). Each row's forces at its head (PILEH2D's w) go to ROWFH.
void FVEC2D(Model& m, const CapIterationState& cs, Vec3& F, const Vec3& U, int& status, PileWord& word);
// The same outside a cap iteration (single_state: the tolerance of the last answer, the
// passive deflection of U), the rows' word taken into the model's (put_word).
void FVEC2D(Model& m, Vec3& F, const Vec3& U, int& status);

// K: the sum over the rows of their tangent stiffnesses at the cap origin for the cap
// displacement U, A k B of each row's head tangent k (head_tangent over PILEH2D); rows in
// parallel, summed in row order, warnings, status and state as in FVEC2D. `heads` (null:
// none) holds each row's head forces (ROWFH) of the force sum at U in the state cs, whose
// pile solutions the tangent's at U would repeat.
void STIFF2D(Model& m, const CapIterationState& cs, Mat3& K, const Vec3& U, int& status, PileWord& word,
             const std::vector<std::array<double, 6>>* heads = nullptr);

// A: per component, the sum over the rows of the magnitudes of their reactions at the
// origin in the last FVEC2D; E: the sum of what their pile closures leave in them.
void ROWMAGS2D(const Model& m, Vec3& A, Vec3& E);

}  // namespace torva
