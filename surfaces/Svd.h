// Singular value decomposition A = U diag(w) V^T of a dense matrix by the
// Golub-Reinsch method: Householder bidiagonalisation, accumulation of the
// transformations, implicit-shift QR on the bidiagonal form.
//
// The singular values come out in the order the QR iteration leaves them,
// unsorted, and non-negative (a negative one is negated with its column of
// V); the mode files depend on that order and on the signs, so any change of
// the arithmetic here must keep both. The bidiagonal form is that of the
// plain algorithm bit for bit (so are w and V): for nearly dependent columns
// the singular vectors follow rounding, and only the same sums in the same
// order give the same vectors. U is built from the reflections and the QR
// rotations with matrix products, which round differently from one column
// at a time. The matrix is column-major so that every reflection and
// rotation runs over contiguous memory, and the work that touches all rows
// is done in blocks. Stateless; one call uses one thread and memory of about
// 32 extra columns plus O(cols^2).
#ifndef VTX_SURFACES_SVD_H
#define VTX_SURFACES_SVD_H

#include <vector>

#include "surfaces/ColumnMajorMatrix.h"

namespace VTX_120 {

enum class SvdOutcome {
  Converged,
  // Some singular value took more than kMaxSvdSweepsPerValue QR sweeps: the
  // routine stopped there and the factors hold what was reached.
  IterationLimitReached,
};

constexpr int kMaxSvdSweepsPerValue = 30;

// Decomposes the rows x cols matrix `a` in place: on return `a` holds U
// (rows x cols), `w` the cols singular values and `v` the cols x cols matrix
// V. Any shape is accepted, also rows < cols (the surplus singular values are
// then 0).
SvdOutcome computeSvd(ColumnMajorMatrix& a, std::vector<double>& w, ColumnMajorMatrix& v);

}  // namespace VTX_120

#endif
