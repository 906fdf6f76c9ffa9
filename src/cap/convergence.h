// The convergence tests of the cap iterations and the equilibrium band: the norms of an
// iteration and the noise band the pile closures leave in the cap movements, whether an
// iteration has converged, stalled or keeps within the noise band, the equilibrium of a
// state within its force tolerance (the iteration's test, with the closures' share) and the
// equilibrium band of the state reported, with the sizes they measure by (the movements that
// load the piles, the residual's size for the line search, the force scale of the model).
// The 2-D and the 3-D analyses take them alike, through the frame (capframe.h).
#pragma once

#include "model/model.h"

namespace torva {

// The norms of one iteration: of the increment, of the step's total, the largest
// component of the increment, and the relative errors (the increment itself when the total
// is zero), displacements and rotations apart.
struct CapNorms {
  double IncDsp, IncRot, TotDsp, TotRot, MaxDsp, MaxRot;
  double ErrDsp = 0.0, ErrRot = 0.0;
};
// What the closure of the pile solutions leaves in the cap movements. A pile solution
// closes when two successive deflected shapes agree within TOLPILE at every node, so the
// pile-head forces of one cap movement carry an error of the soil springs times TOLPILE,
// and a cap increment computed from them carries one of the order of TOLPILE: `dsp` is
// 10 TOLPILE, `rot` that over the group's lever (the largest distance of a pile head from
// the origin across the movement, at least 1 ft). `L` is that lever. The pile tolerance is
// the one the pile solutions close to now (pile_tolerance).
struct CapNoise {
  double dsp = 0.0, rot = 0.0, L = 0.0;
};
CapNoise cap_noise(const Model& m, bool three_d);

// Whether iteration kiter has converged, displacements and rotations each: the relative
// error within TOLCAP, the increment or the step's total below `floor` (after 40 iterations
// below `late_floor`), with IALTTOL 1 the largest component of the increment within TOLCAPD
// or TOLCAPR; or, for a part whose total lies within the noise band (a zero rotation), the
// increment within TOLCAP of the other part's total (rotations through the lever).
bool cap_converged(const Model& m, const CapNorms& n, int kiter, double floor, double late_floor,
                   const CapNoise& noise);

// Whether an iteration that cap_converged refuses has reached what the pile closure
// allows: displacements and rotations each pass cap_converged's test or have an increment
// within the noise band that neither shrank to half the previous iteration's nor grew (the
// iteration has stopped converging and only follows the closure's jitter). The test of a
// prescribed displacement's iterations, whose residual is not measured.
bool cap_stalled(const Model& m, const CapNorms& n, const CapNorms& prev, int kiter, double floor,
                 double late_floor, const CapNoise& noise);

// Whether an iteration's increments lie within what the pile closure allows: displacements
// and rotations each pass cap_converged's test or have an increment within the noise band,
// and neither is a quarter of the previous iteration's or less (still converging).
// Once kNoisy iterations of an attempt have (the jitter of the closures cycles, and need not
// shrink or grow in turn), a state is measured against the equilibrium band with the
// closures' share counted; before, and for a converged state, without it. The closures'
// share is counted only for an iteration that no longer reduces the residual (the state it
// reached keeps more than kStalled of the residual it started from) or that is the last one
// allowed (MAXITFND): at the cusp of curves without an initial slope the share, the secant
// modulus times the pile tolerance, is far wider than what the closures leave, and a state
// taken while the iteration still gains on the residual can hold kips between the rows and
// the cap's soil that the next iterations remove.
inline constexpr int kNoisy = 2;
inline constexpr double kStalled = 0.9;
bool cap_in_noise(const Model& m, const CapNorms& n, const CapNorms& prev, int kiter, double floor,
                  double late_floor, const CapNoise& noise);

// Equilibrium of the cap within its force tolerance: res is the ndof residual of the load
// against the pile-head forces and the cap's own reaction (translations then rotations, nt
// of them), load the load applied, push the unbalanced force of the step's first state,
// rows the sums over the pile rows (and the cap's own reaction) of the magnitudes of their
// forces, closure the sums of what the rows' pile closures leave in them (null: not
// counted, for a state that has not stalled at what the closures allow), D the cap
// displacement. Forces within TOLCAP of the largest force applied or carried by the rows,
// moments within TOLCAP of the largest moment so, or of the largest force times the lever;
// with them what the closure of the pile solutions leaves in each sum: the closures' own
// share (`closure`), and the noise band (widened by TOLCAPD and TOLCAPR times the lever when
// the alternative tolerances are on) through the rows' secant stiffness, rows over the
// movements that load them (pile_movement_scale, at least the noise band); and a round-off
// floor of 1.0E-10 of the largest of these scales and of the push, so that a moment alone,
// or piles carried along by a moving soil, are accepted at the round-off of their sums. A
// secant, not the tangent: where curves without an initial slope meet a change of sign the
// tangent can be stiffer than the rows' response by orders and would let a real imbalance
// pass. The step's push measures round-off only: piles at rest in a moving soil with no
// load on the cap carry nothing, and are in equilibrium when they carry nothing.
bool cap_in_equilibrium(const Model& m, const double* res, const double* load, const double* push,
                        const double* rows, const double* closure, const double* D, int ndof, int nt,
                        const CapNoise& noise);

// The size of the movements that load the piles at the cap displacement D (ndof freedoms,
// nt translations first): the length of the cap's translation, its rotation times the
// lever, and the largest free-field soil movement of the step (the piles of a cap at rest
// in moving soil carry the soil's load).
double pile_movement_scale(const Model& m, const double* D, int ndof, int nt, double lever);

// The size of a residual for the line search of the cap iterations: the Euclidean norm of
// its forces and of its moments over the group's lever.
double scaled_residual(const double* res, int ndof, int nt, double lever);

// The equilibrium band of a cap state, the test an analysis must pass to be reported
// complete. f is the force scale of the model: the largest load applied (a moment over the
// lever); with no load, the largest force the soil's movement puts on the piles held at
// rest (a moment over the lever), which does not vanish where the piles move with the soil;
// with neither, one pound (4.448E-3 kN). A force is in balance within TOLCAP f, a moment
// within TOLCAP times the larger of the largest moment applied and f times the lever; each
// with the round-off of the sums, 1.0E-10 of the rows' force magnitudes (`rows`).
struct EquilibriumBand {
  double force = 0.0, moment = 0.0;
};
double balance_force_scale(const Model& m, const double* load, const double* rest, int ndof, int nt,
                           double lever);
EquilibriumBand equilibrium_band(const Model& m, const double* load, double f, int ndof, int nt,
                                 double lever);
// Whether the residual res (ndof freedoms, nt forces first) is within the band, the
// round-off of the rows' magnitudes `rows` (null: none) and a widening of each freedom
// (`wider`, null: none) added; `over` receives the largest force and moment out of balance.
bool within_band(const double* res, const double* rows, const EquilibriumBand& b, int ndof, int nt,
                 double* over = nullptr, const double* wider = nullptr);


}  // namespace torva
