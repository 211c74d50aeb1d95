/*
 * Lists the children of the users folder and counts those with the pool prefix, holding the
 * administrator login only while the listing is made.
 */
#include "admin/PoolAccounts.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "admin/AdministratorLogin.h"
#include "repository/RepositoryClient.h"
#include "repository/RepositoryObject.h"

namespace VTX_120 {

bool isPoolAccount(const std::string& userName) {
  // Every name that starts with the prefix counts, so "cfduser" alone or "cfduserX" counts as
  // well.
  return userName.compare(0, std::strlen(kPoolPrefix), kPoolPrefix) == 0;
}

std::vector<std::string> repositoryUserNames(RepositoryClient& client) {
  std::unique_ptr<RepositoryObject> users(client.findObject(kUsersFolder));
  return users ? users->getChildNames() : std::vector<std::string>();
}

int countPoolAccounts(RepositorySession& session, RepositoryClient& client, bool& loggedIn) {
  if (!loginAsAdministrator(session, loggedIn)) return 0;
  const std::vector<std::string> names = repositoryUserNames(client);
  logoutAdministrator(session, loggedIn);
  // The count is taken after logout, from the names already fetched.
  return static_cast<int>(std::count_if(names.begin(), names.end(), isPoolAccount));
}

}  // namespace VTX_120
