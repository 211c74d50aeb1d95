/*
 * Reads the administrator account from the environment at each call, then opens or closes the
 * session with it while keeping the caller's logged-in flag in step with the session.
 */
#include "admin/AdministratorLogin.h"

#include <cstdlib>

#include "repository/RepositorySession.h"

namespace VTX_120 {

namespace {
std::string environmentOr(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  // An unset variable gives the fallback; a variable that is set but empty is used as the empty
  // string.
  return value ? std::string(value) : std::string(fallback);
}
}  // namespace

AdministratorAccount administratorAccount() {
  return {environmentOr("VTX_ADMIN_USER", "root"), environmentOr("VTX_ADMIN_PASSWORD", "tern509")};
}

bool loginAsAdministrator(RepositorySession& session, bool& loggedIn) {
  const AdministratorAccount account = administratorAccount();
  loggedIn = session.login(account.user.c_str(), account.password.c_str(), "Default", 0, 0, true);
  return loggedIn;
}

void logoutAdministrator(RepositorySession& session, bool& loggedIn) {
  if (!loggedIn) return;
  session.logout();
  loggedIn = false;
}

}  // namespace VTX_120
