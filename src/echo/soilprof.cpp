// The analysis soil layers and profile, and Table F of the input echo.
#include "echo/soilprof.h"

#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "axial/defsidtip.h"
#include "input/freeread.h"
#include "input/units.h"
#include "io/writers.h"
#include "model/criteria.h"
#include "model/messages.h"
#include "model/status.h"
#include "soil/nosoil.h"
#include "soil_py/defaults.h"
#include "soil_py/pycurve.h"

namespace torva {

namespace {

constexpr int kLabelWidth = 51;  // 8 blanks, 31-character label, 12-character unit field
constexpr int kValueWidth = 14;  // a top or bottom value
constexpr int kMarkWidth = 4;    // " (K)" and the other marks

// ---- Input checks ----------------------------------------------------------------------

void refuse_layers(Model& m, int& status, const std::string& why) {
  fatal_error(m, 0, 0, {"  SOIL LAYERS NOT ACCEPTED:", "  " + why});
  status = ST_INPUTCHECK;
}

// The geometry of the layers as read, and the defaults the generic unit system lacks.
bool check_layers(Model& m, int& status) {
  if (m.NLAYIN < 0 || m.NLAYIN > MAXLAYIN) {
    refuse_layers(m, status, "NUMBER OF LAYERS " + std::to_string(m.NLAYIN) + " OUTSIDE 0 TO " +
                                 std::to_string(MAXLAYIN));
    return false;
  }
  for (int L = 1; L <= m.NLAYIN; ++L) {
    const std::string layer = "LAYER " + std::to_string(L) + ": ";
    if (!(m.LBOTI(L) > m.LTOPI(L))) {
      refuse_layers(m, status, layer + "THE BOTTOM IS NOT BELOW THE TOP");
      return false;
    }
    if (L > 1 && m.LTOPI(L) < m.LBOTI(L - 1)) {
      refuse_layers(m, status, layer + "THE TOP IS ABOVE THE BOTTOM OF THE LAYER ABOVE");
      return false;
    }
    if (m.IUNITS == 1 || m.IUNITS == 2) continue;
    // Generic units: no tables of default k or stiff-clay E50 (a zero would stay zero).
    const Criterion& cr = criterion(m.LSOILI(L));
    for (int r = 1; r <= 2; ++r) {
      if (cr.k != DefaultK::None && !(m.SOILP(L, r, 4) > 0.0)) {
        refuse_layers(m, status, layer + "GIVE THE P-Y SUBGRADE MODULUS K AT TOP AND BOTTOM;");
        emit(m, TO_REPORT | TO_RUNLOG, "  THE GENERIC UNIT SYSTEM HAS NO DEFAULT FOR IT");
        return false;
      }
      if (cr.e50 == DefaultE50::StiffClay && !(m.SOILP(L, r, 6) > 0.0)) {
        refuse_layers(m, status, layer + "GIVE THE STRAIN AT 50% STRESS AT TOP AND BOTTOM;");
        emit(m, TO_REPORT | TO_RUNLOG, "  THE GENERIC UNIT SYSTEM HAS NO DEFAULT FOR IT");
        return false;
      }
    }
  }
  return true;
}

// ---- The analysis layers and the profile ---------------------------------------------

void build_profile(Model& m) {
  renew_py_constants(m);
  m.NLAYER = m.NLAYIN;
  m.NSPX = m.NSPXG = 2 * m.NLAYER;
  for (int L = 1; L <= m.NLAYER; ++L) {
    m.LTYPE(L) = m.LSOILI(L);
    m.LTOP(L) = m.LTOPI(L);
    m.LBOT(L) = m.LBOTI(L);
    for (int r = 1; r <= 2; ++r) {
      const int p = 2 * (L - 1) + r;
      m.SPDEP(p) = m.SPDEPG(p) = r == 1 ? m.LTOP(L) : m.LBOT(L);
      // The values the layer's criterion does not use are exactly zero.
      const Criterion& cr = criterion(m.LTYPE(L));
      auto used = [&cr](unsigned value, double v) { return (cr.values & value) ? v : 0.0; };
      m.SPGAM(p) = m.SOILP(L, r, 1);
      m.SPC(p) = used(SV_C, m.SOILP(L, r, 2));
      m.SPPHI(p) = used(SV_PHI, m.SOILP(L, r, 3) * m.PI / 180.0);
      m.SPK(p) = used(SV_K, m.SOILP(L, r, 4));
      m.SPER(p) = used(SV_ER, m.SOILP(L, r, 5));
      m.SPE50(p) = cr.fixed_e50 > 0.0 ? cr.fixed_e50 : used(SV_E50, m.SOILP(L, r, 6));
      m.SPJ(p) = used(SV_J, m.SOILP(L, r, 7));
      m.SPSIDE(p) = m.SOILP(L, r, 8);
      m.SPTIP(p) = m.SOILP(L, r, 9);
    }
  }
}

// ---- Table F ---------------------------------------------------------------------------

// The notes that marks turn on, in their printing order.
enum Note { N_E, N_K, N_C, N_P, N_S, N_R, N_T, N_COUNT };

// The note lines, each the legend's two texts joined.
constexpr std::string_view kLegend[N_COUNT] = {
    "           (E) STRAIN AT 50% STRESS",
    "           (K) P-Y SUBGRADE MODULUS for Static Loading",
    "           (C) P-Y SUBGRADE MODULUS for Cyclic Loading",
    "           (P) ULTIMATE UNIT SIDE FRICTION for Driven Piles",
    "           (S) ULTIMATE UNIT SIDE FRICTION for Drilled Shafts",
    "           (R) ULTIMATE UNIT TIP RESISTANCE for Driven Piles",
    "           (T) ULTIMATE UNIT TIP RESISTANCE for Drilled Shafts"};

// One printed value: the number and its mark (empty when the value is not an estimate).
struct Cell {
  double v = 0.0;
  std::string_view mark;
};

class TableF {
 public:
  explicit TableF(Model& m) : f_(m.ECHO) {}

