// The line search of the cap iterations: the acceptance of a fraction of the Newton
// increment (LineSearch, with the leeway of an attempt's first increments and the test of
// an increment that turns back) and the search along one increment (search_line: halves,
// then about a valley crossed, further halves and the false position), and the extension of
// a full increment that gains little (extend_line).
#pragma once

#include <algorithm>
#include <bit>
#include <type_traits>

#include "cap/capreport.h"
#include "model/model.h"

namespace torva {

// The line search of the cap iterations: a Newton increment is taken in full when the
// residual at its end is below the residual at its start (by kSufficientDecrease of the
// fraction taken),
// or within the first kLeeway increments of an attempt below the residual of the attempt's
// start, or lies within the equilibrium band; otherwise halved, at most `kMaxCuts` times.
// When no fraction passes, the increment does not lead towards equilibrium: the frame solves
// it again from a tangent taken by differences of the response, and failing that the
// iteration has no descent (an end of attempt_end). The first increments from a new load may raise the residual on their way,
// as a tangent taken at the last load can; later ones may not, so that a cycle or an
// oscillation about a cusp is cut. An increment that turns back on the one taken before it
// (their product, rotations through the lever, is negative) has crossed the valley it
// oscillates about: halves of the fraction taken (the full increment, or the part of it that
// reduced the residual) are tried on while they reduce the residual further; and where the
// residual's component along the increment (its product with the increment) changes sign
// between the start and the fraction taken, the point where it vanishes is sought by false
// position. The best state of all is taken. Where every pile sits at the cusp of its curves
// at once, as a cap carried by a moving soil, a full step overshoots to the other side by a
// fixed ratio, and even its half can land as far on the other side; the residual grows as a
// power of the distance from the valley (a quarter power in stiff clay), so that halves
// creep towards it by a few percent of the residual an iteration and stop within the pile
// closures' noise band with kips on the curves' steep part at the cusp, where false
// position brackets the valley. The first increments of an attempt are not so searched: on
// their way from a new load a full increment that turns back is Newton's own path.
class LineSearch {
 public:
  static constexpr int kMaxCuts = 10;
  static constexpr int kLeeway = 3;
  // A full increment that leaves more than kCreep of the residual the iteration started from
  // gains little (see extend_line), and is extended at most kMaxExtend times.
  static constexpr double kCreep = 0.5, kMaxExtend = 8.0;
  static bool gains_little(double phi, double from) { return phi > kCreep * from; }
  // A step that takes no more than kShortStep of its increment (or one freedom's part of it
  // alone) past the attempt's first kLeeway iterations, where the increment's displacements
  // are at least kFarIncrement times the step's movement so far (its relative error ErrDsp:
  // the tangent points as far again as the step has come), is short: the tangent points far
  // off and no longer to equilibrium. (Short fractions of an increment small against the
  // step's movement are the search's way into a valley close by, as that of an embedded
  // cap's passive force, or onto the end of an axial curve the step reaches: they are not
  // counted.) kShortRun short
  // steps among the last kShortWindow iterations
  // creep (AttemptEnd::kCreeping): the load step lies beyond what its increments reach (a
  // group that plunges, a cap carried off by its soil), and each further iteration
  // evaluates states ever farther from the shapes the piles start from, at many times the
  // cost of one that leads; the step is retried at half its increment instead.
  static constexpr double kShortStep = 1.0 / 16.0;
  static constexpr double kFarIncrement = 1.0;
  static constexpr int kShortRun = 3, kShortWindow = 4;
  static bool short_step(int kiter, double lam, bool alone, double err_dsp) {
    return kiter > kLeeway && err_dsp >= kFarIncrement && (alone || lam <= kShortStep);
  }
  // The record of the last kShortWindow steps (one bit each, the last lowest) after a step
  // that is short or not, and whether the record creeps.
  static unsigned note_step(unsigned record, bool is_short) {
    return ((record << 1) | (is_short ? 1u : 0u)) & ((1u << kShortWindow) - 1u);
  }
  static bool creeps(unsigned record) { return std::popcount(record) >= kShortRun; }
  // The most states one search along an increment (search_line) evaluates: the full
  // increment, the stopped one and kMaxCuts halves; the false position within a turn, at most
  // 2 kMaxCuts; and past a fraction that turns back, kMaxCuts halves and kMaxCuts steps of the
  // false position. The most an extension (extend_line) evaluates: one a doubling up to
  // kMaxExtend.
  static constexpr int kMostEvaluations = 2 + kMaxCuts + 2 * kMaxCuts + 2 * kMaxCuts;
  static constexpr int most_extensions() {
    int k = 0;
    for (double f = 2.0; f <= kMaxExtend; f *= 2.0) ++k;
    return k;
  }
  // The decrease a fraction lam must make on the residual to be taken: kSufficientDecrease
  // lam of it (the usual sufficient-decrease factor of a backtracking line search, small
  // enough that any step in a descent direction short of the valley passes, large enough
  // that a step gaining only round-off does not).
  static constexpr double kSufficientDecrease = 1.0e-4;
  // A new attempt from a state with the residual phi, nt translations and the lever.
  void start(double phi, int nt, double lever) {
    start_ = last_ = phi;
    n_ = 0;
    nt_ = nt;
    lever_ = lever;
    nlast_ = 0;
  }
  // The state reached with the residual phi by the increment inc (n freedoms).
  void taken(double phi, const double* inc, int n) {
    last_ = phi;
    ++n_;
    nlast_ = n;
    for (int i = 0; i < n; ++i) inc_[i] = inc[i];
  }
  // The residual of the state last reached.
  double last() const { return last_; }
  // Whether the increment inc turns back on the one taken before it, past the first kLeeway
  // increments of the attempt (which may raise the residual on their way).
  bool reverses(const double* inc, int n) const {
    if (nlast_ != n || n_ < kLeeway) return false;
    double dot = 0.0;
    for (int i = 0; i < n; ++i) dot += inc[i] * inc_[i] * (i < nt_ ? 1.0 : lever_ * lever_);
    return dot < 0.0;
  }
  // Whether the fraction lam, ending at a state whose piles closed (`closed`) with the
  // residual phi, is taken.
  bool accept(double phi, double lam, bool closed, bool within_band) const {
    const double ref = n_ < kLeeway ? std::max(last_, start_) : last_;
    return closed && (within_band || phi <= (1.0 - kSufficientDecrease * lam) * ref);
  }

