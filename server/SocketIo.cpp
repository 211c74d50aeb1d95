/*
 * Supplies gSOAP's receive and send callbacks over the raw socket. They rely on the kernel
 * time-outs inherited from the listening socket, plus the per-request transfer deadline read from
 * ContextHooks.
 */
#include "SocketIo.h"

#include <sys/socket.h>
#include <sys/time.h>

#include <cerrno>
#include <chrono>

#include "ContextHooks.h"
#include "stdsoap2.h"

namespace vtxserver {

namespace {

// A default-constructed deadline means none is set, and a context without hooks never expires.
bool pastDeadline(struct soap* soap) {
  auto* hooks = static_cast<ContextHooks*>(soap->user);
  return hooks && hooks->transferDeadline != std::chrono::steady_clock::time_point() &&
         std::chrono::steady_clock::now() > hooks->transferDeadline;
}

std::size_t receive(struct soap* soap, char* buf, std::size_t len) {
  if (pastDeadline(soap)) return 0;
  while (true) {
    ssize_t n = recv(soap->socket, buf, len, 0);
    // A 0 from recv is the peer closing, and it is passed on as end of input.
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno == EINTR) continue;
    soap->errnum = errno;
    return 0;  // time-out (EAGAIN) or a failed connection
  }
}

int send(struct soap* soap, const char* buf, std::size_t len) {
  while (len > 0) {
    if (pastDeadline(soap)) return SOAP_EOF;
    // MSG_NOSIGNAL stops a closed peer from raising SIGPIPE. Partial writes loop until every byte
    // is sent or the deadline passes.
    ssize_t n = ::send(soap->socket, buf, len, soap->socket_flags | MSG_NOSIGNAL);
    if (n > 0) {
      buf += n;
      len -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    soap->errnum = errno;
    return SOAP_EOF;
  }
  return SOAP_OK;
}

}  // namespace

void installSocketIo(struct soap* soap) {
  soap->frecv = &receive;
  soap->fsend = &send;
  soap->recv_timeout = 0;
  soap->send_timeout = 0;
  soap->transfer_timeout = 0;
}

// Takes whole seconds only; 0 leaves the sockets with no time-out.
bool setSocketTimeouts(int socket, int seconds) {
  timeval t{};
  t.tv_sec = seconds;
  return setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t) == 0 &&
         setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t) == 0;
}

}  // namespace vtxserver
