#include "surfaces/BlockProducts.h"

#include <algorithm>
#include <vector>

namespace VTX_120 {
namespace {

typedef double Vec4 __attribute__((vector_size(32)));

constexpr std::size_t kTileRows = 8;   // two vectors of four
constexpr std::size_t kTileCols = 4;
constexpr std::size_t kPackRows = 128;  // rows of a packed into one contiguous block

// Vectors are moved with memcpy inside the kernels (never passed to or
// returned from a function), so the baseline build keeps its calling
// convention.
#define VTX_LOAD(vector, from) __builtin_memcpy(&(vector), (from), sizeof(Vec4))
#define VTX_STORE(to, vector) __builtin_memcpy((to), &(vector), sizeof(Vec4))

#define VTX_PER_PROCESSOR __attribute__((target_clones("avx2", "default")))

}  // namespace

VTX_PER_PROCESSOR
void addProduct(std::size_t rows, std::size_t cols, std::size_t depth, const double* a, std::size_t lda,
                const double* b, std::size_t ldb, double* c, std::size_t ldc) {
  if (rows == 0 || cols == 0 || depth == 0) return;
  // b in panels of four columns, row by row: [k * 4 + column].
  const std::size_t panels = (cols + kTileCols - 1) / kTileCols;
  std::vector<double> packedB(panels * depth * kTileCols, 0.0);
  for (std::size_t p = 0; p < panels; ++p)
    for (std::size_t k = 0; k < depth; ++k)
      for (std::size_t q = 0; q < kTileCols && p * kTileCols + q < cols; ++q)
        packedB[(p * depth + k) * kTileCols + q] = b[k + (p * kTileCols + q) * ldb];
  // a in blocks of kPackRows rows, column by column, zero padded.
  std::vector<double> packedA(kPackRows * depth);
  for (std::size_t r0 = 0; r0 < rows; r0 += kPackRows) {
    const std::size_t blockRows = std::min(kPackRows, rows - r0);
    for (std::size_t k = 0; k < depth; ++k) {
      double* to = packedA.data() + k * kPackRows;
      std::copy_n(a + r0 + k * lda, blockRows, to);
      std::fill(to + blockRows, to + kPackRows, 0.0);
    }
    for (std::size_t rr = 0; rr < blockRows; rr += kTileRows) {
      const std::size_t tileRows = std::min(kTileRows, blockRows - rr);
      for (std::size_t p = 0; p < panels; ++p) {
        Vec4 acc[kTileCols][2] = {};
        const double* pa = packedA.data() + rr;
        const double* pb = packedB.data() + p * depth * kTileCols;
        for (std::size_t k = 0; k < depth; ++k) {
          Vec4 a0, a1;
          VTX_LOAD(a0, pa + k * kPackRows);
          VTX_LOAD(a1, pa + k * kPackRows + 4);
          for (std::size_t q = 0; q < kTileCols; ++q) {
            const double bk = pb[k * kTileCols + q];
            const Vec4 bq = {bk, bk, bk, bk};
            acc[q][0] += a0 * bq;
            acc[q][1] += a1 * bq;
          }
        }
        for (std::size_t q = 0; q < kTileCols && p * kTileCols + q < cols; ++q) {
          double* out = c + r0 + rr + (p * kTileCols + q) * ldc;
          double sums[kTileRows];
          VTX_STORE(sums, acc[q][0]);
          VTX_STORE(sums + 4, acc[q][1]);
          for (std::size_t r = 0; r < tileRows; ++r) out[r] += sums[r];
        }
      }
    }
  }
}

VTX_PER_PROCESSOR
void transposedProduct(std::size_t rows, std::size_t cols, std::size_t depth, const double* a, std::size_t lda,
                       const double* b, std::size_t ldb, double* c, std::size_t ldc) {
  for (std::size_t j = 0; j < cols; ++j)
    for (std::size_t p = 0; p < depth; ++p) c[p + j * ldc] = 0.0;
  constexpr std::size_t kOutA = 4;
  constexpr std::size_t kOutB = 2;
  constexpr std::size_t kBlockRows = 512;  // the row block of a and b stays in cache
  for (std::size_t r0 = 0; r0 < rows; r0 += kBlockRows) {
    const std::size_t blockRows = std::min(kBlockRows, rows - r0);
    const std::size_t vectorRows = blockRows / 4 * 4;
    for (std::size_t p0 = 0; p0 < depth; p0 += kOutA) {
      const std::size_t np = std::min(kOutA, depth - p0);
      for (std::size_t j0 = 0; j0 < cols; j0 += kOutB) {
        const std::size_t nj = std::min(kOutB, cols - j0);
        const double* ac[kOutA];
        const double* bc[kOutB];
        for (std::size_t q = 0; q < kOutA; ++q) ac[q] = a + r0 + (p0 + std::min(q, np - 1)) * lda;
        for (std::size_t q = 0; q < kOutB; ++q) bc[q] = b + r0 + (j0 + std::min(q, nj - 1)) * ldb;
        Vec4 acc[kOutA][kOutB] = {};
        for (std::size_t r = 0; r < vectorRows; r += 4) {
          Vec4 b0, b1;
          VTX_LOAD(b0, bc[0] + r);
          VTX_LOAD(b1, bc[1] + r);
          for (std::size_t q = 0; q < kOutA; ++q) {
            Vec4 aq;
            VTX_LOAD(aq, ac[q] + r);
            acc[q][0] += aq * b0;
            acc[q][1] += aq * b1;
          }
        }
        for (std::size_t q = 0; q < np; ++q)
          for (std::size_t t = 0; t < nj; ++t) {
            double sum = acc[q][t][0] + acc[q][t][1] + acc[q][t][2] + acc[q][t][3];
            for (std::size_t r = vectorRows; r < blockRows; ++r) sum += ac[q][r] * bc[t][r];
            c[(p0 + q) + (j0 + t) * ldc] += sum;
          }
      }
    }
  }
}

}  // namespace VTX_120
