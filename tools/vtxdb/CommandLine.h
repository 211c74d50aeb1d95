// Reading the command line: options may stand anywhere ("--name VALUE",
// "--name=VALUE", a few one-letter forms), "--" ends them, and the other
// words are the noun, the verb and the command's arguments. Also the help
// texts of every level.
#ifndef VTX_TOOLS_VTXDB_COMMANDLINE_H
#define VTX_TOOLS_VTXDB_COMMANDLINE_H

#include <map>
#include <string>
#include <vector>

#include "Command.h"

namespace vtx::cli {

struct CommandLine {
  std::vector<std::string> words;
  // Option name ("--output") to value ("" for a flag), global ones included,
  // in command-line order; an option may repeat.
  std::multimap<std::string, std::string> options;
};

// Bad command line: Failure with kBadCommandLine.
CommandLine ParseCommandLine(int argc, char** argv);

// The command named by the first words, with the arguments after them;
// null when the words name none (then consumed tells how many words named
// a noun: 1 for a known noun, 0 otherwise).
const Command* FindCommand(const std::vector<std::string>& words, size_t& consumed);

// Refuses options the command does not take and argument counts outside
// its range.
void CheckInvocation(const Command& command, const CommandLine& line, size_t argumentCount);

const std::vector<OptionSpec>& GlobalOptions();

void PrintHelp(const std::vector<std::string>& words);
void PrintVersion();

}  // namespace vtx::cli

#endif
