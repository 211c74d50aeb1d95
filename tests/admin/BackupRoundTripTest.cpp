// A whole model, with a solver whose file system holds nested folders and
// files (binary and empty ones included), backed up, deleted and restored:
// the same tree, the same properties in the same order, the same bytes.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <vtxdb/CVTXDatabase.h>

#include "AdminTestSupport.h"
#include "FacadeServiceTest.h"
#include "RecordingLogger.h"
#include "RepositorySideClient.h"
#include "SampleModel.h"
#include "TempDir.h"

namespace {

using Names = std::vector<std::string>;
using vtxtest::StoredProperty;
namespace result = VTX_120::result;

// A snapshot of one repository object that a test can compare before and after a backup and
// restore.
struct StoredNode {
  bool folder = false;
  Names propertyNames;
  std::vector<Names> values;  // each property read as a list
  std::string content;        // files only

  // Used with EXPECT_TRUE because the test compares whole nodes, field by field.
  bool operator==(const StoredNode& other) const {
    return folder == other.folder && propertyNames == other.propertyNames && values == other.values &&
           content == other.content;
  }
};

// Every object below root (root included) by its path relative to root.
// Children are compared as a set: a restore recreates them in name order.
void readTree(VTX_120::RepositoryClient& client, const std::string& root, const std::string& relative,
              std::map<std::string, StoredNode>& tree) {
  // An ASSERT inside this void helper ends only the current call of readTree, but the failure is
  // still recorded against the test.
  std::unique_ptr<VTX_120::RepositoryObject> object(client.findObject(root + relative));
  ASSERT_TRUE(object) << root + relative;
  StoredNode node;
  node.folder = object->isFolder();
  node.propertyNames = object->getPropertyNames();
  // Every property goes through the same array getter, so text, integer and list properties
  // compare alike.
  for (const std::string& name : node.propertyNames) node.values.push_back(object->getStringArrayProperty(name));
  if (!node.folder) {
    char* buffer = nullptr;
    long size = 0;
    // A non-empty result counts as a successful download.
    ASSERT_FALSE(client.downloadFileToMemory(root + relative, buffer, size).empty()) << root + relative;
    // assign with an explicit length keeps embedded NUL bytes. The buffer filled by the download
    // is released with delete[] right after.
    node.content.assign(buffer, static_cast<size_t>(size));
    delete[] buffer;
  }
  // The root is stored under "." because its relative path is empty.
  tree[relative.empty() ? "." : relative] = node;
  // The tree is walked depth first. Each child's key is its parent's key plus "/" and the child's
  // name.
  for (const std::string& child : object->getChildNames()) readTree(client, root, relative + "/" + child, tree);
}

class BackupRoundTrip : public vtxtest::FacadeServiceTest {};

TEST_F(BackupRoundTrip, AModelWithItsSolverFilesComesBackAsItWas) {
  auto database = databaseFacade();
  vtxtest::ActiveLogger logger;
  database->setLoggingObject(logger.reference());
  auto model = vtxtest::sampleModel();
  // Uploading the model creates the category Separators, the model Flash and the object flash-drum
  // under /Repository/queltdb.
  ASSERT_EQ(database->uploadModel("Separators", "Flash", model.get()), result::kDone);

  vtxtest::RepositorySideClient side(server_->url());
  ASSERT_TRUE(side.loginAsAdministrator());
  const std::string solver = "/Repository/queltdb/Separators/Flash/flash-drum/Solvers/cfd";
  // The solver folder mixes an empty text, two lists and an integer, so each kind of property must
  // survive the round trip.
  ASSERT_EQ(side.writeFolder("/Repository/queltdb/Separators/Flash/flash-drum/Solvers", "cfd",
                             {{"m_szName", {"cfd"}, false},
                              {"m_szCommand", {"run.sh --fast"}, false},
                              {"m_szDescription", {""}, false},
                              {"m_aszComponents", {"water", "methanol"}, true},
                              {"m_iNrPCASurfaces", {"1"}, false},
                              {"m_aszPCASurfaceNames", {"outlet"}, true}}),
            solver);
  // Built with an explicit length of 9 so the leading and embedded NUL bytes are kept. The \r\n
  // pair checks that line ends are not rewritten.
  const std::string binary("\x00\x01\xff\r\n\x00tail", 9);
  // Each path is relative to the solver folder. Two levels of nesting and an empty file are
  // included.
  const std::string files[][2] = {
      {"/FileSystem/case.cfg", "iterations = 200\r\n"},
      {"/FileSystem/mesh/grid.bin", binary},
      {"/FileSystem/mesh/empty.dat", ""},
      {"/FileSystem/mesh/deeper/notes.txt", "deep"},
  };
  for (const auto& file : files) {
    ASSERT_FALSE(side.client()
                     .uploadFileData(solver + file[0], file[1].data(), static_cast<long>(file[1].size()))
                     .empty())
        << file[0];
  }
  const std::string category = "/Repository/queltdb/Separators";
  std::map<std::string, StoredNode> before;
  readTree(side.client(), category, "", before);
  // The upload is checked first, so a later mismatch can only come from the backup or the restore.
  ASSERT_EQ(before.at("/Flash/flash-drum/Solvers/cfd/FileSystem/mesh/grid.bin").content, binary);

  vtxtest::TempDir local("vtx-roundtrip");
  const std::string directory = local.file("Separators");
  ASSERT_EQ(database->backupQUELTFolder(category.c_str(), directory.c_str()), result::kDone);
  EXPECT_EQ(vtxtest::fileContent(directory + "/Flash/flash-drum/Solvers/cfd/FileSystem/mesh/grid.bin"), binary);
  // Each local directory holds its own properties file beside its children. The names are sorted
  // by entryNames.
  EXPECT_EQ(vtxtest::entryNames(directory + "/Flash/flash-drum/Solvers/cfd/FileSystem/mesh"),
            (Names{vtxtest::kPropertiesFile, "deeper", "empty.dat", "grid.bin"}));

  // The whole category is deleted, so the restore rebuilds every object from the local directory
  // alone.
  ASSERT_TRUE(side.client().deleteObject(category));
  ASSERT_FALSE(side.exists(category));
  ASSERT_EQ(database->restoreQUELTFolder(category.c_str(), directory.c_str()), result::kDone);

  std::map<std::string, StoredNode> after;
  readTree(side.client(), category, "", after);
  // Equal sizes plus a match for every key of before mean both trees hold the same paths.
  EXPECT_EQ(after.size(), before.size());
  for (const auto& [path, node] : before) {
    SCOPED_TRACE(path);
    auto found = after.find(path);
    ASSERT_NE(found, after.end());
    EXPECT_TRUE(found->second == node);
  }

  // The model reads back through the facade as it was uploaded.
  vtxtest::ModelRecord downloaded(database->downloadModel("Separators", "Flash", "flash-drum"));
  ASSERT_TRUE(downloaded);
  EXPECT_EQ(downloaded->getNrParameters(), model->getNrParameters());
  EXPECT_EQ(std::string(downloaded->getDescription()), model->getDescription());
}

}  // namespace
