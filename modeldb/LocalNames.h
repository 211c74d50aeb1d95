// Names that come back from the service become local file and directory
// names when folders are downloaded or backed up. Only a plain name may: one
// that is empty, "." or "..", or holds a path separator or a NUL, would let a
// repository write outside the local directory it was given.
//
// Pure; thread-safe.
#ifndef VTX_MODELDB_LOCALNAMES_H
#define VTX_MODELDB_LOCALNAMES_H

#include <string>

namespace VTX_120 {

inline bool isSafeLocalName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

}  // namespace VTX_120

#endif
