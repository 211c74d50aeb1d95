/*
 * Creates the tree a new repository starts with, in one write transaction: the root row,
 * /Repository, /System, /System/Users, and the administrator's user object with a hashed-password
 * account flagged as administrator. isProtectedPath names the paths of this initial tree, the
 * administrator's user object included.
 */
#include "RepositoryBootstrap.h"

#include "AccountStore.h"
#include "ObjectStore.h"
#include "RepositoryPath.h"

namespace vtxserver {

bool bootstrapRepository(Database& db, const PasswordHasher& hasher, const std::string& adminUser,
                         const std::string& adminPassword) {
  // Checked before the transaction is opened, so a bad name touches nothing.
  if (!isValidName(adminUser)) throw StorageError("invalid administrator name: " + adminUser);
  Transaction tx(db, Transaction::Mode::Write);
  {
    Query q(db, "SELECT 1 FROM objects WHERE parent_id IS NULL");
    // A row without a parent means the repository already has its root, so nothing is created and
    // false is returned.
    if (q.step()) return false;
  }
  {
    // The root is inserted directly because create needs an existing parent.
    Query q(db,
            "INSERT INTO objects(parent_id, name, path, type_name, kind, position) "
            "VALUES(NULL, '/', '/', 'Folder', 0, 0)");
    q.run();
  }
  ObjectStore objects(db);
  ObjectRecord root = objects.root();
  objects.create(root, "Repository", "Folder", ObjectKind::Folder);
  ObjectRecord system = objects.create(root, "System", "Folder", ObjectKind::Folder);
  ObjectRecord users = objects.create(system, "Users", "Folder", ObjectKind::Folder);
  ObjectRecord admin = objects.create(users, adminUser, kUserTypeName, ObjectKind::User);
  AccountStore accounts(db);
  accounts.add(Account{admin.id, adminUser, hasher.hash(adminPassword), true});
  tx.commit();
  return true;
}

bool isProtectedPath(const std::string& path, const std::string& adminUser) {
  return path == "/" || path == "/Repository" || path == "/System" || path == kUsersFolder ||
         path == childPath(kUsersFolder, adminUser);
}

}  // namespace vtxserver
