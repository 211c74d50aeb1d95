// RepositorySession against a scripted peer that keeps a set of logged-in
// users: which requests each path sends, in which order, and what it makes of
// faults, HTTP errors and unreachable hosts.
#include <gtest/gtest.h>

#include <cctype>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "repository/RepositoryConnection.h"
#include "repository/service/OstrellBinding.h"
#include "ScriptedPeer.h"

namespace {

using VTX_120::RepositoryConnection;
using vtxtest::PeerRequest;
using vtxtest::ScriptedPeer;
using Ops = std::vector<std::string>;

// Wraps content in an ns1-prefixed element: element("a", "b") gives "<ns1:a>b</ns1:a>".
std::string element(const std::string& name, const std::string& content) {
  return "<ns1:" + name + ">" + content + "</ns1:" + name + ">";
}

// A session service in miniature: login adds the user to the logged-in set,
// isLoggedIn answers from it; each operation can be made to fault instead.
class SessionScript {
 public:
  // User names currently logged in; login adds to the set, and logout clears it unless
  // logoutKeepsUser is set.
  std::set<std::string> loggedIn;
  std::set<std::string> faulting;  // operations answered with a SOAP fault
  // When true, logout answers success but leaves loggedIn unchanged, so the confirming isLoggedIn
  // still reports the user.
  bool logoutKeepsUser = false;

  // Runs on the peer's thread. Several peers can share one script, the fixture's peer and a
  // per-case one, so the lock keeps their calls apart.
  std::string operator()(const PeerRequest& request) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Checked before any operation is handled, so any operation, login included, can be made to
    // fault.
    if (faulting.count(request.operation)) return ScriptedPeer::soapFault("refused");
    if (request.operation == "login") {
      loggedIn.insert(request.field("ns1:username"));
      return ScriptedPeer::soapOk(element(
          "LoginResponseElement", element("activeUri", "/") + element("xferAction", "0") +
                                      element("svcHostPort", "0")));
    }
    // Always the same id; expectCyclicSearch checks that each isLoggedIn carries it.
    if (request.operation == "getSessionId")
      return ScriptedPeer::soapOk(element("GetSessionIdResponseElement", "session-1"));
    if (request.operation == "isLoggedIn") {
      const bool in = loggedIn.count(request.field("ns1:username")) > 0;
      return ScriptedPeer::soapOk(element("IsLoggedInResponseElement", in ? "true" : "false"));
    }
    if (request.operation == "logout") {
      // Clears every user, not only the one who logs out.
      if (!logoutKeepsUser) loggedIn.clear();
      return ScriptedPeer::soapOk(element("LogoutResponseElement", "true"));
    }
    // Any other operation faults, and the fault text names it.
    return ScriptedPeer::soapFault("unexpected " + request.operation);
  }

 private:
  std::mutex mutex_;
};

// Tests that need a clean request log per case build their own ScriptedPeer over the same script
// instead of using peer.
class SessionPeerTest : public ::testing::Test {
 protected:
  SessionScript script;
  // Capturing this makes the peer see changes the test makes to script later on.
  ScriptedPeer peer{[this](const PeerRequest& r) { return script(r); }};
};

// The user names of the isLoggedIn requests sent before the first login.
std::vector<std::string> candidatesAsked(const std::vector<PeerRequest>& requests) {
  // Stops at the first login, so the isLoggedIn that confirms a login afterwards is not counted as
  // a candidate.
  std::vector<std::string> asked;
  for (const PeerRequest& r : requests) {
    if (r.operation == "login") break;
    if (r.operation == "isLoggedIn") asked.push_back(r.field("ns1:username"));
  }
  return asked;
}

// "cfduser_002" gives 2. The prefix is checked as a test expectation, and the number is parsed
// from character 8 on.
int poolNumber(const std::string& account) {
  EXPECT_EQ(account.substr(0, 8), "cfduser_") << account;
  return std::stoi(account.substr(8));
}

