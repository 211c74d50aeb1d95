// Managing the pool of numbered solver accounts with the administrator's
// rights: creating "cfduser_000" ... with full control of the repository,
// logging every pool account out of the service, deleting them.
//
// Each operation logs in as administrator on its own and out again, which
// leaves the caller's logged-in flag false. Progress goes to the log at
// LogLevel::Quelt, failures at LogLevel::Always. Stateless; not thread-safe.
#ifndef VTX_ADMIN_USERPOOL_H
#define VTX_ADMIN_USERPOOL_H

#include <string>
#include <vector>

#include "modeldb/LogSink.h"

namespace VTX_120 {

class RepositoryClient;
class RepositorySession;

// "cfduser_%03d" of number.
std::string poolAccountName(int number);

// Pool accounts among the repository's users, in the service's order.
std::vector<std::string> poolAccounts(RepositoryClient& client);

// Deletes every pool account; nothing when the administrator login fails.
void deleteAllPoolAccounts(RepositorySession& session, RepositoryClient& client, LogSink& log, bool& loggedIn);

// Logs each pool account in (its password is its name) and out again, which
// ends its sessions; an account that cannot log in is passed over.
void disconnectAllPoolAccounts(RepositorySession& session, RepositoryClient& client, LogSink& log,
                               bool& loggedIn);

struct PoolCreation {
  int created;
  // False when an account could not be created; the caller then closes the
  // connection.
  bool complete;
};

// Creates count accounts and grants each full control of everything below
// the repository root. created is count when all were made (also for a count
// of 0 or less), the number made before the first failure otherwise, and 0
// when the administrator login fails.
PoolCreation createPoolAccounts(RepositorySession& session, RepositoryClient& client, LogSink& log, bool& loggedIn,
                                int count);

}  // namespace VTX_120

#endif
