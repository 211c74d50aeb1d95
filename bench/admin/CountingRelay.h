// A TCP relay on 127.0.0.1 that forwards every connection to a target port
// and counts the HTTP requests passing through it (each "POST " that starts
// a request line), so that a benchmark can say how many service calls an
// operation made. One thread per connection; count() may be read from any
// thread.
#ifndef VTX_BENCH_ADMIN_COUNTINGRELAY_H
#define VTX_BENCH_ADMIN_COUNTINGRELAY_H

#include <atomic>
#include <thread>
#include <vector>

namespace vtxbench {

class CountingRelay {
 public:
  explicit CountingRelay(int targetPort);
  ~CountingRelay();
  CountingRelay(const CountingRelay&) = delete;
  CountingRelay& operator=(const CountingRelay&) = delete;

  int port() const { return port_; }
  long count() const { return requests_.load(); }
  void reset() { requests_ = 0; }

 private:
  void serve();
  void relay(int client);

  int targetPort_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<long> requests_{0};
  std::thread acceptor_;
  std::vector<std::thread> connections_;
};

}  // namespace vtxbench

#endif