// The pool search asks for the candidates one after the other in cyclic order,
// each after a fresh session id, and stops at the first one not logged in.
void expectCyclicSearch(const std::vector<PeerRequest>& requests, int poolSize,
                        const std::set<std::string>& busyBefore, const std::string& chosen) {
  // Example: with poolSize 3 and candidates starting at 1, the asked order must be 1, 2, 0. Every
  // candidate except the last must have been busy beforehand, and the last must be the chosen
  // account.
  const std::vector<std::string> asked = candidatesAsked(requests);
  ASSERT_FALSE(asked.empty());
  for (size_t i = 1; i < asked.size(); ++i)
    EXPECT_EQ(poolNumber(asked[i]), (poolNumber(asked[i - 1]) + 1) % poolSize) << "step " << i;
  for (size_t i = 0; i + 1 < asked.size(); ++i) EXPECT_TRUE(busyBefore.count(asked[i])) << asked[i];
  if (!chosen.empty()) {
    EXPECT_EQ(asked.back(), chosen);
  }
  // Each isLoggedIn before the login must come straight after a getSessionId and carry the id
  // "session-1" from it.
  for (size_t i = 0, seen = 0; i < requests.size() && requests[i].operation != "login"; ++i) {
    if (requests[i].operation != "isLoggedIn") continue;
    // Guards the index i - 1 used on the next line.
    ASSERT_GT(i, 0u);
    EXPECT_EQ(requests[i - 1].operation, "getSessionId");
    EXPECT_EQ(requests[i].field("ns1:sessionId"), "session-1");
    ++seen;
  }
}

// last is the highest pool index, so the pool holds last + 1 accounts. start is the index the
// pool-start function returns, and busy is the set of accounts already logged in.
struct PoolCase {
  const char* label;
  int last;
  long start;
  std::set<std::string> busy;
  const char* expectChosen;  // nullptr: login fails
};

// Example, "wraps past the last account": start 1 with 1 and 2 busy asks cfduser_001, cfduser_002,
// then cfduser_000, which is free and chosen.
TEST_F(SessionPeerTest, PoolLoginTakesTheFirstFreeAccountInCyclicOrder) {
  const PoolCase cases[] = {
      {"all free: the start", 2, 1, {}, "cfduser_001"},
      {"start busy: the next one", 2, 1, {"cfduser_001"}, "cfduser_002"},
      {"wraps past the last account", 2, 1, {"cfduser_001", "cfduser_002"}, "cfduser_000"},
      {"two busy: the free one", 2, 0, {"cfduser_000", "cfduser_001"}, "cfduser_002"},
      {"single account", 0, 0, {}, "cfduser_000"},
      {"all busy: no login sent", 2, 2, {"cfduser_000", "cfduser_001", "cfduser_002"}, nullptr},
  };
  for (const PoolCase& c : cases) {
    SCOPED_TRACE(c.label);
    script.loggedIn = c.busy;
    ScriptedPeer own([this](const PeerRequest& r) { return script(r); });
    VTX_120::RepositoryConnection connection(own.url());
    // Replaces how the first candidate is picked with the case's fixed start. The function must be
    // given the pool size, last + 1.
    connection.session().setPoolStart([&](long count) {
      EXPECT_EQ(count, c.last + 1);
      return c.start;
    });
    const bool ok = connection.session().login("cfduser", "ignored", "Default", 0, c.last, false);
    const std::vector<PeerRequest> requests = own.requests();
    ASSERT_EQ(ok, c.expectChosen != nullptr);
    const std::vector<std::string> asked = candidatesAsked(requests);
    // With all three busy, each account is asked exactly once, each after a fresh session id, and
    // no login request is sent.
    if (!ok) {
      EXPECT_EQ(asked.size(), static_cast<size_t>(c.last + 1));
      EXPECT_EQ(own.operations(), (Ops{"getSessionId", "isLoggedIn", "getSessionId", "isLoggedIn",
                                       "getSessionId", "isLoggedIn"}));
      EXPECT_EQ(connection.session().userName(), "");
      continue;
    }
    const std::string chosen = connection.session().userName();
    EXPECT_FALSE(c.busy.count(chosen));
    EXPECT_EQ(chosen, c.expectChosen);
    EXPECT_EQ(poolNumber(candidatesAsked(requests).front()), c.start);
    expectCyclicSearch(requests, c.last + 1, c.busy, c.expectChosen);
    // The login goes out under the pool account with its name as password.
    const PeerRequest* login = nullptr;
    for (const PeerRequest& r : requests)
      if (r.operation == "login") login = &r;
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->field("ns1:username"), chosen);
    EXPECT_EQ(login->field("ns1:password"), chosen);
    EXPECT_EQ(login->field("ns1:domain"), "Default");
    EXPECT_EQ(connection.session().workspace(), "Default");
  }
}

