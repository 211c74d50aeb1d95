/*
 * Maps file objects to files in the content folder through the file_contents rows, and streams one
 * such file. The store only runs prepared queries on the caller's Database, so its reads and
 * writes belong to whatever transaction the caller holds. replace reads the old row before
 * overwriting it, so the caller learns which content file became unused. The reader pulls the file
 * in 256 KiB pread calls at a running offset and hands out pieces of that buffer, stopping at the
 * recorded size.
 */
#include "FileContentStore.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "ObjectStore.h"

namespace vtxserver {

std::optional<StoredContent> FileContentStore::replace(std::int64_t objectId,
                                                      const StoredContent& content) {
  // Read before the write so the caller can delete the replaced content file once its transaction
  // commits.
  std::optional<StoredContent> before = find(objectId);
  Query q(db_, "INSERT OR REPLACE INTO file_contents(object_id, content, size) VALUES(?1, ?2, ?3)");
  q.bind(1, objectId).bind(2, content.name).bind(3, static_cast<std::int64_t>(content.size));
  q.run();
  return before;
}

std::optional<StoredContent> FileContentStore::find(std::int64_t objectId) {
  Query q(db_, "SELECT content, size FROM file_contents WHERE object_id = ?1");
  q.bind(1, objectId);
  // No row means the object has no content yet; callers decide whether that is an error.
  if (!q.step()) return std::nullopt;
  return StoredContent{q.text(0), static_cast<std::uint64_t>(q.integer(1))};
}

std::vector<std::string> FileContentStore::namesAtOrBelow(const std::string& path) {
  std::vector<std::string> names;
  Query q(db_,
          "SELECT c.content FROM file_contents c JOIN objects o ON o.id = c.object_id "
          "WHERE o.path = ?1 OR (o.path >= ?2 AND o.path < ?3)");
  // Matches the path itself plus the range of paths between ObjectStore's belowStart and belowEnd
  // bounds.
  q.bind(1, path).bind(2, ObjectStore::belowStart(path)).bind(3, ObjectStore::belowEnd(path));
  while (q.step()) names.push_back(q.text(0));
  return names;
}

std::set<std::string> FileContentStore::allNames() {
  std::set<std::string> names;
  // Duplicate names collapse in the set.
  Query q(db_, "SELECT content FROM file_contents");
  while (q.step()) names.insert(q.text(0));
  return names;
}

FileContentReader::FileContentReader(int fd, std::uint64_t size) : fd_(fd), size_(size) {}

// The reader owns the descriptor it was given, and copying is deleted, so it is closed exactly
// once.
FileContentReader::~FileContentReader() { close(fd_); }

std::size_t FileContentReader::read(char* buf, std::size_t len) {
  if (bufferStart_ == bufferEnd_) {
    // The recorded size, not the file's length on disk, marks the end.
    if (offset_ >= size_) return 0;
    // Allocated on the first refill, so a reader that is never read holds no buffer.
    if (!buffer_) buffer_.reset(new char[kBufferBytes]);
    // Example: size 300 KiB, second refill at offset 256 KiB asks for 44 KiB.
    std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kBufferBytes, size_ - offset_));
    ssize_t n;
    do {
      n = pread(fd_, buffer_.get(), want, static_cast<off_t>(offset_));
    } while (n < 0 && errno == EINTR);
    if (n < 0) throw StorageError(std::string("cannot read a file content: ") + std::strerror(errno));
    // Zero bytes before the recorded size is reached means the file shrank.
    if (n == 0) throw StorageError("a file content is shorter than recorded");
    bufferStart_ = 0;
    bufferEnd_ = static_cast<std::size_t>(n);
    // pread leaves the file position alone, so the offset is kept here; a short read just means
    // the next refill continues from it.
    offset_ += static_cast<std::uint64_t>(n);
  }
  // Example: with 256 KiB buffered and len 8 KiB, one refill serves 32 calls.
  std::size_t n = std::min(len, bufferEnd_ - bufferStart_);
  std::memcpy(buf, buffer_.get() + bufferStart_, n);
  bufferStart_ += n;
  return n;
}

}  // namespace vtxserver
