/*
 * Converts CVTXModel records to and from ordered JSON. Writing builds each object in one
 * expression, with List filling arrays from a count and a getter, and recurses through
 * RecordToJson for solvers. Reading enters at ReadRecord, which sends each key through ReadObject
 * to the setter in a static table; parameters, ports and solvers are allocated with the element
 * type's newArray and handed to the record's setters, while surfaces are added one at a time. Each
 * refusal throws RecordFormatError naming the dotted, indexed place of the bad value.
 */
#include "RecordJson.h"

#include <functional>
#include <map>
#include <vector>

namespace vtx::cli {

namespace {

using Strings = std::vector<std::string>;

// Calls get for i from 0 to count-1; a count of zero or below gives an empty array, never null.
template <typename Get>
Json List(int count, Get get) {
  Json list = Json::array();
  for (int i = 0; i < count; ++i) list.push_back(get(i));
  return list;
}

// These keys must match ReadParameter's table, or a written record would be refused on reading it
// back.
Json ParameterToJson(const CVTXParameter& p) {
  return Json{{"name", p.getName()},
              {"description", p.getDescription()},
              {"type", p.getType()},
              {"mode", p.getMode()},
              {"dimensionality", p.getDimensionality()},
              {"defaultValue", p.getDefaultValue()},
              {"lowerBound", p.getLowerBound()},
              {"upperBound", p.getUpperBound()},
              {"restrictedToList", p.getRestrictedToList()},
              {"options", List(p.getNrOptions(), [&](int i) { return p.getOption(i); })}};
}

// Same four keys as ReadPort's table, so the two directions stay in step.
Json PortToJson(const CVTXPort& p) {
  return Json{{"name", p.getName()}, {"description", p.getDescription()}, {"type", p.getType()},
              {"direction", p.getDirection()}};
}

// Reading: each object's keys are checked against a table of setters, so
// that an unknown key or a value of the wrong form names its place.
[[noreturn]] void Refuse(const std::string& where, const std::string& what) {
  // An empty place means the top-level object.
  throw RecordFormatError((where.empty() ? std::string("the record") : where) + ": " + what);
}

// Inside "ports[1]" the key "name" gives "ports[1].name"; at the top level it stays "name".
std::string Place(const std::string& where, const std::string& key) { return where.empty() ? key : where + "." + key; }

// Numbers, booleans and null are refused, not converted: "mode": 5 fails.
std::string Text(const Json& value, const std::string& where) {
  if (!value.is_string()) Refuse(where, "expected a text");
  return value.get<std::string>();
}

Strings Texts(const Json& value, const std::string& where) {
  if (!value.is_array()) Refuse(where, "expected an array of texts");
  Strings texts;
  // Each element gets its index in the place, e.g. "options[2]".
  for (size_t i = 0; i < value.size(); ++i) texts.push_back(Text(value[i], where + "[" + std::to_string(i) + "]"));
  return texts;
}

template <typename Record>
using FieldReader = std::function<void(Record&, const Json&, const std::string&)>;

// Keys are applied in document order as they are read, so a refusal partway leaves the earlier
// setters already called on the record.
template <typename Record>
void ReadObject(Record& record, const Json& json, const std::string& where,
                const std::map<std::string, FieldReader<Record>>& fields) {
  if (!json.is_object()) Refuse(where, "expected an object");
  for (const auto& [key, value] : json.items()) {
    auto field = fields.find(key);
    if (field == fields.end()) Refuse(Place(where, key), "unknown field");
    field->second(record, value, Place(where, key));
  }
}

// A text field read into a setter of Record.
template <typename Record>
FieldReader<Record> TextField(void (Record::*setter)(const char*)) {
  // The temporary string from Text lives until the setter returns, so c_str stays valid for the
  // call.
  return [setter](Record& r, const Json& v, const std::string& at) { (r.*setter)(Text(v, at).c_str()); };
}

void ReadParameter(CVTXParameter& p, const Json& json, const std::string& where) {
  // Built once on first use and shared by every later call.
  static const std::map<std::string, FieldReader<CVTXParameter>> fields = {
      {"name", TextField(&CVTXParameter::setName)},
      {"description", TextField(&CVTXParameter::setDescription)},
      {"type", TextField(&CVTXParameter::setType)},
      {"mode", TextField(&CVTXParameter::setMode)},
      {"dimensionality", TextField(&CVTXParameter::setDimensionality)},
      {"defaultValue", TextField(&CVTXParameter::setDefaultValue)},
      {"lowerBound", TextField(&CVTXParameter::setLowerBound)},
      {"upperBound", TextField(&CVTXParameter::setUpperBound)},
      {"restrictedToList", TextField(&CVTXParameter::setRestrictedToList)},
      {"options",
       [](CVTXParameter& r, const Json& v, const std::string& at) {
         const Strings options = Texts(v, at);
         // The count is set before any option index is written.
         r.setNrOptions(static_cast<int>(options.size()));
         for (size_t i = 0; i < options.size(); ++i) r.setOption(static_cast<int>(i), options[i].c_str());
       }},
  };
  ReadObject(p, json, where, fields);
}

void ReadPort(CVTXPort& p, const Json& json, const std::string& where) {
  static const std::map<std::string, FieldReader<CVTXPort>> fields = {
      {"name", TextField(&CVTXPort::setName)},
      {"description", TextField(&CVTXPort::setDescription)},
      {"type", TextField(&CVTXPort::setType)},
      {"direction", TextField(&CVTXPort::setDirection)},
  };
  ReadObject(p, json, where, fields);
}

// The surfaces of a record: names first (addSurface), then their grid texts.
void ReadSurfaces(CVTXModel& record, const Json& value, const std::string& where) {
  if (!value.is_array()) Refuse(where, "expected an array of surfaces");
  for (size_t i = 0; i < value.size(); ++i) {
    const std::string at = where + "[" + std::to_string(i) + "]";
    const Json& surface = value[i];
    if (!surface.is_object()) Refuse(at, "expected an object");
    // Every field is checked as a text before addSurface runs, so a bad surface adds nothing,
    // though earlier ones stay added.
    if (!surface.contains("name")) Refuse(at, "a surface needs a name");
    for (const auto& [key, field] : surface.items()) {
      if (key != "name" && key != "gridConnectivity" && key != "nodePositions") Refuse(Place(at, key), "unknown field");
      Text(field, Place(at, key));
    }
    record.addSurface(surface["name"].get<std::string>().c_str());
    // The new surface's index is the last one, so this relies on addSurface appending.
    const int index = record.getNrSurfaces() - 1;
    if (surface.contains("gridConnectivity")) {
      record.setGridConnectivity(index, surface["gridConnectivity"].get<std::string>().c_str());
    }
    if (surface.contains("nodePositions")) {
      record.setNodePositions(index, surface["nodePositions"].get<std::string>().c_str());
    }
  }
}

// count is set before allocating; if any element fails, the array is released and the error
// rethrown, so the caller never receives it.
template <typename Element>
Element* ReadArray(const Json& value, const std::string& where, int& count,
                   void (*read)(Element&, const Json&, const std::string&)) {
  if (!value.is_array()) Refuse(where, "expected an array");
  count = static_cast<int>(value.size());
  Element* elements = Element::newArray(count);
  try {
    for (int i = 0; i < count; ++i) read(elements[i], value[i], where + "[" + std::to_string(i) + "]");
  } catch (...) {
    Element::releaseArray(elements);
    throw;
  }
  return elements;
}

// Declared ahead because solvers are read with ReadRecord, which in turn reads solvers.
void ReadRecord(CVTXModel& record, const Json& json, const std::string& where);

void ReadSolvers(CVTXModel& record, const Json& value, const std::string& where) {
  int count = 0;
  // Each solver is a full record read with ReadRecord, so it needs its own name and may hold
  // solvers too.
  CVTXModel* solvers = ReadArray<CVTXModel>(value, where, count, ReadRecord);
  record.setSolvers(count, solvers);
}

void ReadRecord(CVTXModel& record, const Json& json, const std::string& where) {
  static const std::map<std::string, FieldReader<CVTXModel>> fields = {
      {"name", TextField(&CVTXModel::setName)},
      {"description", TextField(&CVTXModel::setDescription)},
      {"command", TextField(&CVTXModel::setCommand)},
      {"localDir", TextField(&CVTXModel::setLocalDir)},
      {"components",
       [](CVTXModel& r, const Json& v, const std::string& at) {
         const Strings items = Texts(v, at);
         r.setNrComponents(static_cast<int>(items.size()));
         for (size_t i = 0; i < items.size(); ++i) r.setComponent(static_cast<int>(i), items[i].c_str());
       }},
      {"sortedModelComponents",
       [](CVTXModel& r, const Json& v, const std::string& at) {
         const Strings items = Texts(v, at);
         r.setNrSortedModelComponents(static_cast<int>(items.size()));
         for (size_t i = 0; i < items.size(); ++i) r.setSortedModelComponent(static_cast<int>(i), items[i].c_str());
       }},
      {"parameters",
       [](CVTXModel& r, const Json& v, const std::string& at) {
         int count = 0;
         CVTXParameter* parameters = ReadArray<CVTXParameter>(v, at, count, ReadParameter);
         r.setParameters(count, parameters);
       }},
      {"ports",
       [](CVTXModel& r, const Json& v, const std::string& at) {
         int count = 0;
         CVTXPort* ports = ReadArray<CVTXPort>(v, at, count, ReadPort);
         r.setPorts(count, ports);
       }},
      {"solvers", ReadSolvers},
      {"surfaces", ReadSurfaces},
      {"gridConnectivity", [](CVTXModel& r, const Json& v,
                              const std::string& at) { r.setGridConnectivity(Text(v, at).c_str()); }},
      {"nodePositions",
       [](CVTXModel& r, const Json& v, const std::string& at) { r.setNodePositions(Text(v, at).c_str()); }},
  };
  ReadObject(record, json, where, fields);
  // Checked after every field, so a missing and an empty name are both refused: {"description":
  // "x"} gives "the record: a record needs a non-empty \"name\"", and inside solvers the place is
  // "solvers[0]".
  if (std::string(record.getName()).empty()) Refuse(where, "a record needs a non-empty \"name\"");
}

}  // namespace

// Surfaces write the indexed grid texts while the two last keys use the record-wide getters; every
// key in this object is accepted by ReadRecord's table.
Json RecordToJson(const CVTXModel& r) {
  Json json{{"name", r.getName()},
            {"description", r.getDescription()},
            {"command", r.getCommand()},
            {"localDir", r.getLocalDir()},
            {"components", List(r.getNrComponents(), [&](int i) { return r.getComponent(i); })},
            {"sortedModelComponents",
             List(r.getNrSortedModelComponents(), [&](int i) { return r.getSortedModelComponent(i); })},
            {"parameters", List(r.getNrParameters(), [&](int i) { return ParameterToJson(r.getParameters()[i]); })},
            {"ports", List(r.getNrPorts(), [&](int i) { return PortToJson(r.getPorts()[i]); })},
            {"solvers", List(r.getNrSolvers(), [&](int i) { return RecordToJson(r.getSolvers()[i]); })},
            {"surfaces", List(r.getNrSurfaces(), [&](int i) {
               return Json{{"name", r.getSurfaceName(i)},
                           {"gridConnectivity", r.getGridConnectivity(i)},
                           {"nodePositions", r.getNodePositions(i)}};
             })},
            {"gridConnectivity", r.getGridConnectivity()},
            {"nodePositions", r.getNodePositions()}};
  return json;
}

ModelRecord RecordFromJson(const Json& json) {
  // The record is owned before reading starts, so a RecordFormatError thrown inside releases it
  // through ReleaseModel.
  ModelRecord record(CVTXModel::newObject());
  ReadRecord(*record, json, "");
  return record;
}

}  // namespace vtx::cli
