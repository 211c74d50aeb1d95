// The registry of simulation servers: registering makes the registry folders
// and one folder per server, keep = false makes that folder again, the list
// is read on request only, and a user who may not write gets false.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <vtxdb/CVTXDatabase.h>

#include "AdminTestSupport.h"
#include "FacadeServiceTest.h"
#include "RecordingLogger.h"
#include "RepositorySideClient.h"

namespace {

using Names = std::vector<std::string>;
// Registry root that registration creates; the tests look for one folder per server name directly
// below it.
constexpr char kRegistry[] = "/Repository/QueltRegisteredServers/SimulationServers";

// Reads back only what the facade last downloaded, from index 0 up to the count; it downloads
// nothing itself, so its result reflects the last downloadRegisteredSimulationServers call.
Names registered(VTX_120::CVTXDatabase& database) {
  Names names;
  for (int i = 0; i < database.getNrRegisteredSimulationServers(); ++i)
    names.push_back(database.getRegisteredSimulationServer(i));
  return names;
}

// Adds nothing of its own; the base fixture supplies server_, databaseFacade() and openFacade().
class ServerRegistry : public vtxtest::FacadeServiceTest {};

TEST_F(ServerRegistry, RegisteredServersAreListedOnRequest) {
  auto database = databaseFacade();
  vtxtest::ActiveLogger logger;
  database->setLoggingObject(logger.reference());
  vtxtest::RepositorySideClient side(server_->url());
  ASSERT_TRUE(side.loginAsAdministrator());

  // Before anything is registered, the download returns 0 and the list is empty, and index 0 then
  // gives a null pointer rather than a name.
  EXPECT_EQ(database->downloadRegisteredSimulationServers(), 0);
  EXPECT_EQ(database->getNrRegisteredSimulationServers(), 0);
  EXPECT_EQ(database->getRegisteredSimulationServer(0), nullptr);

  EXPECT_TRUE(database->registerQUELTSimulationServer("node-a", true));
  EXPECT_TRUE(side.exists(std::string(kRegistry) + "/node-a"));
  // Registering the same name a second time with keep = true still returns true, and the list
  // downloaded below holds "node-a" only once.
  EXPECT_TRUE(database->registerQUELTSimulationServer("node-a", true));
  EXPECT_TRUE(database->registerQUELTSimulationServer("node-b", true));
  // Registering does not refresh the list.
  EXPECT_EQ(database->getNrRegisteredSimulationServers(), 0);
  // The download returns 0 here as well, with two servers registered, so its return value is not
  // the count; the count and the names come from the getters.
  EXPECT_EQ(database->downloadRegisteredSimulationServers(), 0);
  EXPECT_EQ(registered(*database), (Names{"node-a", "node-b"}));
  // Indices outside 0..count-1, on either side, give a null pointer.
  EXPECT_EQ(database->getRegisteredSimulationServer(-1), nullptr);
  EXPECT_EQ(database->getRegisteredSimulationServer(2), nullptr);

  // keep = false: the folder is made again, empty, and the deletion logged.
  ASSERT_FALSE(side.writeFolder(std::string(kRegistry) + "/node-a", "job").empty());
  // Cleared so that the deletion line is the only line counted below.
  logger.servant().clear();
  EXPECT_TRUE(database->registerQUELTSimulationServer("node-a", false));
  // The child folder "job" written above is gone, so keep = false removes the whole server folder
  // before writing it again.
  auto remade = side.find(std::string(kRegistry) + "/node-a");
  ASSERT_TRUE(remade);
  EXPECT_TRUE(remade->getChildNames().empty());
  ASSERT_EQ(logger.servant().lines().size(), 1u);
  EXPECT_EQ(logger.servant().lines()[0].text,
            vtxtest::kPrefix + std::string(kRegistry) + "/node-a has  been deleted.");

  // Database-server registration returns false for both keep values here and leaves no
  // DatabaseServers folder behind.
  EXPECT_FALSE(database->registerQUELTDatabaseServer("db-1", true));
  EXPECT_FALSE(database->registerQUELTDatabaseServer("db-1", false));
  EXPECT_FALSE(side.exists("/Repository/QueltRegisteredServers/DatabaseServers"));
}

TEST_F(ServerRegistry, AUserWhoMayNotWriteThereGetsFalse) {
  vtxtest::RepositorySideClient side(server_->url());
  ASSERT_TRUE(side.loginAsAdministrator());
  ASSERT_FALSE(side.createUser("alice", "secret").empty());
  // Opened with no administrator login, so the facade's calls run with the plain account's rights.
  auto database = openFacade();
  ASSERT_TRUE(database->login("alice", "secret", "Default", 0));
  EXPECT_FALSE(database->registerQUELTSimulationServer("node-a", true));
  EXPECT_EQ(database->downloadRegisteredSimulationServers(), 0);
  EXPECT_EQ(database->getNrRegisteredSimulationServers(), 0);
  // The facade logs out before the side client logs in again, because the check below needs
  // administrator rights.
  database->logout();
  ASSERT_TRUE(side.loginAsAdministrator());
  // Not even the registry root exists, so the refused registration created nothing on its way
  // down.
  EXPECT_FALSE(side.exists("/Repository/QueltRegisteredServers"));
}

}  // namespace
