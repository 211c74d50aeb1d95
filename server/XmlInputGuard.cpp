/*
 * Hooks gSOAP's header-parse and receive callbacks so that each request body passes through a
 * fresh XmlBodyScanner; the guard itself is found through the context's ContextHooks. parse builds
 * and arms the scanner once the headers are known, prepareReceive feeds it every later piece, and
 * a failed feed becomes a sender fault. reset disarms it between requests.
 */
#include "XmlInputGuard.h"

#include "ContextHooks.h"
#include "stdsoap2.h"

namespace vtxserver {

// Assumes soap->user points to a ContextHooks whose xmlGuard is this guard.
XmlInputGuard& XmlInputGuard::of(struct soap* soap) {
  return *static_cast<ContextHooks*>(soap->user)->xmlGuard;
}

using VTX_120::XmlBodyScanner;

namespace {

// The scanner's reason, with the flag that sets the limit it broke.
std::string withFlag(const XmlBodyScanner& scanner) {
  const std::string& reason = scanner.refusal();
  switch (scanner.brokenLimit()) {
    case XmlBodyScanner::Limit::Envelope: return reason + " (--max-envelope-bytes)";
    case XmlBodyScanner::Limit::Text: return reason + " (--max-string-bytes)";
    case XmlBodyScanner::Limit::Depth: return reason + " (--max-xml-depth)";
    case XmlBodyScanner::Limit::Attributes: return reason + " (--max-attributes)";
    case XmlBodyScanner::Limit::None: break;
  }
  return reason;
}

}  // namespace

int XmlInputGuard::refuse(struct soap* soap) {
  refusal_ = withFlag(scanner_);
  return soap_sender_fault(soap, refusal_.c_str(), nullptr);
}

void XmlInputGuard::install(struct soap* soap, const VTX_120::XmlLimits& limits) {
  limits_ = limits;
  // The previous callbacks are saved so that parse and prepareReceive can chain to them and
  // uninstall can put them back.
  parseHeaders_ = soap->fparse;
  prepareReceive_ = soap->fpreparerecv;
  soap->fparse = &XmlInputGuard::parse;
  soap->fpreparerecv = &XmlInputGuard::prepareReceive;
}

void XmlInputGuard::uninstall(struct soap* soap) {
  soap->fparse = parseHeaders_;
  soap->fpreparerecv = prepareReceive_;
}

void XmlInputGuard::reset() {
  scanner_ = XmlBodyScanner();
  refusal_.clear();
  // While disarmed, prepareReceive passes data through unchecked until parse arms a new scanner.
  active_ = false;
}

int XmlInputGuard::parse(struct soap* soap) {
  XmlInputGuard& guard = of(soap);
  int status = guard.parseHeaders_(soap);
  if (status != SOAP_OK) return status;
  // A new scanner is built for each request, framed as DIME when gSOAP detected a DIME body and as
  // XML otherwise.
  guard.scanner_ = XmlBodyScanner(guard.limits_,
                                  (soap->imode & SOAP_ENC_DIME) ? XmlBodyScanner::Framing::Dime
                                                                : XmlBodyScanner::Framing::Xml,
                                  "request");
  guard.active_ = true;
  // A chunked body still in the buffer goes through the chunk decoder, and
  // so through prepareReceive, again; any other body part is checked here.
  if ((soap->imode & SOAP_IO) != SOAP_IO_CHUNK && soap->buflen > soap->bufidx &&
      !guard.scanner_.feed(soap->buf + soap->bufidx, soap->buflen - soap->bufidx))
    return guard.refuse(soap);
  return SOAP_OK;
}

int XmlInputGuard::prepareReceive(struct soap* soap, const char* data, std::size_t size) {
  XmlInputGuard& guard = of(soap);
  if (guard.prepareReceive_) {
    int status = guard.prepareReceive_(soap, data, size);
    if (status != SOAP_OK) return status;
  }
  // The chained callback runs first, so the scanner only sees data that callback has accepted.
  if (guard.active_ && !guard.scanner_.feed(data, size)) return guard.refuse(soap);
  return SOAP_OK;
}

}  // namespace vtxserver
