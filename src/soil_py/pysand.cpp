// The sand routines: the frame's node loop (soil_py/pynodeloop.h)
// with the curves of pysand.h.
#include "soil_py/pysand.h"
#include "soil_py/pynodeloop.h"

namespace torva {

// The springs of layer L on row g by the curve of sand.
void PYSAND(Model& m, int t, int L, int& status, int g, RowFactors rf, const NodeArr& y,
            NodeArr& Es, const NodeArr& smy, const NodeArr& smz, NodeArr& psm, NodeArr& p) {
  pyf::py_frame<pyf::Sand, PYSAND>(m, t, L, status, g, rf, y, Es, smy, smz, psm, p);
}

// The springs of layer L on row g by the curve of API sand.
void PYAPISAND(Model& m, int t, int L, int& status, int g, RowFactors rf, const NodeArr& y,
               NodeArr& Es, const NodeArr& smy, const NodeArr& smz, NodeArr& psm, NodeArr& p) {
  pyf::py_frame<pyf::ApiSand, PYAPISAND>(m, t, L, status, g, rf, y, Es, smy, smz, psm, p);
}

// The springs of layer L on row g by the curve of liquefied sand.
void PYLIQSAND(Model& m, int t, int L, int& status, int g, RowFactors rf, const NodeArr& y,
               NodeArr& Es, const NodeArr& smy, const NodeArr& smz, NodeArr& psm, NodeArr& p) {
  pyf::py_frame<pyf::LiqSand, PYLIQSAND>(m, t, L, status, g, rf, y, Es, smy, smz, psm, p);
}

}  // namespace torva
