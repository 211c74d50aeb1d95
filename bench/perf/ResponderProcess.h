// The trivial C responder (perf-responder) run as a child process for one
// benchmark: started in the constructor, which waits for its port; it ends
// when this object closes its standard input (or when this process dies).
// Not thread-safe; one owner.
#ifndef VTX_BENCH_PERF_RESPONDERPROCESS_H
#define VTX_BENCH_PERF_RESPONDERPROCESS_H

#include <sys/types.h>

namespace vtxperf {

class ResponderProcess {
 public:
  // threads: how many connections it serves at once. Throws
  // std::runtime_error when it does not start.
  explicit ResponderProcess(int threads);
  ~ResponderProcess();
  ResponderProcess(const ResponderProcess&) = delete;
  ResponderProcess& operator=(const ResponderProcess&) = delete;

  int port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int input_ = -1;  // the responder's standard input
  int port_ = 0;
};

}  // namespace vtxperf

#endif
