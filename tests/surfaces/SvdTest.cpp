/*
 * Checks computeSvd on column-major matrices against three yardsticks. The product U diag(w) V^T
 * must rebuild A, and the values, once sorted, must match LAPACK's dgesvd. The order, signs and
 * vectors must also match referenceSvd, which takes the same data row-major. Further tests hold
 * each narrower instruction set to the widest one the processor offers, and cover non-finite and
 * empty input. Each Shape draws its entries from a generator seeded by its size, so runs repeat
 * exactly.
 */
#include "surfaces/Svd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "ReferenceSvd.h"
#include "surfaces/SvdInstructionSet.h"

// This is the Fortran LAPACK entry point: every argument is passed by pointer and the matrix is
// column-major.
extern "C" void dgesvd_(const char* jobu, const char* jobvt, const int* m, const int* n, double* a, const int* lda,
                        double* s, double* u, const int* ldu, double* vt, const int* ldvt, double* work,
                        const int* lwork, int* info);

namespace VTX_120 {
namespace {

// Row-major input, as the reference takes it.
struct Shape {
  const char* label;
  std::size_t rows;
  std::size_t cols;
  std::function<double(std::size_t, std::size_t, std::mt19937_64&)> entry;
};

double normalEntry(std::size_t, std::size_t, std::mt19937_64& random) {
  return std::normal_distribution<double>()(random);
}

std::vector<double> rowMajor(const Shape& shape) {
  // Seeding with rows * 1000 + cols gives each shape its own fixed sequence; 50 x 7 uses seed
  // 50007.
  std::mt19937_64 random(shape.rows * 1000 + shape.cols);
  std::vector<double> a(shape.rows * shape.cols);
  for (std::size_t i = 0; i < shape.rows; ++i)
    for (std::size_t j = 0; j < shape.cols; ++j) a[i * shape.cols + j] = shape.entry(i, j, random);
  return a;
}

ColumnMajorMatrix toColumnMajor(const std::vector<double>& a, std::size_t rows, std::size_t cols) {
  ColumnMajorMatrix matrix(rows, cols);
  for (std::size_t i = 0; i < rows; ++i)
    for (std::size_t j = 0; j < cols; ++j) matrix(i, j) = a[i * cols + j];
  return matrix;
}

std::vector<double> lapackSingularValues(const std::vector<double>& a, std::size_t rows, std::size_t cols) {
  // dgesvd overwrites its input, hence the copy.
  ColumnMajorMatrix copy = toColumnMajor(a, rows, cols);
  const int m = static_cast<int>(rows), n = static_cast<int>(cols), one = 1;
  std::vector<double> s(std::min(rows, cols));
  double query = 0;
  int lwork = -1, info = 0;
  // The first call, with lwork -1, only writes the best workspace size into query. "N", "N" asks
  // for values alone, so the null U and V with leading dimension 1 are not referenced.
  dgesvd_("N", "N", &m, &n, copy.values.data(), &m, s.data(), nullptr, &one, nullptr, &one, &query, &lwork, &info);
  lwork = static_cast<int>(query);
  std::vector<double> work(lwork);
  dgesvd_("N", "N", &m, &n, copy.values.data(), &m, s.data(), nullptr, &one, nullptr, &one, work.data(), &lwork,
          &info);
  EXPECT_EQ(info, 0);
  // LAPACK returns min(m, n) values in descending order.
  return s;
}

// The shapes cover square, wide and tall matrices, columns scaled down by powers of ten, an
// exactly zero column, a sine column among cosines, and an all-zero matrix whose values are all 0.
const Shape kShapes[] = {
    {"1x1", 1, 1, normalEntry},
    {"2x2", 2, 2, normalEntry},
    {"square 9", 9, 9, normalEntry},
    {"wide 3x7", 3, 7, normalEntry},
    {"tall 50x7", 50, 7, normalEntry},
    {"tall 3000x40", 3000, 40, normalEntry},
    {"tall 20000x70", 20000, 70, normalEntry},
    {"graded columns 500x12", 500, 12,
     [](std::size_t, std::size_t j, std::mt19937_64& r) { return normalEntry(0, 0, r) * std::pow(10.0, -double(j)); }},
    {"zero column 40x6", 40, 6,
     [](std::size_t, std::size_t j, std::mt19937_64& r) { return j == 2 ? 0.0 : normalEntry(0, 0, r); }},
    {"repeated column 40x6", 40, 6,
     [](std::size_t i, std::size_t j, std::mt19937_64&) { return j == 4 ? std::sin(double(i)) : std::cos(double(i * (j + 1))); }},
    {"all zero 5x3", 5, 3, [](std::size_t, std::size_t, std::mt19937_64&) { return 0.0; }},
};

double largestMagnitude(const std::vector<double>& values) {
  double largest = 0.0;
  for (double value : values) largest = std::max(largest, std::fabs(value));
  return largest;
}

TEST(Svd, FactorsRebuildTheMatrixAndKeepTheReferenceOrderAndSigns) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.label);
    const std::size_t m = shape.rows, n = shape.cols;
    const std::vector<double> a = rowMajor(shape);
    ColumnMajorMatrix u = toColumnMajor(a, m, n);
    std::vector<double> w;
    ColumnMajorMatrix v;
    // computeSvd overwrites u with U and fills w and v.
    ASSERT_EQ(computeSvd(u, w, v), SvdOutcome::Converged);
    ASSERT_EQ(w.size(), n);
    ASSERT_EQ(u.rows, m);
    ASSERT_EQ(v.rows, n);

