// Runs without soil layers: what may run, and the messages of what may not.
#include "soil/nosoil.h"

#include <string>

#include "io/fmt.h"
#include "model/messages.h"

namespace torva {

void NOSOILMSG(Model& m, int g, std::string_view what) {
  std::string who = "NO SOIL LAYERS ARE DEFINED, BUT ";
  if (g == m.NROW + 1) {
    who += "THE PILE CAP";
  } else {
    who += "PILE-GROUP ROW";
    put_I(who, g, 5);
  }
  fatal_error(m, 2, 5, {who, "NEEDS " + std::string(what) + " GENERATED FROM THE SOIL."});
}

void NOSOILCHK(Model& m, int& status) {
  if (m.NLAYER > 0) return;
  bool missing = false;
  auto need = [&](int g, std::string_view what) {
    NOSOILMSG(m, g, what);
    missing = true;
  };
  for (int g = 1; g <= m.NROW; ++g) {
    if (py_from_soil(m, g)) need(g, NEED_PY);
    if (ls_from_soil(m, g)) need(g, NEED_LS);
    if (tr_from_soil(m, g)) need(g, NEED_TR);
  }
  // The soil springs of an embedded cap (3-D only) come from the soil layers, as the
  // curves of every row without a user p-y set do: the pseudo row has no set.
  if (m.NDIM == 3 && m.ICAPOPT > 1 && m.ICAPSPR == 1 && py_from_soil(m, m.NROW + 1))
    need(m.NROW + 1, NEED_PY);
  if (missing) status = ST_NOSOIL;
}

}  // namespace torva
