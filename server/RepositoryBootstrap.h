// First start of a repository: the root, "/Repository", "/System",
// "/System/Users" and the administrator account with its user object.
//
// bootstrapRepository() does nothing when the root exists already (a later
// start keeps the stored administrator, whatever the flags say). It runs in a
// transaction of its own.
#ifndef VTX_SERVER_REPOSITORYBOOTSTRAP_H
#define VTX_SERVER_REPOSITORYBOOTSTRAP_H

#include <string>

#include "Database.h"
#include "PasswordHasher.h"

namespace vtxserver {

// Answers true when it created the repository now.
bool bootstrapRepository(Database& db, const PasswordHasher& hasher, const std::string& adminUser,
                         const std::string& adminPassword);

// Objects that no request may delete, move or change: the root, the three
// built-in folders and the administrator's user object.
bool isProtectedPath(const std::string& path, const std::string& adminUser);

}  // namespace vtxserver

#endif
