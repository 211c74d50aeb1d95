// Upload and download throughput of one large file through the client layer,
// next to raw loopback TCP throughput for the same number of bytes.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"

int main(int argc, char** argv) {
  const size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
  // The argument is in MiB: 100 shifted by 20 gives 104857600 bytes.
  const size_t bytes = megabytes << 20;
  const int rounds = 3;
  vtxbench::BenchServer server;
  auto& client = server.client();
  std::vector<char> data(bytes);
  for (size_t i = 0; i < bytes; ++i) data[i] = static_cast<char>(i * 2654435761u >> 24);

  using Clock = std::chrono::steady_clock;
  std::vector<double> up, toMemory, toDisk, raw;
  // The process id in the local file name keeps concurrent runs from sharing the file.
  const std::string local = "/tmp/vtx-bench-download-" + std::to_string(getpid());
  for (int r = 0; r < rounds; ++r) {
    const std::string path = "/Repository/throughput/f" + std::to_string(r);
    auto start = Clock::now();
    if (client.uploadFileData(path, data.data(), static_cast<long>(bytes)).empty()) return 1;
    up.push_back(vtxbench::seconds(Clock::now() - start));

    char* buffer = nullptr;
    long size = 0;
    start = Clock::now();
    if (client.downloadFileToMemory(path, buffer, size).empty()) return 1;
    toMemory.push_back(vtxbench::seconds(Clock::now() - start));
    // Takes ownership of the buffer that downloadFileToMemory filled and frees it with delete[]
    // when the round ends, including on the size-mismatch return just below.
    std::unique_ptr<char[]> owned(buffer);
    if (static_cast<size_t>(size) != bytes) return 1;

    start = Clock::now();
    if (client.downloadFileToDisk(path, local).empty()) return 1;
    toDisk.push_back(vtxbench::seconds(Clock::now() - start));
    // Deleting each round's file keeps the repository from growing by one file size per round.
    client.deleteObject(path);

    // Raw loopback is measured inside each round, so its median comes from the same conditions as
    // the client figures.
    raw.push_back(vtxbench::rawLoopbackSeconds(bytes));
  }
  std::remove(local.c_str());

  // Bytes over the median seconds, divided by 1e9, gives decimal GB/s even though the size is in
  // MiB: 104857600 bytes in 0.05 s prints 2.10.
  auto rate = [&](const std::vector<double>& s) { return bytes / vtxbench::median(s) / 1e9; };
  std::printf("%zu MiB, median of %d rounds (GB/s):\n", megabytes, rounds);
  std::printf("  upload (uploadFileData)            %.2f\n", rate(up));
  std::printf("  download to memory                 %.2f\n", rate(toMemory));
  std::printf("  download to disk                   %.2f\n", rate(toDisk));
  std::printf("  raw loopback TCP                   %.2f\n", rate(raw));
  return 0;
}
