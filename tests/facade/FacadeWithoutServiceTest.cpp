// The facade before it is opened and after close: every operation answers
// its failure result at once, and the logger, memory and name-list parts
// work without a connection.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <vtxdb/CVTXDatabase.h>

#include "RecordingLogger.h"

namespace {

using VTX_120::CVTXDatabase;

// Runs each operation through a table of labelled lambdas, each answering true only when the
// operation gave its failure result, so SCOPED_TRACE names whichever operation did not fail. It
// ends by checking that the facade is still not open and that logout answers true even though
// nothing was ever logged in.
void expectEveryOperationFails(CVTXDatabase& database) {
  // The model gets a name so that uploadModel fails because the facade is closed, not because the
  // model is nameless.
  CVTXModel model;
  model.setName("m");
  struct Case {
    const char* label;
    std::function<bool()> failed;
  };
  // createQueltDb answers kDatabaseCreatedOrLoginFailed on a closed facade too, so that case also
  // requires the facade to stay logged out. uploadModel's failure is kCategoryNotCreated, not a
  // code of its own.
  const std::vector<Case> cases = {
      {"login", [&] { return !database.login("user", "pw", "Default", 0); }},
      {"isQueltDatabaseInstantiated", [&] { return !database.isQueltDatabaseInstantiated(); }},
      {"createQueltDb", [&] { return database.createQueltDb() == VTX_120::result::kDatabaseCreatedOrLoginFailed && !database.isLoggedIn(); }},
      {"checkCategory", [&] { return !database.checkCategory("c"); }},
      {"addCategory", [&] { return database.addCategory("c") == VTX_120::result::kCategoryNotCreated; }},
      {"checkType", [&] { return !database.checkType("t", "c"); }},
      {"addType", [&] { return database.addType("t", "c") == VTX_120::result::kTypeNotCreated; }},
      {"deleteItem", [&] { return !database.deleteItem("/Repository/queltdb"); }},
      {"uploadModel", [&] { return database.uploadModel("c", "t", &model) == VTX_120::result::kCategoryNotCreated; }},
      {"downloadModel", [&] { return database.downloadModel("c", "t", "m") == nullptr; }},
      {"getNrCFDUsers", [&] { return database.getNrCFDUsers() == 0; }},
      {"exportSolver", [&] {
         // exportSolver answers nothing the test can check, so the solver's name is preset and the
         // case passes only if the call left it as "kept".
         CVTXModel solver;
         solver.setName("kept");
         database.exportSolver(&solver, "c", "t", "m", "s");
         return std::string(solver.getName()) == "kept";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_TRUE(c.failed());
  }
  EXPECT_FALSE(database.isOpen());
  EXPECT_TRUE(database.logout());
}

TEST(FacadeWithoutService, NeverOpened) {
  CVTXDatabase database;
  expectEveryOperationFails(database);
}

// A refused open must leave the facade in the same state as a never-opened one, and close on that
// facade must change nothing, so the whole table runs before and after close.
TEST(FacadeWithoutService, AfterAFailedOpenAndClose) {
  CVTXDatabase database;
  // Port 1 on the loopback refuses connections: the connection test fails.
  EXPECT_FALSE(database.open("127.0.0.1:1"));
  expectEveryOperationFails(database);
  database.close();
  expectEveryOperationFails(database);
}

// With nothing downloaded, every list is empty. Each getter is probed just below and at one past
// the end; for a count of 0 that is -1 and 0, and both must answer null.
TEST(FacadeWithoutService, NameListGettersOutsideTheListAnswerNull) {
  CVTXDatabase database;
  struct Pair {
    const char* label;
    std::function<int()> count;
    std::function<const char*(int)> get;
  };
  const std::vector<Pair> pairs = {
      {"category", [&] { return database.getNrDownloadedCategoryNames(); },
       [&](int i) { return database.getDownloadedCategoryName(i); }},
      {"type", [&] { return database.getNrDownloadedTypeNames(); },
       [&](int i) { return database.getDownloadedTypeName(i); }},
      {"model", [&] { return database.getNrDownloadedModelNames(); },
       [&](int i) { return database.getDownloadedModelName(i); }},
      {"solver", [&] { return database.getNrDownloadedSolverNames(); },
       [&](int i) { return database.getDownloadedSolverName(i); }},
      {"instance", [&] { return database.getNrDownloadedInstanceNames(); },
       [&](int i) { return database.getDownloadedInstanceName(i); }},
      {"leaf", [&] { return database.getNrDownloadedLeafNames(); },
       [&](int i) { return database.getDownloadedLeafName(i); }},
  };
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.label);
    EXPECT_EQ(p.count(), 0);
    EXPECT_EQ(p.get(-1), nullptr);
    EXPECT_EQ(p.get(p.count()), nullptr);
  }
}

// Only blocks the facade handed out itself may be released: a stack buffer, a vector's storage and
// null are all refused with false.
TEST(FacadeWithoutService, ReleaseMemoryRefusesBlocksItDidNotHandOut) {
  CVTXDatabase database;
  char own[8];
  std::vector<double> values(4);
  EXPECT_FALSE(database.releaseMemory(own));
  EXPECT_FALSE(database.releaseMemory(values.data()));
  EXPECT_FALSE(database.releaseMemory(nullptr));
}

// setLoggingObject answers 0 and writes its attach line at LOG_DEBUG straight away, before any
// connection exists.
TEST(FacadeLogger, AttachingLogsTheLineWithThePrefixAtDebug) {
  vtxtest::ActiveLogger logger;
  CVTXDatabase database;
  EXPECT_EQ(database.setLoggingObject(logger.reference()), 0);
  ASSERT_EQ(logger.servant().lines().size(), 1u);
  EXPECT_EQ(logger.servant().lines()[0].type, QUELT::LOG_DEBUG);
  EXPECT_EQ(logger.servant().lines()[0].text, "QUELTDBAPI 1.2.0 :\tLogging object attached");

  // login writes its line before it finds the facade closed.
  EXPECT_FALSE(database.login("user", "pw", "Default", 0));
  ASSERT_EQ(logger.servant().lines().size(), 2u);
  EXPECT_EQ(logger.servant().lines()[1].type, QUELT::LOG_DEBUG);
  EXPECT_EQ(logger.servant().lines()[1].text, "QUELTDBAPI 1.2.0 :\tLogging into VTX.");
}

// Each attach writes its line to the logger being attached, so the first logger keeps only its own
// attach line and the login line reaches the second alone.
TEST(FacadeLogger, ReplacingTheLoggerSendsLaterLinesToTheNewOne) {
  vtxtest::ActiveLogger first;
  vtxtest::ActiveLogger second;
  CVTXDatabase database;
  database.setLoggingObject(first.reference());
  database.setLoggingObject(second.reference());
  database.login("user", "pw", "Default", 0);
  EXPECT_EQ(first.servant().texts(), std::vector<std::string>{"QUELTDBAPI 1.2.0 :\tLogging object attached"});
  EXPECT_EQ(second.servant().texts(),
            (std::vector<std::string>{"QUELTDBAPI 1.2.0 :\tLogging object attached",
                                      "QUELTDBAPI 1.2.0 :\tLogging into VTX."}));

  // A nil logger detaches: nothing is written any more, and nothing fails.
  database.setLoggingObject(QUELT::ILogger::_nil());
  database.login("user", "pw", "Default", 0);
  EXPECT_EQ(second.servant().lines().size(), 2u);
}

// The host's duplicated reference is released when the block ends; the logger still receives both
// lines (attach and login), which shows the facade took a reference of its own.
TEST(FacadeLogger, TheFacadeKeepsItsOwnReference) {
  vtxtest::ActiveLogger logger;
  CVTXDatabase database;
  {
    // The host's reference may go as soon as the call returns.
    QUELT::ILogger_var hostReference = QUELT::ILogger::_duplicate(logger.reference());
    database.setLoggingObject(hostReference.in());
  }
  database.login("user", "pw", "Default", 0);
  EXPECT_EQ(logger.servant().lines().size(), 2u);
}

// A raising logger makes setLoggingObject throw, since attaching logs a line, and makes login
// throw before it changes the logged-in state.
TEST(FacadeLogger, ExceptionsFromTheLoggerReachTheCaller) {
  vtxtest::ActiveLogger logger;
  logger.servant().raiseOnLog(true);
  CVTXDatabase database;
  EXPECT_THROW(database.setLoggingObject(logger.reference()), QUELT::EQueltUnknown);
  EXPECT_THROW(database.login("user", "pw", "Default", 0), QUELT::EQueltUnknown);
  EXPECT_FALSE(database.isLoggedIn());
}

}  // namespace
