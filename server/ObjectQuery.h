// The query form of findByQuery: an absolute path whose names may hold "*"
// wildcards, each "*" standing for any run of characters within one name
// ("/Repository/*/Solvers" or "/Repository/queltdb/*/*"). Everything else is
// literal; there is no escape, so a name that holds "*" itself is matched by
// the wildcard. Matches come in tree order (parents' creation order, then
// their children's).
//
// Free functions over an ObjectStore in the caller's transaction; stateless.
#ifndef VTX_SERVER_OBJECTQUERY_H
#define VTX_SERVER_OBJECTQUERY_H

#include <string>
#include <vector>

#include "ObjectStore.h"

namespace vtxserver {

// Most objects one query may answer.
inline constexpr std::size_t kMaxQueryMatches = 10000;

bool wildcardMatch(const std::string& pattern, const std::string& name);

// Refuses (RequestRefused) a pattern that is not an absolute path and a query
// that matches more than kMaxQueryMatches objects.
std::vector<ObjectRecord> findByPattern(ObjectStore& objects, const std::string& pattern);

}  // namespace vtxserver

#endif
