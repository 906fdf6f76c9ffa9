// The search for the step of a cap iteration (the members of CapFrame, capframe.h, that
// look for the part of the Newton increment to take): the line search along the increment,
// with the movements it carries across zero stopped there; and, where no part of it
// lowers the residual, the increment from a tangent by differences of the response and
// each freedom's part alone.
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

// The increment is taken only as far as it reduces the residual: where the rows'
// response steepens towards a movement (curves without an initial slope about a change of
// sign of the deflection, or the piles moving with a moving soil) a full Newton step
// overshoots to the other side, and the iterations would cycle. A case given at a point
// takes the part of the increment that moves its prescribed freedoms whole and searches
// along the rest, its residual measured at its loaded freedoms. The trials: the full
// increment; then (kStopAtZero, a load case), where it carries a movement across zero to a
// larger one of the other sign, the increment with that movement stopped at zero (the
// rows' tangent spans a step far wider than such a movement, and is too soft about zero);
// then halves of the full increment. Where no fraction leads, past the attempt's first
// iteration, the other searches (search_otherwise). A full increment that gains little is
// extended (extend_line). The state at the trial taken is the next iteration's.
template <class A, class State, int n, int nt>
SearchEnd CapFrame<A, State, n, nt>::line_search(double& lam, bool& stopped) {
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
  SearchEnd end = search_along(crosses ? &stop : nullptr, lam, stopped);
  // Where the analysis has found what keeps it from its band (the estimated group factors
  // turning with the cap's movement, and the rows' springs with them), the other searches
  // measure a response that changes from one state to the next, at the cost of many
  // evaluations each: the attempt ends instead, and the retry at half the increment goes on.
  if (end == SearchEnd::kFailed && KITER > 1 && cur.closed && !self().cause()) {
    // Where nothing leads, the records of piles beyond their curves are those of the last
    // trial along the Newton increment, not of the other searches' trials.
    std::swap(tail, newton_tail);
    const int counts[3] = {tail_counts[0], tail_counts[1], tail_counts[2]};
    end = search_otherwise(lam, stopped);
    if (end == SearchEnd::kFailed) {
      std::swap(tail, newton_tail);
      for (int k = 0; k < 3; ++k) tail_counts[k] = counts[k];
    }
  }
  if (end != SearchEnd::kTaken) return end;
  if (!stopped && lam == 1.0 && KITER > LineSearch::kLeeway && cur.closed &&
      LineSearch::gains_little(cur.phi, from.phi))
    return extend_line<n>(search, DV, fixed, DDV, [this](const Vec& D, State& S) { return eval(D, S); }, cur,
                          lam);
  return end;
}

// The line search along DDV beyond `fixed` from DV (search_line), `stop_at` the increment
// with the movements it carries across zero stopped there.
template <class A, class State, int n, int nt>
SearchEnd CapFrame<A, State, n, nt>::search_along(const Vec* stop_at, double& lam, bool& stopped) {
  return search_line<n>(
      search, KITER, DV, fixed, DDV, stop_at, [this](const Vec& D, State& S) { return eval(D, S); },
      [this](const State& S) { return within(S); }, [this](const State& S) { note_tail(S); }, cur, lam,
      stopped);
}

// No fraction of the Newton increment DDV reduces the residual, past the attempt's first
// iteration: the increment from a tangent taken by differences of the response
// (difference_tangent), at each of its steps until one leads; where none does, for a load
// case each freedom's part of the Newton increment alone, the freedom with the largest
// residual first (moments over the lever): about the cusps the rows' response to two
// movements at once can raise the residual of one freedom faster than it lowers the
// other's (a translation and the rotation its pile heads' moments call for), while one
// movement alone still leads.
template <class A, class State, int n, int nt>
SearchEnd CapFrame<A, State, n, nt>::search_otherwise(double& lam, bool& stopped) {
  const Vec first = DDV, first_fixed = fixed;
  const double lam_first = lam;
  SearchEnd end = SearchEnd::kFailed;
  for (const double scale : kDifferenceSteps) {
    const Go g = difference_tangent(sum(first, first_fixed), scale);
    if (g == Go::kEnded) return SearchEnd::kEnded;
    if (g != Go::kNext) break;
    newton = DDV;
    fixed = point_case ? self().constraint_part(DDV) : constraint_zero();
    for (int i = 1; i <= n; ++i) DDV(i) -= fixed(i);
    end = search_along(nullptr, lam, stopped);
    if (end != SearchEnd::kFailed) return end;
  }
  by_differences = false;
  fixed = first_fixed;
  if (!point_case)
    for (const int i : freedoms_by_residual(cur.DFV)) {
      if (first(i) == 0.0) continue;
      DDV.fill(0.0);
      DDV(i) = first(i);
      newton = first;  // the distance to equilibrium the rows' tangent sees
      end = search_along(nullptr, lam, stopped);
      if (end == SearchEnd::kTaken) alone = i;
      if (end != SearchEnd::kFailed) return end;
    }
  DDV = first;
  newton = sum(first, first_fixed);
  lam = lam_first;
  return SearchEnd::kFailed;
}

// The increment solved again from a tangent taken by differences of the response over
// `scale` times the Newton increment `inc` (see tangent_by_differences), from the state at
// DV. kNext with the new increment in DDV; kFailed when a state does not close, the
// increment is zero or the tangent singular.
template <class A, class State, int n, int nt>
Go CapFrame<A, State, n, nt>::difference_tangent(const Vec& inc, double scale) {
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

}  // namespace torva
