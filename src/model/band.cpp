/*
 * Gives one pound and one foot in the model's units, SI when IUNITS is 2.
 */
#include "model/band.h"

#include "model/model.h"

namespace torva {

// Any IUNITS other than 2, generic included, takes the US value.
double unit_force(const Model& m) { return m.IUNITS == 2 ? 4.448222e-3 : 1.0; }

double unit_length(const Model& m) { return m.IUNITS == 2 ? 0.3048 : 12.0; }

}  // namespace torva
