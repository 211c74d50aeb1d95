// Feeds arbitrary bytes to both surface report readers. Any value they hand
// back must come from the text: never more values than the text could hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "surfaces/SurfaceReport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  for (const auto& values : {VTX_120::reportFieldForModeUpdate(bytes, size), VTX_120::storedReportValues(bytes, size)}) {
    if (values && values->size() > size) std::abort();
  }
  return 0;
}
