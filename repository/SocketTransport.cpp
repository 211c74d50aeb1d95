/*
 * Supplies the gSOAP context's connect, send and receive callbacks as plain blocking socket calls,
 * with their waits bounded by SO_SNDTIMEO and SO_RCVTIMEO. installSocketTransport stores the
 * time-out in connect_timeout and zeroes gSOAP's own time-outs and buffer sizes. open() then
 * resolves the host, tries each address in turn and hands the connected socket to the runtime.
 * receive() and send() retry on EINTR and report other failures through errnum.
 */
#include "repository/SocketTransport.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "stdsoap2.h"

namespace VTX_120 {

namespace {

// The silence allowed: connect_timeout is read only by the connect that
// install() replaces, so ours keeps it there and puts it on every new socket.
int& timeoutOf(struct soap* context) { return context->connect_timeout; }

bool applyTimeouts(int socket, int seconds) {
  timeval t{};
  t.tv_sec = seconds;
  // A zero time-out is a zero timeval, which the kernel reads as waiting forever.
  return setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t) == 0 &&
         setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t) == 0;
}

int connectOne(const addrinfo& address, int seconds) {
  // SOCK_CLOEXEC keeps the socket out of programs started through exec.
  const int socket = ::socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC, address.ai_protocol);
  if (socket < 0) return -1;
  const int on = 1;
  if (applyTimeouts(socket, seconds) &&
      setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) == 0) {
    while (true) {
      if (::connect(socket, address.ai_addr, address.ai_addrlen) == 0) return socket;
      // Only EINTR retries; any other failure ends the attempt at this address.
      if (errno != EINTR) break;
    }
  }
  // errno is saved across close() so that open() can report why the last address failed.
  const int failure = errno;
  ::close(socket);
  errno = failure;
  return -1;
}

SOAP_SOCKET open(struct soap* context, const char*, const char* host, int port) {
  // A socket left from an earlier request is closed first, through the context's own close
  // callback.
  if (soap_valid_socket(context->socket)) {
    context->fclosesocket(context, context->socket);
    context->socket = SOAP_INVALID_SOCKET;
  }
  context->errnum = 0;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  // AI_NUMERICSERV makes getaddrinfo take the port as a number, with no service lookup.
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const int lookup = getaddrinfo(host, std::to_string(port).c_str(), &hints, &found);
  if (lookup != 0) {
    soap_set_receiver_error(context, gai_strerror(lookup), "the service's host name cannot be resolved",
                            SOAP_TCP_ERROR);
    return SOAP_INVALID_SOCKET;
  }
  int socket = -1;
  // Addresses are tried in getaddrinfo's order until one connects. The time-out applies to each,
  // so three silent addresses can take three times it.
  for (const addrinfo* address = found; address && socket < 0; address = address->ai_next)
    socket = connectOne(*address, timeoutOf(context));
  const int failure = errno;
  freeaddrinfo(found);
  if (socket < 0) {
    context->errnum = failure;
    soap_set_receiver_error(context, std::strerror(failure), "connecting to the service failed",
                            SOAP_TCP_ERROR);
    return SOAP_INVALID_SOCKET;
  }
  return socket;
}

size_t receive(struct soap* context, char* buffer, size_t length) {
  while (true) {
    const ssize_t n = ::recv(context->socket, buffer, length, 0);
    // An n of 0 is the peer's end of input, passed on as gSOAP's end of input.
    if (n >= 0) return static_cast<size_t>(n);
    if (errno == EINTR) continue;
    context->errnum = errno;
    return 0;  // time-out (EAGAIN) or a failed connection
  }
}

int send(struct soap* context, const char* bytes, size_t length) {
  while (length > 0) {
    // MSG_NOSIGNAL turns a closed peer into EPIPE rather than SIGPIPE.
    const ssize_t n = ::send(context->socket, bytes, length, MSG_NOSIGNAL);
    if (n > 0) {
      bytes += n;
      length -= static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    context->errnum = errno;
    return SOAP_EOF;
  }
  return SOAP_OK;
}

}  // namespace

void installSocketTransport(struct soap* context, int seconds) {
  context->fopen = &open;
  context->frecv = &receive;
  context->fsend = &send;
  timeoutOf(context) = seconds;
  // Zero so that gSOAP adds no select() waits of its own.
  context->send_timeout = 0;
  context->recv_timeout = 0;
  context->transfer_timeout = 0;
  context->socket_flags = MSG_NOSIGNAL;
  // Zero leaves buffer sizing to the kernel.
  context->sndbuf = 0;
  context->rcvbuf = 0;
}

}  // namespace VTX_120
