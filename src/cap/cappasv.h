// Passive resistance of an embedded pile cap treated as an equivalent lateral load: the
// soil in front of the cap resists its horizontal movement with a pressure block built
// from the pile rows' ground-surface depths and soil reactions at cap level.
#pragma once

#include "model/iterstate.h"
#include "model/model.h"
#include "pile/matinv.h"

namespace torva {

// How far above the X = 0 level the ground surface must stand for the cap to have soil in
// front of it: the rows' mean ground depth (rows_ground_depth) of a surface given at that
// level is zero to the round-off of the input and of the mean, far below this, while a cap
// embedded in soil stands inches deep in it (the same figure in inches or metres).
inline constexpr double kGroundAtCapLevel = 1.0e-6;

// The pressure block: the reaction grows linearly from 0 at the ground surface (X = gsd,
// negative above the X = 0 level) to W at the level |gsd| below it; only the part over the
// cap thickness thk (from f at the top to W at the bottom) acts on the cap. R is its force,
// M its moment about the origin with the block's bottom at X = a. R = M = 0 unless
// gsd < -kGroundAtCapLevel.
void PASVBLOCK(double W, double gsd, double thk, double a, double& R, double& M);

// The mean over the pile rows of their soil reaction at the cap level in the last pile-row
// sum: each row's p-y pass at the cap level leaves its own in PCAPP(g), as its force sum
// leaves its force in ROWF. The passive block of an evaluation takes that of its own row sum.
double rows_cap_pressure(const Model& m);
// The mean over the pile rows of their ground-surface depths.
double rows_ground_depth(const Model& m);

// The force vector of the block for the horizontal cap movement (uy, uz), with s = |uy| +
// |uz|: from s = band on, R opposes the movement, shared between Y and Z in the ratio |uy| :
// |uz| (a linear split), with the moments of the two forces about the origin; below it the
// resistance is partly mobilised, that force at the band's edge times s / band, so the
// force grows from zero at rest without a jump (a force switched on at full strength by
// any movement has no equilibrium near rest, where a small load is held by part of it).
void PASVLOAD(double R, double M, double uy, double uz, Vec6& F, double band);

// The free-field soil movement (sy along Y, sz along Z) in front of an embedded cap whose
// block bottom lies at X = a, at the load factor `factor` of the profile: the movement at the
// cap level, where the block's pressure W is taken from the pile heads' soil reaction, itself
// mobilised by the heads' movement relative to the soil there. The passive force acts on the
// cap's movement relative to it, so that its size and its direction belong to one relative
// movement: taken against another (the mean over the block's depth, say), a soil movement that
// varies with depth would give a force that vanishes at one cap movement and turns at another,
// pushing the cap away from the first between them.
void passive_soil_movement(const Model& m, double a, double factor, double& sy, double& sz);

// The depth of the embedded cap's block (the last row's head: its depth below the cap
// in a 2-D model, its X coordinate in a 3-D one).
double passive_level(const Model& m);

// The cap deflection at which user p-y curves give the cap-level pressure of an embedded
// cap: the square root of the sum of the magnitudes of the cap's horizontal movements uy, uz
// relative to the soil at its block's depth (passive_level, passive_soil_movement), the
// movement the passive force acts on (a 2-D model has the movement along Y alone). With no
// soil movement, the cap's own movements. The soil movement at the load factor `factor`.
double passive_deflection(const Model& m, double factor, double uy, double uz);

// The sideways movement that mobilises the full passive resistance: the larger of the cap
// tangent's translation step (tangent_step) and kNoiseTolerances pile tolerances, the movements the cap
// iterations resolve.
double passive_band(const Model& m);

// F: the passive force at the cap origin for the cap displacement U, from the rows'
// ground-surface depths and the rows' mean reaction at the cap level `pcap` in the row sum
// at U (rows_cap_pressure). Below passive_band of sideways movement the force is partly
// mobilised. The soil movement at the load factor of the state cs.
void PASSIVE3D(const Model& m, const CapIterationState& cs, double pcap, Vec6& F, const Vec6& U);

// The iteration's state cs at the cap movement (uy, uz): its passive deflection that of
// the movement (passive_deflection) where the cap has a passive block, 0 without one; the
// rest as cs holds it.
CapIterationState state_at(const Model& m, const CapIterationState& cs, double uy, double uz);
// The state of an evaluation outside a cap iteration at the movement (uy, uz), such as a
// look again at an answer reported: the pile tolerance the last analysis's answer closed
// to (answer_tolerance; the case's TOLPILE before one) and the passive deflection of the
// movement; its pile solutions start from the shapes the answer's started from (ROWSTART).
CapIterationState single_state(const Model& m, double uy, double uz);

// The same at U from the rows' cap-level reaction there, at the state cs of U (state_at:
// the cap deflection of U at which the pile solutions evaluate the cap-level reaction of
// user p-y curves): a pile-row force sum at U gives each row's reaction at the cap level,
// which the rows' p-y curves take at their own deflection there (its force is not needed);
// the rows' pile-state word goes into `word`.
void CAPPASV(Model& m, const CapIterationState& cs, Vec6& F, const Vec6& U, int& status, PileWord& word);
// The same outside a cap iteration (single_state), the word taken into the model's.
void CAPPASV(Model& m, Vec6& F, const Vec6& U, int& status);

// K(i, j): change of the passive force i per unit cap displacement j, by central
// differences (all forward steps, then all backward steps) over the steps of every
// difference tangent (difference_steps), each from the rows' reaction at its own
// displacement (CAPPASV); their pile-state words into `word`.
void CAPPASVK(Model& m, const CapIterationState& cs, Mat6& K, const Vec6& U, int& status, PileWord& word);

}  // namespace torva
