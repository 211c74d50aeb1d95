// findObject round trip through the client layer against the stand-in
// server, next to the floor for one call per connection: the same request
// bytes POSTed by a plain C client on a new loopback connection to the
// trivial C responder, measured in turns in the same run.
// Flags: --rounds N and --calls N: rounds x calls of each (default 5 x 1000).
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "CommandLine.h"
#include "FindByPathRequest.h"
#include "PerfRow.h"
#include "ResponderProcess.h"
#include "http_post.h"

int main(int argc, char** argv) {
  const int rounds = static_cast<int>(vtxperf::numberFlag(argc, argv, "--rounds", 5));
  const int calls = static_cast<int>(vtxperf::numberFlag(argc, argv, "--calls", 1000));
  vtxbench::BenchServer server;
  auto& client = server.client();
  const std::string folder = "/Repository/bench";
  if (client.createFolder("/Repository", "bench").empty()) return 1;
  for (int i = 0; i < 5; ++i) client.createFolder(folder, "child" + std::to_string(i));
  vtxperf::ResponderProcess responder(1);
  const std::string request = vtxperf::findByPathRequest(responder.port(), folder);

  using Clock = std::chrono::steady_clock;
  std::vector<double> find, post;
  // Call by call in turns, so that both see the same load on a shared
  // machine.
  const long total = static_cast<long>(rounds) * calls;
  for (long i = 0; i < total; ++i) {
    auto start = Clock::now();
    std::unique_ptr<VTX_120::RepositoryObject> found(client.findObject(folder));
    find.push_back(vtxbench::seconds(Clock::now() - start));
    if (!found || found->getChildNames().size() != 5) {
      std::fprintf(stderr, "findObject failed\n");
      return 1;
    }
    start = Clock::now();
    const bool answered = http_post_once(responder.port(), request.data(), request.size());
    post.push_back(vtxbench::seconds(Clock::now() - start));
    if (!answered) {
      std::fprintf(stderr, "the responder did not answer\n");
      return 1;
    }
  }
  std::printf("# median of %ld calls each; the anchor POSTs the same %zu request bytes on a new "
              "connection to a C responder\n", total, request.size());
  vtxperf::printRow("findObject round trip vs minimal HTTP POST", vtxbench::median(find) * 1e6,
                    vtxbench::median(post) * 1e6, "us", vtxperf::Goal::atMost(2.0));
  return 0;
}
