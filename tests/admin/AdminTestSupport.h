// Helpers of the administration tests: the log prefix, a backup directory's
// properties file as strings, a local directory's entry names, and a log sink
// that records what domain functions write.
#ifndef VTX_TESTS_ADMIN_ADMINTESTSUPPORT_H
#define VTX_TESTS_ADMIN_ADMINTESTSUPPORT_H

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "LocalFiles.h"
#include "modeldb/LogSink.h"

namespace vtxtest {

inline constexpr char kPrefix[] = "QUELTDBAPI 1.2.0 :\t";
inline constexpr char kMarker[] = "EF64F6C7-2C4F-4559-9ADF-61B0C85169CF";
inline constexpr char kPropertiesFile[] = "QUELT_BackedUp_Properties_EF64F6C7-2C4F-4559-9ADF-61B0C85169CF";

// Each string followed by one NUL byte, as a properties file holds them.
inline std::string nulTerminated(const std::vector<std::string>& strings) {
  std::string bytes;
  for (const std::string& s : strings) {
    bytes += s;
    bytes += '\0';
  }
  return bytes;
}

// Names in a local directory, sorted; empty when it does not exist.
inline std::vector<std::string> entryNames(const std::string& directory) {
  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class RecordingSink : public VTX_120::LogSink {
 public:
  bool attached() const override { return true; }
  void log(VTX_120::LogLevel level, const std::string& text) override { lines.emplace_back(level, text); }
  std::vector<std::pair<VTX_120::LogLevel, std::string>> lines;
};

}  // namespace vtxtest

#endif
