#include "repository/ResponseGuard.h"

#include "stdsoap2.h"

namespace VTX_120 {

namespace {

constexpr char kPluginId[] = "vtx-response-guard";

int attach(struct soap*, struct soap_plugin* plugin, void* guard) {
  plugin->id = kPluginId;
  plugin->data = guard;
  plugin->fcopy = nullptr;
  // The connection owns the guard; the context only points at it.
  plugin->fdelete = [](struct soap*, struct soap_plugin*) {};
  return SOAP_OK;
}

}  // namespace

void ResponseGuard::install(struct soap* context) {
  soap_register_plugin_arg(context, &attach, this);
  parseHeaders_ = context->fparse;
  prepareReceive_ = context->fpreparerecv;
  context->fparse = &ResponseGuard::parse;
  context->fpreparerecv = &ResponseGuard::prepareReceive;
  finishSend_ = context->fpreparefinalsend;
  context->fpreparefinalsend = &ResponseGuard::requestSent;
}

int ResponseGuard::requestSent(struct soap* context) {
  ResponseGuard& guard = of(context);
  // What arrives next starts with the answer's HTTP headers: nothing is
  // checked until they are parsed.
  guard.active_ = false;
  return guard.finishSend_ ? guard.finishSend_(context) : SOAP_OK;
}

ResponseGuard& ResponseGuard::of(struct soap* context) {
  return *static_cast<ResponseGuard*>(soap_lookup_plugin(context, kPluginId));
}

int ResponseGuard::refuse(struct soap* context) {
  refusal_ = scanner_.refusal();
  return soap_receiver_fault(context, refusal_.c_str(), nullptr);
}

int ResponseGuard::parse(struct soap* context) {
  ResponseGuard& guard = of(context);
  const int status = guard.parseHeaders_(context);
  if (status != SOAP_OK) return status;
  guard.started_ = false;
  guard.active_ = true;
  // A chunked body still in the buffer goes through the chunk decoder, and so
  // through prepareReceive, again; any other part that came with the headers
  // is checked here.
  if ((context->imode & SOAP_IO) != SOAP_IO_CHUNK && context->buflen > context->bufidx &&
      !guard.feed(context->buf + context->bufidx, context->buflen - context->bufidx))
    return guard.refuse(context);
  return SOAP_OK;
}

bool ResponseGuard::feed(const char* data, std::size_t size) {
  if (size == 0) return true;
  if (!started_) {
    // The runtime itself tells a DIME message from XML by its first byte
    // (DIME version 1 in the top five bits), whatever the content type says.
    const bool dime = (static_cast<unsigned char>(data[0]) & 0xF8) == 0x08;
    scanner_ = XmlBodyScanner(limits_, dime ? XmlBodyScanner::Framing::Dime : XmlBodyScanner::Framing::Xml,
                              "answer");
    started_ = true;
  }
  return scanner_.feed(data, size);
}

int ResponseGuard::prepareReceive(struct soap* context, const char* data, std::size_t size) {
  ResponseGuard& guard = of(context);
  if (guard.prepareReceive_) {
    const int status = guard.prepareReceive_(context, data, size);
    if (status != SOAP_OK) return status;
  }
  if (guard.active_ && !guard.feed(data, size)) return guard.refuse(context);
  return SOAP_OK;
}

}  // namespace VTX_120
