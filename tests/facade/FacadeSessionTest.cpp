// Opening, logging in and out, and counting the pool, against the stand-in
// repository server.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <vtxdb/CVTXDatabase.h>

#include "EnvironmentVariable.h"
#include "FacadeServiceTest.h"
#include "RecordingLogger.h"
#include "RepositorySideClient.h"
#include "TempDir.h"

namespace {

using vtxtest::EnvironmentVariable;
using vtxtest::kAdminPassword;
using vtxtest::kAdminUser;
using vtxtest::kWorkspace;
using VTX_120::CVTXDatabase;

class FacadeSession : public vtxtest::FacadeServiceTest {};

TEST_F(FacadeSession, OpenFindsTheServiceFromTheEnvironment) {
  vtxtest::TempDir dir("vtx-address");
  const std::string file = dir.file("home.txt");
  std::ofstream(file) << server_->url() << "\n";
  for (const std::string& home : {server_->url(), file}) {
    SCOPED_TRACE(home);
    EnvironmentVariable variable("MODELDATABASE_HOME", home);
    CVTXDatabase database;
    EXPECT_TRUE(database.open(nullptr));
    EXPECT_TRUE(database.isOpen());
    EXPECT_FALSE(database.isLoggedIn());
    // Reaching the service proves the endpoint was rebuilt from the host part.
    EXPECT_EQ(database.createQueltDb(), home == file ? VTX_120::result::kDatabaseRootNotCreated : VTX_120::result::kDatabaseCreatedOrLoginFailed);
  }
}

TEST_F(FacadeSession, OpenOnAnOpenFacadeDoesNotTestTheConnectionAgain) {
  auto database = openFacade();
  ASSERT_TRUE(database->isOpen());
  server_->stop();
  EXPECT_TRUE(database->open(server_->hostPort().c_str()));
  EXPECT_TRUE(database->open("127.0.0.1:1"));

  CVTXDatabase unreachable;
  EXPECT_FALSE(unreachable.open(server_->hostPort().c_str()));
  EXPECT_FALSE(unreachable.isOpen());
}

TEST_F(FacadeSession, NamedLoginAndLogout) {
  vtxtest::ActiveLogger logger;
  auto database = openFacade();
  database->setLoggingObject(logger.reference());

  EXPECT_FALSE(database->login(kAdminUser, "wrong", kWorkspace, 0));
  EXPECT_FALSE(database->isLoggedIn());
  EXPECT_TRUE(database->login(kAdminUser, kAdminPassword, kWorkspace, 0));
  EXPECT_TRUE(database->isLoggedIn());
  EXPECT_EQ(logger.servant().texts(),
            (std::vector<std::string>{"QUELTDBAPI 1.2.0 :\tLogging object attached",
                                      "QUELTDBAPI 1.2.0 :\tLogging into VTX.",
                                      "QUELTDBAPI 1.2.0 :\tLogging into VTX."}));

  // Logged in, a second login answers true without asking the service,
  // whatever it is given.
  server_->stop();
  EXPECT_TRUE(database->login("nobody", "nothing", "Elsewhere", 5));
  EXPECT_TRUE(database->isLoggedIn());

  // logout answers true also when the service is gone, and when not logged in.
  EXPECT_TRUE(database->logout());
  EXPECT_FALSE(database->isLoggedIn());
  EXPECT_TRUE(database->logout());
}

TEST_F(FacadeSession, AUserWithASessionCannotLogInAgainByName) {
  auto first = openFacade();
  ASSERT_TRUE(first->login(kAdminUser, kAdminPassword, kWorkspace, 0));
  auto second = openFacade();
  EXPECT_FALSE(second->login(kAdminUser, kAdminPassword, kWorkspace, 0));
  EXPECT_TRUE(first->logout());
  EXPECT_TRUE(second->login(kAdminUser, kAdminPassword, kWorkspace, 0));
}

TEST_F(FacadeSession, CloseKeepsTheLoggedInFlagUntilLogout) {
  auto database = openFacade();
  ASSERT_TRUE(database->login(kAdminUser, kAdminPassword, kWorkspace, 0));
  database->close();
  EXPECT_FALSE(database->isOpen());
  EXPECT_TRUE(database->isLoggedIn());
  EXPECT_FALSE(database->checkCategory("anything"));
  EXPECT_TRUE(database->logout());
  EXPECT_FALSE(database->isLoggedIn());
  EXPECT_FALSE(database->login(kAdminUser, kAdminPassword, kWorkspace, 0));
  // Neither close nor that logout reached the service: the session there
  // lives on, so a named login of the same user is refused after reopening.
  EXPECT_TRUE(database->open(server_->hostPort().c_str()));
  EXPECT_FALSE(database->login(kAdminUser, kAdminPassword, kWorkspace, 0));
}

TEST_F(FacadeSession, PoolLoginsNeedAPositivePoolArgument) {
  vtxtest::RepositorySideClient inspector(server_->url());
  ASSERT_TRUE(inspector.loginAsAdministrator());
  ASSERT_FALSE(inspector.createUser("cfduser_000", "cfduser_000").empty());
  ASSERT_TRUE(inspector.logout());

  auto database = openFacade();
  // Zero and negative leave the pool empty, whatever the password.
  for (int usePool : {0, -3}) {
    SCOPED_TRACE(usePool);
    EXPECT_FALSE(database->login("cfduser", "cfduser_000", kWorkspace, usePool));
    EXPECT_FALSE(database->isLoggedIn());
  }
  // A positive argument counts the pool (one account) and takes the free one,
  // with its own name as password.
  EXPECT_TRUE(database->login("cfduser", "ignored", kWorkspace, 1));
  EXPECT_TRUE(database->isLoggedIn());
  database->logout();

  // The only account is busy now: a second pool login finds none free.
  auto busy = openFacade();
  ASSERT_TRUE(database->login("cfduser", "ignored", kWorkspace, 7));
  EXPECT_FALSE(busy->login("cfduser", "ignored", kWorkspace, 7));
}

TEST_F(FacadeSession, GetNrCFDUsersCountsNamesBeginningWithCfduser) {
  vtxtest::RepositorySideClient inspector(server_->url());
  ASSERT_TRUE(inspector.loginAsAdministrator());
  for (const char* user : {"cfduser_000", "cfduser_001", "cfduserX", "alice", "xcfduser"}) {
    ASSERT_FALSE(inspector.createUser(user, "secret").empty()) << user;
  }
  ASSERT_TRUE(inspector.logout());

  auto database = openFacade();
  ASSERT_TRUE(database->login(kAdminUser, kAdminPassword, kWorkspace, 0));
  EXPECT_EQ(database->getNrCFDUsers(), 3);
  // Counting logs the administrator out, which leaves the facade logged out.
  EXPECT_FALSE(database->isLoggedIn());

  EnvironmentVariable password("VTX_ADMIN_PASSWORD", std::string("wrong"));
  EXPECT_EQ(database->getNrCFDUsers(), 0);
  EXPECT_FALSE(database->isLoggedIn());
}

}  // namespace
