#include "surfaces/SvdKernels.h"

#include <algorithm>
#include <cmath>

namespace VTX_120 {
namespace {

double withSignOf(double magnitude, double sign) { return sign >= 0.0 ? std::fabs(magnitude) : -std::fabs(magnitude); }

// Rows handled together by the row-blocked passes: a block of all columns
// stays in the second-level cache.
constexpr std::size_t kRowBlock = 256;

}  // namespace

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
        for (std::size_t j = l; j < n; ++j) {
          double* aj = a.column(j);
          double dot = 0.0;
          for (std::size_t k = i; k < m; ++k) dot += ai[k] * aj[k];
          const double factor = dot / h;
          for (std::size_t k = i; k < m; ++k) aj[k] += factor * ai[k];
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

void accumulateLeft(ColumnMajorMatrix& a, const std::vector<double>& w) {
  const std::size_t m = a.rows;
  const std::size_t n = a.cols;
  for (std::size_t ii = std::min(m, n); ii-- > 0;) {
    const std::size_t i = ii;
    const std::size_t l = i + 1;
    double g = w[i];
    for (std::size_t j = l; j < n; ++j) a(i, j) = 0.0;
    double* ai = a.column(i);
    if (g != 0.0) {
      g = 1.0 / g;
      for (std::size_t j = l; j < n; ++j) {
        double* aj = a.column(j);
        double s = 0.0;
        for (std::size_t k = l; k < m; ++k) s += ai[k] * aj[k];
        const double f = (s / ai[i]) * g;
        for (std::size_t k = i; k < m; ++k) aj[k] += f * ai[k];
      }
      for (std::size_t j = i; j < m; ++j) ai[j] *= g;
    } else {
      for (std::size_t j = i; j < m; ++j) ai[j] = 0.0;
    }
    ai[i] += 1.0;
  }
}

void multiplyInPlace(ColumnMajorMatrix& a, const ColumnMajorMatrix& q) {
  const std::size_t m = a.rows;
  const std::size_t n = a.cols;
  constexpr std::size_t kCols = 4;
  std::vector<double> block(kRowBlock * n);
  double out[kRowBlock * kCols];
  for (std::size_t r0 = 0; r0 < m; r0 += kRowBlock) {
    const std::size_t rows = std::min(kRowBlock, m - r0);
    for (std::size_t k = 0; k < n; ++k) std::copy_n(a.column(k) + r0, rows, block.data() + k * kRowBlock);
    for (std::size_t j0 = 0; j0 < n; j0 += kCols) {
      const std::size_t cols = std::min(kCols, n - j0);
      std::fill(out, out + kRowBlock * kCols, 0.0);
      for (std::size_t k = 0; k < n; ++k) {
        const double* t = block.data() + k * kRowBlock;
        for (std::size_t c = 0; c < cols; ++c) {
          const double qkc = q(k, j0 + c);
          if (qkc == 0.0) continue;
          double* o = out + c * kRowBlock;
          for (std::size_t r = 0; r < rows; ++r) o[r] += t[r] * qkc;
        }
      }
      for (std::size_t c = 0; c < cols; ++c) std::copy_n(out + c * kRowBlock, rows, a.column(j0 + c) + r0);
    }
  }
}

}  // namespace VTX_120
