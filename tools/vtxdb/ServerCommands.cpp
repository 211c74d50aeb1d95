// vtxdb servers register | list: the registry of simulation servers.
#include <iostream>

#include "Command.h"
#include "Confirmation.h"
#include "Failure.h"
#include "Output.h"

namespace vtx::cli {

namespace {

void Register(Invocation& call) {
  const std::string& name = call.argument(0);
  const bool reset = call.flag("--reset");
  // Only --reset empties the folder, so only then is a confirmation asked for, and --yes skips the
  // question.
  if (reset) Confirm("empty the registry folder of server " + name, call.flag("--yes"));
  // The facade receives the inverse of --reset as its second argument. A false answer ends the
  // command with kFalseAnswer.
  if (!call.database().registerQUELTSimulationServer(name.c_str(), !reset)) {
    Fail(kFalseAnswer, "registering simulation server " + name + " failed");
  }
  call.console().note("registered simulation server " + name);
}

void List(Invocation& call) {
  VTX_120::CVTXDatabase& database = call.database();
  // The registry is fetched before it is counted and read.
  database.downloadRegisteredSimulationServers();
  std::vector<std::string> names;
  for (int i = 0; i < database.getNrRegisteredSimulationServers(); ++i) {
    // A null name is skipped, so the printed list can be shorter than the count the facade
    // reports.
    if (const char* name = database.getRegisteredSimulationServer(i)) names.emplace_back(name);
  }
  // With --json the names go out as one JSON value and the plain lines are skipped.
  if (call.flag("--json")) {
    PrintJson(names);
    return;
  }
  for (const std::string& name : names) std::cout << name << "\n";
}

}  // namespace

void AddServerCommands(std::vector<Command>& commands) {
  commands.push_back({"servers", "register", "NAME", 1, 1, "Register a simulation server.",
                      {{"--reset", "", "make the server's folder again, empty"}, YesOption()}, Access::User,
                      Register});
  commands.push_back({"servers", "list", "", 0, 0, "List the registered simulation servers.", {JsonOption()},
                      Access::User, List});
}

}  // namespace vtx::cli
