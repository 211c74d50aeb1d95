/*
 * Downloads a repository file into a StoredFile after checking that it exists, and takes over the
 * buffer the client fills.
 */
#include "surfaces/StoredFile.h"

#include "repository/RepositoryClient.h"

namespace VTX_120 {

std::optional<StoredFile> readStoredFile(RepositoryClient& client, const std::string& path) {
  std::unique_ptr<RepositoryObject> found(client.findObject(path));
  if (!found) return std::nullopt;
  char* buffer = nullptr;
  long size = 0;
  client.downloadFileToMemory(path, buffer, size);
  // The client leaves the arguments alone on failure.
  if (buffer == nullptr) return std::nullopt;
  StoredFile file;
  // unique_ptr<char[]> frees the block with delete[].
  file.bytes.reset(buffer);
  file.size = size;
  return file;
}

}  // namespace VTX_120
