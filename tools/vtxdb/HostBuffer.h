// A block the facade handed out (a byte buffer or an array of doubles),
// given back through releaseMemory when the holder ends.
#ifndef VTX_TOOLS_VTXDB_HOSTBUFFER_H
#define VTX_TOOLS_VTXDB_HOSTBUFFER_H

#include <vtxdb/CVTXDatabase.h>

namespace vtx::cli {

template <typename T>
class HostBuffer {
 public:
  explicit HostBuffer(VTX_120::CVTXDatabase& database) : database_(database) {}
  ~HostBuffer() {
    if (block_) database_.releaseMemory(block_);
  }
  HostBuffer(const HostBuffer&) = delete;
  HostBuffer& operator=(const HostBuffer&) = delete;

  // For the facade to fill.
  T*& out() { return block_; }
  const T* get() const { return block_; }

 private:
  VTX_120::CVTXDatabase& database_;
  T* block_ = nullptr;
};

}  // namespace vtx::cli

#endif
