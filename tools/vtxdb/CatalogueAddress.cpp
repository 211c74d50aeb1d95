/*
 * Splits slash-separated names into catalogue addresses or repository paths, failing the command
 * line on empty names. It also joins names back either below kDatabaseRoot or as bare text.
 */
#include "CatalogueAddress.h"

#include "Failure.h"

namespace vtx::cli {

std::string CatalogueAddress::path(size_t depth) const {
  // Depth 0, or more than the stored names, means all names. With names A, B, C, path(2) is
  // "/Repository/queltdb/A/B" and path(7) gives all three.
  if (depth == 0 || depth > names.size()) depth = names.size();
  std::string path = kDatabaseRoot;
  for (size_t i = 0; i < depth; ++i) path += "/" + names[i];
  return path;
}

std::string CatalogueAddress::text() const {
  std::string text;
  // Joins names without a leading slash: "A/B/C".
  for (const std::string& name : names) text += (text.empty() ? "" : "/") + name;
  return text;
}

CatalogueAddress ParseAddress(const std::string& text, size_t depth, const std::string& form) {
  CatalogueAddress address;
  size_t start = 0;
  while (true) {
    const size_t slash = text.find('/', start);
    // Empty pieces are kept, so "", "A/" and "A//B" each yield an empty name and fail.
    address.names.push_back(text.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  bool emptyName = false;
  for (const std::string& name : address.names) emptyName = emptyName || name.empty();
  if (emptyName || address.names.size() != depth) {
    FailUsage("\"" + text + "\" is not a catalogue address of the form " + form);
  }
  return address;
}

std::string RepositoryPath(const std::string& text) {
  if (text.empty()) FailUsage("an empty repository path");
  // Text starting with "/" is returned as given; only a lone "/" and a trailing slash are refused.
  if (text[0] == '/') {
    if (text.size() == 1 || text.back() == '/') FailUsage("\"" + text + "\" is not a repository folder path");
    return text;
  }
  // "A/B" becomes "/Repository/queltdb/A/B".
  std::string path = kDatabaseRoot;
  size_t start = 0;
  while (true) {
    const size_t slash = text.find('/', start);
    const std::string name = text.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (name.empty()) FailUsage("\"" + text + "\" has an empty name in it");
    path += "/" + name;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return path;
}

}  // namespace vtx::cli
