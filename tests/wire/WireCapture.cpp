/*
 * Swaps a gSOAP context's open, close, send, receive and poll callbacks for in-memory ones for the
 * capture's lifetime. It puts itself in ctx->user, where the static callbacks find it again. Sends
 * are appended to sent_, and receives replay response_ from read_at_. The destructor puts back
 * each saved callback and the user pointer.
 */
#include "WireCapture.h"

#include <cstring>

namespace vtxtest {

namespace {
WireCapture* Self(soap* ctx) { return static_cast<WireCapture*>(ctx->user); }
}  // namespace

WireCapture::WireCapture(soap* ctx)
    : ctx_(ctx),
      saved_open_(ctx->fopen),
      saved_close_(ctx->fclose),
      saved_send_(ctx->fsend),
      saved_recv_(ctx->frecv),
      saved_poll_(ctx->fpoll),
      saved_user_(ctx->user) {
  // The default answer is a fault, so a call given no response fails once its request is captured.
  response_ = soapFault("captured");
  // Code that reads ctx->user while the capture is installed gets the capture instead of its own
  // value.
  ctx->user = this;
  ctx->fopen = Open;
  ctx->fclose = Close;
  ctx->fsend = Send;
  ctx->frecv = Recv;
  ctx->fpoll = Poll;
}

WireCapture::~WireCapture() {
  ctx_->fopen = saved_open_;
  ctx_->fclose = saved_close_;
  ctx_->fsend = saved_send_;
  ctx_->frecv = saved_recv_;
  ctx_->fpoll = saved_poll_;
  ctx_->user = saved_user_;
}

std::string WireCapture::httpOk(const std::string& body, const std::string& content_type) {
  return "HTTP/1.1 200 OK\r\nContent-Type: " + content_type +
         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

std::string WireCapture::soapFault(const std::string& text) {
  std::string body =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
      "<SOAP-ENV:Body><SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode><faultstring>" +
      text + "</faultstring></SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>";
  return "HTTP/1.1 500 Internal Server Error\r\nContent-Type: text/xml; charset=utf-8\r\n"
         "Content-Length: " +
         std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

std::string WireCapture::sentHeaders() const {
  auto end = sent_.find("\r\n\r\n");
  // The header block keeps the CRLF ending its last line; with no blank line, everything counts as
  // headers and the body is empty.
  return end == std::string::npos ? sent_ : sent_.substr(0, end + 2);
}

std::string WireCapture::sentBody() const {
  auto end = sent_.find("\r\n\r\n");
  return end == std::string::npos ? std::string() : sent_.substr(end + 4);
}

SOAP_SOCKET WireCapture::Open(soap* ctx, const char*, const char*, int) {
  // Each new connection replays the response from its start.
  Self(ctx)->read_at_ = 0;
  // Any valid-looking descriptor; no system call ever sees it.
  ctx->socket = 1000;
  return ctx->socket;
}

int WireCapture::Close(soap* ctx) {
  ctx->socket = SOAP_INVALID_SOCKET;
  return SOAP_OK;
}

int WireCapture::Send(soap* ctx, const char* data, size_t n) {
  Self(ctx)->sent_.append(data, n);
  return SOAP_OK;
}

size_t WireCapture::Recv(soap* ctx, char* buf, size_t n) {
  WireCapture* self = Self(ctx);
  // Hands out at most n bytes of what is left, and returns 0 once the response is used up.
  size_t left = self->response_.size() - self->read_at_;
  if (n > left) n = left;
  std::memcpy(buf, self->response_.data() + self->read_at_, n);
  self->read_at_ += n;
  return n;
}

int WireCapture::Poll(soap*) { return SOAP_OK; }

}  // namespace vtxtest
