// One stored file read into memory: the content followed by one NUL byte,
// so that texts can be used as C strings. The block is owned here until
// release() hands it over (to the facade, which records it for the host).
//
// Reading looks the file up first: a missing file and a failed download are
// the same "nothing read". Not thread-safe: uses the caller's client.
#ifndef VTX_SURFACES_STOREDFILE_H
#define VTX_SURFACES_STOREDFILE_H

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace VTX_120 {

class RepositoryClient;

struct StoredFile {
  std::unique_ptr<char[]> bytes;  // size + 1 bytes, the last one NUL
  long size = 0;

  std::string_view text() const { return std::string_view(bytes.get(), static_cast<size_t>(size)); }
};

// nullopt when no file is stored at path or its download fails.
std::optional<StoredFile> readStoredFile(RepositoryClient& client, const std::string& path);

}  // namespace VTX_120

#endif
