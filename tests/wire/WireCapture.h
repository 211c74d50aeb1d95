// Captures what a gSOAP context sends, without a network.
//
// Install() replaces the context's transport callbacks: opening a connection
// succeeds at once, everything sent is appended to sent(), and reads are
// served from a canned HTTP response (a SOAP fault unless set otherwise), so
// a proxy call runs its real serialisation, HTTP and DIME code. The capture
// must outlive the calls made on the context; Uninstall() (or destruction)
// gives the context its transport back. Not thread-safe.
#ifndef VTX_TESTS_WIRE_WIRECAPTURE_H
#define VTX_TESTS_WIRE_WIRECAPTURE_H

#include <stdsoap2.h>

#include <string>

namespace vtxtest {

class WireCapture {
 public:
  explicit WireCapture(soap* ctx);
  ~WireCapture();
  WireCapture(const WireCapture&) = delete;
  WireCapture& operator=(const WireCapture&) = delete;

  void setResponse(std::string http_response) { response_ = std::move(http_response); }
  // A complete "HTTP/1.1 200 OK" response carrying the given body.
  static std::string httpOk(const std::string& body, const std::string& content_type = "text/xml; charset=utf-8");
  // A SOAP 1.1 fault as an HTTP 500 response.
  static std::string soapFault(const std::string& text);

  const std::string& sent() const { return sent_; }
  // The HTTP header block of what was sent (up to the blank line).
  std::string sentHeaders() const;
  // Everything after the blank line.
  std::string sentBody() const;
  void clear() { sent_.clear(); read_at_ = 0; }

 private:
  static SOAP_SOCKET Open(soap*, const char*, const char*, int);
  static int Close(soap*);
  static int Send(soap*, const char*, size_t);
  static size_t Recv(soap*, char*, size_t);
  static int Poll(soap*);

  soap* ctx_;
  decltype(soap::fopen) saved_open_;
  decltype(soap::fclose) saved_close_;
  decltype(soap::fsend) saved_send_;
  decltype(soap::frecv) saved_recv_;
  decltype(soap::fpoll) saved_poll_;
  void* saved_user_;
  std::string sent_;
  std::string response_;
  size_t read_at_ = 0;
};

}  // namespace vtxtest

#endif
