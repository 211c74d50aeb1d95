// server_bench: what the repository server costs.
//
//   login cost      Argon2id verification at the default work factor and at
//                   neighbouring settings (median of 15)
//   round trips     findByPath and createModelObject, one connection per
//                   call as the client makes them (median and p90)
//   transfer        100 MB upload and download, and the server's peak
//                   resident memory meanwhile
//   concurrency     findByPath calls per second from 1 and 4 client threads
#include <dirent.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "PasswordHasher.h"
#include "RepositoryTestClient.h"
#include "ServerOptions.h"
#include "ServerProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

// Fractional milliseconds; the round-trip loops multiply the result by 1000 to get microseconds.
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Sorts a copy and takes index floor(p × (n − 1)). With 1000 samples, p = 0.9 picks index 899.
// With 15 samples, p = 0.5 picks index 7, the true median. An empty vector must not be passed.
double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * (v.size() - 1))];
}

// Peak resident memory (VmHWM, KiB) of the process whose command line holds
// the given text; 0 when not found.
long peakKiB(const std::string& commandLineHolds) {
  DIR* proc = opendir("/proc");
  if (!proc) return 0;
  long result = 0;
  while (dirent* entry = readdir(proc)) {
    std::string pid = entry->d_name;
    // Only numeric entries are process ids; entries such as "self" are skipped.
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream cmd("/proc/" + pid + "/cmdline");
    std::string line((std::istreambuf_iterator<char>(cmd)), std::istreambuf_iterator<char>());
    // The command line keeps its NUL separators, but find still matches text inside any single
    // argument. Both the given text and "repository-server" must appear.
    if (line.find(commandLineHolds) == std::string::npos || line.find("repository-server") == std::string::npos)
      continue;
    std::ifstream status("/proc/" + pid + "/status");
    std::string key;
    // Reads whitespace-separated tokens and takes the number after "VmHWM:", in kB. If several
    // processes match, the last one read wins.
    while (status >> key)
      if (key == "VmHWM:") status >> result;
  }
  closedir(proc);
  return result;
}

void loginCost() {
  vtxserver::ServerOptions defaults;
  std::printf("login cost (Argon2id verify, median of 15):\n");
  const std::pair<unsigned, unsigned> settings[] = {
      {defaults.passwordOps, defaults.passwordMemKiB}, {2, 16384}, {2, 32768}, {1, 65536}, {1, 8}};
  for (auto [ops, memKiB] : settings) {
    vtxserver::PasswordHasher hasher(ops, std::size_t(memKiB) * 1024);
    // The password is hashed once per setting and only verification is timed.
    std::string hash = hasher.hash("tern509");
    std::vector<double> times;
    for (int i = 0; i < 15; ++i) {
      auto t0 = Clock::now();
      bool ok = hasher.verify(hash, "tern509");
      times.push_back(ms(Clock::now() - t0));
      if (!ok) std::printf("  verification failed!\n");
    }
    // The "(default)" tag compares both values, so a fixed pair equal to the defaults would be
    // tagged too.
    std::printf("  ops=%u mem=%6u KiB%s: %7.2f ms\n", ops, memKiB,
                ops == defaults.passwordOps && memKiB == defaults.passwordMemKiB ? " (default)" : "",
                percentile(times, 0.5));
  }
}

}  // namespace

int main() {
  loginCost();

  vtxtest::ServerProcess server(vtxtest::cheapPasswordArgs());
  if (!server.start()) {
    std::fprintf(stderr, "server did not start: %s\n", server.error().c_str());
    return 1;
  }
  vtxtest::RepositoryTestClient client(server.url());
  if (client.login("root", "tern509") != SOAP_OK) {
    std::fprintf(stderr, "login failed: %s\n", client.fault().c_str());
    return 1;
  }

  std::vector<double> finds, creates;
  for (int i = 0; i < 1000; ++i) {
    VTX_120::ns2__SoapModelObject object;
    auto t0 = Clock::now();
    // The status is not checked, so failed calls still enter the timings.
    client.find("/Repository", object);
    finds.push_back(ms(Clock::now() - t0) * 1000);
  }
  for (int i = 0; i < 300; ++i) {
    auto t0 = Clock::now();
    // Creates o0 to o299; the concurrency phase below looks up o1.
    client.createObject("/Repository", "o" + std::to_string(i));
    creates.push_back(ms(Clock::now() - t0) * 1000);
  }
  std::printf("round trips (one connection per call):\n");
  std::printf("  findByPath          median %7.0f us   p90 %7.0f us\n", percentile(finds, 0.5),
              percentile(finds, 0.9));
  std::printf("  createModelObject   median %7.0f us   p90 %7.0f us\n", percentile(creates, 0.5),
              percentile(creates, 0.9));

  // 100 MB in decimal units; size / ms / 1e6 gives GB/s, so 100e6 bytes in 50 ms prints 2.00.
  const std::size_t size = 100 * 1000 * 1000;
  std::string bytes(size, '\0');
  // A fixed seed gives the same bytes on every run.
  std::mt19937 generator(3);
  for (char& c : bytes) c = static_cast<char>(generator() & 0xff);
  // VmHWM is a lifetime peak, so "after" is never below "before". It already includes the earlier
  // round trips, and it reads 0 when no matching process is found.
  long before = peakKiB(server.dataDir());
  auto t0 = Clock::now();
  int up = client.upload("/Repository", "big", bytes);
  double upMs = ms(Clock::now() - t0);
  std::vector<std::string> contents;
  t0 = Clock::now();
  int down = client.download({"/Repository/big"}, contents);
  double downMs = ms(Clock::now() - t0);
  bool same = down == SOAP_OK && contents.size() == 1 && contents[0] == bytes;
  std::printf("transfer of 100 MB (status up %d, down %d, content %s):\n", up, down,
              same ? "identical" : "DIFFERENT");
  std::printf("  upload   %7.0f ms  %6.2f GB/s\n", upMs, size / upMs / 1e6);
  std::printf("  download %7.0f ms  %6.2f GB/s\n", downMs, size / downMs / 1e6);
  std::printf("  server peak resident memory: %ld MiB before, %ld MiB after\n", before / 1024,
              peakKiB(server.dataDir()) / 1024);
  // Frees the two 100 MB copies before the thread phase.
  contents.clear();
  bytes.clear();
  bytes.shrink_to_fit();

  for (int threads : {1, 4}) {
    // The counter is shared by all threads, so it must be atomic; stop is checked only before each
    // call.
    std::atomic<long> calls{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
      pool.emplace_back([&] {
        // Each thread uses its own client, so no client object is shared.
        vtxtest::RepositoryTestClient mine(server.url());
        while (!stop) {
          VTX_120::ns2__SoapModelObject object;
          if (mine.find("/Repository/o1", object) == SOAP_OK) ++calls;
        }
      });
    std::this_thread::sleep_for(std::chrono::seconds(2));
    stop = true;
    for (auto& t : pool) t.join();
    // Calls over the fixed 2 s window give the per-second figure; a call still running when stop
    // is set is counted if it succeeds.
    std::printf("concurrency: %d client thread(s): %ld findByPath calls/s\n", threads, calls.load() / 2);
  }
  return 0;
}
