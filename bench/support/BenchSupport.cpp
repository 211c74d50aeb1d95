/*
 * Implements the benchmark helpers: a started server with an administrator login, a
 * canned-response HTTP peer on its own polling thread, a one-shot POST client, a raw loopback
 * throughput probe, and timing and memory figures. The resident-set readers scan
 * /proc/self/status, so they need Linux.
 */
#include "BenchSupport.h"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "LoopbackSocket.h"

namespace vtxbench {

namespace {

// Returns the number after the first line that starts with name, or -1 if no line does. For
// "VmHWM:   2048 kB" it skips the name and one character, and atol skips the spaces and stops at "
// kB", giving 2048.
long statusField(const char* name) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const size_t length = std::strlen(name);
  while (std::getline(in, line))
    if (line.compare(0, length, name) == 0) return std::atol(line.c_str() + length + 1);
  return -1;
}

}  // namespace

BenchServer::BenchServer() : server_(vtxtest::cheapPasswordArgs()) {
  // Ignored so that a write to a closed socket returns an error instead of ending the process.
  signal(SIGPIPE, SIG_IGN);
  if (!server_.start()) throw std::runtime_error("server did not start: " + server_.error());
  connection_ = std::make_unique<VTX_120::RepositoryConnection>(server_.url());
  if (!connection_->session().login("root", "tern509", "Default", 0, 0, true))
    throw std::runtime_error("administrator login failed");
}

BenchServer::~BenchServer() = default;

TrivialResponder::TrivialResponder(std::string response) : response_(std::move(response)) {
  // An empty response means the default 200 with a two-byte body and Connection: close.
  if (response_.empty())
    response_ = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n"
                "Connection: close\r\n\r\nok";
  listener_ = vtx::listenOnLoopback(&port_);
  thread_ = std::thread([this] {
    char buffer[4096];
    while (!__atomic_load_n(&stopping_, __ATOMIC_ACQUIRE)) {
      pollfd p{listener_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      int fd = accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      std::string request;
      for (;;) {
        ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
        const size_t end = request.find("\r\n\r\n");
        if (end == std::string::npos) continue;
        const size_t at = request.find("Content-Length: ");
        // Reads until the header has ended and Content-Length body bytes follow it, or until the
        // peer closes. 16 is the length of "Content-Length: ". With the header ending at 100 and a
        // length of 20, 124 bytes are needed.
        const size_t length = at == std::string::npos ? 0 : std::strtoul(request.c_str() + at + 16, nullptr, 10);
        if (request.size() >= end + 4 + length) break;
      }
      vtx::sendAll(fd, response_);
      close(fd);
    }
  });
}

TrivialResponder::~TrivialResponder() {
  __atomic_store_n(&stopping_, true, __ATOMIC_RELEASE);
  thread_.join();
  close(listener_);
}

bool postOnce(int port, const std::string& body) {
  int fd = vtx::connectToLoopback(port);
  if (fd < 0) return false;
  const std::string request = "POST /vtx/services/OstrellBinding HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                              "Content-Type: text/xml; charset=utf-8\r\nContent-Length: " +
                              std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  bool ok = vtx::sendAll(fd, request);
  char buffer[1024];
  std::string response;
  // The request asks for Connection: close, so reading runs until the peer closes. Success needs a
  // status line starting with HTTP/1.1 200.
  for (ssize_t n; ok && (n = recv(fd, buffer, sizeof buffer, 0)) > 0;)
    response.append(buffer, static_cast<size_t>(n));
  close(fd);
  return ok && response.compare(0, 12, "HTTP/1.1 200") == 0;
}

double rawLoopbackSeconds(size_t bytes) {
  int port = 0;
  int listener = vtx::listenOnLoopback(&port);
  std::thread reader([listener] {
    int fd = accept(listener, nullptr, nullptr);
    std::vector<char> buffer(1 << 20);
    while (recv(fd, buffer.data(), buffer.size(), 0) > 0) {
    }
    close(fd);
  });
  std::vector<char> data(bytes, 'x');
  const auto start = std::chrono::steady_clock::now();
  int fd = vtx::connectToLoopback(port);
  vtx::sendAll(fd, data.data(), data.size());
  // Half-closing makes the reader's recv return 0, so joining waits until every byte has been
  // read. The time covers the connect, the send and that drain.
  shutdown(fd, SHUT_WR);
  reader.join();
  const double elapsed = seconds(std::chrono::steady_clock::now() - start);
  close(fd);
  close(listener);
  return elapsed;
}

double seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t mid = values.size() / 2;
  // Averages the two middle values for an even count: {1, 2, 3, 4} gives 2.5. An empty list gives
  // 0.
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

long peakRssKiB() { return statusField("VmHWM:"); }
long currentRssKiB() { return statusField("VmRSS:"); }

}  // namespace vtxbench
