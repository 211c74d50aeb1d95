// Copying a stored solver's input files (its "FileSystem" folder) into a
// local directory, as a mirror of the repository tree.
//
// A failed copy shows only in the log (see FolderDownload.h); the result
// tells only whether the solver is stored. Stateless; not thread-safe.
#ifndef VTX_MODELDB_SOLVERDOWNLOAD_H
#define VTX_MODELDB_SOLVERDOWNLOAD_H

#include <string>

#include "modeldb/LogSink.h"

namespace VTX_120 {

class RepositoryClient;

// kSolverMissing when nothing is stored at solverPath (no local directory
// is made then); otherwise kDone, also when the solver has no input files.
int downloadSolver(RepositoryClient& client, LogSink& log, const std::string& solverPath,
                   const std::string& localDirectory);

}  // namespace VTX_120

#endif
