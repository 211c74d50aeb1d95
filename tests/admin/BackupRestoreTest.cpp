// Backup and restore of one folder through the facade: the properties file
// byte for byte, the depth check, local directories that cannot take a
// backup, the suffixed directory name, how property groups are read back,
// and a restore that finds no valid backup and must delete nothing.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <vtxdb/CVTXDatabase.h>

#include "AdminTestSupport.h"
#include "FacadeServiceTest.h"
#include "LocalFiles.h"
#include "RecordingLogger.h"
#include "RepositorySideClient.h"
#include "TempDir.h"

namespace {

using Names = std::vector<std::string>;
using vtxtest::kMarker;
using vtxtest::kPrefix;
using vtxtest::kPropertiesFile;
using vtxtest::nulTerminated;
using vtxtest::StoredProperty;
namespace result = VTX_120::result;

// Builds a single-valued property for writeFolder. The third field is false here and true in
// list(), which is how a multi-valued property is marked.
StoredProperty text(const std::string& name, const std::string& value) { return {name, {value}, false}; }
StoredProperty list(const std::string& name, const Names& values) { return {name, values, true}; }

// Each test gets three things: a facade with a recording logger, a side client logged in as
// administrator that reads and writes the repository directly, and a temporary local directory for
// backups.
class BackupRestore : public vtxtest::FacadeServiceTest {
 protected:
  void SetUp() override {
    FacadeServiceTest::SetUp();
    database_ = databaseFacade();
    // The logger is attached before any facade call, so every line the facade writes during the
    // test is recorded.
    database_->setLoggingObject(logger_.reference());
    side_ = std::make_unique<vtxtest::RepositorySideClient>(server_->url());
    // A fatal failure here skips the test body, because nothing below works without the
    // administrator session.
    ASSERT_TRUE(side_->loginAsAdministrator());
    // Cleared so that lines() holds only what the test's own facade calls write.
    logger_.servant().clear();
  }

  const std::vector<vtxtest::LoggedLine>& lines() { return logger_.servant().lines(); }
  // Returns an empty string when nothing was logged, so a comparison fails cleanly instead of
  // calling back() on an empty vector.
  std::string lastLine() { return lines().empty() ? std::string() : lines().back().text; }

  // A directory holding only a properties file with these bytes.
  std::string craftedBackup(const std::string& name, const std::string& bytes) {
    // Used to feed restoreQUELTFolder bytes the facade never wrote. The directory holds the
    // properties file and nothing else.
    const std::string directory = local_.file(name);
    std::filesystem::create_directory(directory);
    vtxtest::writeFile(directory + "/" + kPropertiesFile, bytes);
    return directory;
  }

