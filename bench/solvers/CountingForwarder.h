// A loopback TCP forwarder that counts service calls: every connection
// accepted is relayed to the target port until both sides are done. The
// repository protocol uses one connection per call, so the count of
// connections is the count of calls. Connections are relayed one at a time,
// like the single-threaded client that uses it.
#ifndef VTX_BENCH_SOLVERS_COUNTINGFORWARDER_H
#define VTX_BENCH_SOLVERS_COUNTINGFORWARDER_H

#include <atomic>
#include <string>
#include <thread>

namespace vtxbench {

class CountingForwarder {
 public:
  explicit CountingForwarder(int targetPort);
  ~CountingForwarder();
  CountingForwarder(const CountingForwarder&) = delete;
  CountingForwarder& operator=(const CountingForwarder&) = delete;

  // "127.0.0.1:PORT" of the forwarder, as a facade is opened on it.
  std::string hostPort() const;
  long calls() const { return calls_; }
  void resetCalls() { calls_ = 0; }

 private:
  void serve();
  void relay(int client);

  int targetPort_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<long> calls_{0};
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace vtxbench

#endif
