// What an analysis supplies to the cap frame (capframe.h), and the compile-time check of it.
//
// An analysis is a struct that derives from CapFrame<Derived, State, n, nt> (n cap
// movements, the first nt of them translations; State derives from CapState<n>) and
// supplies, statically:
//   static constexpr int kTraceW, kTraceD;       the E format of the solver trace
//   static constexpr bool kStopAtZero;           movements an increment carries across zero
//                                                are stopped there (see search_line)
//   bool evaluate(const Vec& D, State& S);       the state at D (false: the analysis ends)
//   void begin_step();                           the step's own values (after UDV and the
//                                                step's load `applied` are set)
//   void progress();                             the progress line of the iteration
//   Go tangent();                                the tangent SS at DV, and the iteration's
//                                                heading on the solver trace (trace_head)
//   bool solve();                                the Newton increment DDV from the residual
//                                                of cur (false: singular)
//   void trace_point();                          the trace records of a point case
//   void keep();                                 what an accepted step keeps besides DV
//   bool settle();                               the state of the last converged step set
//                                                back (false: the analysis ends)
//   int pile_warnings(int& state);               the warnings on piles beyond their curves,
//                                                which mark the answer's pile-state word
//                                                state (3); returns the captured records
//                                                to replay
//   Vec& reached();                              the vector that receives the load reached
//   double target();                             the displacement of the target freedom
//   void row_sum(Vec& F, const Vec& D, int& st, PileWord& w);
//                                                the pile-row sum at D alone, its rows'
//                                                word into w (rest_force takes it at the
//                                                origin; the pile passes after a converged
//                                                state, pile_pass, at DV)
// and for the full output (full_output):
//   static constexpr const char* kForceAxes, kMomentAxes;  the axes of the summary block
//   void report_start();                         before Table L
//   void point_report();                         the tables of the point of definition
//   void origin_table(TextFile& f);              the load and displacement tables at the origin
//   void iterations_line();                      the count of iterations on the results report
//   void plot_envelope();                        the plot records and the cap envelopes
//   void cap_tables();                           the tables of the cap's own reaction
//   bool output_pass(Printed<n>& p);             the heading of Table M and the output pass
//                                                (pile_pass), p the state it prints (false:
//                                                the run's error ends the analysis)
//   void output_done();                          after the check of the printed state
// and for a case given at a point of definition:
//   Vec to_point(const Vec& v);                  forces and moments at the origin moved to
//                                                the point
//   bool load_given(int i);                      whether freedom i of the point is loaded
//                                                (not prescribed)
//   Vec constraint_part(const Vec& inc);         the part of an increment that moves the
//                                                point's prescribed freedoms
// (the frame's defaults of these three serve a model without points of definition), and
// may redefine take() (what the analysis keeps of cur, the state an iteration starts from),
// cause() (what it found that keeps an analysis from its full load or its band: words for
// the warnings, none in the frame), trace_load() (the load the trace shows as FV: the step's
// load), after_step() and steps_done() (empty in the frame) and rest_force() (the
// force of the soil's movement on the piles held at rest). An analysis names the defaults
// it redefines in `static constexpr unsigned kRedefines` (FramePart bits). The concept
// CapAnalysis checks this list where an analysis is declared: every part with its type, and
// every default redefined where named, with the frame's signature, and nowhere else, so
// that a misspelt or mistyped redefinition does not build (it would be silently ignored).
#pragma once

#include <concepts>
#include <type_traits>

#include "cap/capstate.h"
#include "io/textfile.h"

