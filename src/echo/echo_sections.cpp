// The cross-section echo of Table E: one block per cross section of the input, with the
// material and reinforcement data of a nonlinear section or the geometry and moduli of an
// elastic one (top and bottom values for a tapered section), and a warning where a section's
// area or moment of inertia cannot belong to its size (a unit slipped).
#include <algorithm>
#include <string>
#include <vector>

#include "echo/echo.h"
#include "input/freeread.h"
#include "input/units.h"
#include "io/writers.h"
#include "model/messages.h"

namespace torva {

namespace {

// Selects how item converts a value and which unit label follows it.
enum Kind { LENGTH, AREA, STRESS, FORCE };

// Elastic geometry items by shape: (name, SPROPI column of the top value).
struct Geo { const char* name; int col; };
// Each col is the SPROPI column of the top value. elastic_tapered reads the bottom value 18
// columns further on.
constexpr Geo general[] = {{"EQUIVALENT DIAMETER", 1}};
constexpr Geo circular[] = {{"EXTERNAL DIAMETER", 1}, {"INTERNAL DIAMETER", 2}};
constexpr Geo rectangular[] = {{"EQUIVALENT DIAMETER", 1}, {"EXTERNAL WIDTH", 3},
                               {"EXTERNAL DEPTH", 4},      {"INTERNAL WIDTH", 5},
                               {"INTERNAL DEPTH", 6}};
constexpr Geo flanged_shape[] = {{"EQUIVALENT DIAMETER", 1}, {"EXTERNAL WIDTH", 3},
                                 {"EXTERNAL DEPTH", 4},      {"FLANGE THICKNESS", 7},
                                 {"WEB THICKNESS", 8}};

// Writes the echo block of one cross section k_ into ECHO. ECHOSECTIONS builds one of these per
// section and calls print once.
class SectionEcho {
 public:
  SectionEcho(Model& m, int k) : m_(m), f_(m.ECHO), k_(k) {}

  // The name is cut or padded to 32 columns. INONLIN then chooses the nonlinear block; otherwise
  // ITAPERI > 0 chooses the two-column tapered layout.
  void print() {
    f_.nl().X(5).A(" CROSS SECTION       : ").I(k_, 5).nl();
    f_.X(5).A(" SECTION NAME        : ").A(m_.SNAME(k_).view().substr(0, 32), 32).nl();
    if (m_.INONLIN(k_) != 0) {
      f_.nl().X(5).A(" TYPE                : ").A(" NONLINEAR").nl();
      nonlinear();
    } else {
      f_.nl().X(5).A(" TYPE                : ").A(" ELASTIC").nl();
      if (m_.ITAPERI(k_) > 0)
        elastic_tapered();
      else
        elastic();
    }
  }

 private:
  Model& m_;
  TextFile& f_;
  int k_;

  double nl(int c) const { return m_.NLVAL(k_, c); }
  double sp(int c) const { return m_.SPROPI(k_, c); }
  int ni(int c) const { return m_.NLINT(k_, c); }

  void type_line(std::string_view text) { f_.X(5).A(" CROSS SECTION TYPE  :").A(text).nl(); }
  // Pads or cuts each label to 20 characters so the values line up. For example, "ES STEEL" (8
  // characters) gets 12 blanks.
  void name(std::string_view n) {
    std::string s(n);
    s.resize(20, ' ');
    f_.X(5).A(" ").A(s).A(" : ");
  }
  void stress_label() {
    f_.A(m_.UFOR3.view(), 3).A(m_.USLASH.view(), 1).A(m_.ULEN2.view(), 2);
    f_.A(m_.UPOW.view(), 2).A(m_.USQ.view(), 1);
  }
  // Lengths and areas are converted by TOMM and TOMM2 and labelled with USML2. Stresses and forces
  // are printed as stored.
  void item(std::string_view n, Kind kind, double v) {
    name(n);
    switch (kind) {
      case LENGTH:
        WRTREAL(f_, 13, 5, TOMM(m_, v));
        f_.A(" ").A(m_.USML2.view(), 2).nl();
        break;
      case AREA:
        WRTREAL(f_, 13, 5, TOMM2(m_, v));
        f_.A(" ").A(m_.USML2.view(), 2).A(m_.UPOW.view(), 2).A(m_.USQ.view(), 1).nl();
        break;
      case STRESS:
        WRTREAL(f_, 13, 5, v);
        f_.A(" ");
        stress_label();
        f_.nl();
        break;
      case FORCE:
        WRTREAL(f_, 13, 5, v);
        f_.A(" ").A(m_.UFOR3.view(), 3).nl();
        break;
    }
  }
  void count(std::string_view n, int v) {
    name(n);
    WRTINT(f_, 13, v);
    ENDLINE(f_);
  }

