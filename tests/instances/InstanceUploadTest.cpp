// Uploading instances: where the files go, which number is used, what a
// re-upload leaves behind, and the stored file lists that cannot be used.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "InstanceFixture.h"
#include "RecordingLogger.h"

namespace {

using vtxtest::StoredProperty;
using namespace VTX_120::result;

// Uses the InstanceTest fixture unchanged: one solver listing "data/a.dat" and "b.dat", and a
// local run labelled "run 1".
class InstanceUpload : public vtxtest::InstanceTest {};

// With no "Instances" folder yet, the number asked for (5) is overwritten with 1. The folder name
// is the nine-digit number, a dash and a decimal suffix.
TEST_F(InstanceUpload, FirstUploadIsNumberOneWhateverWasAsked) {
  vtxtest::ActiveLogger logger;
  database_->setLoggingObject(logger.reference());
  logger.servant().clear();

  int number = 5;
  ASSERT_EQ(upload(number), kDone);
  EXPECT_EQ(number, 1);
  const Names folders = childrenOf(instancesPath());
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_TRUE(std::regex_match(folders[0], std::regex("000000001-[0-9]+"))) << folders[0];

  const std::string instance = instancesPath() + "/" + folders[0];
  EXPECT_EQ(storedContent(instance + "/data/a.dat"), "run 1 a");
  EXPECT_EQ(storedContent(instance + "/b.dat"), "run 1 b");

  // Exactly one LOG_QUELT line is written, naming the full path of the new instance folder.
  ASSERT_EQ(logger.servant().lines().size(), 1u);
  EXPECT_EQ(logger.servant().lines()[0].type, QUELT::LOG_QUELT);
  EXPECT_EQ(logger.servant().lines()[0].text, "QUELTDBAPI 1.2.0 :\tUploading instance:\n" + instance);
}

// The number asked for is never among the stored ones, so freeInstanceNumber's answer is used: {1,
// 2, 4} asked 9 gives 3. Each case uses its own solver, so folders left by one case cannot change
// the next.
TEST_F(InstanceUpload, NumberNotStoredTakesTheFreeNumber) {
  struct Case {
    const char* label;
    Names stored;  // folders already in "Instances"
    int asked;
    int used;
  };
  const std::vector<Case> cases = {
      {"gap filled", {"000000001-1", "000000002-1", "000000004-1"}, 9, 3},
      {"above the smallest, not from 1", {"000000003-1", "000000004-1"}, 1, 5},
      {"foreign folder counts as 0", {"notes", "000000001-1"}, 7, 2},
      {"empty instances folder", {}, 4, 1},
  };
  int solverIndex = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string solver = "solver" + std::to_string(solverIndex++);
    writeSolver(solver, {{"m_szType", {"CAPE_OPTION"}}, {"m_aszOptions", {"b.dat"}, true}});
    // "Instances" is created before the upload, so the empty case starts from an existing, empty
    // folder.
    const std::string instances = inspector_->writeFolder(solverPath(solver), "Instances");
    for (const std::string& name : c.stored) ASSERT_FALSE(inspector_->writeFolder(instances, name).empty());

    int number = c.asked;
    ASSERT_EQ(upload(number, solver), kDone);
    EXPECT_EQ(number, c.used);
    ASSERT_EQ(foldersOfNumber(c.used, solver).size(), 1u);
    // Nothing that was there went away.
    EXPECT_EQ(childrenOf(instances).size(), c.stored.size() + 1);
  }
}

// Numbers 1 and 2 are made first, so the re-uploads of 1 can be checked to leave 2 alone.
TEST_F(InstanceUpload, ReuploadReplacesTheInstanceWithOneNewFolder) {
  int number = 0;
  ASSERT_EQ(upload(number), kDone);
  ASSERT_EQ(number, 1);
  int other = 0;
  ASSERT_EQ(upload(other), kDone);
  ASSERT_EQ(other, 2);

  // Back to back, so at least two of them fall within one second.
  for (const std::string label : {"run 2", "run 3", "run 4"}) {
    SCOPED_TRACE(label);
    writeRun(label);
    // before is taken on each round so the new folder can be told apart from the one it replaces,
    // even when two uploads share a second.
    const Names before = foldersOfNumber(1);
    ASSERT_EQ(upload(number), kDone);
    EXPECT_EQ(number, 1);
    const Names after = foldersOfNumber(1);
    // After each re-upload exactly one folder of number 1 remains, and it holds the newest run.
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NE(after[0], before.at(0));
    EXPECT_EQ(storedContent(instancesPath() + "/" + after[0] + "/data/a.dat"), label + " a");
  }
  EXPECT_EQ(foldersOfNumber(2).size(), 1u);
}

// Plants a folder of number 3 named with the current second. Uploading 3 must choose a different
// name for its new folder, and, as a re-upload, remove the planted one.
TEST_F(InstanceUpload, ReuploadInTheSecondOfAFolderOfThatNameSucceeds) {
  // Start at a fresh second so that the upload below runs within it.
  const std::time_t start = std::time(nullptr);
  while (std::time(nullptr) == start) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The suffix is std::time as a long, the second the upload below should run in.
  const std::string sameSecond = "000000003-" + std::to_string(static_cast<long>(std::time(nullptr)));
  const std::string instances = inspector_->writeFolder(solverPath(), "Instances");
  ASSERT_FALSE(inspector_->writeFolder(instances, sameSecond).empty());

  int number = 3;
  ASSERT_EQ(upload(number), kDone);
  EXPECT_EQ(number, 3);
  const Names folders = foldersOfNumber(3);
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_NE(folders[0], sameSecond);
  EXPECT_EQ(storedContent(instances + "/" + folders[0] + "/b.dat"), "run 1 b");
}