 private:
  double start_ = 0.0, last_ = 0.0, lever_ = 1.0;
  int n_ = 0, nt_ = 0, nlast_ = 0;
  double inc_[6] = {};
};

// One step of the false position (Illinois) on a bracket [la, lb] of fractions whose values
// ga, gb differ in sign: the fraction lam with the value g replaces the end of its sign, and
// the other end's value is halved when the same end was replaced the time before (`side`).
inline void illinois(double lam, double g, double& la, double& ga, double& lb, double& gb, int& side) {
  if ((g > 0.0) == (ga > 0.0)) {
    la = lam;
    ga = g;
    if (side == 1) gb *= 0.5;
    side = 1;
  } else {
    lb = lam;
    gb = g;
    if (side == -1) ga *= 0.5;
    side = -1;
  }
}

// The width, as a part of its fraction, at which the false position stops narrowing a
// bracket of the valley. Where no fraction passed (within the turn), the valley is that of a
// force switched on over a movement thousands of times shorter than the increment: a
// millionth of the fraction that turned places it within a thousandth of its own width.
// Past a fraction that turned back, the valley is the one the halves crossed, as wide as
// the fractions that reach it: a thousandth of the best fraction, and the next iteration's
// increment starts from there.
inline constexpr double kTurnBracket = 1.0e-6;
inline constexpr double kBackBracket = 1.0e-3;

// How the line search along one Newton increment ended.
enum class SearchEnd {
  kTaken,   // a trial was taken
  kFailed,  // no trial passes: the attempt fails
  kEnded,   // an evaluation ended the analysis (its status is set)
};

// The trials of one line search (search_line) along the increment DDV: what they share,
// and each part of the search a named step. Every state is evaluated once (attempt).
template <int n, class Vec, class State, class Evaluate, class Within, class Retake>
struct LineTrials {
  LineSearch& search;
  const int kiter;
  const Vec& DV;
  const Vec& fixed;
  Vec& DDV;
  const Vec* stop;
  Evaluate& evaluate;
  Within& within;
  Retake& retake;
  State& cur;
  double& lam;
  bool& stopped;
  // The increment of the last trial and its state.
  Vec taken;
  State trial;
  // The full increment's state, kept for the first increment of an attempt that no trial
  // passes (taken as it was evaluated, not evaluated again).
  State full;
  Vec full_taken;
  double full_lam = 1.0;
  bool full_open = false;  // the full increment's piles did not close
  bool moves_fixed = false;
  // The smallest fraction tried whose residual along the increment has turned (0: none), and
  // the largest one below it that has not (0: the start); the residual along the increment
  // at the start.
  double turned = 0.0, before = 0.0, g_turned = 0.0, g_before = 0.0, g_start = 0.0;

