// The block the facade shares with its database operations: the client and
// proxy built by open (not owned here: the facade owns them and clears these
// pointers when it releases them), the database root path, the endpoint the
// proxy talks to, and the registered simulation servers as last read.
//
// Not thread-safe; belongs to one facade.
#ifndef VTX_MODELDB_DATABASECONTEXT_H
#define VTX_MODELDB_DATABASECONTEXT_H

#include <string>
#include <vector>

#include "modeldb/DatabaseLayout.h"

namespace VTX_120 {

class OstrellBindingProxy;
class RepositoryClient;

struct DatabaseContext {
  RepositoryClient* client = nullptr;
  OstrellBindingProxy* proxy = nullptr;
  std::string root = layout::kDatabaseRoot;
  // The proxy keeps only a pointer to its endpoint; the text lives here so
  // that releasing the proxy's per-call data cannot take it away.
  std::string endpoint;
  std::vector<std::string> simulationServers;
};

}  // namespace VTX_120

#endif
