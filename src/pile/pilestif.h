// Pile-head tangent stiffness by central differences of the pile evaluation: the scheme
// that the rows of the 2-D and the 3-D model share, and the 3-D row's.
#pragma once

#include <cmath>

#include "pile/differences.h"
#include "pile/pilef.h"
#include "soil_py/pycurve.h"

namespace torva {

// The steps of every tangent taken by central differences (the pile heads, the cap's
// passive block and its soil springs): a translation of the curves' linear range
// (py_linear_step: 1.0E-7 in, 2.54E-9 m with SI units, so that one foundation is
// differenced alike in either unit system) and a rotation of 1.0E-11 rad, single-precision
// constants widened.
inline constexpr double PSTIF_STEP_R = double(1.0e-7f) * double(1.0e-4f);
inline DifferenceSteps difference_steps(const Model& m) { return {py_linear_step(m), PSTIF_STEP_R}; }
// The translation step of a column swamped by the closure jitter (head_tangent), in pile
// tolerances: a closed shape is off by up to about one tolerance, so over a hundred of them
// that error is about a hundredth of the difference (the tangent to two digits, which is
// what a Newton step needs), while the step stays small against the curves' ranges (1.0E-4
// in at the usual tolerance of 1.0E-6 in).
inline constexpr double kSwampedStepTolerances = 100.0;

// True when a central difference is swamped by the closure error of the pile solutions:
// the forward and the backward difference of a freedom's own force (fp - f0 and f0 - fm)
// differ in sign or by more than a factor of three. For a smooth response they agree to
// the step times its curvature, and a kink of a curve between them changes the slope by
// a bounded ratio; three forces a step far below the pile tolerance apart that do not
// line up differ by the jitter the pile closures leave, not by the response to the step.
inline bool tangent_swamped(double fp, double f0, double fm) {
  const double a = fp - f0, b = f0 - fm;
  return std::fabs(a - b) > 0.5 * (std::fabs(a) + std::fabs(b));
}

// The central-difference tangent of a pile head with n freedoms, the first nt of them
// translations and the rest rotations: K(i, j) the change of head force i per unit head
// displacement j at U, from 2n + 1 evaluations of eval(F, w, status) (unperturbed, then
// the central differences of difference_quotients: n forward, n backward, each set in
// freedom order). Translation steps 1.0E-7 inch (in metres
// when IUNITS = 2), rotation steps 1.0E-11 radian. A freedom whose differences are swamped
// by the closure jitter of the pile solutions (tangent_swamped on its own force) is
// differenced again over a step of 100 pile tolerances (tol) (the rotation in the same ratio), when that
// is wider. Curves without an initial slope are linear below the fine step
// (py_linear_step), so a pile at rest does not look swamped: its response kinks there by
// far less than the factor. Not symmetrised. Returns the first failing evaluation's status
// (0 when all succeeded); a failed evaluation contributes what eval left in F. `at` (null:
// none) is the response at U where a solution from the same start has already given it (the
// state the iteration stands at): it is not solved again.
template <int n, class Vec, class Mat, class Eval>
int head_tangent(const Model& m, double tol, int nt, Mat& K, const Vec& U, Eval&& eval, const Vec* at = nullptr) {
  const DifferenceSteps steps = difference_steps(m);
  // The wider steps of a swamped column: a translation of kSwampedStepTolerances pile
  // tolerances and a rotation in the same ratio to it as the steps above.
  const double wide_t = kSwampedStepTolerances * tol;

  int first = 0;
  const auto evaluate = [&](Vec& F, const Vec& w) {
    int st = 0;
    eval(F, w, st);
    if (first == 0) first = st;
    return true;
  };

  Vec F0;
  if (at)
    F0 = *at;
  else
    evaluate(F0, U);
  difference_quotients<n>(U, nt, steps, CentralDifferences{}, evaluate, K,
                        [&](int j, double h, const Vec& Fp, const Vec& Fm) {
                          const double wide = j <= nt ? wide_t : wide_t * (PSTIF_STEP_R / steps.t);
                          return first == 0 && wide > h && tangent_swamped(Fp(j), F0(j), Fm(j)) ? wide : 0.0;
                        });
  return first;
}

// K(i, j): change of head force i per unit head displacement j of pile row g, both in
// global axes, at the head displacement U (head_tangent over the row's pile evaluation,
// translations then rotations). `status` is the first failing evaluation's code (0 when
// all succeeded); a failed evaluation contributes zero forces. F0 (null: none) is the row's
// head force at U in the state cs, already solved.
void PILESTIF(Model& m, const CapIterationState& cs, int g, Mat6& K, const Vec6& U, int& status,
              PilefScratch& s, const Vec6* F0 = nullptr);

}  // namespace torva
