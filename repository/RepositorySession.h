// The session with the repository service: connection test, login with its
// checks (named accounts and the pool of numbered "cfduser" accounts), logout
// and permission requests.
//
// Every request goes through the shared proxy, which the session does not own;
// the proxy must outlive the session. SOAP failures become the operation's
// failure result; nothing is raised (except memory exhaustion) or logged.
// What the runtime deserialised for a request is released when it returns.
//
// Not thread-safe: one thread at a time, like the proxy. A pool login reseeds
// the process-wide random generator (srand).
#ifndef VTX_REPOSITORY_REPOSITORYSESSION_H
#define VTX_REPOSITORY_REPOSITORYSESSION_H

#include <functional>
#include <optional>
#include <string>

#include "repository/service/OstrellBindingFwd.h"

namespace VTX_120 {

class RepositorySession {
 public:
  explicit RepositorySession(OstrellBinding* proxy);
  ~RepositorySession();
  RepositorySession(const RepositorySession&) = delete;
  RepositorySession& operator=(const RepositorySession&) = delete;

  // False only when the service cannot be reached over TCP; a refused login,
  // a SOAP fault or an HTTP error status all mean it is there.
  bool probe();

  // Logs in and answers true once the service confirms the session.
  // A user name starting with "cfduser" asks for a free pool account:
  // "cfduser_NNN" for NNN from 0 to last - first, tried cyclically from a
  // random start; the account's password is its name. Another user name is
  // refused when the service already reports it logged in. skipChecks skips
  // both the pool search and that test. On success userName() and
  // workspace() hold the account and workspace used.
  bool login(const char* user, const char* password, const char* workspace, int first, int last,
             bool skipChecks);

  // True unless the service still reports the user as logged in afterwards
  // (a failed logout request counts as logged out).
  bool logout();

  bool hasPermission(const char* path, const char* permission, const char* member);
  bool addPermission(const char* path, const char* permission, const char* member);
  bool removePermission(const char* path, const char* permission, const char* member);

  // Where the pool search starts: a number in [0, count). By default the
  // process-wide random generator, reseeded from the clock at each pool login;
  // tests fix it so that what a run covers does not depend on the second it
  // starts in.
  using PoolStart = std::function<long(long count)>;
  void setPoolStart(PoolStart start) { poolStart_ = std::move(start); }

  // Account and workspace of the last confirmed login; empty before.
  const std::string& userName() const { return userName_; }
  const std::string& workspace() const { return workspace_; }

 private:
  std::string currentSessionId();
  // The service's answer to isLoggedIn; empty when the request failed.
  std::optional<bool> askLoggedIn(const std::string& user, const std::string& workspace,
                                  const std::string& sessionId);
  // The pool account to log in as, or an empty string when none is free.
  std::string findFreePoolAccount(const std::string& workspace, int first, int last);
  bool sendLogin(const std::string& user, const std::string& password,
                 const std::string& workspace);

  std::string userName_;
  std::string workspace_;
  PoolStart poolStart_;
  OstrellBinding* proxy_;
};

}  // namespace VTX_120

#endif
