/*
 * Runs a one-thread HTTP peer on a loopback port so that client tests can script the answer to
 * each request. The constructor opens the listener and starts serve, which accepts one connection
 * at a time. answer reads a complete request, records it under the mutex for requests() and
 * operations() to read from the test thread, and sends whatever the handler returns. The static
 * helpers build those raw answers: plain HTTP, SOAP envelopes, faults and DIME messages. The
 * destructor sets the stop flag that the polling loops watch, joins the thread and closes the
 * listener.
 */
#include "ScriptedPeer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "LoopbackSocket.h"

namespace vtxtest {

namespace {

// Shared opening of every scripted envelope. It declares the ns1 and ns2 prefixes that test
// answers use in their body content.
constexpr char kEnvelopeOpen[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:ns2=\"http://ostrell.example.com/core/ws/types\" "
    "xmlns:ns1=\"http://ostrell.example.com/ostrell/\"><SOAP-ENV:Body>";
constexpr char kEnvelopeClose[] = "</SOAP-ENV:Body></SOAP-ENV:Envelope>";

std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Searches a lowercase copy, so header names match case-insensitively. tolower keeps the length,
// so the offsets also hold in the original text. The caller passes the header block with its final
// CRLF so that the last header has an end too.
std::string headerValue(const std::string& headers, const std::string& name) {
  const std::string lower = lowerCase(headers);
  const size_t at = lower.find("\r\n" + lowerCase(name) + ":");
  if (at == std::string::npos) return std::string();
  // Skips the CRLF, the name and the colon, then any spaces. For example, "\r\nContent-Length:
  // 42\r\n" gives "42". A missing header gives "".
  size_t start = at + 2 + name.size() + 1;
  const size_t end = headers.find("\r\n", start);
  while (start < end && headers[start] == ' ') ++start;
  return headers.substr(start, end - start);
}

// Pads to a multiple of four bytes: 5 bytes get 3 NULs, and 8 bytes get none, since (4 - 0) % 4 is
// 0.
void appendPadded(std::string& out, const std::string& part) {
  out += part;
  out.append((4 - part.size() % 4) % 4, '\0');
}

// One DIME record without chunking (version 1).
std::string dimeRecord(bool first, bool last, int typeFormat, const std::string& id,
                       const std::string& type, const std::string& data) {
  // The 12-byte DIME header: flags and version, type format, option length left at 0, ID length
  // and type length as 16-bit big-endian numbers, and the data length as a 32-bit big-endian
  // number.
  std::string header(12, '\0');
  // 0x08 is the version bits, 0x04 marks the first record of the message and 0x02 the last.
  header[0] = static_cast<char>(0x08 | (first ? 0x04 : 0) | (last ? 0x02 : 0));
  // The type format is in the high four bits. Callers pass 2 for the envelope's URI type and 1 for
  // the attachments' media type.
  header[1] = static_cast<char>(typeFormat << 4);
  header[4] = static_cast<char>(id.size() >> 8);
  header[5] = static_cast<char>(id.size() & 0xFF);
  header[6] = static_cast<char>(type.size() >> 8);
  header[7] = static_cast<char>(type.size() & 0xFF);
  const uint32_t size = static_cast<uint32_t>(data.size());
  header[8] = static_cast<char>(size >> 24);
  header[9] = static_cast<char>((size >> 16) & 0xFF);
  header[10] = static_cast<char>((size >> 8) & 0xFF);
  header[11] = static_cast<char>(size & 0xFF);
  // The ID, type and data each follow the header, padded on their own, so every part starts on a
  // four-byte boundary.
  std::string record = header;
  appendPadded(record, id);
  appendPadded(record, type);
  appendPadded(record, data);
  return record;
}

}  // namespace

// Gives the first value from fields, or "" when the tag is absent.
std::string PeerRequest::field(const std::string& tag) const {
  const std::vector<std::string> all = fields(tag);
  return all.empty() ? std::string() : all.front();
}

// Collects, in order, the text between each exact <tag> and the next </tag>. Tags with attributes
// or nested tags of the same name are not matched, and an unclosed tag ends the scan.
std::vector<std::string> PeerRequest::fields(const std::string& tag) const {
  std::vector<std::string> values;
  const std::string open = "<" + tag + ">";
  const std::string close = "</" + tag + ">";
  size_t at = 0;
  while ((at = body.find(open, at)) != std::string::npos) {
    const size_t start = at + open.size();
    const size_t end = body.find(close, start);
    if (end == std::string::npos) break;
    values.push_back(body.substr(start, end - start));
    at = end + close.size();
  }
  return values;
}

// Delegates with a hold of 0, so each connection is closed right after its answer.
ScriptedPeer::ScriptedPeer(Handler handler) : ScriptedPeer(std::move(handler), 0) {}

ScriptedPeer::ScriptedPeer(Handler handler, int holdSeconds)
    : handler_(std::move(handler)), holdSeconds_(holdSeconds) {
  // The listener and the port must exist before the thread starts, because serve and url use them.
  listener_ = vtx::listenOnLoopback(&port_);
  thread_ = std::thread([this] { serve(); });
}

// stopping_ is set before the join; the polling loops in serve and hold check it at least every 50
// ms, so the join returns soon.
ScriptedPeer::~ScriptedPeer() {
  stopping_ = true;
  thread_.join();
  close(listener_);
}

std::string ScriptedPeer::url() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/vtx/services/OstrellBinding";
}

// Returns a copy taken under the lock, because the serving thread may append at the same time.
std::vector<PeerRequest> ScriptedPeer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

std::vector<std::string> ScriptedPeer::operations() const {
  std::vector<std::string> names;
  for (const PeerRequest& request : requests()) names.push_back(request.operation);
  return names;
}

// The 50 ms poll timeout is what lets the loop notice stopping_ while no client connects.
void ScriptedPeer::serve() {
  while (!stopping_) {
    pollfd p{listener_, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    int connection = accept(listener_, nullptr, nullptr);
    if (connection < 0) continue;
    answer(connection);
    close(connection);
  }
}

// Reads until the headers and Content-Length body bytes have all arrived. Five seconds of silence
// or a closed connection ends the call with nothing recorded and no reply.
void ScriptedPeer::answer(int connection) {
  std::string received;
  char chunk[65536];
  size_t headerEnd = std::string::npos;
  size_t contentLength = 0;
  for (;;) {
    pollfd p{connection, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) return;
    ssize_t n = recv(connection, chunk, sizeof chunk, 0);
    if (n <= 0) return;
    received.append(chunk, static_cast<size_t>(n));
    if (headerEnd == std::string::npos) {
      headerEnd = received.find("\r\n\r\n");
      if (headerEnd == std::string::npos) continue;
      // Without a Content-Length header, strtoul reads "" as 0, so only the headers are awaited
      // and the body is empty.
      contentLength = std::strtoul(
          headerValue(received.substr(0, headerEnd + 2), "Content-Length").c_str(), nullptr, 10);
    }
    if (received.size() >= headerEnd + 4 + contentLength) break;
  }
  PeerRequest request;
  std::string action = headerValue(received.substr(0, headerEnd + 2), "SOAPAction");
  // A quoted SOAPAction loses its first and last characters. The operation is then the text after
  // the last '/', or the whole action when there is no '/', since npos + 1 wraps to 0.
  if (!action.empty() && action.front() == '"') action = action.substr(1, action.size() - 2);
  request.operation = action.substr(action.rfind('/') + 1);
  request.contentType = headerValue(received.substr(0, headerEnd + 2), "Content-Type");
  request.body = received.substr(headerEnd + 4, contentLength);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(request);
  }
  // A client that went away early gets nothing more.
  vtx::sendAll(connection, handler_(request));
  // With a hold, the connection stays open after the answer until the client closes it or the time
  // runs out.
  if (holdSeconds_ > 0) hold(connection);
}

// Waits up to holdSeconds_ × 20 polls of 50 ms each, so a hold of 2 gives 40 polls, about two
// seconds. Incoming bytes are read and dropped; stopping or a close by the client ends the wait
// early.
void ScriptedPeer::hold(int connection) {
  char chunk[4096];
  for (int waited = 0; waited < holdSeconds_ * 20; ++waited) {
    if (stopping_) return;
    pollfd p{connection, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    if (recv(connection, chunk, sizeof chunk, 0) <= 0) return;
  }
  // Counted only when the whole hold passed without the client closing or the peer stopping.
  ++holdsRunOut_;
}

// Builds a complete response with Content-Length and Connection: close. Only 200 and 500 get their
// own reason text, and every other status reads "Error".
std::string ScriptedPeer::http(int status, const std::string& contentType,
                               const std::string& body) {
  const char* reason = status == 200 ? "OK" : status == 500 ? "Internal Server Error" : "Error";
  return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Type: " + contentType +
         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
         body;
}

std::string ScriptedPeer::soapOk(const std::string& bodyContent) {
  return http(200, "text/xml; charset=utf-8", kEnvelopeOpen + bodyContent + kEnvelopeClose);
}

// A SOAP Server fault sent with HTTP status 500, with the given text as faultstring.
std::string ScriptedPeer::soapFault(const std::string& text) {
  return http(500, "text/xml; charset=utf-8",
              kEnvelopeOpen + std::string("<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode>"
                                          "<faultstring>") +
                  text + "</faultstring></SOAP-ENV:Fault>" + kEnvelopeClose);
}

// The attachment really carries the four bytes "abcd", but its header claims claimedSize. The
// message is therefore cut short of what it announces.
std::string ScriptedPeer::dimeTruncated(const std::string& bodyContent, uint32_t claimedSize) {
  std::string message = dimeRecord(true, false, 2, "", "http://schemas.xmlsoap.org/soap/envelope/",
                                   kEnvelopeOpen + bodyContent + kEnvelopeClose);
  std::string attachment = dimeRecord(false, true, 1, "file0", "application/octet-stream", "abcd");
  // Overwrites the data length in bytes 8 to 11 with the claimed size, in the same big-endian
  // order as dimeRecord.
  attachment[8] = static_cast<char>(claimedSize >> 24);
  attachment[9] = static_cast<char>((claimedSize >> 16) & 0xFF);
  attachment[10] = static_cast<char>((claimedSize >> 8) & 0xFF);
  attachment[11] = static_cast<char>(claimedSize & 0xFF);
  message += attachment;
  // The HTTP header announces the whole claimed message, as a sender would.
  return "HTTP/1.1 200 OK\r\nContent-Type: application/dime\r\nContent-Length: " +
         std::to_string(message.size() - 4 + claimedSize) + "\r\n\r\n" + message;
}

// The envelope record is also the last record when there are no attachments. Each attachment
// becomes a media-type record with the ID file0, file1 and so on, and only the final one is marked
// last.
std::string ScriptedPeer::dimeOk(const std::string& bodyContent,
                                 const std::vector<std::string>& attachments) {
  std::string message = dimeRecord(true, attachments.empty(), 2, "",
                                   "http://schemas.xmlsoap.org/soap/envelope/",
                                   kEnvelopeOpen + bodyContent + kEnvelopeClose);
  for (size_t i = 0; i < attachments.size(); ++i)
    message += dimeRecord(false, i + 1 == attachments.size(), 1, "file" + std::to_string(i),
                          "application/octet-stream", attachments[i]);
  return http(200, "application/dime", message);
}

// Binds a loopback listener and closes it at once, returning the port it had. Nothing from this
// helper listens there afterwards.
int closedLoopbackPort() {
  int port = 0;
  int fd = vtx::listenOnLoopback(&port);
  close(fd);
  return port;
}

}  // namespace vtxtest
