// The rock routines: the frame's node loop (soil_py/pynodeloop.h)
// with the curves of pyrock.h.
#include "soil_py/pyrock.h"
#include "soil_py/pynodeloop.h"

namespace torva {

// The springs of layer L on row g by the curve of weak rock.
void PYWEAKROCK(Model& m, int t, int L, int& status, int g, RowFactors rf, const NodeArr& y,
                NodeArr& Es, const NodeArr& smy, const NodeArr& smz, NodeArr& psm, NodeArr& p) {
  pyf::py_frame<pyf::WeakRock, PYWEAKROCK>(m, t, L, status, g, rf, y, Es, smy, smz, psm, p);
}

// The springs of layer L on row g by the curve of vuggy limestone.
void PYVUGGYLS(Model& m, int t, int L, int& status, int g, RowFactors rf, const NodeArr& y,
               NodeArr& Es, const NodeArr& smy, const NodeArr& smz, NodeArr& psm, NodeArr& p) {
  pyf::py_frame<pyf::Vuggy, PYVUGGYLS>(m, t, L, status, g, rf, y, Es, smy, smz, psm, p);
}

}  // namespace torva
