// RepositoryService: sessions and user accounts.
#include <chrono>

#include "PermissionStore.h"
#include "RepositoryPath.h"
#include "ServiceGuard.h"

namespace vtxserver {

using namespace VTX_120;

namespace {
constexpr const char kWorkspace[] = "Default";
}  // namespace

int RepositoryService::login(ns1__LoginRequestStruct* request, _ns1__LoginResponseElement& response) {
  return guarded([&] {
    if (!request) throw RequestRefused("login needs a user name and a password");
    const std::string address = callerAddress();
    // Failures count per address and account: guessing one account's
    // password must wait, while the address's other accounts, and the
    // placeholder login that clients send as their connection test, do not
    // lock each other out.
    const std::string attempt = std::to_string(address.size()) + ":" + address + request->username;
    auto wait = env_.loginThrottle.waitFor(attempt);
    if (wait > std::chrono::steady_clock::duration::zero()) {
      auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait).count() + 1;
      throw RequestRefused("login refused: too many failed logins for this account from this address; try again in " +
                           std::to_string(seconds) + " s");
    }
    std::optional<Account> account;
    {
      Transaction tx(db_, Transaction::Mode::Read);
      account = AccountStore(db_).byName(request->username);
    }
    // The hash is checked outside any transaction: it takes a while on purpose.
    bool accepted = false;
    if (account)
      accepted = env_.hasher.verify(account->passwordHash, request->password);
    else
      env_.hasher.verifyNothing(request->password);
    if (!accepted) {
      env_.loginThrottle.failed(attempt);
      throw RequestRefused("login failed: unknown user or wrong password");
    }
    env_.loginThrottle.succeeded(attempt);
    env_.sessions.open(address, account->name, account->objectId, account->isAdmin, request->domain);
    response.soap_default(soap);
    response.activeUri = env_.serviceUrl;
    response.xferAction = 0;
    response.svcHostPort = env_.port;
  });
}

int RepositoryService::isLoggedIn(_ns1__IsLoggedInRequestElement* request, bool& response) {
  return guarded([&] {
    if (!request) throw RequestRefused("isLoggedIn needs a user name and a workspace");
    // The question is whether the user is logged in at all, from any address;
    // the session id does not narrow it.
    response = env_.sessions.isLoggedIn(request->username, request->workspace);
  });
}

int RepositoryService::logout(int, bool& response) {
  return guarded([&] {
    std::optional<Session> session = env_.sessions.current(callerAddress());
    response = session.has_value();
    if (session) env_.sessions.endAllOf(session->userId);
  });
}

int RepositoryService::getSessionId(char*, std::string& response) {
  return guarded([&] {
    Transaction tx(db_, Transaction::Mode::Read);
    try {
      response = requireCaller().session.id;
    } catch (const RequestRefused&) {
      response.clear();
    }
  });
}

int RepositoryService::getWorkspaces(_ns1__GetWorkspacesResponseElement& response) {
  return guarded([&] {
    response.soap_default(soap);
    response.workspaces.push_back(kWorkspace);
  });
}

int RepositoryService::createUser(_ns1__CreateUserRequestElement* request, std::string& response) {
  return guarded([&] {
    if (!request) throw RequestRefused("createUser needs a user name and a password");
    {
      Transaction tx(db_, Transaction::Mode::Read);
      requireAdministrator(requireCaller());
    }
    if (!isValidName(request->username))
      throw RequestRefused("invalid user name \"" + request->username + "\"");
    if (request->password.empty()) throw RequestRefused("a user needs a password");
    // Hashing takes a while on purpose; it is done before the write
    // transaction so that other writers do not wait for it.
    std::string hash = env_.hasher.hash(request->password);

    Transaction tx(db_, Transaction::Mode::Write);
    requireAdministrator(requireCaller());
    AccountStore accounts(db_);
    if (accounts.byName(request->username))
      throw RequestRefused("user \"" + request->username + "\" exists already");
    ObjectStore objects(db_);
    ObjectRecord users = requireObject(objects, kUsersFolder);
    ObjectRecord user = objects.create(users, request->username, kUserTypeName, ObjectKind::User);
    accounts.add(Account{user.id, request->username, hash, false});
    tx.commit();
    response = user.path;
  });
}

int RepositoryService::getGroups(const std::string& user, ns2__GetGroupsResponseStruct& response) {
  return guarded([&] {
    Transaction tx(db_, Transaction::Mode::Read);
    requireCaller();
    std::optional<Account> account = AccountStore(db_).byName(user);
    if (!account) throw RequestRefused("no user \"" + user + "\"");
    response.soap_default(soap);
    if (account->isAdmin) response.item.push_back("administrators");
  });
}

}  // namespace vtxserver
