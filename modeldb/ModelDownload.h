// Rebuilding a model record from its stored model folder: texts and
// components, parameters, ports, and one solver record per stored solver.
//
// The result is a new record (CVTXModel::newObject) that the caller owns, or
// null when the model folder does not exist. Missing sub-folders give a
// record without those parts; missing properties read as empty. Stateless;
// not thread-safe.
#ifndef VTX_MODELDB_MODELDOWNLOAD_H
#define VTX_MODELDB_MODELDOWNLOAD_H

#include <string>

class CVTXModel;

namespace VTX_120 {

struct DatabaseContext;

CVTXModel* downloadModel(DatabaseContext& context, const std::string& category, const std::string& type,
                         const std::string& model);

}  // namespace VTX_120

#endif
