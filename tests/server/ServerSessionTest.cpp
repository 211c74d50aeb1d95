// Logins, sessions bound to the caller's address, and access control.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "ServerTestFixture.h"

namespace vtxtest {
namespace {

using VTX_120::ns2__SoapModelObject;

using SessionTest = ServerTest;

TEST_F(SessionTest, LoginChecksThePassword) {
  const struct {
    const char* label;
    std::string user, password;
    bool accepted;
  } cases[] = {
      {"right password", kAdmin, kAdminPassword, true},
      {"wrong password", kAdmin, "tern508", false},
      {"empty password", kAdmin, "", false},
      {"unknown user", "nobody", kAdminPassword, false},
      {"name differs in case", "ROOT", kAdminPassword, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case logs in from a fresh client, so a session left by an earlier accepted case cannot
    // make a later refused login look accepted.
    RepositoryTestClient fresh(server().url());
    EXPECT_EQ(c.accepted, fresh.login(c.user, c.password) == SOAP_OK) << fresh.fault();
    // Only refused logins are checked for the fault text, because an accepted login leaves no
    // fault to search.
    if (!c.accepted) {
      EXPECT_NE(std::string::npos, fresh.fault().find("login failed"));
    }
  }
}

// Before any login the client holds no session, so every data call here (find, create, upload)
// must fail, and find's fault names the reason.
TEST_F(SessionTest, CallsWithoutASessionAreRefused) {
  ns2__SoapModelObject object;
  EXPECT_NE(SOAP_OK, client().find("/Repository", object));
  EXPECT_NE(std::string::npos, client().fault().find("not logged in"));
  EXPECT_NE(SOAP_OK, client().createObject("/Repository", "x"));
  EXPECT_NE(SOAP_OK, client().upload("/Repository", "f", "x"));
  // The session questions and the workspace list need no session.
  EXPECT_EQ("", client().sessionId());
  EXPECT_FALSE(client().isLoggedIn(kAdmin));
  // The proxy is reset before it is called directly rather than through the client's helpers.
  client().proxy().destroy();
  VTX_120::_ns1__GetWorkspacesResponseElement workspaces;
  ASSERT_EQ(SOAP_OK, client().proxy().getWorkspaces(workspaces));
  // The workspace list is answered without a session and holds the single workspace "Default".
  EXPECT_EQ((std::vector<std::string>{"Default"}), workspaces.workspaces);

  // After login the same find that was refused succeeds, so the earlier refusal came only from the
  // missing session.
  loginAdmin();
  EXPECT_EQ(SOAP_OK, client().find("/Repository", object));
}

TEST_F(SessionTest, SessionsBelongToTheAddressThatLoggedIn) {
  loginAdmin();
  RepositoryTestClient other(server().url(), "127.0.0.2");
  ns2__SoapModelObject object;
  EXPECT_TRUE(refusedWith(other, other.find("/Repository", object), "not logged in"));
  EXPECT_EQ("", other.sessionId());
  ASSERT_EQ(SOAP_OK, client().createUser("bob", "pw")) << client().fault();
  // Logging in from the second address creates a separate session, so two users are logged in at
  // once, one per address.
  ASSERT_EQ(SOAP_OK, other.login("bob", "pw")) << other.fault();
  EXPECT_NE(client().sessionId(), other.sessionId());
  // Each address acts as its own user.
  EXPECT_TRUE(refusedWith(other, other.createUser("carol", "pw"), "administrator only"));
  // The administrator session at the first address is untouched by bob's login, so createUser
  // still works there while it is refused at 127.0.0.2.
  EXPECT_EQ(SOAP_OK, client().createUser("dave", "pw")) << client().fault();
  EXPECT_TRUE(other.logout());
  EXPECT_EQ(SOAP_OK, client().find("/Repository", object)) << client().fault();
}

TEST_F(SessionTest, LoginCheckAndLogoutCheckAsTheClientMakesThem) {
  // With no login yet the check fails whatever session id the client passes.
  EXPECT_FALSE(client().isLoggedIn(kAdmin, "Default", client().sessionId()));
  loginAdmin();
  std::string id = client().sessionId();
  EXPECT_EQ(32u, id.size());
  EXPECT_TRUE(client().isLoggedIn(kAdmin, "Default", id));
  // An empty session id still matches because the session is found through the caller's address,
  // but a different workspace name does not match.
  EXPECT_TRUE(client().isLoggedIn(kAdmin, "Default", ""));
  EXPECT_FALSE(client().isLoggedIn(kAdmin, "Other", id));
  // Another client from the same address sees the same session.
  RepositoryTestClient other(server().url());
  // A new client from the same address reports the id of the existing session without logging in
  // itself.
  EXPECT_EQ(id, other.sessionId());

  EXPECT_TRUE(client().logout());
  EXPECT_FALSE(client().isLoggedIn(kAdmin, "Default", ""));
  EXPECT_EQ("", client().sessionId());
  // A second logout finds no session to end and reports false.
  EXPECT_FALSE(client().logout());
}

// Logins made from one address stack: an administrator login on top of alice's and a logout
// afterwards brings alice's session id back instead of leaving none.
TEST_F(SessionTest, LogoutOfABriefAdministratorLoginRestoresTheEarlierLogin) {
  loginAdmin();
  ASSERT_EQ(SOAP_OK, client().createUser("alice", "secret"));
  ASSERT_TRUE(client().logout());
  ASSERT_EQ(SOAP_OK, client().login("alice", "secret", "Default"));
  std::string alice = client().sessionId();

  loginAdmin();
  EXPECT_NE(alice, client().sessionId());
  EXPECT_TRUE(client().logout());
  EXPECT_EQ(alice, client().sessionId());
  EXPECT_TRUE(client().isLoggedIn("alice"));
  EXPECT_FALSE(client().isLoggedIn(kAdmin));
}

TEST_F(SessionTest, NonAdministratorWritesOnlyWhereItHoldsFullControl) {
  loginAdmin();
  ASSERT_EQ(SOAP_OK, client().createObject("/Repository", "area"));
  ASSERT_EQ(SOAP_OK, client().createObject("/Repository/area", "shared"));
  ASSERT_EQ(SOAP_OK, client().createObject("/Repository", "private"));
  ASSERT_EQ(SOAP_OK, client().createUser("bob", "pw"));
  bool answer = false;
  // The grant covers only area/shared, so bob's writes below it must succeed and every call in the
  // refused table must fail.
  ASSERT_EQ(SOAP_OK,
            client().permission("add", "/Repository/area/shared", "fullControl", "bob", answer));
  EXPECT_TRUE(answer);
  ASSERT_TRUE(client().logout());
  ASSERT_EQ(SOAP_OK, client().login("bob", "pw"));

  // Reading is open to every account.
  ns2__SoapModelObject object;
  EXPECT_EQ(SOAP_OK, client().find("/Repository/private", object));
  // Writing needs fullControl at or above the target.
  EXPECT_EQ(SOAP_OK, client().createObject("/Repository/area/shared", "mine")) << client().fault();
  EXPECT_EQ(SOAP_OK, client().upload("/Repository/area/shared/mine", "f", "data")) << client().fault();
  EXPECT_EQ(SOAP_OK, client().createObject("/Repository/area/shared", "kept")) << client().fault();
  EXPECT_EQ(SOAP_OK, client().remove("/Repository/area/shared/mine", answer));
  EXPECT_TRUE(answer);

  struct Case {
    const char* label;
    std::function<int()> call;
  };
  // Each refused call must leave the tree unchanged, which the checks after the loop confirm:
  // private keeps no properties and no children, and shared holds only kept once mine was removed.
  // A move is refused if either its source or its target lies outside the granted folder.
  const Case refused[] = {
      {"create", [&] { return client().createObject("/Repository/private", "x"); }},
      {"create at the top", [&] { return client().createObject("/Repository", "x"); }},
      {"upload", [&] { return client().upload("/Repository/private", "f", "x"); }},
      {"delete", [&] { return client().remove("/Repository/private", answer); }},
      {"delete the granted folder's parent",
       [&] { return client().remove("/Repository/area", answer); }},
      {"create a user", [&] { return client().createUser("carol", "pw"); }},
      {"grant itself more", [&] { return client().permission("add", "/Repository", "fullControl", "bob", answer); }},
      {"move out of the granted folder",
       [&] { return client().move("/Repository/area/shared/kept", "/Repository/private/kept"); }},
      {"move into the granted folder",
       [&] { return client().move("/Repository/private", "/Repository/area/shared/private"); }},
      {"change properties", [&] { return client().update("/Repository/private", {{"k", 5, false, {"v"}}}); }},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.label);
    EXPECT_TRUE(refusedWith(client(), c.call(), "permission denied"));
  }
  ns2__SoapModelObject unchanged;
  ASSERT_EQ(SOAP_OK, client().find("/Repository/private", unchanged));
  EXPECT_TRUE(describe(unchanged.properties).empty());
  EXPECT_EQ((std::vector<std::string>{"area", "private"}), client().childNames("/Repository"));
  EXPECT_EQ((std::vector<std::string>{"kept"}), client().childNames("/Repository/area/shared"));
  EXPECT_TRUE(client().childNames("/Repository/private").empty());

  // fullControl granted on shared also holds for kept below it, while private has read access
  // only.
  ASSERT_EQ(SOAP_OK,
            client().permission("has", "/Repository/area/shared/kept", "fullControl", "bob", answer));
  EXPECT_TRUE(answer);
  ASSERT_EQ(SOAP_OK, client().permission("has", "/Repository/private", "fullControl", "bob", answer));
  EXPECT_FALSE(answer);
  ASSERT_EQ(SOAP_OK, client().permission("has", "/Repository/private", "read", "bob", answer));
  EXPECT_TRUE(answer);
}

TEST_F(SessionTest, RemovedPermissionNoLongerAllowsWriting) {
  loginAdmin();
  ASSERT_EQ(SOAP_OK, client().createUser("dave", "pw"));
  bool answer = false;
  ASSERT_EQ(SOAP_OK, client().permission("add", "/Repository", "fullControl", "dave", answer));
  // A remove reports true the first time and false the second, when nothing is left to remove;
  // adds naming an unknown user, a missing path or the right "write" are refused outright.
  ASSERT_EQ(SOAP_OK, client().permission("remove", "/Repository", "fullControl", "dave", answer));
  EXPECT_TRUE(answer);
  ASSERT_EQ(SOAP_OK, client().permission("remove", "/Repository", "fullControl", "dave", answer));
  EXPECT_FALSE(answer);
  EXPECT_NE(SOAP_OK, client().permission("add", "/Repository", "fullControl", "nobody", answer));
  EXPECT_NE(SOAP_OK, client().permission("add", "/Repository/none", "fullControl", "dave", answer));
  EXPECT_NE(SOAP_OK, client().permission("add", "/Repository", "write", "dave", answer));
  // dave logs in on top of the administrator session; with the grant removed, creating at the top
  // is refused.
  ASSERT_EQ(SOAP_OK, client().login("dave", "pw"));
  EXPECT_NE(SOAP_OK, client().createObject("/Repository", "x"));
}

TEST_F(SessionTest, UsersAreObjectsBelowSystemUsers) {
  loginAdmin();
  std::string path;
  ASSERT_EQ(SOAP_OK, client().createUser("erin", "pw", &path));
  EXPECT_EQ("/System/Users/erin", path);
  EXPECT_NE(SOAP_OK, client().createUser("erin", "other"));
  // A duplicate name, a name containing a slash and an empty password are each refused, so only
  // erin is added.
  EXPECT_NE(SOAP_OK, client().createUser("a/b", "pw"));
  EXPECT_NE(SOAP_OK, client().createUser("frank", ""));
  // The listing holds the administrator and erin, in that order.
  EXPECT_EQ((std::vector<std::string>{kAdmin, "erin"}), client().childNames("/System/Users"));

  // Deleting the user object deletes the account and ends its sessions.
  ASSERT_EQ(SOAP_OK, client().login("erin", "pw"));
  EXPECT_TRUE(client().isLoggedIn("erin"));
  // The administrator login stacks on erin's session from the same address, so removing the user
  // object can then be checked against erin's session through isLoggedIn.
  loginAdmin();
  bool answer = false;
  ASSERT_EQ(SOAP_OK, client().remove("/System/Users/erin", answer));
  EXPECT_TRUE(answer);
  EXPECT_FALSE(client().isLoggedIn("erin"));
  EXPECT_NE(SOAP_OK, client().login("erin", "pw"));
  EXPECT_EQ((std::vector<std::string>{kAdmin}), client().childNames("/System/Users"));
}

class IdleSessionTest : public ServerTest {
 protected:
  // The session idle limit is one second; the test waits 1.5 s, half a second past it.
  std::vector<std::string> extraArgs() const override { return {"--session-idle", "1"}; }
};

TEST_F(IdleSessionTest, UnusedSessionEnds) {
  loginAdmin();
  EXPECT_TRUE(client().isLoggedIn(kAdmin));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_FALSE(client().isLoggedIn(kAdmin));
  ns2__SoapModelObject object;
  // After the session has ended, data calls are refused as if no login had happened.
  EXPECT_NE(SOAP_OK, client().find("/Repository", object));
}

// This test builds its own ServerProcess without the fixture, passing only the administrator
// account flags, so password hashing runs at the server's default settings.
TEST(DefaultWorkFactorTest, AdministratorLogsInWithTheBuiltInAccount) {
  // No work-factor flags: the hash is made and checked at the default cost.
  ServerProcess server({"--admin-user", kAdmin, "--admin-password", kAdminPassword});
  ASSERT_TRUE(server.start()) << server.error();
  RepositoryTestClient client(server.url());
  // The wrong password is tried first, so the refusal cannot come from an existing session; the
  // right one must then succeed.
  EXPECT_NE(SOAP_OK, client.login(kAdmin, "wrong"));
  EXPECT_EQ(SOAP_OK, client.login(kAdmin, kAdminPassword)) << client.fault();
  EXPECT_TRUE(client.isLoggedIn(kAdmin));
}

}  // namespace
}  // namespace vtxtest
