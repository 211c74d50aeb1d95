/*
 * Checks a solver record against a stored model in a fixed sequence. The sequence is: a name is
 * present, no stored solver has that name, the model folder exists, the stored counts agree with
 * the record's, the component lists fit, then each stored parameter and each stored port matches
 * by name. Each anonymous helper handles one stage. parametersFit and portsFit walk the children
 * of the model's Parameters and Ports folders and look each name up in the solver's arrays. They
 * write an explanation only when a name has no counterpart. componentsFit is the one step that
 * writes to the solver record.
 */
#include "modeldb/SolverCompatibility.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <vtxdb/VTXObjects.h>
#include <vtxdb/VTXResultCodes.h>

#include "modeldb/DatabaseContext.h"
#include "modeldb/DatabaseLayout.h"
#include "modeldb/PropertyNames.h"
#include "modeldb/RecordWriting.h"
#include "repository/RepositoryClient.h"
#include "repository/RepositoryObject.h"

namespace VTX_120 {

namespace {

using Object = std::unique_ptr<RepositoryObject>;

// The three lines are flushed at once, so the text is out before the caller acts on the result
// code.
void explainMissing(std::ostream& out, const char* kind, const std::string& name) {
  out << "The solver is incompatible with the model:\n"
      << "Model " << kind << ' ' << name << " is not instantiated in the solver.\n"
      << "Solver is not loaded\n";
  out.flush();
}

// The element of entries named name, or null.
template <typename Entry>
const Entry* findByName(const Entry* entries, int count, const std::string& name) {
  // A null array counts as having no entries whatever the count; when names repeat, the first
  // match wins.
  for (int i = 0; entries != nullptr && i < count; ++i) {
    if (name == entries[i].getName()) return &entries[i];
  }
  return nullptr;
}

// The children of folder, or none when it is missing.
std::vector<std::string> childrenOf(RepositoryClient& client, const std::string& folder) {
  const Object found(client.findObject(folder));
  // A missing folder yields an empty list, so parametersFit and portsFit then pass without
  // checking anything.
  return found ? found->getChildNames() : std::vector<std::string>();
}

bool componentsFit(const RepositoryObject& modelFolder, CVTXModel& solver) {
  // Only a solver with no components is filled, from the model's m_aszComponents; a solver that
  // has components keeps them.
  if (solver.getNrComponents() == 0) {
    const std::vector<std::string> modelComponents = modelFolder.getStringArrayProperty(prop::kComponents);
    solver.setNrComponents(static_cast<int>(modelComponents.size()));
    for (size_t i = 0; i < modelComponents.size(); ++i) {
      solver.setComponent(static_cast<int>(i), modelComponents[i].c_str());
    }
  }
  // Only the lengths are compared, not the entries: 3 components and 3 sorted entries pass, while
  // 3 and 2 fail.
  return sortedModelComponentsOf(solver).size() == componentsOf(solver).size();
}

bool optionsFit(const std::string& name, const RepositoryObject& modelParameter, const CVTXParameter& solverParameter) {
  const std::vector<std::string> modelOptions = modelParameter.getStringArrayProperty(prop::kOptions);
  // The option counts must agree exactly; a negative solver count is taken as 0, so a model with
  // no options matches a solver reporting -1.
  if (modelOptions.size() != static_cast<size_t>(std::max(solverParameter.getNrOptions(), 0))) return false;
  // For the public species parameter, equal counts are enough and the option names are not
  // compared.
  if (name == layout::kPublicSpeciesParameter) return true;
  const std::vector<std::string> solverOptions = optionsOf(solverParameter);
  // Every model option must appear somewhere among the solver's options, in any order; model {a,b}
  // fits solver {b,a}.
  return std::all_of(modelOptions.begin(), modelOptions.end(), [&](const std::string& option) {
    return std::find(solverOptions.begin(), solverOptions.end(), option) != solverOptions.end();
  });
}

int parametersFit(RepositoryClient& client, std::ostream& explanation, const std::string& modelPath,
                  const CVTXModel& solver) {
  const std::string folder = layout::child(modelPath, layout::kParametersFolder);
  // The stored model's parameters drive the loop, so extra solver parameters are never looked at.
  for (const std::string& name : childrenOf(client, folder)) {
    const CVTXParameter* match = findByName(solver.getParameters(), solver.getNrParameters(), name);
    if (match == nullptr) {
      explainMissing(explanation, "Parameter", name);
      return result::kParametersDoNotMatch;
    }
    // A parameter listed but gone by now cannot be shown to match.
    const Object stored(client.findObject(layout::child(folder, name)));
    // Unlike a missing counterpart, this failure and the mismatches below write no explanation.
    if (!stored) return result::kParametersDoNotMatch;
    const std::string valueType = stored->getStringProperty(prop::kType);
    if (valueType != match->getType()) return result::kParametersDoNotMatch;
    // Options are compared only for option-type parameters, and never for the file system
    // parameter.
    if (valueType == layout::kOptionType && name != layout::kFileSystemParameter &&
        !optionsFit(name, *stored, *match)) {
      return result::kParametersDoNotMatch;
    }
  }
  return result::kDone;
}

int portsFit(RepositoryClient& client, std::ostream& explanation, const std::string& modelPath,
             const CVTXModel& solver) {
  const std::string folder = layout::child(modelPath, layout::kPortsFolder);
  // Ports are compared only by type and direction, after the name match; descriptions are not
  // compared.
  for (const std::string& name : childrenOf(client, folder)) {
    const CVTXPort* match = findByName(solver.getPorts(), solver.getNrPorts(), name);
    if (match == nullptr) {
      explainMissing(explanation, "Port", name);
      return result::kPortsDoNotMatch;
    }
    const Object stored(client.findObject(layout::child(folder, name)));
    if (!stored) return result::kPortsDoNotMatch;
    if (stored->getStringProperty(prop::kType) != match->getType()) return result::kPortsDoNotMatch;
    if (stored->getStringProperty(prop::kDirection) != match->getDirection()) return result::kPortsDoNotMatch;
  }
  return result::kDone;
}

}  // namespace

int checkSolverCompatibility(DatabaseContext& context, std::ostream& explanation, const std::string& category,
                             const std::string& type, const std::string& model, CVTXModel& solver) {
  RepositoryClient& client = *context.client;
  const std::string solverName = solver.getName();
  if (solverName.empty()) return result::kSolverMissing;
  // The solver check comes before the model check, so a stored solver answers kSolverExists
  // without the model folder being read.
  if (Object(client.findObject(layout::solverPath(context.root, category, type, model, solverName)))) {
    return result::kSolverExists;
  }
  const std::string modelPath = layout::modelPath(context.root, category, type, model);
  const Object modelFolder(client.findObject(modelPath));
  if (!modelFolder) return result::kModelMissing;

  // The solver may have more parameters and ports than the model, never
  // fewer; a solver without components takes the model's below.
  if (modelFolder->getIntProperty(prop::kNrParameters) > solver.getNrParameters()) {
    return result::kParametersDoNotMatch;
  }
  if (modelFolder->getIntProperty(prop::kNrPorts) > solver.getNrPorts()) return result::kPortsDoNotMatch;
  // The counts here come from the model's m_i properties, not from its child folders. A solver
  // with 0 components passes whatever the model says: model 4, solver 0 passes and componentsFit
  // then copies the 4 names in, while model 4, solver 3 fails.
  if (modelFolder->getIntProperty(prop::kNrComponents) != solver.getNrComponents() &&
      solver.getNrComponents() != 0) {
    return result::kComponentsDoNotMatch;
  }
  if (!componentsFit(*modelFolder, solver)) return result::kComponentsDoNotMatch;

  // Parameters are checked before ports, so a record failing both gets kParametersDoNotMatch.
  const int parameters = parametersFit(client, explanation, modelPath, solver);
  if (parameters != result::kDone) return parameters;
  return portsFit(client, explanation, modelPath, solver);
}

}  // namespace VTX_120
