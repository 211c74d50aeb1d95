// The pool of numbered accounts through the facade: created with full
// control below "/Repository", counted, disconnected and deleted; the root
// and login conditions that stop the creation.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <vtxdb/CVTXDatabase.h>

#include "AdminTestSupport.h"
#include "EnvironmentVariable.h"
#include "FacadeServiceTest.h"
#include "RecordingLogger.h"
#include "RepositorySideClient.h"

namespace {

using Names = std::vector<std::string>;
using vtxtest::kPrefix;
namespace result = VTX_120::result;

// Each test gets a side client for inspecting the repository as administrator, plus an opened
// facade that is not logged in and whose log lines land in logger_.
class UserPool : public vtxtest::FacadeServiceTest {
 protected:
  // The base SetUp runs first because it starts the server whose url both the side client and the
  // facade use.
  void SetUp() override {
    FacadeServiceTest::SetUp();
    side_ = std::make_unique<vtxtest::RepositorySideClient>(server_->url());
    database_ = openFacade();
    database_->setLoggingObject(logger_.reference());
    // Clearing after setLoggingObject drops anything logged while the facade was being set up, so
    // each test sees only the lines from its own calls.
    logger_.servant().clear();
  }

  // The facade's administrator logout ends the side client's administrator
  // session too: log in again before each look.
  vtxtest::RepositorySideClient& admin() {
    EXPECT_TRUE(side_->loginAsAdministrator());
    return *side_;
  }

  // Collects, in logged order, the texts of pool-type log lines that contain ending; for example,
  // after three accounts are deleted, quelt("deleted") holds three texts.
  Names quelt(const char* ending) {
    Names texts;
    for (const auto& line : logger_.servant().lines()) {
      if (line.type == QUELT::LOG_QUELT && line.text.find(ending) != std::string::npos) texts.push_back(line.text);
    }
    return texts;
  }

