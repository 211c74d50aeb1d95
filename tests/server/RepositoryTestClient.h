// A test's client of the repository server: the generated proxy plus short
// helpers for the calls the tests make again and again, and a raw socket
// exchange for messages the proxy would never send.
//
// Each helper releases the previous call's data first and answers the call's
// gSOAP status (SOAP_OK or an error); fault() gives the last fault string.
// Not thread-safe: one client per thread.
#ifndef VTX_TESTS_SERVER_REPOSITORYTESTCLIENT_H
#define VTX_TESTS_SERVER_REPOSITORYTESTCLIENT_H

#include <string>
#include <utility>
#include <vector>

#include "OstrellBinding.h"

namespace vtxtest {

// key -> (itemType, itemList, items)
struct TestProperty {
  std::string key;
  int itemType = 5;
  bool itemList = false;
  std::vector<std::string> items;
};

class RepositoryTestClient {
 public:
  // sourceAddress: the local address the client connects from (the server
  // binds sessions to it); empty lets the system choose.
  explicit RepositoryTestClient(const std::string& url, const std::string& sourceAddress = "");
  VTX_120::OstrellBindingProxy& proxy() { return proxy_; }
  std::string fault() const;
  std::string faultCode() const;

  int login(const std::string& user, const std::string& password,
            const std::string& workspace = "Default");
  bool logout();
  std::string sessionId();
  bool isLoggedIn(const std::string& user, const std::string& workspace = "Default",
                  const std::string& sessionId = "");

  // createModelObject of a folder named name below parent; path gets the
  // answer.
  int createObject(const std::string& parent, const std::string& name, std::string* path = nullptr,
                   const std::vector<TestProperty>& properties = {},
                   const std::vector<TestProperty>& declarations = {},
                   const std::string& typeName = "Folder");
  int find(const std::string& path, VTX_120::ns2__SoapModelObject& object);
  bool exists(const std::string& path);
  std::vector<std::string> childNames(const std::string& path);
  int remove(const std::string& path, bool& answer);
  int move(const std::string& source, const std::string& destination);
  // updateModelObject replacing the object's property values.
  int update(const std::string& path, const std::vector<TestProperty>& properties);

  // uploadFiles of one file (its bytes as one DIME attachment); items gets
  // the answer's items.
  int upload(const std::string& parent, const std::string& name, const std::string& bytes,
             std::vector<std::string>* items = nullptr, long long declaredSize = -1);
  // uploadFiles of several files in one request (name, bytes).
  int uploadAll(const std::string& parent,
                const std::vector<std::pair<std::string, std::string>>& files);
  // downloadFiles of the given paths; contents gets the attachments in order.
  int download(const std::vector<std::string>& paths, std::vector<std::string>& contents,
               std::vector<std::string>* items = nullptr);

  int createUser(const std::string& user, const std::string& password, std::string* answer = nullptr);
  int permission(const char* operation, const std::string& path, const std::string& permission,
                 const std::string& member, bool& answer);

 private:
  // Releases the previous call's data and sets up the next connection.
  void prepare();

  std::string url_;
  std::string sourceAddress_;
  VTX_120::OstrellBindingProxy proxy_;
};

// Property values as a flat comparable form: key|type|list|item1,item2...
std::vector<std::string> describe(const VTX_120::ns2__SoapVariantMap* map);
std::vector<std::string> describe(const std::vector<TestProperty>& properties);

// Sends bytes to 127.0.0.1:port (stopping early if the peer closes), then
// reads until the peer closes or timeoutMs passes; answers what came back.
std::string rawExchange(int port, const std::string& bytes, int timeoutMs = 10000);
// A POST of a SOAP envelope around body to path.
std::string httpPost(const std::string& path, const std::string& body,
                     const std::string& extraHeaders = "");
std::string soapEnvelope(const std::string& body);

}  // namespace vtxtest

#endif
