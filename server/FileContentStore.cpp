#include "FileContentStore.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace vtxserver {

void FileContentStore::replace(std::int64_t objectId, int fd, std::uint64_t size) {
  {
    Query q(db_, "DELETE FROM file_chunks WHERE object_id = ?1");
    q.bind(1, objectId);
    q.run();
  }
  std::unique_ptr<char[]> buffer(new char[kChunkBytes]);
  std::uint64_t done = 0;
  std::int64_t seq = 0;
  while (done < size) {
    std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kChunkBytes, size - done));
    std::size_t got = 0;
    while (got < want) {
      ssize_t n = pread(fd, buffer.get() + got, want - got, static_cast<off_t>(done + got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw StorageError(std::string("cannot read a received attachment back: ") +
                                     (n < 0 ? std::strerror(errno) : "short file"));
      got += static_cast<std::size_t>(n);
    }
    Query q(db_, "INSERT INTO file_chunks(object_id, seq, data) VALUES(?1, ?2, ?3)");
    q.bind(1, objectId).bind(2, ++seq).bindBlob(3, buffer.get(), want);
    q.run();
    done += want;
  }
}

std::uint64_t FileContentStore::size(std::int64_t objectId) {
  Query q(db_, "SELECT COALESCE(SUM(length(data)), 0) FROM file_chunks WHERE object_id = ?1");
  q.bind(1, objectId);
  q.step();
  return static_cast<std::uint64_t>(q.integer(0));
}

FileContentReader::FileContentReader(Database& db, std::int64_t objectId) : db_(db) {
  Query q(db_, "SELECT id, length(data) FROM file_chunks WHERE object_id = ?1 ORDER BY seq");
  q.bind(1, objectId);
  while (q.step()) {
    Chunk c{q.integer(0), static_cast<std::size_t>(q.integer(1))};
    size_ += c.bytes;
    chunks_.push_back(c);
  }
}

FileContentReader::~FileContentReader() {
  if (blob_) sqlite3_blob_close(blob_);
}

std::size_t FileContentReader::read(char* buf, std::size_t len) {
  std::size_t copied = 0;
  while (copied < len && chunk_ < chunks_.size()) {
    const Chunk& c = chunks_[chunk_];
    if (offset_ >= c.bytes) {
      ++chunk_;
      offset_ = 0;
      continue;
    }
    if (!blob_) {
      if (sqlite3_blob_open(db_.handle(), "main", "file_chunks", "data", c.rowId, 0, &blob_) !=
          SQLITE_OK) {
        blob_ = nullptr;
        db_.fail("cannot open a file chunk");
      }
    } else if (offset_ == 0) {
      if (sqlite3_blob_reopen(blob_, c.rowId) != SQLITE_OK) db_.fail("cannot open a file chunk");
    }
    std::size_t n = std::min(len - copied, c.bytes - offset_);
    if (sqlite3_blob_read(blob_, buf + copied, static_cast<int>(n), static_cast<int>(offset_)) !=
        SQLITE_OK)
      db_.fail("cannot read a file chunk");
    copied += n;
    offset_ += n;
  }
  return copied;
}

}  // namespace vtxserver
