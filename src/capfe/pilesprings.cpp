// The pile springs of the plate model from the run's single-pile analysis.
#include "capfe/pilesprings.h"

#include "model/model.h"
#include "pile/pilestif.h"

namespace torva {

// Each object owns one PilefScratch, created here and handed to every PILEF and PILESTIF call it
// makes.
RunPileSprings::RunPileSprings() : scratch_(std::make_unique<PilefScratch>()) {}
RunPileSprings::~RunPileSprings() = default;

// Copies the six movements into a 1-based Vec6, has PILEF compute the pile's force at that row for
// the model's state, and copies it back into F. PILEF sets status.
void RunPileSprings::force(Model& m, int row, double F[6], const double U[6], int& status) const {
  Vec6 f, u;
  for (int i = 1; i <= 6; ++i) u(i) = U[i - 1];
  PILEF(m, model_state(m), row, f, u, status, *scratch_);
  for (int i = 1; i <= 6; ++i) F[i - 1] = f(i);
}

// K is filled column by column: k(i, j) goes to K[(i-1) + 6(j-1)], so k(2, 3) lands at K[13].
void RunPileSprings::tangent(Model& m, int row, double K[36], const double U[6], int& status) const {
  Mat6 k;
  Vec6 u;
  for (int i = 1; i <= 6; ++i) u(i) = U[i - 1];
  PILESTIF(m, model_state(m), row, k, u, status, *scratch_);
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) K[(i - 1) + 6 * (j - 1)] = k(i, j);
}

}  // namespace torva
