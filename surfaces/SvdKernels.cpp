#include "surfaces/SvdKernels.h"

#include <algorithm>
#include <cmath>

#include "surfaces/BlockProducts.h"

namespace VTX_120 {
namespace {

double withSignOf(double magnitude, double sign) { return sign >= 0.0 ? std::fabs(magnitude) : -std::fabs(magnitude); }

// Rows handled together by the row-blocked passes: a block of all columns
// stays in the second-level cache.
constexpr std::size_t kRowBlock = 256;

// Sum of x[k] y[k] over [begin, end), in four interleaved partial sums so
// that it runs as vector arithmetic.
__attribute__((target_clones("avx2", "default")))
double dot(const double* x, const double* y, std::size_t begin, std::size_t end) {
  double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
  std::size_t k = begin;
  for (; k + 4 <= end; k += 4) {
    s0 += x[k] * y[k];
    s1 += x[k + 1] * y[k + 1];
    s2 += x[k + 2] * y[k + 2];
    s3 += x[k + 3] * y[k + 3];
  }
  for (; k < end; ++k) s0 += x[k] * y[k];
  return (s0 + s1) + (s2 + s3);
}

// Sums of x[k] y_c[k] over [begin, end) for several columns y_c at once,
// each summed strictly in order of k: the same numbers as one column at a
// time, but the independent sums overlap in the processor.
constexpr std::size_t kDotColumns = 4;
__attribute__((target_clones("avx2", "default")))
void orderedDots(const double* x, const double* const* y, std::size_t columns, std::size_t begin, std::size_t end,
                 double* sums) {
  if (columns == kDotColumns) {
    const double* y0 = y[0];
    const double* y1 = y[1];
    const double* y2 = y[2];
    const double* y3 = y[3];
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    for (std::size_t k = begin; k < end; ++k) {
      const double xk = x[k];
      s0 += xk * y0[k];
      s1 += xk * y1[k];
      s2 += xk * y2[k];
      s3 += xk * y3[k];
    }
    sums[0] = s0;
    sums[1] = s1;
    sums[2] = s2;
    sums[3] = s3;
    return;
  }
  for (std::size_t c = 0; c < columns; ++c) {
    double s = 0.0;
    for (std::size_t k = begin; k < end; ++k) s += x[k] * y[c][k];
    sums[c] = s;
  }
}

// y[k] += f x[k] over [begin, end).
__attribute__((target_clones("avx2", "default")))
void addScaled(double* y, const double* x, double f, std::size_t begin, std::size_t end) {
  for (std::size_t k = begin; k < end; ++k) y[k] += f * x[k];
}

}  // namespace

__attribute__((target_clones("avx2", "default")))
void bidiagonalise(ColumnMajorMatrix& a, std::vector<double>& w, std::vector<double>& rv1, double& anorm) {
  const std::size_t m = a.rows;
  const std::size_t n = a.cols;
  std::vector<double> rowSums(m);
  double g = 0.0;
  double scale = 0.0;
  anorm = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t l = i + 1;
    rv1[i] = scale * g;
    g = 0.0;
    scale = 0.0;
    double s = 0.0;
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
        // Each column's sum is formed in the same order as one column at a
        // time: the bidiagonal form, and with it the QR iteration's path
        // (and so the order and signs of the result), stay exactly those of
        // the plain algorithm.
        for (std::size_t j0 = l; j0 < n; j0 += kDotColumns) {
          const std::size_t columns = std::min(kDotColumns, n - j0);
          double* targets[kDotColumns];
          double sums[kDotColumns];
          for (std::size_t c = 0; c < columns; ++c) targets[c] = a.column(j0 + c);
          orderedDots(ai, targets, columns, i, m, sums);
          for (std::size_t c = 0; c < columns; ++c) addScaled(targets[c], ai, sums[c] / h, i, m);
        }
        for (std::size_t k = i; k < m; ++k) ai[k] *= scale;
      }
    }
    w[i] = scale * g;
    g = 0.0;
    s = 0.0;
    scale = 0.0;
    if (i < m && i != n - 1) {
      for (std::size_t k = l; k < n; ++k) scale += std::fabs(a(i, k));
      if (scale != 0.0) {
        for (std::size_t k = l; k < n; ++k) {
          a(i, k) /= scale;
          s += a(i, k) * a(i, k);
        }
        const double f = a(i, l);
        g = -withSignOf(std::sqrt(s), f);
        const double h = f * g - s;
        a(i, l) = f - g;
        for (std::size_t k = l; k < n; ++k) rv1[k] = a(i, k) / h;
        // Each row j >= l: s_j = sum over k of a(j, k) a(i, k), then
        // a(j, k) += s_j rv1[k]; done a row block at a time, the sums in the
        // same order as row by row.
        for (std::size_t r0 = l; r0 < m; r0 += kRowBlock) {
          const std::size_t r1 = std::min(m, r0 + kRowBlock);
          double* sums = rowSums.data();
          std::fill(sums + r0, sums + r1, 0.0);
          for (std::size_t k = l; k < n; ++k) {
            const double aik = a(i, k);
            const double* ak = a.column(k);
            for (std::size_t r = r0; r < r1; ++r) sums[r] += ak[r] * aik;
          }
          for (std::size_t k = l; k < n; ++k) {
            const double factor = rv1[k];
            double* ak = a.column(k);
            for (std::size_t r = r0; r < r1; ++r) ak[r] += sums[r] * factor;
          }
        }
        for (std::size_t k = l; k < n; ++k) a(i, k) *= scale;
      }
    }
    const double sum = std::fabs(w[i]) + std::fabs(rv1[i]);
    anorm = anorm > sum ? anorm : sum;
  }
}

