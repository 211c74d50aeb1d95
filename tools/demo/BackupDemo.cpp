/*
 * Takes one stored model through a backup round trip: it reads the model, backs up its repository
 * folder into a scratch directory, deletes it, confirms it is gone, restores it and compares the
 * restored record with the first read. The first failing Step returns false, so each later step
 * runs only on the state the earlier steps left.
 */
#include "BackupDemo.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "DemoSupport.h"
#include "ModelTree.h"
#include "TempDir.h"

namespace vtx {

bool RunBackupDemo(VTX_120::CVTXDatabase& database, const char* category, const char* type, const char* model) {
  // Backup, deletion and restore all address the model by this path. For example, Separators,
  // Flash and flash-drum give /Repository/queltdb/Separators/Flash/flash-drum.
  const std::string path = std::string("/Repository/queltdb/") + category + "/" + type + "/" + model;
  ModelRecord original(database.downloadModel(category, type, model));
  if (!Step(original != nullptr, "read the stored model before the backup")) return false;

  TempDir scratch("vtx-backup-demo");
  const std::string local = scratch.path() + "/" + model;
  const int backedUp = database.backupQUELTFolder(path.c_str(), local.c_str());
  if (!Step(backedUp == VTX_120::result::kDone,
            "back up " + path + " into " + local + " (result " + std::to_string(backedUp) + ")")) {
    return false;
  }
  PrintLocalTree(local, "      ");

  if (!Step(database.deleteItem(path.c_str()), "delete the model from the database")) return false;
  ModelRecord gone(database.downloadModel(category, type, model));
  if (!Step(gone == nullptr, "the model is no longer stored")) return false;

  const int restored = database.restoreQUELTFolder(path.c_str(), local.c_str());
  if (!Step(restored == VTX_120::result::kDone, "restore it from the backup (result " + std::to_string(restored) + ")")) {
    return false;
  }
  ModelRecord back(database.downloadModel(category, type, model));
  if (!Step(back != nullptr, "the model is stored again")) return false;
  // The record read before the deletion is the reference for the restored one.
  const std::vector<std::string> differences = CompareModels(*original, *back);
  for (const std::string& difference : differences) std::printf("      %s\n", difference.c_str());
  return Step(differences.empty(), "the restored model matches the one backed up");
}

}  // namespace vtx
