// A new connection and the start of its request, read before anything is
// parsed: accepting it, reading what it has sent without blocking, and
// telling whether enough has arrived for a worker to serve it.
//
// A worker serves one connection at a time, so it only takes up a connection
// whose headers are complete and whose body (or its first kPrefetchBodyBytes)
// has arrived, or whose peer closed its sending side; anything less waits in
// the RequestGate. Free functions; thread-safe.
#ifndef VTX_SERVER_INCOMINGCONNECTION_H
#define VTX_SERVER_INCOMINGCONNECTION_H

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace vtxserver {

inline constexpr std::size_t kPrefetchBodyBytes = 64 << 10;
// Headers longer than this are handed over as they are (gSOAP refuses them).
inline constexpr std::size_t kMaxHeaderBytes = 64 << 10;

struct PendingConnection {
  int socket = -1;
  std::string peerHost;  // numeric address of the peer
  unsigned int peerIp = 0;
  int peerPort = 0;
  std::string alreadyRead;  // the start of the request, read before a worker took it
  bool headersComplete = false;
  bool closedByPeer = false;
  // When the connection must have sent its headers (and start of body).
  std::chrono::steady_clock::time_point deadline;
};

// Accepts one connection from a non-blocking listening socket (the new
// socket itself blocks, with the time-outs it inherits from the listening
// one); nullopt when none is waiting.
std::optional<PendingConnection> acceptIncoming(int listenSocket, std::chrono::seconds headerDeadline);

// Appends what the peer has sent so far without waiting, and answers whether
// the connection is now ready for a worker. A connection that is not ready
// and whose peer has closed is finished (connection.closedByPeer).
bool readRequestStart(PendingConnection& connection);

// Answers a tiny HTTP status without waiting and closes the socket.
void refuseConnection(int socket, const char* status);

}  // namespace vtxserver

#endif
