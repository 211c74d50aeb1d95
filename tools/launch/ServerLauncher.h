// Runs the repository server as a child process, for tests and the demo.
//
// start() launches the server binary on 127.0.0.1 with --port 0 and a data
// directory (a fresh temporary one), waits for its "listening on URL" line
// and records the URL. The destructor stops the server with SIGTERM (SIGKILL
// if it does not end within ten seconds) and removes the temporary data
// directory. kill() ends it with SIGKILL at once, as a crash would; start()
// may then run again on the same data directory.
//
// Not thread-safe; one owner.
#ifndef VTX_TOOLS_LAUNCH_SERVERLAUNCHER_H
#define VTX_TOOLS_LAUNCH_SERVERLAUNCHER_H

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"

namespace vtx {

class ServerLauncher {
 public:
  // extra_args are appended to the command line (for example limits).
  ServerLauncher(std::string binary, std::vector<std::string> extra_args = {});
  ~ServerLauncher();
  ServerLauncher(const ServerLauncher&) = delete;
  ServerLauncher& operator=(const ServerLauncher&) = delete;

  // Starts the server; false (with the reason in error()) when it did not
  // report readiness within the time-out.
  bool start();
  // SIGTERM, then wait; answers the exit status (-1 when it had to be killed).
  int stop();
  // SIGKILL at once, then reap.
  void kill();
  // SIGTERM without waiting: the server finishes what it has accepted while
  // the caller goes on; stop() then waits for the exit.
  void terminate();

  bool running() const { return pid_ > 0; }
  // "http://127.0.0.1:PORT/vtx/services/OstrellBinding"
  const std::string& url() const { return url_; }
  // "127.0.0.1:PORT", the host part a client puts in front of the service path.
  const std::string& hostPort() const { return host_port_; }
  int port() const { return port_; }
  const std::string& dataDir() const { return data_dir_; }
  const std::string& error() const { return error_; }
  // Everything the server wrote to standard error so far.
  std::string serverLog() const;

 private:
  std::string binary_;
  std::vector<std::string> extra_args_;
  std::unique_ptr<TempDir> temp_;
  std::string data_dir_;
  std::string log_path_;
  std::string url_;
  std::string host_port_;
  std::string error_;
  int port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace vtx

#endif
