// The catalogue against the stand-in server: the database root with the
// administrator's credentials, categories, types, existence tests and
// deletion with its log line.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <vtxdb/CVTXDatabase.h>

#include "EnvironmentVariable.h"
#include "FacadeServiceTest.h"
#include "RecordingLogger.h"
#include "RepositorySideClient.h"

namespace {

using vtxtest::EnvironmentVariable;
using VTX_120::CVTXDatabase;

// databaseFacade gives a facade on which categories can be added at once, and
// isQueltDatabaseInstantiated already answers true. openFacade gives one that the test logs in
// itself.
class Catalogue : public vtxtest::FacadeServiceTest {};

// The first createQueltDb returns kDatabaseCreatedOrLoginFailed and leaves the facade logged in
// with the root present. A second call, with the root already there, returns
// kDatabaseRootNotCreated.
TEST_F(Catalogue, CreateQueltDbCreatesTheRootOnce) {
  auto database = openFacade();
  ASSERT_TRUE(database->login(vtxtest::kAdminUser, vtxtest::kAdminPassword, vtxtest::kWorkspace, 0));
  EXPECT_FALSE(database->isQueltDatabaseInstantiated());
  EXPECT_EQ(database->createQueltDb(), VTX_120::result::kDatabaseCreatedOrLoginFailed);
  EXPECT_TRUE(database->isLoggedIn());
  EXPECT_TRUE(database->isQueltDatabaseInstantiated());
  EXPECT_EQ(database->createQueltDb(), VTX_120::result::kDatabaseRootNotCreated);
  EXPECT_TRUE(database->isQueltDatabaseInstantiated());
}

// Each EnvironmentVariable sets VTX_ADMIN_USER or VTX_ADMIN_PASSWORD to the case's value for one
// iteration, and createQueltDb logs in with them; in the "defaults" case, where neither has a
// value, it still logs in.
TEST_F(Catalogue, CreateQueltDbTakesTheAdministratorFromTheEnvironment) {
  struct Case {
    const char* label;
    std::optional<std::string> user, password;
    int result;
    bool loggedIn;
  };
  using VTX_120::result::kDatabaseCreatedOrLoginFailed;
  using VTX_120::result::kDatabaseRootNotCreated;
  // Both refused cases return the same kDatabaseCreatedOrLoginFailed as a successful creation, so
  // only isLoggedIn tells them apart. The last case logs in but finds the root made by the
  // "defaults" case.
  const std::vector<Case> cases = {
      {"wrong password", std::nullopt, std::string("tern510"), kDatabaseCreatedOrLoginFailed, false},
      {"unknown user", std::string("admin"), std::nullopt, kDatabaseCreatedOrLoginFailed, false},
      // The defaults name the server's administrator.
      {"defaults", std::nullopt, std::nullopt, kDatabaseCreatedOrLoginFailed, true},
      {"named explicitly, root there", std::string("root"), std::string("tern509"), kDatabaseRootNotCreated, true},
  };
  vtxtest::RepositorySideClient inspector(server_->url());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EnvironmentVariable user("VTX_ADMIN_USER", c.user);
    EnvironmentVariable password("VTX_ADMIN_PASSWORD", c.password);
    auto database = openFacade();
    EXPECT_EQ(database->createQueltDb(), c.result);
    EXPECT_EQ(database->isLoggedIn(), c.loggedIn);
    // A refused login creates nothing.
    ASSERT_TRUE(inspector.loginAsAdministrator());
    EXPECT_EQ(inspector.exists("/Repository/queltdb"), c.loggedIn);
  }
}

