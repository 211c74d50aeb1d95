#include "IncomingConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace vtxserver {

namespace {

// Where the header block ends (just past its blank line), or npos.
std::size_t headerEnd(const std::string& bytes) {
  std::size_t crlf = bytes.find("\r\n\r\n");
  std::size_t lf = bytes.find("\n\n");
  return std::min(crlf == std::string::npos ? crlf : crlf + 4,
                  lf == std::string::npos ? lf : lf + 2);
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
  if (body >= kPrefetchBodyBytes) return true;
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

std::optional<PendingConnection> acceptIncoming(int listenSocket, std::chrono::seconds headerDeadline) {
  sockaddr_storage peer{};
  socklen_t length = sizeof peer;
  int socket = accept4(listenSocket, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
  if (socket < 0) return std::nullopt;  // nothing to accept now (or a full descriptor table)
  PendingConnection connection;
  connection.socket = socket;
  connection.deadline = std::chrono::steady_clock::now() + headerDeadline;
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
  return connection;
}

bool readRequestStart(PendingConnection& connection) {
  std::string& bytes = connection.alreadyRead;
  char buffer[16384];
  while (true) {
    ssize_t n = recv(connection.socket, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
      bytes.append(buffer, static_cast<std::size_t>(n));
      if (bytes.size() >= kMaxHeaderBytes + kPrefetchBodyBytes) break;
      // A short read means the socket is empty for now: no need to ask again.
      if (static_cast<std::size_t>(n) < sizeof buffer) break;
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (n < 0 && errno == EINTR) continue;
    connection.closedByPeer = true;  // end of input or a failed connection
    break;
  }
  std::size_t end = headerEnd(bytes);
  connection.headersComplete = end != std::string::npos;
  return (connection.headersComplete && (connection.closedByPeer || enoughBody(bytes, end))) ||
         (!connection.headersComplete && bytes.size() >= kMaxHeaderBytes);
}

void refuseConnection(int socket, const char* status) {
  std::string answer = std::string("HTTP/1.1 ") + status +
                       "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
  // Best effort: the peer may be gone.
  ssize_t ignored = send(socket, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  (void)ignored;
  ::close(socket);
}

}  // namespace vtxserver
