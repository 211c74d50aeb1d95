// Fuzz target: bytes a service might answer with, as they would come over a
// connection, read by the client layer through a whole connection (response
// guard, HTTP, DIME, XML, property decoding), without sockets: every call
// reads the input from its start and what the client sends is discarded.
//
// The calls cover the shapes of answer the library reads: one object, a list
// of objects, a file's content in memory, and the session questions of a
// login.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "repository/RepositoryConnection.h"
#include "repository/RepositoryObject.h"
#include "repository/service/OstrellBinding.h"

namespace {

const std::uint8_t* g_input = nullptr;
std::size_t g_size = 0;
std::size_t g_read = 0;

// A proxy whose transport is the fuzz input.
class MemoryBinding : public VTX_120::OstrellBinding {
 public:
  MemoryBinding() {
    soap->fopen = [](struct soap*, const char*, const char*, int) -> SOAP_SOCKET {
      g_read = 0;
      return 3;  // any valid-looking descriptor: the callbacks below never use it
    };
    soap->fsend = [](struct soap*, const char*, std::size_t) { return SOAP_OK; };
    soap->frecv = [](struct soap*, char* buffer, std::size_t length) -> std::size_t {
      const std::size_t n = std::min(length, g_size - g_read);
      if (n) std::memcpy(buffer, g_input + g_read, n);
      g_read += n;
      return n;
    };
    soap->fclosesocket = [](struct soap*, SOAP_SOCKET) { return SOAP_OK; };
    soap->fshutdownsocket = [](struct soap*, SOAP_SOCKET, int) { return SOAP_OK; };
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  g_input = data;
  g_size = size;
  VTX_120::RepositoryConnection connection("http://127.0.0.1:9/vtx/services/OstrellBinding",
                                           std::make_unique<MemoryBinding>());
  VTX_120::RepositoryClient& client = connection.client();

  std::unique_ptr<VTX_120::RepositoryObject> found(client.findObject("/Repository/x"));
  if (found) {
    // Reading every property exercises the value and list decoding.
    for (const std::string& name : found->getPropertyNames()) {
      found->getStringProperty(name);
      found->getIntProperty(name);
      found->getStringArrayProperty(name);
    }
    found->getChildNames();
  }

  int count = 0;
  if (VTX_120::RepositoryObject** objects = client.findObjects("/Repository/*", &count)) {
    for (int i = 0; i < count; ++i) delete objects[i];
    delete[] objects;
  }

  char* buffer = nullptr;
  long length = 0;
  if (!client.downloadFileToMemory("/Repository/x/f", buffer, length).empty()) {
    if (buffer[length] != '\0') __builtin_trap();
    delete[] buffer;
  }

  connection.session().login("someone", "secret", "Default", 0, 0, false);
  return 0;
}
