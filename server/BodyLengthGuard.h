// Makes the end of a request body (as its Content-Length header gives it) the
// end of input.
//
// gSOAP keeps reading the socket when the XML of a request ends before the
// parser is done, even after Content-Length bytes, so a truncated message
// would hold a worker until the receive time-out and then get no answer. The
// guard wraps the context's fparse and frecv callbacks: once the headers are
// parsed it counts the body bytes and answers end-of-input when they are all
// read. A chunked body is left to gSOAP, whose chunk framing ends it.
//
// One per soap context (installed through ContextHooks); not thread-safe.
#ifndef VTX_SERVER_BODYLENGTHGUARD_H
#define VTX_SERVER_BODYLENGTHGUARD_H

#include <cstddef>
#include <cstdint>

struct soap;

namespace vtxserver {

class BodyLengthGuard {
 public:
  void install(struct soap* soap, std::uint64_t maxBodyBytes);
  // Puts gSOAP's own callbacks back (before the guard goes away).
  void uninstall(struct soap* soap);
  // Forgets the previous request; call before serving the next one.
  void reset(struct soap* soap);
  // True when the parser asked for more than the announced body: the message
  // was truncated (the connection is not dead).
  bool bodyExhausted() const { return exhausted_; }
  bool oversized() const { return oversized_; }
  std::uint64_t maxBodyBytes() const { return maxBodyBytes_; }

 private:
  static int parse(struct soap* soap);
  static std::size_t receive(struct soap* soap, char* buf, std::size_t len);
  static int close(struct soap* soap);
  static BodyLengthGuard& of(struct soap* soap);

  int (*parseHeaders_)(struct soap*) = nullptr;
  std::size_t (*receiveRaw_)(struct soap*, char*, std::size_t) = nullptr;
  int (*closeRaw_)(struct soap*) = nullptr;
  void liftTimeouts(struct soap* soap);

  std::uint64_t maxBodyBytes_ = 0;
  bool active_ = false;
  bool exhausted_ = false;
  bool oversized_ = false;
  bool timeoutsLifted_ = false;
  std::uint64_t received_ = 0;
  std::uint64_t remaining_ = 0;
  int savedRecvTimeout_ = 0;
  int savedSendTimeout_ = 0;
};

}  // namespace vtxserver

#endif
