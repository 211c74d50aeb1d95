/*
 * Checks, by existence only, that a model record's folders are in the database. It looks first at
 * the model folder, then at its listed parameter and port folders, then at each solver's folder
 * with that solver's own parameters and ports. firstMissing serves all four lists by building
 * parent/group/name for each entry and asking the catalogue. The first gap ends the check with one
 * log line.
 */
#include "modeldb/ModelCompatibility.h"

#include <vtxdb/VTXObjects.h>

#include "modeldb/Catalogue.h"
#include "modeldb/DatabaseContext.h"
#include "modeldb/DatabaseLayout.h"

namespace VTX_120 {

namespace {

// The first of the record's entries whose folder below parent/group is
// missing, or null when all are there.
template <typename Entry>
const Entry* firstMissing(const Catalogue& catalogue, const std::string& parent, const char* group,
                          const Entry* entries, int count) {
  const std::string folder = layout::child(parent, group);
  for (int i = 0; i < count; ++i) {
    // Stops at the first absent entry; with a count of 0 or below the loop does not run and
    // nothing is missing.
    if (!catalogue.exists(layout::child(folder, entries[i].getName()))) return &entries[i];
  }
  return nullptr;
}

}  // namespace

bool checkModelCompatibility(DatabaseContext& context, LogSink& log, const std::string& category,
                             const std::string& type, const std::string& model, const CVTXModel& record) {
  const Catalogue catalogue(context);
  const std::string modelPath = layout::modelPath(context.root, category, type, model);
  if (!catalogue.exists(modelPath)) {
    log.log(LogLevel::Always, "Model does not exist in the database.");
    return false;
  }
  // Only whether a pointer comes back matters; the entry it points to is not used.
  if (firstMissing(catalogue, modelPath, layout::kParametersFolder, record.getParameters(),
                   record.getNrParameters())) {
    log.log(LogLevel::Always, "Model parameter does not exist in the database.");
    return false;
  }
  if (firstMissing(catalogue, modelPath, layout::kPortsFolder, record.getPorts(), record.getNrPorts())) {
    log.log(LogLevel::Always, "Model port does not exist in the database.");
    return false;
  }

  const CVTXModel* solvers = record.getSolvers();
  const int solverCount = record.getNrSolvers();
  for (int i = 0; i < solverCount; ++i) {
    const CVTXModel& solver = solvers[i];
    // Each solver path is built from the database root, the given names and the solver record's
    // own name, and the solvers are checked in record order.
    const std::string solverPath = layout::solverPath(context.root, category, type, model, solver.getName());
    if (!catalogue.exists(solverPath)) {
      log.log(LogLevel::Always, "Solver does not exist in the database.");
      return false;
    }
    if (firstMissing(catalogue, solverPath, layout::kParametersFolder, solver.getParameters(),
                     solver.getNrParameters())) {
      log.log(LogLevel::Always, "Solver parameter does not exist in the database.");
      return false;
    }
    if (firstMissing(catalogue, solverPath, layout::kPortsFolder, solver.getPorts(), solver.getNrPorts())) {
      log.log(LogLevel::Always, "solver port does not exist in the database.");
      return false;
    }
  }
  // Reached only when every listed folder exists; the solver count alone then decides.
  return solverCount > 0;
}

}  // namespace VTX_120
