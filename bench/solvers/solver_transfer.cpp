// Importing a solver with 200 input files in 20 folders, and downloading
// its input files again, through the facade against the stand-in server.
// Each time is printed next to its anchor: the number of service calls the
// operation made (counted as requests at a relay, on a second
// run of the same work) times one findObject round trip (checkCategory,
// measured in the same run).
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <vtxdb/CVTXDatabase.h>
#include <vtxdb/VTXObjects.h>

#include "CountingRelay.h"
#include "LocalFiles.h"
#include "ServerProcess.h"
#include "TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFolders = 20;
constexpr int kFilesPerFolder = 10;
constexpr char kCategory[] = "Bench";
constexpr char kType[] = "Solvers";

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

CVTXModel* modelRecord() {
  CVTXModel* model = CVTXModel::newObject();
  model->setName("model");
  CVTXParameter* parameters = CVTXParameter::newArray(1);
  parameters[0].setName("file-system");
  parameters[0].setType("CAPE_OPTION");
  model->setParameters(1, parameters);
  return model;
}

// Input files "dirNN/fileNNN.dat" of 1 KiB each; half the paths use "\".
std::vector<std::string> writeInputs(const std::string& root) {
  std::vector<std::string> relative;
  for (int d = 0; d < kFolders; ++d) {
    const std::string dir = "dir" + std::to_string(d);
    ::mkdir((root + "/" + dir).c_str(), 0777);
    for (int f = 0; f < kFilesPerFolder; ++f) {
      const std::string name = "file" + std::to_string(f) + ".dat";
      vtxtest::writeFile(root + "/" + dir + "/" + name, std::string(1024, static_cast<char>('a' + f)));
      relative.push_back(dir + (f % 2 ? "\\" : "/") + name);
    }
  }
  return relative;
}

CVTXModel* solverRecord(const char* name, const std::string& localDir, const std::vector<std::string>& files) {
  CVTXModel* solver = CVTXModel::newObject();
  solver->setName(name);
  solver->setLocalDir(localDir.c_str());
  solver->setNrSortedModelComponents(0);
  CVTXParameter* parameters = CVTXParameter::newArray(1);
  parameters[0].setName("file-system");
  parameters[0].setType("CAPE_OPTION");
  parameters[0].setNrOptions(static_cast<int>(files.size()));
  for (size_t i = 0; i < files.size(); ++i) parameters[0].setOption(static_cast<int>(i), files[i].c_str());
  solver->setParameters(1, parameters);
  return solver;
}

void report(const char* what, double ms, long calls, double roundTripMs) {
  const double anchor = static_cast<double>(calls) * roundTripMs;
  std::printf("%-28s %9.1f ms   %5ld calls x %.3f ms = %9.1f ms   ratio %.2f\n", what, ms, calls, roundTripMs,
              anchor, ms / anchor);
}

struct Measured {
  double ms = 0;
  long calls = 0;
  int code = -1;
};

// Times fn on the direct facade, then repeats it on the counting one (on
// another solver, so that both do the same work) for the count: the
// relay's extra hop stays out of the times.
template <typename Fn>
Measured measure(VTX_120::CVTXDatabase& direct, VTX_120::CVTXDatabase& counted, vtxbench::CountingRelay& relay,
                 Fn fn) {
  Measured m;
  const auto start = Clock::now();
  m.code = fn(direct, "timed");
  m.ms = millis(Clock::now() - start);
  relay.reset();
  if (fn(counted, "counted") != m.code) m.code = -1;
  m.calls = relay.calls();
  return m;
}

}  // namespace

int main() {
  vtxtest::ServerProcess server(vtxtest::cheapPasswordArgs());
  if (!server.start()) {
    std::fprintf(stderr, "server did not start: %s\n", server.error().c_str());
    return 1;
  }
  vtxbench::CountingRelay relay(server.port());
  VTX_120::CVTXDatabase direct;
  VTX_120::CVTXDatabase counted;
  if (!direct.open(server.hostPort().c_str()) ||
      direct.createQueltDb() != VTX_120::result::kDatabaseCreatedOrLoginFailed || !direct.isLoggedIn() ||
      !counted.open(relay.hostPort().c_str())) {
    std::fprintf(stderr, "no database\n");
    return 1;
  }
  CVTXModel* model = modelRecord();
  const int uploaded = direct.uploadModel(kCategory, kType, model);
  CVTXModel::releaseObject(model);
  if (uploaded != VTX_120::result::kDone) return 1;

  vtxtest::TempDir inputs("vtx-bench-inputs");
  const std::vector<std::string> files = writeInputs(inputs.path());
  const Measured import = measure(direct, counted, relay, [&](VTX_120::CVTXDatabase& db, const char* name) {
    CVTXModel* solver = solverRecord(name, inputs.path(), files);
    const int code = db.importSolver(kCategory, kType, "model", solver);
    CVTXModel::releaseObject(solver);
    return code;
  });
  if (import.code != VTX_120::result::kDone) {
    std::fprintf(stderr, "import answered %d\n", import.code);
    return 1;
  }

  vtxtest::TempDir target("vtx-bench-download");
  const Measured download = measure(direct, counted, relay, [&](VTX_120::CVTXDatabase& db, const char* name) {
    const std::string solverPath =
        std::string("/Repository/queltdb/") + kCategory + "/" + kType + "/model/Solvers/" + name;
    const std::string local = target.file(name);
    const int code = db.downloadSolver(solverPath.c_str(), local.c_str());
    return vtxtest::fileContent(local + "/dir19/file9.dat") == std::string(1024, 'j') ? code : -1;
  });
  if (download.code != VTX_120::result::kDone) {
    std::fprintf(stderr, "download incomplete\n");
    return 1;
  }

  // One findObject round trip: checkCategory is exactly one call.
  relay.reset();
  if (!counted.checkCategory(kCategory) || relay.calls() != 1) {
    std::fprintf(stderr, "checkCategory is not one call\n");
    return 1;
  }
  std::vector<double> roundTrips;
  for (int i = 0; i < 500; ++i) {
    const auto start = Clock::now();
    if (!direct.checkCategory(kCategory)) return 1;
    roundTrips.push_back(millis(Clock::now() - start));
  }
  std::nth_element(roundTrips.begin(), roundTrips.begin() + 250, roundTrips.end());
  const double roundTripMs = roundTrips[250];

  std::printf("solver with %zu input files in %d folders (1 KiB each); calls counted as requests at a\n"
              "relay on a second run, times taken without it\n",
              files.size(), kFolders);
  std::printf("findObject round trip (checkCategory), median of 500: %.3f ms\n", roundTripMs);
  report("importSolver", import.ms, import.calls, roundTripMs);
  report("downloadSolver", download.ms, download.calls, roundTripMs);
  return 0;
}
