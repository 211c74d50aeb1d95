/*
 * Builds the snapshot top-down: lists the root, then each category's types, then each type's
 * models, and readModel fills a model's description, its deep name lists and its solvers with
 * their instances. Every folder object comes from findObject and is owned by a unique_ptr that
 * frees it when done. Categories and types are appended before their children are read, so empty
 * ones still appear; a model is appended only when its own folder opens.
 */
#include "browse/SnapshotTaking.h"

#include <memory>
#include <string>
#include <vector>

#include "modeldb/DatabaseLayout.h"
#include "modeldb/PropertyNames.h"
#include "repository/RepositoryClient.h"
#include "repository/RepositoryObject.h"

namespace VTX_120 {

namespace {

std::vector<std::string> listFolder(RepositoryClient& client, const std::string& path) {
  std::unique_ptr<RepositoryObject> folder(client.findObject(path));
  // A null object from findObject lists as empty, so a missing folder is not an error.
  return folder ? folder->getChildNames() : std::vector<std::string>();
}

// Nothing when the model folder cannot be read.
bool readModel(RepositoryClient& client, const std::string& path, bool deep, SnapshotModel& model) {
  std::unique_ptr<RepositoryObject> folder(client.findObject(path));
  if (!folder) return false;
  // The description is read in both modes; only the three name lists wait for deep.
  model.description = folder->getStringProperty(prop::kDescription);
  if (deep) {
    model.speciesNames = folder->getStringArrayProperty(prop::kComponents);
    model.parameterNames = listFolder(client, layout::child(path, layout::kParametersFolder));
    model.portNames = listFolder(client, layout::child(path, layout::kPortsFolder));
  }
  // Frees the model folder before the solver folders are opened, so it is not held through the
  // loop.
  folder.reset();

  const std::string solversPath = layout::child(path, layout::kSolversFolder);
  // Iterates a temporary vector that lives for the whole loop, so moving its names out is allowed.
  for (std::string& solverName : listFolder(client, solversPath)) {
    SnapshotSolver solver;
    solver.instanceNames =
        listFolder(client, layout::child(layout::child(solversPath, solverName), layout::kInstancesFolder));
    // The name is moved only after it was used to build the instances path.
    solver.name = std::move(solverName);
    model.solvers.push_back(std::move(solver));
  }
  return true;
}

}  // namespace

void takeSnapshot(DatabaseContext& context, LogSink& log, bool deep, CatalogueSnapshot& snapshot) {
  log.log(LogLevel::Always, "Taking Model Database snapshot...");
  // Earlier content is discarded first, so a throw from the log leaves only what this call read.
  snapshot.clear();
  // context.client is dereferenced without a check.
  RepositoryClient& client = *context.client;
  for (std::string& categoryName : listFolder(client, context.root)) {
    // The reference from emplace_back is used only within this iteration, before the next append
    // can move the vector.
    SnapshotCategory& category = snapshot.emplace_back();
    category.name = std::move(categoryName);
    const std::string categoryPath = layout::categoryPath(context.root, category.name);
    for (std::string& typeName : listFolder(client, categoryPath)) {
      SnapshotType& type = category.types.emplace_back();
      type.name = std::move(typeName);
      const std::string typePath = layout::child(categoryPath, type.name);
      for (std::string& modelName : listFolder(client, typePath)) {
        // The model is built aside and appended only if readModel succeeds.
        SnapshotModel model;
        model.name = std::move(modelName);
        if (readModel(client, layout::child(typePath, model.name), deep, model)) type.models.push_back(std::move(model));
      }
    }
  }
  log.log(LogLevel::Always, "Done");
}

}  // namespace VTX_120
