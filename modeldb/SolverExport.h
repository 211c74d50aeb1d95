// Reading a stored solver back into a solver record: its texts, component
// lists, surface names, parameters and ports.
//
// Only the record passed in changes; it takes over the parameter and port
// arrays made here. Stateless; not thread-safe.
#ifndef VTX_MODELDB_SOLVEREXPORT_H
#define VTX_MODELDB_SOLVEREXPORT_H

#include <string>

class CVTXModel;

namespace VTX_120 {

struct DatabaseContext;

// False, with the record untouched, when the solver folder is not there.
bool exportSolver(DatabaseContext& context, CVTXModel& solver, const std::string& category,
                  const std::string& type, const std::string& model, const std::string& solverName);

}  // namespace VTX_120

#endif
