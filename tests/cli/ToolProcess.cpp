/*
 * Starts the installed tool as a child process and collects its exit status and both output
 * streams. runTool builds the child's environment from the test's own with MODELDATABASE_HOME and
 * every VTX_ entry dropped, then adds the caller's entries. Three pipes carry standard input,
 * output and error; the input text is written and the pipe closed so the tool reads end of file,
 * then both outputs are read until each closes, and only then is the child reaped.
 */
#include "ToolProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

extern char** environ;

namespace vtxtest {

namespace {

// 19 is the length of "MODELDATABASE_HOME=" with its '=', so only that exact name is dropped;
// "VTX_" drops any name with that prefix.
bool Inherited(const char* entry) {
  return std::strncmp(entry, "MODELDATABASE_HOME=", 19) != 0 && std::strncmp(entry, "VTX_", 4) != 0;
}

}  // namespace

std::string commandText(const std::vector<std::string>& arguments) {
  std::string text = "vtxdb";
  for (const std::string& argument : arguments) text += " " + argument;
  return text;
}

ToolResult runTool(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment,
                   const std::string& input) {
  std::vector<std::string> storage;
  for (char** entry = environ; *entry; ++entry) {
    if (Inherited(*entry)) storage.emplace_back(*entry);
  }
  for (const auto& [name, value] : environment) storage.push_back(name + "=" + value);
  std::vector<char*> envp;
  // argv and envp point into argvStorage and storage, which must stay alive and unchanged until
  // execve.
  for (std::string& entry : storage) envp.push_back(entry.data());
  envp.push_back(nullptr);

  std::vector<std::string> argvStorage = {VTXDB_INSTALLED_TOOL};
  argvStorage.insert(argvStorage.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : argvStorage) argv.push_back(argument.data());
  argv.push_back(nullptr);

  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    // Once duplicated, the originals are closed; a write end left open in the child would keep the
    // parent from ever seeing end of file.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  // Small inputs only (a password line): they fit the pipe at once.
  if (!input.empty() && write(in[1], input.data(), input.size()) < 0) input.size();
  close(in[1]);

  ToolResult result;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  while (open > 0) {
    // Reading both streams together keeps the child from blocking on a full pipe while the other
    // stream is being drained.
    if (poll(fds, 2, -1) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal reports -1.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace vtxtest
