#include "BodyLengthGuard.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>

#include "ContextHooks.h"
#include "stdsoap2.h"

namespace vtxserver {

BodyLengthGuard& BodyLengthGuard::of(struct soap* soap) {
  return *static_cast<ContextHooks*>(soap->user)->bodyGuard;
}

void BodyLengthGuard::install(struct soap* soap, std::uint64_t maxBodyBytes,
                              std::uint64_t maxAnonymousBytes,
                              std::function<bool()> callerHasSession) {
  maxBodyBytes_ = maxBodyBytes;
  maxAnonymousBytes_ = maxAnonymousBytes;
  callerHasSession_ = std::move(callerHasSession);
  limit_ = maxBodyBytes;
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
  drain_ = false;
  refusal_.clear();
  remaining_ = 0;
  received_ = 0;
  limit_ = maxBodyBytes_;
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

int BodyLengthGuard::refuse(struct soap* soap, std::string reason) {
  if (refusal_.empty()) refusal_ = std::move(reason);
  drain_ = true;
  return soap_sender_fault(soap, refusal_.c_str(), nullptr);
}

int BodyLengthGuard::parse(struct soap* soap) {
  BodyLengthGuard& guard = of(soap);
  int status = guard.parseHeaders_(soap);
  // gSOAP closes the connection without an answer when a POST body holds no
  // SOAP envelope (it keeps the method in soap->status and later reports it
  // as the error). With the method cleared, such a body is read as plain XML
  // and refused with a fault like any other malformed request.
  if (status == SOAP_OK && soap->status == SOAP_POST) soap->status = 0;
  bool anonymous = guard.callerHasSession_ && !guard.callerHasSession_();
  guard.limit_ = anonymous ? std::min(guard.maxAnonymousBytes_, guard.maxBodyBytes_)
                           : guard.maxBodyBytes_;
  if (soap->length > guard.limit_ || guard.received_ > guard.limit_)
    return guard.refuse(soap, anonymous ? "the request is larger than a caller without a session may send (" +
                                              std::to_string(guard.limit_) + " bytes, --max-anonymous-bytes)"
                                        : "the request is larger than the server accepts (" +
                                              std::to_string(guard.limit_) + " bytes, --max-body-bytes)");
  if (soap->imode & SOAP_ENC_MIME)
    return guard.refuse(soap, "MIME attachments are not accepted; send attachments as DIME");
  if (status != SOAP_OK || soap->length == 0 || (soap->imode & SOAP_IO) == SOAP_IO_CHUNK)
    return status;
  // Part of the body may already sit in the input buffer behind the headers;
  // whatever lies beyond the announced length is not part of this request.
  std::uint64_t buffered = soap->buflen > soap->bufidx ? soap->buflen - soap->bufidx : 0;
  if (buffered > soap->length) soap->buflen = soap->bufidx + static_cast<std::size_t>(soap->length);
  guard.remaining_ = soap->length > buffered ? soap->length - buffered : 0;
  guard.active_ = true;
  return status;
}

std::size_t BodyLengthGuard::receive(struct soap* soap, char* buf, std::size_t len) {
  BodyLengthGuard& guard = of(soap);
  if (!guard.refusal_.empty()) return 0;
  if (!guard.active_) {
    // Headers, or a chunked body: bounded by counting everything received.
    std::size_t n = guard.receiveRaw_(soap, buf, len);
    if (n == 0) {
      // The peer closed its sending side (or went away): the message ends
      // here, and a fault can still reach a peer that only half-closed.
      guard.exhausted_ = true;
      guard.liftTimeouts(soap);
      return 0;
    }
    guard.received_ += n;
    if (guard.received_ > guard.limit_) {
      guard.liftTimeouts(soap);
      // The fault text set now survives the end-of-input error that follows.
      guard.refuse(soap, guard.limit_ < guard.maxBodyBytes_
                             ? "the request is larger than a caller without a session may send (" +
                                   std::to_string(guard.limit_) + " bytes, --max-anonymous-bytes)"
                             : "the request is larger than the server accepts (" +
                                   std::to_string(guard.limit_) + " bytes, --max-body-bytes)");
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
  if (n == 0) {
    guard.exhausted_ = true;
    guard.liftTimeouts(soap);
  }
  guard.remaining_ -= n;
  return n;
}

int BodyLengthGuard::close(struct soap* soap) {
  BodyLengthGuard& guard = of(soap);
  bool bodyFullyRead = guard.active_ && guard.remaining_ == 0;
  if (guard.drain_ && !bodyFullyRead && soap_valid_socket(soap->socket)) {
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
