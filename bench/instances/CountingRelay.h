// A loopback relay in front of a server that counts the connections it
// carries. The client makes one connection per service call, so the count is
// the number of calls. One connection at a time, on the relay's own thread.
#ifndef VTX_BENCH_INSTANCES_COUNTINGRELAY_H
#define VTX_BENCH_INSTANCES_COUNTINGRELAY_H

#include <atomic>
#include <thread>

namespace vtxbench {

class CountingRelay {
 public:
  explicit CountingRelay(int serverPort);
  ~CountingRelay();
  CountingRelay(const CountingRelay&) = delete;
  CountingRelay& operator=(const CountingRelay&) = delete;

  int port() const { return port_; }
  int connections() const { return connections_.load(); }
  void reset() { connections_ = 0; }

 private:
  void serve();
  void relay(int client);

  int serverPort_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<int> connections_{0};
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace vtxbench

#endif
