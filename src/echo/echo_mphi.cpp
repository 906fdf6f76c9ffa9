// Moment-curvature sets of the nonlinear sections: their echo and their storage for the piles.
#include "echo/echo_mphi.h"

#include <algorithm>
#include <string>

#include "echo/curvecopy.h"
#include "input/inputcheck.h"
#include "input/units.h"
#include "io/plaintext.h"
#include "io/writers.h"
#include "model/messages.h"

namespace torva {

namespace {

// Copies the curves of one entry of the section curves into set s.
bool copy_set(Model& m, int s, const MPHIGEN& src, int i, int& status) {
  // A set number outside 1..MAXMPSET, or an entry with more curves than a set can hold, is refused
  // before anything is written. Set s is left as it was, and ECHOMPHI stops on the false return.
  if (s < 1 || s > MAXMPSET || src.NCRVG(i) > MAXMPCRV) {
    refuse_input(m, status, "MOMENT-CURVATURE SET " + std::to_string(s) +
                                " IS BEYOND THE TABLE OF " + std::to_string(MAXMPSET) + " SETS");
    return false;
  }
  // A negative curve count is stored as 0, so the loop below copies nothing. For example, NCRVG =
  // -1 gives NCRVMP(s) = 0.
  m.NCRVMP(s) = std::max(0, src.NCRVG(i));
  for (int c = 1; c <= m.NCRVMP(s); ++c) {
    m.AXLMP(s, c) = src.AXLG(i, c);
    const int np = src.NPTG(i, c);
    // The point count is checked curve by curve, so a refusal here leaves NCRVMP(s) and the curves
    // before this one already written into set s.
    if (np > MAXMPPT) {
      refuse_input(m, status,
                   "MOMENT-CURVATURE CURVE WITH MORE THAN " + std::to_string(MAXMPPT) + " POINTS");
      return false;
    }
    // As with the curves, a negative point count becomes 0 and the curve is left without points.
    m.NPTMP(s, c) = std::max(0, np);
    for (int p = 1; p <= m.NPTMP(s, c); ++p) {
      m.MOMMP(s, c, p) = src.MOMG(i, c, p);
      m.PHIMP(s, c, p) = src.PHIG(i, c, p);
    }
  }
  return true;
}

// A nonlinear section whose set (or, in 3-D, one of its two sets) received no curves
// bends with its elastic stiffness: the run goes on, with a warning that says so.
void warn_sections_without_curves(Model& m) {
  // Without moment-curvature stiffness in the run, no section can lack curves, so nothing is
  // reported.
  if (m.NMPHI < 1) return;  // no moment-curvature stiffness in this run
  // Only a set number within the table counts as empty. A number such as 0, which names no set,
  // never raises the warning.
  auto empty = [&](int s) { return s >= 1 && s <= MAXMPSET && m.NCRVMP(s) <= 0; };
  for (int k = 1; k <= m.NSECIN; ++k) {
    if (!takes_generated_mphi(m, k)) continue;
    // A 2-D model checks only the set in NLINT column 28. A 3-D model also checks column 29.
    const bool first = empty(m.NLINT(k, 28)), second = m.NDIM == 3 && empty(m.NLINT(k, 29));
    if (!first && !second) continue;
    const std::string name(m.SNAME(k).trimmed());
    std::string what = "NO MOMENT-CURVATURE CURVES ARE GIVEN";
    // When only one of the two 3-D sets is empty, the message names that axis: column 28 is EIz
    // and column 29 is EIy. When both are empty, or in 2-D, the message stays general.
    if (m.NDIM == 3 && !(first && second)) what += first ? " FOR EIz" : " FOR EIy";
    const unsigned to = TO_REPORT | TO_RUNLOG;
    emit(m, to, "");
    emit(m, to, "                             **** WARNING ****");
    // The section name appears in parentheses only when it is non-blank after trimming.
    emit(m, to, "     NONLINEAR CROSS SECTION " + std::to_string(k) +
                    (name.empty() ? "" : " (" + name + ")") + ":");
    emit(m, to, "     " + what + "; ITS ELASTIC BENDING STIFFNESS IS USED");
  }
}

// Prints sets 1..NMPUSR from the model's set arrays, so it must run after copy_curve_sets has
// filled them. Each curve shows its axial load and then a table of its points.
void print_user_sets(Model& m) {
  TextFile& E = m.ECHO;
  E.nl().nl().X(5).A("  USER DEFINED MOMENT CURVATURE").nl();
  E.nl().X(7).A("NUM OF SETS :").I(m.NMPUSR, 3).nl();
  for (int s = 1; s <= m.NMPUSR; ++s) {
    E.nl().nl().X(7).A("CURVE SET").I(s, 3).X(10).A("NUM OF CURVES").I(m.NCRVMP(s), 3).nl();
    E.nl();
    for (int c = 1; c <= m.NCRVMP(s); ++c) {
      E.nl().X(8).A("CURVE").I(c, 3).X(6).A("        AXIAL LOAD ").X(3);
      E.E(m.AXLMP(s, c), 10, 3).A(m.UFOR4.view()).nl().nl();
      E.X(12).A("POINT").X(14).A("MOMENT").X(13).A("CURVATURE").nl();
      // A units line under the headers: force-length for the moment and radian per length for the
      // curvature.
      E.X(12).A("     ").X(13).A(m.UFOR4.view()).A("-").A(m.ULEN2.view()).X(13);
      E.A("RADIAN/").A(m.ULEN2.view()).nl();
      for (int p = 1; p <= m.NPTMP(s, c); ++p) {
        E.X(10).I(p, 5).X(11);
        WRTREAL(E, 12, 5, m.MOMMP(s, c, p));
        E.X(9);
        WRTREAL(E, 12, 5, m.PHIMP(s, c, p));
        ENDLINE(E);
      }
    }
  }
}

}  // namespace

// Writes the nonlinear-section table only when at least one section has INONLIN set. Elastic
// sections get no line in it.
void ECHONLSECT(Model& m) {
  bool any = false;
  for (int k = 1; k <= m.NSECIN; ++k) any = any || m.INONLIN(k) != 0;
  if (!any) return;
  TextFile& E = m.ECHO;
  E.nl().X(5).A("         NONLINEAR SECTIONS       ").nl();
  const auto l2 = m.USML2.view(), pw = m.UPOW.view();
  // The 3-D layout has two inertia columns, two set-index columns and a GJ column. The 2-D layout
  // has one inertia column and one index column.
  if (m.NDIM == 3) {
    E.nl().X(2).A("  SECT").X(4).A("DIAM,").A(l2).X(2).A("AREA,").A(l2).A(pw).A(m.USQ.view());
    E.X(1).A(" Iz,").A(l2).A(pw).A(m.UFOUR.view()).X(2).A(" Iy,").A(l2).A(pw);
    E.A(m.UFOUR.view()).X(1).A(" GJ,").A(m.UFOR3.view()).A(m.UDASH.view()).A(m.ULEN2.view());
    E.A(pw).A(m.USQ.view()).X(2).A(" EIz IND ").A(" EIy IND ").X(1).A(" Mn,");
    E.A(m.UFOR3.view()).A(m.UDASH.view()).A(m.ULEN2.view()).X(3).A(" Vn,").A(m.UFOR3.view());
    E.nl();
  } else {
    E.nl().X(5).A("  SECT").X(11).A("DIAM,").A(l2).X(5).A("AREA,").A(l2).A(pw).A(m.USQ.view());
    E.X(4).A("  I,").A(l2).A(pw).A(m.UFOUR.view()).X(4).A(" EI INDEX ").X(4).A(" Mn,");
    E.A(m.UFOR3.view()).A(m.UDASH.view()).A(m.ULEN2.view()).X(5).A(" Vn,").A(m.UFOR3.view());
    E.nl();
  }
  for (int k = 1; k <= m.NSECIN; ++k) {
    if (m.INONLIN(k) == 0) continue;
    const bool user = m.NLINT(k, 1) == kUserEI;
    // The inertia of an axis shows only for a user-EI section without a set on that axis.
    auto inertia = [&](int col, int setcol) {
      // A section that is not user-EI, or a user-EI axis that has a set, prints 0.0 in the inertia
      // column.
      return user && m.NLINT(k, setcol) == 0 ? TOMM4(m, m.SPROPI(k, col)) : 0.0;
    };
    // The index column shows the set number only for a user-EI section with a set on that axis;
    // otherwise it shows 0.
    auto index = [&](int setcol) { return user && m.NLINT(k, setcol) >= 1 ? m.NLINT(k, setcol) : 0; };
    const double D = TOMM(m, m.SPROPI(k, 1)), A = TOMM2(m, m.SPROPI(k, 10));
    if (m.NDIM == 3) {
      E.X(2).I(k, 5).X(1);
      for (double v : {D, A, inertia(11, 28), inertia(12, 29)}) WRTREAL(E, 11, 4, v);
      E.X(2);
      // GJ comes from SPROPI column 14 and is printed in 3-D only. Mn and Vn come from columns 15
      // and 16 in both layouts.
      WRTREAL(E, 11, 4, m.SPROPI(k, 14));
      E.X(2).I(index(28), 5).X(4).I(index(29), 5).X(4);
      WRTREAL(E, 11, 4, m.SPROPI(k, 15));
      WRTREAL(E, 11, 4, m.SPROPI(k, 16));
    } else {
      E.X(5).I(k, 5).X(6);
      for (double v : {D, A, inertia(11, 28)}) WRTREAL(E, 14, 5, v);
      E.X(5).I(index(28), 5);
      WRTREAL(E, 14, 5, m.SPROPI(k, 15));
      WRTREAL(E, 14, 5, m.SPROPI(k, 16));
    }
    ENDLINE(E);
  }
}

void ECHOMPHI(Model& m, int& status) {
  TextFile& E = m.ECHO;
  // A negative NMPSETI counts as 0 sets, and one above MAXMPSET is cut to MAXMPSET.
  m.NMPUSR = std::clamp(m.NMPSETI, 0, MAXMPSET);
  // Table J and the user sets are printed only when NMPHI >= 1. The generated entries below are
  // copied in every case.
  if (m.NMPHI >= 1) {
    E.nl().nl().nl().X(5).A("* TABLE J *   MOMENT CURVATURE SETS    ").nl();
    if (m.NMPUSR >= 1) {
      copy_curve_sets(m.NMPUSR, MAXMPSET, MAXMPCRV, MAXMPPT, m.NCRVMI, m.AXLI, m.NPTMI, m.MOMI, m.PHII, m.NCRVMP,
                      m.AXLMP, m.NPTMP, m.MOMMP, m.PHIMP);
      print_user_sets(m);
    }
  }
  // Generated sets: entry i belongs to the cross section ISECG(i) and fills the set
  // numbers that section was given, whatever the order of the entries.
  bool copied = false;
  if (m.NSECIN >= 1) {
    // Entries beyond MAXMPG are ignored.
    const int nent = std::min(m.MPHIGEN1.NMPG, MAXMPG);
    for (int i = 1; i <= nent; ++i) {
      const int k = m.MPHIGEN1.ISECG(i);
      if (k < 1 || k > m.NSECIN || !takes_generated_mphi(m, k)) {
        // Entries of elastic or user-EI sections, or of no section, take no set; curves
        // there are not used.
        if (m.MPHIGEN1.NCRVG(i) > 0) {
          // An out-of-range section number is reported first, then an elastic section. Any other
          // skipped section is reported as type 10.
          const std::string why =
              k < 1 || k > m.NSECIN ? "THERE IS NO SUCH CROSS SECTION"
              : m.INONLIN(k) == 0   ? "AN ELASTIC SECTION"
                                    : "A SECTION OF TYPE 10 (USER-DEFINED EI) TAKES ITS BENDING "
                                      "STIFFNESS FROM THE USER SETS IT NAMES";
          emit(m, TO_REPORT | TO_RUNLOG, "");
          emit(m, TO_REPORT | TO_RUNLOG, "                             **** WARNING ****");
          emit(m, TO_REPORT | TO_RUNLOG,
               "     MOMENT-CURVATURE CURVES OF CROSS SECTION " + std::to_string(k) +
                   " NOT USED: " + why);
        }
        continue;
      }
      // MPHIGEN1 fills the set in NLINT column 28, and in 3-D MPHIGEN2 fills the one in column 29.
      // A refusal ends the whole echo with status set, before the empty-set warnings and the
      // listing.
      if (!copy_set(m, m.NLINT(k, 28), m.MPHIGEN1, i, status)) return;
      if (m.NDIM == 3 && !copy_set(m, m.NLINT(k, 29), m.MPHIGEN2, i, status)) return;
      copied = true;
    }
  }
  // This runs even when no entry was copied, so sections that got no curves are still reported.
  warn_sections_without_curves(m);
  // The listing of generated curves is echoed only if at least one entry was copied.
  if (!copied) return;
  E.nl().nl().X(5).A("  INTERNALLY GENERATED MOMENT CURVATURE").nl().nl();
  std::string line;
  while (m.MPHILIST.read_line(line)) {
    line = shown_plain(line);  // a control character of the listing as a question mark
    // A line longer than 256 characters is cut to its first 256 before it is written.
    WRTTRIM(E, line.size() > 256 ? std::string_view(line).substr(0, 256) : line);
    E.nl();
  }
}

}  // namespace torva
