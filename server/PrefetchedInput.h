// Bytes of a connection that were read before a worker took it over.
//
// A new connection's headers are read before a worker serves it (see
// IncomingConnection), so a worker's soap context must read those bytes first and
// the socket after them. The object wraps the context's frecv callback; the
// fuzz target uses it to feed a whole request from memory (with a socket
// reader that answers end of input).
//
// One per soap context (installed through ContextHooks); not thread-safe.
#ifndef VTX_SERVER_PREFETCHEDINPUT_H
#define VTX_SERVER_PREFETCHEDINPUT_H

#include <cstddef>
#include <string>

struct soap;

namespace vtxserver {

class PrefetchedInput {
 public:
  void install(struct soap* soap);
  void uninstall(struct soap* soap);
  // The bytes the next request starts with.
  void set(std::string bytes) {
    bytes_ = std::move(bytes);
    offset_ = 0;
  }

 private:
  static std::size_t receive(struct soap* soap, char* buf, std::size_t len);

  std::size_t (*receiveRaw_)(struct soap*, char*, std::size_t) = nullptr;
  std::string bytes_;
  std::size_t offset_ = 0;
};

}  // namespace vtxserver

#endif
