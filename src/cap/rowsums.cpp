// The sums over the pile rows of their forces and tangent stiffnesses at the cap origin
// (3-D), rows in parallel.
#include "cap/rowsums.h"

#include <omp.h>

#include <algorithm>
#include <cmath>

#include "cap/cappasv.h"
#include "io/platform.h"
#include "io/threads.h"
#include "pile/node.h"
#include "pile/pilef.h"
#include "pile/pilestif.h"
#include "pile/ptrans.h"

namespace torva {

namespace {

// Sizes the per-row results and the per-thread scratch once; returns the scratch.
std::vector<PilefScratch>& size_row_work(Model& m, int nthr) {
  const std::size_t n = std::size_t(m.NROW) + 1;
  if (m.ROWCAP.size() < n) m.ROWCAP.resize(n);
  if (m.ROWF.size() < n) m.ROWF.resize(n);
  if (m.ROWFH.size() < n) m.ROWFH.resize(n);
  if (m.ROWNZ.size() < n) m.ROWNZ.resize(n);
  if (m.ROWK.size() < n) m.ROWK.resize(n);
  if (!m.PSCRATCH || m.NPSCRATCH < nthr) {
    m.PSCRATCH = std::make_shared<std::vector<PilefScratch>>(std::size_t(nthr));
    m.NPSCRATCH = nthr;
  }
  return *static_cast<std::vector<PilefScratch>*>(m.PSCRATCH.get());
}

// Evaluates every pile row in parallel: each row with its own capture of messages, status
// and state, the pile scratch of its thread, its transformation (Ht, H) and its head
// movement u = H U, calling eval(g, ps, cap, Ht, H, u). A row writes only its own results;
// an exception inside a row is that row's internal failure, its message kept.
//
// Rows are handed out as threads come free, in chunks of adjacent rows that shrink towards
// the end (guided): a row that costs more than the others, or a thread the system holds
// up, does not keep the rest waiting at the loop's end, and a chunk's rows keep their
// writes to the per-row tables on lines other threads are not writing at the same time.
// Which thread takes a row changes nothing in the row's results.
template <class Eval>
void row_loop(Model& m, int nthr, const Vec6& U, Eval&& eval) {
  std::vector<PilefScratch>& scratch = size_row_work(m, nthr);
  const int nrow = m.NROW;
#pragma omp parallel for schedule(guided) num_threads(nthr)
  for (int g = 1; g <= nrow; ++g) {
    PilefScratch& ps = scratch[std::size_t(omp_get_thread_num())];
    RowCapture& cap = m.ROWCAP[std::size_t(g)];
    cap.clear();
    CaptureScope scope(cap);
    guarded_row(cap, [&] {
      Mat6 Ht, H, Qt, Q;
      PTRANS(m, g, Ht, H, Qt, Q);
      Vec6 u;
      MATVEC6(u, H, U);
      eval(g, ps, cap, Ht, H, u);
    });
  }
}

}  // namespace

namespace {

// The pile nodes that the analysis's widest loop solves: its tangent's.
long long analysis_work(const Model& m) {
  return (m.NDIM == 2 ? kTangentSolutions2D : kTangentSolutions3D) * ROWNODES(m);
}

}  // namespace

int row_loop_threads(Model& m) {
  return LOOPTHR(SETNTHR(m.NTHREQ, m.NTHUSE, m.NTHRUN, m.NROW, 0), analysis_work(m));
}

int analysis_threads(const Model& m) { return LOOPTHR(thread_rule(m.NTHREQ, m.NROW, 0), analysis_work(m)); }

void FVEC(Model& m, const CapIterationState& cs, Vec6& F, const Vec6& U, int& status, PileWord& word) {
  for (int i = 1; i <= 6; ++i) F(i) = 0.0;
  const int nthr = row_loop_threads(m);
  const double t0 = platform::wall_seconds();
  const int nrow = m.NROW;
  row_loop(m, nthr, U, [&m, &cs](int g, PilefScratch& ps, RowCapture& cap, const Mat6& Ht, const Mat6&,
                            const Vec6& u) {
    std::array<double, 6>& out = m.ROWF[std::size_t(g)];
    std::array<double, 6>& err = m.ROWNZ[std::size_t(g)];
    out.fill(0.0);
    err.fill(0.0);
    Vec6 f, fo;
    int st = 0;
    PILEF(m, cs, g, f, u, st, ps);
    if (st == 0) {
      keep_row_shape(m, g, ps.llp.y, &ps.llp.z);
      std::copy(f.data(), f.data() + 6, m.ROWFH[std::size_t(g)].begin());
      MATVEC6(fo, Ht, f);
      for (int i = 0; i < 6; ++i) {
        out[std::size_t(i)] = fo(i + 1);
        for (int j = 0; j < 6; ++j) err[std::size_t(i)] += std::fabs(Ht(i + 1, j + 1)) * ps.closure(j + 1);
      }
    } else {
      cap.status = st;
    }
  });
  for (int g = 1; g <= nrow; ++g)
    for (int i = 1; i <= 6; ++i) F(i) += m.ROWF[std::size_t(g)][std::size_t(i - 1)];
  gather_rows(m, m.ROWCAP, m.NROW, status, word);
  m.TPAR += platform::wall_seconds() - t0;
}

void FVEC(Model& m, Vec6& F, const Vec6& U, int& status) {
  PileWord word;
  FVEC(m, single_state(m, U(2), U(3)), F, U, status, word);
  put_word(m, word);
}

void ROWMAGS(const Model& m, Vec6& A, Vec6& E) {
  A.fill(0.0);
  E.fill(0.0);
  for (int g = 1; g <= m.NROW && std::size_t(g) < m.ROWF.size(); ++g)
    for (int i = 1; i <= 6; ++i) {
      A(i) += std::fabs(m.ROWF[std::size_t(g)][std::size_t(i - 1)]);
      E(i) += m.ROWNZ[std::size_t(g)][std::size_t(i - 1)];
    }
}

void STIFF(Model& m, const CapIterationState& cs, Mat6& K, const Vec6& U, int& status, PileWord& word,
           const std::vector<std::array<double, 6>>* heads) {
  const int nthr = row_loop_threads(m);
  const double t0 = platform::wall_seconds();
  const int nrow = m.NROW;
  if (heads && heads->size() < std::size_t(nrow) + 1) heads = nullptr;
  row_loop(m, nthr, U, [&m, &cs, heads](int g, PilefScratch& ps, RowCapture& cap, const Mat6& Ht, const Mat6& H,
                                    const Vec6& u) {
    std::array<double, 36>& out = m.ROWK[std::size_t(g)];
    out.fill(0.0);
    Mat6 k;
    int st = 0;
    Vec6 f0;
    if (heads) std::copy((*heads)[std::size_t(g)].begin(), (*heads)[std::size_t(g)].end(), f0.data());
    PILESTIF(m, cs, g, k, u, st, ps, heads ? &f0 : nullptr);
    cap.status = st;
    TRIPLE6(out.data(), Ht.data(), k.data(), H.data());  // Ht k H
  });
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) K(i, j) = 0.0;
  for (int g = 1; g <= nrow; ++g)
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j) K(i, j) += m.ROWK[std::size_t(g)][std::size_t((i - 1) + 6 * (j - 1))];
  gather_rows(m, m.ROWCAP, m.NROW, status, word);
  if (m.IOPASS == 0)
    m.TPAR += platform::wall_seconds() - t0;
  else
    m.TPRT += platform::wall_seconds() - t0;
}

void keep_row_shape(Model& m, int g, const NodeVec& y, const NodeVec* z) {
  const int len = pile_layout(m, g).N + 3;
  if (m.ROWSHAPE.holds(g, len)) m.ROWSHAPE.take_row(g, y.data(), z ? z->data() : nullptr, len);
}

void size_row_shapes(const Model& m, PileShapes& s) {
  int len = 0;
  for (int g = 1; g <= m.NROW; ++g) len = std::max(len, pile_layout(m, g).N + 3);
  s.size(m.NROW, len);
}

void gather_rows(Model& m, const std::vector<RowCapture>& rows, int nrow, int& status, PileWord& word) {
  for (int g = 1; g <= nrow; ++g) {
    replay(m, rows[std::size_t(g)]);
    word.add(rows[std::size_t(g)].word);
  }
  const int st = combine_status(rows, 1, nrow);
  if (status == 0) status = st;
}

}  // namespace torva
