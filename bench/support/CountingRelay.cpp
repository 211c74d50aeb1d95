/*
 * Listens on loopback and accepts on an acceptor thread. Each accepted connection gets its own
 * thread, which connects to targetPort_, pumps bytes both ways and adds the service request lines
 * seen from the client to calls_. Connection objects live in connections_, which only the acceptor
 * touches until the destructor joins it. Each thread sets done as its last step, and joinFinished
 * reaps finished threads before each new one starts. stopping_ ends the accept loop and every
 * relay loop within one 50 ms poll.
 */
#include "CountingRelay.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "LoopbackSocket.h"
#include "repository/service/ServicePath.h"

namespace vtxbench {

namespace {

const std::string kRequestStart = std::string("POST ") + VTX_120::kServicePath + " HTTP/1.";

// Counts request lines in a byte stream that arrives in pieces: the end of
// the previous piece is kept, so a line split between two reads counts once.
class RequestLineCounter {
 public:
  long count(const char* bytes, size_t size) {
    const std::string scan = tail_ + std::string(bytes, size);
    long found = 0;
    // A match must reach into the newly read bytes. If one read ends partway through a request
    // line, the tail holds that start, and the next read's scan finds the whole line once.
    for (size_t at = 0; (at = scan.find(kRequestStart, at)) != std::string::npos; ++at) {
      if (at + kRequestStart.size() > tail_.size()) ++found;
    }
    // One byte short of a full request line, so a complete match can never lie wholly inside the
    // tail.
    const size_t keep = kRequestStart.size() - 1;
    tail_ = scan.size() > keep ? scan.substr(scan.size() - keep) : scan;
    return found;
  }

 private:
  std::string tail_;
};

}  // namespace

CountingRelay::CountingRelay(int targetPort) : targetPort_(targetPort) {
  listener_ = vtx::listenOnLoopback(&port_);
  acceptor_ = std::thread([this] { serve(); });
}

CountingRelay::~CountingRelay() {
  stopping_ = true;
  acceptor_.join();
  for (const auto& connection : connections_) connection->thread.join();
  ::close(listener_);
}

void CountingRelay::serve() {
  while (!stopping_) {
    pollfd ready{listener_, POLLIN, 0};
    if (::poll(&ready, 1, 50) <= 0) continue;
    const int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) continue;
    joinFinished();
    auto connection = std::make_unique<Connection>();
    Connection& own = *connection;
    // own stays valid after the move into connections_, since the unique_ptr moves but the
    // Connection it owns does not.
    connection->thread = std::thread([this, client, &own] {
      relay(client);
      ::close(client);
      own.done = true;
    });
    connections_.push_back(std::move(connection));
  }
}

void CountingRelay::joinFinished() {
  for (auto it = connections_.begin(); it != connections_.end();) {
    if ((*it)->done) {
      (*it)->thread.join();
      it = connections_.erase(it);
    } else {
      ++it;
    }
  }
}

void CountingRelay::relay(int client) {
  const int server = vtx::connectToLoopback(targetPort_);
  if (server < 0) return;
  RequestLineCounter requests;
  char buffer[64 * 1024];
  bool clientOpen = true;
  // The exchange is over when the server closes; a client that closes its
  // side first has its close passed on.
  while (!stopping_) {
    pollfd fds[2] = {{client, static_cast<short>(clientOpen ? POLLIN : 0), 0}, {server, POLLIN, 0}};
    if (::poll(fds, 2, 50) <= 0) continue;
    if (clientOpen && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) {
        clientOpen = false;
        ::shutdown(server, SHUT_WR);
      } else {
        // Counted before forwarding, so calls() already includes a request by the time its answer
        // arrives.
        calls_ += requests.count(buffer, static_cast<size_t>(n));
        if (!vtx::sendAll(server, buffer, static_cast<size_t>(n))) break;
      }
    }
    if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
      const ssize_t n = ::recv(server, buffer, sizeof buffer, 0);
      if (n <= 0 || !vtx::sendAll(client, buffer, static_cast<size_t>(n))) break;
    }
  }
  ::close(server);
}

}  // namespace vtxbench
