/*
 * Helpers the demo steps share. Step prints one status line and passes its flag through, so
 * callers can use it in a return test or fold it in with &=. PrintLocalTree walks a directory
 * recursively and prints sorted names with sizes and, for text files, their first line.
 */
#include "DemoSupport.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <vector>

namespace vtx {

namespace {

// The file's first line as it would be shown: nothing when it is not plain
// text, as a backup's properties file is not.
std::string ShownFirstLine(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  std::getline(in, line);
  // Any unprintable byte makes the line count as not text, including a trailing carriage return.
  const bool text = std::all_of(line.begin(), line.end(), [](char c) { return std::isprint(static_cast<unsigned char>(c)); });
  return text && !line.empty() ? "  \"" + line + "\"" : std::string();
}

}  // namespace

bool Step(bool ok, const std::string& what) {
  // "ok  " is padded to the width of "FAIL" so the descriptions line up.
  std::printf("%s  %s\n", ok ? "ok  " : "FAIL", what.c_str());
  return ok;
}

void PrintLocalTree(const std::string& directory, const std::string& indent) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(directory.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  // readdir gives no fixed order, so the names are sorted to print the same tree on every run.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string path = directory + "/" + name;
    struct stat info;
    if (stat(path.c_str(), &info) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      std::printf("%s%s/\n", indent.c_str(), name.c_str());
      PrintLocalTree(path, indent + "  ");
    } else {
      std::printf("%s%s (%ld bytes)%s\n", indent.c_str(), name.c_str(), static_cast<long>(info.st_size),
                  ShownFirstLine(path).c_str());
    }
  }
}

}  // namespace vtx
