// Runs the installed vtxdb as a user's shell would: a child process with a
// given environment (nothing of the test's own MODELDATABASE_HOME or VTX_*
// leaks in), standard input fed from a text (or closed), and standard output
// and error captured apart.
#ifndef VTX_TESTS_CLI_TOOLPROCESS_H
#define VTX_TESTS_CLI_TOOLPROCESS_H

#include <map>
#include <string>
#include <vector>

namespace vtxtest {

struct ToolResult {
  int status = -1;  // exit status; -1 when the tool did not exit normally
  std::string out;
  std::string err;
};

// arguments after the program name; environment entries added to the
// test's own environment with MODELDATABASE_HOME and every VTX_* removed.
ToolResult runTool(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment,
                   const std::string& input = "");

// "vtxdb a b c" for failure messages.
std::string commandText(const std::vector<std::string>& arguments);

}  // namespace vtxtest

#endif
