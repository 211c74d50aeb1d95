// The client's peak resident set (VmHWM) over many findObject calls on one
// connection: after 1,000 calls (the anchor) and after 100,000. With every
// call's runtime data released, the peak stays flat.
// Flags: --calls N (default 100000), --early N (default 1000).
#include <cstdio>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "CommandLine.h"
#include "PerfRow.h"

int main(int argc, char** argv) {
  const long calls = vtxperf::numberFlag(argc, argv, "--calls", 100000);
  const long early = vtxperf::numberFlag(argc, argv, "--early", 1000);
  vtxbench::BenchServer server;
  auto& client = server.client();
  const std::string folder = "/Repository/mem";
  if (client.createFolder("/Repository", "mem").empty()) return 1;
  for (int i = 0; i < 5; ++i) client.createFolder(folder, "child" + std::to_string(i));

  long earlyPeak = 0;
  for (long i = 0; i < calls; ++i) {
    std::unique_ptr<VTX_120::RepositoryObject> found(client.findObject(folder));
    if (!found || found->getChildNames().size() != 5) {
      std::fprintf(stderr, "findObject failed at call %ld\n", i + 1);
      return 1;
    }
    if (i + 1 == early) earlyPeak = vtxbench::peakRssKiB();
  }
  const long latePeak = vtxbench::peakRssKiB();
  std::printf("# VmHWM of the client process after %ld calls (anchor) and after %ld calls (ours)\n",
              early, calls);
  vtxperf::printRow("client peak RSS, " + std::to_string(calls) + " vs " + std::to_string(early) +
                        " findObject calls",
                    static_cast<double>(latePeak), static_cast<double>(earlyPeak), "KiB",
                    vtxperf::Goal::within(0.95, 1.05));
  return 0;
}
