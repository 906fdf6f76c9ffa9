// The plate model file of the cap: reading, echo on the listing and the location of points
// given by plan coordinates (its checks: fecheck.h).
#pragma once

#include "capfe/platerun.h"

namespace torva {

class FreeReader;
class LineSource;
struct ReadError;

// Refuses the model for a record that cannot be read or holds a value not allowed: the
// listing and the step log name the line and the field, the results report and the run
// log also the file, the value found and what is allowed, as for the input data file.
void refuse_record(PlateRun& r, const ReadError& e);
// Sizes the model tables from the control block (false, with the run's status set, when
// they cannot be held).
bool size_tables(PlateRun& r);
// Reads the model records after the two control records, echoes them on the listing,
// locates the points, sets the Gauss rule and checks the mesh. False, with the status
// set and the diagnostics written, when the model is refused or cannot be read.
bool FEINPUT(PlateRun& r, FreeReader& rd, LineSource& src);
// Element and natural coordinates of `count` points given as X, Y (columns of xy);
// a located point's X, Y are replaced by s, t; a point in no element keeps element 0.
void PNTLOC(PlateRun& r, int count, Dyn2<double>& xy, std::vector<int>& elem);

}  // namespace torva
