#include "BackupDemo.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ModelTree.h"

namespace vtx {

namespace {

bool Show(bool ok, const std::string& what) {
  std::printf("%s  %s\n", ok ? "ok  " : "FAIL", what.c_str());
  return ok;
}

struct ReleaseModel {
  void operator()(CVTXModel* model) const { CVTXModel::releaseObject(model); }
};
using ModelRecord = std::unique_ptr<CVTXModel, ReleaseModel>;

// Removes the scratch directory with the backup in it when the demo ends.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vtx-backup-demo-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void PrintLocalTree(const std::string& root) {
  std::error_code error;
  std::vector<std::string> entries;
  for (std::filesystem::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
    entries.push_back(std::filesystem::relative(it->path(), root).string() + (it->is_directory() ? "/" : ""));
  std::sort(entries.begin(), entries.end());
  for (const std::string& entry : entries) std::printf("      %s\n", entry.c_str());
}

}  // namespace

bool RunBackupDemo(VTX_120::CVTXDatabase& database, const char* category, const char* type, const char* model) {
  const std::string path = std::string("/Repository/queltdb/") + category + "/" + type + "/" + model;
  ModelRecord original(database.downloadModel(category, type, model));
  if (!Show(original != nullptr, "read the stored model before the backup")) return false;

  ScratchDirectory scratch;
  if (!Show(!scratch.path().empty(), "make a scratch directory")) return false;
  const std::string local = scratch.path() + "/" + model;
  const int backedUp = database.backupQUELTFolder(path.c_str(), local.c_str());
  if (!Show(backedUp == VTX_120::result::kDone,
            "back up " + path + " into " + local + " (result " + std::to_string(backedUp) + ")")) {
    return false;
  }
  PrintLocalTree(local);

  if (!Show(database.deleteItem(path.c_str()), "delete the model from the database")) return false;
  ModelRecord gone(database.downloadModel(category, type, model));
  if (!Show(gone == nullptr, "the model is no longer stored")) return false;

  const int restored = database.restoreQUELTFolder(path.c_str(), local.c_str());
  if (!Show(restored == VTX_120::result::kDone, "restore it from the backup (result " + std::to_string(restored) + ")")) {
    return false;
  }
  ModelRecord back(database.downloadModel(category, type, model));
  if (!Show(back != nullptr, "the model is stored again")) return false;
  const std::vector<std::string> differences = CompareModels(*original, *back);
  for (const std::string& difference : differences) std::printf("      %s\n", difference.c_str());
  return Show(differences.empty(), "the restored model matches the one backed up");
}

}  // namespace vtx
