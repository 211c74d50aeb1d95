// RepositorySession against the stand-in server: named and pool logins with
// real accounts, refusal of a second session, logout, permissions, users.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "ServerTestFixture.h"

namespace {

using vtxtest::kAdminPassword;
using vtxtest::kAdminUser;
using vtxtest::kWorkspace;

// Each test begins with the administrator logged in through admin_. Extra connections come from
// connect() and share the caller's address.
class SessionServerTest : public vtxtest::ServerTest {};

TEST_F(SessionServerTest, ProbeSeesTheServer) { EXPECT_TRUE(admin_->session().probe()); }

// With skipChecks false, login first asks whether the user already has a session and refuses if
// so. Once the administrator logs out, the same login succeeds and records the user and workspace.
TEST_F(SessionServerTest, NamedLoginIsRefusedWhileTheUserHasASession) {
  auto other = connect();
  // Refused because admin_ still holds the administrator's session; the refusal leaves userName
  // empty.
  EXPECT_FALSE(other->session().login(kAdminUser, kAdminPassword, kWorkspace, 0, 0, false));
  EXPECT_EQ(other->session().userName(), "");
  ASSERT_TRUE(admin_->session().logout());
  EXPECT_TRUE(other->session().login(kAdminUser, kAdminPassword, kWorkspace, 0, 0, false));
  EXPECT_EQ(other->session().userName(), kAdminUser);
  EXPECT_EQ(other->session().workspace(), kWorkspace);
}

TEST_F(SessionServerTest, WrongPasswordOrUnknownUserIsRefused) {
  auto other = connect();
  EXPECT_FALSE(other->session().login("nobody", "x", kWorkspace, 0, 0, false));
  // skipChecks true skips only the session check; a wrong password is still refused.
  EXPECT_FALSE(other->session().login(kAdminUser, "wrong", kWorkspace, 0, 0, true));
  EXPECT_EQ(other->session().userName(), "");
}

// createUser answers a new[] C string the caller owns: the new user's path the first time, and an
// empty string, not nullptr, for a duplicate or a null name.
TEST_F(SessionServerTest, CreateUserAnswersItsPathOnceThenNothing) {
  std::unique_ptr<char[]> first(client().createUser("alice_user", "pw"));
  ASSERT_NE(first, nullptr);
  EXPECT_NE(std::string(first.get()), "");
  std::unique_ptr<char[]> again(client().createUser("alice_user", "pw"));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(std::string(again.get()), "");
  std::unique_ptr<char[]> unnamed(client().createUser(nullptr, "pw"));
  ASSERT_NE(unnamed, nullptr);
  EXPECT_EQ(std::string(unnamed.get()), "");

  auto alice = connect();
  EXPECT_TRUE(alice->session().login("alice_user", "pw", kWorkspace, 0, 0, false));
  EXPECT_EQ(alice->session().userName(), "alice_user");
}

// Checks a full grant cycle on a fresh folder: absent, granted, present, removed, absent again.
TEST_F(SessionServerTest, PermissionsCanBeGrantedAskedAndRemoved) {
  std::unique_ptr<char[]> user(client().createUser("perm_user", "pw"));
  const std::string folder = client().createFolder("/Repository", "perm_folder");
  ASSERT_EQ(folder, "/Repository/perm_folder");
  auto& session = admin_->session();
  EXPECT_FALSE(session.hasPermission(folder.c_str(), "fullControl", "perm_user"));
  EXPECT_TRUE(session.addPermission(folder.c_str(), "fullControl", "perm_user"));
  EXPECT_TRUE(session.hasPermission(folder.c_str(), "fullControl", "perm_user"));
  EXPECT_TRUE(session.removePermission(folder.c_str(), "fullControl", "perm_user"));
  EXPECT_FALSE(session.hasPermission(folder.c_str(), "fullControl", "perm_user"));
  // Refused requests read as false.
  EXPECT_FALSE(session.addPermission(folder.c_str(), "no-such-permission", "perm_user"));
  // A null path gives false rather than an error.
  EXPECT_FALSE(session.hasPermission(nullptr, "fullControl", "perm_user"));
}

// This server refuses every version-control request, and each call reports the refusal as false.
TEST_F(SessionServerTest, VersionControlRequestsTheServerRefusesReadFalse) {
  EXPECT_FALSE(client().checkout("/Repository", false));
  EXPECT_FALSE(client().checkin("/Repository", "comment", true));
  EXPECT_FALSE(client().setCheckinPolicy("/Repository", "none", false));
  EXPECT_FALSE(client().isCheckedOut("/Repository"));
  EXPECT_FALSE(client().isVersioningSupported("/Repository"));
}

// move answers the new path as a caller-owned C string, or nullptr when the source does not exist.
// After a move the source path no longer resolves.
TEST_F(SessionServerTest, MoveAnswersTheNewPathOrNull) {
  ASSERT_EQ(client().createFolder("/Repository", "move_src"), "/Repository/move_src");
  ASSERT_EQ(client().createFolder("/Repository", "move_dst"), "/Repository/move_dst");
  std::unique_ptr<char[]> moved(
      client().move("/Repository/move_src", "/Repository/move_dst/moved"));
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(std::string(moved.get()), "/Repository/move_dst/moved");
  EXPECT_EQ(std::unique_ptr<VTX_120::RepositoryObject>(client().findObject("/Repository/move_src")),
            nullptr);
  EXPECT_EQ(std::unique_ptr<char[]>(client().move("/Repository/none", "/Repository/move_dst")),
            nullptr);
}

// A separate suite, so SetUpTestSuite starts a server of its own and the accounts created here do
// not meet those of SessionServerTest.
class PoolServerTest : public vtxtest::ServerTest {};

// A pool login names the prefix "cfduser" with highest index 2, which covers cfduser_000 to
// cfduser_002; each account's password is its name. Three connections must take three different
// accounts, and a fourth finds none free.
TEST_F(PoolServerTest, PoolLoginsSpreadOverTheFreeAccountsThenFail) {
  for (const char* account : {"cfduser_000", "cfduser_001", "cfduser_002"}) {
    std::unique_ptr<char[]> created(client().createUser(account, account));
    ASSERT_NE(std::string(created.get()), "") << account;
  }
  std::set<std::string> taken;
  // The connections are kept alive in this array until the end of the test, while the later logins
  // run.
  std::unique_ptr<VTX_120::RepositoryConnection> hosts[4];
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    hosts[i] = connect();
    ASSERT_TRUE(hosts[i]->session().login("cfduser", "", kWorkspace, 0, 2, false));
    taken.insert(hosts[i]->session().userName());
  }
  EXPECT_EQ(taken, (std::set<std::string>{"cfduser_000", "cfduser_001", "cfduser_002"}));
  hosts[3] = connect();
  EXPECT_FALSE(hosts[3]->session().login("cfduser", "", kWorkspace, 0, 2, false));
  EXPECT_EQ(hosts[3]->session().userName(), "");
}

// skipChecks true lets the login through although the administrator already has a session from
// SetUp.
TEST_F(PoolServerTest, LogoutEndsTheSessionSoTheUserMayLogInAgain) {
  auto host = connect();
  // The address's current session is the administrator's: logout ends it.
  EXPECT_TRUE(host->session().login(kAdminUser, kAdminPassword, kWorkspace, 0, 0, true));
  EXPECT_TRUE(host->session().logout());
  EXPECT_TRUE(host->session().login(kAdminUser, kAdminPassword, kWorkspace, 0, 0, false));
}

}  // namespace
