// The surface reports of a solver's runs in the repository: storing one
// (which feeds the surface's PCA modes when the report is signed), testing
// for one, and reading one back as bytes or as values.
//
// A report lives at model path + "/Solvers/" solver "/Reports/" + the run's
// number in nine digits + "/" surface. Stateless functions over the
// caller's client; nothing is logged. Not thread-safe (the client is not).
#ifndef VTX_SURFACES_SURFACEREPORTS_H
#define VTX_SURFACES_SURFACEREPORTS_H

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "surfaces/StoredFile.h"

namespace VTX_120 {

class RepositoryClient;

// Stores size bytes of data unchanged (whether the store worked is not
// told). A report that starts with the signature and whose count and values
// read completely then updates the surface's PCA modes; any other report
// is only stored.
void storeSurfaceReport(RepositoryClient& client, const std::string& modelPath, const std::string& solver,
                        const std::string& surface, int instance, const char* data, std::size_t size);

bool isSurfaceReportStored(RepositoryClient& client, const std::string& modelPath, const std::string& solver,
                           int instance, const std::string& surface);

// The stored bytes; nullopt when the report is missing or not read.
std::optional<StoredFile> readSurfaceReport(RepositoryClient& client, const std::string& modelPath,
                                            const std::string& solver, int instance, const std::string& surface);

// The values of a stored report with the exact signature; nullopt when the
// report is missing, not read, unsigned, or holds fewer values than its
// count (or a negative count). A count of 0 gives an empty array.
std::optional<std::vector<double>> readSurfaceValues(RepositoryClient& client, const std::string& modelPath,
                                                     const std::string& solver, int instance,
                                                     const std::string& surface);

}  // namespace VTX_120

#endif
