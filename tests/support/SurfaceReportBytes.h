// Surface report files as a simulation host writes them, for the tests and
// benchmarks of the surface operations: a 20-byte signature field (the text
// padded with NULs), 20 header bytes the library does not read, then the
// text.
#ifndef VTX_TESTS_SUPPORT_SURFACEREPORTBYTES_H
#define VTX_TESTS_SUPPORT_SURFACEREPORTBYTES_H

#include <sstream>
#include <string>
#include <vector>

namespace vtxtest {

inline std::string reportBytes(const std::string& signatureField, const std::string& text) {
  std::string bytes = signatureField;
  bytes.resize(20, '\0');
  bytes += std::string("run header 19 bytes");
  bytes.resize(40, '\0');
  return bytes + text;
}

// A signed report of these values: their count, then one per line.
inline std::string signedReport(const std::vector<double>& values) {
  std::ostringstream text;
  text.precision(17);
  text << values.size() << "\n";
  for (double v : values) text << v << "\n";
  return reportBytes("QUELT_Report_2", text.str());
}

}  // namespace vtxtest

#endif
