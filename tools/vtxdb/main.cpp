// vtxdb: the model database from a shell. Reads the command line, finds the
// command, connects as it needs and runs it; see vtxdb --help.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>

#include "Command.h"
#include "CommandLine.h"
#include "Console.h"
#include "Failure.h"
#include "Session.h"

namespace {

using namespace vtx::cli;

// Answers --version and --help before any command lookup. It then resolves the command from the
// leading words, checks the rest as its arguments, and builds the console and session before
// running it. Errors reach main as exceptions.
int Run(int argc, char** argv) {
  const CommandLine line = ParseCommandLine(argc, argv);
  if (line.options.count("--version")) {
    PrintVersion();
    return 0;
  }
  if (line.options.count("--help") || line.words.empty()) {
    // No words and no --help is a usage error. --help with words prints help for those words.
    if (line.words.empty() && !line.options.count("--help")) {
      FailUsage("no command given; vtxdb --help lists them");
    }
    PrintHelp(line.words);
    return 0;
  }
  size_t consumed = 0;
  const Command* command = FindCommand(line.words, consumed);
  if (!command) {
    // One word consumed means the first word named a command group but no verb matched. For
    // example, "vtxdb users frob" reports: users has no verb "frob".
    if (consumed == 1) {
      const std::string verb = line.words.size() > 1 ? "verb \"" + line.words[1] + "\"" : "command without a verb";
      FailUsage(line.words[0] + " has no " + verb + "; vtxdb " + line.words[0] + " --help lists its verbs");
    }
    FailUsage("unknown command \"" + line.words[0] + "\"; vtxdb --help lists the commands");
  }
  // Words after the consumed command words become its arguments: "users create 8" consumes two
  // words and leaves {"8"}.
  std::vector<std::string> arguments(line.words.begin() + static_cast<long>(consumed), line.words.end());
  CheckInvocation(*command, line, arguments.size());

  // When both are given, --quiet takes precedence over --verbose.
  const Verbosity verbosity = line.options.count("--quiet")     ? Verbosity::Quiet
                              : line.options.count("--verbose") ? Verbosity::Verbose
                                                                : Verbosity::Normal;
  Console console(verbosity, isatty(STDERR_FILENO));
  ConnectionOptions connection;
  // Gives an empty string for an option that was not given.
  auto option = [&](const char* name) {
    auto found = line.options.find(name);
    return found == line.options.end() ? std::string() : found->second;
  };
  connection.server = option("--server");
  connection.user = option("--user");
  // Set only when given, so that the default in ConnectionOptions stays otherwise.
  if (line.options.count("--workspace")) connection.workspace = option("--workspace");
  connection.pool = line.options.count("--pool") > 0;
  connection.passwordFromStandardInput = line.options.count("--password-stdin") > 0;
  Session session(connection, console);
  Invocation invocation(*command, std::move(arguments), line.options, session, console);
  command->run(invocation);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A service that closes its connection must not end the tool silently.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    return Run(argc, argv);
  } catch (const Failure& failure) {
    // Standard output is flushed first, so that what was already printed appears before the error
    // message.
    std::fflush(stdout);
    std::fprintf(stderr, "vtxdb: %s\n", failure.what());
    // The failure's own status becomes the exit code, while any other exception exits with 1.
    return failure.status();
  } catch (const std::exception& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "vtxdb: unexpected failure: %s\n", error.what());
    return 1;
  }
}
