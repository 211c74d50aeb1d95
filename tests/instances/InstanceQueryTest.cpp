// Testing for, deleting and emptying instances.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "InstanceFixture.h"
#include "RecordingLogger.h"

namespace {

using namespace VTX_120::result;
using vtxtest::kModelPath;
using vtxtest::kSolver;

// Writes instance folders straight into the repository instead of uploading, so each test controls
// exactly which names exist and in what order.
class InstanceQuery : public vtxtest::InstanceTest {
 protected:
  // Instance folders written directly, in this order.
  void storeFolders(const Names& names) {
    // writeFolder returns the path of "Instances" under the fixture's solver, and each name is
    // created under it in list order.
    const std::string instances = inspector_->writeFolder(solverPath(), "Instances");
    ASSERT_FALSE(instances.empty());
    for (const std::string& name : names) ASSERT_FALSE(inspector_->writeFolder(instances, name).empty());
  }
};

// The number's nine-digit text must begin the folder name. The first call runs before any
// "Instances" folder exists.
TEST_F(InstanceQuery, IsUploadedComparesTheNumberedPrefix) {
  EXPECT_FALSE(database_->isInstanceUploaded(kModelPath, kSolver, 7));  // no "Instances" yet
  storeFolders({"000000007-1700000000", "notes", "1234567890-1", "-00000004-1"});
  struct Case {
    int number;
    bool uploaded;
  };
  // "1234567890-1" answers both 1234567890 and 123456789, since each one's text begins that name.
  // "notes" answers no number, not even 0. "-00000004-1" answers -4 but not 4.
  const std::vector<Case> cases = {
      {7, true}, {70, false}, {1, false}, {0, false}, {1234567890, true}, {123456789, true}, {-4, true}, {4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(database_->isInstanceUploaded(kModelPath, kSolver, c.number), c.uploaded);
  }
  // An unknown solver or a null model path answers false rather than failing.
  EXPECT_FALSE(database_->isInstanceUploaded(kModelPath, "absent", 7));
  EXPECT_FALSE(database_->isInstanceUploaded(nullptr, kSolver, 7));
}

// The number written back by the upload finds the instance. Deleting needs that exact number, and
// a second delete, an unknown solver or a null model name all return false.
TEST_F(InstanceQuery, UploadedInstanceIsFoundAndDeleted) {
  int number = 0;
  ASSERT_EQ(upload(number), kDone);
  ASSERT_TRUE(database_->isInstanceUploaded(kModelPath, kSolver, number));
  EXPECT_FALSE(database_->deleteInstance("Reactors", "Tubular", "pfr", kSolver, number + 1));
  EXPECT_TRUE(database_->deleteInstance("Reactors", "Tubular", "pfr", kSolver, number));
  EXPECT_FALSE(database_->isInstanceUploaded(kModelPath, kSolver, number));
  EXPECT_FALSE(database_->deleteInstance("Reactors", "Tubular", "pfr", kSolver, number));
  EXPECT_FALSE(database_->deleteInstance("Reactors", "Tubular", "pfr", "absent", number));
  EXPECT_FALSE(database_->deleteInstance("Reactors", "Tubular", nullptr, kSolver, number));
}

// Of the two folders of number 2, only the later one, 000000002-11, is removed, and the older
// folder of the same number stays.
TEST_F(InstanceQuery, DeleteTakesTheLatestFolderOfANumber) {
  storeFolders({"000000002-10", "000000003-10", "000000002-11"});
  EXPECT_TRUE(database_->deleteInstance("Reactors", "Tubular", "pfr", kSolver, 2));
  EXPECT_EQ(childrenOf(instancesPath()), (Names{"000000002-10", "000000003-10"}));
}

// Two uploads give numbers 1 and 2, so asking for 1 must return the files of the first run, not
// the latest.
TEST_F(InstanceQuery, DownloadOfAStoredInstanceGivesItsFiles) {
  int first = 0;
  ASSERT_EQ(upload(first), kDone);
  writeRun("run 2");
  int second = 0;
  ASSERT_EQ(upload(second), kDone);
  ASSERT_EQ(second, 2);

  vtxtest::ActiveLogger logger;
  database_->setLoggingObject(logger.reference());
  // The logger is cleared after being attached, so the only line counted is the one the download
  // writes.
  logger.servant().clear();
  vtxtest::TempDir target("vtx-download");
  const std::string local = target.file("copy");
  // number is read and written back; with a stored instance it keeps the value asked for.
  int number = 1;
  ASSERT_EQ(database_->downloadInstance(kModelPath, kSolver, number, local.c_str()), kDone);
  EXPECT_EQ(number, 1);
  EXPECT_EQ(vtxtest::fileContent(local + "/data/a.dat"), "run 1 a");
  EXPECT_EQ(vtxtest::fileContent(local + "/b.dat"), "run 1 b");
  // The download writes exactly one LOG_QUELT line naming the source solver, the instance number
  // and the destination.
  ASSERT_EQ(logger.servant().lines().size(), 1u);
  EXPECT_EQ(logger.servant().lines()[0].type, QUELT::LOG_QUELT);
  EXPECT_EQ(logger.servant().lines()[0].text, std::string("QUELTDBAPI 1.2.0 :\tDownloading instance:\nSource: ") +
                                                  kModelPath + "/" + kSolver + "\nInstance: 1\nDestination: " +
                                                  local + "\n");
}

// When the number asked for has no instance, downloadInstance still returns kDone, writes -1 into
// number and fills the destination with the solver's FileSystem copies ("stored a", "stored b").
TEST_F(InstanceQuery, DownloadOfANumberNotStoredGivesTheSolverFiles) {
  struct Case {
    const char* label;
    bool withInstance;  // instance 1 stored beside the number asked for
  };
  // The first case runs before any upload, with no "Instances" folder. The second uploads instance
  // 1 first, so the fallback is also shown with another instance present.
  for (const Case& c : {Case{"no instances folder", false}, Case{"another number stored", true}}) {
    SCOPED_TRACE(c.label);
    if (c.withInstance) {
      int stored = 0;
      ASSERT_EQ(upload(stored), kDone);
    }
    vtxtest::TempDir target("vtx-download");
    int number = 4;
    ASSERT_EQ(database_->downloadInstance(kModelPath, kSolver, number, target.path().c_str()), kDone);
    EXPECT_EQ(number, -1);
    EXPECT_EQ(vtxtest::fileContent(target.file("data/a.dat")), "stored a");
    EXPECT_EQ(vtxtest::fileContent(target.file("b.dat")), "stored b");
  }
}

// An unknown solver or a null model path gives kSolverMissing, sets number to -1 and never creates
// the destination. A null destination gives kFileNotDownloaded instead.
TEST_F(InstanceQuery, DownloadFromAMissingSolverWritesNothing) {
  vtxtest::TempDir target("vtx-download");
  const std::string local = target.file("copy");
  int number = 1;
  EXPECT_EQ(database_->downloadInstance(kModelPath, "absent", number, local.c_str()), kSolverMissing);
  EXPECT_EQ(number, -1);
  EXPECT_FALSE(vtxtest::fileExists(local));
  // number is reset before each call because the previous failure left it at -1.
  number = 1;
  EXPECT_EQ(database_->downloadInstance(nullptr, kSolver, number, local.c_str()), kSolverMissing);
  EXPECT_EQ(number, -1);
  number = 1;
  EXPECT_EQ(database_->downloadInstance(kModelPath, kSolver, number, nullptr), kFileNotDownloaded);
}

// "bare" has an option-typed file-system parameter but no file list and no FileSystem folder. The
// download therefore gives kRepositoryFolderNotFound and writes -1.
TEST_F(InstanceQuery, DownloadWithoutStoredInputFilesIsNotFound) {
  writeSolver("bare", {{"m_szType", {"CAPE_OPTION"}}});
  vtxtest::TempDir target("vtx-download");
  int number = 1;
  EXPECT_EQ(database_->downloadInstance(kModelPath, "bare", number, target.path().c_str()),
            kRepositoryFolderNotFound);
  EXPECT_EQ(number, -1);
}

// Adds model "cstr" with solver "cfx". Both solvers then get two instance folders, a numbered
// report folder and a "PcaModes" report folder, all written through uploadFileData to deep paths.
class DeleteAllFolderInstances : public vtxtest::InstanceTest {
 protected:
  // A second solver under a second model; both solvers get instances and
  // reports with a mode file.
  void SetUp() override {
    InstanceTest::SetUp();
    const std::string other = inspector_->writeFolder("/Repository/queltdb/Reactors/Tubular", "cstr");
    ASSERT_FALSE(other.empty());
    ASSERT_FALSE(inspector_->writeFolder(other, "Solvers").empty());
    const std::string second = inspector_->writeFolder(other + "/Solvers", "cfx");
    ASSERT_FALSE(second.empty());
    for (const std::string& solver : {solverPath(), second}) {
      ASSERT_FALSE(client().uploadFileData(solver + "/Instances/000000001-5/b.dat", "run", 0).empty());
      ASSERT_FALSE(client().uploadFileData(solver + "/Instances/000000002-5/b.dat", "run", 0).empty());
      ASSERT_FALSE(client().uploadFileData(solver + "/Reports/000000001/wall", "report", 0).empty());
      ASSERT_FALSE(client().uploadFileData(solver + "/Reports/PcaModes/wall", "modes", 0).empty());
    }
    // solvers_ holds both solver paths, the fixture's own solver first; OnlyBelowThePathGiven
    // relies on that order.
    solvers_ = {solverPath(), second};
  }
  Names solvers_;
};

// With no logging object set, the call still returns kDone but deletes nothing: both folders keep
// their two children.
TEST_F(DeleteAllFolderInstances, WithoutALoggerNothingChanges) {
  EXPECT_EQ(database_->deleteAllFolderInstances("/Repository/queltdb"), kDone);
  for (const std::string& solver : solvers_) {
    SCOPED_TRACE(solver);
    EXPECT_EQ(childrenOf(solver + "/Instances").size(), 2u);
    EXPECT_EQ(childrenOf(solver + "/Reports").size(), 2u);
  }
}

// Every "Instances" and "Reports" folder under the path is emptied but kept. One log line is
// written per folder, in solver order and "Instances" before "Reports". The double space in "has
// been deleted" is part of the expected text.
TEST_F(DeleteAllFolderInstances, EmptiesEveryInstancesAndReportsFolderBelowThePath) {
  vtxtest::ActiveLogger logger;
  database_->setLoggingObject(logger.reference());
  logger.servant().clear();

  EXPECT_EQ(database_->deleteAllFolderInstances("/Repository/queltdb"), kDone);
  std::vector<std::string> expectedLines;
  for (const std::string& solver : solvers_) {
    SCOPED_TRACE(solver);
    ASSERT_TRUE(inspector_->exists(solver + "/Instances"));
    EXPECT_TRUE(childrenOf(solver + "/Instances").empty());
    ASSERT_TRUE(inspector_->exists(solver + "/Reports"));
    EXPECT_TRUE(childrenOf(solver + "/Reports").empty());
    expectedLines.push_back("QUELTDBAPI 1.2.0 :\t" + solver + "/Instances has  been deleted.");
    expectedLines.push_back("QUELTDBAPI 1.2.0 :\t" + solver + "/Reports has  been deleted.");
  }
  // What is not a run stays.
  EXPECT_EQ(storedContent(solverPath() + "/FileSystem/b.dat"), "stored b");
  EXPECT_TRUE(inspector_->exists(solverPath() + "/Parameters/file-system"));
  EXPECT_EQ(logger.servant().texts(), expectedLines);
}

// Given the second solver's own path, only its folders are emptied; the first solver keeps both
// instances and both reports.
TEST_F(DeleteAllFolderInstances, OnlyBelowThePathGiven) {
  vtxtest::ActiveLogger logger;
  database_->setLoggingObject(logger.reference());
  EXPECT_EQ(database_->deleteAllFolderInstances(solvers_[1].c_str()), kDone);
  EXPECT_TRUE(childrenOf(solvers_[1] + "/Instances").empty());
  EXPECT_EQ(childrenOf(solvers_[0] + "/Instances").size(), 2u);
  EXPECT_EQ(childrenOf(solvers_[0] + "/Reports").size(), 2u);
}

// A path that does not exist, or a null path, gives kRepositoryFolderNotFound and deletes nothing,
// even with a logger set.
TEST_F(DeleteAllFolderInstances, MissingFolderIsNotFound) {
  vtxtest::ActiveLogger logger;
  database_->setLoggingObject(logger.reference());
  EXPECT_EQ(database_->deleteAllFolderInstances("/Repository/queltdb/absent"), kRepositoryFolderNotFound);
  EXPECT_EQ(database_->deleteAllFolderInstances(nullptr), kRepositoryFolderNotFound);
  EXPECT_EQ(childrenOf(solvers_[0] + "/Instances").size(), 2u);
}

}  // namespace