namespace torva {

template <class A, class State, int n, int nt>
struct CapFrame;

// The defaults of the frame that an analysis may redefine, as bits of its kRedefines.
enum FramePart : unsigned {
  kTake = 1u << 0,
  kCause = 1u << 1,
  kTraceLoad = 1u << 2,
  kAfterStep = 1u << 4,
  kStepsDone = 1u << 5,
  kRestForce = 1u << 6,
  kToPoint = 1u << 7,
  kLoadGiven = 1u << 8,
  kConstraintPart = 1u << 9,
};

// The member-pointer type P (of the frame) as a member of class C.
template <class P, class C>
struct member_of;
template <class F, class X, class C>
struct member_of<F X::*, C> {
  using type = F C::*;
};
// Whether a default of the frame is as the analysis A names it: where `redefined`, A's own
// member with the frame's signature (`Own` the type of &A::part, `Frame` that of the frame's
// default); elsewhere the frame's default itself.
template <class A, class Own, class Frame>
constexpr bool part_as_named(bool redefined) {
  if (redefined) return std::is_same_v<Own, typename member_of<Frame, A>::type>;
  return std::is_same_v<Own, Frame>;
}

// The defaults of the frame F that the analysis A redefines are those it names in kRedefines.
template <class A, class F>
concept RedefinesAsNamed =
    std::same_as<std::remove_cv_t<decltype(A::kRedefines)>, unsigned> &&
    part_as_named<A, decltype(&A::take), decltype(&F::take)>(A::kRedefines & kTake) &&
    part_as_named<A, decltype(&A::cause), decltype(&F::cause)>(A::kRedefines & kCause) &&
    part_as_named<A, decltype(&A::trace_load), decltype(&F::trace_load)>(A::kRedefines & kTraceLoad) &&
    part_as_named<A, decltype(&A::after_step), decltype(&F::after_step)>(A::kRedefines & kAfterStep) &&
    part_as_named<A, decltype(&A::steps_done), decltype(&F::steps_done)>(A::kRedefines & kStepsDone) &&
    part_as_named<A, decltype(&A::rest_force), decltype(&F::rest_force)>(A::kRedefines & kRestForce) &&
    part_as_named<A, decltype(&A::to_point), decltype(&F::to_point)>(A::kRedefines & kToPoint) &&
    part_as_named<A, decltype(&A::load_given), decltype(&F::load_given)>(A::kRedefines & kLoadGiven) &&
    part_as_named<A, decltype(&A::constraint_part), decltype(&F::constraint_part)>(A::kRedefines &
                                                                                   kConstraintPart);

// The parts an analysis supplies to the frame (the list above), with their types, and the
// defaults it redefines as it names them (RedefinesAsNamed): checked by a static_assert after
// the analysis's declaration, so that a missing, mistyped or misspelt part is named there
// rather than deep in the frame's template, or ignored.
template <class A, class State, int n, int nt>
concept CapAnalysis =
    std::derived_from<State, CapState<n>> && std::derived_from<A, CapFrame<A, State, n, nt>> &&
    RedefinesAsNamed<A, CapFrame<A, State, n, nt>> &&
    requires(A a, const Arr1<double, n>& D, Arr1<double, n>& F, State& S, TextFile& f, int& status,
             Printed<n>& p, PileWord& w) {
      { A::kTraceW } -> std::convertible_to<int>;
      { A::kTraceD } -> std::convertible_to<int>;
      { A::kStopAtZero } -> std::convertible_to<bool>;
      { A::kForceAxes } -> std::convertible_to<const char*>;
      { A::kMomentAxes } -> std::convertible_to<const char*>;
      { a.evaluate(D, S) } -> std::same_as<bool>;
      { a.begin_step() } -> std::same_as<void>;
      { a.progress() } -> std::same_as<void>;
      { a.tangent() } -> std::same_as<Go>;
      { a.solve() } -> std::same_as<bool>;
      { a.trace_point() } -> std::same_as<void>;
      { a.keep() } -> std::same_as<void>;
      { a.settle() } -> std::same_as<bool>;
      { a.pile_warnings(status) } -> std::same_as<int>;
      { a.reached() } -> std::same_as<Arr1<double, n>&>;
      { a.target() } -> std::same_as<double>;
      { a.row_sum(F, D, status, w) } -> std::same_as<void>;
      { a.report_start() } -> std::same_as<void>;
      { a.point_report() } -> std::same_as<void>;
      { a.origin_table(f) } -> std::same_as<void>;
      { a.iterations_line() } -> std::same_as<void>;
      { a.plot_envelope() } -> std::same_as<void>;
      { a.cap_tables() } -> std::same_as<void>;
      { a.output_pass(p) } -> std::same_as<bool>;
      { a.output_done() } -> std::same_as<void>;
      { a.to_point(D) } -> std::same_as<Arr1<double, n>>;
      { a.load_given(status) } -> std::same_as<bool>;
      { a.constraint_part(D) } -> std::same_as<Arr1<double, n>>;
    };


}  // namespace torva
