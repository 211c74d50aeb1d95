// Where new connections wait while they are still sending the headers of
// their request (and the start of its body), so that they hold no worker.
//
// Workers accept connections themselves and serve at once every connection
// whose request start has already arrived (see IncomingConnection); a
// connection that is slower than that is adopt()ed here. The gate's thread
// watches the waiting connections without blocking and hands each to the
// ConnectionQueue once it is ready. A connection that takes longer than its
// deadline gets HTTP 408 and is closed; when more than maxWaiting connections
// wait, the one that has waited longest is closed to make room, so that idle
// connections cannot lock out a valid request.
//
// run() is called by one thread and returns when stop is set; the connections
// still sending their headers are then closed at once, those with complete
// headers go to the workers. adopt() may be called by any thread; after run()
// has returned it answers false and leaves the connection to the caller.
#ifndef VTX_SERVER_REQUESTGATE_H
#define VTX_SERVER_REQUESTGATE_H

#include <atomic>
#include <cstddef>
#include <mutex>
#include <vector>

#include "ConnectionQueue.h"
#include "IncomingConnection.h"

namespace vtxserver {

class RequestGate {
 public:
  RequestGate(std::size_t maxWaiting, ConnectionQueue& ready);
  ~RequestGate();
  RequestGate(const RequestGate&) = delete;
  RequestGate& operator=(const RequestGate&) = delete;

  bool adopt(PendingConnection& connection);
  void run(const std::atomic<bool>& stop);

 private:
  // Reads what the connection has sent; answers true when it is finished
  // here (handed over or closed).
  bool readFrom(PendingConnection& waiting);
  void handOver(PendingConnection& waiting);
  void takeAdopted();

  std::size_t maxWaiting_;
  ConnectionQueue& ready_;
  int wakeFd_ = -1;
  std::mutex intakeMutex_;
  std::vector<PendingConnection> intake_;  // adopted, not yet watched
  bool intakeClosed_ = false;
  std::vector<PendingConnection> waiting_;  // in arrival order
};

}  // namespace vtxserver

#endif
