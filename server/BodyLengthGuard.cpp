#include "BodyLengthGuard.h"

#include "ContextHooks.h"
#include "stdsoap2.h"

namespace vtxserver {

BodyLengthGuard& BodyLengthGuard::of(struct soap* soap) {
  return *static_cast<ContextHooks*>(soap->user)->bodyGuard;
}

void BodyLengthGuard::install(struct soap* soap) {
  parseHeaders_ = soap->fparse;
  receiveRaw_ = soap->frecv;
  soap->fparse = &BodyLengthGuard::parse;
  soap->frecv = &BodyLengthGuard::receive;
}

void BodyLengthGuard::reset(struct soap* soap) {
  active_ = false;
  remaining_ = 0;
  if (exhausted_) {
    soap->recv_timeout = savedRecvTimeout_;
    soap->send_timeout = savedSendTimeout_;
    exhausted_ = false;
  }
}

int BodyLengthGuard::parse(struct soap* soap) {
  BodyLengthGuard& guard = of(soap);
  int status = guard.parseHeaders_(soap);
  // gSOAP closes the connection without an answer when a POST body holds no
  // SOAP envelope (it keeps the method in soap->status and later reports it
  // as the error). With the method cleared, such a body is read as plain XML
  // and refused with a fault like any other malformed request.
  if (status == SOAP_OK && soap->status == SOAP_POST) soap->status = 0;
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
  if (!guard.active_) return guard.receiveRaw_(soap, buf, len);
  if (guard.remaining_ == 0) {
    // gSOAP answers an end of input with a fault only when no time-outs are
    // set (otherwise it takes the peer for gone); the peer is still there, so
    // the time-outs are lifted for this request's fault, which is small
    // enough for the socket buffer.
    if (!guard.exhausted_) {
      guard.exhausted_ = true;
      guard.savedRecvTimeout_ = soap->recv_timeout;
      guard.savedSendTimeout_ = soap->send_timeout;
      soap->recv_timeout = 0;
      soap->send_timeout = 0;
    }
    return 0;
  }
  if (len > guard.remaining_) len = static_cast<std::size_t>(guard.remaining_);
  std::size_t n = guard.receiveRaw_(soap, buf, len);
  guard.remaining_ -= n;
  return n;
}

}  // namespace vtxserver
