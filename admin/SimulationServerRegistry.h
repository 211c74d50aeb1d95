// The registry of simulation servers in the repository: one empty folder per
// registered server name below layout::kSimulationServers. The context keeps
// the names as last read.
//
// Works through the client of the context (not owned). Logs nothing of its
// own but the deletion line of a registration that replaces a server.
// Stateless beyond the context; not thread-safe.
#ifndef VTX_ADMIN_SIMULATIONSERVERREGISTRY_H
#define VTX_ADMIN_SIMULATIONSERVERREGISTRY_H

#include <string>

#include "modeldb/LogSink.h"

namespace VTX_120 {

struct DatabaseContext;

// Makes the registry folders and the server's folder where they are
// missing; with keep false the server's folder is deleted first (through the
// catalogue's deletion, which refuses without a logger and logs its line), so
// that it comes back empty. True when all of them exist afterwards; false at
// the first one that cannot be created.
bool registerSimulationServer(DatabaseContext& context, LogSink& log, const std::string& server, bool keep);

// Replaces the context's server names by the registry's children, in the
// service's order; leaves them as they were when the registry is missing.
void downloadRegisteredSimulationServers(DatabaseContext& context);

}  // namespace VTX_120

#endif