  LineTrials(LineSearch& s, int k, const Vec& dv, const Vec& fx, Vec& ddv, const Vec* st, Evaluate& ev,
             Within& wi, Retake& re, State& c, double& l, bool& sp)
      : search(s), kiter(k), DV(dv), fixed(fx), DDV(ddv), stop(st), evaluate(ev), within(wi), retake(re),
        cur(c), lam(l), stopped(sp) {
    full_taken.fill(0.0);
    for (int i = 1; i <= n; ++i) moves_fixed = moves_fixed || fixed(i) != 0.0;
    g_start = along(cur);
  }

  // The trial at the fraction lam (or the stopped increment): kTaken when it passes (or
  // `accept_any`), kEnded when its evaluation ends the analysis.
  SearchEnd attempt(bool accept_any) {
    Vec Dt;
    for (int i = 1; i <= n; ++i) {
      taken(i) = stopped ? (*stop)(i) : lam * DDV(i);
      Dt(i) = DV(i) + fixed(i) + taken(i);
    }
    if (!evaluate(Dt, trial)) return SearchEnd::kEnded;
    if (accept_any || search.accept(trial.phi, stopped ? 1.0 : lam, trial.closed, within(trial)))
      return SearchEnd::kTaken;
    return SearchEnd::kFailed;
  }

  // The residual's component along the increment (its product with the increment) at a
  // state: it changes sign where the increment crosses the valley.
  double along(const State& S) const {
    double g = 0.0;
    for (int i = 1; i <= n; ++i) g += DDV(i) * S.DFV(i);
    return g;
  }

  // No fraction reduces the residual, but its component along the increment turns between
  // two fractions tried (the start and the smallest fraction, say): the valley lies between
  // them, closer than the halves reach. A force that the soil switches on over a movement far
  // shorter than the increment (the passive resistance of an embedded cap, mobilised over
  // the tangent's step) puts it there: its tangent, taken on either side, does not see it,
  // and the increment crosses it by thousands of its widths. The false position (Illinois)
  // seeks it between those fractions, at most 2 kMaxCuts trials and while the bracket is
  // wider than kTurnBracket of the fraction that turned; the best trial is taken when it
  // passes.
  SearchEnd within_turn() {
    double la = before, ga = g_before, lb = turned, gb = g_turned;
    State best;
    Vec best_taken;
    bool found = false;
    double best_lam = 0.0;
    int side = 0;
    for (int k = 0; k < 2 * LineSearch::kMaxCuts && lb - la > kTurnBracket * turned; ++k) {
      lam = (la * gb - lb * ga) / (gb - ga);
      if (!(lam > la && lam < lb)) lam = 0.5 * (la + lb);
      const SearchEnd end = attempt(false);
      if (end == SearchEnd::kEnded) return end;
      if (!trial.closed) break;
      if (end == SearchEnd::kTaken && (!found || trial.phi < best.phi)) {
        found = true;
        best = trial;
        best_taken = taken;
        best_lam = lam;
      }
      const double g = along(trial);
      if (g == 0.0) break;
      illinois(lam, g, la, ga, lb, gb, side);
    }
    if (!found) return SearchEnd::kFailed;
    lam = best_lam;
    trial = best;
    taken = best_taken;
    return SearchEnd::kTaken;
  }