// busy is read after the first login, so the account the first connection took counts as busy for
// the second search.
TEST_F(SessionPeerTest, SecondPoolLoginMovesOnToAnotherFreeAccount) {
  VTX_120::RepositoryConnection first(peer.url());
  ASSERT_TRUE(first.session().login("cfduser", "", "Default", 0, 2, false));
  const size_t before = peer.requests().size();
  const std::set<std::string> busy = script.loggedIn;

  VTX_120::RepositoryConnection second(peer.url());
  ASSERT_TRUE(second.session().login("cfduser_any", "", "Default", 0, 2, false));
  std::vector<PeerRequest> requests = peer.requests();
  // Drops the first login's requests, so only the second search is checked.
  requests.erase(requests.begin(), requests.begin() + static_cast<long>(before));
  EXPECT_NE(second.session().userName(), first.session().userName());
  // Started within the same second, both draw the same start: the second one
  // finds it taken and goes on to the next account.
  expectCyclicSearch(requests, 3, busy, second.session().userName());
}

// last -1 gives a pool of zero accounts, and login fails before sending anything.
TEST_F(SessionPeerTest, EmptyPoolRangeFailsWithoutAnyRequest) {
  VTX_120::RepositoryConnection connection(peer.url());
  EXPECT_FALSE(connection.session().login("cfduser", "", "Default", 0, -1, false));
  EXPECT_TRUE(peer.requests().empty());
}

struct NamedCase {
  const char* label;
  std::set<std::string> loggedIn;
  std::set<std::string> faulting;
  bool skipChecks;
  bool expected;
  Ops operations;
};

// A named login asks for a session id and whether the user is logged in, then logs in, then
// confirms with a second id and isLoggedIn. A faulting isLoggedIn lets the check pass but fails
// the confirmation. A faulting getSessionId changes nothing about the outcome.
TEST_F(SessionPeerTest, NamedLoginChecksBeforeAndConfirmsAfter) {
  const Ops full = {"getSessionId", "isLoggedIn", "login", "getSessionId", "isLoggedIn"};
  const NamedCase cases[] = {
      {"free user logs in", {}, {}, false, true, full},
      {"user with a session is refused without login", {"alice"}, {}, false, false,
       {"getSessionId", "isLoggedIn"}},
      {"skipChecks logs in at once", {"alice"}, {}, true, true,
       {"login", "getSessionId", "isLoggedIn"}},
      {"refused login", {}, {"login"}, false, false, {"getSessionId", "isLoggedIn", "login"}},
      {"unanswered check goes on, unconfirmed login fails", {}, {"isLoggedIn"}, false, false, full},
      {"no session id still checks", {}, {"getSessionId"}, false, true, full},
  };
  for (const NamedCase& c : cases) {
    SCOPED_TRACE(c.label);
    script.loggedIn = c.loggedIn;
    script.faulting = c.faulting;
    ScriptedPeer own([this](const PeerRequest& r) { return script(r); });
    VTX_120::RepositoryConnection connection(own.url());
    EXPECT_EQ(connection.session().login("alice", "secret", "Default", 0, 0, c.skipChecks), c.expected);
    EXPECT_EQ(own.operations(), c.operations);
    // On failure, userName and workspace stay empty, because these connections had no earlier
    // login.
    EXPECT_EQ(connection.session().userName(), c.expected ? "alice" : "");
    EXPECT_EQ(connection.session().workspace(), c.expected ? "Default" : "");
    for (const PeerRequest& r : own.requests()) {
      if (r.operation == "login") {
        EXPECT_EQ(r.field("ns1:password"), "secret");
      }
      if (r.operation == "isLoggedIn") {
        EXPECT_EQ(r.field("ns1:workspace"), "Default");
      }
    }
  }
}

