// The soil reaction of an embedded pile cap modelled as a pseudo-pile: the cap is a rigid,
// vertical pile in row NROW+1 running from the cap top through the cap thickness in
// NCAPINC segments; every node in a soil layer gets a secant spring from the layer's p-y
// criterion with the cap's effective width, and the spring reactions are integrated into a
// lateral force and moment that are moved to the cap origin. No axial force, no torsion.
// Where the soil moves, each spring acts on the cap's movement relative to the free-field
// movement at its node's depth.
//
// 6-vectors hold translations (forces) along X (down), Y, Z, then rotations (moments)
// about X, Y, Z. The reaction is the force the soil exerts on the cap: it opposes the
// cap movement, with the sign convention of the pile-row force sum.
#pragma once

#include "model/iterstate.h"
#include "model/model.h"
#include "pile/matinv.h"

namespace torva {

// R: the soil reaction on the cap at its origin for the total cap displacement U.
// `status` is set (and R = 0) when the pseudo pile reaches below the deepest soil layer
// or a soil lookup fails; a status that comes in non-zero is kept. The soil movement at the
// load factor of the state cs.
void CAPREAC(Model& m, const CapIterationState& cs, Vec6& R, const Vec6& U, int& status);

// f: the soil reaction at the pseudo-pile head (global axes) for its head displacement u.
// Lays out the pseudo pile's nodes and layer node ranges first. The soil movement at the
// load factor of the state cs, the pseudo row's group factors those of cs.
void CAPPILE(Model& m, const CapIterationState& cs, Vec6& f, const Vec6& u, int& status);

// The lateral reactions Ry, Rz and the moments about the head Mz (about local z) and My
// (about local y) of the rigid pseudo pile for its head displacements y, z and rotations
// thz, thy in local axes. Its trace records are lines for the results report (emit: a cap
// iteration writes those of the state it keeps). The soil movement at the load factor of
// the state cs, the pseudo row's group factors those of cs.
void CAPLAT(Model& m, const CapIterationState& cs, double y, double thz, double z, double thy, double& Ry, double& Rz,
            double& Mz, double& My, int& status);

// K: the tangent of the cap's soil reaction by central differences (all forward steps,
// then all backward steps) over the steps of every difference tangent (difference_steps:
// the curves' linear range, alike in either unit system). The perturbations are taken on a
// copy of U.
void STIFFCD(Model& m, const CapIterationState& cs, Mat6& K, const Vec6& U, int& status);

}  // namespace torva
