// Time of the call-bound surface operations next to their anchor: the
// number of service calls each makes times one findObject round trip, both
// measured in this run. Calls are counted by a relay between the facade and
// the stand-in server, which counts the requests it passes on.
//
//   surfaceops_bench_calls [values per field (default 2000)] [runs (default 24)]
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <vtxdb/CVTXDatabase.h>

#include "CountingRelay.h"
#include "ServerProcess.h"
#include "SurfaceReportBytes.h"

namespace {

// Takes the upper middle for an even count: {1, 2, 3, 4} gives 3. An empty list gives 0.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Parallel lists with one entry per measured operation: its wall time in seconds and the calls the
// relay saw during it.
struct Figure {
  std::vector<double> seconds;
  std::vector<long> calls;
};

// The call count is the change in the relay's total across the operation, so it holds while no
// other client uses the relay.
void measure(Figure& figure, vtxbench::CountingRelay& relay, const std::function<void()>& operation) {
  const long before = relay.calls();
  const auto start = std::chrono::steady_clock::now();
  operation();
  figure.seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  figure.calls.push_back(relay.calls() - before);
}

void print(const char* what, const Figure& figure, double roundTrip) {
  const double ours = median(figure.seconds);
  std::vector<double> calls(figure.calls.begin(), figure.calls.end());
  const double callCount = median(calls);
  // For example, 3 calls at a 0.2 ms round trip give a 0.6 ms anchor, and a 0.9 ms operation then
  // has a ratio of 1.5.
  const double anchor = callCount * roundTrip;
  std::printf("%-44s %9.3f ms   %4.0f calls x %.3f ms = %8.3f ms   ratio %.2f\n", what, ours * 1e3, callCount,
              roundTrip * 1e3, anchor * 1e3, ours / anchor);
}

}  // namespace

int main(int argc, char** argv) {
  const size_t length = argc > 1 ? static_cast<size_t>(std::atol(argv[1])) : 2000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 24;
  // A write to a socket the peer has closed then fails instead of ending the process.
  signal(SIGPIPE, SIG_IGN);
  vtxtest::ServerProcess server(vtxtest::cheapPasswordArgs());
  if (!server.start()) {
    std::fprintf(stderr, "server did not start: %s\n", server.error().c_str());
    return 1;
  }
  const std::string& hostPort = server.hostPort();
  vtxbench::CountingRelay relay(std::atoi(hostPort.substr(hostPort.rfind(':') + 1).c_str()));
  VTX_120::CVTXDatabase database;
  // Opening the facade on the relay's port sends every call through the counter. The createQueltDb
  // answer tested here is the one this benchmark accepts.
  if (!database.open(("127.0.0.1:" + std::to_string(relay.port())).c_str()) ||
      database.createQueltDb() != VTX_120::result::kDatabaseCreatedOrLoginFailed) {
    std::fprintf(stderr, "no database\n");
    return 1;
  }
  const char* M = "/Repository/queltdb/Exchangers/Plate/hx-1";

  // Fields of a six-function family: the first six runs add a mode each, the
  // later ones are reproduced and add none.
  auto field = [length](int run) {
    std::vector<double> f(length);
    for (size_t j = 0; j < length; ++j) {
      // x runs from 0 at the first value to 1 at the last, so each sin((p+1)πx) term is zero at
      // both ends.
      const double x = static_cast<double>(j) / static_cast<double>(length - 1);
      double v = 0;
      // The weight cos(0.9 * run * (p + 1)) changes with run, so each run mixes the same six
      // shapes differently.
      for (int p = 0; p < 6; ++p) v += std::cos(0.9 * run * (p + 1)) * std::sin((p + 1) * 3.14159265 * x);
      f[j] = v;
    }
    return f;
  };

  Figure findTrip, adding, reproduced, amplitudes, values, modeFile, unsignedStore;
  // Two hundred single-call queries. The median of their times becomes the round trip that every
  // figure is set against.
  for (int i = 0; i < 200; ++i) measure(findTrip, relay, [&] { database.isSurfaceUploaded(M, "s1", 1, "wall"); });
  for (int run = 1; run <= runs; ++run) {
    const std::string report = vtxtest::signedReport(field(run));
    // The mode counts taken before and after the upload sort it into adding or reproduced. They
    // sit outside the measured lambda, so their calls are not counted.
    const int before = database.getNrPcaModes(M, "s1", "wall");
    Figure one;
    measure(one, relay, [&] {
      database.uploadSurface(M, "s1", "wall", run, report.data(), static_cast<long>(report.size()));
    });
    Figure& into = database.getNrPcaModes(M, "s1", "wall") > before ? adding : reproduced;
    into.seconds.push_back(one.seconds[0]);
    into.calls.push_back(one.calls[0]);
  }
  // The same bytes without the signature: only the store, no mode update.
  for (int run = 1; run <= runs; ++run) {
    std::string report = vtxtest::signedReport(field(run));
    report[0] = 'X';
    measure(unsignedStore, relay, [&] {
      // Written to the "plain" surface, so these stores leave the "wall" modes alone.
      database.uploadSurface(M, "s1", "plain", run, report.data(), static_cast<long>(report.size()));
    });
  }
  for (int run = 1; run <= runs; ++run) {
    measure(amplitudes, relay, [&] {
      double* a = nullptr;
      database.getModalAmplitudes(M, "s1", "wall", run, a);
      // Freeing the returned buffer is part of the timed operation.
      database.releaseMemory(a);
    });
    measure(modeFile, relay, [&] {
      char* b = nullptr;
      long size = 0;
      database.downloadPcaModes(M, "s1", "wall", b, size);
      database.releaseMemory(b);
    });
    measure(values, relay, [&] {
      double* v = nullptr;
      database.downloadSurfaceValues(M, "s1", "wall", run, v);
      database.releaseMemory(v);
    });
  }

  // In seconds, like every figure; print turns them into milliseconds.
  const double roundTrip = median(findTrip.seconds);
  std::printf("%zu values per field, %d runs, %d modes at the end; anchor: calls counted at the relay x one "
              "findObject round trip (isSurfaceUploaded) through it\n",
              length, runs, database.getNrPcaModes(M, "s1", "wall"));
  print("isSurfaceUploaded (the round trip itself)", findTrip, roundTrip);
  print("uploadSurface, unsigned (store only)", unsignedStore, roundTrip);
  print("uploadSurface, field adds a mode", adding, roundTrip);
  print("uploadSurface, field reproduced", reproduced, roundTrip);
  print("getModalAmplitudes", amplitudes, roundTrip);
  print("downloadSurfaceValues", values, roundTrip);
  print("downloadPcaModes (bytes only, no parsing)", modeFile, roundTrip);
  return 0;
}