// A category is a folder under the root, and its name is compared case-sensitively. A type is a
// folder under its category.
TEST_F(Catalogue, CategoriesAndTypes) {
  auto database = openFacade();
  ASSERT_TRUE(database->login(vtxtest::kAdminUser, vtxtest::kAdminPassword, vtxtest::kWorkspace, 0));
  // Without the database root there is nowhere to put a category.
  EXPECT_EQ(database->addCategory("Reactors"), VTX_120::result::kCategoryNotCreated);
  EXPECT_EQ(database->createQueltDb(), VTX_120::result::kDatabaseCreatedOrLoginFailed);

  EXPECT_FALSE(database->checkCategory("Reactors"));
  EXPECT_EQ(database->addCategory("Reactors"), VTX_120::result::kDone);
  EXPECT_TRUE(database->checkCategory("Reactors"));
  EXPECT_FALSE(database->checkCategory("reactors"));

  EXPECT_FALSE(database->checkType("CSTR", "Reactors"));
  EXPECT_EQ(database->addType("CSTR", "Reactors"), VTX_120::result::kDone);
  EXPECT_TRUE(database->checkType("CSTR", "Reactors"));
  // The type comes first: swapped arguments name another folder.
  EXPECT_FALSE(database->checkType("Reactors", "CSTR"));
  // A type needs its category folder.
  EXPECT_EQ(database->addType("PFR", "Missing"), VTX_120::result::kTypeNotCreated);
  EXPECT_FALSE(database->checkType("PFR", "Missing"));

  vtxtest::RepositorySideClient inspector(server_->url());
  EXPECT_TRUE(inspector.exists("/Repository/queltdb/Reactors/CSTR"));
}

// 1001 't' characters after the 22-character prefix make a 1023-character path, which is taken.
// 1002 make 1024, which is refused with kTypeNotCreated and never created.
TEST_F(Catalogue, TypePathsLongerThan1023CharactersAreRefused) {
  auto database = databaseFacade();
  ASSERT_EQ(database->addCategory("c"), VTX_120::result::kDone);
  // "/Repository/queltdb/c/" is 22 characters.
  const std::string longest(1023 - 22, 't');
  const std::string tooLong(1024 - 22, 't');
  EXPECT_EQ(database->addType(tooLong.c_str(), "c"), VTX_120::result::kTypeNotCreated);
  EXPECT_FALSE(database->checkType(tooLong.c_str(), "c"));
  // A path of exactly 1023 characters is taken (the repository takes names
  // of up to 1024 bytes).
  EXPECT_EQ(database->addType(longest.c_str(), "c"), 0);
  EXPECT_TRUE(database->checkType(longest.c_str(), "c"));
}

// Without a logger deleteItem refuses, and the category stays. With one, every call writes a
// LOG_ALWAYS line, whether it succeeds or not.
TEST_F(Catalogue, DeleteItemNeedsALoggerAndLogsWhatItDid) {
  auto database = databaseFacade();
  ASSERT_EQ(database->addCategory("Columns"), VTX_120::result::kDone);
  const std::string path = "/Repository/queltdb/Columns";

  EXPECT_FALSE(database->deleteItem(path.c_str()));
  EXPECT_TRUE(database->checkCategory("Columns"));

  vtxtest::ActiveLogger logger;
  database->setLoggingObject(logger.reference());
  logger.servant().clear();
  EXPECT_TRUE(database->deleteItem(path.c_str()));
  EXPECT_FALSE(database->checkCategory("Columns"));
  // Deleting the same path again returns false and writes the "has not been deleted" line.
  EXPECT_FALSE(database->deleteItem(path.c_str()));

  ASSERT_EQ(logger.servant().lines().size(), 2u);
  for (const auto& line : logger.servant().lines()) EXPECT_EQ(line.type, QUELT::LOG_ALWAYS);
  EXPECT_EQ(logger.servant().lines()[0].text, "QUELTDBAPI 1.2.0 :\t" + path + " has  been deleted.");
  EXPECT_EQ(logger.servant().lines()[1].text, "QUELTDBAPI 1.2.0 :\t" + path + " has not been deleted.");
}

// Every null argument gets the method's failure value. The root is still reported present
// afterwards.
TEST_F(Catalogue, NullNamesGetTheFailureResult) {
  auto database = databaseFacade();
  vtxtest::ActiveLogger logger;
  database->setLoggingObject(logger.reference());
  EXPECT_FALSE(database->checkCategory(nullptr));
  EXPECT_EQ(database->addCategory(nullptr), VTX_120::result::kCategoryNotCreated);
  EXPECT_FALSE(database->checkType(nullptr, "c"));
  EXPECT_FALSE(database->checkType("t", nullptr));
  EXPECT_EQ(database->addType(nullptr, "c"), VTX_120::result::kTypeNotCreated);
  EXPECT_EQ(database->addType("t", nullptr), VTX_120::result::kTypeNotCreated);
  EXPECT_FALSE(database->deleteItem(nullptr));
  EXPECT_TRUE(database->isQueltDatabaseInstantiated());
}

}  // namespace
