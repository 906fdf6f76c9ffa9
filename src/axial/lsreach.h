// How much a row's generated load-settlement curve depends on how far the soil layer that
// holds its pile tips reaches below them, and the warning that names a split that serves.
#pragma once

namespace torva {

struct Model;

// A curve differing by more than this fraction from that of the layer split at the tips
// is warned of; a split is proposed where the difference stays within half of it.
inline constexpr double kReachBand = 0.05;

struct LSREACHR {
  bool warn = false;   // the curve depends on the layer's reach by more than the band
  int layer = 0;       // the soil layer that holds the tips
  double tip = 0.0;    // tip coordinate X
  double below = 0.0;  // the layer's first depth point below the tips
  double diff = 0.0;   // largest relative difference from the curve of the layer split at the tips
  double upto = 0.0;   // deepest split (rounded towards the tips) within half the band
};

// The t-z curves along a pile are read linearly in depth between the depth points of each
// soil layer (d below its top, its middle, d above its bottom). Where the tips lie inside a
// layer, the lowest stretch of the pile reads them towards a point below the tips, so the
// curve of row g (property t) changes with the layer's bottom although the soil does not.
// Compares the curve (head load at equal head movement, both branches) with the one of the
// layer split at the tips, which no soil below the tips changes; beyond the band, searches
// the deepest split that keeps the difference within half of it.
void LSREACH(Model& m, int g, int t, LSREACHR& r);

// The warning of generated curve i (row g) on the input echo and the run log.
void LSREACHWARN(Model& m, int i, int g, const LSREACHR& r);

}  // namespace torva
