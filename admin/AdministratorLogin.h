// Logging in and out as the repository administrator, for the operations
// that need its rights. The account comes from VTX_ADMIN_USER and
// VTX_ADMIN_PASSWORD ("root" and "tern509" when unset), read at each use.
//
// The outcome of the login is stored in the caller's logged-in flag (the
// facade's), so that the facade knows whose session is open. Stateless;
// not thread-safe because the session is not.
#ifndef VTX_ADMIN_ADMINISTRATORLOGIN_H
#define VTX_ADMIN_ADMINISTRATORLOGIN_H

#include <string>

namespace VTX_120 {

class RepositorySession;

struct AdministratorAccount {
  std::string user;
  std::string password;
};

AdministratorAccount administratorAccount();

// Logs in with the administrator account in the "Default" workspace,
// skipping the session checks; loggedIn = the outcome, which is returned.
bool loginAsAdministrator(RepositorySession& session, bool& loggedIn);

// Logs out when loggedIn is set and clears it.
void logoutAdministrator(RepositorySession& session, bool& loggedIn);

}  // namespace VTX_120

#endif