  // A fraction that did not pass: where its residual along the increment has turned from the
  // start's, it is the smallest that turned so far; the first fraction below it that has not
  // turned bounds the valley from below.
  void note_turn() {
    const double g = along(trial);
    if ((g > 0.0) != (g_start > 0.0) && g != 0.0) {
      turned = lam;
      g_turned = g;
      before = 0.0;
      g_before = g_start;
    } else if (turned != 0.0 && before == 0.0) {
      before = lam;
      g_before = g;
    }
  }

  // The full increment, the stopped one and the halves, until one passes; where none does,
  // the valley between the fractions that turned (within_turn), or the first increment of an
  // attempt taken in full.
  SearchEnd halves() {
    lam = 1.0;
    for (int k = 0; k <= LineSearch::kMaxCuts + 1; ++k) {
      if (k == 1 && !stop) continue;
      stopped = k == 1;
      if (k >= 2) lam *= 0.5;
      const SearchEnd end = attempt(false);
      if (end != SearchEnd::kFailed) return end;
      if (!stopped && trial.closed) note_turn();
      if (kiter != 1) continue;
      // The trial taken where none passes: the full increment, or where its piles did not
      // close the fraction of least residual whose piles closed.
      if (k == 0 || (full_open && trial.closed && (!full.closed || trial.phi < full.phi))) {
        if (k == 0) full_open = !trial.closed;
        full = trial;
        full_taken = taken;
        full_lam = stopped ? 1.0 : lam;
      }
      if (k == 0 && moves_fixed) break;
    }
    stopped = false;
    if (kiter != 1) return turned != 0.0 && cur.closed && g_start != 0.0 ? within_turn() : SearchEnd::kFailed;
    lam = full_lam;
    trial = full;
    taken = full_taken;
    retake(trial);
    return SearchEnd::kTaken;
  }

