/*
 * Parses the mode file on every call, then takes one plain dot product per mode with the field, in
 * mode order.
 */
#include "surfaces/ModalAmplitudes.h"

#include "surfaces/PcaModeFile.h"

namespace VTX_120 {

std::optional<std::vector<double>> modalAmplitudes(std::string_view modeFile, const double* field,
                                                   std::size_t count) {
  if (count == 0) return std::nullopt;
  const std::optional<PcaModeSet> modes = parsePcaModeFile(modeFile);
  // A length mismatch yields nullopt rather than a partial projection.
  if (!modes || modes->length != count) return std::nullopt;
  std::vector<double> amplitudes(modes->count());
  for (std::size_t k = 0; k < modes->count(); ++k) {
    const double* mode = modes->mode(k);
    double sum = 0.0;
    for (std::size_t j = 0; j < count; ++j) sum += mode[j] * field[j];
    amplitudes[k] = sum;
  }
  return amplitudes;
}

}  // namespace VTX_120
