// The table of all commands, in help order, and what every command shares.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iterator>

#include "Command.h"
#include "Failure.h"
#include "Session.h"

namespace vtx::cli {

// A function-local static, so the table is built once, on the first call; the Add order is the
// help order and the order FindCommand scans.
const std::vector<Command>& AllCommands() {
  static const std::vector<Command> commands = [] {
    std::vector<Command> all;
    AddDatabaseCommands(all);
    AddCatalogueCommands(all);
    AddModelCommands(all);
    AddSolverCommands(all);
    AddInstanceCommands(all);
    AddSurfaceCommands(all);
    AddPcaCommands(all);
    AddResultsCommands(all);
    AddBackupCommands(all);
    AddUserCommands(all);
    AddServerCommands(all);
    return all;
  }();
  return commands;
}

OptionSpec JsonOption() { return {"--json", "", "print the answer as JSON"}; }
OptionSpec YesOption() { return {"--yes", "", "do not ask before destroying (needed away from a terminal)"}; }
// what completes the help sentence: OutputOption("the report") reads "write the report to FILE
// instead of standard output".
OptionSpec OutputOption(const std::string& what) {
  return {"--output", "FILE", "write " + what + " to FILE instead of standard output"};
}

Invocation::Invocation(const Command& command, std::vector<std::string> arguments,
                       std::multimap<std::string, std::string> options, Session& session, Console& console)
    : command_(command),
      arguments_(std::move(arguments)),
      options_(std::move(options)),
      session_(session),
      console_(console) {}

// Equal keys keep their command-line order in the multimap, so the one before last is the last
// given: "--output a --output b" yields "b".
std::string Invocation::value(const std::string& name, const std::string& fallback) const {
  auto [first, last] = options_.equal_range(name);
  return first == last ? fallback : std::prev(last)->second;
}

std::vector<std::string> Invocation::values(const std::string& name) const {
  std::vector<std::string> all;
  auto [first, last] = options_.equal_range(name);
  for (auto it = first; it != last; ++it) all.push_back(it->second);
  return all;
}

// errno is reset because strtol only sets it on overflow; end must reach the terminator so "12x"
// fails; empty text needs its own test because strtol leaves end at its terminator; the int bounds
// matter where long is wider than int.
int Invocation::integer(const std::string& text, const std::string& what) {
  errno = 0;
  char* end = nullptr;
  const long number = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno == ERANGE || number < INT_MIN || number > INT_MAX) {
    FailUsage(what + ": \"" + text + "\" is not a whole number");
  }
  return static_cast<int>(number);
}

// Connects through the Session with the access level from the command's table entry.
VTX_120::CVTXDatabase& Invocation::database() { return session_.connect(command_.access); }

}  // namespace vtx::cli
