// One vtxdb command: its words ("model upload"), its arguments and options
// for the command line and the help, the access it needs, and the function
// that runs it. The table of all commands is in CommandTable.cpp; each noun
// adds its own from a file of its own (ModelCommands.cpp, ...).
#ifndef VTX_TOOLS_VTXDB_COMMAND_H
#define VTX_TOOLS_VTXDB_COMMAND_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <vtxdb/CVTXDatabase.h>

#include "Console.h"

namespace vtx::cli {

class Session;

// valueName empty: a flag.
struct OptionSpec {
  std::string name;  // "--output"
  std::string valueName;
  std::string help;
};

// What a command needs of the service before it runs.
enum class Access {
  User,           // open, logged in as the user
  Administrator,  // as User; the credentials also serve the facade's own administrator logins
};

class Invocation;

struct Command {
  std::string noun;
  std::string verb;  // empty for a command of one word ("backup")
  std::string arguments;
  int minArguments;
  int maxArguments;
  std::string summary;
  std::vector<OptionSpec> options;
  Access access;
  void (*run)(Invocation&);

  std::string words() const { return verb.empty() ? noun : noun + " " + verb; }
};

// What a running command sees: its arguments, its options, the facade
// (connected on first use) and standard error.
class Invocation {
 public:
  Invocation(const Command& command, std::vector<std::string> arguments, std::multimap<std::string, std::string> options,
             Session& session, Console& console);

  const std::string& argument(size_t index) const { return arguments_.at(index); }
  size_t argumentCount() const { return arguments_.size(); }
  bool flag(const std::string& name) const { return options_.count(name) > 0; }
  // The value of an option (the last one given), or fallback when it was
  // not given.
  std::string value(const std::string& name, const std::string& fallback = "") const;
  // Every value of a repeatable option, in command-line order.
  std::vector<std::string> values(const std::string& name) const;
  // An option or argument text read as an integer; a bad command line otherwise.
  static int integer(const std::string& text, const std::string& what);

  // The facade, connected as the command's access says.
  VTX_120::CVTXDatabase& database();
  Console& console() { return console_; }
  // Who is connected where (after database()).
  const Session& session() const { return session_; }

 private:
  const Command& command_;
  std::vector<std::string> arguments_;
  std::multimap<std::string, std::string> options_;
  Session& session_;
  Console& console_;
};

// Options many commands share, with the same help everywhere.
OptionSpec JsonOption();
OptionSpec YesOption();
OptionSpec OutputOption(const std::string& what);

// The commands of each noun, in help order.
void AddDatabaseCommands(std::vector<Command>& commands);
void AddCatalogueCommands(std::vector<Command>& commands);
void AddModelCommands(std::vector<Command>& commands);
void AddSolverCommands(std::vector<Command>& commands);
void AddInstanceCommands(std::vector<Command>& commands);
void AddSurfaceCommands(std::vector<Command>& commands);
void AddPcaCommands(std::vector<Command>& commands);
void AddResultsCommands(std::vector<Command>& commands);
void AddBackupCommands(std::vector<Command>& commands);
void AddUserCommands(std::vector<Command>& commands);
void AddServerCommands(std::vector<Command>& commands);

const std::vector<Command>& AllCommands();

}  // namespace vtx::cli

#endif