  void blank() { f_.nl(); }
  void text(std::string_view s, int lead = 5) { f_.X(lead).A(s).nl(); }

  // The label and unit field of a parameter line.
  void label(std::string_view text31, const std::string& unit12) {
    std::string text(text31);
    text.resize(31, ' ');  // the label's own trailing blanks
    f_.X(8).A(text).A(unit12);
  }
  // Top and bottom values: the top's mark or four blanks, the bottom's mark if any.
  void values(const Cell& t, const Cell& b) {
    WRTREAL(f_, kValueWidth, 5, t.v);
    mark(t.mark, true);
    WRTREAL(f_, kValueWidth, 5, b.v);
    mark(b.mark, false);
    ENDLINE(f_);
  }
  // A continuation line of estimates under the top and/or bottom column.
  void continuation(const Cell* t, const Cell* b) {
    WRTBLANK(f_, kLabelWidth);
    if (t) {
      WRTREAL(f_, kValueWidth, 5, t->v);
      mark(t->mark, true);
    } else {
      WRTBLANK(f_, kValueWidth + kMarkWidth);
    }
    if (b) {
      WRTREAL(f_, kValueWidth, 5, b->v);
      mark(b->mark, false);
    }
    ENDLINE(f_);
  }
  void line(std::string_view text31, const std::string& unit12, const Cell& t, const Cell& b) {
    label(text31, unit12);
    values(t, b);
  }

  bool note[N_COUNT] = {};

 private:
  void mark(std::string_view mk, bool pad) {
    if (!mk.empty()) {
      f_.A(mk);
      note[note_of(mk)] = true;
    } else if (pad) {
      WRTBLANK(f_, kMarkWidth);
    }
  }
  static Note note_of(std::string_view mk) {
    switch (mk[2]) {
      case 'E': return N_E;
      case 'K': return N_K;
      case 'C': return N_C;
      case 'P': return N_P;
      case 'S': return N_S;
      case 'R': return N_R;
      default: return N_T;
    }
  }

