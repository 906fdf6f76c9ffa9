// The 3-D pile row's head tangent, by the central differences the 2-D and 3-D rows share.
#include "pile/pilestif.h"

namespace torva {

void PILESTIF(Model& m, const CapIterationState& cs, int g, Mat6& K, const Vec6& U, int& status,
              PilefScratch& s, const Vec6* F0) {
  status = head_tangent<6>(
      m, cs.tolpile, 3, K, U, [&](Vec6& F, const Vec6& w, int& st) { PILEF(m, cs, g, F, w, st, s); }, F0);
}

}  // namespace torva
