/*
 * Computes A = U diag(w) V^T for a row-major m x n matrix in three stages. Householder reflections
 * first reduce A to upper bidiagonal form, and the left and right reflections are then multiplied
 * out into U (in place of A) and V. Implicit-shift QR sweeps with plane rotations then drive the
 * superdiagonal to zero. The values stay in the order the sweeps leave them and are made
 * non-negative by negating the matching column of V. A value that does not settle within 30 sweeps
 * ends the run with iterationLimitReached set.
 */
#include "ReferenceSvd.h"

#include <algorithm>
#include <cmath>

namespace VTX_120::testing {
namespace {

// Computes sqrt(a*a + b*b) by factoring out the larger magnitude, so the squares cannot overflow;
// for 3 and 4 it is 4 * sqrt(1 + 0.5625) = 5.
double pythag(double a, double b) {
  double absa = std::fabs(a), absb = std::fabs(b);
  if (absa > absb) return absa * std::sqrt(1.0 + (absb / absa) * (absb / absa));
  return absb == 0.0 ? 0.0 : absb * std::sqrt(1.0 + (absa / absb) * (absa / absb));
}
// Gives |a| with the sign of b, where b = 0 counts as positive.
double sign(double a, double b) { return b >= 0.0 ? std::fabs(a) : -std::fabs(a); }
double fmax(double a, double b) { return a > b ? a : b; }

}  // namespace

// a is taken by value and overwritten step by step until it holds U.
ReferenceSvdResult referenceSvd(std::vector<double> av, std::size_t mu, std::size_t nu) {
  const int m = static_cast<int>(mu), n = static_cast<int>(nu);
  ReferenceSvdResult out;
  out.w.assign(nu, 0.0);
  out.v.assign(nu * nu, 0.0);
  auto a = [&](int i, int j) -> double& { return av[static_cast<std::size_t>(i) * nu + j]; };
  auto v = [&](int i, int j) -> double& { return out.v[static_cast<std::size_t>(i) * nu + j]; };
  std::vector<double>& w = out.w;
  std::vector<double> rv1(nu);
  int flag, i, its, j, jj, k, l = 0, nm;
  double anorm, c, f, g, h, s, scale, x, y, z;

  g = scale = anorm = 0.0;
  // Bidiagonalisation: column step i zeroes column i below the diagonal, and row step i zeroes row
  // i to the right of the superdiagonal.
  for (i = 0; i < n; i++) {
    l = i + 1;
    // rv1 holds the superdiagonal. Entry i comes from the row step of i - 1, and rv1[0] is always
    // 0 because scale and g start at 0.
    rv1[i] = scale * g;
    g = s = scale = 0.0;
    if (i < m) {
      // Scaling by the sum of absolute values keeps the sums of squares in range; an all-zero
      // column skips the reflection.
      for (k = i; k < m; k++) scale += std::fabs(a(k, i));
      if (scale != 0.0) {
        for (k = i; k < m; k++) {
          a(k, i) /= scale;
          s += a(k, i) * a(k, i);
        }
        f = a(i, i);
        // g takes the sign opposite to f, so f - g adds magnitudes instead of cancelling.
        g = -sign(std::sqrt(s), f);
        h = f * g - s;
        a(i, i) = f - g;
        for (j = l; j < n; j++) {
          for (s = 0.0, k = i; k < m; k++) s += a(k, i) * a(k, j);
          f = s / h;
          for (k = i; k < m; k++) a(k, j) += f * a(k, i);
        }
        for (k = i; k < m; k++) a(k, i) *= scale;
      }
    }
    w[i] = scale * g;
    g = s = scale = 0.0;
    if (i < m && i != n - 1) {
      for (k = l; k < n; k++) scale += std::fabs(a(i, k));
      if (scale != 0.0) {
        for (k = l; k < n; k++) {
          a(i, k) /= scale;
          s += a(i, k) * a(i, k);
        }
        f = a(i, l);
        g = -sign(std::sqrt(s), f);
        h = f * g - s;
        a(i, l) = f - g;
        // From l on, rv1 briefly holds the reflection vector divided by h, which is then applied
        // to the rows below; later column steps overwrite these entries.
        for (k = l; k < n; k++) rv1[k] = a(i, k) / h;
        for (j = l; j < m; j++) {
          for (s = 0.0, k = l; k < n; k++) s += a(j, k) * a(i, k);
          for (k = l; k < n; k++) a(j, k) += s * rv1[k];
        }
        for (k = l; k < n; k++) a(i, k) *= scale;
      }
    }
    // anorm, the largest |diagonal| + |superdiagonal|, is the yardstick for the later tests x +
    // anorm == anorm, which treat x as negligible.
    anorm = fmax(anorm, std::fabs(w[i]) + std::fabs(rv1[i]));
  }
  // Accumulates the row reflections into V from the last row up; g carries the row-step value
  // saved on the previous pass.
  for (i = n - 1; i >= 0; i--) {
    if (i < n - 1) {
      if (g != 0.0) {
        for (j = l; j < n; j++) v(j, i) = (a(i, j) / a(i, l)) / g;
        for (j = l; j < n; j++) {
          for (s = 0.0, k = l; k < n; k++) s += a(i, k) * v(k, j);
          for (k = l; k < n; k++) v(k, j) += s * v(k, i);
        }
      }
      for (j = l; j < n; j++) v(i, j) = v(j, i) = 0.0;
    }
    v(i, i) = 1.0;
    g = rv1[i];
    l = i;
  }
  // Accumulates the column reflections into a, turning it into U; a column whose value is 0
  // becomes the unit column e_i.
  for (i = std::min(m, n) - 1; i >= 0; i--) {
    l = i + 1;
    g = w[i];
    for (j = l; j < n; j++) a(i, j) = 0.0;
    if (g != 0.0) {
      g = 1.0 / g;
      for (j = l; j < n; j++) {
        for (s = 0.0, k = l; k < m; k++) s += a(k, i) * a(k, j);
        f = (s / a(i, i)) * g;
        for (k = i; k < m; k++) a(k, j) += f * a(k, i);
      }
      for (j = i; j < m; j++) a(j, i) *= g;
    } else {
      for (j = i; j < m; j++) a(j, i) = 0.0;
    }
    ++a(i, i);
  }
  for (k = n - 1; k >= 0; k--) {
    for (its = 0;; its++) {
      flag = 1;
      // Finds the start l of the unreduced block that ends at k. The search stops with flag 0
      // where the superdiagonal is negligible. It stops with flag 1 where the diagonal entry
      // before l is negligible, and then rv1[l] must first be rotated away.
      for (l = k; l >= 0; l--) {
        nm = l - 1;
        if (l == 0 || std::fabs(rv1[l]) + anorm == anorm) {
          flag = 0;
          break;
        }
        if (std::fabs(w[nm]) + anorm == anorm) break;
      }
      // Cancels rv1[l] against the negligible w[nm] with rotations applied to columns nm and i of
      // U.
      if (flag) {
        c = 0.0;
        s = 1.0;
        for (i = l; i <= k; i++) {
          f = s * rv1[i];
          rv1[i] = c * rv1[i];
          if (std::fabs(f) + anorm == anorm) break;
          g = w[i];
          h = pythag(f, g);
          w[i] = h;
          h = 1.0 / h;
          c = g * h;
          s = -f * h;
          for (j = 0; j < m; j++) {
            y = a(j, nm);
            z = a(j, i);
            a(j, nm) = y * c + z * s;
            a(j, i) = z * c - y * s;
          }
        }
      }
      z = w[k];
      // A block of size one means w[k] has converged.
      if (l == k) {
        if (z < 0.0) {
          w[k] = -z;
          for (j = 0; j < n; j++) v(j, k) = -v(j, k);
        }
        break;
      }
      // The 6 x 4 NaN and infinity cases in the SVD tests end here, because their negligibility
      // tests never hold.
      if (its == 30) {
        out.iterationLimitReached = true;
        out.u = std::move(av);
        return out;
      }
      // The shift comes from the trailing 2 x 2 block; f and x start the first rotation of the
      // sweep.
      x = w[l];
      nm = k - 1;
      y = w[nm];
      g = rv1[nm];
      h = rv1[k];
      f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0 * h * y);
      g = pythag(f, 1.0);
      f = ((x - z) * (x + z) + h * ((y / (f + sign(g, f))) - h)) / x;
      c = s = 1.0;
      // Each pass chases the bulge one step down, with a right rotation applied to V and a left
      // rotation applied to U.
      for (j = l; j <= nm; j++) {
        i = j + 1;
        g = rv1[i];
        y = w[i];
        h = s * g;
        g = c * g;
        z = pythag(f, h);
        rv1[j] = z;
        c = f / z;
        s = h / z;
        f = x * c + g * s;
        g = g * c - x * s;
        h = y * s;
        y *= c;
        for (jj = 0; jj < n; jj++) {
          x = v(jj, j);
          z = v(jj, i);
          v(jj, j) = x * c + z * s;
          v(jj, i) = z * c - x * s;
        }
        z = pythag(f, h);
        w[j] = z;
        // A zero z leaves c and s from the right rotation in use.
        if (z != 0.0) {
          z = 1.0 / z;
          c = f * z;
          s = h * z;
        }
        f = c * g + s * y;
        x = c * y - s * g;
        for (jj = 0; jj < m; jj++) {
          y = a(jj, j);
          z = a(jj, i);
          a(jj, j) = y * c + z * s;
          a(jj, i) = z * c - y * s;
        }
      }
      rv1[l] = 0.0;
      rv1[k] = f;
      w[k] = x;
    }
  }
  // w is handed back in sweep order, not sorted.
  out.u = std::move(av);
  return out;
}

}  // namespace VTX_120::testing
