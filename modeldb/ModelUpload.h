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

namespace upload {
inline constexpr int kDone = 0;
inline constexpr int kCategoryNotCreated = 2;
inline constexpr int kModelNotCreated = 4;
inline constexpr int kPortsFolderNotCreated = 5;
inline constexpr int kPortNotCreated = 6;
inline constexpr int kParametersFolderNotCreated = 7;
inline constexpr int kParameterNotCreated = 8;
inline constexpr int kModelExists = 24;
}  // namespace upload

// 0, 2, 4 or 24 (see upload::); failures below the model folder do not
// change the result.
int uploadModel(DatabaseContext& context, const std::string& category, const std::string& type,
                const CVTXModel& model);

// The two writers below the model folder: 0, or 5/6 and 7/8.
int addModelPorts(DatabaseContext& context, const std::string& category, const std::string& type,
                  const CVTXModel& model);
int addModelParameters(DatabaseContext& context, const std::string& category, const std::string& type,
                       const CVTXModel& model);

}  // namespace VTX_120

#endif