  TextFile& f_;
};

// Unit fields of 12 characters.
std::string unit_per(const Model& m, std::string_view len, char power) {
  std::string u = "(";
  u += m.UFOR3.view();
  u += "/";
  u += len;
  u += "**";
  u += power;
  u += ") ";
  return u;
}

// Lines of an estimated pair (side friction or tip resistance): the driven-pile estimate
// first when driven piles are present, the drilled-shaft estimate on its own line under it
// when both kinds are.
void estimate_lines(TableF& tf, std::string_view text31, const std::string& unit,
                    const double given[2], const int has[2], const double driven[2],
                    const double drilled[2], bool D, bool R, std::string_view mk_driven,
                    std::string_view mk_drilled) {
  Cell first[2], second[2];
  for (int r = 0; r < 2; ++r) {
    if (!has[r]) {
      first[r] = {given[r], {}};
      continue;
    }
    first[r] = D ? Cell{driven[r], mk_driven} : Cell{drilled[r], mk_drilled};
    second[r] = {drilled[r], mk_drilled};
  }
  tf.line(text31, unit, first[0], first[1]);
  if (D && R) tf.continuation(has[0] ? &second[0] : nullptr, has[1] ? &second[1] : nullptr);
}

// The unit fields of the parameter lines.
struct Units {
  std::string depth, weight, stress, strength, modulus, none;
};

Units units_of(const Model& m) {
  return {std::string(7, ' ') + "(" + std::string(m.UDEP2.view()) + ") ",
          unit_per(m, m.UDEP2.view(), '3'),
          unit_per(m, m.UDEP2.view(), '2'),
          unit_per(m, m.ULEN2.view(), '2'),
          unit_per(m, m.ULEN2.view(), '3'),
          std::string(12, ' ')};
}

// Which piles the rows hold, and whether a row generates its load-settlement curve from the
// soil: the side friction and tip resistance lines estimate their values for them.
struct PileKinds {
  bool driven = false, drilled = false, generated = false;
};

PileKinds pile_kinds(const Model& m) {
  PileKinds k;
  for (int g = 1; g <= m.NROW; ++g) {
    const int t = m.PTYPE(g);
    if (t >= 1 && t <= MAXPTYPE) {
      if (m.PILEKIND(t) == 1) k.driven = true;
      if (m.PILEKIND(t) == 2) k.drilled = true;
    }
    if (m.LSNO(g) == 0) k.generated = true;
  }
  return k;
}

// The heading of the table: the ground surface and the number of layers.
void profile_heading(Model& m, TableF& tf) {
  TextFile& f = m.ECHO;
  tf.blank();
  tf.blank();
  tf.text("SOILS INFORMATION");
  tf.blank();
  f.X(8).A(" GROUND SURFACE          =");
  WRTREAL(f, 13, 5, TOFT(m, m.LTOP(1)));
  f.X(1).A(m.UDEP3.view());
  ENDLINE(f);
  tf.blank();
  f.X(9);
  // The count in the room it needs (up to 20 layers).
  WRTINT(f, m.NLAYER >= 10 ? 2 : 1, m.NLAYER);
  f.A(" LAYER(S) OF SOIL");
  ENDLINE(f);
}

// The top and bottom values of layer L in profile table v, times `scale`, with no marks.
std::pair<Cell, Cell> layer_pair(int L, const Arr1<double, MAXPROF>& v, double scale) {
  return {Cell{v(2 * L - 1) * scale, {}}, Cell{v(2 * L) * scale, {}}};
}

// The subgrade modulus of layer L (criterion `code`): the values given, or the defaults of
// the criterion where none is given, marked, with a cyclic default of its own under them.
void modulus_lines(Model& m, TableF& tf, int L, int code, const Units& u) {
  double ks[2], kc[2];
  int fk[2], fc[2];
  for (int r = 0; r < 2; ++r) {
    const int p = 2 * L - 1 + r;
    DEFKPY(m.SPC(p), m.SPPHI(p), m.SPGAM(p), m.SPK(p), ks[r], kc[r], m.IUNITS, code, fk[r], fc[r]);
  }
  if (!fk[0] && !fk[1]) {
    auto [t, b] = layer_pair(L, m.SPK, 1.0);
    tf.line(" P-Y SUBGRADE MODULUS", u.modulus, t, b);
    return;
  }
  const Cell t{ks[0], fk[0] ? " (K)" : ""}, b{ks[1], fk[1] ? " (K)" : ""};
  tf.line(" P-Y SUBGRADE MODULUS", u.modulus, t, b);
  if (fc[0] || fc[1]) {  // a cyclic default of its own
    const Cell ct{kc[0], " (C)"}, cb{kc[1], " (C)"};
    tf.continuation(fk[0] ? &ct : nullptr, fk[1] ? &cb : nullptr);
  }
}

// The strain at 50% stress of layer L: the values given, or the criterion's defaults, marked.
void e50_line(Model& m, TableF& tf, int L, int code, const Units& u) {
  double e[2];
  int fe[2];
  for (int r = 0; r < 2; ++r) {
    const int p = 2 * L - 1 + r;
    DEFE50U(m.SPC(p), m.SPE50(p), e[r], m.IUNITS, code, fe[r]);
  }
  if (!fe[0] && !fe[1]) {
    auto [t, b] = layer_pair(L, m.SPE50, 1.0);
    tf.line(" STRAIN AT 50% STRESS", u.none, t, b);
  } else {
    tf.line(" STRAIN AT 50% STRESS", u.none, {e[0], fe[0] ? " (E)" : ""}, {e[1], fe[1] ? " (E)" : ""});
  }
}

// The lines of the soil parameters of layer L that its criterion uses; `stress` when an
// elastic subgrade gives the limit of its stress transfer.
void soil_lines(Model& m, TableF& tf, int L, bool stress, const Units& u) {
  const int code = m.LTYPE(L);
  const Criterion& cr = criterion(code);
  const int pt = 2 * L - 1, pb = 2 * L;  // top and bottom profile points
  auto is = [&cr](unsigned line) { return (cr.lines & line) != 0; };
  tf.line(" X COORDINATE", u.depth, {TOFT(m, m.LTOP(L)), {}}, {TOFT(m, m.LBOT(L)), {}});
  tf.line(" EFFECTIVE UNIT WEIGHT", u.weight, {TOPCF(m, m.SPGAM(pt)), {}}, {TOPCF(m, m.SPGAM(pb)), {}});
  if (is(TF_COHESION))
    tf.line(" UNDRAINED COHESION, C", u.stress, {TOPSF(m, m.SPC(pt)), {}}, {TOPSF(m, m.SPC(pb)), {}});
  if (is(TF_STRENGTH)) {
    auto [t, b] = layer_pair(L, m.SPC, 1.0);
    tf.line(" UNIAXIAL COMPRESSIVE STRENGTH", u.strength, t, b);
  }
  if (is(TF_PHI)) {
    auto [t, b] = layer_pair(L, m.SPPHI, 180.0 / m.PI);
    tf.line(" FRICTION ANGLE", "  (DEGREES) ", t, b);
  }
  if (is(TF_K)) modulus_lines(m, tf, L, code, u);
  if (is(TF_E50)) e50_line(m, tf, L, code, u);
  if (is(TF_ROCK)) {
    auto [et, eb] = layer_pair(L, m.SPER, 1.0);
    tf.line(" YOUNG MODULUS,ER", u.strength, et, eb);
    auto [kt, kb] = layer_pair(L, m.SPE50, 1.0);
    tf.line(" KRM", u.none, kt, kb);
    auto [rt, rb] = layer_pair(L, m.SPJ, 1.0);
    tf.line(" RQD", std::string(8, ' ') + "(%) ", rt, rb);
  }
  if (stress)
    tf.line(" MAXIMUM STRESS TRANSFER", u.stress, {TOPSF(m, m.SPC(pt)), {}}, {TOPSF(m, m.SPC(pb)), {}});
  if (is(TF_ELASTIC)) {
    auto [t, b] = layer_pair(L, m.SPK, 1.0);
    tf.line(" ELASTIC SUBGRADE MODULUS", u.modulus, t, b);
  }
  if (is(TF_J)) {
    auto [t, b] = layer_pair(L, m.SPJ, 1.0);
    tf.line(" J FACTOR", u.none, t, b);
  }
}

// Whether the tip of a pile row lies in layer L.
bool tip_in_layer(const Model& m, int L) {
  bool here = false;
  for (int g = 1; g <= m.NROW; ++g) {
    const int t = m.PTYPE(g);
    if (t < 1 || t > MAXPTYPE) continue;
    const double tip = m.CORX(g) + m.PILELEN(t);
    if (m.LTOP(L) <= tip && tip <= m.LBOT(L)) here = true;
  }
  return here;
}

// The side friction and tip resistance of layer L: estimated only when a row generates its
// load-settlement curve from the soil, the tip resistance only where a tip lies in the layer.
// False when an estimate's lookup set the status.
bool axial_lines(Model& m, TableF& tf, int L, const Units& u, const PileKinds& k, int& status) {
  const int pt = 2 * L - 1, pb = 2 * L;
  int has_side[2] = {0, 0}, has_tip[2] = {0, 0};
  double fdr[2] = {0, 0}, fds[2] = {0, 0}, qdr[2] = {0, 0}, qds[2] = {0, 0};
  if (k.generated) {
    for (int r = 0; r < 2; ++r) {
      DEFSIDTIP(m, m.LTYPE(L), r == 0 ? m.LTOP(L) : m.LBOT(L), has_side[r], fdr[r], fds[r],
                has_tip[r], qdr[r], qds[r], status);
      if (status != 0) return false;
    }
  }
  for (int r = 0; r < 2; ++r) {
    fdr[r] = TOPSF(m, fdr[r]);
    fds[r] = TOPSF(m, fds[r]);
    qdr[r] = TOPSF(m, qdr[r]);
    qds[r] = TOPSF(m, qds[r]);
  }
  const double side[2] = {TOPSF(m, m.SPSIDE(pt)), TOPSF(m, m.SPSIDE(pb))};
  const double tipv[2] = {TOPSF(m, m.SPTIP(pt)), TOPSF(m, m.SPTIP(pb))};
  const bool D = k.driven, R = k.drilled;
  if (!has_side[0] && !has_side[1])
    tf.line(" ULTIMATE UNIT SIDE FRICTION", u.stress, {side[0], {}}, {side[1], {}});
  else
    estimate_lines(tf, " ULTIMATE UNIT SIDE FRICTION", u.stress, side, has_side, fdr, fds, D, R,
                   " (P)", " (S)");
  if ((!has_tip[0] && !has_tip[1]) || !tip_in_layer(m, L))
    tf.line(" ULTIMATE UNIT TIP RESISTANCE", u.stress, {tipv[0], {}}, {tipv[1], {}});
  else
    estimate_lines(tf, " ULTIMATE UNIT TIP RESISTANCE", u.stress, tipv, has_tip, qdr, qds, D, R,
                   " (R)", " (T)");
  return true;
}

// The notes of the marks the table printed.
void notes(TableF& tf) {
  bool any = false;
  for (bool b : tf.note) any = any || b;
  if (!any) return;
  tf.blank();
  tf.text("  Notes :  Program estimated values for listed parameters");
  tf.text("           if zero input values were entered:");
  for (int k = 0; k < N_COUNT; ++k)
    if (tf.note[k]) tf.text(kLegend[k]);
}

// Table F for the layers of the model. False when an estimate's lookup set the status.
bool print_layers(Model& m, TableF& tf, int& status) {
  profile_heading(m, tf);
  const PileKinds kinds = pile_kinds(m);
  const Units u = units_of(m);
  for (int L = 1; L <= m.NLAYER; ++L) {
    const Criterion& cr = criterion(m.LTYPE(L));
    tf.blank();
    m.ECHO.X(9).A("LAYER");
    WRTINT(m.ECHO, 3, L);
    ENDLINE(m.ECHO);
    // An elastic subgrade limits its stress transfer where it gives the limit.
    const bool stress = (cr.lines & TF_ELASTIC) != 0 && (m.SPC(2 * L - 1) > 0.0 || m.SPC(2 * L) > 0.0);
    if (stress)
      tf.text(std::string(cr.layer_text) + " WITH MAXIMUM STRESS TRANSFER", 9);
    else
      tf.text(cr.layer_text, 9);
    tf.text(" TOP OF LAYER    BOTTOM OF LAYER ", 9 + 30 + 15);
    soil_lines(m, tf, L, stress, u);
    if (!axial_lines(m, tf, L, u, kinds, status)) return false;
  }
  notes(tf);
  return true;
}

// The list of requested p-y curves (printed after the analysis).
void print_py_requests(Model& m, TableF& tf) {
  if (m.IPYOUT != 1) return;
  TextFile& f = m.ECHO;
  tf.blank();
  tf.blank();
  tf.text("* DATA TO PRINT GENERATED P-Y CURVES *");
  if (m.NPYOUT < 1) return;
  tf.blank();
  f.X(5).A(" NUMBER OF CURVES TO PRINT : ");
  WRTINT(f, 5, m.NPYOUT);
  ENDLINE(f);
  tf.blank();
  tf.text("  CURVE NUMBER     PILE GROUP         DEPTH (" + std::string(m.UDEP2.view()) + ")   ");
  for (int k = 1; k <= m.NPYOUT && k <= MAXPYOUT; ++k) {
    f.X(5);
    WRTINT(f, 8, k);
    WRTBLANK(f, 8);
    WRTINT(f, 8, m.POPILE(k));
    WRTBLANK(f, 10);
    WRTREAL(f, 14, 5, TOFT(m, m.PODEP(k)));
    ENDLINE(f);
  }
}

// The ground surface of a row is its head depth plus its free length: the p-y, t-z and
// q-w curves take their depth below the ground from it, while the soil properties are
// looked up at the X coordinate of the layers, whose first top is the ground surface of the
// profile. Where the two grounds disagree the curves of that row see soil at a depth that
// is not the profile's, which moves the results much; the run goes on, with a warning
// that names both values. A row whose every curve comes from the input reads no soil and
// is not warned of. At most kGroundRows rows are listed.
constexpr int kGroundRows = 10;

void warn_ground_surfaces(Model& m) {
  if (m.NLAYER < 1) return;
  const double top = m.LTOP(1);
  const double tol = m.TOLDEP > 0.0 ? m.TOLDEP : 1.0e-5;
  const std::string_view unit = m.UDEP2.view();
  // A depth in ten columns with two decimals, or, where that cannot hold it, in full: a
  // message is not a fixed-column field, and asterisks would hide the value warned of.
  auto depth = [&](double x) {
    std::string t;
    if (!put_F(t, TOFT(m, x), 10, 2)) t.assign(1, ' ').append(real_text(TOFT(m, x)));
    return t + " " + std::string(unit);
  };
  const unsigned to = TO_REPORT | TO_RUNLOG;
  int n = 0;
  for (int g = 1; g <= m.NROW && g <= MAXROWP; ++g) {
    if (!py_from_soil(m, g) && !ls_from_soil(m, g) && !tr_from_soil(m, g)) continue;
    const double ground = m.HEADDEP(g) + m.FREELEN(g);
    if (!(std::abs(ground - top) > tol)) continue;
    if (++n > kGroundRows) continue;
    emit(m, to, "");
    emit(m, to, "                             **** WARNING ****");
    emit(m, to, "     PILE ROW " + std::to_string(g) + ": HEAD DEPTH + FREE LENGTH PUTS THE GROUND AT" +
                    depth(ground) + ",");
    emit(m, to, "     THE TOP OF THE FIRST SOIL LAYER IS AT" + depth(top) +
                    "; THE CURVES OF THE ROW TAKE THEIR DEPTH");
    emit(m, to, "     BELOW THE GROUND FROM THE FREE LENGTH: CHECK THE FREE LENGTH AGAINST THE SOIL LAYERS");
  }
  if (n > kGroundRows)
    emit(m, to, "     ... AND " + std::to_string(n - kGroundRows) +
                    " MORE PILE ROWS WHOSE GROUND IS NOT THE TOP OF THE FIRST SOIL LAYER");
}

}  // namespace

void ECHOSOIL(Model& m, int& status) {
  if (!check_layers(m, status)) return;
  build_profile(m);

  TableF tf(m);
  tf.blank();
  tf.blank();
  tf.blank();
  tf.text("* TABLE F *   SOIL DATA");
  if (m.NLAYER == 0) {
    tf.blank();
    tf.text("  NO SOIL LAYERS DEFINED");
  } else if (!print_layers(m, tf, status)) {
    return;
  }
  print_py_requests(m, tf);
  warn_ground_surfaces(m);
}

}  // namespace torva