// A refused login leaves the earlier user and workspace in place rather than clearing them.
TEST_F(SessionPeerTest, FailedLoginKeepsThePreviousAccount) {
  VTX_120::RepositoryConnection connection(peer.url());
  ASSERT_TRUE(connection.session().login("alice", "a", "Default", 0, 0, false));
  script.faulting = {"login"};
  EXPECT_FALSE(connection.session().login("bob", "b", "Other", 0, 0, false));
  EXPECT_EQ(connection.session().userName(), "alice");
  EXPECT_EQ(connection.session().workspace(), "Default");
}

// A proxy whose login request breaks while being sent.
class ThrowingLoginBinding : public VTX_120::OstrellBinding {
 public:
  using VTX_120::OstrellBinding::login;
  int login(const char*, const char*, VTX_120::ns1__LoginRequestStruct*,
            VTX_120::_ns1__LoginResponseElement&) override {
    throw std::runtime_error("transport broke");
  }
};

TEST_F(SessionPeerTest, ExceptionDuringTheLoginRequestIsAFailedLogin) {
  // The connection takes the binding in place of its default one, so the session's login request
  // goes through the throwing override.
  VTX_120::RepositoryConnection connection(peer.url(), std::make_unique<ThrowingLoginBinding>());
  bool ok = true;
  EXPECT_NO_THROW(ok = connection.session().login("alice", "a", "Default", 0, 0, false));
  EXPECT_FALSE(ok);
  EXPECT_EQ(connection.session().userName(), "");
}

// A null user or password fails before any request, even with skipChecks true.
TEST_F(SessionPeerTest, NullUserOrPasswordFailsWithoutRequests) {
  VTX_120::RepositoryConnection connection(peer.url());
  EXPECT_FALSE(connection.session().login(nullptr, "a", "Default", 0, 0, false));
  EXPECT_FALSE(connection.session().login("alice", nullptr, "Default", 0, 0, true));
  EXPECT_TRUE(peer.requests().empty());
}

struct LogoutCase {
  const char* label;
  std::set<std::string> faulting;
  bool logoutKeepsUser;
  bool expected;
  Ops operations;
};

// Logout sends logout and then confirms with isLoggedIn, and it fails only when the confirmation
// reports the user as still logged in. A faulting logout call answers true without any
// confirmation request, and a faulting confirmation also answers true.
TEST_F(SessionPeerTest, LogoutIsConfirmedUnlessTheServiceStillReportsTheUser) {
  const LogoutCase cases[] = {
      {"confirmed", {}, false, true, {"logout", "isLoggedIn"}},
      {"still logged in", {}, true, false, {"logout", "isLoggedIn"}},
      {"failed logout call", {"logout"}, false, true, {"logout"}},
      {"unanswered confirmation", {"isLoggedIn"}, true, true, {"logout", "isLoggedIn"}},
  };
  for (const LogoutCase& c : cases) {
    SCOPED_TRACE(c.label);
    script.faulting.clear();
    script.loggedIn.clear();
    ScriptedPeer own([this](const PeerRequest& r) { return script(r); });
    VTX_120::RepositoryConnection connection(own.url());
    ASSERT_TRUE(connection.session().login("alice", "a", "Default", 0, 0, true));
    // Counts the login's requests, so only those sent by logout are compared.
    const size_t before = own.requests().size();
    script.faulting = c.faulting;
    script.logoutKeepsUser = c.logoutKeepsUser;
    EXPECT_EQ(connection.session().logout(), c.expected);
    std::vector<PeerRequest> requests = own.requests();
    Ops ops;
    for (size_t i = before; i < requests.size(); ++i) ops.push_back(requests[i].operation);
    EXPECT_EQ(ops, c.operations);
    if (ops.size() == 2) {
      // The logout request carries 0 as the content of its element.
      EXPECT_NE(requests[before].body.find("<ns1:LogoutRequestElement>0<"), std::string::npos);
      EXPECT_EQ(requests[before + 1].field("ns1:username"), "alice");
      EXPECT_EQ(requests[before + 1].field("ns1:workspace"), "Default");
    }
    // Logout never clears the recorded user name, whatever its result.
    EXPECT_EQ(connection.session().userName(), "alice");  // never cleared
  }
}

