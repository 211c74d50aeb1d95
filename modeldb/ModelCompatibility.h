// Whether a model record, with all its solvers, is present in the database:
// the model folder and, by name, every parameter, port and solver folder the
// record lists, and every parameter and port folder of each solver.
//
// Only existence is tested; no property is read and nothing is changed. The
// first missing object ends the check with one line at LogLevel::Always that
// names its kind. A record that lists no solvers is never compatible (no line
// is logged for that). Works through the context's client; stateless; not
// thread-safe.
#ifndef VTX_MODELDB_MODELCOMPATIBILITY_H
#define VTX_MODELDB_MODELCOMPATIBILITY_H

#include <string>

#include "modeldb/LogSink.h"

class CVTXModel;

namespace VTX_120 {

struct DatabaseContext;

bool checkModelCompatibility(DatabaseContext& context, LogSink& log, const std::string& category,
                             const std::string& type, const std::string& model, const CVTXModel& record);

}  // namespace VTX_120

#endif
