// Pre-computed results through the facade: the entries' folder, names,
// numbers (gaps filled first) and content.
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <vtxdb/CVTXDatabase.h>

#include "SurfaceServiceTest.h"

namespace {

using vtxtest::kModelPath;
using vtxtest::kSolverPath;
namespace result = VTX_120::result;

// Results are looked for only below this exact folder name under each solver.
const std::string kResultsFolder = "PreComputedResults v1.0";

// Every test starts with the folders for solvers s1 to s4 already in place. Any other solver name,
// such as "unknown", has no folder.
class PreComputedResults : public vtxtest::SurfaceServiceTest {
 protected:
  void SetUp() override {
    SurfaceServiceTest::SetUp();
    // The solver folders the results go below.
    for (const char* solver : {"s1", "s2", "s3", "s4"}) {
      // Storing a small file inside each solver path gives the solver a folder. An empty path back
      // from uploadFileData counts as failure.
      ASSERT_FALSE(inspector_->client().uploadFileData(kModelPath + "/Solvers/" + solver + "/marker", "x", 0).empty());
    }
  }

  // Returns the child names of the solver's results folder. When find returns null (no folder
  // yet), it returns an empty list, so callers can count entries either way.
  std::vector<std::string> entries(const std::string& solver) {
    auto folder = inspector_->find(kModelPath + "/Solvers/" + solver + "/" + kResultsFolder);
    return folder ? folder->getChildNames() : std::vector<std::string>{};
  }
};

TEST_F(PreComputedResults, FirstEntryIsNumberOneWithTheCreationTimeAndContent) {
  // The upload's timestamp must lie within the wall-clock seconds read just before and just after
  // the call.
  const long before = static_cast<long>(std::time(nullptr));
  ASSERT_EQ(database_->uploadPreComputedResultsVersion1(kModelPath.c_str(), "s1", "pressure drop 0.3 bar"),
            result::kDone);
  const long after = static_cast<long>(std::time(nullptr));

  const std::vector<std::string> names = entries("s1");
  ASSERT_EQ(names.size(), 1u);
  const std::string& name = names[0];
  // A name is a nine-digit zero-padded number, a hyphen, then seconds. The only entry must
  // therefore start with the ten characters "000000001-".
  ASSERT_EQ(name.compare(0, 10, "000000001-"), 0) << name;
  // std::stol reads the seconds after the hyphen and would throw if no digits follow.
  const long stamp = std::stol(name.substr(10));
  EXPECT_GE(stamp, before);
  EXPECT_LE(stamp, after);
  // kSolverPath is kModelPath + "/Solvers/s1", which is the same folder that entries("s1") lists.
  auto entry = inspector_->find(kSolverPath + "/" + kResultsFolder + "/" + name);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->getStringProperty("m_szContent"), "pressure drop 0.3 bar");
}

TEST_F(PreComputedResults, NumbersFillGapsFromTheLowestInUse) {
  struct Case {
    const char* solver;
    std::vector<std::string> present;
    std::string expectedPrefix;
  };
  // Each case lists the names made beforehand and the prefix the new entry must get. With 2 and 5
  // in use, the new entry is 3, the first gap above the lowest in use. With 1 to 3 it is 4. With 4
  // and 6 it is 5, and 1 to 3 stay free. With only foreign names it is 1.
  const std::vector<Case> cases = {
      {"s1", {"000000002-100", "000000005-100"}, "000000003-"},
      {"s2", {"000000001-100", "000000002-100", "000000003-100"}, "000000004-"},
      // Numbers below the lowest in use are not taken; foreign names count
      // for nothing.
      {"s3", {"000000004-100", "notes", "000000006-100"}, "000000005-"},
      {"s4", {"notes"}, "000000001-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.solver);
    const std::string solverPath = kModelPath + "/Solvers/" + c.solver;
    // writeFolder returns the created folder's path, which becomes the parent of the pre-made
    // names.
    const std::string folder = inspector_->writeFolder(solverPath, kResultsFolder);
    ASSERT_FALSE(folder.empty());
    for (const std::string& name : c.present) ASSERT_FALSE(inspector_->writeFolder(folder, name).empty());

    ASSERT_EQ(database_->uploadPreComputedResultsVersion1(kModelPath.c_str(), c.solver, "content"), result::kDone);
    std::vector<std::string> added;
    // The upload's own entry is the one listed name that was not made beforehand.
    for (const std::string& name : entries(c.solver)) {
      if (std::find(c.present.begin(), c.present.end(), name) == c.present.end()) added.push_back(name);
    }
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].compare(0, c.expectedPrefix.size(), c.expectedPrefix), 0) << added[0];
  }
}

TEST_F(PreComputedResults, EntriesWithinOneSecondGetDifferentNames) {
  // Three uploads in a row usually share one second. Only the different numbers keep their names
  // apart.
  for (const char* content : {"first", "second", "third"}) {
    ASSERT_EQ(database_->uploadPreComputedResultsVersion1(kModelPath.c_str(), "s1", content), result::kDone);
  }
  std::vector<std::string> names = entries("s1");
  ASSERT_EQ(names.size(), 3u);
  // Sorting works on the zero-padded number, so names[i] is entry i + 1 and holds contents[i].
  std::sort(names.begin(), names.end());
  const std::vector<std::string> contents = {"first", "second", "third"};
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(names[i].compare(0, 10, "00000000" + std::to_string(i + 1) + "-"), 0) << names[i];
    auto entry = inspector_->find(kSolverPath + "/" + kResultsFolder + "/" + names[i]);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getStringProperty("m_szContent"), contents[i]);
  }
}

// The failure code is returned, and the missing solver folder must not be created as a side
// effect.
TEST_F(PreComputedResults, MissingSolverFolderFails) {
  EXPECT_EQ(database_->uploadPreComputedResultsVersion1(kModelPath.c_str(), "unknown", "content"),
            result::kPreComputedResultNotCreated);
  EXPECT_FALSE(inspector_->exists(kModelPath + "/Solvers/unknown"));
}

}  // namespace
