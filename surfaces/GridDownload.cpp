/*
 * Builds the grid file path with surfacepath::gridFile and reads that file through readStoredFile.
 */
#include "surfaces/GridDownload.h"

namespace VTX_120 {

std::optional<StoredFile> readGridFile(RepositoryClient& client, const std::string& modelPath,
                                       const std::string& solver, surfacepath::GridFile kind, const char* surface) {
  return readStoredFile(client, surfacepath::gridFile(modelPath, solver, kind, surface));
}

}  // namespace VTX_120