    // The rebuild bound is relative to the largest entry of A; the smallest normal double is used
    // when A is all zero, so that the bound is not 0.
    const double scale = std::max(largestMagnitude(a), std::numeric_limits<double>::min());
    double worst = 0.0;
    for (std::size_t i = 0; i < m; ++i)
      for (std::size_t j = 0; j < n; ++j) {
        double sum = 0.0;
        // Entry (i, j) of U diag(w) V^T is the sum over k of U(i,k) w[k] V(j,k).
        for (std::size_t k = 0; k < n; ++k) sum += u(i, k) * w[k] * v(j, k);
        worst = std::max(worst, std::fabs(sum - a[i * n + j]));
      }
    EXPECT_LE(worst, 1e-12 * scale) << "U diag(w) V^T differs from A";

    // V is orthogonal; so are the columns of U that belong to non-zero values.
    const double wMax = largestMagnitude(w);
    for (std::size_t p = 0; p < n; ++p)
      for (std::size_t q = 0; q < n; ++q) {
        double vv = 0.0, uu = 0.0;
        for (std::size_t k = 0; k < n; ++k) vv += v(k, p) * v(k, q);
        EXPECT_NEAR(vv, p == q ? 1.0 : 0.0, 1e-12) << p << "," << q;
        // Columns of U whose value is zero or nearly so are not constrained, so only pairs whose
        // values both exceed 1e-8 of the largest are checked.
        if (w[p] > 1e-8 * wMax && w[q] > 1e-8 * wMax) {
          for (std::size_t i = 0; i < m; ++i) uu += u(i, p) * u(i, q);
          EXPECT_NEAR(uu, p == q ? 1.0 : 0.0, 1e-12) << p << "," << q;
        }
      }

    for (double value : w) EXPECT_GE(value, 0.0);

    std::vector<double> sorted = w;
    // Sorting w in descending order lines it up with LAPACK; only the first min(m, n) sorted
    // values have a LAPACK counterpart.
    std::sort(sorted.rbegin(), sorted.rend());
    const std::vector<double> lapack = lapackSingularValues(a, m, n);
    // The 1e-300 floor keeps the tolerance positive for the all-zero shape.
    for (std::size_t k = 0; k < lapack.size(); ++k) EXPECT_NEAR(sorted[k], lapack[k], 1e-12 * std::max(wMax, 1e-300));

    const auto reference = testing::referenceSvd(a, m, n);
    ASSERT_FALSE(reference.iterationLimitReached);
    // w is compared unsorted, and V and U column by column, so computeSvd must reproduce the
    // reference's order and signs, not only its values.
    for (std::size_t k = 0; k < n; ++k) {
      EXPECT_NEAR(w[k], reference.w[k], 1e-12 * std::max(wMax, 1e-300)) << "value " << k;
      for (std::size_t j = 0; j < n; ++j) EXPECT_NEAR(v(j, k), reference.v[j * n + k], 1e-12) << "V " << j << "," << k;
      double uWorst = 0.0;
      for (std::size_t i = 0; i < m; ++i) uWorst = std::max(uWorst, std::fabs(u(i, k) - reference.u[i * n + k]));
      EXPECT_LE(uWorst, 1e-12) << "U column " << k;
    }
  }
}

