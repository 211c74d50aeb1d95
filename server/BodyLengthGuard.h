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
// It also refuses, from the headers alone and before any of the body is read:
// a body over the body limit, a body over the smaller limit for a caller
// without a session, and MIME (multipart) messages, whose attachments gSOAP
// would read into memory. A peer that closes its sending side ends the input
// as the announced length does, so that it still gets its answer.
//
// One per soap context (installed through ContextHooks); not thread-safe.
#ifndef VTX_SERVER_BODYLENGTHGUARD_H
#define VTX_SERVER_BODYLENGTHGUARD_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct soap;

namespace vtxserver {

class BodyLengthGuard {
 public:
  // callerHasSession tells, once the headers are read, which body limit
  // applies.
  void install(struct soap* soap, std::uint64_t maxBodyBytes, std::uint64_t maxAnonymousBytes,
               std::function<bool()> callerHasSession);
  // Puts gSOAP's own callbacks back (before the guard goes away).
  void uninstall(struct soap* soap);
  // Forgets the previous request; call before serving the next one.
  void reset(struct soap* soap);
  // True when the parser asked for more than the announced body: the message
  // was truncated (the connection is not dead).
  bool bodyExhausted() const { return exhausted_; }
  // Why the request was refused before its body was read; empty when not.
  const std::string& refusal() const { return refusal_; }
  // Lets the peer finish sending (up to a bound) before the connection
  // closes, so that a fault sent early is not lost to a reset.
  void drainOnClose() { drain_ = true; }

 private:
  static int parse(struct soap* soap);
  static std::size_t receive(struct soap* soap, char* buf, std::size_t len);
  static int close(struct soap* soap);
  static BodyLengthGuard& of(struct soap* soap);

  int (*parseHeaders_)(struct soap*) = nullptr;
  std::size_t (*receiveRaw_)(struct soap*, char*, std::size_t) = nullptr;
  int (*closeRaw_)(struct soap*) = nullptr;
  void liftTimeouts(struct soap* soap);
  int refuse(struct soap* soap, std::string reason);

  std::uint64_t maxBodyBytes_ = 0;
  std::uint64_t maxAnonymousBytes_ = 0;
  std::function<bool()> callerHasSession_;
  std::uint64_t limit_ = 0;  // of the request being read
  std::string refusal_;
  bool active_ = false;
  bool exhausted_ = false;
  bool drain_ = false;
  bool timeoutsLifted_ = false;
  std::uint64_t received_ = 0;
  std::uint64_t remaining_ = 0;
  int savedRecvTimeout_ = 0;
  int savedSendTimeout_ = 0;
};

}  // namespace vtxserver

#endif
