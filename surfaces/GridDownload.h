// Reading a solver's grid files back: the grid connectivity and the node
// positions, of the whole solver (no surface name) or of one surface. The
// files are opaque texts, returned byte for byte. Stateless; not
// thread-safe (uses the caller's client).
#ifndef VTX_SURFACES_GRIDDOWNLOAD_H
#define VTX_SURFACES_GRIDDOWNLOAD_H

#include <optional>
#include <string>

#include "surfaces/StoredFile.h"
#include "surfaces/SurfacePaths.h"

namespace VTX_120 {

class RepositoryClient;

// surface null: the whole solver's file. nullopt when the file is missing or
// not read.
std::optional<StoredFile> readGridFile(RepositoryClient& client, const std::string& modelPath,
                                       const std::string& solver, surfacepath::GridFile kind, const char* surface);

}  // namespace VTX_120

#endif
