// The stiff-clay routines: the frame's node loop (soil_py/pynodeloop.h)
// with the curves of pystiffclay.h.
#include "soil_py/pystiffclay.h"
#include "soil_py/pynodeloop.h"

namespace torva {

// The springs of layer L on row g by the curve of stiff clay with free water.
void PYSTIFFCLAYW(Model& m, int t, int L, int& status, int g, RowFactors rf, const NodeArr& y,
                  NodeArr& Es, const NodeArr& smy, const NodeArr& smz, NodeArr& psm, NodeArr& p) {
  pyf::py_frame<pyf::StiffClayWater, PYSTIFFCLAYW>(m, t, L, status, g, rf, y, Es, smy, smz, psm, p);
}

// The springs of layer L on row g by the curve of stiff clay without free water.
void PYSTIFFCLAY(Model& m, int t, int L, int& status, int g, RowFactors rf, const NodeArr& y,
                 NodeArr& Es, const NodeArr& smy, const NodeArr& smz, NodeArr& psm, NodeArr& p) {
  pyf::py_frame<pyf::StiffClay, PYSTIFFCLAY>(m, t, L, status, g, rf, y, Es, smy, smz, psm, p);
}

// The springs of layer L on row g by the curve of stiff clay without free water, with initial k.
void PYSTIFFCLAYK(Model& m, int t, int L, int& status, int g, RowFactors rf, const NodeArr& y,
                  NodeArr& Es, const NodeArr& smy, const NodeArr& smz, NodeArr& psm, NodeArr& p) {
  pyf::py_frame<pyf::StiffClayK, PYSTIFFCLAYK>(m, t, L, status, g, rf, y, Es, smy, smz, psm, p);
}

}  // namespace torva
