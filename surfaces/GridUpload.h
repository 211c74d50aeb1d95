// Storing the two grid description files of a solver: the grid
// connectivity and the node positions, once for the whole solver (null
// surface name) or once per named surface, as files in the solver's "Grid"
// folder (surfacepath::gridFile). The texts are opaque: stored without
// their terminating NUL, byte for byte. Missing folders on the way are made
// by the upload itself.
//
// Written only while a solver is imported; a failed store is not reported
// (the solver import does not look at it). Stateless; not thread-safe.
#ifndef VTX_SURFACES_GRIDUPLOAD_H
#define VTX_SURFACES_GRIDUPLOAD_H

#include <string>

namespace VTX_120 {

class RepositoryClient;

// A null text stores nothing.
void uploadGridConnectivity(RepositoryClient& client, const std::string& modelPath, const std::string& solverName,
                            const char* text, const char* surfaceName);
void uploadNodePositions(RepositoryClient& client, const std::string& modelPath, const std::string& solverName,
                         const char* text, const char* surfaceName);

}  // namespace VTX_120

#endif
