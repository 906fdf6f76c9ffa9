// The end of a cap iteration and the equilibrium band. One rule ends an attempt of a load
// step (attempt_end), from the measures of the state it stands at: whether its residual lies
// within the equilibrium band of the step's load (within_band, the test the state reported
// must pass), whether what the pile closures leave in the rows' forces is fine for that band
// (closures_fine), whether the cap movement has settled (movement_settled) and whether the
// residual has stopped falling (ResidualWatch). Each way an attempt ends is a named reason
// (AttemptEnd). The 2-D and the 3-D analyses take them alike, through the frame
// (capframe.h).
#pragma once

#include "model/band.h"
#include "model/model.h"

namespace torva {

// The norms of one iteration: of the Newton increment, of the step's total movement, the
// largest component of the increment, and the relative errors (the increment itself when
// the total is zero), displacements and rotations apart.
struct CapNorms {
  double IncDsp, IncRot, TotDsp, TotRot, MaxDsp, MaxRot;
  double ErrDsp = 0.0, ErrRot = 0.0;
};
// The relative errors of the norms n.
void relative_errors(CapNorms& n);

// What the closure of the pile solutions leaves in the cap movements. A pile solution
// closes when two successive deflected shapes agree within TOLPILE at every node, so the
// pile-head forces of one cap movement carry an error of the soil springs times TOLPILE,
// and a cap increment computed from them carries one of the order of TOLPILE: `dsp` is
// 10 TOLPILE, `rot` that over the group's lever (the largest distance of a pile head from
// the origin across the movement, at least 1 ft). `L` is that lever. The pile tolerance is
// tol, the one the pile solutions close to now.
struct CapNoise {
  double dsp = 0.0, rot = 0.0, L = 0.0;
};
// The cap movement the pile closures leave unresolved, in pile tolerances: a closure within
// TOLPILE leaves head forces of the springs times TOLPILE, which a cap increment solved from
// them turns into a movement of the order of TOLPILE; ten of them hold that movement with a
// margin. The passive block of an embedded cap mobilises over at least as much
// (passive_band), so that its force does not switch on within the closures' noise.
inline constexpr double kNoiseTolerances = 10.0;
CapNoise cap_noise(const Model& m, bool three_d, double tol);

// The iterations after which a settled movement may lie below the late floor
// (kLateSettledFloor, model/band.h) too: an attempt that has run this long without its
// relative error within TOLCAP accepts an increment or total that small, the rule of the
// iteration as it stands (41 iterations or more).
inline constexpr int kLateIterations = 40;
// Whether the cap movement has settled at iteration kiter: displacements and rotations each
// with the Newton increment within TOLCAP of the step's total movement (relative error),
// below `floor` (after kLateIterations iterations below `late_floor`), or with IALTTOL 1 its largest
// component within TOLCAPD or TOLCAPR; a part whose total lies within the noise band of the
// pile closures (a zero rotation) has its increment measured against the other part's total
// instead (rotations through the lever). Increments that only follow the closures' jitter
// do not settle: the residual then stops falling (ResidualWatch).
bool movement_settled(const Model& m, const CapNorms& n, int kiter, double floor, double late_floor,
                      const CapNoise& noise);

// The equilibrium band of a cap state, the test a state must pass to be converged and to be
// reported complete. f is the force scale: the largest load applied (a moment over the
// lever); with no load, the largest force the soil's movement puts on the piles held at
// rest (a moment over the lever), which does not vanish where the piles move with the soil;
// with neither, one pound (4.448E-3 kN). A force is in balance within TOLCAP f, a moment
// within TOLCAP times the larger of the largest moment applied and f times the lever; each
// with the round-off of the sums, kRoundOff of the rows' force magnitudes (`rows`): the
// rule of band_of and band_limit (model/band.h), which the plate cap takes too.
double balance_force_scale(const Model& m, const double* load, const double* rest, int ndof, int nt,
                           double lever);
EquilibriumBand equilibrium_band(const Model& m, const double* load, double f, int ndof, int nt,
                                 double lever);
// Whether the residual res (ndof freedoms, nt forces first) is within the band, the
// round-off of the rows' magnitudes `rows` (null: none) and a widening of each freedom
// (`wider`, null: none) added (band_limit), freedom by freedom (BandCheck, the plate cap's
// check too); `over` receives the largest force and moment out of balance.
bool within_band(const double* res, const double* rows, const EquilibriumBand& b, int ndof, int nt,
                 double* over = nullptr, const double* wider = nullptr);
// The limit of freedom i (from 0; forces first) of the band: the band's force or moment, with
// 1.0E-10 of the row magnitudes `rows` and the widening `wider` added (null: none).
double band_limit(const EquilibriumBand& b, int i, int nt, const double* rows, const double* wider);

// The cap movement that the alternative tolerances accept (IALTTOL 1): TOLCAPD, and TOLCAPR
// times the group's lever; 0 without them.
double alternative_movement(const Model& m, double lever);
// The widening of each freedom's band by the alternative tolerances (wider, ndof values): the
// forces of the movement they accept (alternative_movement) through the rows' secant
// stiffness, the rows' force magnitudes `rows` over the size of the movements that load the
// piles at the cap displacement D (pile_movement_scale, at least the noise band of the pile
// closures; the soil movement at the load factor `factor`). Zero without them.
void alternative_widening(const Model& m, double factor, const double* rows, const double* D, int ndof, int nt,
                          const CapNoise& noise, double* wider);

// Whether what the pile closures leave in the rows' forces (`closure`, the sums over the
// rows) is fine for the answer: within kFine of the band of the case's full load at every
// freedom, so that the closures move the answer by no more than the band does. A state whose
// closures leave more can lie in the band by its closures' error and be off by much more in
// its movement (a small load on stiff piles: a movement a few pile tolerances long, taken
// 19 % too large): its pile solutions close finer.
inline constexpr double kFine = 1.0;
// `wider` (null: none) widens each freedom's band, as within_band's does.
bool closures_fine(const double* closure, const EquilibriumBand& b, int ndof, int nt,
                   const double* wider = nullptr);
// The share of what the closures leave that the band allows (kFine times it, widened as
// closures_fine's) at the freedom that needs most: 1 or more where they are fine for it.
double closure_share(const double* closure, const EquilibriumBand& b, int ndof, int nt,
                     const double* wider = nullptr);
// The tolerance the pile solutions close to next, from the one they close to now (`tol`),
// where their closures leave `share` (below 1) of what the answer allows: what the closures
// leave falls with the tolerance, so the tolerance falls by the share over kFinerMargin, at
// least kFinerLeast times and at most kFinerMost times, rounded down to 1, 2.5 or 5 times a
// power of ten. A closure a little out of what the answer allows costs a little finer
// closing (each tenfold costs every pile solution its iterations).
inline constexpr double kFinerMargin = 4.0;
inline constexpr double kFinerLeast = 10.0;
inline constexpr double kFinerMost = 100.0;
double finer_tolerance(double tol, double share);
// Whether the pile solutions can close finer: the finest tolerance finer_tolerance can give
// next (kRefineReach of the present one, 1 / kFinerMost) stays at or above the floor the
// closures resolve, the larger of kToleranceFloor times TOLPILE (six decades below the
// tolerance asked for, past which a closure costs every pile solution its iterations for
// nothing the band can see) and kRoundOffFloor times the movements that load the piles
// (mov, pile_movement_scale: below it a closure meets the round-off of the deflections, a
// few hundred units in the last place of a double).
inline constexpr double kRefineReach = 1.0 / kFinerMost;
inline constexpr double kToleranceFloor = 1.0e-6;
inline constexpr double kRoundOffFloor = 1.0e-13;
bool closures_can_refine(double tol, double tolpile, double mov);
// t rounded down to 1, 2.5 or 5 times a power of ten (as it is where it is 0 or less).
double round_down_tolerance(double t);

// The part of the band within which a state whose movement has settled is converged: a
// hundredth, so that the answer is not taken at the edge of the band where the next
// iteration would still change it by more than the band's worth (at the cusps of curves
// without an initial slope, 2 lb and 40 in-lb on a pile carried by a moving soil where the
// next iteration leaves none).
inline constexpr double kTight = 0.01;

// The size of the movements that load the piles at the cap displacement D (ndof freedoms,
// nt translations first): the length of the cap's translation, its rotation times the
// lever, and the largest free-field soil movement of the step (the piles of a cap at rest
// in moving soil carry the soil's load), at the load factor `factor` of the movement.
double pile_movement_scale(const Model& m, double factor, const double* D, int ndof, int nt, double lever);

// The size of a residual for the line search of the cap iterations: the Euclidean norm of
// its forces and of its moments over the group's lever.
double scaled_residual(const double* res, int ndof, int nt, double lever);

// The residual of an attempt, iteration by iteration: it has stalled when the best residual
// of the last kPatience iterations is not below kFall times the best one before them (it
// has stopped falling, or cycles). A crawl that takes a few percent off an iteration is not
// stalled; a cycle between two states, or a residual held by the pile closures' jitter, is.
class ResidualWatch {
 public:
  static constexpr int kPatience = 5;
  static constexpr double kFall = 0.9;
  // A new attempt (or the same with finer pile solutions) from the residual phi.
  void start(double phi);
  // The residual of the state an iteration reached.
  void note(double phi);
  bool stalled() const;

