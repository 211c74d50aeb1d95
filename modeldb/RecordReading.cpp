/*
 * Copies the properties of one stored parameter or port folder into the matching record through
 * its setters; both functions serve as the fill step of readChildRecords. readParameter reads
 * every property before it sets anything on the record. It fetches the option list only for the
 * option value type and the bounds only for types the layout marks as bounded.
 */
#include "modeldb/RecordReading.h"

#include <vector>

#include "modeldb/PropertyNames.h"

namespace VTX_120 {

void readParameter(const RepositoryObject& folder, CVTXParameter& parameter) {
  const std::string name = folder.getStringProperty(prop::kName);
  const std::string description = folder.getStringProperty(prop::kDescription);
  const std::string defaultValue = folder.getStringProperty(prop::kDefaultValue);
  const std::string dimensionality = folder.getStringProperty(prop::kDimensionality);
  const std::string mode = folder.getStringProperty(prop::kMode);
  const std::string valueType = folder.getStringProperty(prop::kType);

  // The stored option count is not trusted: the list itself is what counts.
  std::vector<std::string> options;
  // For any other value type the list stays empty, and the setNrOptions branch below is skipped.
  if (valueType == layout::kOptionType) options = folder.getStringArrayProperty(prop::kOptions);
  std::string lower;
  std::string upper;
  // For a type without bounds, lower and upper stay empty, and those empty texts are still set on
  // the record.
  if (layout::hasBounds(valueType)) {
    lower = folder.getStringProperty(prop::kLowerBound);
    upper = folder.getStringProperty(prop::kUpperBound);
  }

  parameter.setName(name.c_str());
  parameter.setDescription(description.c_str());
  parameter.setDefaultValue(defaultValue.c_str());
  parameter.setLowerBound(lower.c_str());
  parameter.setUpperBound(upper.c_str());
  parameter.setDimensionality(dimensionality.c_str());
  parameter.setMode(mode.c_str());
  parameter.setType(valueType.c_str());
  if (valueType == layout::kOptionType) {
    // The count is set before the options are placed at indices 0 .. size - 1, so a list of two
    // gives a record with two options at 0 and 1.
    parameter.setNrOptions(static_cast<int>(options.size()));
    for (size_t i = 0; i < options.size(); ++i) parameter.setOption(static_cast<int>(i), options[i].c_str());
  }
}

// Copies the four port texts straight from their properties, with no check by type.
void readPort(const RepositoryObject& folder, CVTXPort& port) {
  port.setName(folder.getStringProperty(prop::kName).c_str());
  port.setDescription(folder.getStringProperty(prop::kDescription).c_str());
  port.setType(folder.getStringProperty(prop::kType).c_str());
  port.setDirection(folder.getStringProperty(prop::kDirection).c_str());
}

}  // namespace VTX_120
