// Repository paths and object names.
//
// A path is "/" for the root, or "/" followed by names separated by single
// slashes. A name is non-empty, is not "." or "..", has no "/" and no control
// characters. These free functions are pure and thread-safe.
#ifndef VTX_SERVER_REPOSITORYPATH_H
#define VTX_SERVER_REPOSITORYPATH_H

#include <optional>
#include <string>
#include <vector>

namespace vtxserver {

// Deepest object the repository holds, counted in names below the root.
inline constexpr std::size_t kMaxPathDepth = 128;
// Longest object name in bytes.
inline constexpr std::size_t kMaxNameBytes = 1024;

bool isValidName(const std::string& name);

// The names of a path from the root down; nullopt when the text is not a
// valid path. The root gives an empty list.
std::optional<std::vector<std::string>> splitPath(const std::string& path);

// parent + "/" + name, with the root's children written "/name".
std::string childPath(const std::string& parent, const std::string& name);

// True when path equals ancestor or lies below it.
bool isAtOrBelow(const std::string& path, const std::string& ancestor);

}  // namespace vtxserver

#endif
