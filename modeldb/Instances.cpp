/*
 * Stores, fetches, tests and deletes instance folders under a solver's Instances folder, all
 * reached through paths built by layout and objects fetched by the context's client, each held in
 * an ObjectPtr. Which folder stands for a number is decided by lastFolderOf over a fresh listing,
 * so upload and download pick the same latest folder. Upload fills the new folder before removing
 * the old one. deleteAllFolderInstances walks a tree recursively, emptying each Instances and
 * Reports folder it meets.
 */
#include "modeldb/Instances.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include <vtxdb/VTXResultCodes.h>

#include "modeldb/Catalogue.h"
#include "modeldb/DatabaseContext.h"
#include "modeldb/DatabaseLayout.h"
#include "modeldb/FileTreeUpload.h"
#include "modeldb/FolderDownload.h"
#include "modeldb/InstanceNames.h"
#include "modeldb/LocalNames.h"
#include "modeldb/PropertyNames.h"
#include "repository/RepositoryClient.h"
#include "repository/RepositoryObject.h"

namespace VTX_120 {

namespace {

using ObjectPtr = std::unique_ptr<RepositoryObject>;

ObjectPtr find(DatabaseContext& context, const std::string& path) {
  return ObjectPtr(context.client->findObject(path));
}

// The child names of the instances folder, or nothing when it is missing.
std::optional<std::vector<std::string>> instanceFolders(DatabaseContext& context, const std::string& instancesPath) {
  ObjectPtr instances = find(context, instancesPath);
  if (!instances) return std::nullopt;
  return instances->getChildNames();
}

}  // namespace

int uploadInstance(DatabaseContext& context, LogSink& log, const std::string& modelPath,
                   const std::string& solverName, int& number, const std::string& localDirectory) {
  const std::string solverPath = layout::solverPath(modelPath, solverName);
  ObjectPtr parameter =
      find(context, layout::child(layout::child(solverPath, layout::kParametersFolder), layout::kFileSystemParameter));
  // A solver with no file-system parameter has nothing to upload, so this counts as success and
  // number stays as passed in.
  if (!parameter) return result::kDone;
  if (parameter->getStringProperty(prop::kType) != layout::kOptionType) return result::kFileSystemParameterNotOption;
  // Each option is a relative file path such as "data/mesh/grid.msh", later uploaded by
  // uploadFileTree.
  const std::vector<std::string> files = parameter->getStringArrayProperty(prop::kOptions);

  const std::string instancesPath = layout::child(solverPath, layout::kInstancesFolder);
  auto children = instanceFolders(context, instancesPath);
  if (!children) {
    context.client->createFolder(solverPath, layout::kInstancesFolder);
    // The folder is listed again rather than trusting createFolder, so a folder that still cannot
    // be found is reported as not created.
    children = instanceFolders(context, instancesPath);
    if (!children) return result::kInstanceFolderNotCreated;
  }

  const std::optional<std::string> oldFolder = lastFolderOf(*children, number);
  // A number asked for but not stored is replaced. For example, asking for 9 when the stored
  // numbers are {1, 2} gives 3, which is written back through the reference.
  if (!oldFolder) number = freeInstanceNumber(*children);

  // The name avoids only the names in the listing taken above; the seconds move forward past any
  // existing name.
  const std::string name = newInstanceFolderName(*children, number, instanceClockSeconds());
  const std::string created = context.client->newFolder(instancesPath, name)->create();
  if (created.empty()) return result::kInstanceFolderNotCreated;
  log.log(LogLevel::Quelt, "Uploading instance:\n" + created);

  const int code = uploadFileTree(*context.client, created, files, localDirectory);
  if (code != result::kDone) return code;
  // The old folder is deleted only after the new one is complete, so a failed upload keeps the
  // previous instance; the result of deleteObject is not looked at.
  if (oldFolder) context.client->deleteObject(layout::child(instancesPath, *oldFolder));
  return result::kDone;
}

int downloadInstance(DatabaseContext& context, LogSink& log, const std::string& modelPath,
                     const std::string& solverName, int& number, const std::string& localDirectory) {
  char numberLine[32];
  // The 32-byte buffer holds "Instance: " plus any int and the newline.
  std::snprintf(numberLine, sizeof numberLine, "Instance: %d\n", number);
  log.log(LogLevel::Quelt, "Downloading instance:\nSource: " + modelPath + "/" + solverName + "\n" + numberLine +
                               "Destination: " + localDirectory + "\n");

  const std::string solverPath = layout::solverPath(modelPath, solverName);
  if (!find(context, solverPath)) {
    number = -1;
    return result::kSolverMissing;
  }
  const std::string instancesPath = layout::child(solverPath, layout::kInstancesFolder);
  std::optional<std::string> folder;
  // A missing Instances folder is treated like a missing number: both fall through to the solver's
  // FileSystem folder below.
  if (const auto children = instanceFolders(context, instancesPath)) folder = lastFolderOf(*children, number);
  if (!folder) {
    number = -1;
    // The number is set to -1 before copying, so the caller can tell that the solver's stored
    // input files were copied rather than an instance.
    return downloadFolder(*context.client, log, layout::child(solverPath, layout::kFileSystemFolder), localDirectory);
  }
  return downloadFolder(*context.client, log, layout::child(instancesPath, *folder), localDirectory);
}

bool isInstanceUploaded(DatabaseContext& context, const std::string& modelPath, const std::string& solverName,
                        int number) {
  const auto children =
      instanceFolders(context, layout::child(layout::solverPath(modelPath, solverName), layout::kInstancesFolder));
  if (!children) return false;
  // Matching is by text prefix: 42 becomes "000000042", which "000000042-1700" starts with;
  // compare on a shorter name returns non-zero, so that name does not match.
  const std::string prefix = instanceNumberText(number);
  for (const std::string& name : *children) {
    if (name.compare(0, prefix.size(), prefix) == 0) return true;
  }
  return false;
}

bool deleteInstance(DatabaseContext& context, const std::string& category, const std::string& type,
                    const std::string& model, const std::string& solverName, int number) {
  const std::string instancesPath =
      layout::child(layout::solverPath(context.root, category, type, model, solverName), layout::kInstancesFolder);
  const auto children = instanceFolders(context, instancesPath);
  if (!children) return false;
  const std::optional<std::string> folder = lastFolderOf(*children, number);
  if (!folder) return false;
  return context.client->deleteObject(layout::child(instancesPath, *folder));
}

int deleteAllFolderInstances(DatabaseContext& context, LogSink& log, const std::string& path) {
  // Without a logger nothing is deleted and success is reported.
  if (!log.attached()) return result::kDone;
  ObjectPtr folder = find(context, path);
  if (!folder) return result::kRepositoryFolderNotFound;

  Catalogue catalogue(context);
  for (const std::string& name : folder->getChildNames()) {
    // A name such as ".." would lead back up the tree, and round again.
    if (!isSafeLocalName(name)) continue;
    const std::string childPath = layout::child(path, name);
    if (name == layout::kInstancesFolder || name == layout::kReportsFolder) {
      catalogue.deleteItem(childPath, log);
      // The folder is made again, empty, at once, so the find below meets the new folder, and
      // recursing into it lists no children.
      context.client->createFolder(path, name);
    }
    ObjectPtr child = find(context, childPath);
    // This also ends the walk when a folder that was just recreated cannot be found.
    if (!child) return result::kRepositoryFolderNotFound;
    if (child->isFolder()) {
      const int code = deleteAllFolderInstances(context, log, childPath);
      if (code != result::kDone) return code;
    }
  }
  return result::kDone;
}

}  // namespace VTX_120
