// Silt: the sand wedge and flow resistances (overburden at the curve depth) plus a
// cohesion part min(3 + g x/c + 0.5 x/D, 9) c D, on the four-piece curve of sand with
// pu = A Pu_phi + Puc and pm = 1.5 (Pu_phi + Puc). pm usually lies above pu: the straight
// line from ym to yu then falls from pm to pu (the curve stays continuous at yu).
#pragma once

#include "soil_py/pywedge.h"

namespace torva::pyf {

struct Silt : PyCrit<Silt, 7, PYSILT> {
  Wedge w;
  double gam = 0, c = 0, k = 0, kx = 0, A = 0, B = 0, puphi = 0, puc = 0, pu = 0, pm = 0;
  double ym = 0, yu = 0, sl = 0, n = 0, Cs = 0, yk = 0, pprev = 0;
  bool lines = false;  // no parabola (pm = pu, or not defined): the initial line and pu
  explicit Silt(Model& mm) : PyCrit(mm) {}

  void begin_pass() { pprev = 0.0; }
  bool soil(const PyNode& nd, int& status) {
    gam = GAMAVG(m, nd.d, status);
    if (status != 0) return false;
    c = COHESION(m, nd.d, status);
    if (status != 0) return false;
    double phi;
    if (!friction_angle(m, nd, "SILT", ST_SILTPHI0, phi, status)) return false;
    if (1.0 - std::cos(phi) * std::cos(phi) < 1.0e-10)
      return refuse_curve(m, TO_RUNLOG | TO_ECHO,
                          {"", "", "       WARNING-------The Angle of the slope can not",
                           "                     be greater than the internal  ",
                           "                     friction angle of the silt.   ", ""},
                          ST_SILTSLOPE, status);
    w.set(phi);
    return true;
  }
  bool plain_depth(const PyNode& nd) const {
    return w.Pst(gam, nd.x, nd.x, nd.D) > w.Psd(gam, nd.x, nd.D);
  }
  void call_eqdepth(const PyNode& nd) { w.eqdepth(m, nd, row.eqdepth, c, gam); }
  void constants(const PyNode& nd) {
    const double D = nd.D, xe = nd.xe;
    k = k_at(nd, c, w.phi, gam);
    kx = k * xe;
    puphi = std::min(w.Pst(gam, xe, xe, D), w.Psd(gam, xe, D));
    // No cohesion: the friction part alone.
    const double Np = c > 0.0 ? 3.0 + gam * xe / c + 0.5 * xe / D : 9.0;
    puc = Np < 9.0 ? Np * c * D : 9.0 * c * D;
    const double zd = m.GSDEPTH(nd.g) + xe;
    const bool st = m.ISTATIC == 1;
    A = COEFTAB(m, nd.g, nd.t, zd, st ? SANDAS : SANDAC, SANDXT);
    B = COEFTAB(m, nd.g, nd.t, zd, st ? SANDBS : SANDBC, SANDXT);
    pu = A * puphi + puc;
    pm = f32(1.5f) * (puphi + puc);
    ym = D / 60.0;
    yu = 3.0 * D / 80.0;
    yk = 2.0 * D;
    // The straight line from pm at ym to pu at yu, rising or falling as pu lies above or
    // below pm; the parabola below ym takes its exponent from the line's steepness, so that
    // it rises with y either way (with pm above pu, the usual case, that is pm / (m ym)
    // with m the slope from pu to pm).
    sl = (pu - pm) / (yu - ym);
    lines = !(pm != pu);
    if (xe > 0.0 && !lines) {
      n = pm / (std::abs(sl) * ym);
      Cs = pm / std::pow(ym, 1.0 / n);
      yk = std::pow(Cs / kx, n / (n - 1.0));
      lines = !std::isfinite(n) || !std::isfinite(Cs) || !std::isfinite(yk);
    }
  }
  double curve(double y) const {
    if (lines) return std::min(kx * y, pu);
    double p;
    if (y >= ym)
      p = y < yu ? pm + sl * (y - ym) : pu;
    else if (y > yk)
      p = Cs * std::pow(y, 1.0 / n);
    else
      p = kx * y;
    return std::min(p, kx * y);
  }
  double es0() const { return kx; }
  // The line from pm at ym to pu at yu falls when pm lies above pu; the initial line k x y
  // may cap the curve past ym, moving its peak to where the two meet.
  static constexpr bool kFalls = true;
  bool can_fall() const { return !lines; }
  double most_below(double u) const {
    if (lines) return curve(u);
    const double b[] = {ym, yu};
    return most_on_pieces(*this, b, 2, u, this->pieces);
  }
  void pusum(const PyNode& nd) {
    if (nd.first) acc = 0.0;
    const double fl = m.FREELEN(nd.g);
    if (nd.L == 1 && fl <= 0.0 && acc <= 0.0) acc = -0.5 * pu * fl;
    if (!(nd.first && nd.L >= 2)) acc += 0.5 * nd.h * (pprev + pu);
    if (nd.last) acc += (m.LBOT(nd.L) - nd.d) * pu;
    pprev = pu;
    if (nd.L == 1 && fl < -f32(1.0e-5f))
      acc = 0.5 * (3.0 * c * nd.D + pu) * (m.LBOT(1) - m.LTOP(1));
    m.PUSUM(nd.g, nd.L) = acc;
  }
  int deflist(const PyNode& nd, double* yl) const { return sand_list(nd.D, yl); }
  void heading(const PyNode& nd) {
    TextFile& e = m.ECHO;
    // The last column is titled "Puphi": the ultimate resistance from the friction angle phi,
    // written in ASCII so that the report stays valid UTF-8.
    api_block(m, nd, w.phi, gam, A, B, "Puc", "Puphi", puc, puphi);
    e.nl();
    point_heading_yp(m, 37);
    eq_depth_line(m, nd.xe);
    e.nl();
    point_heading_yp(m, 37);
  }
  void point_out(const PyNode& nd, int i, double y, double py, double pp, double pc, double) {
    unfactored_point_out(m, nd, i, y, py, pp, pc);
  }
};

}  // namespace torva::pyf
