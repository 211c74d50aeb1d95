/*
 * Tells the scenario again through the vtxdb tool, running each command as a child process and
 * comparing its exit status with the expected one. The server address and the login reach the
 * child through inherited environment variables, and a scratch directory holds the downloaded
 * instance and the backup. One wrong status makes the result false, but the remaining commands
 * still run.
 */
#include "CliDemo.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "TempDir.h"

namespace vtx {

namespace {

// Runs vtxdb with arguments; its standard error joins standard output so
// that log lines stand next to the answers. Answers the exit status.
int Vtxdb(const std::vector<std::string>& arguments) {
  std::string line = "$ vtxdb";
  for (const std::string& argument : arguments) {
    // An argument with a space is shown in single quotes so the echoed line reads like a shell
    // command. The quoting is for display only; execv gets the arguments unchanged.
    line += " " + (argument.find(' ') == std::string::npos ? argument : "'" + argument + "'");
  }
  std::printf("\n%s\n", line.c_str());
  // Flushed before fork so that buffered output is neither duplicated in the child nor printed
  // after the child's own output.
  std::fflush(stdout);
  std::vector<std::string> storage = {VTXDB_TOOL_BINARY};
  storage.insert(storage.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // argv points into storage, so storage must outlive the execv call.
  for (std::string& argument : storage) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    dup2(STDOUT_FILENO, STDERR_FILENO);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit skips the stdio buffers the child inherited, and 127 is
    // the shell's status for a command that could not run.
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal counts as -1, which matches no expected status.
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code != 0) std::printf("(exit status %d)\n", code);
  return code;
}

}  // namespace

bool RunCliDemo(const ServerLauncher& server) {
  std::printf("\n--- the same story through vtxdb ---\n");
  // A script sets these once; the password never goes on a command line.
  setenv("MODELDATABASE_HOME", server.url().c_str(), 1);
  setenv("VTX_USER", "root", 1);
  setenv("VTX_PASSWORD", "tern509", 1);
  std::printf("MODELDATABASE_HOME=%s VTX_USER=root VTX_PASSWORD=...\n", server.url().c_str());

  const std::string examples = VTXDB_EXAMPLES_DIR;
  const std::string model = "Tools/Flash/flash-drum";
  const std::string solver = model + "/flash-cfd";
  TempDir scratch("vtxdb-demo");
  bool ok = true;
  auto expect = [&ok](int status, int expected) { ok = ok && status == expected; };

  expect(Vtxdb({"db", "status"}), 0);
  expect(Vtxdb({"model", "upload", examples + "/flash-drum.json", "Tools/Flash"}), 0);
  expect(Vtxdb({"solver", "import", examples + "/flash-cfd.json", "Tools/Flash/flash-drum"}), 0);
  expect(Vtxdb({"model", "check", model}), 0);
  expect(Vtxdb({"instance", "upload", solver, examples + "/flash-cfd-input"}), 0);
  expect(Vtxdb({"instance", "list", solver, "--json"}), 0);
  expect(Vtxdb({"instance", "download", solver, "1", scratch.file("instance-1")}), 0);
  expect(Vtxdb({"catalogue", "tree", "--filter", "model~flash"}), 0);
  expect(Vtxdb({"backup", model, scratch.file("backup"), "--quiet"}), 0);
  // Away from a terminal a destructive command needs --yes.
  expect(Vtxdb({"model", "delete", model}), 2);
  expect(Vtxdb({"model", "delete", model, "--yes"}), 0);
  expect(Vtxdb({"model", "show", model}), 1);
  expect(Vtxdb({"restore", scratch.file("backup"), model, "--quiet"}), 0);
  expect(Vtxdb({"model", "show", model}), 0);
  expect(Vtxdb({"instance", "check", solver, "1"}), 0);
  std::printf("\n%s  the story through vtxdb\n", ok ? "ok  " : "FAIL");
  return ok;
}

}  // namespace vtx
