// One connection to the repository service: the SOAP proxy with its runtime
// settings, the session (login state) and the client (objects and files)
// that share it. Everything above the client layer reaches the service only
// through this type; the generated SOAP code stays inside repository/.
//
// Transport settings, applied once when the connection is built:
// - a peer that closes early cannot end the process with SIGPIPE;
// - connect, send and receive give up after VTX_IO_TIMEOUT seconds of
//   silence (60 when unset or unreadable; 0 waits forever), so that a stalled
//   service cannot hang the host;
// - every answer is checked before it is parsed (ResponseGuard): UTF-8 with
//   only the characters XML 1.0 allows, at most kMaxResponseEnvelope bytes of
//   XML, kMaxResponseText bytes per text value or attribute, kMaxResponseDepth
//   levels and kMaxResponseAttributes attributes per element, so that a
//   hostile answer can neither cut a name short nor make the host allocate
//   gigabytes or spend minutes parsing. File contents travel as attachments
//   and are not bounded by these.
//
// Ownership: owns the proxy, the session and the client; the session and
// client must not be used after the connection is destroyed. Not
// thread-safe: one thread at a time.
#ifndef VTX_REPOSITORY_REPOSITORYCONNECTION_H
#define VTX_REPOSITORY_REPOSITORYCONNECTION_H

#include <memory>
#include <string>

#include "repository/RepositoryClient.h"
#include "repository/RepositorySession.h"
#include "repository/service/OstrellBindingFwd.h"

namespace VTX_120 {

class ResponseGuard;

class RepositoryConnection {
 public:
  // Silence after which a call gives up, unless VTX_IO_TIMEOUT says otherwise.
  static constexpr int kDefaultIoTimeoutSeconds = 60;
  static constexpr long kMaxResponseText = 16L * 1024 * 1024;
  // Our server's answers stay below 32 MiB of XML by default; other
  // services' folders may be larger, but not without bound.
  static constexpr long kMaxResponseEnvelope = 256L * 1024 * 1024;
  static constexpr unsigned kMaxResponseDepth = 64;
  static constexpr unsigned kMaxResponseAttributes = 64;

  // url: the whole service address, "http://host[:port][/prefix]" followed by
  // the service path.
  explicit RepositoryConnection(std::string url);
  // For tests of the client layer: the same over a proxy of a derived type
  // that injects faults.
  RepositoryConnection(std::string url, std::unique_ptr<OstrellBindingProxy> proxy);
  ~RepositoryConnection();
  RepositoryConnection(const RepositoryConnection&) = delete;
  RepositoryConnection& operator=(const RepositoryConnection&) = delete;

  RepositorySession& session() { return *session_; }
  RepositoryClient& client() { return *client_; }
  const std::string& url() const { return url_; }

  // VTX_IO_TIMEOUT read now: a whole number of seconds >= 0, or the default.
  static int ioTimeoutSeconds();

 private:
  // The proxy keeps only a pointer to its endpoint text, and its context
  // points at the guard: both outlive the proxy.
  std::string url_;
  std::unique_ptr<ResponseGuard> guard_;
  std::unique_ptr<OstrellBindingProxy> proxy_;
  std::unique_ptr<RepositorySession> session_;
  std::unique_ptr<RepositoryClient> client_;
};

}  // namespace VTX_120

#endif
