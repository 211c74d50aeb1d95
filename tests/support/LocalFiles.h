// Small helpers for tests that look at local files a download wrote or
// prepare files an upload reads.
#ifndef VTX_TESTS_SUPPORT_LOCALFILES_H
#define VTX_TESTS_SUPPORT_LOCALFILES_H

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

namespace vtxtest {

inline bool fileExists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// The whole content, bytes as they are; empty when the file cannot be read.
inline std::string fileContent(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

inline void writeFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

}  // namespace vtxtest

#endif
