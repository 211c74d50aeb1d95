// Plain TCP on 127.0.0.1 for the tests' and benchmarks' own peers: a
// listener on a port the system picks, a connection to a port, and a send
// that does not stop halfway. Descriptors belong to the caller, who closes
// them. Stateless; thread-safe.
#ifndef VTX_TOOLS_NET_LOOPBACKSOCKET_H
#define VTX_TOOLS_NET_LOOPBACKSOCKET_H

#include <cstddef>
#include <string>

namespace vtx {

// A listening socket on 127.0.0.1; *port receives the port picked. Throws
// std::runtime_error when none can be made.
int listenOnLoopback(int* port);
// A connected socket, or -1 when nothing listens there.
int connectToLoopback(int port);
// Sends every byte; false when the peer went away first (no SIGPIPE).
bool sendAll(int fd, const char* data, std::size_t size);
inline bool sendAll(int fd, const std::string& bytes) { return sendAll(fd, bytes.data(), bytes.size()); }

}  // namespace vtx

#endif
