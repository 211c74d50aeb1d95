// The command line of vtxdb without a service: help on every level, the
// version, the installed man page, and bad command lines (status 2 with one
// line naming what is wrong, before any connection is tried).
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ToolProcess.h"

namespace vtxtest {
namespace {

// A service address nobody listens on: a command that got past the command
// line would fail with status 1 ("cannot reach"), not 2.
const std::map<std::string, std::string> kEnvironment = {
    {"MODELDATABASE_HOME", "http://127.0.0.1:9/vtx/services/OstrellBinding"},
    {"VTX_USER", "root"},
    {"VTX_PASSWORD", "tern509"}};

// Help at each level (the tool, a noun, a noun and verb) must exit 0 and print every expected
// fragment on standard output; fragments are found with find, so their order is not checked.
TEST(CommandLine, HelpOnEveryLevelNamesTheCommands) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> expected;
  };
  // The solver case uses "-h", so the short form is checked alongside --help.
  const std::vector<Case> cases = {
      {{"--help"}, {"Usage: vtxdb NOUN VERB", "model upload FILE.json CATEGORY/TYPE", "backup PATH DIR",
                    "restore DIR PATH", "users create N", "servers register NAME", "MODELDATABASE_HOME",
                    "Exit status"}},
      {{"model", "--help"}, {"model upload", "model show", "model download", "model check", "model delete"}},
      {{"solver", "-h"}, {"solver import", "solver export", "solver download"}},
      {{"model", "upload", "--help"}, {"Usage: vtxdb model upload FILE.json CATEGORY/TYPE", "--password-stdin"}},
      {{"catalogue", "tree", "--help"}, {"--filter LABEL~VALUE", "model (Model name)", "--json"}},
      {{"restore", "--help"}, {"Usage: vtxdb restore DIR PATH", "--yes"}},
  };
  // Every failure message starts with commandText, naming which invocation went wrong.
  for (const Case& c : cases) {
    const ToolResult result = runTool(c.arguments, kEnvironment);
    EXPECT_EQ(result.status, 0) << commandText(c.arguments) << "\n" << result.err;
    for (const std::string& text : c.expected) {
      EXPECT_NE(result.out.find(text), std::string::npos) << commandText(c.arguments) << " lacks \"" << text << "\"";
    }
  }
  // Help is about one noun: the model page does not list the solver verbs.
  EXPECT_EQ(runTool({"model", "--help"}, kEnvironment).out.find("solver import"), std::string::npos);
}

// The version line must be exactly "vtxdb ", the build's VTXDB_VERSION and one newline; the man
// page is read from the installed path fixed at build time.
TEST(CommandLine, VersionAndInstalledManPage) {
  const ToolResult version = runTool({"--version"}, kEnvironment);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("vtxdb ") + VTXDB_VERSION + "\n");

  // ASSERT ends the test when the page cannot be opened, since the content checks would then only
  // repeat that failure.
  std::ifstream page(VTXDB_INSTALLED_MAN_PAGE);
  ASSERT_TRUE(page) << VTXDB_INSTALLED_MAN_PAGE;
  std::stringstream text;
  text << page.rdbuf();
  // The title macro, a command from each end of the list and the named sections show the full page
  // was installed.
  for (const char* expected : {".TH VTXDB \"1\"", "model upload", "instance download", "ENVIRONMENT", "EXAMPLES"}) {
    EXPECT_NE(text.str().find(expected), std::string::npos) << "the man page lacks " << expected;
  }
}

