/*
 * Checks object names and turns repository path text into its list of names, refusing anything
 * that is not a well-formed path. It also builds a child's path and tests whether one path lies at
 * or under another, both by plain string work.
 */
#include "RepositoryPath.h"

namespace vtxserver {

bool isValidName(const std::string& name) {
  if (name.empty() || name.size() > kMaxNameBytes || name == "." || name == "..") return false;
  for (unsigned char c : name)
    if (c == '/' || c < 0x20 || c == 0x7f) return false;
  return true;
}

std::optional<std::vector<std::string>> splitPath(const std::string& path) {
  if (path.empty() || path[0] != '/') return std::nullopt;
  std::vector<std::string> names;
  if (path.size() == 1) return names;
  std::size_t start = 1;
  while (true) {
    std::size_t slash = path.find('/', start);
    std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // An empty name between slashes or after a trailing slash, as in "//" or "/a/", fails here, so
    // each valid path has exactly one spelling.
    if (!isValidName(name)) return std::nullopt;
    names.push_back(std::move(name));
    // Checked after each push, so a path of exactly kMaxPathDepth names passes and one more name
    // fails.
    if (names.size() > kMaxPathDepth) return std::nullopt;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return names;
}

std::string childPath(const std::string& parent, const std::string& name) {
  return parent == "/" ? "/" + name : parent + "/" + name;
}

bool isAtOrBelow(const std::string& path, const std::string& ancestor) {
  if (ancestor == "/") return !path.empty() && path[0] == '/';
  // The slash test keeps "/ab" from counting as below "/a".
  return path == ancestor ||
         (path.size() > ancestor.size() && path.compare(0, ancestor.size(), ancestor) == 0 &&
          path[ancestor.size()] == '/');
}

}  // namespace vtxserver
