#include "surfaces/Svd.h"

#include <algorithm>
#include <cmath>

#include "surfaces/SvdKernels.h"

namespace VTX_120 {
namespace {

// Length of (a, b) without overflow or underflow of the squares.
double hypotenuse(double a, double b) {
  const double absA = std::fabs(a);
  const double absB = std::fabs(b);
  if (absA > absB) return absA * std::sqrt(1.0 + (absB / absA) * (absB / absA));
  return absB == 0.0 ? 0.0 : absB * std::sqrt(1.0 + (absA / absB) * (absA / absB));
}

double withSignOf(double magnitude, double sign) { return sign >= 0.0 ? std::fabs(magnitude) : -std::fabs(magnitude); }

// Rotates columns x and y of an n-row column-major block:
// x <- x c + y s, y <- y c - x s.
void rotateColumns(double* x, double* y, std::size_t n, double c, double s) {
  for (std::size_t r = 0; r < n; ++r) {
    const double xr = x[r];
    const double yr = y[r];
    x[r] = xr * c + yr * s;
    y[r] = yr * c - xr * s;
  }
}

}  // namespace

SvdOutcome computeSvd(ColumnMajorMatrix& a, std::vector<double>& w, ColumnMajorMatrix& v) {
  const std::size_t n = a.cols;
  w.assign(n, 0.0);
  v = ColumnMajorMatrix(n, n);
  if (n == 0) return SvdOutcome::Converged;
  std::vector<double> rv1(n, 0.0);

  // Householder reduction to bidiagonal form; `a` keeps the reflections.
  double anorm = 0.0;
  bidiagonalise(a, w, rv1, anorm);
  double g = 0.0;

  // Right-hand transformations into V.
  {
    std::vector<double> rowI(n);
    std::size_t l = n;
    for (std::size_t ii = n; ii-- > 0;) {
      const std::size_t i = ii;
      if (i < n - 1) {
        if (g != 0.0) {
          for (std::size_t j = l; j < n; ++j) rowI[j] = a(i, j);
          for (std::size_t j = l; j < n; ++j) v(j, i) = (rowI[j] / rowI[l]) / g;
          const double* vi = v.column(i);
          for (std::size_t j = l; j < n; ++j) {
            double* vj = v.column(j);
            double s = 0.0;
            for (std::size_t k = l; k < n; ++k) s += rowI[k] * vj[k];
            for (std::size_t k = l; k < n; ++k) vj[k] += s * vi[k];
          }
        }
        for (std::size_t j = l; j < n; ++j) v(i, j) = v(j, i) = 0.0;
      }
      v(i, i) = 1.0;
      g = rv1[i];
      l = i;
    }
  }

  // Left-hand transformations: `a` becomes U before the QR rotations.
  accumulateLeft(a, w);

  // The QR rotations of U are gathered in q (n x n) and applied to U at the
  // end as one product: the iteration depends only on w, rv1 and anorm.
  ColumnMajorMatrix q(n, n);
  for (std::size_t i = 0; i < n; ++i) q(i, i) = 1.0;

  SvdOutcome outcome = SvdOutcome::Converged;
  for (std::size_t kk = n; kk-- > 0 && outcome == SvdOutcome::Converged;) {
    const std::size_t k = kk;
    for (int sweeps = 0;; ++sweeps) {
      // Test for splitting; rv1[0] is always 0, so the search ends at l = 0.
      bool cancel = true;
      std::size_t l = k;
      for (;; --l) {
        if (l == 0 || std::fabs(rv1[l]) + anorm == anorm) {
          cancel = false;
          break;
        }
        if (std::fabs(w[l - 1]) + anorm == anorm) break;
      }
      if (cancel) {
        const std::size_t nm = l - 1;
        double c = 0.0;
        double s = 1.0;
        for (std::size_t i = l; i <= k; ++i) {
          const double f = s * rv1[i];
          rv1[i] = c * rv1[i];
          if (std::fabs(f) + anorm == anorm) break;
          g = w[i];
          double h = hypotenuse(f, g);
          w[i] = h;
          h = 1.0 / h;
          c = g * h;
          s = -f * h;
          rotateColumns(q.column(nm), q.column(i), n, c, s);
        }
      }
      double z = w[k];
      if (l == k) {
        if (z < 0.0) {
          w[k] = -z;
          double* vk = v.column(k);
          for (std::size_t j = 0; j < n; ++j) vk[j] = -vk[j];
        }
        break;
      }
      if (sweeps == kMaxSvdSweepsPerValue) {
        outcome = SvdOutcome::IterationLimitReached;
        break;
      }
      // Shift from the bottom 2 x 2 minor.
      double x = w[l];
      const std::size_t nm = k - 1;
      double y = w[nm];
      g = rv1[nm];
      double h = rv1[k];
      double f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0 * h * y);
      g = hypotenuse(f, 1.0);
      f = ((x - z) * (x + z) + h * ((y / (f + withSignOf(g, f))) - h)) / x;
      // Next QR transformation.
      double c = 1.0;
      double s = 1.0;
      for (std::size_t j = l; j <= nm; ++j) {
        const std::size_t i = j + 1;
        g = rv1[i];
        y = w[i];
        h = s * g;
        g = c * g;
        z = hypotenuse(f, h);
        rv1[j] = z;
        c = f / z;
        s = h / z;
        f = x * c + g * s;
        g = g * c - x * s;
        h = y * s;
        y *= c;
        rotateColumns(v.column(j), v.column(i), n, c, s);
        z = hypotenuse(f, h);
        w[j] = z;
        if (z != 0.0) {
          z = 1.0 / z;
          c = f * z;
          s = h * z;
        }
        f = c * g + s * y;
        x = c * y - s * g;
        rotateColumns(q.column(j), q.column(i), n, c, s);
      }
      rv1[l] = 0.0;
      rv1[k] = f;
      w[k] = x;
    }
  }

  multiplyInPlace(a, q);
  return outcome;
}

}  // namespace VTX_120
