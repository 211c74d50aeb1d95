/*
 * Accepts loopback connections one at a time on its own thread, counts each in calls_, and relays
 * bytes between it and a new connection to targetPort_ until the upstream side closes or fails, or
 * until nothing arrives for 30 seconds. The constructor opens the listener before starting serve.
 * The destructor sets stopping_, which serve sees within one 100 ms poll, then joins.
 */
#include "CountingForwarder.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "LoopbackSocket.h"

namespace vtxbench {

CountingForwarder::CountingForwarder(int targetPort) : targetPort_(targetPort) {
  listener_ = vtx::listenOnLoopback(&port_);
  thread_ = std::thread([this] { serve(); });
}

CountingForwarder::~CountingForwarder() {
  stopping_ = true;
  thread_.join();
  ::close(listener_);
}

std::string CountingForwarder::hostPort() const { return "127.0.0.1:" + std::to_string(port_); }

void CountingForwarder::serve() {
  while (!stopping_) {
    pollfd ready{listener_, POLLIN, 0};
    if (::poll(&ready, 1, 100) <= 0) continue;
    const int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) continue;
    // Counted on accept, so a connection whose upstream connect then fails still counts.
    ++calls_;
    relay(client);
    ::close(client);
  }
}

void CountingForwarder::relay(int client) {
  const int upstream = vtx::connectToLoopback(targetPort_);
  if (upstream < 0) return;
  char buffer[64 * 1024];
  bool clientOpen = true;
  // The call is over when the server has answered and closed.
  for (;;) {
    pollfd fds[2] = {{client, static_cast<short>(clientOpen ? POLLIN : 0), 0}, {upstream, POLLIN, 0}};
    if (::poll(fds, 2, 30000) <= 0) break;
    if (clientOpen && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) {
        // Shutting down the write side passes the client's close on while the answer is still
        // being read.
        clientOpen = false;
        ::shutdown(upstream, SHUT_WR);
      } else if (!vtx::sendAll(upstream, buffer, static_cast<size_t>(n))) {
        break;
      }
    }
    if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
      const ssize_t n = ::recv(upstream, buffer, sizeof buffer, 0);
      if (n <= 0 || !vtx::sendAll(client, buffer, static_cast<size_t>(n))) break;
    }
  }
  ::close(upstream);
}

}  // namespace vtxbench
