// What every worker's service shares: the settings, the session table, the
// failed-login table, the password hasher, the content folder and a few facts
// fixed at start.
//
// Built once by RepositoryServer before the workers start and outlives them;
// the workers only read it, except the SessionTable, the LoginThrottle and
// the ContentFolder, which are thread-safe.
#ifndef VTX_SERVER_SERVICEENVIRONMENT_H
#define VTX_SERVER_SERVICEENVIRONMENT_H

#include <string>

#include "ContentFolder.h"
#include "LoginThrottle.h"
#include "PasswordHasher.h"
#include "ServerOptions.h"
#include "SessionTable.h"

namespace vtxserver {

struct ServiceEnvironment {
  const ServerOptions& options;
  SessionTable& sessions;
  LoginThrottle& loginThrottle;
  const PasswordHasher& hasher;
  std::string adminName;   // the stored administrator account
  std::string serviceUrl;  // "http://ADDR:PORT/vtx/services/OstrellBinding"
  int port = 0;
  std::string spoolDir;    // where received attachments wait for their request
  ContentFolder& contents;
};

}  // namespace vtxserver

#endif