// Removing b.dat makes the re-upload fail with kInputFileNotStored and leaves number at 1. Two
// folders of number 1 then exist, the old one listed first and still holding its files.
TEST_F(InstanceUpload, FailedReuploadKeepsTheOldInstance) {
  int number = 0;
  ASSERT_EQ(upload(number), kDone);
  const Names before = foldersOfNumber(1);
  ASSERT_EQ(before.size(), 1u);

  std::remove(run_.file("b.dat").c_str());
  ASSERT_EQ(upload(number), kInputFileNotStored);
  EXPECT_EQ(number, 1);
  // The old folder is still there, with its files.
  const Names after = foldersOfNumber(1);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(storedContent(instancesPath() + "/" + before[0] + "/b.dat"), "run 1 b");
}

// number starts at 7, so a 1 written back shows that the upload got as far as choosing a number.
TEST_F(InstanceUpload, StoredFileListsThatCannotBeUsed) {
  struct Case {
    const char* label;
    std::vector<StoredProperty> fileSystem;  // empty: no parameter at all
    int result;
    int number;               // written back
    bool instanceFolderMade;
  };
  // Without a file-system parameter, nothing happens and kDone is still returned. A type other
  // than CAPE_OPTION fails before any folder is made. In the other cases the folder of number 1 is
  // created before the file list is checked, so it exists even on failure. "data/.." is reported
  // as kInputFileNotStored, not as a subfolder error.
  const std::vector<Case> cases = {
      {"no file-system parameter", {}, kDone, 7, false},
      {"not an option", {{"m_szType", {"CAPE_REAL"}}, {"m_aszOptions", {"b.dat"}, true}},
       kFileSystemParameterNotOption, 7, false},
      {"option without options", {{"m_szType", {"CAPE_OPTION"}}}, kDone, 1, true},
      {"missing local file", {{"m_szType", {"CAPE_OPTION"}}, {"m_aszOptions", {"b.dat", "c.dat"}, true}},
       kInputFileNotStored, 1, true},
      // Names from the repository never lead outside the local directory.
      {"parent directory", {{"m_szType", {"CAPE_OPTION"}}, {"m_aszOptions", {"../b.dat"}, true}},
       kFileSystemSubfolderNotCreated, 1, true},
      {"parent directory inside", {{"m_szType", {"CAPE_OPTION"}}, {"m_aszOptions", {"data\\..\\..\\b.dat"}, true}},
       kFileSystemSubfolderNotCreated, 1, true},
      {"empty directory name", {{"m_szType", {"CAPE_OPTION"}}, {"m_aszOptions", {"data//a.dat"}, true}},
       kFileSystemSubfolderNotCreated, 1, true},
      {"no file name", {{"m_szType", {"CAPE_OPTION"}}, {"m_aszOptions", {"data/"}, true}},
       kFileSystemSubfolderNotCreated, 1, true},
      {"file named ..", {{"m_szType", {"CAPE_OPTION"}}, {"m_aszOptions", {"data/.."}, true}}, kInputFileNotStored,
       1, true},
  };
  int solverIndex = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string solver = "solver" + std::to_string(solverIndex++);
    writeSolver(solver, c.fileSystem);
    int number = 7;
    EXPECT_EQ(upload(number, solver), c.result);
    EXPECT_EQ(number, c.number);
    EXPECT_EQ(inspector_->exists(instancesPath(solver)), c.instanceFolderMade);
    // Exactly one folder of number 1 exists whenever the upload got that far, whatever the result.
    if (c.instanceFolderMade) EXPECT_EQ(foldersOfNumber(1, solver).size(), 1u);
  }
}

// An unknown solver returns kDone with number unchanged and nothing stored. A null model, solver
// or local directory gives kInstanceFolderNotCreated.
TEST_F(InstanceUpload, MissingSolverOrBadArgumentsStoreNothing) {
  int number = 4;
  EXPECT_EQ(upload(number, "absent"), kDone);
  EXPECT_EQ(number, 4);
  EXPECT_FALSE(inspector_->exists(instancesPath("absent")));
  EXPECT_EQ(database_->uploadInstance(nullptr, vtxtest::kSolver, number, run_.path().c_str()), kInstanceFolderNotCreated);
  EXPECT_EQ(database_->uploadInstance(vtxtest::kModelPath, nullptr, number, run_.path().c_str()),
            kInstanceFolderNotCreated);
  EXPECT_EQ(database_->uploadInstance(vtxtest::kModelPath, vtxtest::kSolver, number, nullptr), kInstanceFolderNotCreated);
  // The fixture's solver still has no "Instances" folder after the three null-argument calls.
  EXPECT_FALSE(inspector_->exists(instancesPath()));
}

}  // namespace