 private:
  double best_[kPatience + 1] = {};
  int count_ = 0;
};

// How an attempt of a load step ends (or that it goes on): the named reasons.
enum class AttemptEnd {
  kGoOn,            // none of the ends below: the next iteration
  // The ends that converge the attempt (converges), the closures fine for the answer or as
  // fine as they go:
  kSettled,         // the movement has settled with the residual within kTight of the band
  kClosureFloor,    // the residual can fall no further (stalled, or no descent) within the
                    // band: it stands at the floor the pile closures resolve
  kStepInBand,      // a step below the full load (no answer, only the start of the next
                    // step) whose residual lies within the band
  kFinerPiles,      // the closures' share keeps the state from a trustworthy band: the pile
                    // solutions close finer and the iteration goes on
  kStalled,         // the residual has stopped falling outside the band
  kNoDescent,       // no search finds a step that lowers the residual, outside the band
  kCreeping,        // LineSearch::kShortRun of the last LineSearch::kShortWindow steps
                    // took no more than LineSearch::kShortStep of their increment, outside
                    // the band (LineSearch::creeps)
  kIterationLimit,  // MAXITFND iterations without an end above (counted from the attempt's
                    // start, or from the last time its pile solutions closed finer)
  kPilesOpen,       // a pile solution did not close
  kSingular,        // the tangent is singular
};
// What the measures of a state say (see attempt_end).
struct Judgement {
  bool within = false;      // the residual lies within the band (the pile solutions closed)
  bool tight = false;       // ... within kTight of it
  bool fine = false;        // the closures' share is fine for the band
  bool settled = false;     // the movement has settled
  bool stalled = false;     // the residual has stopped falling
  bool no_descent = false;  // no search lowers the residual
  bool can_refine = false;  // the pile solutions can close finer (above their floor)
  bool answer = true;       // the state is the case's answer: its step reaches the full load
                            // (below it, the band alone converges an attempt)
  bool cause = false;       // the analysis found what keeps the attempt from the band, other
                            // than the closures (the estimated group factors turning)
  bool creeping = false;    // the increments creep (AttemptEnd::kCreeping)
  int kiter = 0, maxit = 0;  // the iterations counted for the limit, and the limit
};
// The one rule of an attempt's end: converged, with the closures fine for the answer (or as
// fine as they go), when the movement has settled with the residual within a hundredth of
// the band (kTight: kSettled), or when the residual can fall no further within the band
// (kClosureFloor); where the closures of the answer are not fine, they close finer as soon
// as its state lies in the band (iterations that settle it with coarse closures would be
// spent again); stalled or without descent outside the band, the closures close finer
// where they are not fine, else the attempt fails; it fails where its increments creep
// outside the band (finer closures do not make them longer); and it fails past MAXITFND. A step below
// the full load is no answer: its state only starts the next step, so it has converged
// once its residual lies within the band (kStepInBand), and its closures close finer only
// where they keep it from the band (a finer tolerance costs every later pile solution its
// iterations, a hundredth of the band the step's).
AttemptEnd attempt_end(const Judgement& j);
// Whether an end converges the attempt (kSettled, kClosureFloor, kStepInBand).
constexpr bool converges(AttemptEnd e) {
  return e == AttemptEnd::kSettled || e == AttemptEnd::kClosureFloor || e == AttemptEnd::kStepInBand;
}
// The run-log words of an end that fails the attempt (null for the others).
const char* end_words(AttemptEnd e);
// The run-log words of an end that converges the attempt (null for the others).
const char* converged_words(AttemptEnd e);

// The one test of a state reported complete: an analysis, a partial result, a flexibility
// level and an estimation point alike. Its residual is the given load less what the piles
// and the cap's own soil carry at the origin. A load case is in balance when that residual
// lies within the equilibrium band of the load (at every freedom); a case given at a point
// when it does at the point's freedoms whose load is given (0 where 0 is given), the
// band's force scale from what the point carries (its given loads and the reactions at its
// prescribed freedoms). Out of the band: the forces and moments out of it.
struct Balance {
  bool in = false;
  double over[2] = {0.0, 0.0};
  EquilibriumBand band;
};
// F is the cap frame (capframe.h), which measures the residual and its band (F::measure,
// F::in_band); P its reported state (given, carried, rows).
template <class F, class P>
Balance balance_of(F& f, const P& p) {
  Balance r;
  typename F::Vec res;
  for (int i = 1; i <= F::Vec::size; ++i) res(i) = p.given(i) - p.carried(i);
  const auto mm = f.measure(res, p.carried, p.given, f.point_case ? 0.0 : f.force_scale(p.given));
  r.band = mm.band;
  r.in = f.in_band(mm, p.rows, r.over);
  return r;
}

}  // namespace torva
