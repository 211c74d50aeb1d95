/*
 * Answers path queries whose names may hold * wildcards. findByPattern first splits the pattern
 * into names and refuses a relative path, an empty name, an invalid or over-long literal name, or
 * a path deeper than kMaxPathDepth. It then walks the tree one level at a time from the root,
 * keeping every object matched so far. A literal name costs one indexed lookup per parent, and a
 * wildcard name scans each parent's children with wildcardMatch.
 */
#include "ObjectQuery.h"

#include "RepositoryPath.h"
#include "RequestRefused.h"

namespace vtxserver {

bool wildcardMatch(const std::string& pattern, const std::string& name) {
  // Greedy match with one backtrack point: starAt is the last * seen and resumeAt the first name
  // character it has not yet taken, and on a mismatch the star takes one more character. For "a*c"
  // against "abbc", the star takes "" and then "b", then "bb", and then 'c' matches.
  std::size_t p = 0, n = 0, starAt = std::string::npos, resumeAt = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      resumeAt = n;
    } else if (p < pattern.size() && pattern[p] == name[n]) {
      ++p;
      ++n;
    } else if (starAt != std::string::npos) {
      p = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<ObjectRecord> findByPattern(ObjectStore& objects, const std::string& pattern) {
  auto refuse = [&] {
    throw RequestRefused("invalid query \"" + pattern +
                         "\": expected an absolute path whose names may hold * wildcards");
  };
  if (pattern.empty() || pattern[0] != '/') refuse();
  std::vector<std::string> parts;
  // A bare "/" leaves parts empty, so the query answers the root alone.
  if (pattern.size() > 1) {
    std::size_t start = 1;
    while (true) {
      std::size_t slash = pattern.find('/', start);
      std::string part = pattern.substr(start, slash == std::string::npos ? slash : slash - start);
      bool wild = part.find('*') != std::string::npos;
      if (part.empty() || (!wild && !isValidName(part)) || part.size() > kMaxNameBytes) refuse();
      parts.push_back(std::move(part));
      if (parts.size() > kMaxPathDepth) refuse();
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
  }

  std::vector<ObjectRecord> level{objects.root()};
  for (const std::string& part : parts) {
    std::vector<ObjectRecord> next;
    bool wild = part.find('*') != std::string::npos;
    for (const ObjectRecord& parent : level) {
      if (!wild) {
        std::optional<ObjectRecord> child = objects.find(childPath(parent.path, part));
        if (child) next.push_back(std::move(*child));
      } else {
        for (ObjectRecord& child : objects.children(parent))
          if (wildcardMatch(part, child.name)) next.push_back(std::move(child));
      }
      // Checked after each parent, so a too-broad level is refused before the remaining parents
      // are scanned.
      if (next.size() > kMaxQueryMatches)
        throw RequestRefused("query \"" + pattern + "\" matches more than " +
                             std::to_string(kMaxQueryMatches) + " objects");
    }
    level = std::move(next);
  }
  return level;
}

}  // namespace vtxserver
