// Fixed names of the model database inside the repository and the path
// helpers that every database operation builds its paths with.
//
// Paths are plain concatenations: a host's names become folder names as they
// are, with no trimming, escaping or check for "/". Stateless; thread-safe.
#ifndef VTX_MODELDB_DATABASELAYOUT_H
#define VTX_MODELDB_DATABASELAYOUT_H

#include <string>

namespace VTX_120 {
namespace layout {

inline constexpr const char kRepositoryRoot[] = "/Repository";
inline constexpr const char kDatabaseRootName[] = "queltdb";
inline constexpr const char kDatabaseRoot[] = "/Repository/queltdb";
inline constexpr const char kParametersFolder[] = "Parameters";
inline constexpr const char kPortsFolder[] = "Ports";
inline constexpr const char kSolversFolder[] = "Solvers";

// Below a solver folder: the numbered runs (instances), the surface reports of its runs (one folder per
// instance number) beside the PCA mode files, the grid files, and the
// pre-computed results.
inline constexpr const char kInstancesFolder[] = "Instances";
inline constexpr const char kReportsFolder[] = "Reports";
inline constexpr const char kPcaModesFolder[] = "PcaModes";
inline constexpr const char kGridFolder[] = "Grid";
inline constexpr const char kPreComputedResultsFolder[] = "PreComputedResults v1.0";

// The registry of simulation servers: one empty folder per server name.
inline constexpr const char kRegisteredServersName[] = "QueltRegisteredServers";
inline constexpr const char kSimulationServersName[] = "SimulationServers";
inline constexpr const char kRegisteredServers[] = "/Repository/QueltRegisteredServers";
inline constexpr const char kSimulationServers[] = "/Repository/QueltRegisteredServers/SimulationServers";

// Below a solver folder: the solver's input files, arranged as their
// relative paths say.
inline constexpr const char kFileSystemFolder[] = "FileSystem";
// Parameters with a meaning of their own: the input file list (options that
// are relative paths, never compared with the model's) and a species list
// whose options are compared with the model's by count only.
inline constexpr const char kFileSystemParameter[] = "file-system";
inline constexpr const char kPublicSpeciesParameter[] = "public-species";

// Category and type paths were built in fixed 1,024-byte buffers; longer
// paths are refused rather than cut.
inline constexpr size_t kMaxCatalogPath = 1023;

// Value types that carry extra properties; compared exactly.
inline constexpr const char kOptionType[] = "CAPE_OPTION";
inline constexpr const char kRealType[] = "CAPE_REAL";
inline constexpr const char kIntType[] = "CAPE_INT";

inline std::string child(const std::string& parent, const std::string& name) { return parent + "/" + name; }

inline std::string categoryPath(const std::string& root, const std::string& category) {
  return child(root, category);
}
inline std::string typePath(const std::string& root, const std::string& category, const std::string& type) {
  return child(categoryPath(root, category), type);
}
inline std::string modelPath(const std::string& root, const std::string& category, const std::string& type,
                             const std::string& model) {
  return child(typePath(root, category, type), model);
}
inline std::string solverPath(const std::string& root, const std::string& category, const std::string& type,
                              const std::string& model, const std::string& solver) {
  return child(child(modelPath(root, category, type, model), kSolversFolder), solver);
}
// The same below a model path that the host passes whole.
inline std::string solverPath(const std::string& modelPath, const std::string& solver) {
  return child(child(modelPath, kSolversFolder), solver);
}

inline bool hasBounds(const std::string& valueType) { return valueType == kRealType || valueType == kIntType; }

}  // namespace layout
}  // namespace VTX_120

#endif
