#include "surfaces/SvdKernels.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>

#include "surfaces/BlockProducts.h"
#include "surfaces/SvdInstructionSet.h"

namespace VTX_120 {
namespace {

double withSignOf(double magnitude, double sign) { return sign >= 0.0 ? std::fabs(magnitude) : -std::fabs(magnitude); }

// The bidiagonalisation below must give the same numbers as the plain
// algorithm, bit for bit: every sum is formed in the same order, and no
// product is fused with the addition that follows it (no contraction).
#if defined(__clang__)
#pragma clang fp contract(off)
#endif

// The column sums of a left reflection: dots[c] = sum over k in [begin, end)
// of u[k] a_c[k], for the columns a_c = first + c * stride, each summed
// strictly in order of k, as the plain algorithm does one column at a time.
void orderedColumnDotsPlain(const double* u, const double* first, std::size_t stride, std::size_t columns,
                            std::size_t begin, std::size_t end, double* dots) {
  std::size_t c = 0;
  for (; c + 4 <= columns; c += 4) {
    const double* y0 = first + c * stride;
    const double* y1 = y0 + stride;
    const double* y2 = y1 + stride;
    const double* y3 = y2 + stride;
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    for (std::size_t k = begin; k < end; ++k) {
      const double uk = u[k];
      s0 += uk * y0[k];
      s1 += uk * y1[k];
      s2 += uk * y2[k];
      s3 += uk * y3[k];
    }
    dots[c] = s0;
    dots[c + 1] = s1;
    dots[c + 2] = s2;
    dots[c + 3] = s3;
  }
  for (; c < columns; ++c) {
    const double* y = first + c * stride;
    double s = 0.0;
    for (std::size_t k = begin; k < end; ++k) s += u[k] * y[k];
    dots[c] = s;
  }
}

// The same sums with one vector lane per column: four rows of four columns
// are loaded column-wise and turned into four row vectors in registers, so
// each lane still adds its column's products one row after the other.
// `tiles` groups of four columns run side by side to hide the latency of
// the additions.
template <std::size_t tiles>
__attribute__((target("avx2"))) void orderedDotTilesAvx2(const double* u, const double* const* columns,
                                                         std::size_t begin, std::size_t end, double* dots) {
  __m256d acc[tiles];
  for (std::size_t t = 0; t < tiles; ++t) acc[t] = _mm256_setzero_pd();
  std::size_t k = begin;
  for (; k + 4 <= end; k += 4) {
    const __m256d u0 = _mm256_broadcast_sd(u + k);
    const __m256d u1 = _mm256_broadcast_sd(u + k + 1);
    const __m256d u2 = _mm256_broadcast_sd(u + k + 2);
    const __m256d u3 = _mm256_broadcast_sd(u + k + 3);
    for (std::size_t t = 0; t < tiles; ++t) {
      const double* c0 = columns[4 * t] + k;
      const double* c1 = columns[4 * t + 1] + k;
      const double* c2 = columns[4 * t + 2] + k;
      const double* c3 = columns[4 * t + 3] + k;
      const __m256d low02 = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(c0)), _mm_loadu_pd(c2), 1);
      const __m256d low13 = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(c1)), _mm_loadu_pd(c3), 1);
      const __m256d high02 =
          _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(c0 + 2)), _mm_loadu_pd(c2 + 2), 1);
      const __m256d high13 =
          _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(c1 + 2)), _mm_loadu_pd(c3 + 2), 1);
      acc[t] = _mm256_add_pd(acc[t], _mm256_mul_pd(u0, _mm256_unpacklo_pd(low02, low13)));
      acc[t] = _mm256_add_pd(acc[t], _mm256_mul_pd(u1, _mm256_unpackhi_pd(low02, low13)));
      acc[t] = _mm256_add_pd(acc[t], _mm256_mul_pd(u2, _mm256_unpacklo_pd(high02, high13)));
      acc[t] = _mm256_add_pd(acc[t], _mm256_mul_pd(u3, _mm256_unpackhi_pd(high02, high13)));
    }
  }
  for (std::size_t t = 0; t < tiles; ++t) {
    double sums[4];
    _mm256_storeu_pd(sums, acc[t]);
    for (std::size_t q = 0; q < 4; ++q) {
      const double* column = columns[4 * t + q];
      double s = sums[q];
      for (std::size_t r = k; r < end; ++r) s += u[r] * column[r];
      dots[4 * t + q] = s;
    }
  }
}

