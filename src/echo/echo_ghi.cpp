// Tables G, H and I of the input echo: user p-y curves, load-settlement and torque-rotation curves.
#include "echo/echo_ghi.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "axial/lscurve.h"
#include "axial/lsreach.h"
#include "echo/curvecopy.h"
#include "input/freeread.h"
#include "input/units.h"
#include "io/writers.h"
#include "model/messages.h"
#include "soil_py/pycurve.h"

namespace torva {

namespace {

// The curves of user p-y set j whose first point lies above y = 0: a curve passes through
// the origin, so each runs straight from (0, 0) to that point (user_curve_p). One warning per
// set, a line per curve with its depth and first deflection.
void off_origin_warning(Model& m, int j) {
  // Each warning line goes to the echo, the results report and the run log alike.
  const unsigned to = TO_ECHO | TO_REPORT | TO_RUNLOG;
  bool head = false;
  for (int c = 1; c <= m.NCRVPY(j); ++c) {
    // Curves without points are passed over, and so is any curve whose first deflection is not
    // above 0. The negated test also passes over a NaN deflection, since NaN > 0 is false.
    if (m.NPTPY(j, c) < 1 || !(m.PYY(j, c, 1) > 0.0)) continue;
    // The warning heading is written once per set, at the first curve that needs a line. A set
    // whose curves all start at or below y = 0 writes nothing at all.
    if (!head) {
      emit(m, to, "");
      emit(m, to, "                             **** WARNING ****");
      head = true;
    }
    // Drops the leading blanks of a unit text, so that a unit padded for the table's columns reads
    // as one word in the sentence.
    const auto trim = [](std::string_view u) {
      while (!u.empty() && u.front() == ' ') u.remove_prefix(1);
      return std::string(u);
    };
    emit(m, to, "     USER P-Y SET " + std::to_string(j) + ", CURVE AT " +
                    real_text(TOFT(m, m.PYDEP(j, c))) + " " + trim(m.UDEP3.view()) +
                    ": FIRST POINT AT Y = " + real_text(m.PYY(j, c, 1)) + " " +
                    trim(m.ULEN3.view()) + "; THE CURVE RUNS FROM (0, 0) TO IT");
  }
  // The blank line that closes the warning goes to the echo only, and only when a warning was
  // written.
  if (head) m.ECHO.nl();
}

void table_g(Model& m) {
  // The sets are copied within MAXPYSET sets, MAXPYCRV curves and MAXPYPT points. NPYSET gets the
  // clamped count, so every later loop over the sets stays inside the tables.
  m.NPYSET = copy_curve_sets(m.NSETPY, MAXPYSET, MAXPYCRV, MAXPYPT, m.NCRVI, m.PYDEPI, m.NPTI, m.PYYI, m.PYPI,
                             m.NCRVPY, m.PYDEP, m.NPTPY, m.PYY, m.PYP);
  mark_rising_user_curves(m);
  TextFile& E = m.ECHO;
  E.nl().nl().nl().X(5).A("* TABLE G *   INPUT P-Y CURVES").nl();
  E.nl().X(7).A("NUM OF SETS :").I(m.NPYSET, 3).nl();
  for (int j = 1; j <= m.NPYSET; ++j) {
    E.nl().nl().X(7).A("SET").I(j, 3).X(10).A("NUM OF CURVES").I(m.NCRVPY(j), 3).nl();
    E.nl();
    for (int c = 1; c <= m.NCRVPY(j); ++c) {
      E.nl().X(8).A("CURVE").I(c, 8).X(6).A("DISTANCE FROM ORIGIN (X-COORD.)").X(3);
      WRTREAL(E, 10, 5, TOFT(m, m.PYDEP(j, c)));
      E.A(m.UDEP3.view());
      ENDLINE(E);
      ENDLINE(E);
      E.X(12).A("POINT").X(13).A("P").A(m.UFOR4.view()).X(17).A("Y").A(m.ULEN3.view()).nl();
      for (int k = 1; k <= m.NPTPY(j, c); ++k) {
        E.X(10).I(k, 5).X(11);
        WRTREAL(E, 12, 5, m.PYP(j, c, k));
        E.X(9);
        WRTREAL(E, 12, 5, m.PYY(j, c, k));
        ENDLINE(E);
      }
    }
    // Each set's warning follows that set's own curve tables.
    off_origin_warning(m, j);
  }
}

// One curve block of Tables H and I: x and y columns of n points.
template <class Tab>
void curve_block(Model& m, int i, int n, const Tab& X, const Tab& Y, bool torsion) {
  TextFile& E = m.ECHO;
  E.nl().X(8).A("CURVE").I(i, 3).X(10).A("NUM OF POINTS").I(n, 3).nl().nl();
  if (torsion) {
    E.X(9).A("ROT. ANGLE,").A("Rad.").X(5).A("TORS.MOMEN,").A(m.UFOR3.view());
    E.A(m.UDASH.view()).A(m.ULEN2.view()).nl();
  } else {
    E.X(7).A("DISPLACEMENT,").A(m.ULEN3.view()).X(7).A("AXIAL LOAD,").A(m.UFOR3.view()).nl();
  }
  for (int k = 1; k <= n; ++k) {
    E.X(10);
    WRTREAL(E, 12, 5, X(i, k));
    E.X(9);
    WRTREAL(E, 12, 5, Y(i, k));
    ENDLINE(E);
  }
}

// The generated curves on the plot output: force column first, then the movement.
template <class Cnt, class Tab>
void plot_curves(Model& m, const char* title, int ncurve, const Cnt& npt, const Tab& F,
                 const Tab& U) {
  TextFile& P = m.PLOTOUT;
  P.X(5).A(title).nl();
  P.X(5).I(ncurve, 5).nl();
  for (int i = 1; i <= ncurve; ++i) {
    // The curve number is written twice and then its count of points. Each point is written at
    // width 15 with 8 decimals, against 12 and 5 on the echo.
    P.X(5).I(i, 5).nl().X(5).I(i, 5).nl().X(5).I(npt(i), 5).nl();
    for (int k = 1; k <= npt(i); ++k) {
      P.X(10).I(k, 5).X(11);
      WRTREAL(P, 15, 8, F(i, k));
      P.X(9);
      WRTREAL(P, 15, 8, U(i, k));
      ENDLINE(P);
    }
  }
}

// Stores a branch of n points into the mirrored curve of row i of (F, U): the pull-out
// branch reversed and negated at points 1..n, the bearing branch at n+2..2n+1.
template <class Tab>
void mirror(Tab& F, Tab& U, int i, int branch, int n, const CurveArr& f, const CurveArr& u) {
  // Example with n = 9: branch 1 writes points 1..9 as the negated branch in reverse, so F(i,1) =
  // -f(9) and F(i,9) = -f(1). Branch 2 writes f(1..9) into points 11..19. Point 10 (n+1) is left
  // for the caller to set.
  for (int k = 1; k <= n; ++k) {
    if (branch == 1) {
      F(i, k) = -f(n + 1 - k);
      U(i, k) = -u(n + 1 - k);
    } else {
      F(i, n + 1 + k) = f(k);
      U(i, n + 1 + k) = u(k);
    }
  }
}

bool some_row_generated(const Model& m, bool torsion) {
  // True when any row holds curve number 0, which is the mark of a row that uses a generated
  // curve.
  for (int g = 1; g <= m.NROW; ++g)
    if ((torsion ? m.TRNO(g) : m.LSNO(g)) == 0) return true;
  return false;
}

// Turns the rows' curve number 0 into references to their generated curves; refuses a
// list row or a generated-curve number outside the model.
bool link_rows(Model& m, bool torsion, int ncurve, int& status) {
  // First pass: every list entry must name a row in 1..NROW. The first bad entry is refused before
  // any row's number is changed.
  for (int i = 1; i <= ncurve; ++i) {
    const int g = torsion ? m.TRROW(i) : m.LSROW(i);
    if (g < 1 || g > m.NROW) {
      refuse_input(m, status, std::string(torsion ? "TORQUE-ROTATION" : "LOAD-SETTLEMENT") +
                                  " CURVE " + std::to_string(i) + " NAMES PILE ROW " +
                                  std::to_string(g) + ", NOT IN THE MODEL");
      return false;
    }
  }
  // Second pass: only rows still holding 0 are linked. The stored number is the negated list
  // position, so a generated curve is set apart from a positive number. A refused row leaves the
  // rows before it already linked.
  for (int g = 1; g <= m.NROW; ++g) {
    int& no = torsion ? m.TRNO(g) : m.LSNO(g);
    if (no != 0) continue;
    const int gen = torsion ? m.TRGNO(g) : m.LSGNO(g);
    if (gen < 1 || gen > ncurve) {
      refuse_input(m, status, "PILE ROW " + std::to_string(g) + " REFERS TO GENERATED CURVE " +
                                  std::to_string(gen) + ", NOT IN THE LIST OF " +
                                  std::to_string(ncurve));
      return false;
    }
    no = -gen;
  }
  return true;
}

void table_h(Model& m, int& status) {
  TextFile& E = m.ECHO;
  E.nl().nl().nl().X(5).A("* TABLE H *   AXIAL LOAD VS DISPLACEMENT ").nl();
  // User load-settlement curves are copied and echoed only when IUSRLS is 1, within MAXUCRV curves
  // of MAXUPT points.
  if (m.IUSRLS == 1) {
    m.NLSU = copy_user_curves(m.NLSI, MAXUCRV, MAXUPT, m.NPTLSI, m.LSDI, m.LSLI, m.NPTLSU, m.LSDU, m.LSLU);
    E.nl().X(5).A("USER DEFINED").A(" AXIAL LOAD-DISPLACEMENT CURVES").nl();
    E.nl().X(7).A("NUM OF CURVES").I(m.NLSU, 3).nl();
    for (int i = 1; i <= m.NLSU; ++i) curve_block(m, i, m.NPTLSU(i), m.LSDU, m.LSLU, false);
  }
  // Generated curves are built only when the model has soil layers and at least one row asks for
  // one.
  if (m.NLAYER < 1 || !some_row_generated(m, false)) return;
  m.NLSG = std::clamp(m.NLSGEN, 0, MAXROW);
  for (int i = 1; i <= m.NLSG; ++i) m.LSROW(i) = m.LSGEN(i);
  if (!link_rows(m, false, m.NLSG, status)) return;
  m.NPTLS = 19;
  CurveArr load{}, move{};
  // One reach result per generated curve, indexed i-1.
  std::vector<LSREACHR> reach(std::size_t(std::max(m.NLSG, 0)));
  for (int i = 1; i <= m.NLSG; ++i) {
    const int g = m.LSROW(i), t = m.PTYPE(g);
    m.LSV1(i, 10) = m.LSV2(i, 10) = m.LSV3(i, 10) = m.LSV4(i, 10) = 0.0;
    int n = 0;
    // Branch 1 is stored as the negated, reversed half and branch 2 as the upper half (see
    // mirror). The point count 2n+1 is set from the n of the branch just built.
    for (int b = 1; b <= 2; ++b) {
      LSCURVE(m, t, b, i, g, status, n, load, move);
      // A failed curve ends table H at once, so no generated curve is echoed or plotted. ECHOGHI
      // then skips table I.
      if (status != 0) return;
      m.NPTLSG(i) = 2 * n + 1;
      mirror(m.LSLG, m.LSDG, i, b, n, load, move);
    }
    // The middle point n+1 is the origin, and it joins the two mirrored branches.
    m.LSLG(i, n + 1) = 0.0;
    m.LSDG(i, n + 1) = 0.0;
    // Rows of one property at one level have one curve, and one answer.
    int same = 0;
    // Looks for an earlier curve whose row matches this row's property, head depth, free length
    // and batter exactly. The first match found is used.
    for (int j = 1; j < i && same == 0; ++j) {
      const int h = m.LSROW(j);
      if (m.PTYPE(h) == t && m.HEADDEP(h) == m.HEADDEP(g) && m.FREELEN(h) == m.FREELEN(g) &&
          m.BATTER(h) == m.BATTER(g))
        same = j;
    }
    // A matching curve's reach result is copied rather than computed again by LSREACH.
    if (same > 0) reach[std::size_t(i - 1)] = reach[std::size_t(same - 1)];
    else LSREACH(m, g, t, reach[std::size_t(i - 1)]);
  }
  E.nl().X(5).A("AXIAL LOAD-DISPLACEMENT CURVES").A(" GENERATED INTERNALLY ").nl();
  E.nl().X(7).A("NUM OF CURVES").I(m.NLSG, 3).nl();
  for (int i = 1; i <= m.NLSG; ++i) {
    curve_block(m, i, m.NPTLSG(i), m.LSDG, m.LSLG, false);
    // Each curve's reach warning follows its printed block.
    LSREACHWARN(m, i, m.LSROW(i), reach[std::size_t(i - 1)]);
  }
  // On the plot the load column comes first, then the displacement.
  plot_curves(m, "* AXIAL LOAD-DISPLACEMENT CURVES *", m.NLSG, m.NPTLSG, m.LSLG, m.LSDG);
}

void table_i(Model& m, int& status) {
  TextFile& E = m.ECHO;
  E.nl().nl().nl().X(5).A("* TABLE I *   TORS. MOM. VS ANGLE ROT. ").nl();
  if (m.ITRUSER == 1) {
    m.NTRU = copy_user_curves(m.NTRI, MAXUCRV, MAXUPT, m.NPTTRI, m.TRRI, m.TRTI, m.NPTTRU, m.TRRU, m.TRTU);
    E.nl().X(5).A("USER DEFINED TORQUE-ROTATION CURVE").nl();
    E.nl().X(7).A("NUM OF CURVES").I(m.NTRU, 3).nl();
    for (int i = 1; i <= m.NTRU; ++i) curve_block(m, i, m.NPTTRU(i), m.TRRU, m.TRTU, true);
  }
  // The same gates as table H: soil layers and at least one row that asks for a generated curve.
  if (m.NLAYER < 1 || !some_row_generated(m, true)) return;
  m.NTRG = std::clamp(m.NTRGEN, 0, MAXROW);
  for (int i = 1; i <= m.NTRG; ++i) m.TRROW(i) = m.TRGEN(i);
  if (!link_rows(m, true, m.NTRG, status)) return;
  CurveArr torque{}, rot{};
  for (int i = 1; i <= m.NTRG; ++i) {
    const int g = m.TRROW(i), t = m.PTYPE(g);
    int n = 0;
    for (int b = 1; b <= 2; ++b) {
      m.RUNLOG.flush();
      TRCURVE(m, t, b, i, g, status, n, torque, rot);
      if (status != 0) return;
      m.NPTTRG(i) = 2 * n + 1;
      mirror(m.TRTG, m.TRRG, i, b, n, torque, rot);
    }
    // As in table H, point n+1 is the origin between the two branches.
    m.TRTG(i, n + 1) = 0.0;
    m.TRRG(i, n + 1) = 0.0;
  }
  E.nl().X(5).A("TORQUE-ROTATION CURVES").A(" GENERATED INTERNALLY ").nl();
  E.nl().X(7).A("NUM OF CURVES").I(m.NTRG, 3).nl();
  for (int i = 1; i <= m.NTRG; ++i) curve_block(m, i, m.NPTTRG(i), m.TRRG, m.TRTG, true);
  plot_curves(m, "* TORQUE-ROTATION CURVES *", m.NTRG, m.NPTTRG, m.TRTG, m.TRRG);
}

}  // namespace

void ECHOGHI(Model& m, int& status) {
  if (m.IPYUSER == 1) table_g(m);
  table_h(m, status);
  if (status != 0) return;
  // Torque-rotation curves belong to 3-D models only.
  if (m.NDIM == 3) table_i(m, status);
}

}  // namespace torva
