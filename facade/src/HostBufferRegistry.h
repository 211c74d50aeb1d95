// The memory blocks the facade has handed to the host: byte buffers (file
// contents, size + 1 bytes ending in NUL) and arrays of doubles. A block is
// recorded in the same step as it is made, belongs to the host from then on,
// and is freed only when the host gives it back through release().
//
// Blocks not given back when the registry dies stay allocated: the host may
// still be using them. Not thread-safe; belongs to one facade.
#ifndef VTX_FACADE_HOSTBUFFERREGISTRY_H
#define VTX_FACADE_HOSTBUFFERREGISTRY_H

#include <cstddef>
#include <vector>

namespace VTX_120 {

class HostBufferRegistry {
 public:
  HostBufferRegistry() = default;
  HostBufferRegistry(const HostBufferRegistry&) = delete;
  HostBufferRegistry& operator=(const HostBufferRegistry&) = delete;

  // A zero-filled block of size bytes, recorded.
  char* newBytes(size_t size);
  // Records a block made with new char[]; null is not recorded.
  char* adoptBytes(char* block);
  // A zero-filled array of count doubles, recorded.
  double* newDoubles(size_t count);

  // Frees a recorded block of either kind and forgets it; false (and nothing
  // freed) for a pointer that is not recorded, null included.
  bool release(void* block);

  size_t byteBlockCount() const { return bytes_.size(); }
  size_t doubleBlockCount() const { return doubles_.size(); }

 private:
  std::vector<char*> bytes_;
  std::vector<double*> doubles_;
};

}  // namespace VTX_120

#endif
