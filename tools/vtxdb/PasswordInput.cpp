/*
 * Gets a password from standard input, the environment or an echo-free terminal prompt, failing as
 * a usage error when none applies. EchoOff saves the terminal settings in its constructor and
 * restores them in its destructor, so echo returns even when reading fails.
 */
#include "PasswordInput.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "Failure.h"

namespace vtx::cli {

namespace {

// Turns the terminal's echo off for its lifetime.
class EchoOff {
 public:
  // saved_ is false when fd is not a terminal or tcgetattr fails; then nothing is changed or
  // restored.
  explicit EchoOff(int fd) : fd_(fd), saved_(tcgetattr(fd, &settings_) == 0) {
    if (!saved_) return;
    termios quiet = settings_;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(fd_, TCSANOW, &quiet);
  }
  ~EchoOff() {
    if (saved_) tcsetattr(fd_, TCSANOW, &settings_);
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  int fd_;
  termios settings_{};
  bool saved_;
};

// Strips every trailing CR and LF, so a line ending in "\r\n" loses both.
std::string WithoutLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

}  // namespace

std::string ReadPassword(const std::string& user, bool fromStandardInput) {
  std::string line;
  if (fromStandardInput) {
    if (!std::getline(std::cin, line)) FailUsage("--password-stdin: standard input holds no line");
    return WithoutLineEnd(line);
  }
  // The environment value is returned as it is, with no line-end stripping.
  if (const char* value = std::getenv("VTX_PASSWORD")) return value;
  if (!isatty(STDIN_FILENO)) {
    FailUsage("no password for " + user +
              ": set VTX_PASSWORD or pass --password-stdin (standard input is not a terminal)");
  }
  std::fprintf(stderr, "Password for %s: ", user.c_str());
  std::fflush(stderr);
  bool read = false;
  {
    EchoOff echoOff(STDIN_FILENO);
    read = static_cast<bool>(std::getline(std::cin, line));
  }
  std::fprintf(stderr, "\n");
  if (!read) FailUsage("no password was typed");
  return WithoutLineEnd(line);
}

}  // namespace vtx::cli
