/*
 * Keeps the registry of simulation servers: it creates the folder chain down to one server's
 * folder, making each folder only where it is missing, and copies the registered names into the
 * context.
 */
#include "admin/SimulationServerRegistry.h"

#include <memory>

#include "modeldb/Catalogue.h"
#include "modeldb/DatabaseContext.h"
#include "modeldb/DatabaseLayout.h"
#include "repository/RepositoryClient.h"
#include "repository/RepositoryObject.h"

namespace VTX_120 {

namespace {

bool exists(RepositoryClient& client, const std::string& path) {
  return std::unique_ptr<RepositoryObject>(client.findObject(path)) != nullptr;
}

// The parent is known to exist: it was found or made just before.
bool ensureFolder(RepositoryClient& client, const std::string& parent, const std::string& name) {
  // The lookup comes first, so an existing folder is kept together with its contents.
  if (exists(client, layout::child(parent, name))) return true;
  return !client.createFolderWithoutLookup(parent, name).empty();
}

}  // namespace

bool registerSimulationServer(DatabaseContext& context, LogSink& log, const std::string& server, bool keep) {
  RepositoryClient& client = *context.client;
  // With keep false the server's folder is deleted first, so that the last ensureFolder below
  // makes it again, empty.
  if (!keep) Catalogue(context).deleteItem(layout::child(layout::kSimulationServers, server), log);
  // The && chain stops at the first folder that cannot be made. The registry folders come before
  // the server's folder, as ensureFolder's rule that its parent exists requires.
  return ensureFolder(client, layout::kRepositoryRoot, layout::kRegisteredServersName) &&
         ensureFolder(client, layout::kRegisteredServers, layout::kSimulationServersName) &&
         ensureFolder(client, layout::kSimulationServers, server);
}

void downloadRegisteredSimulationServers(DatabaseContext& context) {
  std::unique_ptr<RepositoryObject> registry(context.client->findObject(layout::kSimulationServers));
  // A missing registry leaves the context's names as they were.
  if (registry) context.simulationServers = registry->getChildNames();
}

}  // namespace VTX_120
