// The sums over the pile rows of their reactions and head tangents at the cap origin (2-D),
// rows in parallel.
#include "cap/rowsums2d.h"

#include <omp.h>

#include <algorithm>
#include <cmath>

#include "cap/cappasv.h"
#include "cap/rowsums.h"
#include "io/platform.h"
#include "io/threads.h"
#include "pile/axforce.h"
#include "pile/node.h"
#include "pile/pilestif.h"

namespace torva {

namespace {

Fvec2dWork& work(Model& m, int nthr) {
  if (!m.FV2DWORK) m.FV2DWORK = std::make_shared<Fvec2dWork>();
  Fvec2dWork& w = *m.FV2DWORK;
  const std::size_t rows = std::size_t(m.NROW) + 1;
  if (w.cap.size() < rows) w.cap.resize(rows);
  if (w.force.size() < rows) w.force.resize(rows);
  if (w.tangent.size() < rows) w.tangent.resize(rows);
  if (w.closure.size() < rows) w.closure.resize(rows);
  while (w.scratch.size() < std::size_t(nthr)) w.scratch.push_back(std::make_unique<Pile2dScratch>());
  return w;
}

}  // namespace

void ROWTRANS2D(const Model& m, int g, Mat3& B, Mat3& A) {
  const double s = std::sin(m.BATTER(g)), c = std::cos(m.BATTER(g));
  const double HD = m.HEADDEP(g), HY = m.HEADY(g);
  B(1, 1) = c;
  B(1, 2) = s;
  B(1, 3) = HD * s - HY * c;
  B(2, 1) = -s;
  B(2, 2) = c;
  B(2, 3) = HD * c + HY * s;
  B(3, 1) = 0.0;
  B(3, 2) = 0.0;
  B(3, 3) = 1.0;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) A(i, j) = B(j, i);
}

void PILEH2D(Model& m, const CapIterationState& cs, int g, Vec3& w, const Vec3& h, int& status,
             Pile2dScratch& s) {
  w.fill(0.0);
  s.closure.fill(0.0);
  Mat3 B, A;
  ROWTRANS2D(m, g, B, A);
  // Each step reports into this evaluation's own word; a failed step ends the row.
  int st = 0;
  double P = 0.0, V = 0.0, M = 0.0;
  s.MOV.fill(0.0);
  s.FAX.fill(0.0);
  AXFORCE(m, g, P, h.data(), s.MOV, s.FAX, st);
  if (st == 0) {
    P *= m.AXFAC(g);
    NODE2D(m, g, st);
  }
  if (st == 0) LLP2D(m, cs, g, h(2), h(3), P, V, M, st, h(1), A, s.MOV, s.FAX, s.llp);
  status = st;
  if (st != 0) return;
  w(1) = m.NPILE(g) * P;
  w(2) = m.NPILE(g) * V;
  w(3) = m.NPILE(g) * M;
  s.closure(2) = m.NPILE(g) * s.llp.cv;
  s.closure(3) = m.NPILE(g) * s.llp.cm;
}

void PILEF2D(Model& m, const CapIterationState& cs, int g, Vec3& r, const Vec3& U, int& status,
             Pile2dScratch& s, Vec3* head) {
  r.fill(0.0);
  Mat3 B, A;
  ROWTRANS2D(m, g, B, A);
  Vec3 h, w;
  MATVEC3(h, B, U);
  PILEH2D(m, cs, g, w, h, status, s);
  if (status != 0) return;
  if (head) *head = w;
  MATVEC3(r, A, w);
}

namespace {

// Evaluates every pile row in parallel on nthr threads (see FVEC2D): each row with its
// own capture of messages, status and state and the scratch of its thread, calling
// eval(g, s) for the row's status. Then the rows' lines in row order, their status, and
// their pile-state word and warning counts into `word`.
template <class Eval>
void row_loop2d(Model& m, int nthr, int& status, PileWord& word, Eval&& eval) {
  Fvec2dWork& w = work(m, nthr < 1 ? 1 : nthr);
  const int nrow = m.NROW;
  // Rows handed out as threads come free (see the 3-D force sum): a row's results do not
  // depend on the thread that takes it.
#pragma omp parallel for schedule(guided) num_threads(nthr)
  for (int g = 1; g <= nrow; ++g) {
    RowCapture& cap = w.cap[std::size_t(g)];
    cap.clear();
    CaptureScope scope(cap);
    guarded_row(cap, [&] {
      Pile2dScratch& s = *w.scratch[std::size_t(omp_get_thread_num())];
      cap.status = eval(g, s);
    });
  }
  gather_rows(m, w.cap, nrow, status, word);
}

}  // namespace

