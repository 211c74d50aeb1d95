// Where the content of one downloaded file goes as its DIME attachment
// arrives: into one memory block, or into a local file. The runtime hands
// the bytes over in pieces (StreamedAttachments installs the callbacks), so
// no whole-file buffer of the runtime's own is ever made.
//
// A sink receives begin() once with the size the sender announced (a hint
// only: a hostile sender may lie), then append() for every piece, then
// finish() when the whole call has succeeded; a sink destroyed without
// finish() leaves nothing behind. Internal to the client layer; one call,
// one thread.
#ifndef VTX_REPOSITORY_ATTACHMENTSINK_H
#define VTX_REPOSITORY_ATTACHMENTSINK_H

#include <cstddef>
#include <memory>
#include <string>

namespace VTX_120 {

class AttachmentSink {
 public:
  virtual ~AttachmentSink() = default;
  virtual bool begin(size_t announcedSize) = 0;
  virtual bool append(const char* bytes, size_t count) = 0;
};

// The content in one block of size + 1 bytes ending in NUL.
class MemorySink : public AttachmentSink {
 public:
  // An announced size above this is not believed up front: the block grows
  // as bytes really arrive.
  static constexpr size_t kMaxUpfront = 256u << 20;

  bool begin(size_t announcedSize) override;
  bool append(const char* bytes, size_t count) override;
  // The block, owned by the caller (delete[]), and the content's size.
  char* release(long& size);

 private:
  bool reserve(size_t capacity);

  std::unique_ptr<char[]> block_;
  size_t capacity_ = 0;
  size_t size_ = 0;
};

// The content written to a new file beside localPath, which replaces
// localPath only at commit(): a failed download leaves localPath as it was.
class LocalFileSink : public AttachmentSink {
 public:
  explicit LocalFileSink(std::string localPath);
  ~LocalFileSink() override;
  LocalFileSink(const LocalFileSink&) = delete;
  LocalFileSink& operator=(const LocalFileSink&) = delete;

  bool begin(size_t announcedSize) override;
  bool append(const char* bytes, size_t count) override;
  // Closes the new file and moves it to localPath; false (and no new file
  // left) when that fails.
  bool commit();

 private:
  void discard();

  std::string localPath_;
  std::string partPath_;
  int fd_ = -1;
};

}  // namespace VTX_120

#endif
