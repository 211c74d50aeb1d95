// Reading stored parameter and port folders back into records, shared by the
// model download and the solver export.
//
// readChildRecords lists the children of a folder and fills one element of a
// new array per child, in the service's order. A child that was listed but
// can no longer be found is skipped, so the filled count may be smaller than
// the array; the array belongs to the caller (to be handed to a record).
// Stateless; not thread-safe.
#ifndef VTX_MODELDB_RECORDREADING_H
#define VTX_MODELDB_RECORDREADING_H

#include <memory>
#include <optional>
#include <string>

#include <vtxdb/VTXObjects.h>

#include "modeldb/DatabaseLayout.h"
#include "repository/RepositoryClient.h"
#include "repository/RepositoryObject.h"

namespace VTX_120 {

void readParameter(const RepositoryObject& folder, CVTXParameter& parameter);
void readPort(const RepositoryObject& folder, CVTXPort& port);

template <typename Record>
struct ChildRecords {
  Record* array = nullptr;  // made with Record::newArray; null when there are no children
  int filled = 0;           // elements 0 .. filled - 1 hold the children found
};

// Nothing when the folder itself is missing.
template <typename Record, typename Fill>
std::optional<ChildRecords<Record>> readChildRecords(RepositoryClient& client, const std::string& folderPath,
                                                    Fill fill) {
  std::unique_ptr<RepositoryObject> folder(client.findObject(folderPath));
  if (!folder) return std::nullopt;
  const std::vector<std::string> children = folder->getChildNames();
  ChildRecords<Record> result;
  result.array = Record::newArray(static_cast<int>(children.size()));
  for (const std::string& name : children) {
    std::unique_ptr<RepositoryObject> child(client.findObject(layout::child(folderPath, name)));
    if (!child) continue;
    fill(*child, result.array[result.filled]);
    ++result.filled;
  }
  return result;
}

}  // namespace VTX_120

#endif
