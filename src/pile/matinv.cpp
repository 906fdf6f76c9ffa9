// Small dense matrix tools of the cap analyses: inverse, singular test, products.
#include "pile/matinv.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace torva {

// Each step picks the largest element whose row and column have not yet served as a pivot, swaps
// its row into the row numbered by its column so the pivot lands on the diagonal, then scales that
// row and clears the column from every other row; the inverse builds up in the same storage as the
// matrix is consumed.
void MATINV(double* a, int n, int ld, int& ierr) {
  ierr = 0;
  if (n <= 0) return;
  if (n > MATINV_MAXN || ld < n) {  // beyond the pivot bookkeeping or an inconsistent layout
    ierr = 1;
    return;
  }
  // 1-based, column-major access: with ld = 6, A(2, 3) is a[1 + 2*6] = a[13]; widening j - 1 to
  // ptrdiff_t keeps the offset from being formed in int.
  auto A = [a, ld](int i, int j) -> double& { return a[(i - 1) + std::ptrdiff_t(j - 1) * ld]; };

  // All three tables are indexed 1..n, so slot 0 is never used.
  int ipiv[MATINV_MAXN + 1] = {};   // pivot count of every index
  int indxr[MATINV_MAXN + 1] = {};  // row chosen at each step
  int indxc[MATINV_MAXN + 1] = {};  // column chosen at each step
  int irow = 0, icol = 0;

  for (int s = 1; s <= n; ++s) {
    // Full pivot search: the largest remaining element; on a tie the later one in scan
    // order, so that a matrix of equal magnitudes pivots predictably.
    double big = 0.0;
    bool found = false;
    for (int j = 1; j <= n; ++j) {
      // A row whose index already served as a pivot column holds an earlier pivot row, swapped
      // there, so it is skipped.
      if (ipiv[j] == 1) continue;
      for (int k = 1; k <= n; ++k) {
        if (ipiv[k] == 0) {
          const double v = std::abs(A(j, k));
          // With big starting at 0 and >=, a zero element can still be chosen (then caught as a
          // zero pivot below), while a NaN never passes, so an all-NaN remainder leaves found
          // false.
          if (v >= big) {
            big = v;
            irow = j;
            icol = k;
            found = true;
          }
        } else if (ipiv[k] > 1) {
          ierr = 1;
          return;
        }
      }
    }
    if (!found) {  // every remaining element is not a number: no pivot to use
      ierr = 1;
      return;
    }
    ++ipiv[icol];
    if (irow != icol)
      for (int l = 1; l <= n; ++l) std::swap(A(irow, l), A(icol, l));
    indxr[s] = irow;
    indxc[s] = icol;
    if (A(icol, icol) == 0.0) {
      ierr = 1;
      return;
    }
    const double pivinv = 1.0 / A(icol, icol);
    // Setting the diagonal to 1 before scaling leaves pivinv there: for n = 1 and a = 4, the entry
    // becomes 1 * 0.25 = 0.25, the inverse.
    A(icol, icol) = 1.0;
    for (int l = 1; l <= n; ++l) A(icol, l) *= pivinv;
    for (int ll = 1; ll <= n; ++ll) {
      if (ll == icol) continue;
      // d is saved and the entry zeroed before the row update, so that entry ends as -d * pivinv,
      // its value in the inverse.
      const double d = A(ll, icol);
      A(ll, icol) = 0.0;
      for (int l = 1; l <= n; ++l) A(ll, l) -= A(icol, l) * d;
    }
  }
  // Undo the row exchanges as column exchanges, last step first.
  for (int s = n; s >= 1; --s)
    if (indxr[s] != indxc[s])
      for (int k = 1; k <= n; ++k) std::swap(A(k, indxr[s]), A(k, indxc[s]));
}

// Scales a copy of the matrix, S_ij = A_ij / (d_i d_j) with d_i = sqrt|A_ii|, so each nonzero
// diagonal has magnitude 1; diagonals 4 and 9 give d = 2 and 3, and a term A_12 = 6 becomes 1. `a`
// itself is only read.
bool SCALED_SINGULAR(const double* a, int n, int ld) {
  if (n <= 0) return false;
  if (n > MATINV_MAXN || ld < n) return true;
  auto A = [a, ld](int i, int j) { return a[(i - 1) + std::ptrdiff_t(j - 1) * ld]; };
  double d[MATINV_MAXN + 1];
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j)
      if (!std::isfinite(A(i, j))) return true;
    d[i] = std::sqrt(std::abs(A(i, i)));
  }
  for (int i = 1; i <= n; ++i) {
    // A constraint row with A(i, j) = 3 and d_j = 2 gets d_i = 1.5, making its scaled term 3 /
    // (1.5 * 2) = 1; a row with no other terms falls back to 1.
    if (d[i] > 0.0) continue;
    double big = 0.0;
    for (int j = 1; j <= n; ++j)
      if (d[j] > 0.0) big = std::max({big, std::abs(A(i, j)) / d[j], std::abs(A(j, i)) / d[j]});
    d[i] = big > 0.0 ? big : 1.0;
  }
  double S[MATINV_MAXN][MATINV_MAXN];
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) S[i][j] = A(i + 1, j + 1) / (d[i + 1] * d[j + 1]);
  bool row_done[MATINV_MAXN] = {}, col_done[MATINV_MAXN] = {};
  double first = 0.0;
  for (int step = 0; step < n; ++step) {
    // Starting at -1 lets a zero element be chosen, so r and c are always set.
    double big = -1.0;
    int r = 0, c = 0;
    for (int i = 0; i < n; ++i) {
      if (row_done[i]) continue;
      for (int j = 0; j < n; ++j)
        if (!col_done[j] && std::abs(S[i][j]) > big) big = std::abs(S[i][j]), r = i, c = j;
    }
    if (step == 0) first = big;
    // The negated test also rejects a zero first pivot, since 0 > 0 fails; after it, S[r][c] is
    // nonzero for the division below.
    if (!(big > SCALED_PIVOT_MIN * first)) return true;
    row_done[r] = col_done[c] = true;
    for (int i = 0; i < n; ++i) {
      if (row_done[i]) continue;
      const double f = S[i][c] / S[r][c];
      for (int j = 0; j < n; ++j)
        if (!col_done[j]) S[i][j] -= f * S[r][j];
    }
  }
  return false;
}

