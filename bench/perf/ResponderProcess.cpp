/*
 * Forks the responder with two pipes: the parent keeps the write end of its stdin and reads the
 * child's first stdout line, "listening on PORT", for the port. Closing that stdin pipe in the
 * destructor ends the child, and waitpid reaps it.
 */
#include "ResponderProcess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace vtxperf {

ResponderProcess::ResponderProcess(int threads) {
  int toChild[2];
  int fromChild[2];
  if (pipe(toChild) != 0) throw std::runtime_error("pipe failed");
  if (pipe(fromChild) != 0) {
    close(toChild[0]);
    close(toChild[1]);
    throw std::runtime_error("pipe failed");
  }
  const std::string count = std::to_string(threads);
  pid_ = fork();
  if (pid_ == 0) {
    // After the dup2 calls the originals are closed, so the parent's input_ is the only write end
    // of the child's stdin, and closing it gives end of file.
    dup2(toChild[0], STDIN_FILENO);
    dup2(fromChild[1], STDOUT_FILENO);
    close(toChild[0]);
    close(toChild[1]);
    close(fromChild[0]);
    close(fromChild[1]);
    execl(PERF_RESPONDER_BINARY, PERF_RESPONDER_BINARY, count.c_str(), static_cast<char*>(nullptr));
    // Reached only if execl fails; _exit skips the copied parent's exit handlers and buffers.
    _exit(127);
  }
  close(toChild[0]);
  close(fromChild[1]);
  input_ = toChild[1];
  if (pid_ < 0) {
    close(fromChild[0]);
    close(input_);
    throw std::runtime_error("fork failed");
  }
  std::FILE* output = fdopen(fromChild[0], "r");
  char line[128] = {0};
  const bool ready = output && std::fgets(line, sizeof line, output) &&
                     std::sscanf(line, "listening on %d", &port_) == 1;
  if (output) std::fclose(output);
  if (!ready) {
    // Closing input_ makes a still-running child see end of input, and waitpid then reaps it.
    close(input_);
    waitpid(pid_, nullptr, 0);
    throw std::runtime_error("perf-responder did not start");
  }
}

ResponderProcess::~ResponderProcess() {
  // Blocks until the responder exits after its stdin closes.
  close(input_);
  waitpid(pid_, nullptr, 0);
}

}  // namespace vtxperf
