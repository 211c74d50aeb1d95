// Model and solver records (CVTXModel with its parameters, ports, solvers
// and surfaces) as JSON, both ways. The schema is described in README.md
// beside this file; tools/vtxdb/examples holds a model and a solver.
//
// Writing gives every field of the schema, empty ones included, in a fixed
// order. Reading accepts any subset of the fields but refuses a field of
// another name or form, so that a misspelt key is reported instead of being
// dropped. Stateless.
#ifndef VTX_TOOLS_VTXDB_RECORDJSON_H
#define VTX_TOOLS_VTXDB_RECORDJSON_H

#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include <vtxdb/VTXObjects.h>

namespace vtx::cli {

using Json = nlohmann::ordered_json;

struct ReleaseModel {
  void operator()(CVTXModel* model) const { CVTXModel::releaseObject(model); }
};
// A record the tool owns: made by newObject() or handed out by the facade.
using ModelRecord = std::unique_ptr<CVTXModel, ReleaseModel>;

// A JSON text that is not a record; what() names the place ("parameters[2].options").
class RecordFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

Json RecordToJson(const CVTXModel& record);
// A new record; throws RecordFormatError.
ModelRecord RecordFromJson(const Json& json);

}  // namespace vtx::cli

#endif
