// The block the facade shares with its database operations: the client of
// the facade's repository connection (not owned: the facade owns the
// connection and clears this pointer when it releases it), the database root
// path, and the registered simulation servers as last read.
//
// Not thread-safe; belongs to one facade.
#ifndef VTX_MODELDB_DATABASECONTEXT_H
#define VTX_MODELDB_DATABASECONTEXT_H

#include <string>
#include <vector>

#include "modeldb/DatabaseLayout.h"

namespace VTX_120 {

class RepositoryClient;

struct DatabaseContext {
  RepositoryClient* client = nullptr;
  std::string root = layout::kDatabaseRoot;
  std::vector<std::string> simulationServers;
};

}  // namespace VTX_120

#endif
