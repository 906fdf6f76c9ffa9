// The soft-clay routines: the frame's node loop (soil_py/pynodeloop.h)
// with the curves of pysoftclay.h.
#include "soil_py/pysoftclay.h"
#include "soil_py/pynodeloop.h"

namespace torva {

// The springs of layer L on row g by the curve of soft clay (J = 0.5).
void PYSOFTCLAY(Model& m, int t, int L, int& status, int g, RowFactors rf, const NodeArr& y,
                NodeArr& Es, const NodeArr& smy, const NodeArr& smz, NodeArr& psm, NodeArr& p) {
  pyf::py_frame<pyf::SoftClay, PYSOFTCLAY>(m, t, L, status, g, rf, y, Es, smy, smz, psm, p);
}

// The springs of layer L on row g by the curve of soft clay with the layer's J.
void PYSOFTCLAYJ(Model& m, int t, int L, int& status, int g, RowFactors rf, const NodeArr& y,
                 NodeArr& Es, const NodeArr& smy, const NodeArr& smz, NodeArr& psm, NodeArr& p) {
  pyf::py_frame<pyf::SoftClayJ, PYSOFTCLAYJ>(m, t, L, status, g, rf, y, Es, smy, smz, psm, p);
}

// The springs of layer L on row g by the curve of modified soft clay with initial k.
void PYSOFTCLAYK(Model& m, int t, int L, int& status, int g, RowFactors rf, const NodeArr& y,
                 NodeArr& Es, const NodeArr& smy, const NodeArr& smz, NodeArr& psm, NodeArr& p) {
  pyf::py_frame<pyf::SoftClayK, PYSOFTCLAYK>(m, t, L, status, g, rf, y, Es, smy, smz, psm, p);
}

}  // namespace torva
