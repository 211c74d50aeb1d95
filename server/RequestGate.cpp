#include "RequestGate.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace vtxserver {

namespace {

constexpr int kPollMilliseconds = 50;

// Where the header block ends (just past its blank line), or npos.
std::size_t headerEnd(const std::string& bytes) {
  std::size_t crlf = bytes.find("\r\n\r\n");
  std::size_t lf = bytes.find("\n\n");
  std::size_t end = std::min(crlf == std::string::npos ? crlf : crlf + 4,
                             lf == std::string::npos ? lf : lf + 2);
  return end;
}

// The value of a header (name matched without regard to case), or "".
std::string headerValue(const std::string& headers, const char* name) {
  std::size_t nameLength = std::strlen(name);
  std::size_t at = 0;
  while ((at = headers.find('\n', at)) != std::string::npos) {
    ++at;
    if (headers.size() - at > nameLength && strncasecmp(headers.c_str() + at, name, nameLength) == 0 &&
        headers[at + nameLength] == ':') {
      std::size_t start = at + nameLength + 1;
      std::size_t end = headers.find('\n', start);
      std::string value = headers.substr(start, end == std::string::npos ? end : end - start);
      value.erase(0, value.find_first_not_of(" \t"));
      value.erase(value.find_last_not_of(" \t\r") + 1);
      return value;
    }
  }
  return "";
}

// Whether the bytes after the headers are as much of the body as a worker
// should wait for.
bool enoughBody(const std::string& bytes, std::size_t bodyStart) {
  std::size_t body = bytes.size() - bodyStart;
  if (body >= RequestGate::kPrefetchBodyBytes) return true;
  std::string headers = bytes.substr(0, bodyStart);
  std::string length = headerValue(headers, "Content-Length");
  if (!length.empty()) {
    char* end = nullptr;
    unsigned long long announced = std::strtoull(length.c_str(), &end, 10);
    return end == length.c_str() || body >= announced;
  }
  std::string coding = headerValue(headers, "Transfer-Encoding");
  if (strcasestr(coding.c_str(), "chunked"))
    return bytes.compare(bytes.size() >= 5 ? bytes.size() - 5 : 0, 5, "0\r\n\r\n") == 0;
  // No body announced (a GET, say), or one that ends when the peer closes.
  return headerValue(headers, "Content-Type").empty();
}

}  // namespace

RequestGate::RequestGate(int listenSocket, std::size_t maxWaiting, std::chrono::seconds headerDeadline,
                         ConnectionQueue& ready)
    : listenSocket_(listenSocket), maxWaiting_(maxWaiting), headerDeadline_(headerDeadline), ready_(ready) {
  // Accepting goes on until nothing is left to accept, so it must not block.
  int flags = fcntl(listenSocket_, F_GETFL);
  if (flags >= 0) fcntl(listenSocket_, F_SETFL, flags | O_NONBLOCK);
}

RequestGate::~RequestGate() {
  for (Waiting& w : waiting_) ::close(w.connection.socket);
}

void RequestGate::refuse(int socket, const char* status) {
  std::string answer = std::string("HTTP/1.1 ") + status +
                       "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
  // Best effort: the socket does not block, and the peer may be gone.
  ssize_t ignored = send(socket, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  (void)ignored;
  ::close(socket);
}

void RequestGate::acceptNew() {
  while (true) {
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    int socket = accept4(listenSocket_, reinterpret_cast<sockaddr*>(&peer), &length,
                         SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (socket < 0) return;  // nothing more to accept now (or a full descriptor table)
    PendingConnection connection;
    connection.socket = socket;
    char host[INET6_ADDRSTRLEN] = "";
    if (peer.ss_family == AF_INET) {
      auto* in = reinterpret_cast<sockaddr_in*>(&peer);
      inet_ntop(AF_INET, &in->sin_addr, host, sizeof host);
      connection.peerIp = ntohl(in->sin_addr.s_addr);
      connection.peerPort = ntohs(in->sin_port);
    } else if (peer.ss_family == AF_INET6) {
      auto* in6 = reinterpret_cast<sockaddr_in6*>(&peer);
      inet_ntop(AF_INET6, &in6->sin6_addr, host, sizeof host);
      connection.peerPort = ntohs(in6->sin6_port);
    }
    connection.peerHost = host;
    if (waiting_.size() >= maxWaiting_) {
      // The longest waiting connection makes room: a flood of idle
      // connections cannot keep a new request out.
      refuse(waiting_.front().connection.socket, "408 Request Timeout");
      waiting_.erase(waiting_.begin());
    }
    waiting_.push_back(Waiting{std::move(connection), std::chrono::steady_clock::now() + headerDeadline_});
  }
}

void RequestGate::handOver(Waiting& waiting) {
  int socket = waiting.connection.socket;
  int flags = fcntl(socket, F_GETFL);
  if (flags >= 0) fcntl(socket, F_SETFL, flags & ~O_NONBLOCK);
  if (!ready_.push(std::move(waiting.connection))) refuse(socket, "503 Service Unavailable");
}

bool RequestGate::readFrom(Waiting& waiting) {
  std::string& bytes = waiting.connection.alreadyRead;
  char buffer[16384];
  bool closedByPeer = false;
  while (true) {
    ssize_t n = recv(waiting.connection.socket, buffer, sizeof buffer, 0);
    if (n > 0) {
      bytes.append(buffer, static_cast<std::size_t>(n));
      if (bytes.size() >= kMaxHeaderBytes + kPrefetchBodyBytes) break;
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (n < 0 && errno == EINTR) continue;
    closedByPeer = true;  // end of input or a failed connection
    break;
  }
  std::size_t end = headerEnd(bytes);
  waiting.headersComplete = end != std::string::npos;
  if ((waiting.headersComplete && (closedByPeer || enoughBody(bytes, end))) ||
      (!waiting.headersComplete && bytes.size() >= kMaxHeaderBytes)) {
    handOver(waiting);
    return true;
  }
  if (closedByPeer) {
    ::close(waiting.connection.socket);
    return true;
  }
  return false;
}

void RequestGate::run(const std::atomic<bool>& stop) {
  std::vector<pollfd> fds;
  while (!stop.load()) {
    fds.clear();
    fds.push_back(pollfd{listenSocket_, POLLIN, 0});
    for (const Waiting& w : waiting_) fds.push_back(pollfd{w.connection.socket, POLLIN, 0});
    int ready = poll(fds.data(), fds.size(), kPollMilliseconds);
    if (ready < 0 && errno != EINTR) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    auto now = std::chrono::steady_clock::now();
    std::vector<Waiting> still;
    still.reserve(waiting_.size());
    for (std::size_t i = 0; i < waiting_.size(); ++i) {
      Waiting& w = waiting_[i];
      bool finished = false;
      if (ready > 0 && fds[i + 1].revents != 0) finished = readFrom(w);
      if (!finished && now >= w.deadline) {
        refuse(w.connection.socket, "408 Request Timeout");
        finished = true;
      }
      if (!finished) still.push_back(std::move(w));
    }
    waiting_.swap(still);
    if (ready > 0 && (fds[0].revents & POLLIN)) acceptNew();
  }
  // Stopping: a request under way is still served; a connection that has
  // not even sent its headers is closed now.
  for (Waiting& w : waiting_) {
    if (w.headersComplete)
      handOver(w);
    else
      ::close(w.connection.socket);
  }
  waiting_.clear();
}

}  // namespace vtxserver
