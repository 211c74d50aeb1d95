// 100 MiB through the client layer against the stand-in server, each next to
// the floor for the same bytes measured in the same round:
//   durable upload        vs  write + fsync of a file in the server's data
//                             directory (the server answers an upload only
//                             once it is on disk)
//   download to memory    vs  raw loopback TCP
//   download to disk      vs  raw loopback TCP
// Flags: --rounds N (median of N, default 5), --mib N (default 100).
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "CommandLine.h"
#include "PerfRow.h"
#include "TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

// Seconds to create file, write the bytes and fsync them; the file is
// removed afterwards.
double writeAndSyncSeconds(const std::string& file, const std::vector<char>& data) {
  const auto start = Clock::now();
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot create " + file);
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n <= 0) throw std::runtime_error("cannot write " + file);
    done += static_cast<size_t>(n);
  }
  if (fsync(fd) != 0) throw std::runtime_error("cannot fsync " + file);
  const double elapsed = vtxbench::seconds(Clock::now() - start);
  close(fd);
  unlink(file.c_str());
  return elapsed;
}

long fileSize(const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!in || std::fseek(in.get(), 0, SEEK_END) != 0) return -1;
  return std::ftell(in.get());
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = static_cast<int>(vtxperf::numberFlag(argc, argv, "--rounds", 5));
  const long mib = vtxperf::numberFlag(argc, argv, "--mib", 100);
  const size_t bytes = static_cast<size_t>(mib) << 20;
  vtxbench::BenchServer server;
  auto& client = server.client();
  if (client.createFolder("/Repository", "perf").empty()) return 1;
  vtx::TempDir local("vtx-perf");
  const std::string localFile = local.file("download");
  std::vector<char> data(bytes);
  for (size_t i = 0; i < bytes; ++i) data[i] = static_cast<char>(i * 2654435761u >> 24);

  std::vector<double> upload, disk, toMemory, toDisk, raw;
  for (int r = 0; r < rounds; ++r) {
    const std::string path = "/Repository/perf/f" + std::to_string(r);
    // The disk's figures swing widely here, and whichever writes second may
    // meet the other's write-back: the two take turns at going first.
    if (r % 2 == 1) disk.push_back(writeAndSyncSeconds(server.dataDir() + "/write-fsync-floor", data));
    auto start = Clock::now();
    if (client.uploadFileData(path, data.data(), static_cast<long>(bytes)).empty()) {
      std::fprintf(stderr, "upload failed\n");
      return 1;
    }
    upload.push_back(vtxbench::seconds(Clock::now() - start));
    if (r % 2 == 0) disk.push_back(writeAndSyncSeconds(server.dataDir() + "/write-fsync-floor", data));

    char* buffer = nullptr;
    long size = 0;
    start = Clock::now();
    if (client.downloadFileToMemory(path, buffer, size).empty()) {
      std::fprintf(stderr, "download to memory failed\n");
      return 1;
    }
    toMemory.push_back(vtxbench::seconds(Clock::now() - start));
    std::unique_ptr<char[]> owned(buffer);
    if (static_cast<size_t>(size) != bytes || std::memcmp(buffer, data.data(), bytes) != 0) {
      std::fprintf(stderr, "downloaded content differs from the upload\n");
      return 1;
    }
    owned.reset();

    start = Clock::now();
    if (client.downloadFileToDisk(path, localFile).empty()) {
      std::fprintf(stderr, "download to disk failed\n");
      return 1;
    }
    toDisk.push_back(vtxbench::seconds(Clock::now() - start));
    if (fileSize(localFile) != static_cast<long>(bytes)) {
      std::fprintf(stderr, "downloaded file has the wrong size\n");
      return 1;
    }
    std::remove(localFile.c_str());
    raw.push_back(vtxbench::rawLoopbackSeconds(bytes));
    client.deleteObject(path);
  }

  const auto rate = [&](const std::vector<double>& s) { return bytes / vtxbench::median(s) / 1e6; };
  const std::string size = std::to_string(mib) + " MiB";
  std::printf("# %s, median of %d rounds; the anchors are write + fsync in the server's data "
              "directory and raw loopback TCP of the same bytes\n", size.c_str(), rounds);
  vtxperf::printRow(size + " durable upload vs disk write + fsync", rate(upload), rate(disk), "MB/s",
                    vtxperf::Goal::atLeast(0.6));
  vtxperf::printRow(size + " download to memory vs raw loopback TCP", rate(toMemory), rate(raw),
                    "MB/s", vtxperf::Goal::atLeast(0.6));
  vtxperf::printRow(size + " download to disk vs raw loopback TCP", rate(toDisk), rate(raw), "MB/s",
                    vtxperf::Goal::atLeast(0.5));
  return 0;
}
