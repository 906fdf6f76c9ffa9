// The search for the step of a cap iteration (the members of CapFrame, capframe.h, that
// look for the part of the Newton increment to take): a list of strategies walked in order,
// each with its budget of state evaluations: the line search along the increment, with the
// movements it carries across zero stopped there; where no part of it lowers the residual,
// the increment from a tangent by differences of the response, then each freedom's part
// alone; and the extension of a full increment that gains little.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include "cap/capframe.h"

namespace torva {

// Whether the increment carries movement i across zero to a larger one of the other sign.
template <class A, class State, int n, int nt>
bool CapFrame<A, State, n, nt>::crosses_zero(int i) const {
  return DV(i) != 0.0 && (DV(i) > 0.0) != (DV(i) + DDV(i) > 0.0) && std::fabs(DV(i) + DDV(i)) > std::fabs(DV(i));
}

// The strategies of the search for the step, in order, with their budgets: the line search
// along the Newton increment, LineSearch::kMostEvaluations; the tangent by differences at
// each of its steps (kDifferenceSteps), n states for the tangent and a line search each;
// each freedom's part of the increment alone, a line search each; the extension of a full
// increment, one state a doubling (LineSearch::most_extensions).
template <class A, class State, int n, int nt>
constexpr std::array<typename CapFrame<A, State, n, nt>::Strategy, 4> CapFrame<A, State, n, nt>::strategies() {
  return {{
      {"the line search along the Newton increment", When::kFirst, &CapFrame::along_newton, kNewtonBudget},
      {"the tangent by differences", When::kNoneLeads, &CapFrame::by_difference_tangents, kDifferenceBudget},
      {"each freedom alone", When::kNoneLeads, &CapFrame::each_freedom_alone, kAloneBudget},
      {"the extension of a full increment", When::kGainsLittle, &CapFrame::extend_full, kExtendBudget},
  }};
}

// The search for the step: the strategies (strategies()) in order, each where it runs
// (strategy_runs) and within its budget of state evaluations, from the end of the ones
// before it. Where the line search along the Newton increment finds no step, the records of
// piles beyond their curves are those of its last trial, not of the other strategies'
// trials; where none of them finds one either, the Newton increment and its fraction stand
// as they were.
template <class A, class State, int n, int nt>
SearchEnd CapFrame<A, State, n, nt>::line_search(double& lam, bool& stopped) {
  SearchEnd end = SearchEnd::kFailed;
  int others = -1;  // whether the strategies where none leads run (-1: not asked yet)
  PileWord counts;
  static constexpr std::array<Strategy, 4> kStrategies = strategies();
  for (const Strategy& s : kStrategies) {
    const bool asked = others >= 0;
    if (!strategy_runs(s.when, end, lam, stopped, others)) continue;
    if (s.when == When::kNoneLeads && !asked) {
      first = DDV;
      first_fixed = fixed;
      lam_first = lam;
      std::swap(tail, newton_tail);
      counts = tail_counts;
    }
    budget_to = evals + s.budget;
    end = (this->*s.run)(lam, stopped);
    // The strategy's name says which spent more than its budget.
    TORVA_ASSERT(evals <= budget_to, s.name);
    if (end == SearchEnd::kEnded) return end;
  }
  if (others == 1 && end == SearchEnd::kFailed) {
    DDV = first;
    newton = vec_sum(first, first_fixed);
    lam = lam_first;
    std::swap(tail, newton_tail);
    tail_counts = counts;
  }
  TORVA_ASSERT(evals <= kIterationBound, "an iteration evaluated more states than its bound");
  return end;
}

// Whether a strategy that runs when `w` runs after the ones before it ended with `so_far`;
// `others` holds whether those where none leads run, asked once, after the line search
// along the Newton increment (-1 until then: their own evaluations must not change it). Where
// the analysis has found what keeps it from its band (the estimated group factors
// turning with the cap's movement, and the rows' springs with them), the strategies where
// none leads measure a response that changes from one state to the next, at the cost of
// many evaluations each: the attempt ends instead, and the retry at half the increment goes
// on. A full increment that gains little is extended past the attempt's first kLeeway
// iterations (extend_line).
template <class A, class State, int n, int nt>
bool CapFrame<A, State, n, nt>::strategy_runs(When w, SearchEnd so_far, double lam, bool stopped, int& others) {
  switch (w) {
    case When::kFirst: return true;
    case When::kNoneLeads:
      if (so_far != SearchEnd::kFailed) return false;
      if (others < 0) others = KITER > 1 && cur.closed && !self().cause() ? 1 : 0;
      return others == 1;
    case When::kGainsLittle:
      return so_far == SearchEnd::kTaken && !stopped && lam == 1.0 && KITER > LineSearch::kLeeway &&
             cur.closed && LineSearch::gains_little(cur.phi, from.phi);
  }
  return false;
}

// The increment is taken only as far as it reduces the residual: where the rows'
// response steepens towards a movement (curves without an initial slope about a change of
// sign of the deflection, or the piles moving with a moving soil) a full Newton step
// overshoots to the other side, and the iterations would cycle. A case given at a point
// takes the part of the increment that moves its prescribed freedoms whole and searches
// along the rest, its residual measured at its loaded freedoms. The trials: the full
// increment; then (kStopAtZero, a load case), where it carries a movement across zero to a
// larger one of the other sign, the increment with that movement stopped at zero (the
// rows' tangent spans a step far wider than such a movement, and is too soft about zero);
// then halves of the full increment. The state at the trial taken is the next iteration's.
template <class A, class State, int n, int nt>
SearchEnd CapFrame<A, State, n, nt>::along_newton(double& lam, bool& stopped) {
  for (int i = 1; i <= n; ++i) DDV(i) -= fixed(i);
  Vec stop = DDV;
  bool crosses = false;
  if constexpr (A::kStopAtZero)
    if (!point_case)
      for (int i = 1; i <= n; ++i)
        if (crosses_zero(i)) {
          stop(i) = -DV(i);
          crosses = true;
        }
  return search_along(crosses ? &stop : nullptr, lam, stopped);
}

// The line search along DDV beyond `fixed` from DV (search_line), `stop_at` the increment
// with the movements it carries across zero stopped there; none where the strategy's budget
// left cannot cover the most it evaluates.
template <class A, class State, int n, int nt>
SearchEnd CapFrame<A, State, n, nt>::search_along(const Vec* stop_at, double& lam, bool& stopped) {
  if (budget_left() < kLineMost) return SearchEnd::kFailed;
  return search_line<n>(
      search, KITER, DV, fixed, DDV, stop_at, [this](const Vec& D, State& S) { return eval(D, S); },
      [this](const State& S) { return within(S); }, [this](const State& S) { note_tail(S); }, cur, lam,
      stopped);
}

// No fraction of the Newton increment (first) reduces the residual, past the attempt's
// first iteration: the increment from a tangent taken by differences of the response
// (difference_tangent), at each of its steps until one leads, while the budget covers the
// step's tangent and its line search.
template <class A, class State, int n, int nt>
SearchEnd CapFrame<A, State, n, nt>::by_difference_tangents(double& lam, bool& stopped) {
  for (const double scale : kDifferenceSteps) {
    if (budget_left() < n + kLineMost) break;
    const Go g = difference_tangent(vec_sum(first, first_fixed), scale);
    if (g == Go::kEnded) return SearchEnd::kEnded;
    if (g != Go::kNext) break;
    newton = DDV;
    fixed = point_case ? self().constraint_part(DDV) : vec_zero<n>();
    for (int i = 1; i <= n; ++i) DDV(i) -= fixed(i);
    const SearchEnd end = search_along(nullptr, lam, stopped);
    if (end != SearchEnd::kFailed) return end;
  }
  return SearchEnd::kFailed;
}

// Where no tangent by differences leads either, for a load case each freedom's part of the
// Newton increment alone, the freedom with the largest residual first (moments over the
// lever), while the budget covers its line search: about the cusps the rows' response to
// two movements at once can raise the residual of one freedom faster than it lowers the
// other's (a translation and the rotation its pile heads' moments call for), while one
// movement alone still leads.
template <class A, class State, int n, int nt>
SearchEnd CapFrame<A, State, n, nt>::each_freedom_alone(double& lam, bool& stopped) {
  by_differences = false;
  fixed = first_fixed;
  if (point_case) return SearchEnd::kFailed;
  for (const int i : freedoms_by_residual(cur.DFV)) {
    if (first(i) == 0.0) continue;
    if (budget_left() < kLineMost) break;
    DDV.fill(0.0);
    DDV(i) = first(i);
    newton = first;  // the distance to equilibrium the rows' tangent sees
    const SearchEnd end = search_along(nullptr, lam, stopped);
    if (end == SearchEnd::kTaken) alone = i;
    if (end != SearchEnd::kFailed) return end;
  }
  return SearchEnd::kFailed;
}

// A full increment that gains little is extended (extend_line), within the budget.
template <class A, class State, int n, int nt>
SearchEnd CapFrame<A, State, n, nt>::extend_full(double& lam, bool&) {
  if (budget_left() < LineSearch::most_extensions()) return SearchEnd::kTaken;
  return extend_line<n>(search, DV, fixed, DDV, [this](const Vec& D, State& S) { return eval(D, S); }, cur, lam);
}

// The increment solved again from a tangent taken by differences of the response over
// `scale` times the Newton increment `inc` (see tangent_by_differences), from the state at
// DV. kNext with the new increment in DDV; kFailed when a state does not close, the
// increment is zero or the tangent singular.
template <class A, class State, int n, int nt>
Go CapFrame<A, State, n, nt>::difference_tangent(const Vec& inc, double scale) {
  TORVA_ASSERT(stands_at_DV(), "the tangent by differences is taken from the state at DV");
  Mat K;
  const DifferenceEnd end = tangent_by_differences<n, State>(
      DV, cur.DFV, inc, scale, nt, noise.L, [this](const Vec& D, State& S) { return eval(D, S); }, K);
  if (end == DifferenceEnd::kEnded) return Go::kEnded;
  if (end == DifferenceEnd::kFailed) return Go::kFailed;
  SS = K;
  SSRAW = K;
  // The increment is solved from this residual, and the trace shows it.
  from.DFV = cur.DFV;
  if (!self().solve()) return Go::kFailed;
  by_differences = true;
  return Go::kNext;
}

// The freedoms in the order of their residual res, the largest first (moments over the
// lever; the first of equal ones first).
template <class A, class State, int n, int nt>
std::array<int, n> CapFrame<A, State, n, nt>::freedoms_by_residual(const Vec& res) const {
  std::array<int, n> order;
  for (int i = 0; i < n; ++i) order[std::size_t(i)] = i + 1;
  const auto size = [&](int i) { return std::fabs(res(i)) / (i > nt ? noise.L : 1.0); };
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return size(a) > size(b); });
  return order;
}

// The step taken, on the solver trace: the increment, the residual it was solved from, the
// step's total, the displacement reached, the load and the rows' sum (a point case: its own
// records).
template <class A, class State, int n, int nt>
void CapFrame<A, State, n, nt>::trace_step() {
  if (point_case) {
    self().trace_point();
    return;
  }
  const char* const lab[6] = {"DDV  ", "DFV  ", "UDV  ", "DV   ", "FV   ", "RV   "};
  const double* const val[6] = {DDV.data(), from.DFV.data(), UDV.data(),
                                DV.data(),  self().trace_load().data(), from.RV.data()};
  for (int k = 0; k < 6; ++k) trace_vec(m.SOLVTRACE, lab[k], val[k], n, A::kTraceW, A::kTraceD);
}

}  // namespace torva
