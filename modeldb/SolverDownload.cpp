/*
 * Confirms that a solver is stored, then mirrors its FileSystem child into a local directory when
 * that child exists and is a folder.
 */
#include "modeldb/SolverDownload.h"

#include <memory>

#include <vtxdb/VTXResultCodes.h>

#include "modeldb/DatabaseLayout.h"
#include "modeldb/FolderDownload.h"
#include "repository/RepositoryClient.h"
#include "repository/RepositoryObject.h"

namespace VTX_120 {

int downloadSolver(RepositoryClient& client, LogSink& log, const std::string& solverPath,
                   const std::string& localDirectory) {
  if (!std::unique_ptr<RepositoryObject>(client.findObject(solverPath))) return result::kSolverMissing;
  const std::string fileSystem = layout::child(solverPath, layout::kFileSystemFolder);
  const std::unique_ptr<RepositoryObject> files(client.findObject(fileSystem));
  // A FileSystem child that is missing or is not a folder is skipped silently, and
  // downloadFolder's own result is not used.
  if (files && files->isFolder()) downloadFolder(client, log, fileSystem, localDirectory);
  return result::kDone;
}

}  // namespace VTX_120
