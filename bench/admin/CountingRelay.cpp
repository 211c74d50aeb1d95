/*
 * Sits between a client and a loopback target port. Each accepted connection gets its own thread,
 * which forwards bytes both ways and counts the request lines for the service binding that the
 * client sends. The destructor sets the stop flag and joins the acceptor before the connection
 * threads, so no thread is added to the list while it is being joined.
 */
#include "CountingRelay.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "LoopbackSocket.h"

namespace vtxbench {

namespace {
constexpr char kRequestStart[] = "POST /vtx/services/OstrellBinding HTTP/1.";
}

CountingRelay::CountingRelay(int targetPort) : targetPort_(targetPort) {
  listener_ = vtx::listenOnLoopback(&port_);
  acceptor_ = std::thread([this] { serve(); });
}

CountingRelay::~CountingRelay() {
  stopping_ = true;
  acceptor_.join();
  for (std::thread& t : connections_) t.join();
  close(listener_);
}

void CountingRelay::serve() {
  while (!stopping_) {
    pollfd p{listener_, POLLIN, 0};
    // The 50 ms timeout lets the loop see stopping_ within about that time even when no client
    // connects.
    if (poll(&p, 1, 50) <= 0) continue;
    const int client = accept(listener_, nullptr, nullptr);
    if (client >= 0) connections_.emplace_back([this, client] { relay(client); });
  }
}

void CountingRelay::relay(int client) {
  const int server = vtx::connectToLoopback(targetPort_);
  if (server < 0) {
    close(client);
    return;
  }
  // The client's bytes are scanned for request lines; the end of the previous
  // chunk is kept so that a line split between two reads still counts once.
  std::string tail;
  char buffer[65536];
  bool open = true;
  while (open && !stopping_) {
    pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    if (poll(p, 2, 50) <= 0) continue;
    for (int side = 0; side < 2 && open; ++side) {
      if (!(p[side].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = recv(p[side].fd, buffer, sizeof buffer, 0);
      // A side that is closed or fails ends the relay in both directions.
      if (n <= 0) {
        open = false;
        break;
      }
      if (side == 0) {
        const size_t length = std::strlen(kRequestStart);
        const std::string scan = tail + std::string(buffer, static_cast<size_t>(n));
        for (size_t at = 0; (at = scan.find(kRequestStart, at)) != std::string::npos; ++at) {
          // A match lying wholly inside the kept tail was counted on the previous read; only
          // matches that reach into the new bytes are counted.
          if (at + length > tail.size()) ++requests_;
        }
        // The tail keeps one byte fewer than a request line, too short to hold a whole match, so
        // every match that starts in it ends in new bytes.
        tail = scan.size() >= length ? scan.substr(scan.size() - (length - 1)) : scan;
      }
      vtx::sendAll(side == 0 ? server : client, buffer, static_cast<size_t>(n));
    }
  }
  close(server);
  close(client);
}

}  // namespace vtxbench
