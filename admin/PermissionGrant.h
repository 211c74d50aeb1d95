// Granting a permission to a member on a repository object and on everything
// below it, parents before their children, children in the service's order.
//
// One addPermission and one findByPath request per object, so the cost grows
// with the size of the tree. The walk keeps its own stack, so a deep tree
// cannot exhaust the call stack. Needs the administrator's session.
// Stateless; not thread-safe.
#ifndef VTX_ADMIN_PERMISSIONGRANT_H
#define VTX_ADMIN_PERMISSIONGRANT_H

#include <string>

namespace VTX_120 {

class RepositoryClient;
class RepositorySession;

inline constexpr const char kFullControl[] = "fullControl";

// False when nothing is at path; the answers of the grants themselves are
// not examined.
bool grantPermissionRecursively(RepositorySession& session, RepositoryClient& client, const std::string& path,
                                const std::string& permission, const std::string& member);

}  // namespace VTX_120

#endif
