// Elastic subgrade: p = Es D y, limited to ST D when the yield stress ST is positive.
#pragma once

#include "soil_py/pyframe.h"

namespace torva::pyf {

struct Elastic : PyCrit<Elastic, 12, PYELASTIC> {
  static constexpr bool kTrailingRecord = true;
  double ST = 0, Esub = 0, k = 0, yu = 0, pu = 0, e0 = 0;
  explicit Elastic(Model& mm) : PyCrit(mm) {}

  bool soil(const PyNode& nd, int& status) {
    ST = COHESION(m, nd.d, status);
    if (status != 0) return false;
    Esub = KDEP(m, nd.d);
    GAMAVG(m, nd.d, status);
    return status == 0;
  }
  void constants(const PyNode& nd) {
    k = Esub * nd.D;
    yu = ST > 0.0 ? ST / Esub : 0.0;
    pu = ST * nd.D;
    e0 = k / nd.ymult;
  }
  double curve(double y) const {
    if (ST > 0.0 && y >= yu) return pu;
    return k * y;
  }
  // Below SMALL (and at y = 0) the modulus is the initial slope without the p-multiplier.
  double es0() const { return e0; }
  int deflist(const PyNode& nd, double* yl) const {
    const double s = ST > 0.0 ? yu / 10.0 : nd.D * f32(0.003125f);
    for (int i = 1; i <= 17; ++i) yl[i - 1] = (i - 1) * s;
    return 17;
  }
  void heading(const PyNode& nd) {
    TextFile& e = m.ECHO;
    e.nl();
    depth_titles(m).X(8).A("ST").X(11).A("ES").nl();
    depth_units(m).X(6).A(stress_lab(m)).X(5).A(modulus_lab(m)).nl();
    depth_values(m, nd).E(ST, 11, 2).X(3).E(Esub, 11, 2).nl();
    e.nl();
    point_heading_yp(m, 38);
    depth_record(m, nd.d);
  }
};

}  // namespace torva::pyf
