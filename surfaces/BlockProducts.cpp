/*
 * Computes three products of column-major double matrices: c += a b, c = a b and c = a^T b. Each
 * call asks svdInstructions() which of three kernel families to run: a portable one on GCC vector
 * types, one built for AVX2 with FMA, or one for AVX-512. The forward kernels pack b into
 * zero-padded panels of whole column tiles and a into fixed-height row blocks. They then
 * accumulate each small tile of c in registers over the full depth before adding it to c or
 * storing it. The transposed kernels clear c, then add vector-lane dot products of a few a columns
 * against a few b columns, block by block of rows. No state is kept between calls.
 */
#include "surfaces/BlockProducts.h"

#include <immintrin.h>

#include <algorithm>
#include <vector>

#include "surfaces/SvdInstructionSet.h"

namespace VTX_120 {
namespace {

// Four doubles in one 32-byte GCC vector; + and * act lane by lane, so one statement updates four
// rows of a column.
typedef double Vec4 __attribute__((vector_size(32)));

// Each c tile of kTileRows by kTileCols lives in eight Vec4 accumulators for the whole depth loop.
constexpr std::size_t kTileRows = 8;  // two vectors of four
constexpr std::size_t kTileCols = 4;
// A multiple of kTileRows, so the eight-row loads of a block's last tile (rr at most 120) end by
// row 127 and stay inside one packed column.
constexpr std::size_t kPackRows = 128;  // rows of a packed into one contiguous block

// Vectors are moved with memcpy inside the kernels (never passed to or
// returned from a function), so the baseline build keeps its calling
// convention.
#define VTX_LOAD(vector, from) __builtin_memcpy(&(vector), (from), sizeof(Vec4))
#define VTX_STORE(to, vector) __builtin_memcpy((to), &(vector), sizeof(Vec4))

// The baseline versions, for processors without AVX2 and FMA.
void addProductPlain(std::size_t rows, std::size_t cols, std::size_t depth, const double* a, std::size_t lda,
                     const double* b, std::size_t ldb, double* c, std::size_t ldc) {
  // With any dimension zero there is nothing to add and c is left as it is; product() clears c
  // itself before calling here.
  if (rows == 0 || cols == 0 || depth == 0) return;
  // b in panels of four columns, row by row: [k * 4 + column].
  const std::size_t panels = (cols + kTileCols - 1) / kTileCols;
  // Zero-filled so a last panel's missing columns multiply as zeros; for cols = 6 there are two
  // panels, and slots 6 and 7 of the second are zero.
  std::vector<double> packedB(panels * depth * kTileCols, 0.0);
  // Entry (k, column) of b, at b[k + column * ldb], goes to panel column / 4, row k, slot column %
  // 4, so the kernel reads one panel row as four consecutive doubles.
  for (std::size_t p = 0; p < panels; ++p)
    for (std::size_t k = 0; k < depth; ++k)
      for (std::size_t q = 0; q < kTileCols && p * kTileCols + q < cols; ++q)
        packedB[(p * depth + k) * kTileCols + q] = b[k + (p * kTileCols + q) * ldb];
  // a in blocks of kPackRows rows, column by column, zero padded.
  std::vector<double> packedA(kPackRows * depth);
  // packedA is reused for every block of up to kPackRows rows; column k of the block starts at k *
  // kPackRows.
  for (std::size_t r0 = 0; r0 < rows; r0 += kPackRows) {
    const std::size_t blockRows = std::min(kPackRows, rows - r0);
    for (std::size_t k = 0; k < depth; ++k) {
      double* to = packedA.data() + k * kPackRows;
      std::copy_n(a + r0 + k * lda, blockRows, to);
      // The fill clears rows past blockRows that an earlier, fuller block left behind; the last
      // tile loads those rows but never writes them to c.
      std::fill(to + blockRows, to + kPackRows, 0.0);
    }
    for (std::size_t rr = 0; rr < blockRows; rr += kTileRows) {
      // The last tile of a block may be short: with 13 rows, tiles start at 0 and 8, and the
      // second has tileRows = 5 while still loading eight packed rows, three of them padding.
      const std::size_t tileRows = std::min(kTileRows, blockRows - rr);
      for (std::size_t p = 0; p < panels; ++p) {
        // Zeroed per tile and panel: acc[q][0] holds rows 0-3 and acc[q][1] rows 4-7 of c's column
        // p * 4 + q, summed over the full depth before c is touched.
        Vec4 acc[kTileCols][2] = {};
        const double* pa = packedA.data() + rr;
        const double* pb = packedB.data() + p * depth * kTileCols;
        // Each k adds an outer product: eight entries of a's column k times the four entries of
        // b's row k in this panel.
        for (std::size_t k = 0; k < depth; ++k) {
          Vec4 a0, a1;
          VTX_LOAD(a0, pa + k * kPackRows);
          VTX_LOAD(a1, pa + k * kPackRows + 4);
          for (std::size_t q = 0; q < kTileCols; ++q) {
            const double bk = pb[k * kTileCols + q];
            // The scalar is spread to all four lanes so it can multiply a whole Vec4.
            const Vec4 bq = {bk, bk, bk, bk};
            acc[q][0] += a0 * bq;
            acc[q][1] += a1 * bq;
          }
        }
        // Only real columns are written, so a panel's zero padding never reaches c.
        for (std::size_t q = 0; q < kTileCols && p * kTileCols + q < cols; ++q) {
          double* out = c + r0 + rr + (p * kTileCols + q) * ldc;
          double sums[kTileRows];
          VTX_STORE(sums, acc[q][0]);
          VTX_STORE(sums + 4, acc[q][1]);
          // Spilling through sums and stopping at tileRows keeps writes inside c's rows; c is read
          // and added to, never overwritten.
          for (std::size_t r = 0; r < tileRows; ++r) out[r] += sums[r];
        }
      }
    }
  }
}

// Clears c, then for each block of rows adds the dot products of a's columns with b's columns over
// that block; with rows = 0 the result is all zeros.
void transposedProductPlain(std::size_t rows, std::size_t cols, std::size_t depth, const double* a, std::size_t lda,
                            const double* b, std::size_t ldb, double* c, std::size_t ldc) {
  for (std::size_t j = 0; j < cols; ++j)
    for (std::size_t p = 0; p < depth; ++p) c[p + j * ldc] = 0.0;
  // Each step computes a 4 x 2 patch of c, four columns of a against two of b, in eight
  // accumulators.
  constexpr std::size_t kOutA = 4;
  constexpr std::size_t kOutB = 2;
  constexpr std::size_t kBlockRows = 512;  // the row block of a and b stays in cache
  for (std::size_t r0 = 0; r0 < rows; r0 += kBlockRows) {
    const std::size_t blockRows = std::min(kBlockRows, rows - r0);
    // Rows go four at a time and the rest, at most three, go through scalars; blockRows 13 gives
    // 12 vector rows and one tail row.
    const std::size_t vectorRows = blockRows / 4 * 4;
    for (std::size_t p0 = 0; p0 < depth; p0 += kOutA) {
      const std::size_t np = std::min(kOutA, depth - p0);
      for (std::size_t j0 = 0; j0 < cols; j0 += kOutB) {
        const std::size_t nj = std::min(kOutB, cols - j0);
        const double* ac[kOutA];
        const double* bc[kOutB];
        // Past the last column the pointers repeat the final real one, so loads stay within a's
        // columns: with depth = 6 and p0 = 4, np = 2, and ac[2] and ac[3] both point to column 5.
        // Only np by nj results are written, so the duplicate sums are dropped.
        for (std::size_t q = 0; q < kOutA; ++q) ac[q] = a + r0 + (p0 + std::min(q, np - 1)) * lda;
        for (std::size_t q = 0; q < kOutB; ++q) bc[q] = b + r0 + (j0 + std::min(q, nj - 1)) * ldb;
        // Lane i of acc[q][t] sums a times b over the block rows whose offset from r0 is i modulo
        // 4.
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
            // Lanes are added left to right and then the tail rows; this order fixes the rounding
            // of the baseline result.
            double sum = acc[q][t][0] + acc[q][t][1] + acc[q][t][2] + acc[q][t][3];
            for (std::size_t r = vectorRows; r < blockRows; ++r) sum += ac[q][r] * bc[t][r];
            // The += is needed because every row block adds its part of each dot product to the c
            // cleared above.
            c[(p0 + q) + (j0 + t) * ldc] += sum;
          }
      }
    }
  }
}

// The same products with fused multiply-adds, for processors that have them.
constexpr std::size_t kFmaTileRows = 8;  // two vectors of four
// Six columns by two four-lane vectors make twelve accumulators, named one by one in the kernel.
constexpr std::size_t kFmaTileCols = 6;
// Also a multiple of kFmaTileRows, and the 512-bit kernel reuses it because its 16-row tiles
// divide it as well.
constexpr std::size_t kFmaPackRows = 512;  // a block of a of all depth stays in the second-level cache

// With accumulate, c += a b; otherwise c = a b, and c is never read.
template <bool accumulate>
__attribute__((target("avx2,fma"))) void productFma(std::size_t rows, std::size_t cols, std::size_t depth,
                                                    const double* a, std::size_t lda, const double* b, std::size_t ldb,
                                                    double* c, std::size_t ldc) {
  // An empty output has nothing to write in either mode.
  if (rows == 0 || cols == 0) return;
  // With no depth the product is zero: the overwriting form must clear c, while the accumulating
  // form has nothing to add.
  if (depth == 0) {
    if (!accumulate)
      for (std::size_t j = 0; j < cols; ++j) std::fill_n(c + j * ldc, rows, 0.0);
    return;
  }
  // b in panels of six columns, row by row: [k * 6 + column], zero padded.
  const std::size_t panels = (cols + kFmaTileCols - 1) / kFmaTileCols;
  // Six-column panels, zero padded like the baseline's four-column ones, so the kernel always
  // multiplies six columns.
  std::vector<double> packedB(panels * depth * kFmaTileCols, 0.0);
  for (std::size_t p = 0; p < panels; ++p)
    for (std::size_t k = 0; k < depth; ++k)
      for (std::size_t q = 0; q < kFmaTileCols && p * kFmaTileCols + q < cols; ++q)
        packedB[(p * depth + k) * kFmaTileCols + q] = b[k + (p * kFmaTileCols + q) * ldb];
  std::vector<double> packedA(kFmaPackRows * depth);
  for (std::size_t r0 = 0; r0 < rows; r0 += kFmaPackRows) {
    const std::size_t blockRows = std::min(kFmaPackRows, rows - r0);
    for (std::size_t k = 0; k < depth; ++k) {
      double* to = packedA.data() + k * kFmaPackRows;
      std::copy_n(a + r0 + k * lda, blockRows, to);
      std::fill(to + blockRows, to + kFmaPackRows, 0.0);
    }
    // Panels are the outer loop here: one panel of depth * 6 values of b serves every eight-row
    // tile of the block before the next panel is read.
    for (std::size_t p = 0; p < panels; ++p) {
      const double* pb = packedB.data() + p * depth * kFmaTileCols;
      // The number of real columns in this panel; with cols = 14 the third panel has 2.
      const std::size_t tileCols = std::min(kFmaTileCols, cols - p * kFmaTileCols);
      for (std::size_t rr = 0; rr < blockRows; rr += kFmaTileRows) {
        const double* pa = packedA.data() + rr;
        // Only the accumulating form reads c, and it prefetches only when another tile follows in
        // this block.
        if (accumulate && rr + kFmaTileRows < blockRows)
          // The next tile's part of c is on its way while this one is computed.
          for (std::size_t q = 0; q < tileCols; ++q)
            _mm_prefetch(reinterpret_cast<const char*>(c + r0 + rr + kFmaTileRows + (p * kFmaTileCols + q) * ldc),
                         _MM_HINT_T0);
        // Twelve accumulators named c<column><half>: half 0 holds rows 0-3 of the tile and half 1
        // rows 4-7.
        __m256d c00 = _mm256_setzero_pd(), c01 = c00, c10 = c00, c11 = c00, c20 = c00, c21 = c00;
        __m256d c30 = c00, c31 = c00, c40 = c00, c41 = c00, c50 = c00, c51 = c00;
        for (std::size_t k = 0; k < depth; ++k) {
          const __m256d a0 = _mm256_loadu_pd(pa + k * kFmaPackRows);
          const __m256d a1 = _mm256_loadu_pd(pa + k * kFmaPackRows + 4);
          const double* bk = pb + k * kFmaTileCols;
          // Each of row k's six b values is broadcast once and used for both halves of the tile.
          __m256d bq = _mm256_broadcast_sd(bk);
          c00 = _mm256_fmadd_pd(a0, bq, c00);
          c01 = _mm256_fmadd_pd(a1, bq, c01);
          bq = _mm256_broadcast_sd(bk + 1);
          c10 = _mm256_fmadd_pd(a0, bq, c10);
          c11 = _mm256_fmadd_pd(a1, bq, c11);
          bq = _mm256_broadcast_sd(bk + 2);
          c20 = _mm256_fmadd_pd(a0, bq, c20);
          c21 = _mm256_fmadd_pd(a1, bq, c21);
          bq = _mm256_broadcast_sd(bk + 3);
          c30 = _mm256_fmadd_pd(a0, bq, c30);
          c31 = _mm256_fmadd_pd(a1, bq, c31);
          bq = _mm256_broadcast_sd(bk + 4);
          c40 = _mm256_fmadd_pd(a0, bq, c40);
          c41 = _mm256_fmadd_pd(a1, bq, c41);
          bq = _mm256_broadcast_sd(bk + 5);
          c50 = _mm256_fmadd_pd(a0, bq, c50);
          c51 = _mm256_fmadd_pd(a1, bq, c51);
        }
        // Gathered into an array so the store loop can index the columns.
        const __m256d tile[kFmaTileCols][2] = {{c00, c01}, {c10, c11}, {c20, c21}, {c30, c31}, {c40, c41}, {c50, c51}};
        const std::size_t tileRows = std::min(kFmaTileRows, blockRows - rr);
        for (std::size_t q = 0; q < tileCols; ++q) {
          double* out = c + r0 + rr + (p * kFmaTileCols + q) * ldc;
          // A full tile is eight consecutive doubles of one column, so two vector operations cover
          // it; the overwriting form never loads from c.
          if (tileRows == kFmaTileRows) {
            if (accumulate) {
              _mm256_storeu_pd(out, _mm256_add_pd(_mm256_loadu_pd(out), tile[q][0]));
              _mm256_storeu_pd(out + 4, _mm256_add_pd(_mm256_loadu_pd(out + 4), tile[q][1]));
            } else {
              _mm256_storeu_pd(out, tile[q][0]);
              _mm256_storeu_pd(out + 4, tile[q][1]);
            }
          } else {
            double sums[kFmaTileRows];
            _mm256_storeu_pd(sums, tile[q][0]);
            _mm256_storeu_pd(sums + 4, tile[q][1]);
            // A short tile goes through sums and stops at tileRows, so no write lands past c's
            // rows.
            for (std::size_t r = 0; r < tileRows; ++r) out[r] = accumulate ? out[r] + sums[r] : sums[r];
          }
        }
      }
    }
  }
}

// Works like the baseline transposed product but with a 4 x 3 patch and 256-row blocks; the three
// b column pointers are set once per column group and reused across all groups of a's columns.
__attribute__((target("avx2,fma"))) void transposedProductFma(std::size_t rows, std::size_t cols, std::size_t depth,
                                                              const double* a, std::size_t lda, const double* b,
                                                              std::size_t ldb, double* c, std::size_t ldc) {
  for (std::size_t j = 0; j < cols; ++j)
    for (std::size_t p = 0; p < depth; ++p) c[p + j * ldc] = 0.0;
  constexpr std::size_t kOutA = 4;
  constexpr std::size_t kOutB = 3;
  constexpr std::size_t kBlockRows = 256;  // the row block of a and b stays in cache
  for (std::size_t r0 = 0; r0 < rows; r0 += kBlockRows) {
    const std::size_t blockRows = std::min(kBlockRows, rows - r0);
    const std::size_t vectorRows = blockRows / 4 * 4;
    for (std::size_t j0 = 0; j0 < cols; j0 += kOutB) {
      const std::size_t nj = std::min(kOutB, cols - j0);
      const double* bc[kOutB];
      // Clamped to the last real column as in the baseline: cols = 4 gives j0 = 3 with nj = 1, and
      // all three pointers land on column 3.
      for (std::size_t q = 0; q < kOutB; ++q) bc[q] = b + r0 + (j0 + std::min(q, nj - 1)) * ldb;
      for (std::size_t p0 = 0; p0 < depth; p0 += kOutA) {
        const std::size_t np = std::min(kOutA, depth - p0);
        const double* ac[kOutA];
        for (std::size_t q = 0; q < kOutA; ++q) ac[q] = a + r0 + (p0 + std::min(q, np - 1)) * lda;
        __m256d acc[kOutA][kOutB];
#pragma GCC unroll 4
        for (std::size_t q = 0; q < kOutA; ++q)
#pragma GCC unroll 3
          for (std::size_t t = 0; t < kOutB; ++t) acc[q][t] = _mm256_setzero_pd();
        for (std::size_t r = 0; r < vectorRows; r += 4) {
          const __m256d b0 = _mm256_loadu_pd(bc[0] + r);
          const __m256d b1 = _mm256_loadu_pd(bc[1] + r);
          const __m256d b2 = _mm256_loadu_pd(bc[2] + r);
#pragma GCC unroll 4
          for (std::size_t q = 0; q < kOutA; ++q) {
            const __m256d aq = _mm256_loadu_pd(ac[q] + r);
            acc[q][0] = _mm256_fmadd_pd(aq, b0, acc[q][0]);
            acc[q][1] = _mm256_fmadd_pd(aq, b1, acc[q][1]);
            acc[q][2] = _mm256_fmadd_pd(aq, b2, acc[q][2]);
          }
        }
        for (std::size_t q = 0; q < np; ++q)
          for (std::size_t t = 0; t < nj; ++t) {
            double lanes[4];
            _mm256_storeu_pd(lanes, acc[q][t]);
            // A pairwise lane sum, an order different from the baseline's, so results can differ
            // in the last bits.
            double sum = (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
            for (std::size_t r = vectorRows; r < blockRows; ++r) sum += ac[q][r] * bc[t][r];
            c[(p0 + q) + (j0 + t) * ldc] += sum;
          }
      }
    }
  }
}

// The product on 512-bit vectors: tiles of sixteen rows and twelve columns.
constexpr std::size_t kWideTileRows = 16;  // two vectors of eight
constexpr std::size_t kWideTileCols = 12;

// Packs and tiles like productFma, widened to 16-row by 12-column tiles with 24 eight-lane
// accumulators; a is packed kFmaPackRows rows per block, which 16 divides.
template <bool accumulate>
__attribute__((target("avx512f"))) void productAvx512(std::size_t rows, std::size_t cols, std::size_t depth,
                                                      const double* a, std::size_t lda, const double* b,
                                                      std::size_t ldb, double* c, std::size_t ldc) {
  if (rows == 0 || cols == 0) return;
  if (depth == 0) {
    if (!accumulate)
      for (std::size_t j = 0; j < cols; ++j) std::fill_n(c + j * ldc, rows, 0.0);
    return;
  }
  // Twelve-column panels, zero padded so every k step multiplies twelve columns.
  const std::size_t panels = (cols + kWideTileCols - 1) / kWideTileCols;
  std::vector<double> packedB(panels * depth * kWideTileCols, 0.0);
  for (std::size_t p = 0; p < panels; ++p)
    for (std::size_t k = 0; k < depth; ++k)
      for (std::size_t q = 0; q < kWideTileCols && p * kWideTileCols + q < cols; ++q)
        packedB[(p * depth + k) * kWideTileCols + q] = b[k + (p * kWideTileCols + q) * ldb];
  std::vector<double> packedA(kFmaPackRows * depth);
  for (std::size_t r0 = 0; r0 < rows; r0 += kFmaPackRows) {
    const std::size_t blockRows = std::min(kFmaPackRows, rows - r0);
    for (std::size_t k = 0; k < depth; ++k) {
      double* to = packedA.data() + k * kFmaPackRows;
      std::copy_n(a + r0 + k * lda, blockRows, to);
      std::fill(to + blockRows, to + kFmaPackRows, 0.0);
    }
    for (std::size_t p = 0; p < panels; ++p) {
      const double* pb = packedB.data() + p * depth * kWideTileCols;
      const std::size_t tileCols = std::min(kWideTileCols, cols - p * kWideTileCols);
      for (std::size_t rr = 0; rr < blockRows; rr += kWideTileRows) {
        const double* pa = packedA.data() + rr;
        // The same prefetch rule as the AVX2 kernel: only when c is read and another tile follows.
        if (accumulate && rr + kWideTileRows < blockRows)
          for (std::size_t q = 0; q < tileCols; ++q)
            _mm_prefetch(reinterpret_cast<const char*>(c + r0 + rr + kWideTileRows + (p * kWideTileCols + q) * ldc),
                         _MM_HINT_T0);
        __m512d acc[kWideTileCols][2];
#pragma GCC unroll 12
        for (std::size_t q = 0; q < kWideTileCols; ++q) acc[q][0] = acc[q][1] = _mm512_setzero_pd();
        for (std::size_t k = 0; k < depth; ++k) {
          const __m512d a0 = _mm512_loadu_pd(pa + k * kFmaPackRows);
          const __m512d a1 = _mm512_loadu_pd(pa + k * kFmaPackRows + 8);
          const double* bk = pb + k * kWideTileCols;
#pragma GCC unroll 12
          for (std::size_t q = 0; q < kWideTileCols; ++q) {
            // Broadcasts row k's b value for column q to all eight lanes.
            const __m512d bq = _mm512_set1_pd(bk[q]);
            acc[q][0] = _mm512_fmadd_pd(a0, bq, acc[q][0]);
            acc[q][1] = _mm512_fmadd_pd(a1, bq, acc[q][1]);
          }
        }
        const std::size_t tileRows = std::min(kWideTileRows, blockRows - rr);
#pragma GCC unroll 12
        for (std::size_t q = 0; q < kWideTileCols; ++q) {
          if (q >= tileCols) break;
          double* out = c + r0 + rr + (p * kWideTileCols + q) * ldc;
          // A full tile is sixteen consecutive doubles of one column, covered by two vector
          // operations.
          if (tileRows == kWideTileRows) {
            if (accumulate) {
              _mm512_storeu_pd(out, _mm512_add_pd(_mm512_loadu_pd(out), acc[q][0]));
              _mm512_storeu_pd(out + 8, _mm512_add_pd(_mm512_loadu_pd(out + 8), acc[q][1]));
            } else {
              _mm512_storeu_pd(out, acc[q][0]);
              _mm512_storeu_pd(out + 8, acc[q][1]);
            }
          } else {
            double sums[kWideTileRows];
            _mm512_storeu_pd(sums, acc[q][0]);
            _mm512_storeu_pd(sums + 8, acc[q][1]);
            // A short tile is spilled and written row by row up to tileRows.
            for (std::size_t r = 0; r < tileRows; ++r) out[r] = accumulate ? out[r] + sums[r] : sums[r];
          }
        }
      }
    }
  }
}

// Uses 4 x 6 patches over 512-row blocks, eight rows per step, with 24 accumulators.
__attribute__((target("avx512f"))) void transposedProductAvx512(std::size_t rows, std::size_t cols, std::size_t depth,
                                                                const double* a, std::size_t lda, const double* b,
                                                                std::size_t ldb, double* c, std::size_t ldc) {
  for (std::size_t j = 0; j < cols; ++j)
    for (std::size_t p = 0; p < depth; ++p) c[p + j * ldc] = 0.0;
  constexpr std::size_t kOutA = 4;
  constexpr std::size_t kOutB = 6;
  constexpr std::size_t kBlockRows = 512;  // the row block of a and b stays in cache
  for (std::size_t r0 = 0; r0 < rows; r0 += kBlockRows) {
    const std::size_t blockRows = std::min(kBlockRows, rows - r0);
    // Rows go in steps of eight, and up to seven leftover rows per block go to the scalar tail.
    const std::size_t vectorRows = blockRows / 8 * 8;
    for (std::size_t j0 = 0; j0 < cols; j0 += kOutB) {
      const std::size_t nj = std::min(kOutB, cols - j0);
      const double* bc[kOutB];
      // Clamped to the last real column of b, as in the other transposed kernels.
      for (std::size_t q = 0; q < kOutB; ++q) bc[q] = b + r0 + (j0 + std::min(q, nj - 1)) * ldb;
      for (std::size_t p0 = 0; p0 < depth; p0 += kOutA) {
        const std::size_t np = std::min(kOutA, depth - p0);
        const double* ac[kOutA];
        for (std::size_t q = 0; q < kOutA; ++q) ac[q] = a + r0 + (p0 + std::min(q, np - 1)) * lda;
        __m512d acc[kOutA][kOutB];
#pragma GCC unroll 4
        for (std::size_t q = 0; q < kOutA; ++q)
#pragma GCC unroll 6
          for (std::size_t t = 0; t < kOutB; ++t) acc[q][t] = _mm512_setzero_pd();
        for (std::size_t r = 0; r < vectorRows; r += 8) {
          __m512d bt[kOutB];
#pragma GCC unroll 6
          // Six b vectors are loaded once per eight rows and shared by all four a columns.
          for (std::size_t t = 0; t < kOutB; ++t) bt[t] = _mm512_loadu_pd(bc[t] + r);
#pragma GCC unroll 4
          for (std::size_t q = 0; q < kOutA; ++q) {
            const __m512d aq = _mm512_loadu_pd(ac[q] + r);
#pragma GCC unroll 6
            for (std::size_t t = 0; t < kOutB; ++t) acc[q][t] = _mm512_fmadd_pd(aq, bt[t], acc[q][t]);
          }
        }
        for (std::size_t q = 0; q < np; ++q)
          for (std::size_t t = 0; t < nj; ++t) {
            double lanes[8];
            _mm512_storeu_pd(lanes, acc[q][t]);
            // A tree sum of the eight lanes, taken before the tail rows are added.
            double sum =
                ((lanes[0] + lanes[1]) + (lanes[2] + lanes[3])) + ((lanes[4] + lanes[5]) + (lanes[6] + lanes[7]));
            for (std::size_t r = vectorRows; r < blockRows; ++r) sum += ac[q][r] * bc[t][r];
            c[(p0 + q) + (j0 + t) * ldc] += sum;
          }
      }
    }
  }
}

}  // namespace

void addProduct(std::size_t rows, std::size_t cols, std::size_t depth, const double* a, std::size_t lda,
                const double* b, std::size_t ldb, double* c, std::size_t ldc) {
  // Dispatches on the level svdInstructions() returns at this call.
  switch (svdInstructions()) {
    case SvdInstructions::Avx512:
      return productAvx512<true>(rows, cols, depth, a, lda, b, ldb, c, ldc);
    case SvdInstructions::Avx2Fma:
      return productFma<true>(rows, cols, depth, a, lda, b, ldb, c, ldc);
    case SvdInstructions::Baseline:
      return addProductPlain(rows, cols, depth, a, lda, b, ldb, c, ldc);
  }
}

void product(std::size_t rows, std::size_t cols, std::size_t depth, const double* a, std::size_t lda, const double* b,
             std::size_t ldb, double* c, std::size_t ldc) {
  switch (svdInstructions()) {
    case SvdInstructions::Avx512:
      return productAvx512<false>(rows, cols, depth, a, lda, b, ldb, c, ldc);
    case SvdInstructions::Avx2Fma:
      return productFma<false>(rows, cols, depth, a, lda, b, ldb, c, ldc);
    case SvdInstructions::Baseline:
      // The baseline kernel only adds, so c is cleared first to turn += into =.
      for (std::size_t j = 0; j < cols; ++j) std::fill_n(c + j * ldc, rows, 0.0);
      return addProductPlain(rows, cols, depth, a, lda, b, ldb, c, ldc);
  }
}

void transposedProduct(std::size_t rows, std::size_t cols, std::size_t depth, const double* a, std::size_t lda,
                       const double* b, std::size_t ldb, double* c, std::size_t ldc) {
  // All three transposed kernels clear c themselves, so nothing is cleared here.
  switch (svdInstructions()) {
    case SvdInstructions::Avx512:
      return transposedProductAvx512(rows, cols, depth, a, lda, b, ldb, c, ldc);
    case SvdInstructions::Avx2Fma:
      return transposedProductFma(rows, cols, depth, a, lda, b, ldb, c, ldc);
    case SvdInstructions::Baseline:
      return transposedProductPlain(rows, cols, depth, a, lda, b, ldb, c, ldc);
  }
}

}  // namespace VTX_120
