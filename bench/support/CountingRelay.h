// A TCP relay on 127.0.0.1 in front of the stand-in server that counts the
// service calls passing through it, so that a benchmark can print (calls
// made) x (one findObject round trip) next to an operation's time.
//
// A call is one HTTP request to the service path: the relay counts the
// request lines it forwards, so the count holds whether the client makes one
// connection per call or keeps one open. A call is counted before it reaches
// the server, so calls() is up to date once the client has its answer.
//
// Each connection is relayed on a thread of its own until the server closes
// it; finished threads are joined as new connections come and when the relay
// dies. calls() and reset() may be used from any thread.
#ifndef VTX_BENCH_SUPPORT_COUNTINGRELAY_H
#define VTX_BENCH_SUPPORT_COUNTINGRELAY_H

#include <atomic>
#include <list>
#include <memory>
#include <string>
#include <thread>

namespace vtxbench {

class CountingRelay {
 public:
  explicit CountingRelay(int targetPort);
  ~CountingRelay();
  CountingRelay(const CountingRelay&) = delete;
  CountingRelay& operator=(const CountingRelay&) = delete;

  int port() const { return port_; }
  // "127.0.0.1:PORT" of the relay, as a facade is opened on it.
  std::string hostPort() const { return "127.0.0.1:" + std::to_string(port_); }
  long calls() const { return calls_.load(); }
  void reset() { calls_ = 0; }

 private:
  struct Connection {
    std::thread thread;
    std::atomic<bool> done{false};
  };

  void serve();
  void relay(int client);
  void joinFinished();

  int targetPort_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<long> calls_{0};
  std::thread acceptor_;
  std::list<std::unique_ptr<Connection>> connections_;  // the acceptor's own
};

}  // namespace vtxbench

#endif
