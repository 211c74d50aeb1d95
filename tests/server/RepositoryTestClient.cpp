/*
 * A test client that wraps the generated gSOAP proxy for the repository service. Each operation
 * first calls prepare(), fills a request after soap_default, and calls one proxy operation. It
 * returns either the gSOAP status or a reduced answer, with "<fault>" markers where a list or
 * string is expected. fault() and faultCode() then read what the last call left in the soap
 * context. Free helpers render property maps as comparable strings, and build raw HTTP SOAP bytes
 * and exchange them over a loopback socket within a deadline.
 */
#include "RepositoryTestClient.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <sstream>

#include "LoopbackSocket.h"

namespace vtxtest {

using namespace VTX_120;

namespace {

// The map and its values are allocated in the soap context, so they last only until the next
// prepare() destroys it. An empty property list gives an empty map, not a null one.
ns2__SoapVariantMap* toMap(struct soap* soap, const std::vector<TestProperty>& properties) {
  auto* map = soap_new_ns2__SoapVariantMap(soap);
  for (const TestProperty& p : properties) {
    ns2__SoapVariantMapItem item;
    item.soap_default(soap);
    item.key = p.key;
    item.item = soap_new_ns2__SoapVariant(soap);
    item.item->itemType = p.itemType;
    item.item->itemList = p.itemList;
    item.item->item = p.items;
    map->item.push_back(item);
  }
  return map;
}

}  // namespace

// The endpoint and source address point into the member strings rather than copying them, so url_
// and sourceAddress_ must stay unchanged while the proxy uses them. MSG_NOSIGNAL makes a send to a
// closed peer fail instead of raising SIGPIPE.
RepositoryTestClient::RepositoryTestClient(const std::string& url, const std::string& sourceAddress)
    : url_(url), sourceAddress_(sourceAddress), proxy_(SOAP_C_UTFSTRING) {
  proxy_.soap_endpoint = url_.c_str();
  proxy_.soap->socket_flags = MSG_NOSIGNAL;
  if (!sourceAddress_.empty()) proxy_.soap->client_addr = sourceAddress_.c_str();
}

// destroy() frees whatever the previous call deserialized, so pointer fields filled by an earlier
// call must not be used after the next one starts.
void RepositoryTestClient::prepare() {
  proxy_.destroy();
  // gSOAP forgets the source address after each connection.
  if (!sourceAddress_.empty()) proxy_.soap->client_addr = sourceAddress_.c_str();
}

// An empty string when the last call left no fault string.
std::string RepositoryTestClient::fault() const {
  const char* const* text = soap_faultstring(proxy_.soap);
  return text && *text ? *text : "";
}

std::string RepositoryTestClient::faultCode() const {
  const char* const* code = soap_faultcode(proxy_.soap);
  return code && *code ? *code : "";
}

int RepositoryTestClient::login(const std::string& user, const std::string& password,
                                const std::string& workspace) {
  prepare();
  ns1__LoginRequestStruct request;
  request.soap_default(proxy_.soap);
  request.username = user;
  request.password = password;
  request.domain = workspace;
  _ns1__LoginResponseElement response;
  return proxy_.login(&request, response);
}

bool RepositoryTestClient::logout() {
  prepare();
  bool answer = false;
  return proxy_.logout(0, answer) == SOAP_OK && answer;
}

// "<fault>" tells a failed call apart from an empty session id.
std::string RepositoryTestClient::sessionId() {
  prepare();
  std::string id;
  char empty[] = "";
  if (proxy_.getSessionId(empty, id) != SOAP_OK) return "<fault>";
  return id;
}

bool RepositoryTestClient::isLoggedIn(const std::string& user, const std::string& workspace,
                                      const std::string& sessionId) {
  prepare();
  _ns1__IsLoggedInRequestElement request;
  request.soap_default(proxy_.soap);
  request.username = user;
  request.workspace = workspace;
  request.sessionId = sessionId;
  bool answer = false;
  return proxy_.isLoggedIn(&request, answer) == SOAP_OK && answer;
}

// children is always an empty map, and properties and dynProperties come from the two lists. path
// receives whatever answer the proxy left, even when the status is a fault.
int RepositoryTestClient::createObject(const std::string& parent, const std::string& name,
                                       std::string* path,
                                       const std::vector<TestProperty>& properties,
                                       const std::vector<TestProperty>& declarations,
                                       const std::string& typeName) {
  prepare();
  ns2__SoapModelObject object;
  object.soap_default(proxy_.soap);
  object.name = name;
  object.parent = parent;
  object.typeName = typeName;
  object.children = soap_new_ns2__SoapVariantMap(proxy_.soap);
  object.properties = toMap(proxy_.soap, properties);
  object.dynProperties = toMap(proxy_.soap, declarations);
  std::string answer;
  int status = proxy_.createModelObject(&object, answer);
  if (path) *path = answer;
  return status;
}

int RepositoryTestClient::find(const std::string& path, ns2__SoapModelObject& object) {
  prepare();
  object.soap_default(proxy_.soap);
  return proxy_.findByPath(path, object);
}

// An OK answer with an empty name counts as absent, just like a fault.
bool RepositoryTestClient::exists(const std::string& path) {
  ns2__SoapModelObject object;
  return find(path, object) == SOAP_OK && !object.name.empty();
}

// A one-element "<fault>" list marks a failed lookup.
std::vector<std::string> RepositoryTestClient::childNames(const std::string& path) {
  ns2__SoapModelObject object;
  if (find(path, object) != SOAP_OK) return {"<fault>"};
  return object.childNames;
}

int RepositoryTestClient::remove(const std::string& path, bool& answer) {
  prepare();
  answer = false;
  return proxy_.deleteModelObject(path, answer);
}

int RepositoryTestClient::move(const std::string& source, const std::string& destination) {
  prepare();
  _ns1__MoveRequestElement request;
  request.soap_default(proxy_.soap);
  request.source = source;
  request.destination = destination;
  std::string answer;
  return proxy_.move(&request, answer);
}

int RepositoryTestClient::update(const std::string& path, const std::vector<TestProperty>& properties) {
  prepare();
  ns2__SoapModelObject object;
  object.soap_default(proxy_.soap);
  object.path = path;
  object.properties = toMap(proxy_.soap, properties);
  ns2__SoapModelObject answer;
  answer.soap_default(proxy_.soap);
  return proxy_.updateModelObject(&object, answer);
}

// Each file adds one request entry and one DIME attachment, in the same order. DIME is cleared
// after the call so the next call is sent without it.
int RepositoryTestClient::uploadAll(const std::string& parent,
                                    const std::vector<std::pair<std::string, std::string>>& files) {
  prepare();
  ns2__UploadFilesRequestStruct request;
  request.soap_default(proxy_.soap);
  request.parent = parent;
  soap_set_dime(proxy_.soap);
  for (const auto& [name, bytes] : files) {
    ns2__UploadFile file;
    file.soap_default(proxy_.soap);
    file.name = name;
    file.size = static_cast<long long>(bytes.size());
    file.typeName = "File";
    request.uploadFiles.push_back(file);
    soap_set_dime_attachment(proxy_.soap, bytes.data(), bytes.size(), "application/octet-stream",
                             name.c_str(), 0, nullptr);
  }
  ns2__UploadFilesResponseStruct response;
  response.soap_default(proxy_.soap);
  int status = proxy_.uploadFiles(&request, response);
  soap_clr_dime(proxy_.soap);
  return status;
}

int RepositoryTestClient::upload(const std::string& parent, const std::string& name,
                                 const std::string& bytes, std::vector<std::string>* items,
                                 long long declaredSize) {
  prepare();
  ns2__UploadFilesRequestStruct request;
  request.soap_default(proxy_.soap);
  request.parent = parent;
  ns2__UploadFile file;
  file.soap_default(proxy_.soap);
  file.name = name;
  // A negative declaredSize announces the real length. Any other value lets a test announce a size
  // that differs from the attachment, such as 3 bytes declared as 10.
  file.size = declaredSize >= 0 ? declaredSize : static_cast<long long>(bytes.size());
  file.typeName = "File";
  request.uploadFiles.push_back(file);
  soap_set_dime(proxy_.soap);
  soap_set_dime_attachment(proxy_.soap, bytes.data(), bytes.size(), "application/octet-stream",
                           name.c_str(), 0, nullptr);
  ns2__UploadFilesResponseStruct response;
  response.soap_default(proxy_.soap);
  int status = proxy_.uploadFiles(&request, response);
  soap_clr_dime(proxy_.soap);
  if (items) *items = response.item;
  return status;
}

int RepositoryTestClient::download(const std::vector<std::string>& paths,
                                   std::vector<std::string>& contents,
                                   std::vector<std::string>* items) {
  prepare();
  ns1__DownloadFilesRequestStruct request;
  request.soap_default(proxy_.soap);
  request.PathElement = paths;
  ns2__DownloadFilesResponseStruct response;
  response.soap_default(proxy_.soap);
  int status = proxy_.downloadFiles(&request, response);
  contents.clear();
  // Contents are filled only on success, one string per received DIME part in list order. Building
  // each string from its size keeps NUL bytes inside the file.
  if (status == SOAP_OK)
    for (soap_multipart* part = proxy_.soap->dime.list; part; part = part->next)
      contents.emplace_back(part->ptr ? part->ptr : "", part->size);
  if (items) *items = response.item;
  return status;
}

int RepositoryTestClient::createUser(const std::string& user, const std::string& password,
                                     std::string* answer) {
  prepare();
  _ns1__CreateUserRequestElement request;
  request.soap_default(proxy_.soap);
  request.username = user;
  request.password = password;
  std::string path;
  int status = proxy_.createUser(&request, path);
  if (answer) *answer = path;
  return status;
}

// "has" and "add" pick their operation; any other text removes the permission.
int RepositoryTestClient::permission(const char* operation, const std::string& path,
                                     const std::string& permission, const std::string& member,
                                     bool& answer) {
  prepare();
  ns2__PermissionRequest request;
  request.soap_default(proxy_.soap);
  request.path = path;
  request.permission = permission;
  request.member = member;
  answer = false;
  std::string op = operation;
  if (op == "has") return proxy_.hasPermission(&request, answer);
  if (op == "add") return proxy_.addPermission(&request, answer);
  return proxy_.removePermission(&request, answer);
}

// Each item becomes key|type|list|items, with the items joined by commas, in the same layout as
// the TestProperty overload so the two lists can be compared directly. A null map gives
// "<absent>", and an item without a value gives just its key.
std::vector<std::string> describe(const ns2__SoapVariantMap* map) {
  std::vector<std::string> out;
  if (!map) return {"<absent>"};
  for (const ns2__SoapVariantMapItem& item : map->item) {
    std::ostringstream line;
    line << item.key;
    if (item.item) {
      line << "|" << item.item->itemType << "|" << item.item->itemList << "|";
      for (std::size_t i = 0; i < item.item->item.size(); ++i)
        line << (i ? "," : "") << item.item->item[i];
    }
    out.push_back(line.str());
  }
  return out;
}

std::vector<std::string> describe(const std::vector<TestProperty>& properties) {
  std::vector<std::string> out;
  for (const TestProperty& p : properties) {
    std::ostringstream line;
    line << p.key << "|" << p.itemType << "|" << p.itemList << "|";
    for (std::size_t i = 0; i < p.items.size(); ++i) line << (i ? "," : "") << p.items[i];
    out.push_back(line.str());
  }
  return out;
}

// Reads until the peer closes, recv fails, or the deadline passes. In the last case "<timeout>" is
// appended to whatever arrived, so a silent peer with a 500 ms limit yields exactly "<timeout>". A
// poll that times out or fails simply loops to recompute the time left.
std::string rawExchange(int port, const std::string& bytes, int timeoutMs) {
  int fd = vtx::connectToLoopback(port);
  if (fd < 0) return "<connect failed>";
  // The server may refuse before reading everything; its answer still counts.
  vtx::sendAll(fd, bytes);
  std::string answer;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  char buf[65536];
  while (true) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      answer += "<timeout>";
      break;
    }
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    answer.append(buf, static_cast<std::size_t>(n));
  }
  close(fd);
  return answer;
}

// The envelope declares the SOAP-ENV, ns1 and ns2 prefixes, so a body may use any of them.
std::string soapEnvelope(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
         "xmlns:ns1=\"http://ostrell.example.com/ostrell/\" "
         "xmlns:ns2=\"http://ostrell.example.com/core/ws/types\"><SOAP-ENV:Body>" +
         body + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// Content-Length is the body's byte count. Each header in extraHeaders must end with CRLF, since
// it is spliced in before Connection. "Connection: close" makes the server close after answering,
// which is what ends rawExchange's read loop.
std::string httpPost(const std::string& path, const std::string& body,
                     const std::string& extraHeaders) {
  return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml; charset=utf-8\r\n" +
         "Content-Length: " + std::to_string(body.size()) + "\r\n" + extraHeaders +
         "Connection: close\r\n\r\n" + body;
}

}  // namespace vtxtest
