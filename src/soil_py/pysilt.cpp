// The silt routine: the frame's node loop (soil_py/pynodeloop.h)
// with the curves of pysilt.h.
#include "soil_py/pysilt.h"
#include "soil_py/pynodeloop.h"

namespace torva {

// The springs of layer L on row g by the curve of silt.
void PYSILT(Model& m, int t, int L, int& status, int g, RowFactors rf, const NodeArr& y,
            NodeArr& Es, const NodeArr& smy, const NodeArr& smz, NodeArr& psm, NodeArr& p) {
  pyf::py_frame<pyf::Silt, PYSILT>(m, t, L, status, g, rf, y, Es, smy, smz, psm, p);
}

}  // namespace torva
