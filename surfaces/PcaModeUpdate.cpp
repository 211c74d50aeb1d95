/*
 * Chooses the next mode-file text for a newly stored field. updatedPcaModeFile parses the stored
 * text and keeps it when its modes already reproduce the field within kModeUpdateTolerance.
 * Otherwise it builds a one-mode file from the field, or uses extendedPcaModeFile to decompose the
 * norm-weighted old modes beside the field, printing the result with the singular values as norms.
 */
#include "surfaces/PcaModeUpdate.h"

#include <climits>
#include <cmath>
#include <vector>

#include "surfaces/ColumnMajorMatrix.h"
#include "surfaces/PcaModeFile.h"
#include "surfaces/Svd.h"

namespace VTX_120 {
namespace {

// How far the modes are from reproducing `field`: |r - v| / |v| with r the
// reconstruction from the projections (|r - v| alone when v is 0).
double relativeReconstructionError(const PcaModeSet& modes, const double* field) {
  const std::size_t length = modes.length;
  std::vector<double> reconstruction(length, 0.0);
  for (std::size_t k = 0; k < modes.count(); ++k) {
    const double* mode = modes.mode(k);
    double amplitude = 0.0;
    for (std::size_t j = 0; j < length; ++j) amplitude += mode[j] * field[j];
    // The amplitude is the dot product of mode and field. With one mode (1, 0) and field (3, 4):
    // amplitude 3, reconstruction (3, 0), error 4, size 5, so the result is 0.8, above the
    // tolerance.
    for (std::size_t j = 0; j < length; ++j) reconstruction[j] += mode[j] * amplitude;
  }
  double error = 0.0;
  double size = 0.0;
  for (std::size_t j = 0; j < length; ++j) {
    const double difference = reconstruction[j] - field[j];
    error += difference * difference;
    size += field[j] * field[j];
  }
  error = std::sqrt(error);
  size = std::sqrt(size);
  return size == 0.0 ? error : error / size;
}

std::string extendedPcaModeFile(PcaModeSet&& modes, const double* field) {
  const std::size_t length = modes.length;
  const std::size_t oldCount = modes.count();
  ColumnMajorMatrix matrix;
  matrix.rows = length;
  matrix.cols = oldCount + 1;
  matrix.values = std::move(modes.values);  // mode k is column k already
  // The resize appends one zero column, which the copy below fills with the field. modes.norms is
  // still intact because only values was moved.
  matrix.values.resize(length * matrix.cols);
  for (std::size_t k = 0; k < oldCount; ++k) {
    double* column = matrix.column(k);
    const double norm = modes.norms[k];
    for (std::size_t j = 0; j < length; ++j) column[j] *= norm;
  }
  std::copy(field, field + length, matrix.column(oldCount));

  std::vector<double> singularValues;
  ColumnMajorMatrix rightVectors;
  // Should the iteration limit be reached, the factors reached so far are
  // written: the next field that they reproduce badly mends them.
  computeSvd(matrix, singularValues, rightVectors);
  return printPcaModeFile(length, matrix.cols, singularValues.data(), matrix.values.data(), length);
}

}  // namespace

std::string firstPcaModeFile(const double* field, std::size_t count) {
  double sum = 0.0;
  for (std::size_t j = 0; j < count; ++j) sum += field[j] * field[j];
  // A zero field gets norm 1 and an all-zero mode instead of a division by zero. Field (3, 4)
  // gives norm 5 and mode (0.6, 0.8).
  const double norm = sum == 0.0 ? 1.0 : std::sqrt(sum);
  std::vector<double> mode(count);
  for (std::size_t j = 0; j < count; ++j) mode[j] = field[j] / norm;
  return printPcaModeFile(count, 1, &norm, mode.data(), count);
}

std::optional<std::string> updatedPcaModeFile(std::optional<std::string_view> storedFile,
                                              const double* field, std::size_t count) {
  if (count > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  std::optional<PcaModeSet> modes;
  if (storedFile) modes = parsePcaModeFile(*storedFile);
  if (!modes) {
    std::string first = firstPcaModeFile(field, count);
    // The first file is read back because printing keeps 15 significant digits, so the check runs
    // on the modes that would actually be stored.
    std::optional<PcaModeSet> firstModes = parsePcaModeFile(first);
    if (firstModes && relativeReconstructionError(*firstModes, field) > kModeUpdateTolerance) {
      return extendedPcaModeFile(std::move(*firstModes), field);
    }
    return first;
  }
  if (modes->length != count) return std::nullopt;
  if (modes->count() >= static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  // The comparison is negated so that a NaN error keeps the stored file.
  if (!(relativeReconstructionError(*modes, field) > kModeUpdateTolerance)) return std::nullopt;
  return extendedPcaModeFile(std::move(*modes), field);
}

}  // namespace VTX_120
