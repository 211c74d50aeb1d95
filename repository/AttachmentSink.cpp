#include "repository/AttachmentSink.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace VTX_120 {

namespace {

// A large block is fresh memory from the system, and each of its 4 KiB pages
// would fault on first write as the content arrives; in 2 MiB pages the
// faults are 512 times fewer. Only a hint: the block works either way.
void preferHugePages(char* block, size_t size) {
  constexpr uintptr_t kHugePage = 2u << 20;
  if (size < 2 * kHugePage) return;
  const uintptr_t start = (reinterpret_cast<uintptr_t>(block) + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + size) & ~(kHugePage - 1);
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

}  // namespace

bool MemorySink::begin(size_t announcedSize) {
  return reserve(announcedSize < kMaxUpfront ? announcedSize : kMaxUpfront);
}

bool MemorySink::reserve(size_t capacity) {
  // One byte more for the NUL that ends every block handed out.
  std::unique_ptr<char[]> bigger(new char[capacity + 1]);
  preferHugePages(bigger.get(), capacity + 1);
  if (size_) std::memcpy(bigger.get(), block_.get(), size_);
  block_ = std::move(bigger);
  capacity_ = capacity;
  return true;
}

bool MemorySink::append(const char* bytes, size_t count) {
  if (!block_) return false;
  if (count > capacity_ - size_) {
    const size_t needed = size_ + count;
    if (!reserve(needed > 2 * capacity_ ? needed : 2 * capacity_)) return false;
  }
  std::memcpy(block_.get() + size_, bytes, count);
  size_ += count;
  return true;
}

char* MemorySink::release(long& size) {
  if (!block_) reserve(0);
  block_[size_] = '\0';
  size = static_cast<long>(size_);
  size_ = capacity_ = 0;
  return block_.release();
}

LocalFileSink::LocalFileSink(std::string localPath) : localPath_(std::move(localPath)) {}

LocalFileSink::~LocalFileSink() { discard(); }

bool LocalFileSink::begin(size_t) {
  static std::atomic<unsigned> counter{0};
  partPath_ = localPath_ + ".part-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  fd_ = ::open(partPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd_ < 0) partPath_.clear();
  return fd_ >= 0;
}

bool LocalFileSink::append(const char* bytes, size_t count) {
  while (count > 0) {
    const ssize_t written = ::write(fd_, bytes, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    count -= static_cast<size_t>(written);
  }
  return true;
}

bool LocalFileSink::commit() {
  if (fd_ < 0) return false;
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  if (!closed || std::rename(partPath_.c_str(), localPath_.c_str()) != 0) {
    discard();
    return false;
  }
  partPath_.clear();
  return true;
}

void LocalFileSink::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!partPath_.empty()) std::remove(partPath_.c_str());
  partPath_.clear();
}

}  // namespace VTX_120
