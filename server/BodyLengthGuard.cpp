#include "BodyLengthGuard.h"

#include <poll.h>
#include <sys/socket.h>

#include <chrono>

#include "ContextHooks.h"
#include "stdsoap2.h"

namespace vtxserver {

BodyLengthGuard& BodyLengthGuard::of(struct soap* soap) {
  return *static_cast<ContextHooks*>(soap->user)->bodyGuard;
}

void BodyLengthGuard::install(struct soap* soap, std::uint64_t maxBodyBytes) {
  maxBodyBytes_ = maxBodyBytes;
  parseHeaders_ = soap->fparse;
  receiveRaw_ = soap->frecv;
  soap->fparse = &BodyLengthGuard::parse;
  soap->frecv = &BodyLengthGuard::receive;
  closeRaw_ = soap->fclose;
  soap->fclose = &BodyLengthGuard::close;
}

void BodyLengthGuard::uninstall(struct soap* soap) {
  soap->fparse = parseHeaders_;
  soap->frecv = receiveRaw_;
  soap->fclose = closeRaw_;
}

void BodyLengthGuard::reset(struct soap* soap) {
  active_ = false;
  exhausted_ = false;
  oversized_ = false;
  remaining_ = 0;
  received_ = 0;
  if (timeoutsLifted_) {
    soap->recv_timeout = savedRecvTimeout_;
    soap->send_timeout = savedSendTimeout_;
    timeoutsLifted_ = false;
  }
}

void BodyLengthGuard::liftTimeouts(struct soap* soap) {
  // gSOAP answers an end of input with a fault only when no time-outs are
  // set (otherwise it takes the peer for gone). The peer is still there, so
  // the time-outs are lifted for this request's fault, which is small enough
  // for the socket buffer.
  if (timeoutsLifted_) return;
  timeoutsLifted_ = true;
  savedRecvTimeout_ = soap->recv_timeout;
  savedSendTimeout_ = soap->send_timeout;
  soap->recv_timeout = 0;
  soap->send_timeout = 0;
}

int BodyLengthGuard::parse(struct soap* soap) {
  BodyLengthGuard& guard = of(soap);
  int status = guard.parseHeaders_(soap);
  // gSOAP closes the connection without an answer when a POST body holds no
  // SOAP envelope (it keeps the method in soap->status and later reports it
  // as the error). With the method cleared, such a body is read as plain XML
  // and refused with a fault like any other malformed request.
  if (status == SOAP_OK && soap->status == SOAP_POST) soap->status = 0;
  if (soap->length > guard.maxBodyBytes_) {
    guard.oversized_ = true;
    return soap_sender_fault(soap, "the request is larger than the server accepts", nullptr);
  }
  if (status != SOAP_OK || soap->length == 0 || (soap->imode & SOAP_IO) == SOAP_IO_CHUNK)
    return status;
  // Part of the body may already sit in the input buffer behind the headers.
  std::uint64_t buffered = soap->buflen > soap->bufidx ? soap->buflen - soap->bufidx : 0;
  guard.remaining_ = soap->length > buffered ? soap->length - buffered : 0;
  guard.active_ = true;
  return status;
}

std::size_t BodyLengthGuard::receive(struct soap* soap, char* buf, std::size_t len) {
  BodyLengthGuard& guard = of(soap);
  if (guard.oversized_) return 0;
  if (!guard.active_) {
    // Headers, or a chunked body: bounded by counting everything received.
    std::size_t n = guard.receiveRaw_(soap, buf, len);
    guard.received_ += n;
    if (guard.received_ > guard.maxBodyBytes_) {
      guard.oversized_ = true;
      guard.liftTimeouts(soap);
      // The fault text set now survives the end-of-input error that follows.
      soap_sender_fault(soap, "the request is larger than the server accepts", nullptr);
      return 0;
    }
    return n;
  }
  if (guard.remaining_ == 0) {
    guard.exhausted_ = true;
    guard.liftTimeouts(soap);
    return 0;
  }
  if (len > guard.remaining_) len = static_cast<std::size_t>(guard.remaining_);
  std::size_t n = guard.receiveRaw_(soap, buf, len);
  guard.remaining_ -= n;
  return n;
}

int BodyLengthGuard::close(struct soap* soap) {
  BodyLengthGuard& guard = of(soap);
  if (guard.oversized_ && soap_valid_socket(soap->socket)) {
    shutdown(soap->socket, SHUT_WR);
    constexpr std::uint64_t kMaxDrainBytes = std::uint64_t(64) << 20;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    char sink[65536];
    std::uint64_t drained = 0;
    while (drained < kMaxDrainBytes && std::chrono::steady_clock::now() < deadline) {
      pollfd p{soap->socket, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      ssize_t n = recv(soap->socket, sink, sizeof sink, 0);
      if (n <= 0) break;
      drained += static_cast<std::uint64_t>(n);
    }
  }
  return guard.closeRaw_ ? guard.closeRaw_(soap) : SOAP_OK;
}

}  // namespace vtxserver
