// A dense matrix of doubles stored column by column: entry (i, j) lives at
// values[i + j * rows], so each column is one contiguous run. This is the
// layout the decomposition works in and the one the mode update fills
// directly (each mode, and the new field, is one column). Owns its storage;
// used by one thread at a time.
#ifndef VTX_SURFACES_COLUMNMAJORMATRIX_H
#define VTX_SURFACES_COLUMNMAJORMATRIX_H

#include <cstddef>
#include <vector>

namespace VTX_120 {

struct ColumnMajorMatrix {
  std::size_t rows = 0;
  std::size_t cols = 0;
  std::vector<double> values;

  ColumnMajorMatrix() = default;
  ColumnMajorMatrix(std::size_t rowCount, std::size_t colCount)
      : rows(rowCount), cols(colCount), values(rowCount * colCount, 0.0) {}

  double& operator()(std::size_t i, std::size_t j) { return values[i + j * rows]; }
  double operator()(std::size_t i, std::size_t j) const { return values[i + j * rows]; }
  double* column(std::size_t j) { return values.data() + j * rows; }
  const double* column(std::size_t j) const { return values.data() + j * rows; }
};

}  // namespace VTX_120

#endif
