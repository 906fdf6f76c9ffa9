// The pile-solution state word of the current analysis.
#include "pile/istate.h"

#include "model/messages.h"

namespace torva {

void raise_istate(Model& m, int s) {
  if (RowCapture* c = active_capture())
    c->word.raise(s);
  else
    m.ISTATE = stronger_state(m.ISTATE, s);
}

}  // namespace torva
