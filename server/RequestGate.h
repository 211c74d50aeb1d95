// New connections wait here until they have sent the headers of their
// request (and the start of its body); only then does a worker take them.
//
// A worker serves one connection at a time, so a peer that connects and then
// sends slowly or not at all must not hold one: the accepting thread reads
// every new connection itself, without blocking, and hands it to the
// ConnectionQueue with the bytes read so far once its headers are complete
// and either the body or its first kPrefetchBodyBytes have arrived (or the
// peer closed its sending side). A connection that takes longer than the
// header deadline is closed; when more than maxWaiting connections wait, the
// one that has waited longest is closed to make room, so that idle
// connections cannot lock out a valid request.
//
// run() is called by the accepting thread and returns when stop is set; the
// connections still sending their headers are then closed at once, those with
// complete headers go to the workers.
#ifndef VTX_SERVER_REQUESTGATE_H
#define VTX_SERVER_REQUESTGATE_H

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "ConnectionQueue.h"

namespace vtxserver {

class RequestGate {
 public:
  static constexpr std::size_t kPrefetchBodyBytes = 64 << 10;
  // Headers longer than this are handed over as they are (gSOAP refuses them).
  static constexpr std::size_t kMaxHeaderBytes = 64 << 10;

  RequestGate(int listenSocket, std::size_t maxWaiting, std::chrono::seconds headerDeadline,
              ConnectionQueue& ready);
  ~RequestGate();
  RequestGate(const RequestGate&) = delete;
  RequestGate& operator=(const RequestGate&) = delete;

  void run(const std::atomic<bool>& stop);

 private:
  struct Waiting {
    PendingConnection connection;
    std::chrono::steady_clock::time_point deadline;
    bool headersComplete = false;
  };
  void acceptNew();
  // Reads what the connection has sent; answers true when it is finished
  // here (handed over or closed).
  bool readFrom(Waiting& waiting);
  void handOver(Waiting& waiting);
  static void refuse(int socket, const char* status);

  int listenSocket_;
  std::size_t maxWaiting_;
  std::chrono::seconds headerDeadline_;
  ConnectionQueue& ready_;
  std::vector<Waiting> waiting_;  // in arrival order
};

}  // namespace vtxserver

#endif
