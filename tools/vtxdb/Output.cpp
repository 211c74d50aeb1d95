/*
 * Writes data to standard output or to a file, and for a scope points descriptor 1 at standard
 * error. Both the C++ stream and the C stream are flushed before each switch, so bytes buffered
 * earlier land where they were written.
 */
#include "Output.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>

#include "Failure.h"

namespace vtx::cli {

void PrintJson(const Json& json) { std::cout << json.dump(2) << "\n" << std::flush; }

void WriteOutput(const std::string& path, const char* bytes, size_t size) {
  if (path.empty()) {
    std::cout.write(bytes, static_cast<std::streamsize>(size));
    std::cout.flush();
    return;
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes, static_cast<std::streamsize>(size));
  file.close();
  // The stream state is checked after close, so a failed open, write or close each reach Fail.
  if (!file) Fail(kFalseAnswer, "cannot write " + path);
}

StandardOutputToError::StandardOutputToError() {
  std::cout.flush();
  std::fflush(stdout);
  saved_ = dup(STDOUT_FILENO);
  dup2(STDERR_FILENO, STDOUT_FILENO);
}

StandardOutputToError::~StandardOutputToError() {
  std::cout.flush();
  std::fflush(stdout);
  // saved_ is negative when dup failed; then no restore is tried.
  if (saved_ >= 0) {
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
  }
}

}  // namespace vtx::cli
