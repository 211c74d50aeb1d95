#include "surfaces/GridUpload.h"

#include <cstring>

#include "modeldb/DatabaseLayout.h"
#include "repository/RepositoryClient.h"

namespace VTX_120 {

namespace {

constexpr char kGridFolder[] = "Grid";

const char* baseName(GridFile file) {
  return file == GridFile::Connectivity ? "GridConnectivity" : "NodePositions";
}

void uploadGridFile(RepositoryClient& client, const std::string& modelPath, const std::string& solverName,
                    GridFile file, const char* text, const char* surfaceName) {
  if (text == nullptr) return;
  client.uploadFileData(gridFilePath(modelPath, solverName, file, surfaceName), text,
                        static_cast<long>(std::strlen(text)));
}

}  // namespace

std::string gridFilePath(const std::string& modelPath, const std::string& solverName, GridFile file,
                         const char* surfaceName) {
  const std::string grid = layout::child(layout::child(layout::child(modelPath, layout::kSolversFolder), solverName),
                                         kGridFolder);
  const std::string name = surfaceName == nullptr ? std::string(baseName(file)) + ".txt"
                                                  : std::string(baseName(file)) + "_" + surfaceName + ".txt";
  return layout::child(grid, name);
}

void uploadGridConnectivity(RepositoryClient& client, const std::string& modelPath, const std::string& solverName,
                            const char* text, const char* surfaceName) {
  uploadGridFile(client, modelPath, solverName, GridFile::Connectivity, text, surfaceName);
}

void uploadNodePositions(RepositoryClient& client, const std::string& modelPath, const std::string& solverName,
                         const char* text, const char* surfaceName) {
  uploadGridFile(client, modelPath, solverName, GridFile::NodePositions, text, surfaceName);
}

}  // namespace VTX_120
