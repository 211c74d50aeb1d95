// File contents in the database.
//
// A file's bytes are kept in rows of at most kChunkBytes each, so that a file
// may be larger than one SQLite blob can be and so that neither writing nor
// reading ever holds more than one chunk in memory. FileContentStore works on
// a Database that the caller owns, inside the caller's transaction.
// FileContentReader streams one file's content out of its chunks; it is only
// valid while the read transaction that found the file stays open.
//
// Not thread-safe (one per Database).
#ifndef VTX_SERVER_FILECONTENTSTORE_H
#define VTX_SERVER_FILECONTENTSTORE_H

#include <cstdint>
#include <vector>

#include "Database.h"

namespace vtxserver {

inline constexpr std::size_t kChunkBytes = 1 << 20;

class FileContentStore {
 public:
  explicit FileContentStore(Database& db) : db_(db) {}
  // Replaces the content of the file object by size bytes read from the open
  // file descriptor fd, starting at offset 0.
  void replace(std::int64_t objectId, int fd, std::uint64_t size);
  std::uint64_t size(std::int64_t objectId);

 private:
  Database& db_;
};

class FileContentReader {
 public:
  FileContentReader(Database& db, std::int64_t objectId);
  ~FileContentReader();
  FileContentReader(const FileContentReader&) = delete;
  FileContentReader& operator=(const FileContentReader&) = delete;

  std::uint64_t size() const { return size_; }
  // Copies up to len further bytes into buf; answers how many (0 at the end).
  std::size_t read(char* buf, std::size_t len);

 private:
  struct Chunk {
    std::int64_t rowId;
    std::size_t bytes;
  };
  Database& db_;
  std::vector<Chunk> chunks_;
  std::uint64_t size_ = 0;
  std::size_t chunk_ = 0;
  std::size_t offset_ = 0;
  sqlite3_blob* blob_ = nullptr;
};

}  // namespace vtxserver

#endif
