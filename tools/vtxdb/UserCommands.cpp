// vtxdb users create | count | disconnect | delete: the pool of numbered
// solver accounts, managed with the administrator's rights.
#include <iostream>

#include "Command.h"
#include "Confirmation.h"
#include "Failure.h"
#include "Output.h"
#include "ResultText.h"

namespace vtx::cli {

namespace {

namespace result = VTX_120::result;

// The facade after the credential check, logged out again: its pool
// operations log in as administrator by themselves.
VTX_120::CVTXDatabase& LoggedOut(Invocation& call) {
  VTX_120::CVTXDatabase& database = call.database();
  database.logout();
  return database;
}

// Rejects an N below 1, then checks that the database is absent while still logged in, and only
// then logs out. Success needs both the creation's answer and a fresh pool count to equal N.
void Create(Invocation& call) {
  const int wanted = Invocation::integer(call.argument(0), "N");
  if (wanted < 1) FailUsage("N must be at least 1");
  VTX_120::CVTXDatabase& database = call.database();
  // The answer is a count or the database creation's code (1 when the
  // database exists): asked first, so that a pool of one is not mistaken.
  const bool databaseExists = database.isQueltDatabaseInstantiated();
  // The logout comes after the existence check because the pool operations log in as administrator
  // by themselves, the same reason LoggedOut gives.
  database.logout();
  if (databaseExists) {
    Fail(result::kDatabaseRootNotCreated,
         "users create failed: the pool is made together with a new database, and the database exists already");
  }
  call.console().startProgress("creating " + std::to_string(wanted) + " pool accounts", wanted, "has been created");
  const int created = database.instantiateCFDUsers(wanted);
  call.console().finishProgress();
  // Counted again so that leftover accounts show up: with N 3, created 3 and a count of 4, the
  // command fails with "3 of 3 accounts created (the pool now counts 4)".
  const int pool = database.getNrCFDUsers();
  if (created == wanted && pool == wanted) {
    call.console().note("created " + std::to_string(wanted) + " pool accounts");
    return;
  }
  Fail(kFalseAnswer, "users create: " + std::to_string(created) + " of " + std::to_string(wanted) +
                         " accounts created (the pool now counts " + std::to_string(pool) + ")");
}

// Prints {"count": n} with --json, and otherwise the bare number on a line.
void Count(Invocation& call) {
  const int count = LoggedOut(call).getNrCFDUsers();
  if (call.flag("--json")) {
    PrintJson(Json{{"count", count}});
  } else {
    std::cout << count << "\n";
  }
}

void Disconnect(Invocation& call) {
  VTX_120::CVTXDatabase& database = LoggedOut(call);
  // The progress total is the pool size counted before any session is ended.
  call.console().startProgress("disconnecting the pool accounts", database.getNrCFDUsers(), "has been disconnected");
  database.disconnectAllQueltUsers();
  call.console().finishProgress();
  call.console().note("ended the sessions of the pool accounts");
}

void Delete(Invocation& call) {
  // Asked before the database is touched, with the command's --yes flag passed in.
  Confirm("delete every pool account", call.flag("--yes"));
  VTX_120::CVTXDatabase& database = LoggedOut(call);
  call.console().startProgress("deleting the pool accounts", database.getNrCFDUsers(), "has been deleted");
  database.deleteAllQueltUsers();
  call.console().finishProgress();
  // A recount after deleting: any account still there is a failure, for example "users delete: 2
  // pool accounts are left".
  const int left = database.getNrCFDUsers();
  if (left != 0) Fail(kFalseAnswer, "users delete: " + std::to_string(left) + " pool accounts are left");
  call.console().note("deleted the pool accounts");
}

}  // namespace

void AddUserCommands(std::vector<Command>& commands) {
  // Registers the four "users" verbs, all with Access::Administrator. Only create takes the
  // positional N, count adds the JSON option and delete adds the --yes option.
  commands.push_back({"users", "create", "N", 1, 1,
                      "Create the database and a pool of N accounts cfduser_000... (password = name) with "
                      "full control below /Repository; the database must not exist yet.",
                      {}, Access::Administrator, Create});
  commands.push_back({"users", "count", "", 0, 0, "Print the number of pool accounts.", {JsonOption()},
                      Access::Administrator, Count});
  commands.push_back({"users", "disconnect", "", 0, 0, "End every session of the pool accounts.", {},
                      Access::Administrator, Disconnect});
  commands.push_back({"users", "delete", "", 0, 0, "Delete every pool account.", {YesOption()},
                      Access::Administrator, Delete});
}

}  // namespace vtx::cli
