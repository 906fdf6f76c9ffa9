// The results of a 2-D model: Table M of every row, and the envelopes.
#include "report/envewr2d.h"

#include <string>
#include <vector>

#include "io/writers.h"
#include "report/captables.h"
#include "report/envewr.h"
#include "report/ptables.h"

namespace torva {

namespace {

// Thirty-nine dashes: the underline under each coordinate-system title on the results report and
// on the summary.
const std::string kRule39(39, '-');

// The pile-top quantities of a 2-D row: global 1..7 (the stress is 7), local 14..19.
constexpr int kTopQ[13] = {1, 2, 3, 4, 5, 6, 7, 14, 15, 16, 17, 18, 19};

// What the two output streams of one row read: the row's working copies.
struct RowCopy2d : TableMRow {
  // Indices 0..6 hold global quantities 1..7, with q[6] the stress. Indices 7..12 hold local
  // quantities 14..19, so q[9], for example, is quantity 16.
  double q[13] = {};  // the pile-top quantities in the order of kTopQ
};

// Table L of an envelope, on the results report and the summary report.
void envelope_cap(Model& m, TextFile& f, const Vec3& FV, const Vec3& DV) {
  f.nl().nl().nl().X(5).A(kTableL).nl();
  origin_tables_2d(m, f, FV.data(), DV.data(), CapCols{8, 18, 5}, 4);
}

// Stream 0: the row's plot-data lines.
void plot_stream(const Model& m, const RowCopy2d& r, TextFile& out) {
  // The four pointers start the global displacements (q[0]), the global forces (q[3]), the local
  // displacements (q[7]) and the local forces (q[10]); the stress q[6] is passed on its own.
  plot_row(m, r, out, r.q, r.q + 3, r.q + 7, r.q + 10, 3, r.q[6]);
}

// The pile-top block of one row on the results report.
void head_block(const Model& m, const RowCopy2d& r, TextFile& out) {
  const std::string_view l2 = m.ULEN2.view(), f3 = m.UFOR3.view(), dash = m.UDASH.view();
  std::string stress = "STRESS,";
  // The stress heading's unit is built from the unit strings: force, slash, length, power sign and
  // square.
  stress.append(f3).append(m.USLASH.view()).append(l2).append(m.UPOW.view()).append(m.USQ.view());
  out.nl().nl().X(7).A("* PILE GROUP *").I(r.g, 6).nl();
  out.nl().nl().X(8).A("* PILE TOP DISPLACEMENTS AND REACTIONS *").nl();
  out.nl();
  // The global block prints first, then the local one, with the same column layout; only the axis
  // letters and force captions differ.
  for (int local = 0; local < 2; ++local) {
    out.nl().X(7).A(local ? "THE PILE COORDINATE SYSTEM (LOCAL AXES)" : "THE GLOBAL STRUCTURAL COORDINATE SYSTEM").nl();
    out.X(7).A(kRule39).nl().nl();
    out.X(8).A(local ? "DISP.x," : "DISP.X,").A(l2).X(3).A(local ? "DISP.y," : "DISP.Y,").A(l2);
    out.X(5).A("SLOPE").X(5);
    if (local)
      out.A("AXIAL,").A(f3).X(4).A("LAT,").A(f3).X(4);
    else
      out.A("FOR.X,").A(f3).X(3).A("FOR.Y,").A(f3).X(3);
    out.A("BM,").A(f3).A(dash).A(l2).X(3).A(stress).nl().nl();
    WRTBLANK(out, 6);
    // The global block prints q[0..5] and the local block q[7..12]. The stress q[6] closes both
    // lines, since it has no axes.
    for (int i = 0; i < 6; ++i) WRTREAL(out, 12, 4, r.q[local ? 7 + i : i]);
    WRTBLANK(out, 4);
    WRTREAL(out, 12, 4, r.q[6]);
    ENDLINE(out);
    // The blank line is printed only after the global block, so it separates the two blocks.
    if (!local) out.nl();
  }
}

// Stream 1: the row's scratch records and its part of the results report.
void report_stream(const Model& m, int src, const RowCopy2d& r, TextFile& scr, TextFile& rep) {
  // The three local forces are grouped with the stress so that the fourth record has the same
  // four-value shape as the second (global forces followed by the stress).
  const double local_r[4] = {r.q[10], r.q[11], r.q[12], r.q[6]};
  write_top_record_2d(scr, r.g, r.q, 3);
  write_top_record_2d(scr, r.g, r.q + 3, 4);
  write_top_record_2d(scr, r.g, r.q + 7, 3);
  // These four records are 0..3 of the eight per row that read_pile_records hands back. PTABLE2D
  // reads record (kind-1)*2+comp-1, so this order must not change.
  write_top_record_2d(scr, r.g, local_r, 4);
  // A single analysis uses its own print option, and an envelope uses the option of its source.
  const int popt = src == 0 ? m.IPROPTE : m.IENVOUT(src);
  if (popt > 0) head_block(m, r, rep);
  row_node_output(m, src, r.g, r.lsno, r.last, r.seglen, r.B, scr, rep);
}

}  // namespace

void PLOTCAP2D(Model& m, const Vec3& FV, const Vec3& DV) { plot_cap(m, FV.data(), DV.data(), 3); }

void ENVEWR2D(Model& m, int source, int kind, int& status) {
  // After an earlier failure, nothing is written.
  if (status != 0) return;
  // Any source other than 1 or 2 is treated as 0, and kind is then forced to 0, so the rows read
  // PRTOP rather than an envelope.
  const int src = source == 1 || source == 2 ? source : 0;
  if (src == 0) kind = 0;
  if (kind == 1 || kind == 2) {
    Vec3 FV, DV;
    for (int i = 1; i <= 3; ++i) {
      // Kind 1 takes the minimum envelope and kind 2 the maximum. Entries 1..3 fill FV and entries
      // 7..9 fill DV; for example, with kind 2, DV(2) is EMXCAP(8).
      FV(i) = kind == 1 ? m.EMNCAP(i) : m.EMXCAP(i);
      DV(i) = kind == 1 ? m.EMNCAP(6 + i) : m.EMXCAP(6 + i);
    }
    envelope_heading(m, src, kind);
    envelope_cap(m, m.REPORT, FV, DV);
    envelope_cap(m, m.SUMMARY, FV, DV);
    table_m_heading(m);
    PLOTCAP2D(m, FV, DV);
  }
  // The Table M title goes to the plot data whatever the kind.
  m.PLOTDATA.line(kTableM);

  // These are the working copies of one block of rows, addressed by slot. The callbacks fill a
  // slot and then feed it to the plot stream and to the report stream.
  std::vector<RowCopy2d> rows(TABLEM_BLOCK);
  const bool ok = table_m_rows(
      m, kind, [&](int i) -> TableMRow& { return rows[std::size_t(i)]; },
      [&](int g, int slot) {
        RowCopy2d& r = rows[std::size_t(slot)];
        for (int i = 0; i < 13; ++i) {
          const int q = kTopQ[i];
          r.q[i] = kind == 0 ? m.PRTOP(g, q) : kind == 1 ? m.EMNTOP(g, q) : m.EMXTOP(g, q);
        }
      },
      [&](int i, TextFile& plot) { plot_stream(m, rows[std::size_t(i)], plot); },
      [&](int i, TextFile& scr, TextFile& rep) {
        report_stream(m, src, rows[std::size_t(i)], scr, rep);
      },
      status);
  // When the rows fail, the summary tables are skipped.
  if (!ok) return;
  PTABLES2D(m, m.NROW, summary_flags(m, src), status);
}

void PTABLES2D(Model& m, int nrow, const PrintFlags& F, int& status) {
  std::vector<std::string> held;  // the rows' records, read once for the six tables
  // The global tables print before the local ones, each with displacements and then reactions. The
  // held records let the scratch file be read only once.
  for (int kind = 1; kind <= 2 && status == 0; ++kind) {
    m.SUMMARY.nl().nl().X(7);
    m.SUMMARY.A(kind == 1 ? "THE GLOBAL STRUCTURAL COORDINATE SYSTEM" : "THE PILE COORDINATE SYSTEM (LOCAL AXES)").nl();
    m.SUMMARY.X(7).A(kRule39).nl().nl();
    for (int comp = 1; comp <= 2 && status == 0; ++comp) PTABLE2D(m, kind, comp, nrow, status, &held);
  }
  if (status != 0) return;
  // The effects heading goes to both the summary and its scratch file.
  for (TextFile* f : {&m.SUMMARY, &m.SUMSCR}) f->nl().X(7).A(kEffects).nl();
  // The along-pile extremes have the layout of the 3-D model.
  for (int comp = 1; comp <= 2 && status == 0; ++comp) PTABLE(m, 3, comp, nrow, F, status, &held);
}

void PTABLE2D(Model& m, int kind, int comp, int nrow, int& status,
              std::vector<std::string>* held) {
  TextFile& S = m.SUMMARY;
  TextFile& X = m.SUMSCR;
  const std::string_view l2 = m.ULEN2.view(), f3 = m.UFOR3.view();
  const bool global = kind == 1;
  // Displacement tables have 3 columns, and reaction tables have 4 (two forces, moment, stress).
  const int c = comp == 1 ? 3 : 4;
  if (comp == 1)
    S.X(7).A("* PILE TOP DISPLACEMENTS *").nl();
  else
    S.nl().X(7).A("* PILE TOP REACTIONS *").nl();
  X.nl().X(7).A(comp == 1 ? "* PILE TOP DISPLACEMENTS, " : "* PILE TOP REACTIONS, ");
  X.A(global ? "GLOBAL *" : "LOCAL *").nl();
  std::string cols;
  if (comp == 1) {
    cols.append(global ? " DISP. X," : " DISP. x,").append(l2).append(3, ' ');
    cols.append(global ? "DISP. Y," : "DISP. y,").append(l2).append(3, ' ');
    cols.append(global ? "ROT. Z," : "ROT. z,").append(m.URAD.view()).append(2, ' ');
  } else {
    cols.append(global ? " FOR. X," : "  AXIAL,").append(f3).append(3, ' ');
    cols.append(global ? "FOR. Y," : "LAT. y,").append(f3).append(3, ' ');
    cols.append(global ? "MOM Z," : "MOM z,").append(f3).append(m.UDASH.view()).append(l2).append(2, ' ');
    cols.append("STRESS,").append(f3).append(m.USLASH.view()).append(l2).append(m.UPOW.view());
    cols.append(m.USQ.view());
  }
  // Each column's rule is two spaces and then its stars. For reactions this gives runs of 11, 11,
  // 12 and 16 stars.
  const int stars[4] = {11, 11, comp == 1 ? 11 : 12, 16};
  std::string rule;
  for (int j = 0; j < c; ++j) rule.append(2, ' ').append(std::size_t(stars[j]), '*');
  S.nl().X(6).A(" PILE GROUP ").A(cols).nl();
  S.X(7).A("**********").A(rule).nl();
  // The scratch file has no row caption, so its headings are shifted right by the caption's 12
  // columns.
  X.X(6).X(12).A(cols).nl();
  X.X(7).X(10).A(rule).nl();

  // The rows, read back from the scratch file: record `own` of each row's eight.
  const int own = (kind - 1) * 2 + comp - 1;
  double mn[4] = {}, mx[4] = {}, vals[4] = {};
  // PTABINIT seeds mn, mx and the rows from row 1. With no rows, the extremes stay 0 and the rows
  // stay 1.
  int minrow[4] = {1, 1, 1, 1}, maxrow[4] = {1, 1, 1, 1};
  const bool read = read_pile_records(m, nrow, [&](int g, const std::string* rec) {
    const std::string& r = rec[own];
    // Values sit where write_top_record_2d puts them: 17 leading columns, then width 11 with a
    // pitch of 13. Value 1 therefore starts at column 31.
    for (int j = 0; j < c; ++j) vals[j] = scratch_field(r, 18, j, 13, 11);
    WRTBLANK(S, 7);
    // The group number is read from offset 5 with width 6, as written by X(5) followed by I(g,6).
    WRTINT(S, 6, scratch_int(r, 5, 6));
    WRTBLANK(S, 6);
    for (int j = 0; j < c; ++j) {
      WRTREAL(S, 11, 4, vals[j]);
      WRTBLANK(S, 2);
    }
    ENDLINE(S);
    PTABINIT(g, c, vals, minrow, maxrow, mn, mx);
  }, status, held);
  // If the records cannot be read, the minimum and maximum lines are not printed.
  if (!read) return;
  S.nl();
  // The minimum and maximum lines, each followed by the rows that reach them, go to both the
  // summary and the scratch file.
  for (TextFile* t : {&S, &X})
    for (int which = 0; which < 2; ++which) {
      WRTBLANK(*t, 7);
      t->A(which == 0 ? "  MINIMUM " : "  MAXIMUM ");
      WRTBLANK(*t, 2);
      for (int j = 0; j < c; ++j) {
        WRTREAL(*t, 11, 4, which == 0 ? mn[j] : mx[j]);
        WRTBLANK(*t, 2);
      }
      ENDLINE(*t);
      WRTBLANK(*t, 7);
      t->A("  Pile G. ");
      WRTBLANK(*t, 2);
      for (int j = 0; j < c; ++j) {
        WRTINT(*t, 6, which == 0 ? minrow[j] : maxrow[j]);
        WRTBLANK(*t, 7);
      }
      ENDLINE(*t);
    }
}

}  // namespace torva
