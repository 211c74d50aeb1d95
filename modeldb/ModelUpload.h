// Storing a model record in the model database: the model folder with its
// properties, a "Ports" folder with one folder per port, a "Parameters"
// folder with one folder per parameter, and an empty "Solvers" folder.
// Missing category and type folders are made on the way.
//
// The record is only read; the caller keeps it. Nothing is rolled back when
// a step fails part-way. Stateless; not thread-safe.
#ifndef VTX_MODELDB_MODELUPLOAD_H
#define VTX_MODELDB_MODELUPLOAD_H

#include <string>

class CVTXModel;

namespace VTX_120 {

struct DatabaseContext;

// kDone, kCategoryNotCreated, kModelNotCreated or kModelExists (codes of
// <vtxdb/VTXResultCodes.h>); failures below the model folder do not change
// the result.
int uploadModel(DatabaseContext& context, const std::string& category, const std::string& type,
                const CVTXModel& model);

// The two writers below the model folder: kDone, or the code of the
// folder or of the first port / parameter that was not created.
int addModelPorts(DatabaseContext& context, const std::string& category, const std::string& type,
                  const CVTXModel& model);
int addModelParameters(DatabaseContext& context, const std::string& category, const std::string& type,
                       const CVTXModel& model);

}  // namespace VTX_120

#endif
