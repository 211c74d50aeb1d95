// Accepted connections waiting for a worker.
//
// The accepting thread push()es, the workers pop(); the queue holds at most
// `limit` connections, so a flood of connections cannot make it grow without
// bound (push answers false and the caller closes the socket). close() lets
// the workers drain what is queued and then stop.
//
// Thread-safe; no member blocks while holding the lock except on the
// condition variable.
#ifndef VTX_SERVER_CONNECTIONQUEUE_H
#define VTX_SERVER_CONNECTIONQUEUE_H

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace vtxserver {

struct PendingConnection {
  int socket = -1;
  std::string peerHost;  // numeric address of the peer
  unsigned int peerIp = 0;
  int peerPort = 0;
  std::string alreadyRead;  // the start of the request, read before a worker took it
};

class ConnectionQueue {
 public:
  explicit ConnectionQueue(std::size_t limit) : limit_(limit) {}
  bool push(PendingConnection connection);
  // Blocks until a connection is there (answers it) or the queue is closed
  // and empty (answers nullopt).
  std::optional<PendingConnection> pop();
  void close();

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<PendingConnection> queue_;
  std::size_t limit_;
  bool closed_ = false;
};

}  // namespace vtxserver

#endif