  void steel_strengths() {
    item("ES STEEL", STRESS, nl(13));
    item("FY STEEL", STRESS, nl(14));
  }
  // Only type 8 passes true. Width and depth come from NLVAL 1 and 2, the flange from 7 and the
  // web from 6.
  void flanged(bool equivalent_from_props) {
    if (equivalent_from_props) item("EQUIVALENT DIAMETER", LENGTH, sp(1));
    item("EXTERNAL WIDTH", LENGTH, nl(1));
    item("EXTERNAL DEPTH", LENGTH, nl(2));
    item("FLANGE THICKNESS", LENGTH, nl(7));
    item("WEB THICKNESS", LENGTH, nl(6));
  }
  void pipe() {
    item("DIAMETER STEEL", LENGTH, nl(10));
    item("THICKNESS STEEL", LENGTH, nl(11));
  }
  void aisc_name() {
    f_.nl().X(5).A(" AISC SECTION NAME   : ").A(m_.SNAME3(k_).view().substr(0, 32), 32).nl();
  }
  // Pipe shapes have codes above 11.
  void aisc_steel() {
    // A shape code in NLINT column 4 above 11 prints pipe data; any other code prints flanged data
    // without the equivalent diameter.
    if (ni(4) > 11)
      pipe();
    else
      flanged(false);
  }
  // Only type 3 passes true. The casing is printed only when both its diameter and its thickness
  // are positive.
  void concrete(bool casing_and_steel) {
    item("CONCRETE FC", STRESS, nl(12));
    if (casing_and_steel) {
      if (nl(8) > 0.0 && nl(9) > 0.0) {
        item("DIAMETER CASING", LENGTH, nl(8));
        item("THICKNESS CASING", LENGTH, nl(9));
        item("ES CASING", STRESS, nl(13));
        item("FY CASING", STRESS, nl(14));
      }
      // NLINT column 2 picks the steel section: 1 pipe, 2 flanged, 3 AISC. Any positive value
      // prints the steel strengths, so a value above 3 prints the strengths alone.
      const int opt = ni(2);
      if (opt == 1) pipe();
      if (opt == 2) flanged(false);
      if (opt == 3) {
        aisc_name();
        aisc_steel();
      }
      if (opt > 0) steel_strengths();
    }
    // Reinforcement lines appear only when at least one rebar is given.
    if (ni(10) >= 1) {
      count("NUMBER REBARS", ni(10));
      item("DIAMETER REINF.", LENGTH, nl(18));
      item("AREA REINFORCEMENT", AREA, nl(17));
      item("ES REINFORCEMENT", STRESS, nl(20));
      item("FY REINFORCEMENT", STRESS, nl(21));
    }
    item("EQ. YOUNG MODULUS", STRESS, sp(17));
  }
  void prestressed() {
    item("CONCRETE FC", STRESS, nl(12));
    // Strand lines appear only when at least one strand is given.
    if (ni(22) >= 1) {
      count("NUMBER STRANDS", ni(22));
      item("DIAMETER STRAND", LENGTH, nl(26));
      item("AREA STRAND", AREA, nl(27));
      item("FU STRAND", STRESS, nl(29));
      item("INITIAL PRESS. FORCE", FORCE, nl(30));
    }
    item("EQ. YOUNG MODULUS", STRESS, sp(17));
  }

