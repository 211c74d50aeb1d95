// Runs an XmlBodyScanner over the body of every request a soap context
// reads.
//
// The guard wraps the context's fparse callback (to learn, once the headers
// are read, whether the body is XML or DIME and to check the part of the body
// that came with the headers) and sets fpreparerecv, which gSOAP calls with
// every later piece of the body after removing the HTTP chunk framing and
// before parsing it. A refusal stops the read at once; serve() turns refusal()
// into the fault.
//
// One per soap context (installed through ContextHooks); not thread-safe.
#ifndef VTX_SERVER_XMLINPUTGUARD_H
#define VTX_SERVER_XMLINPUTGUARD_H

#include <cstddef>
#include <string>

#include "XmlBodyScanner.h"

struct soap;

namespace vtxserver {

class XmlInputGuard {
 public:
  void install(struct soap* soap, const VTX_120::XmlLimits& limits);
  void uninstall(struct soap* soap);
  // Forgets the previous request; call before serving the next one.
  void reset();
  // Why the request was refused, with the flag of the limit it broke; empty
  // when it was not.
  const std::string& refusal() const { return refusal_; }

 private:
  static XmlInputGuard& of(struct soap* soap);
  static int parse(struct soap* soap);
  static int prepareReceive(struct soap* soap, const char* data, std::size_t size);
  int refuse(struct soap* soap);

  int (*parseHeaders_)(struct soap*) = nullptr;
  int (*prepareReceive_)(struct soap*, const char*, std::size_t) = nullptr;
  VTX_120::XmlLimits limits_{};
  VTX_120::XmlBodyScanner scanner_;
  // The fault keeps a pointer to its text: it lives here until the next
  // request.
  std::string refusal_;
  bool active_ = false;
};

}  // namespace vtxserver

#endif
