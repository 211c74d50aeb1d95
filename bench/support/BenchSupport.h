// Shared pieces of the benchmarks: a stand-in server with
// an administrator connection, loopback peers for the floor figures, and
// small measuring helpers. Single-threaded use, except for the peers' own
// threads.
#ifndef VTX_BENCH_SUPPORT_BENCHSUPPORT_H
#define VTX_BENCH_SUPPORT_BENCHSUPPORT_H

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ServerProcess.h"
#include "repository/RepositoryClient.h"
#include "repository/RepositoryConnection.h"
#include "repository/RepositorySession.h"
#include "repository/service/ServicePath.h"

namespace vtxbench {

// A started server and a connection logged in as administrator.
class BenchServer {
 public:
  BenchServer();
  ~BenchServer();
  VTX_120::RepositoryClient& client() { return connection_->client(); }
  int port() const { return server_.port(); }
  // The server's data directory (a temporary one, removed with the server).
  const std::string& dataDir() const { return server_.dataDir(); }

 private:
  vtxtest::ServerProcess server_;
  std::unique_ptr<VTX_120::RepositoryConnection> connection_;
};

// Answers every HTTP request on a new loopback connection with one canned
// response (by default a tiny 200), then closes: the least one request per
// connection can cost.
class TrivialResponder {
 public:
  explicit TrivialResponder(std::string response = std::string());
  ~TrivialResponder();
  int port() const { return port_; }

 private:
  int listener_ = -1;
  int port_ = 0;
  std::string response_;
  bool stopping_ = false;
  std::thread thread_;
};

// One HTTP POST of body to 127.0.0.1:port on a new connection; answers
// whether a response came back.
bool postOnce(int port, const std::string& body);

// Seconds to push bytes through a loopback TCP connection to a reader that
// discards them.
double rawLoopbackSeconds(size_t bytes);

double seconds(std::chrono::steady_clock::duration d);
double median(std::vector<double> values);
// Peak resident set of this process in KiB (VmHWM).
long peakRssKiB();
// Current resident set in KiB (VmRSS).
long currentRssKiB();

}  // namespace vtxbench

#endif
