/*
 * Stores a solver record below its model. writeSolver makes the solver folder under the model's
 * Solvers folder, then adds its Ports, Parameters and FileSystem folders and uploads its grid
 * data. Each add step rebuilds the solver path from the record's name and creates its subfolder
 * without a lookup, so it depends on the solver folder having been made first. Only a failed
 * solver folder ends the run early; otherwise the result is the file-system step's code.
 */
#include "modeldb/SolverImport.h"

#include <vector>

#include <vtxdb/VTXObjects.h>
#include <vtxdb/VTXResultCodes.h>

#include "modeldb/DatabaseContext.h"
#include "modeldb/DatabaseLayout.h"
#include "modeldb/FileTreeUpload.h"
#include "modeldb/PropertyNames.h"
#include "modeldb/RecordWriting.h"
#include "repository/RepositoryClient.h"
#include "repository/RepositoryObject.h"

namespace VTX_120 {

namespace {

std::string writeSolverFolder(RepositoryClient& client, const std::string& parent, const CVTXModel& solver) {
  // The folder is named by the solver's name, which the later steps use to rebuild its path.
  auto folder = client.newFolder(parent, solver.getName());
  for (const char* name :
       {prop::kName, prop::kDescription, prop::kCommand, prop::kComponents, prop::kSortedModelComponents}) {
    folder->declareUserProperty(name);
  }
  folder->setStringProperty(prop::kName, solver.getName());
  folder->setStringProperty(prop::kDescription, solver.getDescription());
  folder->setStringProperty(prop::kCommand, solver.getCommand());
  folder->setStringArrayProperty(prop::kComponents, componentsOf(solver));
  folder->setStringArrayProperty(prop::kSortedModelComponents, sortedModelComponentsOf(solver));
  // The surface properties are declared and stored only when the solver has surfaces, so a solver
  // folder without surfaces carries neither of them.
  if (solver.getNrSurfaces() != 0) {
    folder->declareUserProperty(prop::kNrPcaSurfaces);
    folder->declareUserProperty(prop::kPcaSurfaceNames);
    folder->setIntProperty(prop::kNrPcaSurfaces, solver.getNrSurfaces());
    folder->setStringArrayProperty(prop::kPcaSurfaceNames, surfaceNamesOf(solver));
  }
  return folder->create();
}

// Unlike a model parameter, a solver parameter keeps its restriction text,
// and its six common properties come in another order.
std::string writeSolverParameter(RepositoryClient& client, const std::string& parent,
                                 const CVTXParameter& parameter) {
  auto folder = client.newFolder(parent, parameter.getName());
  for (const char* name :
       {prop::kName, prop::kDescription, prop::kType, prop::kDefaultValue, prop::kMode, prop::kDimensionality}) {
    folder->declareUserProperty(name);
  }
  folder->setStringProperty(prop::kName, parameter.getName());
  folder->setStringProperty(prop::kDescription, parameter.getDescription());
  folder->setStringProperty(prop::kType, parameter.getType());
  folder->setStringProperty(prop::kDefaultValue, parameter.getDefaultValue());
  folder->setStringProperty(prop::kMode, parameter.getMode());
  folder->setStringProperty(prop::kDimensionality, parameter.getDimensionality());

  // The type is taken as a std::string so the comparisons below compare text.
  const std::string valueType = parameter.getType();
  if (valueType == layout::kOptionType) {
    const int optionCount = parameter.getNrOptions();
    folder->declareUserProperty(prop::kNrOptions);
    // The option count is stored even when it is 0; the options and the restriction text are
    // stored only when there is at least one option.
    folder->setIntProperty(prop::kNrOptions, optionCount);
    if (optionCount > 0) {
      folder->declareUserProperty(prop::kOptions);
      folder->setStringArrayProperty(prop::kOptions, optionsOf(parameter));
      folder->declareUserProperty(prop::kRestrictedToList);
      folder->setStringProperty(prop::kRestrictedToList, parameter.getRestrictedToList());
    }
  }
  // Bounds are written for any type the layout marks as bounded, independent of the option branch
  // above.
  if (layout::hasBounds(valueType)) {
    folder->declareUserProperty(prop::kLowerBound);
    folder->setStringProperty(prop::kLowerBound, parameter.getLowerBound());
    folder->declareUserProperty(prop::kUpperBound);
    folder->setStringProperty(prop::kUpperBound, parameter.getUpperBound());
  }
  return folder->create();
}

const CVTXParameter* fileSystemParameter(const CVTXModel& solver) {
  const CVTXParameter* parameters = solver.getParameters();
  for (int i = 0; parameters != nullptr && i < solver.getNrParameters(); ++i) {
    // The first parameter with the file system name is used; a null array counts as having none.
    if (std::string(parameters[i].getName()) == layout::kFileSystemParameter) return &parameters[i];
  }
  return nullptr;
}

}  // namespace

int writeSolver(DatabaseContext& context, SolverGridUploads& grids, const std::string& category,
                const std::string& type, const std::string& model, const CVTXModel& solver) {
  const std::string modelPath = layout::modelPath(context.root, category, type, model);
  // Only this failure stops the import, since every later step writes below the solver folder.
  if (writeSolverFolder(*context.client, layout::child(modelPath, layout::kSolversFolder), solver).empty()) {
    return result::kSolverNotCreated;
  }
  // A port or parameter that was not stored shows in the stored solver, not
  // in the result: the input files decide it.
  addSolverPorts(context, category, type, model, solver);
  addSolverParameters(context, category, type, model, solver);
  // This code becomes the result, and the grids are uploaded whatever it answers.
  const int files = addSolverFileSystem(context, category, type, model, solver);

  const std::string solverName = solver.getName();
  const int surfaces = solver.getNrSurfaces();
  // Without surfaces, one grid is uploaded with a null surface name. With surfaces, every
  // node-position upload comes before any connectivity upload; with 2 surfaces the order is
  // positions 0, positions 1, connectivity 0, connectivity 1.
  if (surfaces == 0) {
    grids.uploadNodePositions(modelPath, solverName, solver.getNodePositions(), nullptr);
    grids.uploadGridConnectivity(modelPath, solverName, solver.getGridConnectivity(), nullptr);
  } else {
    for (int i = 0; i < surfaces; ++i) {
      grids.uploadNodePositions(modelPath, solverName, solver.getNodePositions(i), solver.getSurfaceName(i));
    }
    for (int i = 0; i < surfaces; ++i) {
      grids.uploadGridConnectivity(modelPath, solverName, solver.getGridConnectivity(i), solver.getSurfaceName(i));
    }
  }
  return files;
}

int addSolverPorts(DatabaseContext& context, const std::string& category, const std::string& type,
                   const std::string& model, const CVTXModel& solver) {
  RepositoryClient& client = *context.client;
  const std::string solverPath = layout::solverPath(context.root, category, type, model, solver.getName());
  // The folder is created without checking for an existing one; an empty path means it was not
  // made.
  const std::string portsPath = client.createFolderWithoutLookup(solverPath, layout::kPortsFolder);
  if (portsPath.empty()) return result::kSolverPortsFolderNotCreated;
  const CVTXPort* ports = solver.getPorts();
  for (int i = 0; ports != nullptr && i < solver.getNrPorts(); ++i) {
    // The first port that is not created stops the loop, so the ports after it are not written.
    if (writePort(client, portsPath, ports[i]).empty()) return result::kSolverPortOrParameterNotCreated;
  }
  return result::kDone;
}

int addSolverParameters(DatabaseContext& context, const std::string& category, const std::string& type,
                        const std::string& model, const CVTXModel& solver) {
  RepositoryClient& client = *context.client;
  const std::string solverPath = layout::solverPath(context.root, category, type, model, solver.getName());
  const std::string parametersPath = client.createFolderWithoutLookup(solverPath, layout::kParametersFolder);
  if (parametersPath.empty()) return result::kSolverParametersFolderNotCreated;
  const CVTXParameter* parameters = solver.getParameters();
  for (int i = 0; parameters != nullptr && i < solver.getNrParameters(); ++i) {
    // As with ports, the first parameter that is not created stops the loop and the rest are
    // skipped.
    if (writeSolverParameter(client, parametersPath, parameters[i]).empty()) {
      return result::kSolverPortOrParameterNotCreated;
    }
  }
  return result::kDone;
}

int addSolverFileSystem(DatabaseContext& context, const std::string& category, const std::string& type,
                        const std::string& model, const CVTXModel& solver) {
  RepositoryClient& client = *context.client;
  const std::string solverPath = layout::solverPath(context.root, category, type, model, solver.getName());
  const std::string fileSystem = client.createFolderWithoutLookup(solverPath, layout::kFileSystemFolder);
  if (fileSystem.empty()) return result::kFileSystemFolderNotCreated;

  const CVTXParameter* files = fileSystemParameter(solver);
  // Without a file system parameter of the option type there is nothing to upload, and the empty
  // FileSystem folder still counts as done.
  if (files == nullptr || std::string(files->getType()) != layout::kOptionType) return result::kDone;
  // The parameter's option list and the record's local directory go to uploadFileTree, and its
  // code is the answer.
  return uploadFileTree(client, fileSystem, optionsOf(*files), solver.getLocalDir());
}

}  // namespace VTX_120
