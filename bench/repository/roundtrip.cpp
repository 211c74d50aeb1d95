// Round trip of findObject on a small folder against the stand-in server,
// next to a minimal HTTP POST on a new loopback connection to a trivial
// responder: the floor for a protocol with one call per connection.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BenchSupport.h"

int main(int argc, char** argv) {
  const int calls = argc > 1 ? std::atoi(argv[1]) : 2000;
  vtxbench::BenchServer server;
  auto& client = server.client();
  if (client.createFolder("/Repository", "bench").empty()) return 1;
  for (int i = 0; i < 5; ++i) client.createFolder("/Repository/bench", "child" + std::to_string(i));

  using Clock = std::chrono::steady_clock;
  std::vector<double> find;
  for (int i = 0; i < calls; ++i) {
    const auto start = Clock::now();
    std::unique_ptr<VTX_120::RepositoryObject> found(client.findObject("/Repository/bench"));
    find.push_back(vtxbench::seconds(Clock::now() - start));
    if (!found || found->getChildNames().size() != 5) return 1;
  }

  vtxbench::TrivialResponder responder;
  const std::string body(300, 'x');  // about the size of a findByPath request
  std::vector<double> post;
  for (int i = 0; i < calls; ++i) {
    const auto start = Clock::now();
    if (!vtxbench::postOnce(responder.port(), body)) return 1;
    post.push_back(vtxbench::seconds(Clock::now() - start));
  }

  // The same call answered by a canned response: the client's and the
  // protocol's share of the round trip, without the server's work.
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
      "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
      "xmlns:ns2=\"http://ostrell.example.com/core/ws/types\"><SOAP-ENV:Body>"
      "<ns2:ReadModelObjectElement><name>bench</name><parent>/Repository</parent>"
      "<path>/Repository/bench</path><typeName>Folder</typeName><childNames>child0</childNames>"
      "<childNames>child1</childNames><childNames>child2</childNames><childNames>child3"
      "</childNames><childNames>child4</childNames><properties/><folder>true</folder>"
      "<file>false</file></ns2:ReadModelObjectElement></SOAP-ENV:Body></SOAP-ENV:Envelope>";
  vtxbench::TrivialResponder canned("HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\n"
                                    "Content-Length: " + std::to_string(xml.size()) +
                                    "\r\nConnection: close\r\n\r\n" + xml);
  VTX_120::RepositoryConnection cannedConnection(VTX_120::serviceUrl("127.0.0.1:" + std::to_string(canned.port())));
  VTX_120::RepositoryClient& cannedClient = cannedConnection.client();
  std::vector<double> cannedFind;
  for (int i = 0; i < calls; ++i) {
    const auto start = Clock::now();
    std::unique_ptr<VTX_120::RepositoryObject> found(cannedClient.findObject("/Repository/bench"));
    cannedFind.push_back(vtxbench::seconds(Clock::now() - start));
    if (!found || found->getChildNames().size() != 5) return 1;
  }

  const double findUs = vtxbench::median(find) * 1e6;
  const double cannedUs = vtxbench::median(cannedFind) * 1e6;
  const double postUs = vtxbench::median(post) * 1e6;
  std::printf("findObject round trip, median of %d: %.1f us\n", calls, findUs);
  std::printf("minimal HTTP POST on a new loopback connection, median of %d: %.1f us\n", calls,
              postUs);
  std::printf("ratio findObject / POST floor: %.2f\n", findUs / postUs);
  std::printf("findObject against a canned response, median of %d: %.1f us (ratio to floor %.2f)\n",
              calls, cannedUs, cannedUs / postUs);
  return 0;
}