  void nonlinear() {
    // NLINT column 1 holds the nonlinear type. A code outside 1..10 prints only the UNKNOWN TYPE
    // line.
    switch (ni(1)) {
      case 1:
        type_line(" RECTANGULAR CONCRETE PILE  ");
        item("EQUIVALENT DIAMETER", LENGTH, sp(1));
        item("EXTERNAL WIDTH", LENGTH, nl(1));
        item("EXTERNAL DEPTH", LENGTH, nl(2));
        concrete(false);
        break;
      case 2:
        type_line(" ROUND CONCRETE SHAFT       ");
        item("EXTERNAL DIAMETER", LENGTH, nl(3));
        concrete(false);
        break;
      case 3:
        type_line(" ROUND CONC. SHAFT, CASING (AND STEEL SECTION)");
        item("CONCRETE DIAMETER", LENGTH, nl(3));
        concrete(true);
        break;
      case 4:
        type_line(" ROUND PRESTRESSED PILE     ");
        item("EXTERNAL DIAMETER", LENGTH, nl(3));
        item("VOID DIAMETER", LENGTH, nl(4));
        prestressed();
        break;
      case 5:
        type_line(" SQUARE PRESTRESSED PILE    ");
        item("EQUIVALENT DIAMETER", LENGTH, sp(1));
        item("EXTERNAL WIDTH", LENGTH, nl(1));
        item("CORNER CHAMFER", LENGTH, nl(5));
        item("VOID DIAMETER", LENGTH, nl(4));
        prestressed();
        break;
      case 6:
        type_line(" OCTOGONAL PRESTRESSED PILE ");
        item("EQUIVALENT DIAMETER", LENGTH, sp(1));
        item("EXTERNAL WIDTH", LENGTH, nl(1));
        item("VOID DIAMETER", LENGTH, nl(4));
        prestressed();
        break;
      case 7:
        type_line(" STEEL PIPE PILE            ");
        pipe();
        steel_strengths();
        break;
      case 8:
        type_line(ni(3) != 0 ? " STEEL H SECTION PILE       " : " STEEL I SECTION PILE       ");
        flanged(true);
        steel_strengths();
        break;
      case 9:
        type_line(" STEEL AISC SECTION PILE    ");
        aisc_name();
        // The equivalent diameter is shown only when NLINT column 30 is zero.
        if (ni(30) == 0) item("EQUIVALENT DIAMETER", LENGTH, sp(1));
        aisc_steel();
        steel_strengths();
        break;
      case 10:
        type_line(" USER DEFINED EI            ");
        item("EQUIVALENT DIAMETER", LENGTH, sp(1));
        // The modulus matters only while bending is elastic: without a z-plane set.
        if (ni(28) == 0) item("YOUNG MODULUS", STRESS, sp(17));
        break;
      default:
        type_line(" UNKNOWN TYPE");
        break;
    }
  }


  // ISHAPEI picks the geometry list. For shape 5, IAISCFAM picks the AISC family label.
  void elastic() {
    const int shape = m_.ISHAPEI(k_);
    auto items = [&](const Geo* g, int n) {
      for (int i = 0; i < n; ++i) item(g[i].name, LENGTH, sp(g[i].col));
    };
    switch (shape) {
      case 0: type_line(" GENERAL SECTION  "); items(general, 1); break;
      case 1: type_line(" CIRCULAR PIPE    "); items(circular, 2); break;
      case 2: type_line(" RECTANGULAR PIPE "); items(rectangular, 5); break;
      case 3: type_line(" I SECTION        "); items(flanged_shape, 5); break;
      case 4: type_line(" H SECTION        "); items(flanged_shape, 5); break;
      case 5: {
        const int fam = m_.IAISCFAM(k_);
        type_line(fam == 0    ? " AISC SECTION (W) "
                  : fam == 1  ? " AISC SECTION (M) "
                  : fam == 2  ? " AISC SECTION (S) "
                  : fam == 3  ? " AISC SECTION (HP)"
                  : fam == 11 ? " AISC SECTION (HSS) "
                  : fam == 12 ? " AISC SECTION (PIPE)"
                              : " AISC SECTION       ");
        f_.nl().X(5).A(" AISC SECTION NAME   : ").A(m_.SNAME2(k_).view().substr(0, 32), 32).nl();
        // IEXTDIA chooses whether SPROPI column 1 is labelled an external or an equivalent
        // diameter.
        item(m_.IEXTDIA(k_) != 0 ? "EXTERNAL DIAMETER" : "EQUIVALENT DIAMETER", LENGTH, sp(1));
        // Families 12 and above print the internal diameter and the thickness from SPROPI 37.
        // Lower families print width, depth, flange and web.
        if (fam >= 12) {
          item("INTERNAL DIAMETER", LENGTH, sp(2));
          item("THICKNESS", LENGTH, sp(37));
        } else {
          items(flanged_shape + 1, 4);
        }
        break;
      }
      // An unknown shape prints no geometry, but the moduli below still follow.
      default: break;
    }
    item("YOUNG MODULUS", STRESS, sp(17));
    // The shear modulus is printed in 3-D for every shape except the general one.
    if (m_.NDIM == 3 && shape != 0) item("SHEAR MODULUS", STRESS, sp(9));
  }