void MATINVS(double* a, int n, int ld, int& ierr) {
  ierr = 0;
  // SCALED_SINGULAR does not write `a`, so a rejected matrix is left as it was.
  if (SCALED_SINGULAR(a, n, ld)) {
    ierr = 1;
    return;
  }
  MATINV(a, n, ld, ierr);
}

void MATVEC6N(double* y, const double* a, const double* x, int n) {
  // a[6*j + i] is element (i+1, j+1) of the column-major A; xc copies the column first so y may
  // alias x.
  for (int c = 0; c < n; ++c) {
    double xc[6];
    for (int j = 0; j < 6; ++j) xc[j] = x[6 * c + j];
    double yc[6];
    for (int i = 0; i < 6; ++i) yc[i] = a[i] * xc[0];
    for (int j = 1; j < 6; ++j)
      for (int i = 0; i < 6; ++i) yc[i] += a[6 * j + i] * xc[j];
    for (int i = 0; i < 6; ++i) y[6 * c + i] = yc[i];
  }
}

void MATVEC6(double* y, const double* a, const double* x) { MATVEC6N(y, a, x, 1); }

void MATVEC12(double* y, const double* a, const double* x) {
  // Unlike MATVEC6N, x is read after y is written, so aliasing them would corrupt the result.
  for (int i = 0; i < 12; ++i) y[i] = a[i] * x[0];
  for (int j = 1; j < 12; ++j)
    for (int i = 0; i < 12; ++i) y[i] += a[12 * j + i] * x[j];
}

void TRIPLE6(double* c, const double* at, const double* k, const double* a) {
  // at is read as element (i, l) at at[i + 6*l]; the product At K is held in atk so that c is
  // written only in the second pass.
  double atk[36];
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      double s = 0.0;
      for (int l = 0; l < 6; ++l) s += at[i + 6 * l] * k[l + 6 * j];
      atk[i + 6 * j] = s;
    }
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      double s = 0.0;
      for (int l = 0; l < 6; ++l) s += atk[i + 6 * l] * a[l + 6 * j];
      c[i + 6 * j] = s;
    }
}

void DNORM(const double* v, double& t, double& r) {
  t = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  r = std::sqrt(v[3] * v[3] + v[4] * v[4] + v[5] * v[5]);
}

void DMAX(const double* v, double& t, double& r) {
  t = std::max({std::abs(v[0]), std::abs(v[1]), std::abs(v[2])});
  r = std::max({std::abs(v[3]), std::abs(v[4]), std::abs(v[5])});
}

void VNEG6(const double* a, double* b) {
  for (int i = 0; i < 6; ++i) b[i] = -a[i];
}

void DNORM2D(const Vec3& q, double& t, double& r) {
  t = std::sqrt(q(1) * q(1) + q(2) * q(2));
  r = std::sqrt(q(3) * q(3));
}

void DMAX2D(const Vec3& q, double& t, double& r) {
  t = std::fabs(q(2)) > std::fabs(q(1)) ? std::fabs(q(2)) : std::fabs(q(1));
  r = std::fabs(q(3));
}

void MATVEC3(Vec3& y, const Mat3& A, const Vec3& x) {
  for (int i = 1; i <= 3; ++i) y(i) = A(i, 1) * x(1) + A(i, 2) * x(2) + A(i, 3) * x(3);
}

void COPY3(const Vec3& a, Vec3& b) {
  for (int i = 1; i <= 3; ++i) b(i) = a(i);
}

bool INV3(const Mat3& K, Mat3& Kinv) {
  // The first-row cofactors give both the determinant and the first column of the adjugate.
  const double c11 = K(2, 2) * K(3, 3) - K(2, 3) * K(3, 2);
  const double c12 = K(2, 3) * K(3, 1) - K(2, 1) * K(3, 3);
  const double c13 = K(2, 1) * K(3, 2) - K(2, 2) * K(3, 1);
  const double det = K(1, 1) * c11 + K(1, 2) * c12 + K(1, 3) * c13;
  // A non-finite determinant (a tangent polluted by a failed pile) counts as singular too.
  if (!(std::fabs(det) > 1.0e-14) || !std::isfinite(det)) return false;
  // The inverse is the adjugate (the transposed cofactors) over the determinant.
  Kinv(1, 1) = c11 / det;
  Kinv(2, 1) = c12 / det;
  Kinv(3, 1) = c13 / det;
  Kinv(1, 2) = (K(1, 3) * K(3, 2) - K(1, 2) * K(3, 3)) / det;
  Kinv(2, 2) = (K(1, 1) * K(3, 3) - K(1, 3) * K(3, 1)) / det;
  Kinv(3, 2) = (K(1, 2) * K(3, 1) - K(1, 1) * K(3, 2)) / det;
  Kinv(1, 3) = (K(1, 2) * K(2, 3) - K(1, 3) * K(2, 2)) / det;
  Kinv(2, 3) = (K(1, 3) * K(2, 1) - K(1, 1) * K(2, 3)) / det;
  Kinv(3, 3) = (K(1, 1) * K(2, 2) - K(1, 2) * K(2, 1)) / det;
  return true;
}

}  // namespace torva