// Every case runs with kEnvironment, whose service nobody listens on, so status 2 shows the fault
// was found while reading the command line; reaching the network would give 1.
TEST(CommandLine, BadCommandLinesExitTwoWithOneLineNamingTheFault) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  // Cases go from no command, unknown noun and missing or unknown verb through argument counts,
  // malformed addresses and option values to local paths that are checked before any connection.
  const std::vector<Case> cases = {
      {{}, "no command given"},
      {{"frobnicate"}, "unknown command \"frobnicate\""},
      {{"model"}, "model has no command without a verb"},
      {{"model", "rename", "a/b/c"}, "model has no verb \"rename\""},
      {{"model", "show"}, "usage: vtxdb model show CATEGORY/TYPE/MODEL"},
      {{"model", "show", "a/b/c", "extra"}, "usage: vtxdb model show"},
      {{"model", "show", "a/b"}, "\"a/b\" is not a catalogue address of the form CATEGORY/TYPE/MODEL"},
      {{"model", "show", "a//c"}, "\"a//c\" is not a catalogue address"},
      {{"model", "show", "a/b/c", "--bogus"}, "unknown option --bogus"},
      {{"model", "show", "a/b/c", "--yes"}, "vtxdb model show takes no option --yes"},
      {{"model", "show", "a/b/c", "--json=yes"}, "--json takes no value"},
      {{"model", "show", "a/b/c", "--server"}, "--server needs a value (URL)"},
      {{"model", "show", "a/b/c", "--password", "secret"}, "unknown option --password"},
      {{"instance", "check", "a/b/c/d", "seven"}, "INSTANCE: \"seven\" is not a whole number"},
      {{"catalogue", "tree", "--filter", "model"}, "expected LABEL~VALUE"},
      {{"catalogue", "tree", "--filter", "colour~red"}, "unknown label \"colour\""},
      {{"catalogue", "tree", "--filter", "model~"}, "empty value"},
      {{"users", "create", "0"}, "N must be at least 1"},
      {{"model", "upload", "/nonexistent/model.json", "a/b"}, "cannot read /nonexistent/model.json"},
      {{"restore", "/nonexistent/backup", "a/b/c"}, "/nonexistent/backup is not a directory"},
  };
  for (const Case& c : cases) {
    const ToolResult result = runTool(c.arguments, kEnvironment);
    EXPECT_EQ(result.status, 2) << commandText(c.arguments) << "\n" << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos)
        << commandText(c.arguments) << ": expected \"" << c.message << "\" in\n" << result.err;
    // rfind with start position 0 tests only whether the text begins with "vtxdb: ".
    EXPECT_EQ(result.err.rfind("vtxdb: ", 0), 0u) << result.err;
    // The first newline must be the last character: one line, newline-terminated. For an empty
    // err, find gives npos and size() - 1 wraps to the same value, so only the message check above
    // rules that case out.
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "not one line: " << result.err;
    // A command-line error writes nothing to standard output.
    EXPECT_TRUE(result.out.empty()) << commandText(c.arguments) << " wrote " << result.out;
  }
}

// Each case gives its own environment in place of kEnvironment; the first four spoil or leave out
// one setting and exit 2, and only the complete set gets as far as connecting, failing with 1.
TEST(CommandLine, ConnectionSettingsThatCannotWork) {
  struct Case {
    std::vector<std::string> arguments;
    std::map<std::string, std::string> environment;
    int status;
    std::string message;
  };
  // It has the service path shape that "/other/path" lacks, so the last case passes every check
  // and fails only on the connection.
  const std::string unreachable = "http://127.0.0.1:9/vtx/services/OstrellBinding";
  const std::vector<Case> cases = {
      {{"db", "status"}, {{"VTX_USER", "root"}, {"VTX_PASSWORD", "x"}}, 2, "no service: give --server URL"},
      {{"db", "status", "--server", "http://127.0.0.1:9/other/path"},
       {{"VTX_USER", "root"}, {"VTX_PASSWORD", "x"}}, 2, "not a service address"},
      {{"db", "status"}, {{"MODELDATABASE_HOME", unreachable}, {"VTX_PASSWORD", "x"}}, 2, "no user: give --user"},
      // Standard input is not a terminal, so there is nobody to ask.
      {{"db", "status"}, {{"MODELDATABASE_HOME", unreachable}, {"VTX_USER", "root"}}, 2, "no password for root"},
      {{"db", "status"}, {{"MODELDATABASE_HOME", unreachable}, {"VTX_USER", "root"}, {"VTX_PASSWORD", "x"}}, 1,
       "cannot reach the service at " + unreachable},
  };
  for (const Case& c : cases) {
    const ToolResult result = runTool(c.arguments, c.environment);
    EXPECT_EQ(result.status, c.status) << commandText(c.arguments) << "\n" << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << commandText(c.arguments) << "\n" << result.err;
  }
}

}  // namespace
}  // namespace vtxtest
