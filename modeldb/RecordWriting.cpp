/*
 * Builds text lists from a record's indexed getters, and writes a port as a folder whose
 * properties are all declared before any is set and the folder is created. Each list helper copies
 * item by item into a new vector, so a record with no items gives an empty list.
 */
#include "modeldb/RecordWriting.h"

#include <vtxdb/VTXObjects.h>

#include "modeldb/PropertyNames.h"
#include "repository/RepositoryClient.h"
#include "repository/RepositoryObject.h"

namespace VTX_120 {

std::vector<std::string> componentsOf(const CVTXModel& model) {
  std::vector<std::string> items;
  // With a count of zero or below the loop does not run and the list is empty.
  for (int i = 0; i < model.getNrComponents(); ++i) items.emplace_back(model.getComponent(i));
  return items;
}

std::vector<std::string> sortedModelComponentsOf(const CVTXModel& model) {
  std::vector<std::string> items;
  for (int i = 0; i < model.getNrSortedModelComponents(); ++i) items.emplace_back(model.getSortedModelComponent(i));
  return items;
}

std::vector<std::string> optionsOf(const CVTXParameter& parameter) {
  std::vector<std::string> items;
  for (int i = 0; i < parameter.getNrOptions(); ++i) items.emplace_back(parameter.getOption(i));
  return items;
}

std::vector<std::string> surfaceNamesOf(const CVTXModel& model) {
  std::vector<std::string> items;
  for (int i = 0; i < model.getNrSurfaces(); ++i) items.emplace_back(model.getSurfaceName(i));
  return items;
}

std::string writePort(RepositoryClient& client, const std::string& parent, const CVTXPort& port) {
  auto folder = client.newFolder(parent, port.getName());
  // The folder is named by the port name, and that same name is also stored as the first property.
  for (const char* name : {prop::kName, prop::kDescription, prop::kType, prop::kDirection}) {
    folder->declareUserProperty(name);
  }
  folder->setStringProperty(prop::kName, port.getName());
  folder->setStringProperty(prop::kDescription, port.getDescription());
  folder->setStringProperty(prop::kType, port.getType());
  folder->setStringProperty(prop::kDirection, port.getDirection());
  // The path from create() is handed back unchanged; callers treat an empty answer as a port that
  // was not created.
  return folder->create();
}

}  // namespace VTX_120
