// The in-memory copy of the catalogue that the host browses: categories,
// types, models (with their description and, in a deep snapshot, the names
// of their parameters, species and ports), solvers and instance names.
// Every list keeps the order in which the service listed the folders.
//
// Plain values, owned by whoever holds the snapshot (the facade keeps one in
// its DownloadedNames). Not thread-safe.
#ifndef VTX_BROWSE_CATALOGUESNAPSHOT_H
#define VTX_BROWSE_CATALOGUESNAPSHOT_H

#include <string>
#include <vector>

namespace VTX_120 {

struct SnapshotSolver {
  std::string name;
  std::vector<std::string> instanceNames;
};

struct SnapshotModel {
  std::string name;
  std::string description;
  // Filled only by a deep snapshot.
  std::vector<std::string> speciesNames;
  std::vector<std::string> portNames;
  std::vector<std::string> parameterNames;
  std::vector<SnapshotSolver> solvers;
};

struct SnapshotType {
  std::string name;
  std::vector<SnapshotModel> models;
};

struct SnapshotCategory {
  std::string name;
  std::vector<SnapshotType> types;
};

using CatalogueSnapshot = std::vector<SnapshotCategory>;

}  // namespace VTX_120

#endif
