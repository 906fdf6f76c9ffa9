// The checks of the plate model file: its control values (CHECK1), its mesh, restraints,
// materials, references and points (CHECK2), and the plate as the cap of the run (its pile
// switch, its pile records at the heads of the pile rows).
#pragma once

#include "capfe/platerun.h"

namespace torva {

class FreeReader;
class LineSource;
class TextFile;

// The plate as the cap of the run: its pile switch on, and one pile record per pile row
// (record 1 of the control records read). False, with the model refused, otherwise.
bool check_cap_controls(PlateRun& r, const FreeReader& rd);
// The Gauss rule NGAUS must serve the element type NNODE (gauss_rule_serves): a rule that
// leaves the plate zero-energy modes is refused, naming the rules that serve. Element types
// and rules the plate program does not have are left to CHECK1.
bool check_gauss_rule(PlateRun& r, const FreeReader& rd);
// Each pile record at the head of its pile row (X = the row's Z, Y = its Y), within a
// thousandth of the plate's larger plan dimension. Runs before the points are located.
bool check_cap_piles(PlateRun& r, const FreeReader& rd);

// Warns of the nodes of the plate farther from every pile than kFarFromPiles times the cap's
// size: their count and the farthest, on the listing, the results report and the run log.
void warn_far_nodes(PlateRun& r);

// Control values: diagnostics and false when any is invalid.
bool CHECK1(PlateRun& r, LineSource& src);
// Mesh, restraints, materials, references and points: diagnostics and false when any
// fault was counted; sets FRONTCAP. `nbadref` faults were counted while reading.
bool CHECK2(PlateRun& r, LineSource& src, int nbadref);
// n empty lines on the listing file f.
void blank_lines(TextFile& f, int n);
// Whether lo <= v <= hi.
inline bool in_range(int v, int lo, int hi) { return lo <= v && v <= hi; }

}  // namespace torva
