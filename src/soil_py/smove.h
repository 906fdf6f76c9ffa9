// Free-field soil movement at the nodes of one pile row.
//
// The soil movement is kept consistent from the input to the p-y springs by one rule:
//  - one depth reference: the vertical X coordinate. SMOVEPILE stores the profile depths
//    SMPD as X coordinates, and the nodes are placed at DEPN, also X coordinates;
//  - resolved once: SMOVEPILE turns the global Y, Z movements into the pile's local y, z
//    directions with the row's angles (SMPY, SMPZ); nothing here resolves again;
//  - scaled once: SMPY, SMPZ hold the movement of the full load (the movements as read);
//    the load factor of the step under way (`factor`, the cap iteration's) is applied here,
//    and only here.
#pragma once

#include <span>

#include "model/model.h"

namespace torva {

// Movement along the pile's local y axis at nodes 1..NSEG(PTYPE(g))+1 of row g into
// values(1..), times the load factor `factor`; 0 outside the profile's depth range. Reads
// only the model.
void SMOVEY(const Model& m, int g, double factor, std::span<double> values);
// The same along the local z axis (3-D).
void SMOVEZ(const Model& m, int g, double factor, std::span<double> values);

// The free-field movement along global Y and Z at profile point i, at the load factor
// `factor`.
inline double movement_y(const Model& m, int i, double factor) { return m.SMY0(i) * factor; }
inline double movement_z(const Model& m, int i, double factor) { return m.SMZ0(i) * factor; }

// The free-field movement along global Y and Z at the X coordinate x, at the load factor
// `factor`, by the rule of the pile nodes; 0 outside the profile's depth range.
void SMOVEAT(const Model& m, double x, double factor, double& sy, double& sz);

}  // namespace torva