namespace {

// One left reflection of the accumulation, as NR-style Golub-Reinsch
// applies it, restricted to columns (i, end): a(i, j) is cleared, then
// a(:, j) += ((u . a(:, j)) / u(i)) / w(i) u with u the reflection vector
// kept in column i; finally column i becomes U's column i.
void accumulateOneLeft(ColumnMajorMatrix& a, const std::vector<double>& w, std::size_t i, std::size_t end) {
  const std::size_t m = a.rows;
  const std::size_t l = i + 1;
  double g = w[i];
  for (std::size_t j = l; j < end; ++j) a(i, j) = 0.0;
  double* ai = a.column(i);
  if (g != 0.0) {
    g = 1.0 / g;
    for (std::size_t j = l; j < end; ++j) {
      double* aj = a.column(j);
      const double f = (dot(ai, aj, l, m) / ai[i]) * g;
      addScaled(aj, ai, f, i, m);
    }
    for (std::size_t j = i; j < m; ++j) ai[j] *= g;
  } else {
    for (std::size_t j = i; j < m; ++j) ai[j] = 0.0;
  }
  ai[i] += 1.0;
}

// Reflections accumulated together: their product I + Y T Y^T (compact WY
// form) is applied to the columns right of the panel with matrix products.
constexpr std::size_t kPanelWidth = 32;

}  // namespace

void accumulateLeft(ColumnMajorMatrix& a, const std::vector<double>& w) {
  const std::size_t m = a.rows;
  const std::size_t n = a.cols;
  std::vector<double> y, t, gram, work;
  for (std::size_t i1 = std::min(m, n); i1 > 0;) {
    const std::size_t i0 = i1 > kPanelWidth ? i1 - kPanelWidth : 0;
    const std::size_t width = i1 - i0;
    const std::size_t trailing = n - i1;
    if (trailing > 0) {
      const std::size_t height = m - i0;
      for (std::size_t j = i1; j < n; ++j)
        for (std::size_t i = i0; i < i1; ++i) a(i, j) = 0.0;
      // Y: the panel's reflection vectors, rows i0.. (zero above each one's start).
      y.assign(height * width, 0.0);
      std::vector<double> tau(width, 0.0);
      for (std::size_t p = 0; p < width; ++p) {
        const std::size_t col = i0 + p;
        std::copy(a.column(col) + col, a.column(col) + m, y.data() + p * height + p);
        if (w[col] != 0.0) tau[p] = (1.0 / w[col]) / a(col, col);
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
      // C += Y (T (Y^T C)) for C = rows i0.., columns i1..
      double* c = a.column(i1) + i0;
      work.assign(width * trailing, 0.0);
      transposedProduct(height, trailing, width, y.data(), height, c, m, work.data(), width);
      std::vector<double> tw(width * trailing, 0.0);
      for (std::size_t j = 0; j < trailing; ++j)
        for (std::size_t p = 0; p < width; ++p) {
          double sum = 0.0;
          for (std::size_t s = p; s < width; ++s) sum += t[p + s * width] * work[s + j * width];
          tw[p + j * width] = sum;
        }
      addProduct(height, trailing, width, y.data(), height, tw.data(), width, c, m);
    }
    for (std::size_t i = i1; i-- > i0;) accumulateOneLeft(a, w, i, i1);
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
    for (std::size_t k = 0; k < n; ++k) {
      double* from = a.column(k) + r0;
      std::copy_n(from, rows, block.data() + k * rows);
      std::fill_n(from, rows, 0.0);
    }
    addProduct(rows, n, n, block.data(), rows, q.values.data(), n, a.values.data() + r0, m);
  }
}

}  // namespace VTX_120
