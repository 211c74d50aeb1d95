/*
 * Stores and checks (object, user, permission) grants in the permissions table. grant and revoke
 * report through the connection's change count whether a row was added or removed, and
 * holdsAtOrAbove climbs the object's ancestors to find an inherited grant.
 */
#include "PermissionStore.h"

namespace vtxserver {

bool PermissionStore::grant(std::int64_t objectId, std::int64_t userId,
                            const std::string& permission) {
  // OR IGNORE lets a duplicate grant leave changes() at 0 instead of failing.
  Query q(db_, "INSERT OR IGNORE INTO permissions(object_id, user_id, permission) VALUES(?1, ?2, ?3)");
  q.bind(1, objectId).bind(2, userId).bind(3, permission);
  q.run();
  return db_.changes() > 0;
}

bool PermissionStore::revoke(std::int64_t objectId, std::int64_t userId,
                             const std::string& permission) {
  Query q(db_, "DELETE FROM permissions WHERE object_id = ?1 AND user_id = ?2 AND permission = ?3");
  q.bind(1, objectId).bind(2, userId).bind(3, permission);
  q.run();
  return db_.changes() > 0;
}

bool PermissionStore::holdsAtOrAbove(std::int64_t objectId, std::int64_t userId,
                                     const std::string& permission) {
  // Walks up from the object through parent_id until the root, whose parent is NULL; for
  // /Repository/a/b it checks b, a, Repository and the root.
  Query q(db_,
          "WITH RECURSIVE up(id) AS ("
          "  SELECT ?1"
          "  UNION ALL SELECT o.parent_id FROM objects o JOIN up ON o.id = up.id"
          "  WHERE o.parent_id IS NOT NULL) "
          "SELECT 1 FROM permissions p JOIN up ON p.object_id = up.id "
          "WHERE p.user_id = ?2 AND p.permission = ?3 LIMIT 1");
  q.bind(1, objectId).bind(2, userId).bind(3, permission);
  return q.step();
}

}  // namespace vtxserver
