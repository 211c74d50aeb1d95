/*
 * Creates, disconnects and deletes the numbered pool accounts, each operation inside its own
 * administrator login and logout through the caller's flag. Existing pool accounts are found by
 * listing the users folder and keeping the names with the pool prefix. Creation instead names the
 * accounts by number from 0 and grants each new one full control of the whole repository tree.
 */
#include "admin/UserPool.h"

#include <cstdio>
#include <memory>

#include "admin/AdministratorLogin.h"
#include "admin/PermissionGrant.h"
#include "admin/PoolAccounts.h"
#include "modeldb/DatabaseLayout.h"
#include "repository/RepositoryClient.h"
#include "repository/RepositorySession.h"

namespace VTX_120 {

std::string poolAccountName(int number) {
  char name[32];
  // For example, 7 gives "cfduser_007" and 1234 gives "cfduser_1234"; 32 bytes hold the prefix and
  // any int.
  std::snprintf(name, sizeof name, "cfduser_%03d", number);
  return name;
}

std::vector<std::string> poolAccounts(RepositoryClient& client) {
  std::vector<std::string> accounts;
  for (const std::string& name : repositoryUserNames(client)) {
    if (isPoolAccount(name)) accounts.push_back(name);
  }
  return accounts;
}

void deleteAllPoolAccounts(RepositorySession& session, RepositoryClient& client, LogSink& log, bool& loggedIn) {
  if (!loginAsAdministrator(session, loggedIn)) return;
  for (const std::string& name : poolAccounts(client)) {
    // An account is removed by deleting its object below the users folder.
    client.deleteObject(std::string(kUsersFolder) + "/" + name);
    log.log(LogLevel::Quelt, "\nUser " + name + " has been deleted");
  }
  logoutAdministrator(session, loggedIn);
}

void disconnectAllPoolAccounts(RepositorySession& session, RepositoryClient& client, LogSink& log,
                               bool& loggedIn) {
  if (!loginAsAdministrator(session, loggedIn)) return;
  const std::vector<std::string> accounts = poolAccounts(client);
  // The administrator logs out before the loop because the same session then logs in as each
  // account in turn.
  logoutAdministrator(session, loggedIn);
  for (const std::string& name : accounts) {
    // The account's name is also its password, as createPoolAccounts sets it.
    loggedIn = session.login(name.c_str(), name.c_str(), "Default", 0, 0, true);
    if (!loggedIn) continue;
    session.logout();
    loggedIn = false;
    log.log(LogLevel::Quelt, "\nUser " + name + " has been disconnected\n");
  }
}

PoolCreation createPoolAccounts(RepositorySession& session, RepositoryClient& client, LogSink& log, bool& loggedIn,
                                int count) {
  if (!loginAsAdministrator(session, loggedIn)) {
    log.log(LogLevel::Always, "Cannot login to database");
    return {0, true};
  }
  for (int i = 0; i < count; ++i) {
    const std::string name = poolAccountName(i);
    std::unique_ptr<char[]> answer(client.createUser(name.c_str(), name.c_str()));
    // A null or empty answer counts as failure. The administrator is logged out and the number
    // made so far is returned, so a failure at i = 3 gives {3, false}.
    if (answer == nullptr || answer[0] == '\0') {
      logoutAdministrator(session, loggedIn);
      log.log(LogLevel::Always, "\nError: Failure creating user " + name + "\n");
      return {i, false};
    }
    log.log(LogLevel::Quelt, "\nUser " + name + " has been created\n");
    // The grant walks the whole repository tree once per account, so the cost grows with count
    // times tree size; its answer is not examined.
    grantPermissionRecursively(session, client, layout::kRepositoryRoot, kFullControl, name);
  }
  logoutAdministrator(session, loggedIn);
  return {count, true};
}

}  // namespace VTX_120
