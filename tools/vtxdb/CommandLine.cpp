/*
 * Turns argv into plain words and an option multimap, finds the command the leading words name,
 * checks its options and argument count, and prints help at tool, noun and command level.
 * ParseCommandLine runs before the command is known, so it looks names up among the global options
 * and every command's options together; CheckInvocation then narrows them to the chosen command.
 * Every walk goes through AllCommands, so help lists commands in table order. A bad command line
 * ends in FailUsage, which throws a Failure with status 2.
 */
#include "CommandLine.h"

#include <cstdio>
#include <set>

#include "Failure.h"

namespace vtx::cli {

namespace {

// Pairs a one-letter spelling with its long name, for both the parser and the help column.
struct ShortForm {
  const char* letter;
  const char* name;
};
// The parser compares whole words only, so "-o FILE" becomes "--output FILE", but "-o=FILE" is not
// split and ends as an unknown option.
constexpr ShortForm kShortForms[] = {{"-h", "--help"}, {"-y", "--yes"}, {"-o", "--output"},
                                     {"-q", "--quiet"}, {"-v", "--verbose"}};

// Every option any command or the tool takes, to know which ones read a value.
const OptionSpec* FindOption(const std::string& name) {
  // The first spec found decides whether a value is read, so the global list comes first and then
  // the commands in table order.
  for (const OptionSpec& option : GlobalOptions()) {
    if (option.name == name) return &option;
  }
  for (const Command& command : AllCommands()) {
    for (const OptionSpec& option : command.options) {
      if (option.name == name) return &option;
    }
  }
  // Null means no command and no global option takes the name; the caller reports it as unknown.
  return nullptr;
}

// Builds the left help column, for example "--output" with valueName "FILE" becomes "-o, --output
// FILE".
std::string OptionColumn(const OptionSpec& option) {
  std::string text = option.name;
  for (const ShortForm& form : kShortForms) {
    if (option.name == form.name) text = std::string(form.letter) + ", " + text;
  }
  if (!option.valueName.empty()) text += " " + option.valueName;
  return text;
}

void PrintOptions(const std::vector<OptionSpec>& options) {
  for (const OptionSpec& option : options) {
    // %-26s pads to 26 columns; a longer column is not cut but pushes the help text to the right.
    std::printf("  %-26s %s\n", OptionColumn(option).c_str(), option.help.c_str());
  }
}

void PrintCommandLines(const std::string& noun) {
  for (const Command& command : AllCommands()) {
    // An empty noun lists every command of the table.
    if (!noun.empty() && command.noun != noun) continue;
    // For example "instance check CATEGORY/TYPE/MODEL/SOLVER INSTANCE", printed above its summary.
    const std::string synopsis = command.words() + (command.arguments.empty() ? "" : " " + command.arguments);
    std::printf("  %s\n      %s\n", synopsis.c_str(), command.summary.c_str());
  }
}

void PrintCommandHelp(const Command& command) {
  std::printf("Usage: vtxdb %s%s%s [OPTION]...\n\n%s\n", command.words().c_str(),
              command.arguments.empty() ? "" : " ", command.arguments.c_str(), command.summary.c_str());
  if (!command.options.empty()) {
    std::printf("\nOptions:\n");
    PrintOptions(command.options);
  }
  // The global options are always listed because CheckInvocation accepts them for every command.
  std::printf("\nConnection and output (see vtxdb --help):\n");
  PrintOptions(GlobalOptions());
}

}  // namespace

const std::vector<OptionSpec>& GlobalOptions() {
  static const std::vector<OptionSpec> options = {
      {"--server", "URL", "the service URL (default: $MODELDATABASE_HOME)"},
      {"--user", "NAME", "the user to log in as (default: $VTX_USER)"},
      {"--workspace", "NAME", "the workspace to log in to (default: Default)"},
      {"--pool", "", "with a user name beginning with \"cfduser\": take a free pool account"},
      {"--password-stdin", "", "read the password from the first line of standard input"},
      {"--quiet", "", "print only failure lines of the log, no progress"},
      {"--verbose", "", "print the debug lines of the log too"},
      {"--help", "", "show help for the tool, a noun or a command"},
      {"--version", "", "show the version"},
  };
  return options;
}

CommandLine ParseCommandLine(int argc, char** argv) {
  CommandLine line;
  bool optionsEnded = false;
  // Starts at 1 to skip the program name.
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    // A lone "-" is a word, but any longer word beginning with '-' is an option, so an argument
    // such as "-5" must come after "--".
    if (optionsEnded || word.size() < 2 || word[0] != '-') {
      line.words.push_back(word);
      continue;
    }
    // The "--" itself is dropped, not kept as a word.
    if (word == "--") {
      optionsEnded = true;
      continue;
    }
    for (const ShortForm& form : kShortForms) {
      if (word == form.letter) word = form.name;
    }
    std::string value;
    bool valueGiven = false;
    const size_t equals = word.find('=');
    // Only long forms split, at the first '=': "--output=a=b" gives the name "--output" and the
    // value "a=b".
    if (word.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = word.substr(equals + 1);
      word = word.substr(0, equals);
      valueGiven = true;
    }
    const OptionSpec* option = FindOption(word);
    // FailUsage throws, so option is not null below.
    if (!option) FailUsage("unknown option " + word);
    if (option->valueName.empty()) {
      if (valueGiven) FailUsage(word + " takes no value");
    } else if (!valueGiven) {
      if (i + 1 >= argc) FailUsage(word + " needs a value (" + option->valueName + ")");
      // The next word is taken as the value whatever it looks like: "--output --json" sets
      // --output to "--json".
      value = argv[++i];
    }
    // A flag is stored with an empty value; equal keys keep their insertion order in a multimap,
    // which value() and values() rely on.
    line.options.emplace(word, value);
  }
  return line;
}

