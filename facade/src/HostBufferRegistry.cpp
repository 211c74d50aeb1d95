/*
 * Records every block handed to the host so that releaseMemory can free it with delete[] of its
 * own element type: newBytes and adoptBytes feed the byte list, newDoubles the double list, and
 * release searches both lists.
 */
#include "HostBufferRegistry.h"

#include <algorithm>

namespace VTX_120 {

// The trailing () value-initialises the array, so every byte starts at zero.
char* HostBufferRegistry::newBytes(size_t size) { return adoptBytes(new char[size]()); }

char* HostBufferRegistry::adoptBytes(char* block) {
  if (block != nullptr) bytes_.push_back(block);
  return block;
}

double* HostBufferRegistry::newDoubles(size_t count) {
  double* block = new double[count]();
  doubles_.push_back(block);
  return block;
}

// Matching is by address alone: the byte list is searched first, then the double list, each
// linearly. Whichever list holds the block decides which delete[] frees it.
bool HostBufferRegistry::release(void* block) {
  if (block == nullptr) return false;
  auto byteEntry = std::find(bytes_.begin(), bytes_.end(), static_cast<char*>(block));
  if (byteEntry != bytes_.end()) {
    delete[] *byteEntry;
    bytes_.erase(byteEntry);
    return true;
  }
  auto doubleEntry = std::find(doubles_.begin(), doubles_.end(), static_cast<double*>(block));
  if (doubleEntry != doubles_.end()) {
    delete[] *doubleEntry;
    doubles_.erase(doubleEntry);
    return true;
  }
  return false;
}

}  // namespace VTX_120
