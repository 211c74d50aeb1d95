// Whether a solver record may be stored below a model: the record has a
// name, no solver of that name is stored yet, the model is stored, and the
// solver instantiates every parameter and port of the stored model (matched
// by name) with the same value type, option set and port direction, with
// component counts that agree with the model's.
//
// The steps run in a fixed order and the first mismatch gives the answer, so
// a record with several faults always gets the same code. A record that
// lists no components receives the model's (the one change made to it).
// When a model parameter or port has no counterpart in the solver, three
// explanation lines go to `explanation` (the facade passes the process's
// standard output). Reads the repository only; stateless; not thread-safe.
#ifndef VTX_MODELDB_SOLVERCOMPATIBILITY_H
#define VTX_MODELDB_SOLVERCOMPATIBILITY_H

#include <ostream>
#include <string>

class CVTXModel;

namespace VTX_120 {

struct DatabaseContext;

// kDone when the solver fits; otherwise kSolverMissing (no name),
// kSolverExists, kModelMissing, kParametersDoNotMatch, kPortsDoNotMatch or
// kComponentsDoNotMatch.
int checkSolverCompatibility(DatabaseContext& context, std::ostream& explanation, const std::string& category,
                             const std::string& type, const std::string& model, CVTXModel& solver);

}  // namespace VTX_120

#endif