const Command* FindCommand(const std::vector<std::string>& words, size_t& consumed) {
  consumed = 0;
  if (words.empty()) return nullptr;
  const Command* oneWord = nullptr;
  for (const Command& command : AllCommands()) {
    if (command.noun != words[0]) continue;
    // Set as soon as the noun matches, so a known noun with an unknown verb still reports 1.
    consumed = 1;
    // The scan goes on for a two-word match; with words {"backup", "x"} and no verb "x", the
    // one-word command is returned with consumed 1 and "x" becomes its argument.
    if (command.verb.empty()) oneWord = &command;
    if (words.size() > 1 && command.verb == words[1]) {
      consumed = 2;
      return &command;
    }
  }
  return oneWord;
}

void CheckInvocation(const Command& command, const CommandLine& line, size_t argumentCount) {
  for (const auto& [name, value] : line.options) {
    bool known = false;
    // An option is known if the global list or the command's own list names it.
    for (const OptionSpec& option : GlobalOptions()) known = known || option.name == name;
    for (const OptionSpec& option : command.options) known = known || option.name == name;
    if (!known) FailUsage("vtxdb " + command.words() + " takes no option " + name);
  }
  const int count = static_cast<int>(argumentCount);
  // For example "instance download" takes exactly 3 arguments, so 2 ends with its usage line and
  // status 2.
  if (count < command.minArguments || count > command.maxArguments) {
    FailUsage("usage: vtxdb " + command.words() + " " + command.arguments);
  }
}

void PrintHelp(const std::vector<std::string>& words) {
  size_t consumed = 0;
  const Command* command = FindCommand(words, consumed);
  // An exact noun and verb, or a one-word command, gets the full command help.
  if (command && (consumed == 2 || command->verb.empty())) {
    PrintCommandHelp(*command);
    return;
  }
  // A known noun without a known verb gets the list of that noun's commands.
  if (consumed == 1) {
    std::printf("Usage: vtxdb %s VERB [ARGUMENT]... [OPTION]...\n\nCommands:\n", words[0].c_str());
    PrintCommandLines(words[0]);
    std::printf("\nvtxdb %s VERB --help shows a command's options.\n", words[0].c_str());
    return;
  }
  // Otherwise, with no words or an unknown noun, the tool-wide help is printed.
  std::printf(
      "Usage: vtxdb NOUN VERB [ARGUMENT]... [OPTION]...\n"
      "Look into the model database, move models, solvers, instances and surface\n"
      "reports in and out, back folders up and restore them, and manage the pool of\n"
      "solver accounts and the registry of simulation servers, from a shell.\n"
      "\n"
      "Catalogue addresses name a category, a type, a model and a solver below the\n"
      "database root: CATEGORY/TYPE/MODEL/SOLVER. Repository paths beginning with\n"
      "\"/\" are taken as they are. Data goes to standard output; log lines, progress\n"
      "and failure messages go to standard error.\n"
      "\n"
      "Commands:\n");
  PrintCommandLines("");
  std::printf("\nOptions of every command:\n");
  PrintOptions(GlobalOptions());
  std::printf(
      "\nvtxdb NOUN --help and vtxdb NOUN VERB --help show more.\n"
      "\n"
      "Environment:\n"
      "  MODELDATABASE_HOME   the service URL, or a file whose first word is the URL\n"
      "  VTX_USER             the user name when --user is not given\n"
      "  VTX_PASSWORD         the password; without it and without --password-stdin\n"
      "                       the password is asked for on a terminal\n"
      "\n"
      "Exit status:\n"
      "  0   success\n"
      "  1   a false answer (not found, not compatible, login failed, not confirmed)\n"
      "  2   a bad command line, a bad input file, or a destructive command without\n"
      "      --yes away from a terminal\n"
      "  N   the result code N of the database operation that failed (see the\n"
      "      message; codes 1 and 2 are also database results)\n");
}

void PrintVersion() { std::printf("vtxdb %s\n", VTXDB_TOOL_VERSION); }

}  // namespace vtx::cli