__attribute__((target("avx2"))) void orderedColumnDotsAvx2(const double* u, const double* first, std::size_t stride,
                                                           std::size_t columns, std::size_t begin, std::size_t end,
                                                           double* dots) {
  constexpr std::size_t kWide = 4;  // tiles of four columns in one sweep
  const double* pointers[4 * kWide];
  std::size_t c = 0;
  for (; c + 4 * kWide <= columns; c += 4 * kWide) {
    for (std::size_t q = 0; q < 4 * kWide; ++q) pointers[q] = first + (c + q) * stride;
    orderedDotTilesAvx2<kWide>(u, pointers, begin, end, dots + c);
  }
  for (; c < columns; c += 4) {
    // A last group of fewer than four columns repeats its last column in
    // the spare lanes and keeps only its own sums.
    const std::size_t count = std::min<std::size_t>(4, columns - c);
    double sums[4];
    for (std::size_t q = 0; q < 4; ++q) pointers[q] = first + (c + std::min(q, count - 1)) * stride;
    orderedDotTilesAvx2<1>(u, pointers, begin, end, sums);
    std::copy_n(sums, count, dots + c);
  }
}

void orderedColumnDots(const double* u, const double* first, std::size_t stride, std::size_t columns, std::size_t begin,
                       std::size_t end, double* dots) {
  if (svdInstructions() != SvdInstructions::Baseline)
    orderedColumnDotsAvx2(u, first, stride, columns, begin, end, dots);
  else
    orderedColumnDotsPlain(u, first, stride, columns, begin, end, dots);
}

// One step's updates of the rows [r0, r1) (all below the step's row i) in
// the columns [first, cols):
//   left (when u): a(r, k) += left[k] u[r];
//   right (when v): s_r = sum over k, in order, of a(r, k) v[k] with the
//   left-updated a, then a(r, k) += s_r right[k].
// A block of rows is updated across all columns while it stays in cache, so
// the matrix is read and written once for both reflections.
void updateRowsPlain(ColumnMajorMatrix& a, std::size_t r0, std::size_t r1, std::size_t first, const double* u,
                     const double* left, const double* v, const double* right) {
  constexpr std::size_t kBlock = 64;
  double sums[kBlock];
  for (std::size_t b0 = r0; b0 < r1; b0 += kBlock) {
    const std::size_t b1 = std::min(r1, b0 + kBlock);
    std::fill(sums, sums + (b1 - b0), 0.0);
    for (std::size_t k = first; k < a.cols; ++k) {
      double* column = a.column(k);
      for (std::size_t r = b0; r < b1; ++r) {
        double x = column[r];
        if (u) x += left[k] * u[r];
        if (v) sums[r - b0] += x * v[k];
        column[r] = x;
      }
    }
    if (v)
      for (std::size_t k = first; k < a.cols; ++k) {
        double* column = a.column(k);
        for (std::size_t r = b0; r < b1; ++r) column[r] += sums[r - b0] * right[k];
      }
  }
}

