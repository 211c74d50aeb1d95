// Memory of one long connection: many findObject calls and many downloads of
// a 1 MiB file on one proxy. With the runtime's data released after every
// call, the peak resident set at the end stays near the one at the start.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"

int main(int argc, char** argv) {
  const int finds = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int downloads = argc > 2 ? std::atoi(argv[2]) : 1000;
  vtxbench::BenchServer server;
  auto& client = server.client();
  if (client.createFolder("/Repository", "mem").empty()) return 1;
  for (int i = 0; i < 5; ++i) client.createFolder("/Repository/mem", "child" + std::to_string(i));
  std::vector<char> file(1 << 20, 'm');
  if (client.uploadFileData("/Repository/mem/file", file.data(), static_cast<long>(file.size()))
          .empty())
    return 1;
  // Warm-up: one call of each kind, so that the start figure includes the
  // runtime's own buffers.
  std::unique_ptr<VTX_120::RepositoryObject>(client.findObject("/Repository/mem"));

  const long startPeak = vtxbench::peakRssKiB();
  std::printf("peak RSS at start: %ld KiB\n", startPeak);
  for (int i = 0; i < finds; ++i) {
    std::unique_ptr<VTX_120::RepositoryObject> found(client.findObject("/Repository/mem"));
    if (!found) return 1;
  }
  std::printf("peak RSS after %d findObject calls: %ld KiB\n", finds, vtxbench::peakRssKiB());
  for (int i = 0; i < downloads; ++i) {
    char* buffer = nullptr;
    long size = 0;
    if (client.downloadFileToMemory("/Repository/mem/file", buffer, size).empty()) return 1;
    delete[] buffer;
  }
  const long endPeak = vtxbench::peakRssKiB();
  std::printf("peak RSS at end (after %d downloads of 1 MiB): %ld KiB\n", downloads, endPeak);
  std::printf("growth: %ld KiB\n", endPeak - startPeak);
  return 0;
}
