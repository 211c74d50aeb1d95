/*
 * Runs the session's requests through the shared proxy. Each request builds its request value on
 * the stack, holds a ReleaseAfterCall for the call and turns the runtime status into a plain
 * result. login() chains the helpers: an optional pool search or already-logged-in check (each
 * fetches the current session id and asks isLoggedIn), then the login request, then a second
 * isLoggedIn check. That second check alone decides success and records the account and workspace.
 * The three permission methods share one helper that differs only in the proxy member it calls.
 */
#include "repository/RepositorySession.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "repository/ReleaseAfterCall.h"

namespace VTX_120 {

namespace {

// The connection test logs in with an account that need not exist: any
// answer at all shows that the service is there.
constexpr char kProbeUser[] = "username";
constexpr char kProbePassword[] = "clbykuwv";
constexpr char kProbeDomain[] = "domain";

constexpr char kPoolPrefix[] = "cfduser";

// Formats the number with at least three digits: 7 gives "cfduser_007" and 1234 gives
// "cfduser_1234". The 32-byte buffer holds the prefix plus any long.
std::string poolAccountName(long number) {
  char name[32];
  std::snprintf(name, sizeof name, "cfduser_%03ld", number);
  return name;
}

using PermissionCall = int (OstrellBinding::*)(ns2__PermissionRequest*, bool&);

// Answers the service's boolean only when the call succeeded. A null argument sends nothing and
// answers false, as a SOAP failure does. The pointer-to-member lets hasPermission, addPermission
// and removePermission share this body.
bool sendPermissionRequest(OstrellBinding* proxy, PermissionCall call, const char* path,
                           const char* permission, const char* member) {
  if (!path || !permission || !member) return false;
  ns2__PermissionRequest request;
  request.path = path;
  request.permission = permission;
  request.member = member;
  bool answer = false;
  ReleaseAfterCall release(proxy);
  if ((proxy->*call)(&request, answer) != SOAP_OK) return false;
  return answer;
}

// Pool accounts are tried from a random start so that hosts starting
// together spread over the pool; the service's answer decides.
long randomPoolStart(long count) {
  // Reseeded at every call, so two calls in the same second give the same start. Here count is at
  // least 1, so rand() % count lies in [0, count).
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  return std::rand() % count;
}

}  // namespace

// Starts with the random pool start; setPoolStart replaces it.
RepositorySession::RepositorySession(OstrellBinding* proxy) : poolStart_(randomPoolStart), proxy_(proxy) {}

RepositorySession::~RepositorySession() { proxy_ = nullptr; }

bool RepositorySession::probe() {
  ns1__LoginRequestStruct request;
  request.username = kProbeUser;
  request.password = kProbePassword;
  request.domain = kProbeDomain;
  _ns1__LoginResponseElement response;
  ReleaseAfterCall release(proxy_);
  return proxy_->login(&request, response) != SOAP_TCP_ERROR;
}

std::string RepositorySession::currentSessionId() {
  // The request element is literal XML; the service expects it empty.
  char emptyRequest[] = "";
  std::string sessionId;
  ReleaseAfterCall release(proxy_);
  // A failed request yields an empty id, which askLoggedIn passes on as is.
  if (proxy_->getSessionId(emptyRequest, sessionId) != SOAP_OK) return std::string();
  return sessionId;
}

std::optional<bool> RepositorySession::askLoggedIn(const std::string& user,
                                                   const std::string& workspace,
                                                   const std::string& sessionId) {
  _ns1__IsLoggedInRequestElement request;
  request.username = user;
  request.workspace = workspace;
  request.sessionId = sessionId;
  bool answer = false;
  ReleaseAfterCall release(proxy_);
  // nullopt lets each caller choose how a failed check counts: login treats it as not logged in,
  // and the pool search passes over the account.
  if (proxy_->isLoggedIn(&request, answer) != SOAP_OK) return std::nullopt;
  return answer;
}

std::string RepositorySession::findFreePoolAccount(const std::string& workspace, int first,
                                                   int last) {
  // Computed in long so that first and last near the int limits cannot overflow. With first 1 and
  // last 5, count is 5 and the accounts are cfduser_000 to cfduser_004, since the names use the
  // offset, not first.
  const long count = static_cast<long>(last) - first + 1;
  if (count < 1) return std::string();
  const long start = poolStart_(count);
  for (long i = 0; i < count; ++i) {
    // With count 5 and start 3 the order tried is 3, 4, 0, 1, 2. Each candidate is asked about
    // under a freshly fetched session id.
    const std::string candidate = poolAccountName((start + i) % count);
    const std::string sessionId = currentSessionId();
    const std::optional<bool> busy = askLoggedIn(candidate, workspace, sessionId);
    // An account whose check failed is passed over, not taken as free.
    if (busy.has_value() && !*busy) return candidate;
  }
  return std::string();
}

bool RepositorySession::sendLogin(const std::string& user, const std::string& password,
                                  const std::string& workspace) {
  try {
    ns1__LoginRequestStruct request;
    request.username = user;
    request.password = password;
    request.domain = workspace;
    _ns1__LoginResponseElement response;
    ReleaseAfterCall release(proxy_);
    return proxy_->login(&request, response) == SOAP_OK;
  } catch (...) {
    // Whatever breaks while the login request is built, sent or answered
    // is a failed login, not the host's problem.
    return false;
  }
}

bool RepositorySession::login(const char* user, const char* password, const char* workspace,
                              int first, int last, bool skipChecks) {
  // A null user or password fails at once; a null workspace means the empty one.
  if (!user || !password) return false;
  const std::string space = workspace ? workspace : "";
  std::string name = user;
  std::string key = password;

  if (!skipChecks) {
    // Only the prefix is compared, so "cfduser" and "cfduser_003" both start a pool search, and
    // the given password is then ignored.
    if (std::strncmp(user, kPoolPrefix, std::strlen(kPoolPrefix)) == 0) {
      name = findFreePoolAccount(space, first, last);
      if (name.empty()) return false;
      key = name;  // pool accounts use their name as password
    } else {
      const std::string sessionId = currentSessionId();
      // A failed check does not block the login; only a confirmed "logged in" refuses it.
      if (askLoggedIn(name, space, sessionId).value_or(false)) return false;
    }
  }

  if (!sendLogin(name, key, space)) return false;

  const std::string sessionId = currentSessionId();
  // The session counts only once the service confirms it; otherwise userName_ and workspace_ keep
  // their earlier values.
  if (!askLoggedIn(name, space, sessionId).value_or(false)) return false;
  userName_ = name;
  workspace_ = space;
  return true;
}

bool RepositorySession::logout() {
  {
    bool answer = false;
    // The inner block ends this ReleaseAfterCall before the follow-up check, which holds its own.
    ReleaseAfterCall release(proxy_);
    if (proxy_->logout(0, answer) != SOAP_OK) return true;
  }
  // Asked with an empty session id; a failed check counts as logged out.
  return !askLoggedIn(userName_, workspace_, std::string()).value_or(false);
}

bool RepositorySession::hasPermission(const char* path, const char* permission,
                                      const char* member) {
  return sendPermissionRequest(proxy_, &OstrellBinding::hasPermission, path, permission, member);
}

bool RepositorySession::addPermission(const char* path, const char* permission,
                                      const char* member) {
  return sendPermissionRequest(proxy_, &OstrellBinding::addPermission, path, permission, member);
}

bool RepositorySession::removePermission(const char* path, const char* permission,
                                         const char* member) {
  return sendPermissionRequest(proxy_, &OstrellBinding::removePermission, path, permission,
                               member);
}

}  // namespace VTX_120
