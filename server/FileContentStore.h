// Which content each file object has: the rows of file_contents, naming a
// file of the ContentFolder and its size.
//
// FileContentStore works on a Database that the caller owns, inside the
// caller's transaction. FileContentReader streams one content file in large
// reads; it holds its own descriptor, so it stays valid after the
// transaction ends and after the content is replaced or deleted.
//
// Not thread-safe (one per Database).
#ifndef VTX_SERVER_FILECONTENTSTORE_H
#define VTX_SERVER_FILECONTENTSTORE_H

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Database.h"

namespace vtxserver {

struct StoredContent {
  std::string name;  // in the ContentFolder
  std::uint64_t size = 0;
};

class FileContentStore {
 public:
  explicit FileContentStore(Database& db) : db_(db) {}
  // Points the file object at a content; answers the content it had before.
  std::optional<StoredContent> replace(std::int64_t objectId, const StoredContent& content);
  std::optional<StoredContent> find(std::int64_t objectId);
  // The contents of the files at or below path.
  std::vector<std::string> namesAtOrBelow(const std::string& path);
  std::set<std::string> allNames();

 private:
  Database& db_;
};

class FileContentReader {
 public:
  // Takes over fd.
  FileContentReader(int fd, std::uint64_t size);
  ~FileContentReader();
  FileContentReader(const FileContentReader&) = delete;
  FileContentReader& operator=(const FileContentReader&) = delete;

  std::uint64_t size() const { return size_; }
  // Copies up to len further bytes into buf; answers how many (0 at the end).
  std::size_t read(char* buf, std::size_t len);

 private:
  // gSOAP asks for the bytes of an attachment in small pieces, so the file
  // is read in large ones and handed out from here.
  static constexpr std::size_t kBufferBytes = 256 << 10;
  int fd_;
  std::uint64_t size_;
  std::uint64_t offset_ = 0;
  std::unique_ptr<char[]> buffer_;
  std::size_t bufferStart_ = 0;
  std::size_t bufferEnd_ = 0;
};

}  // namespace vtxserver

#endif