  std::unique_ptr<VTX_120::CVTXDatabase> database_;
  vtxtest::ActiveLogger logger_;
  std::unique_ptr<vtxtest::RepositorySideClient> side_;
  vtxtest::TempDir local_{"vtx-admin"};
};

TEST_F(BackupRestore, PropertiesFileHoldsTheSavedGroupsAndARestoreReplacesTheFolder) {
  const std::string path = "/Repository/queltdb/A";
  // writeFolder returns the path of the new folder, and the test checks it against the path it
  // uses later.
  ASSERT_EQ(side_->writeFolder("/Repository/queltdb", "A",
                               {text("m_szName", "A"), text("m_bVisible", "true"), text("m_iNrPorts", "3"),
                                text("colour", "red"), list("m_aszComponents", {"x", "y"})}),
            path);
  const std::string directory = local_.file("A");

  // The local directory does not exist yet; backupQUELTFolder creates it.
  ASSERT_EQ(database_->backupQUELTFolder(path.c_str(), directory.c_str()), result::kDone);
  // The expected file is the marker, then "3", the number of path components of
  // /Repository/queltdb/A, then name/value groups. A list's items follow its name one string each.
  // Only m_szName, m_iNrPorts and m_aszComponents are saved; m_bVisible and colour are left out.
  EXPECT_EQ(vtxtest::fileContent(directory + "/" + kPropertiesFile),
            nulTerminated({kMarker, "3", "m_szName", "A", "m_iNrPorts", "3", "m_aszComponents", "x", "y"}));
  // A backup logs exactly three LOG_QUELT lines, each ending in ".\n". The destination line puts a
  // newline and a space before the directory.
  ASSERT_EQ(lines().size(), 3u);
  for (const auto& line : lines()) EXPECT_EQ(line.type, QUELT::LOG_QUELT);
  EXPECT_EQ(lines()[0].text, kPrefix + std::string("Start downloading ") + path + ".\n");
  EXPECT_EQ(lines()[1].text, kPrefix + std::string("Destination folder:\n ") + directory + ".\n");
  EXPECT_EQ(lines()[2].text, kPrefix + std::string("Succesful download of ") + path + ".\n");

  // What stands at the path is replaced: its new child goes, the saved
  // properties come back, the unsaved ones do not.
  ASSERT_FALSE(side_->writeFolder(path, "stray").empty());
  // Cleared so that front() below is the restore's first line and not the backup's.
  logger_.servant().clear();
  ASSERT_EQ(database_->restoreQUELTFolder(path.c_str(), directory.c_str()), result::kDone);
  auto restored = side_->find(path);
  ASSERT_TRUE(restored);
  EXPECT_TRUE(restored->getChildNames().empty());
  // Only the saved properties come back, in the order the properties file lists them.
  EXPECT_EQ(restored->getPropertyNames(), (Names{"m_szName", "m_iNrPorts", "m_aszComponents"}));
  EXPECT_EQ(restored->getStringProperty("m_szName"), "A");
  EXPECT_EQ(restored->getIntProperty("m_iNrPorts"), 3);
  EXPECT_EQ(restored->getStringArrayProperty("m_aszComponents"), (Names{"x", "y"}));
  // Unlike the backup's lines, the restore's lines carry no trailing newline.
  EXPECT_EQ(lines().front().text, kPrefix + std::string("Start Restoring ") + path + ".");
  EXPECT_EQ(lastLine(), kPrefix + std::string("Successful restoring of ") + path + ".");
}

TEST_F(BackupRestore, RestoresOnlyToAPathOfTheSameDepth) {
  ASSERT_FALSE(side_->writeFolder("/Repository/queltdb", "A", {text("m_szName", "A")}).empty());
  const std::string directory = local_.file("A");
  ASSERT_EQ(database_->backupQUELTFolder("/Repository/queltdb/A", directory.c_str()), result::kDone);

  logger_.servant().clear();
  // /Repository/B has two path components, but the file records three. The restore fails with a
  // LOG_ALWAYS line and creates nothing.
  EXPECT_EQ(database_->restoreQUELTFolder("/Repository/B", directory.c_str()), result::kRestoreFailed);
  EXPECT_EQ(lines().back().type, QUELT::LOG_ALWAYS);
  EXPECT_EQ(lastLine(), kPrefix + std::string("Invalid folder format. File:\n") + directory + "/" + kPropertiesFile);
  EXPECT_FALSE(side_->exists("/Repository/B"));

  // A target with the same depth but another name takes the backup as a copy, and the folder it
  // came from stays in place.
  EXPECT_EQ(database_->restoreQUELTFolder("/Repository/queltdb/C", directory.c_str()), result::kDone);
  auto copy = side_->find("/Repository/queltdb/C");
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->getStringProperty("m_szName"), "A");
  EXPECT_TRUE(side_->exists("/Repository/queltdb/A"));
}

// Every case targets a folder that has a child and a property. The restore must reject the
// directory before it changes anything there.
TEST_F(BackupRestore, ADirectoryThatIsNoValidBackupDeletesNothing) {
  const std::string target = "/Repository/queltdb/Keep";
  ASSERT_FALSE(side_->writeFolder("/Repository/queltdb", "Keep", {text("m_szName", "Keep")}).empty());
  ASSERT_FALSE(side_->writeFolder(target, "inside").empty());

  const std::string missing = local_.file("no-properties");
  std::filesystem::create_directory(missing);
  vtxtest::writeFile(missing + "/data.txt", "not a backup");
  // An empty line field stands for the default message "Invalid folder format. File:" followed by
  // the properties file path.
  const struct {
    const char* label;
    std::string directory;
    std::string line;
  } cases[] = {
      {"no properties file", missing, "Invalid folder format: missing file:\n" + missing + "/" + kPropertiesFile},
      {"no directory at all", local_.file("absent"),
       "Invalid folder format: missing file:\n" + local_.file("absent") + "/" + kPropertiesFile},
      {"empty file", craftedBackup("empty", ""), ""},
      {"marker only", craftedBackup("marker-only", nulTerminated({kMarker})), ""},
      {"another marker", craftedBackup("other-marker", nulTerminated({"EF64F6C7", "3", "m_szName", "X"})), ""},
      {"another depth", craftedBackup("depth-2", nulTerminated({kMarker, "2", "m_szName", "X"})), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    logger_.servant().clear();
    EXPECT_EQ(database_->restoreQUELTFolder(target.c_str(), c.directory.c_str()), result::kRestoreFailed);
    const std::string line =
        c.line.empty() ? "Invalid folder format. File:\n" + c.directory + "/" + kPropertiesFile : c.line;
    EXPECT_EQ(lastLine(), kPrefix + line);
    EXPECT_EQ(lines().back().type, QUELT::LOG_ALWAYS);
    // The folder is checked after every case, so each failure is shown to leave the child and the
    // property untouched.
    auto kept = side_->find(target);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->getChildNames(), Names{"inside"});
    EXPECT_EQ(kept->getStringProperty("m_szName"), "Keep");
  }
}

