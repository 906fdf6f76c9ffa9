// The group reduction factors of a 3-D cap whose factors follow its movement (IREDFAC > 0):
// recombined from the direction of the movement at each state, the tables of the states the
// iteration evaluates, and the table of the factors used on the results report.
#pragma once

#include <memory>

#include "model/iterstate.h"
#include "model/model.h"
#include "model/py_tables.h"
#include "pile/matinv.h"
#include "soil_py/pycurve.h"

namespace torva {

// Whether the cap's sideways movement at DV has a direction of its own: it lies outside the
// noise band, TOLCAP times the cap's movement (the length of its translation and of its
// rotation times the group's lever). The iteration resolves the movement to TOLCAP of it, so
// a sideways part within the band is not a result: round-off (8.4E-18 in under a vertical
// load alone on a symmetric group), or the jitter of the pile solutions under a torque alone.
bool sideways_direction(const Model& m, const Vec6& DV);

// Group reduction factors recombined from the direction of the cap movement (IREDFAC > 0).
// With estimated factors (IREDFAC 1), a cap whose sideways movement has no direction of its
// own (sideways_direction) keeps the direction of `loads`, as the echo estimates it
// (load_direction): a symmetric group under a symmetric load shows symmetric factors. With
// the rows' own factors (IREDFAC 2) such a cap is a cap at rest: its Y and Z factors are
// weighed by the load's sideways forces (by Y alone without them), not by its round-off.
// Into pmult, ymult (rows 1..NROW); the model's factors are read, not written.
void REDUPD3D(Model& m, const Vec6& DV, const Vec6& loads, Arr1<double, MAXROWP>& pmult,
              Arr1<double, MAXROWP>& ymult, int& status);
// Into the model's PMULT, YMULT (the factors the report prints).
void REDUPD3D(Model& m, const Vec6& DV, const Vec6& loads, int& status);
// The table of the factors used, at the start of the full output; `by_load`: estimated
// factors that took the direction of the load, the cap not moving sideways.
void REDREP3D(Model& m, bool by_load = false);

// The group factors at the states a 3-D cap iteration evaluates, where they follow its
// movement (IREDFAC > 0): a function of the movement and of the load whose direction they
// take (REDUPD3D), computed once per state into one of two tables allocated once per
// analysis (rows 1..NROW written; the cap's pseudo row keeps the model's). The table of the
// state at the iteration's displacement is kept while the trials of its step go to the
// other, so that its tangent reads the factors of its own state; a state met again reads
// its table without computing it again. Every evaluation asks for the factors of its own
// state (put): none reads those of the state evaluated before it.
class StateFactors {
 public:
  explicit StateFactors(const Model& m) {
    if (m.IREDFAC <= 0) return;
    tables_ = std::make_unique<GroupFactors[]>(2);
    const int cap = m.NROW + 1;
    for (int k = 0; k < 2; ++k) {
      tables_[k].PMULT(cap) = m.PMULT(cap);
      tables_[k].YMULT(cap) = m.YMULT(cap);
    }
  }
  // The factors at D under `load` into the pile solutions' state cs; `keep` the
  // displacement whose table is not written over. False (status set) when they cannot be
  // computed.
  bool put(Model& m, const Vec6& D, const Vec6& load, const Vec6& keep, CapIterationState& cs, int& status) {
    int k = find(D, load);
    if (k < 0) {
      k = held(0, keep) ? 1 : held(1, keep) ? 0 : next_;
      valid_[k] = false;
      REDUPD3D(m, D, load, tables_[k].PMULT, tables_[k].YMULT, status);
      if (status != 0) return false;
      D_[k] = D;
      load_[k] = load;
      valid_[k] = true;
      next_ = 1 - k;
    }
    point(k, cs);
    return true;
  }

 private:
  std::unique_ptr<GroupFactors[]> tables_;
  Vec6 D_[2], load_[2];
  bool valid_[2] = {false, false};
  int next_ = 0;
  void point(int k, CapIterationState& cs) const {
    cs.pmult = &tables_[k].PMULT;
    cs.ymult = &tables_[k].YMULT;
  }
  bool held(int k, const Vec6& D) const { return valid_[k] && same_bits(D_[k].data(), D.data(), 6); }
  int find(const Vec6& D, const Vec6& load) const {
    for (int k = 0; k < 2; ++k)
      if (held(k, D) && same_bits(load_[k].data(), load.data(), 6)) return k;
    return -1;
  }
};

}  // namespace torva
