// The group reduction factors of a 3-D cap whose factors follow its movement.
#include "cap/groupfactors3d.h"

#include <cmath>

#include "cap/convergence.h"
#include "io/writers.h"
#include "soil_py/redfac.h"

namespace torva {

bool sideways_direction(const Model& m, const Vec6& DV) {
  const double h = std::hypot(DV(2), DV(3));
  if (h == 0.0) return false;
  const double t = std::sqrt(DV(1) * DV(1) + h * h);
  const double r = std::sqrt(DV(4) * DV(4) + DV(5) * DV(5) + DV(6) * DV(6));
  return h > m.TOLCAP * std::hypot(t, r * cap_noise(m, true, m.TOLPILE).L);
}

void REDUPD3D(Model& m, const Vec6& DV, const Vec6& loads, int& status) {
  REDUPD3D(m, DV, loads, m.PMULT, m.YMULT, status);
}

void REDUPD3D(Model& m, const Vec6& DV, const Vec6& loads, Arr1<double, MAXROWP>& pmult,
              Arr1<double, MAXROWP>& ymult, int& status) {
  const bool moves = sideways_direction(m, DV);
  // The load case's direction, as the echo estimates it, for a cap without one of its own.
  const LoadDirection load = load_direction(loads(2), loads(3), loads(5), loads(6));
  // The factors along Y and along Z: the rows' own (IREDFAC 2 and 3, as the echo set them),
  // or estimated for the direction of this movement (IREDFAC 1, y-multipliers 1.0), which
  // leaves the model's directional tables as the echo printed them.
  const Arr1<double, MAXROWP>*py = &m.PMULTY, *yy = &m.YMULTY, *pz = &m.PMULTZ, *yz = &m.YMULTZ;
  Arr1<double, MAXROWP> esty, estz, ones;
  if (m.IREDFAC == 1) {
    ESTFAC(m, moves ? (DV(2) < 0.0 ? -1.0 : 1.0) : load.sy, true, esty, status);
    ESTFAC(m, moves ? (DV(3) < 0.0 ? -1.0 : 1.0) : load.sz, false, estz, status);
    if (status != 0) return;
    for (int g = 1; g <= m.NROW; ++g) ones(g) = 1.0;
    py = &esty;
    pz = &estz;
    yy = yz = &ones;
  }
  double a, b;
  if (m.IREDFAC == 3) {
    a = std::fabs(m.REDMOVY);
    b = std::fabs(m.REDMOVZ);
    if (a == 0.0 && b == 0.0) a = b = 1.0;
  } else if (m.IREDFAC == 1 && !moves) {
    a = load.wy;
    b = load.wz;
  } else {
    // A sideways movement within the noise band has no direction of its own (round-off, or
    // the jitter of the pile solutions under a torque alone): the rule of a cap at rest
    // applies, the direction of the load.
    a = moves ? std::fabs(DV(2)) : 0.0;
    b = moves ? std::fabs(DV(3)) : 0.0;
    if (a == 0.0 && b == 0.0) {
      a = std::fabs(loads(2));
      b = std::fabs(loads(3));
      if (a == 0.0 && b == 0.0) {
        a = 1.0;
        b = 0.0;
      }
    }
  }
  const double r = std::sqrt(a * a + b * b);
  const double c = a / r, s = b / r;
  for (int g = 1; g <= m.NROW; ++g) {
    pmult(g) = std::sqrt(std::pow((*py)(g) * c, 2) + std::pow((*pz)(g) * s, 2));
    ymult(g) = std::sqrt(std::pow((*yy)(g) * c, 2) + std::pow((*yz)(g) * s, 2));
  }
}

void REDREP3D(Model& m, bool by_load) {
  for (TextFile* f : {&m.REPORT, &m.SUMMARY}) {
    f->nl();
    f->X(7).A("REDUCTION FACTORS FOR CLOSELY-SPACED PILE").X(1).A("GROUPS, COMBINED Y AND Z DIRECTIONS").nl();
    if (by_load) {
      f->X(7).A("ESTIMATED USING MOVEMENT IN").X(1).A("THE DIRECTION OF THE LOAD").nl();
      f->X(7).A("(THE PILE CAP DOES NOT MOVE SIDEWAYS)").nl();
    } else if (m.IREDFAC != 3) {
      f->X(7).A("ESTIMATED USING MOVEMENT IN").X(1).A("THE DIRECTION OF PILE CAP DISPLACEMENTS").nl();
      f->X(7).X(33).nl();
    } else {
      f->X(7).A("USING A PREDEFINED MOVEMENT").X(7).X(33).nl();
    }
    f->X(7).A("     GROUP NO     P-FACTOR     Y-FACTOR        ").nl();
    f->nl();
  }
  m.PLOTDATA.X(7).A("*REDUCTION FACTORS FOR CLOSELY-SPACED PILE*").nl();
  for (int g = 1; g <= m.NROW; ++g) {
    for (TextFile* f : {&m.REPORT, &m.SUMMARY}) {
      WRTBLANK(*f, 12);
      WRTINT(*f, 5, g);
      WRTBLANK(*f, 5);
      WRTREAL(*f, 12, 4, m.PMULT(g));
      WRTBLANK(*f, 1);
      WRTREAL(*f, 12, 4, m.YMULT(g));
      ENDLINE(*f);
    }
    WRTINT(m.PLOTDATA, 10, g);
    WRTBLANK(m.PLOTDATA, 4);
    WRTREAL(m.PLOTDATA, 18, 8, m.PMULT(g));
    WRTBLANK(m.PLOTDATA, 4);
    WRTREAL(m.PLOTDATA, 18, 8, m.YMULT(g));
    ENDLINE(m.PLOTDATA);
  }
}

}  // namespace torva