// A local directory that already holds files is refused, even though the repository folder exists.
TEST_F(BackupRestore, LocalDirectoryHoldingFilesCannotTakeABackup) {
  ASSERT_FALSE(side_->writeFolder("/Repository/queltdb", "A").empty());
  const std::string directory = local_.file("occupied");
  std::filesystem::create_directory(directory);
  vtxtest::writeFile(directory + "/mine.txt", "keep me");

  EXPECT_EQ(database_->backupQUELTFolder("/Repository/queltdb/A", directory.c_str()), result::kLocalDirectoryNotCreated);
  EXPECT_EQ(lines().back().type, QUELT::LOG_ALWAYS);
  EXPECT_EQ(lastLine(), kPrefix + std::string("Error creating local folder:\n ") + directory +
                            ".\nPlease try to remove the folder manualy.\n");
  // The refused directory is left as it was: no properties file is added and the existing file
  // keeps its bytes.
  EXPECT_EQ(vtxtest::entryNames(directory), Names{"mine.txt"});
  EXPECT_EQ(vtxtest::fileContent(directory + "/mine.txt"), "keep me");

  // An empty directory is taken as it is.
  const std::string empty = local_.file("empty");
  std::filesystem::create_directory(empty);
  EXPECT_EQ(database_->backupQUELTFolder("/Repository/queltdb/A", empty.c_str()), result::kDone);
  // Folder A has no children, so the backup holds nothing but its properties file.
  EXPECT_EQ(vtxtest::entryNames(empty), Names{kPropertiesFile});
}

TEST_F(BackupRestore, MissingRepositoryFolderIsReported) {
  const std::string directory = local_.file("none");
  EXPECT_EQ(database_->backupQUELTFolder("/Repository/queltdb/none", directory.c_str()),
            result::kRepositoryFolderNotFound);
  EXPECT_EQ(lines().back().type, QUELT::LOG_ALWAYS);
  // This message carries no trailing period or newline.
  EXPECT_EQ(lastLine(), kPrefix + std::string("Error accessing /Repository/queltdb/none"));
}

// The backup directory's name ends in "_" plus the marker. Restoring to a path with the same
// suffix creates the folder under the bare name.
TEST_F(BackupRestore, SuffixedDirectoryRestoresToTheBareName) {
  ASSERT_FALSE(side_->writeFolder("/Repository/queltdb", "Cat", {text("m_szName", "cat")}).empty());
  const std::string suffix = std::string("_") + kMarker;
  const std::string directory = local_.file("Cat" + suffix);
  ASSERT_EQ(database_->backupQUELTFolder("/Repository/queltdb/Cat", directory.c_str()), result::kDone);
  // The original is deleted, so the restore has to create Cat rather than replace it.
  ASSERT_TRUE(side_->client().deleteObject("/Repository/queltdb/Cat"));

  const std::string suffixed = "/Repository/queltdb/Cat" + suffix;
  EXPECT_EQ(database_->restoreQUELTFolder(suffixed.c_str(), directory.c_str()), result::kDone);
  auto restored = side_->find("/Repository/queltdb/Cat");
  ASSERT_TRUE(restored);
  EXPECT_EQ(restored->getStringProperty("m_szName"), "cat");
  // No folder with the suffixed name is created.
  EXPECT_FALSE(side_->exists(suffixed));
}

