// Feeds arbitrary bytes to the mode file reader, and to the mode update and
// the amplitudes as a stored file. A file that reads must print and read
// back to the same numbers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "surfaces/ModalAmplitudes.h"
#include "surfaces/PcaModeFile.h"
#include "surfaces/PcaModeUpdate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto modes = VTX_120::parsePcaModeFile(text);
  if (!modes) return 0;
  if (modes->values.size() != modes->count() * modes->length || modes->values.size() > size) std::abort();

  const std::string printed = VTX_120::printPcaModeFile(modes->length, modes->count(), modes->norms.data(),
                                                        modes->values.data(), modes->length);
  const auto again = VTX_120::parsePcaModeFile(printed);
  if (!again || again->values.size() != modes->values.size()) std::abort();
  // Printing keeps 15 significant digits: the text read back prints the same.
  if (VTX_120::printPcaModeFile(again->length, again->count(), again->norms.data(), again->values.data(),
                                again->length) != printed) {
    std::abort();
  }

  // A small field of the stored length goes through the update and the amplitudes.
  if (modes->length <= 64 && modes->count() <= 16) {
    std::vector<double> field(modes->length);
    for (std::size_t j = 0; j < field.size(); ++j) field[j] = static_cast<double>(j % 7) - 3.0;
    VTX_120::updatedPcaModeFile(text, field.data(), field.size());
    const auto amplitudes = VTX_120::modalAmplitudes(text, field.data(), field.size());
    if (!field.empty() && (!amplitudes || amplitudes->size() != modes->count())) std::abort();
  }
  return 0;
}
