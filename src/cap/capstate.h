// The cap iteration's state at a displacement and its reported form, the cap movement the
// iteration stands at, its norms, and what a piece of an iteration leaves (Go): the values the
// cap frame (capframe.h) and the load steps (loadstep.h) pass between them.
#pragma once

#include "model/messages.h"
#include "model/model.h"
#include "pile/matinv.h"

namespace torva {

// What a piece of an iteration leaves: the next piece, or the end of the attempt.
enum class Go {
  kNext,       // go on
  kConverged,  // the attempt has converged at cur
  kFailed,     // the attempt failed (the step is retried or the analysis ends)
  kEnded,      // an evaluation ended the analysis (status set)
  kAgain,      // the pile solutions close finer now: the state is evaluated again
};

// The state at a cap displacement: the pile-row sum RV, what the piles and the cap's own soil
// carry at the origin (in the sense of the load; the residual DFV is the difference of the
// two, with the sign each analysis's tangent takes), the sums of the rows' force magnitudes
// and of what their closures leave in them, the residual's size, and whether every pile
// solution closed.
template <int n>
struct CapState {
  Arr1<double, n> RV, carried, DFV, rows, closure;
  double phi = 0.0;
  bool closed = true;
  // The lines its evaluation raised (held back: see CapFrame::eval), and the pile-state word
  // and counts of piles beyond their axial and torsion curves its evaluation returned.
  Notes notes;
  PileWord word;
  // The piles' closed shapes of its rows, which the pile solutions start from once the
  // iteration takes the state.
  PileShapes shapes;
};

// A state as it is reported: the load it is given (the load reached; for a case given at a
// point, the given point loads moved to the origin), what the piles and the cap's own soil
// carry there, and the sums of the rows' force magnitudes and of what their pile closures
// leave in them.
template <int n>
struct Printed {
  Arr1<double, n> given, carried, rows, closure;
};

// The convergence measures of a vector of cap movements, by the model's size.
inline void cap_norm(const Vec6& v, double& t, double& r) { DNORM(v.data(), t, r); }
inline void cap_norm(const Vec3& v, double& t, double& r) { DNORM2D(v, t, r); }
inline void cap_max(const Vec6& v, double& t, double& r) { DMAX(v.data(), t, r); }
inline void cap_max(const Vec3& v, double& t, double& r) { DMAX2D(v, t, r); }

// Vectors of cap movements or loads: whether one has a component that is not zero, the sum
// of two, and one of zeros.
template <int n>
bool any_nonzero(const Arr1<double, n>& v) {
  for (int i = 1; i <= n; ++i)
    if (v(i) != 0.0) return true;
  return false;
}
template <int n>
Arr1<double, n> vec_sum(const Arr1<double, n>& a, const Arr1<double, n>& b) {
  Arr1<double, n> c;
  for (int i = 1; i <= n; ++i) c(i) = a(i) + b(i);
  return c;
}
template <int n>
Arr1<double, n> vec_zero() {
  Arr1<double, n> z;
  z.fill(0.0);
  return z;
}

// The cap movement, in one place: the displacement the iteration stands at (DV), the step's
// total increment (UDV) and the displacement of the last converged step (DVCONV). They are
// written only here, together. UDV and DVCONV are not derived from DV: the step's total is
// the sum of its increments and a converged step's displacement the last one's plus that
// total, while DV adds the same increments one by one to the last converged displacement.
// DV - DVCONV and DVCONV + UDV round otherwise, in the last bits, enough to change the norms
// of the totals, the solver trace and the states of the later steps.
template <int n>
class CapMovement {
 public:
  using Vec = Arr1<double, n>;
  CapMovement() {
    dv_.fill(0.0);
    udv_.fill(0.0);
    dvconv_.fill(0.0);
  }
  const Vec& DV() const { return dv_; }
  const Vec& UDV() const { return udv_; }
  // A new load step: no increment yet.
  void begin_step() { udv_.fill(0.0); }
  // An increment taken by the iteration.
  void advance(const Vec& d) {
    for (int i = 1; i <= n; ++i) {
      dv_(i) += d(i);
      udv_(i) += d(i);
    }
  }
  // The step converged: its total joins the converged displacement, which the next step
  // starts from.
  void accept() {
    for (int i = 1; i <= n; ++i) dvconv_(i) += udv_(i);
    dv_ = dvconv_;
  }
  // The attempt failed: back to the last converged displacement.
  void fall_back() { dv_ = dvconv_; }

 private:
  Vec dv_, udv_, dvconv_;
};

}  // namespace torva
