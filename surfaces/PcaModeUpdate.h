// The arithmetic of the PCA mode update: from the stored mode file of a
// surface (or none) and a newly stored field, the mode file to store next.
//
// The repository side only downloads the old file and uploads the answer.
// A new field extends the modes when the modes reproduce it with a relative
// error above 0.01; the extended modes are the left singular vectors of the
// old modes (each times its norm) beside the new field, written in the
// order the decomposition leaves them, with the singular values as norms.
// Stateless; one call works on one thread.
#ifndef VTX_SURFACES_PCAMODEUPDATE_H
#define VTX_SURFACES_PCAMODEUPDATE_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace VTX_120 {

// Relative reconstruction error above which a field adds a mode.
constexpr double kModeUpdateTolerance = 0.01;

// The text of a one-mode file made from `field`: norm |field| (1 when that
// is 0) and the field divided by it.
std::string firstPcaModeFile(const double* field, std::size_t count);

// The mode file to store after `field` has been stored, or nullopt when the
// stored file stays as it is.
//  - No stored file (nullopt), or one that does not read as a mode file:
//    the one-mode file of the field (extended at once should the modes read
//    back from that text not reproduce the field).
//  - A field whose number of values differs from the stored modes' length,
//    or that has more values than a mode file can count: nullopt.
//  - Otherwise nullopt unless the relative error is above the tolerance (a
//    NaN error adds nothing).
std::optional<std::string> updatedPcaModeFile(std::optional<std::string_view> storedFile,
                                              const double* field, std::size_t count);

}  // namespace VTX_120

#endif
