/*
 * Starts the server binary as a forked child with its standard output on a pipe and its standard
 * error appended to a log file, both inside a temporary directory. It then reads the pipe one byte
 * at a time until a line with the readiness prefix yields the URL, host:port and port. The wait
 * also ends at the 20-second deadline, at end of file or when poll fails. pid_ is the shared
 * state: positive while a child runs and -1 once it has been reaped, so stop(), kill() and
 * terminate() do nothing afterwards and start() may run again.
 */
#include "ServerLauncher.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace vtx {

namespace {
constexpr char kReadyPrefix[] = "listening on http://";
constexpr int kStartTimeoutMs = 20000;
}  // namespace

ServerLauncher::ServerLauncher(std::string binary, std::vector<std::string> extra_args)
    : binary_(std::move(binary)), extra_args_(std::move(extra_args)), temp_(std::make_unique<TempDir>("vtx-server")) {
  // Both live inside temp_, so they go away with the TempDir when the launcher dies.
  data_dir_ = temp_->file("data");
  log_path_ = temp_->file("server.log");
}

ServerLauncher::~ServerLauncher() {
  // Only a child that is still running is stopped.
  if (pid_ > 0) stop();
}

bool ServerLauncher::start() {
  // A running child is kept; no second server is forked.
  if (pid_ > 0) return true;
  int out[2];
  if (pipe(out) != 0) {
    error_ = "pipe failed";
    return false;
  }
  // The actual port is only learnt from the readiness line.
  std::vector<std::string> args = {binary_, "--data", data_dir_, "--port", "0"};
  args.insert(args.end(), extra_args_.begin(), extra_args_.end());
  pid_t pid = fork();
  if (pid < 0) {
    error_ = "fork failed";
    close(out[0]);
    close(out[1]);
    return false;
  }
  if (pid == 0) {
    // In the child, standard output goes into the pipe. Standard error goes to the log only if it
    // opened; O_APPEND keeps the earlier runs' lines after a kill() and restart.
    dup2(out[1], STDOUT_FILENO);
    int log = open(log_path_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (log >= 0) dup2(log, STDERR_FILENO);
    close(out[0]);
    close(out[1]);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // If exec fails the child ends with 127. The pipe then reaches end of file, and start()
    // reports no readiness.
    _exit(127);
  }
  // Closing the parent's write end lets read() return 0 when the child exits, instead of blocking
  // until the deadline.
  close(out[1]);
  pid_ = pid;

  // Read the readiness line; the rest of standard output is not needed.
  std::string line;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
  bool ready = false;
  while (!ready) {
    // The remaining time is recomputed for each byte, so the whole wait never exceeds the
    // deadline.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0) break;
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) break;
    char c;
    ssize_t n = read(out[0], &c, 1);
    if (n <= 0) break;
    if (c != '\n') {
      line.push_back(c);
      continue;
    }
    auto at = line.find(kReadyPrefix);
    if (at != std::string::npos) {
      url_ = line.substr(at + strlen("listening on "));
      std::string rest = line.substr(at + strlen(kReadyPrefix));
      host_port_ = rest.substr(0, rest.find('/'));
      port_ = std::atoi(host_port_.substr(host_port_.rfind(':') + 1).c_str());
      ready = true;
    }
    line.clear();
  }
  close(out[0]);
  if (!ready) {
    error_ = "server did not report readiness; log: " + serverLog();
    // Reaps the child, so a failed start leaves no process behind.
    kill();
    return false;
  }
  return true;
}

void ServerLauncher::terminate() {
  if (pid_ > 0) ::kill(pid_, SIGTERM);
}

int ServerLauncher::stop() {
  if (pid_ <= 0) return -1;
  ::kill(pid_, SIGTERM);
  // 200 polls of 50 ms give the child ten seconds before SIGKILL.
  for (int i = 0; i < 200; ++i) {
    int status = 0;
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      pid_ = -1;
      // Death by a signal also answers -1.
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill();
  return -1;
}

void ServerLauncher::kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  // The blocking wait reaps the child so that it does not linger as a zombie.
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

std::string ServerLauncher::serverLog() const {
  std::ifstream in(log_path_);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace vtx
