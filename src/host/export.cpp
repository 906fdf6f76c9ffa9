// The library boundary: the run, and what the run that ended left in its record.
#include "torva/itorva.h"

#include <string>

#include "cap/progress.h"
#include "driver/itorva.h"
#include "driver/runctl.h"

extern "C" TORVA_API int ITORVA(int mode) { return torva::run_itorva(mode); }

extern "C" TORVA_API const char* ITORVAQ(int what) {
  static std::string text;
  if (what == 5) {
    text = torva::take_progress();
    return text.c_str();
  }
  torva::Model* m = torva::current_model();
  text = m ? torva::run_record(*m, what) : std::string();
  return text.c_str();
}
