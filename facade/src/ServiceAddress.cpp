/*
 * Reads MODELDATABASE_HOME either as a service URL that begins with the scheme or as the name of a
 * file whose first word is that URL. The URL must end in the service path; that path is cut off,
 * and the part after the scheme is copied to a static buffer and returned. Each call overwrites
 * the same buffer.
 */
#include "ServiceAddress.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "repository/service/ServicePath.h"

namespace VTX_120 {

namespace {

constexpr size_t kSchemeLength = sizeof(kServiceScheme) - 1;
constexpr size_t kServicePathLength = sizeof(kServicePath) - 1;
constexpr size_t kBufferSize = 1024;

char g_serviceUrl[kBufferSize];

bool startsWithScheme(const std::string& text) { return text.compare(0, kSchemeLength, kServiceScheme) == 0; }

// The first whitespace-delimited word of the file; empty for an empty file.
bool firstWordOf(const char* fileName, std::string& word) {
  std::ifstream file(fileName);
  if (!file) return false;
  word.clear();
  file >> word;
  return true;
}

}  // namespace

const char* serviceHostFromEnvironment() {
  const char* value = std::getenv("MODELDATABASE_HOME");
  if (value == nullptr) return nullptr;

  std::string url = value;
  // A value without the scheme is taken as a file name, and an unreadable file answers null.
  if (!startsWithScheme(url) && !firstWordOf(value, url)) return nullptr;

  // Keeping url under kBufferSize ensures the memcpy below fits together with the NUL.
  if (url.size() >= kBufferSize) return nullptr;
  if (url.size() < kServicePathLength ||
      url.compare(url.size() - kServicePathLength, kServicePathLength, kServicePath) != 0) {
    return nullptr;
  }
  url.resize(url.size() - kServicePathLength);
  // The check is repeated because a word read from the file has not yet been tested for the
  // scheme. For example, scheme + "h:1" + service path answers "h:1".
  if (!startsWithScheme(url)) return nullptr;

  std::memcpy(g_serviceUrl, url.c_str(), url.size() + 1);
  return g_serviceUrl + kSchemeLength;
}

}  // namespace VTX_120
