/*
 * Grants a permission on a path and everything below it, depth-first with parents before children,
 * using a stack of paths instead of recursion.
 */
#include "admin/PermissionGrant.h"

#include <memory>
#include <vector>

#include "repository/RepositoryClient.h"
#include "repository/RepositoryObject.h"
#include "repository/RepositorySession.h"

namespace VTX_120 {

bool grantPermissionRecursively(RepositorySession& session, RepositoryClient& client, const std::string& path,
                                const std::string& permission, const std::string& member) {
  std::vector<std::string> pending{path};
  bool first = true;
  while (!pending.empty()) {
    const std::string current = std::move(pending.back());
    pending.pop_back();
    // The grant is sent before the lookup, so even a missing top path gets the request before
    // false is returned.
    session.addPermission(current.c_str(), permission.c_str(), member.c_str());
    std::unique_ptr<RepositoryObject> object(client.findObject(current));
    if (!object) {
      // Only a missing top path fails the call; a child that cannot be found after its parent
      // listed it is skipped.
      if (first) return false;
      continue;
    }
    first = false;
    const std::vector<std::string> children = object->getChildNames();
    // Pushed last to first, so that the first child is granted next.
    for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(current + "/" + *it);
  }
  return true;
}

}  // namespace VTX_120
