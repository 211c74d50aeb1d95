/*
 * Stores a grid connectivity or node positions text at the path surfacepath::gridFile builds,
 * through one helper that both public functions call with their file kind.
 */
#include "surfaces/GridUpload.h"

#include <cstring>

#include "repository/RepositoryClient.h"
#include "surfaces/SurfacePaths.h"

namespace VTX_120 {

namespace {

void uploadGridFile(RepositoryClient& client, const std::string& modelPath, const std::string& solverName,
                    surfacepath::GridFile file, const char* text, const char* surfaceName) {
  // A null text returns before any path is built or upload made.
  if (text == nullptr) return;
  // The length comes from strlen, so the text must end in a NUL, which is not stored, and an
  // embedded NUL ends what is stored.
  client.uploadFileData(surfacepath::gridFile(modelPath, solverName, file, surfaceName), text,
                        static_cast<long>(std::strlen(text)));
}

}  // namespace

void uploadGridConnectivity(RepositoryClient& client, const std::string& modelPath, const std::string& solverName,
                            const char* text, const char* surfaceName) {
  uploadGridFile(client, modelPath, solverName, surfacepath::GridFile::Connectivity, text, surfaceName);
}

void uploadNodePositions(RepositoryClient& client, const std::string& modelPath, const std::string& solverName,
                         const char* text, const char* surfaceName) {
  uploadGridFile(client, modelPath, solverName, surfacepath::GridFile::NodePositions, text, surfaceName);
}

}  // namespace VTX_120
