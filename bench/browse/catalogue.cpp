// Call-bound facade operations on a large catalogue, each timed next to
// (the number of service calls it makes) x (one findObject round trip
// measured in the same run), and the ratio.
//
// Usage: browse_bench_catalogue [categories types-per-category models-per-type]
// (default 20 10 10). The catalogue is written straight through a repository
// connection: each model folder carries a description and three components
// and holds empty "Parameters", "Ports" and "Solvers" folders.
//
// Call counts are computed from the snapshot's call pattern (one findObject
// per folder listed or read; the browse peer tests pin that pattern):
// shallow = 1 + categories + types + 2 x models + solvers, deep adds 2 x
// models. To add a row, add an entry to the table in main.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <vtxdb/CVTXDatabase.h>

#include "BenchSupport.h"
#include "ServerProcess.h"
#include "modeldb/PropertyNames.h"
#include "repository/RepositoryConnection.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::string kRoot = "/Repository/queltdb";

struct Shape {
  int categories = 20, types = 10, models = 10;
  long totalTypes() const { return static_cast<long>(categories) * types; }
  long totalModels() const { return totalTypes() * models; }
};

bool writeCatalogue(VTX_120::RepositoryClient& client, const Shape& shape) {
  if (client.createFolder("/Repository", "queltdb").empty()) return false;
  for (int c = 0; c < shape.categories; ++c) {
    const std::string category = client.createFolderWithoutLookup(kRoot, "category-" + std::to_string(c));
    if (category.empty()) return false;
    for (int t = 0; t < shape.types; ++t) {
      const std::string type = client.createFolderWithoutLookup(category, "type-" + std::to_string(t));
      if (type.empty()) return false;
      for (int m = 0; m < shape.models; ++m) {
        auto folder = client.newFolder(type, "model-" + std::to_string(m));
        folder->declareUserProperty(VTX_120::prop::kDescription);
        folder->setStringProperty(VTX_120::prop::kDescription, "benchmark model " + std::to_string(m));
        folder->declareUserProperty(VTX_120::prop::kComponents);
        folder->setStringArrayProperty(VTX_120::prop::kComponents, {"water", "methanol", "ethanol"});
        const std::string model = folder->create();
        if (model.empty()) return false;
        for (const char* sub : {"Parameters", "Ports", "Solvers"}) {
          if (client.createFolderWithoutLookup(model, sub).empty()) return false;
        }
      }
    }
    std::fprintf(stderr, "\rwriting the catalogue: %d of %d categories", c + 1, shape.categories);
  }
  std::fprintf(stderr, "\n");
  return true;
}

double mean(const std::vector<double>& values) {
  double sum = 0;
  for (double v : values) sum += v;
  return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

struct Row {
  const char* label;
  long calls;
  std::function<bool()> run;  // false when the operation went wrong
};

}  // namespace

int main(int argc, char** argv) {
  Shape shape;
  if (argc == 4) {
    shape.categories = std::atoi(argv[1]);
    shape.types = std::atoi(argv[2]);
    shape.models = std::atoi(argv[3]);
  }
  vtxtest::ServerProcess server(vtxtest::cheapPasswordArgs());
  if (!server.start()) {
    std::fprintf(stderr, "server did not start: %s\n", server.error().c_str());
    return 1;
  }
  VTX_120::RepositoryConnection writer(server.url());
  if (!writer.session().login("root", "tern509", "Default", 0, 0, true)) return 1;
  const auto writeStart = Clock::now();
  if (!writeCatalogue(writer.client(), shape)) {
    std::fprintf(stderr, "writing the catalogue failed\n");
    return 1;
  }
  std::printf("catalogue: %d categories x %d types x %d models (%ld models), written in %.1f s\n",
              shape.categories, shape.types, shape.models, shape.totalModels(),
              vtxbench::seconds(Clock::now() - writeStart));

  // The facade browses as a user of its own: the administrator has a
  // session already, which a host login would be refused for.
  std::unique_ptr<char[]> user(writer.client().createUser("browser", "browse-pw"));
  VTX_120::CVTXDatabase database;
  if (!database.open(server.hostPort().c_str()) || !database.login("browser", "browse-pw", "Default", 0)) {
    std::fprintf(stderr, "the facade could not open and log in\n");
    return 1;
  }

  // The anchor: one findObject of a model folder, as the snapshot reads it.
  const std::string modelPath = kRoot + "/category-0/type-0/model-0";
  std::vector<double> find;
  for (int i = 0; i < 500; ++i) {
    const auto start = Clock::now();
    std::unique_ptr<VTX_120::RepositoryObject> found(writer.client().findObject(modelPath));
    find.push_back(vtxbench::seconds(Clock::now() - start));
    if (!found) return 1;
  }
  const double findSeconds = vtxbench::median(find);
  std::printf("anchor: findObject round trip on one model folder, median of %zu: %.1f us\n", find.size(),
              findSeconds * 1e6);
  // The same call spread over every model folder once: what a walk meets
  // when the folders are not all hot in the server's cache.
  std::vector<double> spread;
  for (int c = 0; c < shape.categories; ++c)
    for (int t = 0; t < shape.types; ++t)
      for (int m = 0; m < shape.models; ++m) {
        const std::string path = kRoot + "/category-" + std::to_string(c) + "/type-" + std::to_string(t) +
                                 "/model-" + std::to_string(m);
        const auto start = Clock::now();
        std::unique_ptr<VTX_120::RepositoryObject> found(writer.client().findObject(path));
        spread.push_back(vtxbench::seconds(Clock::now() - start));
        if (!found) return 1;
      }
  const double spreadMean = mean(spread);
  std::printf("        findObject over all %zu model folders once, median: %.1f us, mean: %.1f us\n\n",
              spread.size(), vtxbench::median(spread) * 1e6, spreadMean * 1e6);

  const char* portRow[] = {"A model port name", "contains", "x", nullptr};
  const char** deepCriteria[] = {portRow, nullptr};
  const long solvers = 0;
  const long shallowCalls = 1 + shape.categories + shape.totalTypes() + 2 * shape.totalModels() + solvers;
  const Row rows[] = {
      {"shallow snapshot", shallowCalls,
       [&] {
         database.takeVTXSnapshot(nullptr);
         return database.downloadModelLeafNames() && database.getNrDownloadedLeafNames() == shape.totalModels();
       }},
      {"deep snapshot", shallowCalls + 2 * shape.totalModels(),
       [&] {
         database.takeVTXSnapshot(deepCriteria);
         return database.downloadModelLeafNames() && database.getNrDownloadedLeafNames() == shape.totalModels();
       }},
  };

  std::printf("%-20s %10s %7s %16s %7s %22s\n", "operation", "time ms", "calls", "calls x find ms", "ratio",
              "ratio to spread mean");
  const int repeats = 3;
  for (const Row& row : rows) {
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
      const auto start = Clock::now();
      if (!row.run()) {
        std::fprintf(stderr, "%s went wrong\n", row.label);
        return 1;
      }
      times.push_back(vtxbench::seconds(Clock::now() - start));
    }
    const double ours = vtxbench::median(times);
    const double anchor = static_cast<double>(row.calls) * findSeconds;
    std::printf("%-20s %10.1f %7ld %16.1f %7.2f %22.2f\n", row.label, ours * 1e3, row.calls, anchor * 1e3,
                ours / anchor, ours / (static_cast<double>(row.calls) * spreadMean));
  }
  std::printf("(time: median of %d; calls computed from the snapshot's call pattern)\n", repeats);
  return 0;
}
