#include "modeldb/ModelDownload.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <vtxdb/VTXObjects.h>

#include "modeldb/DatabaseContext.h"
#include "modeldb/DatabaseLayout.h"
#include "modeldb/PropertyNames.h"
#include "modeldb/RecordReading.h"
#include "modeldb/SolverExport.h"
#include "repository/RepositoryClient.h"
#include "repository/RepositoryObject.h"

namespace VTX_120 {

namespace {

struct ReleaseModel {
  void operator()(CVTXModel* model) const { CVTXModel::releaseObject(model); }
};
struct ReleaseModelArray {
  void operator()(CVTXModel* models) const { CVTXModel::releaseArray(models); }
};

// The stored count is what the record reports, but an upload that stopped
// part-way stores a count larger than the folders it wrote: the record must
// never be told of more elements than its array holds.
int reconciledCount(long stored, int filled) {
  return static_cast<int>(std::clamp<long>(stored, 0, filled));
}

// A solver without a stored component order takes the model's components.
void defaultSortedComponents(CVTXModel& solver, const CVTXModel& model) {
  if (solver.getNrSortedModelComponents() != 0) return;
  solver.setNrSortedModelComponents(model.getNrComponents());
  for (int j = 0; j < model.getNrComponents(); ++j) solver.setSortedModelComponent(j, model.getComponent(j));
}

}  // namespace

CVTXModel* downloadModel(DatabaseContext& context, const std::string& category, const std::string& type,
                         const std::string& model) {
  const std::string path = layout::modelPath(context.root, category, type, model);
  std::unique_ptr<RepositoryObject> folder(context.client->findObject(path));
  if (!folder) return nullptr;

  std::unique_ptr<CVTXModel, ReleaseModel> record(CVTXModel::newObject());
  record->setName(folder->getStringProperty(prop::kName).c_str());
  record->setDescription(folder->getStringProperty(prop::kDescription).c_str());
  const long storedPorts = folder->getIntProperty(prop::kNrPorts);
  const long storedParameters = folder->getIntProperty(prop::kNrParameters);
  const std::vector<std::string> components = folder->getStringArrayProperty(prop::kComponents);
  record->setNrComponents(static_cast<int>(components.size()));
  for (size_t i = 0; i < components.size(); ++i) record->setComponent(static_cast<int>(i), components[i].c_str());
  folder.reset();

  if (auto parameters = readChildRecords<CVTXParameter>(
          *context.client, layout::child(path, layout::kParametersFolder), readParameter)) {
    record->setParameters(reconciledCount(storedParameters, parameters->filled), parameters->array);
  }
  if (auto ports = readChildRecords<CVTXPort>(*context.client, layout::child(path, layout::kPortsFolder), readPort)) {
    record->setPorts(reconciledCount(storedPorts, ports->filled), ports->array);
  }

  std::unique_ptr<RepositoryObject> solversFolder(
      context.client->findObject(layout::child(path, layout::kSolversFolder)));
  if (solversFolder) {
    const std::vector<std::string> names = solversFolder->getChildNames();
    solversFolder.reset();
    std::unique_ptr<CVTXModel, ReleaseModelArray> solvers(CVTXModel::newArray(static_cast<int>(names.size())));
    int filled = 0;
    for (const std::string& name : names) {
      // A solver removed since the listing is left out rather than handed
      // over as an empty record.
      if (!exportSolver(context, solvers.get()[filled], category, type, model, name)) continue;
      defaultSortedComponents(solvers.get()[filled], *record);
      ++filled;
    }
    record->setSolvers(filled, solvers.release());
  }
  return record.release();
}

}  // namespace VTX_120