// The cases show how restore groups the strings after the depth. A string starting with m_ opens a
// group; m_sz, m_asz and m_i groups become text, list and integer properties. A group with any
// other m_ name is dropped together with its values. Strings before the first name are ignored.
TEST_F(BackupRestore, PropertyGroupsAreReadBackByTheirNamePrefix) {
  struct Expected {
    std::string name;
    Names values;  // one item for texts
    bool list;
  };
  const struct {
    const char* label;
    std::vector<std::string> groups;
    std::vector<Expected> expected;  // in property order
  } cases[] = {
      {"empty text value", {"m_szEmpty", "", "m_szNext", "n"}, {{"m_szEmpty", {""}, false}, {"m_szNext", {"n"}, false}}},
      {"empty list item is lost", {"m_aszL", "a", "", "b"}, {{"m_aszL", {"a", "b"}, true}}},
      {"empty list", {"m_aszL", "m_szA", "a"}, {{"m_aszL", {}, true}, {"m_szA", {"a"}, false}}},
      {"text value that looks like a name", {"m_szV", "m_odd", "v2", "m_szW", "w"},
       {{"m_szV", {""}, false}, {"m_szW", {"w"}, false}}},
      {"list item that looks like a name", {"m_aszL", "a", "m_odd", "c"}, {{"m_aszL", {"a"}, true}}},
      {"integer without a value", {"m_iCount", "m_szNext", "n"}, {{"m_iCount", {"-1"}, false}, {"m_szNext", {"n"}, false}}},
      {"integer at the end without a value", {"m_iCount"}, {{"m_iCount", {"-1"}, false}}},
      {"negative integer", {"m_iOffset", "-7"}, {{"m_iOffset", {"-7"}, false}}},
      {"last text value wins", {"m_szA", "first", "second"}, {{"m_szA", {"second"}, false}}},
      {"values before the first name are ignored", {"stray", "m_szA", "a"}, {{"m_szA", {"a"}, false}}},
  };
  // Each case gets its own directory and folder name, so the backups and restores of different
  // cases do not collide.
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string name = "case" + std::to_string(index++);
    // The marker and depth 3 match the three components of /Repository/queltdb/caseN, so only the
    // groups decide the outcome.
    std::vector<std::string> strings = {kMarker, "3"};
    strings.insert(strings.end(), c.groups.begin(), c.groups.end());
    const std::string directory = craftedBackup(name, nulTerminated(strings));
    const std::string path = "/Repository/queltdb/" + name;
    ASSERT_EQ(database_->restoreQUELTFolder(path.c_str(), directory.c_str()), result::kDone);

    auto restored = side_->find(path);
    ASSERT_TRUE(restored);
    Names names;
    for (const Expected& e : c.expected) names.push_back(e.name);
    // The names must match in order, which also proves that dropped groups leave no property
    // behind.
    EXPECT_EQ(restored->getPropertyNames(), names);
    for (const Expected& e : c.expected) {
      if (e.list) {
        EXPECT_EQ(restored->getStringArrayProperty(e.name), e.values) << e.name;
      } else {
        // Text and integer cases hold one expected value. An integer read as a string gives "-1"
        // when its group has no value.
        EXPECT_EQ(restored->getStringProperty(e.name), e.values.front()) << e.name;
      }
    }
  }
}

TEST_F(BackupRestore, NullArgumentsAndAClosedFacadeGetTheFailureCodes) {
  // A null argument returns the same failure code the call gives for a missing folder or an
  // unusable directory.
  EXPECT_EQ(database_->backupQUELTFolder(nullptr, local_.file("x").c_str()), result::kRepositoryFolderNotFound);
  EXPECT_EQ(database_->backupQUELTFolder("/Repository", nullptr), result::kLocalDirectoryNotCreated);
  EXPECT_EQ(database_->restoreQUELTFolder(nullptr, local_.path().c_str()), result::kRestoreFailed);
  EXPECT_EQ(database_->restoreQUELTFolder("/Repository/x", nullptr), result::kRestoreFailed);
  // A default-constructed facade is never opened, and it returns the same failure codes as a null
  // argument.
  VTX_120::CVTXDatabase closed;
  EXPECT_EQ(closed.backupQUELTFolder("/Repository", local_.file("y").c_str()), result::kRepositoryFolderNotFound);
  EXPECT_EQ(closed.restoreQUELTFolder("/Repository/x", local_.path().c_str()), result::kRestoreFailed);
  // Neither failed backup created its local file or directory.
  EXPECT_FALSE(vtxtest::fileExists(local_.file("x")));
  EXPECT_FALSE(vtxtest::fileExists(local_.file("y")));
}

}  // namespace