  // Prints a top and a bottom value side by side. Stresses are shown unconverted with their label;
  // lengths are converted by TOMM.
  void two(std::string_view n, double top, double bottom, bool stress) {
    name(n);
    if (stress) {
      WRTREAL(f_, 13, 5, top);
      WRTBLANK(f_, 1);
      stress_label();
      WRTREAL(f_, 13, 5, bottom);
      f_.A(" ");
      stress_label();
    } else {
      WRTREAL(f_, 13, 5, TOMM(m_, top));
      WRTBLANK(f_, 1);
      WRTA2(f_, m_.USML2.view());
      WRTBLANK(f_, 7);
      WRTREAL(f_, 13, 5, TOMM(m_, bottom));
      f_.A(" ").A(m_.USML2.view(), 2);
    }
    f_.nl();
  }

  void elastic_tapered() {
    const int shape = m_.ISHAPEI(k_);
    static const char* texts[] = {" GENERAL SECTION  ", " CIRCULAR PIPE    ",
                                  " RECTANGULAR PIPE ", " I SECTION        "};
    // Any shape code outside 0..3 is labelled H SECTION and uses the flanged list.
    type_line(shape >= 0 && shape <= 3 ? texts[shape] : " H SECTION        ");
    f_.X(5).A(" TAPERED SECTION       ").A("         TOP                  BOTTOM").nl();
    const Geo* g = shape == 0 ? general : shape == 1 ? circular : shape == 2 ? rectangular
                                                                            : flanged_shape;
    const int n = shape == 0 ? 1 : shape == 1 ? 2 : 5;
    // The bottom value sits 18 columns after the top one. For example, the external diameter is at
    // column 1 on top and column 19 at the bottom.
    for (int i = 0; i < n; ++i) two(g[i].name, sp(g[i].col), sp(g[i].col + 18), false);
    // Young's modulus is at columns 17 and 35, and the shear modulus at 9 and 27.
    two("YOUNG MODULUS", sp(17), sp(35), true);
    if (m_.NDIM == 3 && shape != 0) two("SHEAR MODULUS", sp(9), sp(27), true);
  }
};

// The size of cross section k, top (b = 0) or bottom (b = 18): its diameter, or, for a
// section given by an external width and depth, the largest of the three.
double section_size(const Model& m, int k, int b) {
  // The diameter is SPROPI column b + 1: column 1 on top, column 19 at the bottom.
  double size = m.SPROPI(k, b + 1);
  // Elastic shapes 2..5 also take their external width and depth (columns 3 and 4, or 21 and 22).
  if (m.INONLIN(k) == 0 && m.ISHAPEI(k) >= 2 && m.ISHAPEI(k) <= 5)
    size = std::max({size, m.SPROPI(k, b + 3), m.SPROPI(k, b + 4)});
  const int type = m.NLINT(k, 1);
  // These NLVAL widths are the same for both ends. Only elastic sections are checked at b = 18, so
  // this branch only ever runs for the top.
  if (m.INONLIN(k) != 0 && (type == 1 || type == 5 || type == 6 || type == 8 || type == 9))
    size = std::max({size, m.NLVAL(k, 1), m.NLVAL(k, 2)});
  return size;
}

// A unit slipped in a cross section: no section fits an area above the square of its size
// D, nor a moment of inertia above D^4 / 12 (a square of side D holds the most); a value
// within 1 % of the bound is one rounded as written (a solid square pile's). A shaft of
// 1.2 m written 1.2 in an SI file (mm expected), its area and inertias in mm2 and mm4, ran
// with the p-y curves of a pile 1.2 mm wide and ended at 21.88 % of its load with no word
// on the section. The warning names the section and the units the file gives each value in.
constexpr double kRounding = 1.01;

void warn_section_units(Model& m, int k) {
  // The bottom end is checked only for a tapered elastic section.
  const bool tapered = m.INONLIN(k) == 0 && m.ITAPERI(k) > 0;
  const std::string mm = unit_text(m.USML2.view());
  // Formats a value converted to the file's small length unit, with "2" or "4" appended for an
  // area or an inertia.
  const auto val = [&](double v, int power) {
    return real_text(power == 1 ? TOMM(m, v) : power == 2 ? TOMM2(m, v) : TOMM4(m, v)) + " " + mm +
           (power == 1 ? "" : std::to_string(power));
  };
  std::vector<std::string> lines;
  for (int b : {0, 18}) {
    if (b > 0 && !tapered) break;
    const double D = section_size(m, k, b);
    if (!(D > 0.0)) continue;  // the diameter of the section below, or refused
    const std::string at = b > 0 ? " AT THE BOTTOM" : "";
    const double A = m.SPROPI(k, b + 10);
    // For D = 1.2, D² = 1.44 and the limit is 1.4544. An area of 1.13 for a round shaft passes.
    if (A > kRounding * D * D)
      lines.push_back("     AREA" + at + " " + val(A, 2) + " IS ABOVE D^2 = " + val(D * D, 2) + " (D = " + val(D, 1) +
                      ", " + (D == m.SPROPI(k, b + 1) ? "ITS DIAMETER" : "ITS LARGEST DIMENSION") + ")");
    for (int c : {11, 12}) {
      if (c == 12 && m.NDIM != 3) continue;  // a 2-D model bends about z only
      const double I = m.SPROPI(k, b + c);
      // For D = 1.2, D^4/12 = 0.1728 and the limit is 0.174528.
      if (I > kRounding * D * D * D * D / 12.0)
        lines.push_back(std::string("     MOMENT OF INERTIA ") + (c == 11 ? "IZ" : "IY") + at + " " + val(I, 4) +
                        " IS ABOVE D^4/12 = " + val(D * D * D * D / 12.0, 4));
    }
  }
  // A section with no values over their bounds gets no warning.
  if (lines.empty()) return;
  std::string name(m.SNAME(k).view());
  while (!name.empty() && name.back() == ' ') name.pop_back();
  // IUNITS 2 reads as SI and 1 as US customary. Any other value gets the general wording.
  const std::string system = m.IUNITS == 2 ? "SI UNITS" : m.IUNITS == 1 ? "US CUSTOMARY UNITS" : "THE UNITS OF THE FILE";
  // Unlike the moment-curvature warnings, this one also goes into the echo, where it follows the
  // section's block.
  const unsigned to = TO_ECHO | TO_REPORT | TO_RUNLOG;
  emit(m, to, "");
  emit(m, to, "                             **** WARNING ****");
  emit(m, to, "     CROSS SECTION " + std::to_string(k) + " (" + name + "): NO SECTION OF ITS SIZE HAS ITS AREA OR ITS");
  emit(m, to, "     MOMENT OF INERTIA:");
  for (const std::string& l : lines) emit(m, to, l);
  emit(m, to, "     CHECK THE UNITS: THE FILE GIVES THE DIAMETER AND THE DIMENSIONS IN " + mm + ", THE AREA IN " + mm +
                  "2 AND THE MOMENTS OF INERTIA IN " + mm + "4 (" + system + ")");
}

}  // namespace

// Each section's unit warning is written right after its own block, before the next section.
void ECHOSECTIONS(Model& m) {
  m.ECHO.nl().X(5).A("* PILE CROSS SECTIONS *").nl();
  for (int k = 1; k <= m.NSECIN; ++k) {
    SectionEcho(m, k).print();
    warn_section_units(m, k);
  }
}

}  // namespace torva
