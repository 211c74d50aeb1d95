// The stages of computeSvd that touch every row of the matrix, laid out for
// the cache: column-major, in row blocks that stay in cache while several
// transformations pass over them. Internal to computeSvd; stateless.
#ifndef VTX_SURFACES_SVDKERNELS_H
#define VTX_SURFACES_SVDKERNELS_H

#include <vector>

#include "surfaces/ColumnMajorMatrix.h"

namespace VTX_120 {

// Householder reduction of `a` to upper bidiagonal form: the diagonal goes
// to w, the superdiagonal to rv1 (rv1[0] = 0), the reflections stay in `a`,
// and anorm becomes the largest |w[i]| + |rv1[i]|. Each reflection is
// scaled by the sum of the absolute values it acts on and skipped when that
// sum is 0.
void bidiagonalise(ColumnMajorMatrix& a, std::vector<double>& w, std::vector<double>& rv1, double& anorm);

// Turns the left reflections kept in `a` into the first cols columns of the
// orthogonal factor U, in place.
void accumulateLeft(ColumnMajorMatrix& a, const std::vector<double>& w);

// a <- a * q for a square q of a.cols rows, in place.
void multiplyInPlace(ColumnMajorMatrix& a, const ColumnMajorMatrix& q);

}  // namespace VTX_120

#endif
