/*
 * Runs one background thread that polls the loopback listener every 50 ms so it notices stopping_,
 * accepts one client at a time, counts it, and copies bytes both ways over a fresh connection to
 * the server. A connection ends when both directions close or neither side sends for 5 s. The next
 * accept waits until then.
 */
#include "CountingRelay.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "LoopbackSocket.h"

namespace vtxbench {

CountingRelay::CountingRelay(int serverPort) : serverPort_(serverPort) {
  listener_ = vtx::listenOnLoopback(&port_);
  thread_ = std::thread([this] { serve(); });
}

// stopping_ is seen within one 50 ms poll, but a relay in progress finishes first, so join can
// wait up to the 5 s idle timeout.
CountingRelay::~CountingRelay() {
  stopping_ = true;
  thread_.join();
  close(listener_);
}

void CountingRelay::serve() {
  while (!stopping_) {
    pollfd p{listener_, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    const int client = accept(listener_, nullptr, nullptr);
    if (client < 0) continue;
    ++connections_;
    relay(client);
    close(client);
  }
}

void CountingRelay::relay(int client) {
  const int server = vtx::connectToLoopback(serverPort_);
  if (server < 0) return;
  // Each direction ends when its sender closes; the relay passes the close on.
  bool open[2] = {true, true};  // client to server, server to client
  const int from[2] = {client, server};
  const int to[2] = {server, client};
  char buffer[65536];
  while (open[0] || open[1]) {
    pollfd p[2] = {{client, static_cast<short>(open[0] ? POLLIN : 0), 0},
                   {server, static_cast<short>(open[1] ? POLLIN : 0), 0}};
    if (poll(p, 2, 5000) <= 0) break;
    for (int i = 0; i < 2; ++i) {
      if (!open[i] || p[i].revents == 0) continue;
      const ssize_t n = recv(from[i], buffer, sizeof buffer, 0);
      // A failed recv or send closes that direction and half-closes the peer's write side, so the
      // peer reads end of file while the other direction keeps flowing.
      if (n <= 0 || !vtx::sendAll(to[i], buffer, static_cast<size_t>(n))) {
        open[i] = false;
        shutdown(to[i], SHUT_WR);
      }
    }
  }
  close(server);
}

}  // namespace vtxbench
