// Granted permissions in the database.
//
// A grant names an object, a user and a permission; it applies to the object
// and everything below it, and disappears with either the object or the user.
// PermissionStore works on a Database that the caller owns, inside the
// caller's transaction. Not thread-safe.
#ifndef VTX_SERVER_PERMISSIONSTORE_H
#define VTX_SERVER_PERMISSIONSTORE_H

#include <cstdint>
#include <string>

#include "Database.h"

namespace vtxserver {

// The one permission that gives a right: create, upload, change, delete and
// move at or below the object it is granted on.
inline constexpr const char kFullControl[] = "fullControl";

class PermissionStore {
 public:
  explicit PermissionStore(Database& db) : db_(db) {}
  // Answers false when the grant existed already.
  bool grant(std::int64_t objectId, std::int64_t userId, const std::string& permission);
  // Answers false when there was no such grant on this very object.
  bool revoke(std::int64_t objectId, std::int64_t userId, const std::string& permission);
  // True when the user holds the permission on the object or an ancestor.
  bool holdsAtOrAbove(std::int64_t objectId, std::int64_t userId, const std::string& permission);

 private:
  Database& db_;
};

}  // namespace vtxserver

#endif
