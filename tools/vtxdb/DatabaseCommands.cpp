// vtxdb db create | status: the database root.
#include "CatalogueAddress.h"
#include "Command.h"
#include "Failure.h"
#include "Output.h"
#include "Session.h"

#include <iostream>

namespace vtx::cli {

namespace {

namespace result = VTX_120::result;

// Logging out first means a logged-in state seen after createQueltDb cannot be left over from the
// session's own user login.
void Create(Invocation& call) {
  VTX_120::CVTXDatabase& database = call.database();
  database.logout();
  const int created = database.createQueltDb();
  // The one operation whose 0 has two meanings: the login tells them apart.
  if (created == result::kDatabaseCreatedOrLoginFailed && !database.isLoggedIn()) {
    Fail(kFalseAnswer, "db create failed: the administrator login was refused");
  }
  // Any other result becomes the exit status, with the root named in the message.
  if (created != result::kDatabaseCreatedOrLoginFailed) {
    Fail(created, std::string("db create failed: ") + kDatabaseRoot + " exists already or the service refused it");
  }
  // A note, so --quiet suppresses it.
  call.console().note(std::string("created ") + kDatabaseRoot);
}

// Reports; a missing database is an answer, not a failure.
void Status(Invocation& call) {
  VTX_120::CVTXDatabase& database = call.database();
  // A missing root is printed as absent and the command still exits 0.
  const bool present = database.isQueltDatabaseInstantiated();
  const Session& session = call.session();
  // With --json one object with four keys goes to standard output instead of the three text lines.
  if (call.flag("--json")) {
    PrintJson(Json{{"service", session.serviceUrl()},
                   {"user", session.userName()},
                   {"root", kDatabaseRoot},
                   {"database", present}});
    return;
  }
  std::cout << "service:  " << session.serviceUrl() << "\n"
            << "user:     " << session.userName() << "\n"
            << "database: " << kDatabaseRoot << (present ? " (present)" : " (absent)") << "\n";
}

}  // namespace

void AddDatabaseCommands(std::vector<Command>& commands) {
  // Administrator access: the credentials given must be the service administrator's.
  commands.push_back({"db", "create", "", 0, 0,
                      "Create the database root (as administrator: the user given must be the "
                      "service's administrator).",
                      {}, Access::Administrator, Create});
  commands.push_back({"db", "status", "", 0, 0, "Show the service, the user and whether the database root exists.",
                      {JsonOption()}, Access::User, Status});
}

}  // namespace vtx::cli