// The same updates on tiles of sixteen rows held in registers across all
// columns; the rows left over go the plain way.
__attribute__((target("avx2"))) void updateRowsAvx2(ColumnMajorMatrix& a, std::size_t r0, std::size_t r1,
                                                    std::size_t first, const double* u, const double* left,
                                                    const double* v, const double* right) {
  const std::size_t m = a.rows;
  const std::size_t cols = a.cols;
  constexpr std::size_t kTile = 16;
  constexpr std::size_t kAhead = 4 * kTile;  // rows ahead whose cache lines are fetched meanwhile
  std::size_t r = r0;
  for (; r + kTile <= r1; r += kTile) {
    __m256d u0 = _mm256_setzero_pd(), u1 = u0, u2 = u0, u3 = u0;
    if (u) {
      u0 = _mm256_loadu_pd(u + r);
      u1 = _mm256_loadu_pd(u + r + 4);
      u2 = _mm256_loadu_pd(u + r + 8);
      u3 = _mm256_loadu_pd(u + r + 12);
    }
    __m256d s0 = _mm256_setzero_pd(), s1 = s0, s2 = s0, s3 = s0;
    double* column = a.values.data() + first * m + r;
    for (std::size_t k = first; k < cols; ++k, column += m) {
      _mm_prefetch(reinterpret_cast<const char*>(column + kAhead), _MM_HINT_T0);
      _mm_prefetch(reinterpret_cast<const char*>(column + kAhead + 8), _MM_HINT_T0);
      __m256d x0 = _mm256_loadu_pd(column);
      __m256d x1 = _mm256_loadu_pd(column + 4);
      __m256d x2 = _mm256_loadu_pd(column + 8);
      __m256d x3 = _mm256_loadu_pd(column + 12);
      if (u) {
        const __m256d f = _mm256_set1_pd(left[k]);
        x0 = _mm256_add_pd(x0, _mm256_mul_pd(f, u0));
        x1 = _mm256_add_pd(x1, _mm256_mul_pd(f, u1));
        x2 = _mm256_add_pd(x2, _mm256_mul_pd(f, u2));
        x3 = _mm256_add_pd(x3, _mm256_mul_pd(f, u3));
        _mm256_storeu_pd(column, x0);
        _mm256_storeu_pd(column + 4, x1);
        _mm256_storeu_pd(column + 8, x2);
        _mm256_storeu_pd(column + 12, x3);
      }
      if (v) {
        const __m256d g = _mm256_set1_pd(v[k]);
        s0 = _mm256_add_pd(s0, _mm256_mul_pd(x0, g));
        s1 = _mm256_add_pd(s1, _mm256_mul_pd(x1, g));
        s2 = _mm256_add_pd(s2, _mm256_mul_pd(x2, g));
        s3 = _mm256_add_pd(s3, _mm256_mul_pd(x3, g));
      }
    }
    if (v) {
      column = a.values.data() + first * m + r;
      for (std::size_t k = first; k < cols; ++k, column += m) {
        const __m256d g = _mm256_set1_pd(right[k]);
        _mm256_storeu_pd(column, _mm256_add_pd(_mm256_loadu_pd(column), _mm256_mul_pd(s0, g)));
        _mm256_storeu_pd(column + 4, _mm256_add_pd(_mm256_loadu_pd(column + 4), _mm256_mul_pd(s1, g)));
        _mm256_storeu_pd(column + 8, _mm256_add_pd(_mm256_loadu_pd(column + 8), _mm256_mul_pd(s2, g)));
        _mm256_storeu_pd(column + 12, _mm256_add_pd(_mm256_loadu_pd(column + 12), _mm256_mul_pd(s3, g)));
      }
    }
  }
  if (r < r1) updateRowsPlain(a, r, r1, first, u, left, v, right);
}

void updateRows(ColumnMajorMatrix& a, std::size_t r0, std::size_t r1, std::size_t first, const double* u,
                const double* left, const double* v, const double* right) {
  if (svdInstructions() != SvdInstructions::Baseline)
    updateRowsAvx2(a, r0, r1, first, u, left, v, right);
  else
    updateRowsPlain(a, r0, r1, first, u, left, v, right);
}

}  // namespace

void bidiagonalise(ColumnMajorMatrix& a, std::vector<double>& w, std::vector<double>& rv1, double& anorm) {
  const std::size_t m = a.rows;
  const std::size_t n = a.cols;
  std::vector<double> leftFactor(n);
  std::vector<double> rowI(n);
  double g = 0.0;
  double scale = 0.0;
  anorm = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t l = i + 1;
    rv1[i] = scale * g;
    g = 0.0;
    scale = 0.0;
    double s = 0.0;
    // Left reflection of column i: found here, applied to the rows below i
    // in the pass shared with the right reflection.
    double* u = nullptr;
    double leftScale = 0.0;
    if (i < m) {
      double* ai = a.column(i);
      for (std::size_t k = i; k < m; ++k) scale += std::fabs(ai[k]);
      if (scale != 0.0) {
        for (std::size_t k = i; k < m; ++k) {
          ai[k] /= scale;
          s += ai[k] * ai[k];
        }
        const double f = ai[i];
        g = -withSignOf(std::sqrt(s), f);
        const double h = f * g - s;
        ai[i] = f - g;
        if (l < n) {
          orderedColumnDots(ai, a.column(l), m, n - l, i, m, leftFactor.data() + l);
          for (std::size_t j = l; j < n; ++j) {
            leftFactor[j] /= h;
            a(i, j) += leftFactor[j] * ai[i];
          }
        }
        u = ai;
        leftScale = scale;
      }
    }
    w[i] = scale * g;
    g = 0.0;
    s = 0.0;
    scale = 0.0;
    // Right reflection of row i, on the row as the left reflection left it.
    const double* v = nullptr;
    if (i < m && i != n - 1) {
      for (std::size_t k = l; k < n; ++k) scale += std::fabs(a(i, k));
      if (scale != 0.0) {
        for (std::size_t k = l; k < n; ++k) {
          rowI[k] = a(i, k) / scale;
          s += rowI[k] * rowI[k];
        }
        const double f = rowI[l];
        g = -withSignOf(std::sqrt(s), f);
        const double h = f * g - s;
        rowI[l] = f - g;
        for (std::size_t k = l; k < n; ++k) rv1[k] = rowI[k] / h;
        for (std::size_t k = l; k < n; ++k) a(i, k) = rowI[k] * scale;
        v = rowI.data();
      }
    }
    if ((u || v) && l < m && l < n) updateRows(a, l, m, l, u, leftFactor.data(), v, rv1.data());
    if (u)
      for (std::size_t k = i; k < m; ++k) u[k] *= leftScale;
    const double sum = std::fabs(w[i]) + std::fabs(rv1[i]);
    anorm = anorm > sum ? anorm : sum;
  }
}