struct ProbeCase {
  const char* label;
  std::string response;
};

// probe sends one login with fixed credentials. Any answer counts as reachable: a fault, an HTTP
// error, a body that is not XML, or a connection closed with no bytes.
TEST(SessionProbe, AnyAnswerMeansReachable) {
  const ProbeCase cases[] = {
      {"SOAP fault", ScriptedPeer::soapFault("no such user")},
      {"HTTP 500 without SOAP", ScriptedPeer::http(500, "text/plain", "internal error")},
      {"HTTP 404", ScriptedPeer::http(404, "text/html", "<html>not here</html>")},
      {"not XML", ScriptedPeer::http(200, "text/xml", "garbage")},
      {"connection closed without answer", ""},
  };
  for (const ProbeCase& c : cases) {
    SCOPED_TRACE(c.label);
    ScriptedPeer peer([&](const PeerRequest&) { return c.response; });
    VTX_120::RepositoryConnection connection(peer.url());
    EXPECT_TRUE(connection.session().probe());
    ASSERT_EQ(peer.requests().size(), 1u);
    const PeerRequest sent = peer.requests().front();
    EXPECT_EQ(sent.operation, "login");
    EXPECT_EQ(sent.field("ns1:username"), "username");
    EXPECT_EQ(sent.field("ns1:password"), "clbykuwv");
    EXPECT_EQ(sent.field("ns1:domain"), "domain");
  }
}

// closedLoopbackPort gives a port on which nothing listens, so the connection is refused and probe
// answers false.
TEST(SessionProbe, ClosedPortIsUnreachable) {
  VTX_120::RepositoryConnection connection("http://127.0.0.1:" + std::to_string(vtxtest::closedLoopbackPort()) +
                          "/vtx/services/OstrellBinding");
  EXPECT_FALSE(connection.session().probe());
}

struct PermissionCase {
  const char* label;
  // A pointer to member lets one table drive hasPermission, addPermission and removePermission,
  // which share one signature.
  bool (VTX_120::RepositorySession::*call)(const char*, const char*, const char*);
  const char* operation;
  const char* answer;  // nullptr: SOAP fault
  bool expected;
};

TEST(SessionPermissions, AnswerOrFalse) {
  using VTX_120::RepositorySession;
  const PermissionCase cases[] = {
      {"has: yes", &RepositorySession::hasPermission, "hasPermission", "true", true},
      {"has: no", &RepositorySession::hasPermission, "hasPermission", "false", false},
      {"has: fault", &RepositorySession::hasPermission, "hasPermission", nullptr, false},
      {"add: yes", &RepositorySession::addPermission, "addPermission", "true", true},
      {"add: fault", &RepositorySession::addPermission, "addPermission", nullptr, false},
      {"remove: yes", &RepositorySession::removePermission, "removePermission", "true", true},
      {"remove: no", &RepositorySession::removePermission, "removePermission", "false", false},
  };
  for (const PermissionCase& c : cases) {
    SCOPED_TRACE(c.label);
    // The response element is named after the operation with its first letter upper-cased:
    // "hasPermission" gives "HasPermissionResponseElement".
    std::string response =
        c.answer ? ScriptedPeer::soapOk(element(
                       std::string(1, static_cast<char>(std::toupper(c.operation[0]))) +
                           (c.operation + 1) + "ResponseElement",
                       c.answer))
                 : ScriptedPeer::soapFault("denied");
    ScriptedPeer peer([&](const PeerRequest&) { return response; });
    VTX_120::RepositoryConnection connection(peer.url());
    EXPECT_EQ((connection.session().*c.call)("/Repository/x", "write", "cfduser_001"), c.expected);
    ASSERT_EQ(peer.requests().size(), 1u);
    const PeerRequest sent = peer.requests().front();
    EXPECT_EQ(sent.operation, c.operation);
    // The permission fields are looked up without the ns1: prefix, unlike the session fields
    // above.
    EXPECT_EQ(sent.field("path"), "/Repository/x");
    EXPECT_EQ(sent.field("permission"), "write");
    EXPECT_EQ(sent.field("member"), "cfduser_001");
  }
}

}  // namespace
