// The modal amplitudes of a stored field: its projections on the stored PCA
// modes of its surface. Stateless; safe from any thread.
#ifndef VTX_SURFACES_MODALAMPLITUDES_H
#define VTX_SURFACES_MODALAMPLITUDES_H

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace VTX_120 {

// One amplitude per mode of `modeFile`: the sum over the mode's values of
// value times field value. nullopt (the caller answers 0 and no array) when
// the field is empty, the file does not read as a mode file, or the field's
// number of values differs from the modes' length.
std::optional<std::vector<double>> modalAmplitudes(std::string_view modeFile, const double* field,
                                                   std::size_t count);

}  // namespace VTX_120

#endif