  std::unique_ptr<vtxtest::RepositorySideClient> side_;
  std::unique_ptr<VTX_120::CVTXDatabase> database_;
  vtxtest::ActiveLogger logger_;
};

TEST_F(UserPool, CreatesAccountsThatMayWriteBelowTheRepositoryThenDisconnectsAndDeletesThem) {
  // Returns the number of accounts made and leaves the facade open but logged out; the accounts
  // are named cfduser_ followed by three digits, counting from 000.
  ASSERT_EQ(database_->instantiateCFDUsers(3), 3);
  EXPECT_FALSE(database_->isLoggedIn());
  EXPECT_TRUE(database_->isOpen());
  EXPECT_EQ(quelt("created"), (Names{kPrefix + std::string("\nUser cfduser_000 has been created\n"),
                                     kPrefix + std::string("\nUser cfduser_001 has been created\n"),
                                     kPrefix + std::string("\nUser cfduser_002 has been created\n")}));
  // Making the pool also makes the database root.
  EXPECT_TRUE(admin().exists("/Repository/queltdb"));
  EXPECT_EQ(database_->getNrCFDUsers(), 3);

  // A pool account may write below the root; an ordinary account may not.
  ASSERT_FALSE(admin().createUser("alice", "secret").empty());
  {
    // Scoped so that both connections are gone before the existence check that follows.
    VTX_120::RepositoryConnection pool(server_->url());
    ASSERT_TRUE(pool.session().login("cfduser_001", "cfduser_001", "Default", 0, 0, true));
    EXPECT_FALSE(pool.client().createFolder("/Repository/queltdb", "by-pool").empty());
    pool.session().logout();
    VTX_120::RepositoryConnection alice(server_->url());
    ASSERT_TRUE(alice.session().login("alice", "secret", "Default", 0, 0, true));
    // An empty path back means the folder was refused.
    EXPECT_TRUE(alice.client().createFolder("/Repository/queltdb", "by-alice").empty());
    alice.session().logout();
  }
  EXPECT_TRUE(admin().exists("/Repository/queltdb/by-pool"));

  // While every account has a session, a pool login finds none free;
  // disconnecting ends those sessions.
  std::vector<std::unique_ptr<VTX_120::RepositoryConnection>> hosts;
  // Gives every pool account its own session, so no account is left free.
  for (const char* account : {"cfduser_000", "cfduser_001", "cfduser_002"}) {
    hosts.push_back(std::make_unique<VTX_120::RepositoryConnection>(server_->url()));
    ASSERT_TRUE(hosts.back()->session().login(account, account, "Default", 0, 0, true));
  }
  VTX_120::RepositoryConnection late(server_->url());
  // A login under the bare pool prefix fails while all three accounts hold sessions, and the same
  // call succeeds once disconnectAllQueltUsers has ended them.
  EXPECT_FALSE(late.session().login("cfduser", "", "Default", 0, 2, false));
  database_->disconnectAllQueltUsers();
  // One line per account, and the first is for cfduser_000.
  EXPECT_EQ(quelt("disconnected").size(), 3u);
  EXPECT_EQ(quelt("disconnected").front(), kPrefix + std::string("\nUser cfduser_000 has been disconnected\n"));
  // Disconnecting also leaves the facade itself logged out.
  EXPECT_FALSE(database_->isLoggedIn());
  EXPECT_TRUE(late.session().login("cfduser", "", "Default", 0, 2, false));
  late.session().logout();

  // Every name beginning with "cfduser" is a pool account; others stay.
  ASSERT_FALSE(admin().createUser("cfduserX", "x").empty());
  // The count takes every name that starts with the prefix, so the hand-made cfduserX makes four.
  EXPECT_EQ(database_->getNrCFDUsers(), 4);
  database_->deleteAllQueltUsers();
  // Deletion runs in name order and takes cfduserX too; unlike the created and disconnected lines,
  // these texts have no trailing newline.
  EXPECT_EQ(quelt("deleted"), (Names{kPrefix + std::string("\nUser cfduser_000 has been deleted"),
                                     kPrefix + std::string("\nUser cfduser_001 has been deleted"),
                                     kPrefix + std::string("\nUser cfduser_002 has been deleted"),
                                     kPrefix + std::string("\nUser cfduserX has been deleted")}));
  EXPECT_EQ(database_->getNrCFDUsers(), 0);
  EXPECT_FALSE(admin().exists("/System/Users/cfduser_000"));
  // Accounts outside the prefix, including the administrator's own, stay.
  EXPECT_TRUE(admin().exists("/System/Users/alice"));
  EXPECT_TRUE(admin().exists("/System/Users/root"));
}

TEST_F(UserPool, AnExistingDatabaseRootStopsTheCreation) {
  // createQueltDb makes the root first; instantiateCFDUsers then returns the root-not-created code
  // and makes no accounts.
  ASSERT_EQ(database_->createQueltDb(), result::kDatabaseCreatedOrLoginFailed);
  EXPECT_EQ(database_->instantiateCFDUsers(2), result::kDatabaseRootNotCreated);
  EXPECT_EQ(database_->getNrCFDUsers(), 0);
}

TEST_F(UserPool, ZeroAccountsStillReplacesTheOldPool) {
  // A stray pool account that exists before the call.
  ASSERT_FALSE(admin().createUser("cfduser_007", "cfduser_007").empty());
  // Asking for zero accounts returns 0, yet it still removes the stray account and makes the root,
  // and it logs no creation line.
  EXPECT_EQ(database_->instantiateCFDUsers(0), 0);
  EXPECT_EQ(database_->getNrCFDUsers(), 0);
  EXPECT_TRUE(admin().exists("/Repository/queltdb"));
  EXPECT_TRUE(quelt("created").empty());
}

TEST_F(UserPool, WrongAdministratorPasswordCreatesNothing) {
  // With the administrator password variable set to a wrong value, the facade's administrator
  // login fails, so the call returns 0 and makes neither root nor accounts.
  vtxtest::EnvironmentVariable password("VTX_ADMIN_PASSWORD", std::string("wrong"));
  EXPECT_EQ(database_->instantiateCFDUsers(2), 0);
  ASSERT_FALSE(logger_.servant().lines().empty());
  // The failure is the last line logged, at the always-shown type.
  EXPECT_EQ(logger_.servant().lines().back().type, QUELT::LOG_ALWAYS);
  EXPECT_EQ(logger_.servant().lines().back().text, kPrefix + std::string("Cannot login to database"));
  EXPECT_FALSE(database_->isLoggedIn());
  EXPECT_FALSE(admin().exists("/Repository/queltdb"));
  EXPECT_FALSE(admin().exists("/System/Users/cfduser_000"));
}

TEST_F(UserPool, AClosedFacadeDoesNothing) {
  // A default-constructed facade is never opened: each of the four calls returns 0 or does
  // nothing, and no root appears on the server.
  VTX_120::CVTXDatabase closed;
  EXPECT_EQ(closed.instantiateCFDUsers(2), 0);
  closed.deleteAllQueltUsers();
  closed.disconnectAllQueltUsers();
  EXPECT_EQ(closed.getNrCFDUsers(), 0);
  EXPECT_FALSE(admin().exists("/Repository/queltdb"));
}

}  // namespace