  // Halves of the fraction taken of an increment that turns back, while they reduce the
  // residual further; then, where the residual along the increment changes sign between the
  // state it starts from and the fraction taken, the false position (Illinois), while the
  // bracket is wider than kBackBracket of the best fraction. The best state is kept.
  SearchEnd turn_back() {
    double best_lam = lam;
    State best = trial;
    Vec best_taken = taken;
    const auto keep_if_better = [&] {
      if (!(trial.phi < best.phi)) return;
      best_lam = lam;
      best = trial;
      best_taken = taken;
    };
    double la = 0.0, ga = along(cur), lb = lam, gb = along(trial);
    for (int k = 0; k < LineSearch::kMaxCuts && lam > 1.0 / (1 << LineSearch::kMaxCuts); ++k) {
      lam *= 0.5;
      const SearchEnd end = attempt(true);
      if (end == SearchEnd::kEnded) return end;
      if (!trial.closed || !(trial.phi < best.phi)) break;
      keep_if_better();
    }
    if (cur.closed && ga * gb < 0.0) {
      int side = 0;
      for (int k = 0; k < LineSearch::kMaxCuts; ++k) {
        lam = (la * gb - lb * ga) / (gb - ga);
        const SearchEnd end = attempt(true);
        if (end == SearchEnd::kEnded) return end;
        if (!trial.closed) break;
        keep_if_better();
        const double g = along(trial);
        if (g == 0.0) break;
        illinois(lam, g, la, ga, lb, gb, side);
        if (lb - la <= kBackBracket * best_lam) break;
      }
    }
    lam = best_lam;
    trial = best;
    taken = best_taken;
    return SearchEnd::kTaken;
  }
};

// The line search along the Newton increment DDV from the cap displacement DV (n freedoms),
// beyond the part `fixed` of the increment that is taken whole (a case given at a point:
// the part that moves the prescribed freedoms of the point to their values; zero for a load
// case). The trials: the full increment; then, when `stop` is given, the increment *stop
// (with the movements it carries across zero stopped there), counted as a full one; then
// halves of the full increment, down to 2^-kMaxCuts. `evaluate(D, S)` evaluates the state S
// at D (false when that ends the analysis); `within(S)` tells whether S lies within the
// equilibrium band. The first increment of an attempt (kiter 1) is taken in full, as the
// plain Newton iteration takes it, when no trial passes: a tangent taken at rest, where
// curves without an initial slope have their cusp, can point off, and the iterations from
// the state it reaches have a tangent of the response; where the piles of the full increment
// did not close, the fraction of least residual whose piles closed is taken instead (a
// tangent near singular past the ends of the axial curves points thousands of inches off,
// and a state whose piles are open ends the attempt). Where that first increment moves the
// prescribed freedoms of a point (`fixed` not zero), no halves are tried after the full
// increment: the state it starts from does not meet the prescribed values, so its residual
// is no measure of the trials, and the full increment is taken when it does not pass. On
// kTaken, DDV becomes the increment taken (fixed and the part of DDV), `cur` its state
// (recorded in `search`), `lam` the fraction and `stopped` whether it was the stopped
// increment; on kFailed, `lam` is the last fraction tried and `cur` is as it was. Every
// state is evaluated once: the best trial is kept whole, not evaluated again; a first
// increment taken in full when no trial passes is kept so too, and `retake(S)` is called
// with its state (the last state evaluated may be a half).
template <int n, class Vec, class State, class Evaluate, class Within, class Retake>
SearchEnd search_line(LineSearch& search, int kiter, const Vec& DV, const Vec& fixed, Vec& DDV,
                      const std::type_identity_t<Vec>* stop, Evaluate&& evaluate, Within&& within,
                      Retake&& retake, State& cur, double& lam, bool& stopped) {
  LineTrials<n, Vec, State, std::remove_reference_t<Evaluate>, std::remove_reference_t<Within>,
             std::remove_reference_t<Retake>>
      t(search, kiter, DV, fixed, DDV, stop, evaluate, within, retake, cur, lam, stopped);
  SearchEnd end = t.halves();
  if (end == SearchEnd::kTaken && !stopped && search.reverses(DDV.data(), n)) end = t.turn_back();
  if (end == SearchEnd::kTaken) {
    for (int i = 1; i <= n; ++i) DDV(i) = fixed(i) + t.taken(i);
    cur = t.trial;
    search.taken(cur.phi, DDV.data(), n);
  }
  return end;
}

// A full increment DDV from DV that gains little on the residual (LineSearch::gains_little)
// falls short of the valley: where the residual grows as a low power of the distance from it
// (a quarter power at the cusps of stiff clay), a step that covers half the distance removes
// a sixth of the residual, and the iterations creep on for hundreds. Doubles of the increment
// beyond its part `fixed` are tried, up to kMaxExtend times it, while each reduces the
// residual of the last; the best is taken: DDV, its state `cur`, `lam` the multiple,
// recorded in `search`. kEnded when an evaluation ended the analysis, otherwise kTaken.
template <int n, class Vec, class State, class Evaluate>
SearchEnd extend_line(LineSearch& search, const Vec& DV, const Vec& fixed, Vec& DDV, Evaluate&& evaluate,
                      State& cur, double& lam) {
  Vec base;
  for (int i = 1; i <= n; ++i) base(i) = DDV(i) - fixed(i);
  State S;
  double best = 1.0;
  for (double f = 2.0; f <= LineSearch::kMaxExtend; f *= 2.0) {
    Vec D = DV;
    for (int i = 1; i <= n; ++i) D(i) += fixed(i) + f * base(i);
    if (!evaluate(D, S)) return SearchEnd::kEnded;
    if (!S.closed || !(S.phi < cur.phi)) break;
    best = f;
    cur = S;
  }
  if (best != 1.0) {
    for (int i = 1; i <= n; ++i) DDV(i) = fixed(i) + best * base(i);
    search.taken(cur.phi, DDV.data(), n);
    lam = best;
  }
  return SearchEnd::kTaken;
}

}  // namespace torva
