// p-multipliers of closely spaced piles (group reduction factors), estimated for every
// pile-group row from the positions of all individual piles and the direction of loading.
#pragma once

#include <string>

#include "model/model.h"

namespace torva {

// Factors for loading along Y in the direction of `s` (+1.0 or -1.0): the p-multiplier of
// each row into PMULT, 1.0 into YMULT; HEADY := CORY for every row with a pile. A layout
// that group_layout_error refuses leaves the factors unchanged and sets ST_INPUTCHECK with
// a message on the report and the run log.
void REDFACY(Model& m, double s, int& status);
// The same for loading along Z, into PMULTZ and YMULTZ.
void REDFACZ(Model& m, double s, int& status);
// The p-multiplier of each row (1..NROW) for loading along Y (`along_y`) or Z in the
// direction of `s`, into pf; the y-multiplier of an estimated factor is 1.0. Writes nothing
// of the model but its pile work lists (RWIN, RWCROSS, RWROW, RWFAC). False when there is no
// row or the layout is refused (as REDFACY).
bool ESTFAC(Model& m, double s, bool along_y, Arr1<double, MAXROWP>& pf, int& status);

// The direction of loading that a load at the cap origin gives the estimated factors of a
// 3-D model (IREDFAC 1), as the input echo estimates them: fy, fz its horizontal forces, my,
// mz its moments about Y and Z. Each direction's sign is its force's (+ for 0); the weights
// of the two directions are the forces' sizes, for a load without horizontal force the
// moments that move the cap along them (about Z along Y, about Y along Z), and equal weights
// with neither.
struct LoadDirection {
  double sy, sz, wy, wz;
};
LoadDirection load_direction(double fy, double fz, double my, double mz);

// Pair factor of pile i against pile j: o, u the in-line and cross offsets of i from j in
// pile diameters, s the sign of the loading direction.
double redfac_pair(double o, double u, double s);

// Why the pile layout cannot give reduction factors (empty when it can): more individual
// piles than the work lists hold, a 2-D row of several piles at zero spacing, two piles
// at the same position, or a pile diameter that is not positive.
std::string group_layout_error(const Model& m);

}  // namespace torva
