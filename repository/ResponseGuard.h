// Checks every answer the proxy reads, before gSOAP parses it, with the same
// scanner the server runs over requests: the answer must be UTF-8 and carry
// only characters XML 1.0 allows (a "&#0;" would silently cut a name short),
// and its XML must stay within the connection's limits on size, depth,
// attributes per element and text length (gSOAP's attribute lookup costs
// time that grows with the square of their number). DIME attachments after
// the envelope are not its business. A refused answer fails the call with a
// fault that says why.
//
// Installed on one proxy's context for the proxy's life and found again
// through gSOAP's plug-in list; owned by the connection, which must keep it
// until the proxy is gone. Not thread-safe: one proxy, one thread.
#ifndef VTX_REPOSITORY_RESPONSEGUARD_H
#define VTX_REPOSITORY_RESPONSEGUARD_H

#include <cstddef>
#include <string>

#include "repository/service/XmlBodyScanner.h"

struct soap;

namespace VTX_120 {

class ResponseGuard {
 public:
  explicit ResponseGuard(const XmlLimits& limits) : limits_(limits) {}
  ResponseGuard(const ResponseGuard&) = delete;
  ResponseGuard& operator=(const ResponseGuard&) = delete;

  void install(struct soap* context);

 private:
  static ResponseGuard& of(struct soap* context);
  static int parse(struct soap* context);
  static int prepareReceive(struct soap* context, const char* data, std::size_t size);
  static int requestSent(struct soap* context);
  int refuse(struct soap* context);
  bool feed(const char* data, std::size_t size);

  XmlLimits limits_;
  int (*parseHeaders_)(struct soap*) = nullptr;
  int (*prepareReceive_)(struct soap*, const char*, std::size_t) = nullptr;
  int (*finishSend_)(struct soap*) = nullptr;
  XmlBodyScanner scanner_;
  // The fault keeps a pointer to its text.
  std::string refusal_;
  bool active_ = false;
  bool started_ = false;
};

}  // namespace VTX_120

#endif
