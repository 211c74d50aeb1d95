#include "repository/RepositoryConnection.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "repository/RepositoryClient.h"
#include "repository/RepositorySession.h"
#include "repository/ResponseGuard.h"
#include "repository/SocketTransport.h"
#include "repository/service/OstrellBinding.h"

namespace VTX_120 {

namespace {

void applyTransportSettings(OstrellBinding& proxy) {
  soap* context = proxy.soap;
  installSocketTransport(context, RepositoryConnection::ioTimeoutSeconds());
  // The service speaks document/literal, where an answer is a plain tree:
  // without this, gSOAP keeps multi-reference (id/href) bookkeeping for every
  // element and walks its whole id table each time a list grows by one
  // item, a quarter of a small call's instructions.
  soap_set_imode(context, SOAP_XML_TREE);
  context->maxlength = RepositoryConnection::kMaxResponseText;
}

}  // namespace

int RepositoryConnection::ioTimeoutSeconds() {
  const char* text = std::getenv("VTX_IO_TIMEOUT");
  if (text == nullptr || *text == '\0') return kDefaultIoTimeoutSeconds;
  char* end = nullptr;
  errno = 0;
  const long seconds = std::strtol(text, &end, 10);
  if (errno != 0 || *end != '\0' || seconds < 0 || seconds > INT_MAX) return kDefaultIoTimeoutSeconds;
  return static_cast<int>(seconds);
}

RepositoryConnection::RepositoryConnection(std::string url)
    : RepositoryConnection(std::move(url), std::make_unique<OstrellBinding>()) {}

RepositoryConnection::RepositoryConnection(std::string url, std::unique_ptr<OstrellBindingProxy> proxy)
    : url_(std::move(url)), proxy_(std::move(proxy)) {
  proxy_->soap_endpoint = url_.c_str();
  applyTransportSettings(*proxy_);
  XmlLimits limits;
  limits.maxEnvelopeBytes = kMaxResponseEnvelope;
  limits.maxTextBytes = kMaxResponseText;
  limits.maxDepth = kMaxResponseDepth;
  limits.maxAttributes = kMaxResponseAttributes;
  guard_ = std::make_unique<ResponseGuard>(limits);
  guard_->install(proxy_->soap);
  session_ = std::make_unique<RepositorySession>(proxy_.get());
  client_ = std::make_unique<RepositoryClient>(proxy_.get());
}

// Session and client go before the proxy they use, the proxy before the
// guard its context points at.
RepositoryConnection::~RepositoryConnection() {
  client_.reset();
  session_.reset();
  proxy_.reset();
}

}  // namespace VTX_120
