// Matrix products on column-major blocks for the decomposition's blocked
// stages: the work that is cubic in the column count and linear in the row
// count runs here, at close to the processor's arithmetic rate. Each
// function runs on the widest vectors, with fused multiply-adds, that the
// processor has and the calling thread's cap allows (SvdInstructionSet.h);
// the versions round differently. Stateless; safe from any thread.
#ifndef VTX_SURFACES_BLOCKPRODUCTS_H
#define VTX_SURFACES_BLOCKPRODUCTS_H

#include <cstddef>

namespace VTX_120 {

// c (rows x cols, leading dimension ldc) += a (rows x depth, lda) * b (depth x cols, ldb).
void addProduct(std::size_t rows, std::size_t cols, std::size_t depth, const double* a, std::size_t lda,
                const double* b, std::size_t ldb, double* c, std::size_t ldc);

// c (rows x cols, ldc) = a (rows x depth, lda) * b (depth x cols, ldb); c is only written.
void product(std::size_t rows, std::size_t cols, std::size_t depth, const double* a, std::size_t lda, const double* b,
             std::size_t ldb, double* c, std::size_t ldc);

// c (depth x cols, ldc) = a^T b for a (rows x depth, lda) and b (rows x cols, ldb).
void transposedProduct(std::size_t rows, std::size_t cols, std::size_t depth, const double* a, std::size_t lda,
                       const double* b, std::size_t ldb, double* c, std::size_t ldc);

}  // namespace VTX_120

#endif
