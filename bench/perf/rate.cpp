// Requests per second that the stand-in server answers under 8 connections
// of our load generator (findByPath of a small folder, a new connection per
// request as the repository client makes them), next to the same generator
// against the trivial C responder with as many threads as the server has
// workers, alternating in the same run.
// The server answers one request per connection and then closes it, so
// there is no keep-alive figure to take.
// Flags: --rounds N (default 3), --seconds S (per measurement, default 2).
#include <cstdio>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "CommandLine.h"
#include "FindByPathRequest.h"
#include "PerfRow.h"
#include "ResponderProcess.h"
#include "http_load.h"
#include "http_post.h"

int main(int argc, char** argv) {
  const int rounds = static_cast<int>(vtxperf::numberFlag(argc, argv, "--rounds", 3));
  const double seconds = static_cast<double>(vtxperf::numberFlag(argc, argv, "--seconds", 2));
  const int connections = 8;
  // The session of the benchmark's login belongs to 127.0.0.1, so the load
  // generator's requests are served as the administrator's.
  vtxbench::BenchServer server;
  auto& client = server.client();
  const std::string folder = "/Repository/bench";
  if (client.createFolder("/Repository", "bench").empty()) return 1;
  for (int i = 0; i < 5; ++i) client.createFolder(folder, "child" + std::to_string(i));
  vtxperf::ResponderProcess responder(connections);
  const std::string toServer = vtxperf::findByPathRequest(server.port(), folder);
  const std::string toResponder = vtxperf::findByPathRequest(responder.port(), folder);
  if (!http_post_once(server.port(), toServer.data(), toServer.size())) {
    std::fprintf(stderr, "the server does not answer the findByPath request with 200\n");
    return 1;
  }

  std::vector<double> ours, anchor;
  long failures = 0;
  for (int r = 0; r < rounds; ++r) {
    http_load_result s = http_load(server.port(), toServer.data(), toServer.size(), connections, seconds);
    http_load_result t =
        http_load(responder.port(), toResponder.data(), toResponder.size(), connections, seconds);
    ours.push_back(s.requests / s.seconds);
    anchor.push_back(t.requests / t.seconds);
    failures += s.failures + t.failures;
  }
  std::printf("# %d connections, new connection per request, %g s per measurement, median of %d "
              "rounds; failed requests: %ld\n", connections, seconds, rounds, failures);
  vtxperf::printRow("server requests/s, 8 connections, vs trivial C responder",
                    vtxbench::median(ours), vtxbench::median(anchor), "req/s",
                    vtxperf::Goal::atLeast(0.5));
  return failures == 0 ? 0 : 1;
}
