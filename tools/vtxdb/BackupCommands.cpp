// vtxdb backup PATH DIR and vtxdb restore DIR PATH: a repository folder with
// everything below it to a local directory and back.
#include <filesystem>

#include "CatalogueAddress.h"
#include "Command.h"
#include "Confirmation.h"
#include "Failure.h"
#include "InputFiles.h"
#include "NameLists.h"
#include "RecordJson.h"
#include "ResultText.h"

namespace vtx::cli {

namespace {

// The file a backup keeps each folder's properties in; not a stored file.
constexpr char kPropertiesFilePrefix[] = "QUELT_BackedUp_Properties_";

// The path goes through RepositoryPath, so a catalogue address lands below the root.
// finishProgress runs before CheckResult, so the progress display is closed whatever the facade
// answered.
void Backup(Invocation& call) {
  const std::string path = RepositoryPath(call.argument(0));
  const std::string directory = call.argument(1);
  VTX_120::CVTXDatabase& database = call.database();
  call.console().startProgress("backing up " + path + " (folders)", 0, "Succesful download of");
  const int saved = database.backupQUELTFolder(path.c_str(), directory.c_str());
  call.console().finishProgress();
  CheckResult(saved, "backup of " + path + " into " + directory);
  call.console().note("backed up " + path + " into " + directory);
}

// Whether something is stored at path, as far as the facade can tell: the
// catalogue levels can be asked; for anything else the answer is yes.
bool MayExist(VTX_120::CVTXDatabase& database, const std::string& path) {
  // The prefix test includes the slash, so the root itself and any path outside it count as
  // present.
  const std::string root = std::string(kDatabaseRoot) + "/";
  if (path.rfind(root, 0) != 0) return true;
  std::vector<std::string> names;
  const std::string relative = path.substr(root.size());
  size_t start = 0;
  // Splits the part below the root at each slash; "A/B/C" gives A, B and C.
  for (size_t slash; (slash = relative.find('/', start)) != std::string::npos; start = slash + 1) {
    names.push_back(relative.substr(start, slash - start));
  }
  names.push_back(relative.substr(start));
  switch (names.size()) {
    case 1:
      return database.checkCategory(names[0].c_str());
    case 2:
      // Type first, then category, as the facade takes them.
      return database.checkType(names[1].c_str(), names[0].c_str());
    case 3: {
      // A model exists when the download gives a non-null record; four names or more are taken as
      // present.
      ModelRecord model(database.downloadModel(names[0].c_str(), names[1].c_str(), names[2].c_str()));
      return model != nullptr;
    }
    default:
      return true;
  }
}

// Arguments come in the order DIR PATH, the reverse of backup. The directory is checked before the
// database is used. Confirmation is asked only when something may already be stored at the path.
void Restore(Invocation& call) {
  const std::string directory = call.argument(0);
  const std::string path = RepositoryPath(call.argument(1));
  std::error_code error;
  if (!std::filesystem::is_directory(directory, error)) FailUsage(directory + " is not a directory");
  VTX_120::CVTXDatabase& database = call.database();
  if (MayExist(database, path)) {
    Confirm("replace " + path + " and everything below it by the backup in " + directory, call.flag("--yes"));
  }
  long files = 0;
  // Counts only the stored files, not the per-folder properties files of the backup, as the total
  // for the progress display.
  for (const std::string& file : FilesBelow(directory)) {
    if (std::filesystem::path(file).filename().string().rfind(kPropertiesFilePrefix, 0) != 0) ++files;
  }
  call.console().startProgress("restoring " + path + " (files)", files, "Uploading File:");
  const int restored = database.restoreQUELTFolder(path.c_str(), directory.c_str());
  call.console().finishProgress();
  CheckResult(restored, "restore of " + directory + " into " + path);
  call.console().note("restored " + path + " from " + directory);
}

}  // namespace

// Both commands take exactly two arguments; only restore carries the --yes option, because only it
// goes through Confirm.
void AddBackupCommands(std::vector<Command>& commands) {
  commands.push_back({"backup", "", "PATH DIR", 2, 2,
                      "Copy a repository folder (or catalogue address) with everything below it into DIR, "
                      "which must be absent or empty.",
                      {}, Access::User, Backup});
  commands.push_back({"restore", "", "DIR PATH", 2, 2,
                      "Replace the folder at PATH by the backup in DIR (made of a folder at the same depth).",
                      {YesOption()}, Access::User, Restore});
}

}  // namespace vtx::cli
