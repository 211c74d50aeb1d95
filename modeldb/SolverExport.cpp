/*
 * Fills a solver record from its stored folder. It sets the three texts and the two component
 * lists, adds the surface names, then reads the Parameters and Ports children through
 * readChildRecords. The parameter and port arrays are handed to the record with the count that was
 * actually filled. Nothing is read when the solver folder is absent.
 */
#include "modeldb/SolverExport.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <vtxdb/VTXObjects.h>

#include "modeldb/DatabaseContext.h"
#include "modeldb/DatabaseLayout.h"
#include "modeldb/PropertyNames.h"
#include "modeldb/RecordReading.h"
#include "repository/RepositoryClient.h"
#include "repository/RepositoryObject.h"

namespace VTX_120 {

bool exportSolver(DatabaseContext& context, CVTXModel& solver, const std::string& category,
                  const std::string& type, const std::string& model, const std::string& solverName) {
  const std::string path = layout::solverPath(context.root, category, type, model, solverName);
  std::unique_ptr<RepositoryObject> folder(context.client->findObject(path));
  if (!folder) return false;

  solver.setName(folder->getStringProperty(prop::kName).c_str());
  solver.setDescription(folder->getStringProperty(prop::kDescription).c_str());
  solver.setCommand(folder->getStringProperty(prop::kCommand).c_str());

  const std::vector<std::string> components = folder->getStringArrayProperty(prop::kComponents);
  // The count is set from the stored list before the items, so an empty stored list sets the count
  // to 0.
  solver.setNrComponents(static_cast<int>(components.size()));
  for (size_t i = 0; i < components.size(); ++i) solver.setComponent(static_cast<int>(i), components[i].c_str());

  const std::vector<std::string> sorted = folder->getStringArrayProperty(prop::kSortedModelComponents);
  solver.setNrSortedModelComponents(static_cast<int>(sorted.size()));
  for (size_t i = 0; i < sorted.size(); ++i) solver.setSortedModelComponent(static_cast<int>(i), sorted[i].c_str());

  // A stored count of 0 or below adds no surfaces, whatever names are stored.
  const long surfaceCount = folder->getIntProperty(prop::kNrPcaSurfaces);
  if (surfaceCount > 0) {
    // A count larger than the stored list adds only the names that exist.
    const std::vector<std::string> names = folder->getStringArrayProperty(prop::kPcaSurfaceNames);
    // A count of 5 with 3 stored names adds 3, and a count of 2 with 3 names adds the first 2.
    const size_t n = std::min(names.size(), static_cast<size_t>(surfaceCount));
    for (size_t i = 0; i < n; ++i) solver.addSurface(names[i].c_str());
  }

  // A missing Parameters folder leaves the record's parameters as they were; otherwise the record
  // gets the array with filled as its count, which can be below the array's length.
  if (auto parameters = readChildRecords<CVTXParameter>(*context.client, layout::child(path, layout::kParametersFolder),
                                                         readParameter)) {
    solver.setParameters(parameters->filled, parameters->array);
  }
  if (auto ports = readChildRecords<CVTXPort>(*context.client, layout::child(path, layout::kPortsFolder), readPort)) {
    solver.setPorts(ports->filled, ports->array);
  }
  // The answer is true once the solver folder is found, however many parameters or ports were
  // read.
  return true;
}

}  // namespace VTX_120
