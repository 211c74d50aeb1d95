// Upload and download of an instance of 100 small files in 10 folders
// against the stand-in server. Each operation's time is printed next to its
// anchor, (service calls it made) x (one findObject round trip), both
// measured in this run. Calls are counted by running the operation once more
// through a relay that counts the requests it passes on; the
// timed runs go to the server directly.
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <vtxdb/VTXResultCodes.h>

#include "CountingRelay.h"
#include "ServerProcess.h"
#include "modeldb/DatabaseContext.h"
#include "modeldb/Instances.h"
#include "repository/RepositoryClient.h"
#include "repository/RepositoryConnection.h"
#include "repository/RepositorySession.h"

namespace {

using Clock = std::chrono::steady_clock;

// 10 folders of 10 files give the 100 entries of the file list, each named dirN/fileM.dat.
constexpr int kFolders = 10;
constexpr int kFilesPerFolder = 10;
const std::string kModelPath = "/Repository/queltdb/C/T/m";
const std::string kSolver = "s";

// Drops every message and reports itself as not attached, so the instance calls run without log
// output.
class SilentLog : public VTX_120::LogSink {
 public:
  bool attached() const override { return false; }
  void log(VTX_120::LogLevel, const std::string&) override {}
};

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Sorting a by-value copy leaves the caller's samples in their order. With an even count it
// returns the upper middle (4 values give index 2). The vector must not be empty.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Returning false lets callers write "return fail(...)" from bool functions; in main, "fail(...) ?
// 0 : 1" therefore always exits with 1.
bool fail(const char* what) {
  std::fprintf(stderr, "instances_bench: %s\n", what);
  return false;
}

// The solver with a file list of kFolders x kFilesPerFolder files, and the
// local directory holding them.
bool prepare(VTX_120::RepositoryClient& client, const std::string& localDirectory) {
  // Each createFolder result becomes the parent of the next name, so path ends at
  // .../m/Solvers/s/Parameters.
  std::string path = "/Repository";
  for (const char* name : {"queltdb", "C", "T", "m", "Solvers", "s", "Parameters"}) {
    path = client.createFolder(path, name);
    if (path.empty()) return fail("solver folders not made");
  }
  std::vector<std::string> files;
  mkdir(localDirectory.c_str(), 0700);
  for (int d = 0; d < kFolders; ++d) {
    const std::string folder = "dir" + std::to_string(d);
    mkdir((localDirectory + "/" + folder).c_str(), 0700);
    for (int f = 0; f < kFilesPerFolder; ++f) {
      const std::string file = folder + "/file" + std::to_string(f) + ".dat";
      files.push_back(file);
      // Each file holds its own relative path plus 200 'x' characters: dir0/file0.dat gets 10 + 14
      // + 1 + 200 + 1 = 226 bytes.
      std::ofstream(localDirectory + "/" + file) << "values of " << file << " " << std::string(200, 'x') << "\n";
    }
  }
  // The file list, relative to the local directory, is stored as the options of a parameter folder
  // of type CAPE_OPTION under the solver's Parameters.
  auto parameter = client.newFolder(path, "file-system");
  parameter->declareUserProperty("m_szType");
  parameter->declareUserProperty("m_aszOptions");
  parameter->setStringProperty("m_szType", "CAPE_OPTION");
  parameter->setStringArrayProperty("m_aszOptions", files);
  if (parameter->create().empty()) return fail("file-system parameter not made");
  return true;
}

struct Figure {
  const char* label;
  double medianSeconds;
  int calls;
};

void print(const Figure& f, double findSeconds) {
  // For example, 30 calls x 250 us gives an anchor of 7.5 ms. A figure at 15 ms then shows a ratio
  // of 2.00.
  const double anchor = f.calls * findSeconds;
  std::printf("%-32s %9.2f ms   anchor %4d calls x findObject = %9.2f ms   ratio %.2f\n", f.label,
              f.medianSeconds * 1e3, f.calls, anchor * 1e3, f.medianSeconds / anchor);
}

}  // namespace