void FVEC2D(Model& m, const CapIterationState& cs, Vec3& F, const Vec3& U, int& status, PileWord& word) {
  F.fill(0.0);
  const int nthr = row_loop_threads(m);
  const double t0 = platform::wall_seconds();
  Fvec2dWork& w = work(m, nthr < 1 ? 1 : nthr);
  const Vec3 Uc = U;
  if (m.ROWFH.size() < std::size_t(m.NROW) + 1) m.ROWFH.resize(std::size_t(m.NROW) + 1);
  row_loop2d(m, nthr, status, word, [&](int g, Pile2dScratch& s) {
    std::array<double, 3>& out = w.force[std::size_t(g)];
    std::array<double, 3>& err = w.closure[std::size_t(g)];
    out.fill(0.0);
    err.fill(0.0);
    Vec3 r, wh;
    int st = 0;
    PILEF2D(m, cs, g, r, Uc, st, s, &wh);
    if (st == 0) {
      keep_row_shape(m, g, s.llp.y, nullptr);
      std::copy(wh.data(), wh.data() + 3, m.ROWFH[std::size_t(g)].begin());
      Mat3 B, A;
      ROWTRANS2D(m, g, B, A);
      for (int i = 0; i < 3; ++i) {
        out[std::size_t(i)] = r(i + 1);
        for (int j = 0; j < 3; ++j) err[std::size_t(i)] += std::fabs(A(i + 1, j + 1)) * s.closure(j + 1);
      }
    }
    return st;
  });
  for (int g = 1; g <= m.NROW; ++g)
    for (int i = 1; i <= 3; ++i) F(i) += w.force[std::size_t(g)][std::size_t(i - 1)];
  if (m.IOPASS == 0)
    m.TPAR += platform::wall_seconds() - t0;
  else
    m.TPRT += platform::wall_seconds() - t0;
}

void STIFF2D(Model& m, const CapIterationState& cs, Mat3& K, const Vec3& U, int& status, PileWord& word,
             const std::vector<std::array<double, 6>>* heads) {
  const int nthr = row_loop_threads(m);
  const double t0 = platform::wall_seconds();
  Fvec2dWork& w = work(m, nthr < 1 ? 1 : nthr);
  const Vec3 Uc = U;
  if (heads && heads->size() < std::size_t(m.NROW) + 1) heads = nullptr;
  row_loop2d(m, nthr, status, word, [&](int g, Pile2dScratch& s) {
    std::array<double, 9>& out = w.tangent[std::size_t(g)];
    out.fill(0.0);
    Mat3 B, A, k;
    ROWTRANS2D(m, g, B, A);
    Vec3 h;
    MATVEC3(h, B, Uc);
    // The head's axial and lateral movements are translations, its rotation the third.
    Vec3 h0;
    if (heads) std::copy((*heads)[std::size_t(g)].begin(), (*heads)[std::size_t(g)].begin() + 3, h0.data());
    const int st = head_tangent<3>(
        m, cs.tolpile, 2, k, h, [&](Vec3& F, const Vec3& hw, int& sw) { PILEH2D(m, cs, g, F, hw, sw, s); },
        heads ? &h0 : nullptr);
    // A k B.
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) {
        double v = 0.0;
        for (int l = 1; l <= 3; ++l)
          for (int q = 1; q <= 3; ++q) v += A(i, l) * k(l, q) * B(q, j);
        out[std::size_t((i - 1) + 3 * (j - 1))] = v;
      }
    return st;
  });
  K.fill(0.0);
  for (int g = 1; g <= m.NROW; ++g)
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) K(i, j) += w.tangent[std::size_t(g)][std::size_t((i - 1) + 3 * (j - 1))];
  if (m.IOPASS == 0)
    m.TPAR += platform::wall_seconds() - t0;
  else
    m.TPRT += platform::wall_seconds() - t0;
}

void FVEC2D(Model& m, Vec3& F, const Vec3& U, int& status) {
  PileWord word;
  FVEC2D(m, single_state(m, U(2), 0.0), F, U, status, word);
  put_word(m, word);
}

void ROWMAGS2D(const Model& m, Vec3& A, Vec3& E) {
  A.fill(0.0);
  E.fill(0.0);
  if (!m.FV2DWORK) return;
  const Fvec2dWork& w = *m.FV2DWORK;
  for (int g = 1; g <= m.NROW && std::size_t(g) < w.force.size(); ++g)
    for (int i = 1; i <= 3; ++i) {
      A(i) += std::fabs(w.force[std::size_t(g)][std::size_t(i - 1)]);
      E(i) += w.closure[std::size_t(g)][std::size_t(i - 1)];
    }
}

}  // namespace torva
