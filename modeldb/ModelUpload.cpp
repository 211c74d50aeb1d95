/*
 * Writes a model record as a new model folder. uploadModel refuses a model that already exists,
 * makes the category and type folders as needed, and writes the model folder with its properties.
 * It then makes the Ports and Parameters folders with one folder per entry, plus an empty Solvers
 * folder. Each write stops at its first failure, and nothing already stored is removed.
 */
#include "modeldb/ModelUpload.h"

#include <memory>
#include <vector>

#include <vtxdb/VTXObjects.h>
#include <vtxdb/VTXResultCodes.h>

#include "modeldb/Catalogue.h"
#include "modeldb/DatabaseContext.h"
#include "modeldb/DatabaseLayout.h"
#include "modeldb/PropertyNames.h"
#include "modeldb/RecordWriting.h"
#include "repository/RepositoryClient.h"
#include "repository/RepositoryObject.h"

namespace VTX_120 {

namespace {

std::string writeModelFolder(DatabaseContext& context, const std::string& typePath, const CVTXModel& model) {
  auto folder = context.client->newFolder(typePath, model.getName());
  // Each property is declared on the folder before any value is set; the set calls below use the
  // same names.
  for (const char* name : {prop::kName, prop::kDescription, prop::kNrPorts, prop::kNrParameters,
                           prop::kNrComponents, prop::kNrSolvers, prop::kComponents}) {
    folder->declareUserProperty(name);
  }
  folder->setStringProperty(prop::kName, model.getName());
  folder->setStringProperty(prop::kDescription, model.getDescription());
  folder->setIntProperty(prop::kNrPorts, model.getNrPorts());
  folder->setIntProperty(prop::kNrParameters, model.getNrParameters());
  folder->setIntProperty(prop::kNrComponents, model.getNrComponents());
  folder->setStringArrayProperty(prop::kComponents, componentsOf(model));
  // The solver count comes from the record, although only an empty Solvers folder is made here.
  folder->setIntProperty(prop::kNrSolvers, model.getNrSolvers());
  // create returns the new folder's path, or an empty string when the folder was not made.
  return folder->create();
}

std::string writeParameter(DatabaseContext& context, const std::string& parent, const CVTXParameter& parameter) {
  const int optionCount = parameter.getNrOptions();
  auto folder = context.client->newFolder(parent, parameter.getName());
  for (const char* name : {prop::kName, prop::kDescription, prop::kType, prop::kMode, prop::kDimensionality,
                           prop::kDefaultValue}) {
    folder->declareUserProperty(name);
  }
  folder->setStringProperty(prop::kName, parameter.getName());
  folder->setStringProperty(prop::kDescription, parameter.getDescription());
  folder->setStringProperty(prop::kType, parameter.getType());
  folder->setStringProperty(prop::kMode, parameter.getMode());
  folder->setStringProperty(prop::kDefaultValue, parameter.getDefaultValue());
  folder->setStringProperty(prop::kDimensionality, parameter.getDimensionality());

  // The type decides which extra properties are written: option properties only for the option
  // type, and bounds only for types that layout::hasBounds accepts.
  const std::string valueType = parameter.getType();
  if (valueType == layout::kOptionType) {
    folder->declareUserProperty(prop::kNrOptions);
    folder->setIntProperty(prop::kNrOptions, optionCount);
    // With no options, the options array and its declaration are left out, while the count 0 is
    // still stored.
    if (optionCount > 0) {
      folder->declareUserProperty(prop::kOptions);
      folder->setStringArrayProperty(prop::kOptions, optionsOf(parameter));
    }
  }
  if (layout::hasBounds(valueType)) {
    folder->declareUserProperty(prop::kLowerBound);
    folder->declareUserProperty(prop::kUpperBound);
    folder->setStringProperty(prop::kLowerBound, parameter.getLowerBound());
    folder->setStringProperty(prop::kUpperBound, parameter.getUpperBound());
  }
  return folder->create();
}

}  // namespace

int uploadModel(DatabaseContext& context, const std::string& category, const std::string& type,
                const CVTXModel& model) {
  const std::string modelPath = layout::modelPath(context.root, category, type, model.getName());
  // An existing model ends the upload before any folder is made or changed.
  if (std::unique_ptr<RepositoryObject>(context.client->findObject(modelPath))) return result::kModelExists;

  Catalogue catalogue(context);
  if (!catalogue.checkCategory(category)) {
    const int code = catalogue.addCategory(category);
    // If the category cannot be added, the upload stops with the catalogue's code.
    if (code != result::kDone) return code;
  }
  // A type folder that could not be made shows as a failure of the model
  // folder below it.
  if (!catalogue.checkType(type, category)) catalogue.addType(type, category);

  const std::string created = writeModelFolder(context, layout::typePath(context.root, category, type), model);
  if (created.empty()) return result::kModelNotCreated;

  // Both functions rebuild modelPath from the record's name, which matches the folder
  // writeModelFolder made below typePath. Their codes are not passed back, so uploadModel reports
  // kDone once the model folder exists.
  addModelPorts(context, category, type, model);
  addModelParameters(context, category, type, model);
  context.client->createFolderWithoutLookup(created, layout::kSolversFolder);
  return result::kDone;
}

int addModelPorts(DatabaseContext& context, const std::string& category, const std::string& type,
                  const CVTXModel& model) {
  const std::string modelPath = layout::modelPath(context.root, category, type, model.getName());
  // The Ports folder is made directly below the model folder; an empty path means it was not made.
  const std::string portsPath = context.client->createFolderWithoutLookup(modelPath, layout::kPortsFolder);
  if (portsPath.empty()) return result::kPortsFolderNotCreated;
  const int count = model.getNrPorts();
  const CVTXPort* ports = model.getPorts();
  // A null array writes no ports and still succeeds; the first port that fails ends the loop with
  // kPortNotCreated and leaves earlier ports stored.
  for (int i = 0; ports != nullptr && i < count; ++i) {
    if (writePort(*context.client, portsPath, ports[i]).empty()) return result::kPortNotCreated;
  }
  return result::kDone;
}

int addModelParameters(DatabaseContext& context, const std::string& category, const std::string& type,
                       const CVTXModel& model) {
  const std::string modelPath = layout::modelPath(context.root, category, type, model.getName());
  const std::string parametersPath = context.client->createFolderWithoutLookup(modelPath, layout::kParametersFolder);
  if (parametersPath.empty()) return result::kParametersFolderNotCreated;
  const int count = model.getNrParameters();
  const CVTXParameter* parameters = model.getParameters();
  // As with ports, a null array writes nothing, and the first failing parameter returns
  // kParameterNotCreated.
  for (int i = 0; parameters != nullptr && i < count; ++i) {
    if (writeParameter(context, parametersPath, parameters[i]).empty()) return result::kParameterNotCreated;
  }
  return result::kDone;
}

}  // namespace VTX_120
