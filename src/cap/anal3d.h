// Equilibrium of the rigid pile cap of a 3-D model under one load case or combination.
#pragma once

#include "cap/loadstep.h"
#include "model/model.h"
#include "pile/matinv.h"

namespace torva {

// Load steps with Newton iterations on the six cap movements at the origin; reports the
// steps, iterations, warnings, outcome line and the cap tables, then runs the output pass
// in which every pile row stores its results, and prints Tables L and M.
// kind: 0 load case, 1 combination. loads: in, the full load at the origin (force X, Y, Z,
// moment X, Y, Z); out, the load at the final load factor.
void ANAL3D(Model& m, int kind, int& status, Vec6& FVLAST, Vec6& DVLAST, Vec6& loads,
            const Vec6& PTLOAD, Vec6& PTDISP, const Arr1<double, 3>& PTXYZ,
            const Arr1<int, 6>& PTCOND);

// Whether the cap's sideways movement at DV has a direction of its own: it lies outside the
// noise band, TOLCAP times the cap's movement (the length of its translation and of its
// rotation times the group's lever). The iteration resolves the movement to TOLCAP of it, so
// a sideways part within the band is not a result: round-off (8.4E-18 in under a vertical
// load alone on a symmetric group), or the jitter of the pile solutions under a torque alone.
bool sideways_direction(const Model& m, const Vec6& DV);

// Group reduction factors recombined from the direction of the cap movement (IREDFAC > 0).
// With estimated factors (IREDFAC 1), a cap whose sideways movement has no direction of its
// own (sideways_direction) keeps the direction of `loads`, as the echo estimates it
// (load_direction): a symmetric group under a symmetric load shows symmetric factors.
// Into pmult, ymult (rows 1..NROW; with IREDFAC 1 the model's directional factors are
// estimated again on the way).
void REDUPD3D(Model& m, const Vec6& DV, const Vec6& loads, Arr1<double, MAXROWP>& pmult,
              Arr1<double, MAXROWP>& ymult, int& status);
// Into the model's PMULT, YMULT (the factors the report prints).
void REDUPD3D(Model& m, const Vec6& DV, const Vec6& loads, int& status);
// The table of the factors used, at the start of the full output; `by_load`: estimated
// factors that took the direction of the load, the cap not moving sideways.
void REDREP3D(Model& m, bool by_load = false);

// Per-row records of the pile-state file after an estimation output pass.
void EQSTIF(Model& m, TextFile& state);

}  // namespace torva