int main(int argc, char** argv) {
  // At least one run, even when the argument is 0 or not a number.
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  // With SIGPIPE ignored, a send on a socket the peer has closed returns an error instead of
  // ending the process.
  signal(SIGPIPE, SIG_IGN);
  vtxtest::ServerProcess server(vtxtest::cheapPasswordArgs());
  if (!server.start()) return fail(server.error().c_str()) ? 0 : 1;
  VTX_120::RepositoryConnection direct(server.url());
  if (!direct.session().login("root", "tern509", "Default", 0, 0, true)) return fail("login failed") ? 0 : 1;
  vtxtest::TempDir scratch("vtx-bench-instances");
  const std::string local = scratch.file("run");
  if (!prepare(direct.client(), local)) return 1;

  VTX_120::DatabaseContext context;
  context.client = &direct.client();
  SilentLog log;

  // One findObject round trip on the solver folder.
  std::vector<double> finds;
  // The same solver folder is fetched 500 times, and the median keeps a few slow calls from moving
  // the anchor.
  for (int i = 0; i < 500; ++i) {
    const auto start = Clock::now();
    std::unique_ptr<VTX_120::RepositoryObject> found(direct.client().findObject(kModelPath + "/Solvers/" + kSolver));
    finds.push_back(seconds(Clock::now() - start));
    if (!found) return 1;
  }
  const double findSeconds = median(finds);

  // Timed runs: new numbers, re-uploads of number 1, downloads of number 1.
  int downloadIndex = 0;
  const std::vector<std::pair<const char*, std::function<bool(VTX_120::DatabaseContext&)>>> operations = {
      {"uploadInstance, new number", [&](VTX_120::DatabaseContext& c) {
         // The call gets number 0, and only its result code is checked.
         int number = 0;
         return VTX_120::uploadInstance(c, log, kModelPath, kSolver, number, local) == VTX_120::result::kDone;
       }},
      {"uploadInstance, re-upload", [&](VTX_120::DatabaseContext& c) {
         // Runs after the new-number uploads in table order, and passes only if the call leaves
         // number at 1.
         int number = 1;
         return VTX_120::uploadInstance(c, log, kModelPath, kSolver, number, local) == VTX_120::result::kDone &&
                number == 1;
       }},
      {"downloadInstance", [&](VTX_120::DatabaseContext& c) {
         int number = 1;
         const std::string target = scratch.file("copy" + std::to_string(downloadIndex++));
         return VTX_120::downloadInstance(c, log, kModelPath, kSolver, number, target) == VTX_120::result::kDone &&
                number == 1;
       }},
  };

  const int serverPort = std::atoi(server.hostPort().substr(server.hostPort().rfind(':') + 1).c_str());
  vtxbench::CountingRelay relay(serverPort);
  // Same service path as the direct client, but through the relay, so each call this connection
  // makes goes past the relay's counter.
  VTX_120::RepositoryConnection counted("http://127.0.0.1:" + std::to_string(relay.port()) +
                                        "/vtx/services/OstrellBinding");
  VTX_120::DatabaseContext countedContext;
  countedContext.client = &counted.client();

  std::vector<Figure> figures;
  // Every operation first runs `runs` times straight to the server for its timing, then once more
  // through the relay after a reset, so the count covers only that single run.
  for (const auto& [label, operation] : operations) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
      const auto start = Clock::now();
      if (!operation(context)) return fail(label) ? 0 : 1;
      times.push_back(seconds(Clock::now() - start));
    }
    relay.reset();
    if (!operation(countedContext)) return fail(label) ? 0 : 1;
    figures.push_back({label, median(times), relay.calls()});
  }

  std::printf("instance of %d files in %d folders, median of %d runs; findObject round trip %.1f us\n",
              kFolders * kFilesPerFolder, kFolders, runs, findSeconds * 1e6);
  for (const Figure& f : figures) print(f, findSeconds);
  return 0;
}