// Every narrower instruction set must give the widest one's bidiagonal form
// bit for bit (so the same w and V) and its U up to the rounding of the
// matrix products. The shapes shrink through every remainder of the
// kernels' row tiles and column groups as the steps go on.
TEST(Svd, NarrowerInstructionSetsMatchTheWidest) {
  const SvdInstructions widest = processorSvdInstructions();
  if (widest == SvdInstructions::Baseline) GTEST_SKIP() << "this processor runs the baseline kernels only";
  const Shape shapes[] = {
      {"tall 1037x45", 1037, 45, normalEntry},
      {"graded columns 300x37", 300, 37,
       [](std::size_t, std::size_t j, std::mt19937_64& r) { return normalEntry(0, 0, r) * std::pow(2.0, -double(j)); }},
      {"zero column 203x37", 203, 37,
       [](std::size_t, std::size_t j, std::mt19937_64& r) { return j == 5 ? 0.0 : normalEntry(0, 0, r); }},
      {"wide 19x41", 19, 41, normalEntry},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.label);
    const std::size_t m = shape.rows, n = shape.cols;
    const std::vector<double> a = rowMajor(shape);
    ColumnMajorMatrix widestU = toColumnMajor(a, m, n);
    std::vector<double> widestW;
    ColumnMajorMatrix widestV;
    ASSERT_EQ(computeSvd(widestU, widestW, widestV), SvdOutcome::Converged);
    for (SvdInstructions narrower : {SvdInstructions::Baseline, SvdInstructions::Avx2Fma}) {
      // The check relies on the enum growing from narrowest to widest; sets at or above the widest
      // are skipped.
      if (narrower >= widest) continue;
      SCOPED_TRACE(static_cast<int>(narrower));
      ColumnMajorMatrix u = toColumnMajor(a, m, n);
      std::vector<double> w;
      ColumnMajorMatrix v;
      {
        // The cap holds only inside this block and is lifted before the comparisons and the next
        // set.
        SvdInstructionCap cap(narrower);
        ASSERT_EQ(computeSvd(u, w, v), SvdOutcome::Converged);
      }
      EXPECT_EQ(w, widestW);
      EXPECT_EQ(v.values, widestV.values);
      double uWorst = 0.0;
      for (std::size_t i = 0; i < u.values.size(); ++i)
        uWorst = std::max(uWorst, std::fabs(u.values[i] - widestU.values[i]));
      EXPECT_LE(uWorst, 1e-13);
    }
  }
}

TEST(Svd, NonFiniteInputReportsTheIterationLimit) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (double bad : {nan, inf}) {
    std::vector<double> a(6 * 4, 1.0);
    // Every fifth entry (0, 5, 10, 15 and 20 of the 24) is made non-finite.
    for (std::size_t i = 0; i < a.size(); i += 5) a[i] = bad;
    ColumnMajorMatrix matrix = toColumnMajor(a, 6, 4);
    std::vector<double> w;
    ColumnMajorMatrix v;
    EXPECT_EQ(computeSvd(matrix, w, v), SvdOutcome::IterationLimitReached) << bad;
    EXPECT_TRUE(testing::referenceSvd(a, 6, 4).iterationLimitReached) << bad;
    // w still has one entry per column even when the sweeps give up.
    EXPECT_EQ(w.size(), 4u);
  }
}

TEST(Svd, EmptyShapes) {
  // Shapes 0 x 0, 0 x 3 and 4 x 0 each converge, with w holding one zero per column, so 4 x 0
  // gives an empty w.
  for (auto [rows, cols] : {std::pair<std::size_t, std::size_t>{0, 0}, {0, 3}, {4, 0}}) {
    ColumnMajorMatrix matrix(rows, cols);
    std::vector<double> w;
    ColumnMajorMatrix v;
    EXPECT_EQ(computeSvd(matrix, w, v), SvdOutcome::Converged);
    EXPECT_EQ(w, std::vector<double>(cols, 0.0));
  }
}

}  // namespace
}  // namespace VTX_120
