// Connections that the RequestGate found ready, waiting for a worker.
//
// The gate push()es, the workers tryPop() between connections they accept
// themselves; readyFd() (an eventfd in semaphore mode, one count per push)
// wakes a waiting worker. The queue holds at most `limit` connections, so a
// flood of slow connections cannot make it grow without bound (push answers
// false and the caller refuses the connection). close() lets the workers
// drain what is queued and then stop.
//
// Thread-safe; no member blocks.
#ifndef VTX_SERVER_CONNECTIONQUEUE_H
#define VTX_SERVER_CONNECTIONQUEUE_H

#include <deque>
#include <mutex>
#include <optional>

#include "IncomingConnection.h"

namespace vtxserver {

class ConnectionQueue {
 public:
  explicit ConnectionQueue(std::size_t limit);
  ~ConnectionQueue();
  ConnectionQueue(const ConnectionQueue&) = delete;
  ConnectionQueue& operator=(const ConnectionQueue&) = delete;

  bool push(PendingConnection connection);
  std::optional<PendingConnection> tryPop();
  // Readable while connections may be waiting (or once the queue is closed).
  int readyFd() const { return readyFd_; }
  // Takes one count off readyFd() after it woke the caller.
  void consumeWakeUp();
  void close();
  // Closed and empty: a worker may stop.
  bool finished();

 private:
  std::mutex mutex_;
  std::deque<PendingConnection> queue_;
  std::size_t limit_;
  bool closed_ = false;
  int readyFd_ = -1;
};

}  // namespace vtxserver

#endif