namespace {

// Reflections accumulated together: their product I + Y T Y^T (compact WY
// form) is applied with matrix products.
constexpr std::size_t kPanelWidth = 32;

}  // namespace

// U = H(0) ... H(k - 1) applied to the first cols columns of the identity,
// with H(i) = I + u u^T / (u(i) w(i)) for the reflection vector u kept in
// column i (rows i..), or H(i) = I when w(i) is 0. From the last panel of
// reflections to the first, the panel's columns are set to those of the
// identity and the panel's product is applied to them and to every column
// right of them.
void accumulateLeft(ColumnMajorMatrix& a, const std::vector<double>& w) {
  const std::size_t m = a.rows;
  const std::size_t n = a.cols;
  std::vector<double> y, t, gram, work, tw, tau;
  for (std::size_t i1 = std::min(m, n); i1 > 0;) {
    const std::size_t i0 = i1 > kPanelWidth ? i1 - kPanelWidth : 0;
    const std::size_t width = i1 - i0;
    const std::size_t height = m - i0;
    const std::size_t cols = n - i0;
    // Rows i0..i1 of the columns right of the panel still hold the right
    // reflections; U has zeros there until the panel's product adds to them.
    for (std::size_t j = i1; j < n; ++j)
      for (std::size_t i = i0; i < i1; ++i) a(i, j) = 0.0;
    // Y: the panel's reflection vectors, rows i0.. (zero above each one's start).
    y.assign(height * width, 0.0);
    tau.assign(width, 0.0);
    for (std::size_t p = 0; p < width; ++p) {
      const std::size_t col = i0 + p;
      std::copy(a.column(col) + col, a.column(col) + m, y.data() + p * height + p);
      if (w[col] != 0.0) tau[p] = (1.0 / w[col]) / a(col, col);
      double* target = a.column(col) + i0;
      std::fill(target, target + height, 0.0);
      target[p] = 1.0;
    }
    // T: upper triangular, built column by column so that
    // H(i0) ... H(i1 - 1) = I + Y T Y^T with H(p) = I + tau(p) u(p) u(p)^T.
    gram.assign(width * width, 0.0);
    transposedProduct(height, width, width, y.data(), height, y.data(), height, gram.data(), width);
    t.assign(width * width, 0.0);
    for (std::size_t p = 0; p < width; ++p) {
      t[p + p * width] = tau[p];
      for (std::size_t q = 0; q < p; ++q) {
        double sum = 0.0;
        for (std::size_t s = q; s < p; ++s) sum += t[q + s * width] * gram[s + p * width];
        t[q + p * width] = tau[p] * sum;
      }
    }
    // C += Y (T (Y^T C)) for C = rows i0.., columns i0..
    double* c = a.column(i0) + i0;
    work.assign(width * cols, 0.0);
    transposedProduct(height, cols, width, y.data(), height, c, m, work.data(), width);
    tw.assign(width * cols, 0.0);
    for (std::size_t j = 0; j < cols; ++j)
      for (std::size_t p = 0; p < width; ++p) {
        double sum = 0.0;
        for (std::size_t s = p; s < width; ++s) sum += t[p + s * width] * work[s + j * width];
        tw[p + j * width] = sum;
      }
    addProduct(height, cols, width, y.data(), height, tw.data(), width, c, m);
    i1 = i0;
  }
}

void multiplyInPlace(ColumnMajorMatrix& a, const ColumnMajorMatrix& q) {
  const std::size_t m = a.rows;
  const std::size_t n = a.cols;
  constexpr std::size_t kRows = 1024;
  std::vector<double> block(kRows * n);
  for (std::size_t r0 = 0; r0 < m; r0 += kRows) {
    const std::size_t rows = std::min(kRows, m - r0);
    for (std::size_t k = 0; k < n; ++k) std::copy_n(a.column(k) + r0, rows, block.data() + k * rows);
    product(rows, n, n, block.data(), rows, q.values.data(), n, a.values.data() + r0, m);
  }
}

}  // namespace VTX_120
