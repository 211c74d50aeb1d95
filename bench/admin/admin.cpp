// Backup and restore of one category (10 types x 10 models) and creation of
// a pool of N accounts, through the facade against the stand-in server.
//
// Each figure is printed next to its anchor: (number of service calls the
// operation made) x (one findObject round trip measured in this run), and
// the ratio. Calls are counted by running the same operation a second time
// through a relay that counts HTTP requests; the timed run goes straight to
// the server.
//
// usage: admin_bench [pool accounts, default 10]
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <vtxdb/CVTXDatabase.h>
#include <vtxdb/VTXObjects.h>

#include "CountingRelay.h"
#include "SampleModel.h"
#include "ServerProcess.h"
#include "repository/RepositoryConnection.h"

namespace {

constexpr char kCategory[] = "Bench";
constexpr char kCategoryPath[] = "/Repository/queltdb/Bench";
constexpr int kTypes = 10;
constexpr int kModelsPerType = 10;

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double findObjectRoundTrip(VTX_120::RepositoryClient& client) {
  const int rounds = 500;
  for (int i = 0; i < 20; ++i) delete client.findObject(kCategoryPath);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) delete client.findObject(kCategoryPath);
  return secondsSince(start) / rounds;
}

void report(const char* what, double seconds, long calls, double roundTrip) {
  const double anchor = static_cast<double>(calls) * roundTrip;
  std::printf("%-34s %9.1f ms   anchor %6ld calls x %.1f us = %9.1f ms   ratio %.2f\n", what, seconds * 1e3, calls,
              roundTrip * 1e6, anchor * 1e3, seconds / anchor);
}

}  // namespace

int main(int argc, char** argv) {
  const int accounts = argc > 1 ? std::atoi(argv[1]) : 10;
  signal(SIGPIPE, SIG_IGN);
  vtxtest::ServerProcess server(vtxtest::cheapPasswordArgs());
  if (!server.start()) {
    std::fprintf(stderr, "server did not start: %s\n", server.error().c_str());
    return 1;
  }
  vtxbench::CountingRelay relay(server.port());
  const std::string relayHost = "127.0.0.1:" + std::to_string(relay.port());

  VTX_120::CVTXDatabase direct;
  VTX_120::CVTXDatabase counted;
  if (!direct.open(server.hostPort().c_str()) || !counted.open(relayHost.c_str())) return 1;
  if (direct.createQueltDb() != VTX_120::result::kDatabaseCreatedOrLoginFailed || !direct.isLoggedIn()) return 1;

  const auto writing = std::chrono::steady_clock::now();
  for (int t = 0; t < kTypes; ++t) {
    const std::string type = "type" + std::to_string(t);
    for (int m = 0; m < kModelsPerType; ++m) {
      auto model = vtxtest::sampleModel("model" + std::to_string(m));
      if (direct.uploadModel(kCategory, type.c_str(), model.get()) != VTX_120::result::kDone) return 1;
    }
  }
  std::printf("catalogue of %d types x %d models written in %.1f ms\n", kTypes, kModelsPerType,
              secondsSince(writing) * 1e3);

  VTX_120::RepositoryConnection side(server.url());
  if (!side.session().login("root", "tern509", "Default", 0, 0, true)) return 1;
  const double roundTrip = findObjectRoundTrip(side.client());

  vtxtest::TempDir local("vtx-admin-bench");
  auto backupWith = [&](VTX_120::CVTXDatabase& database, const std::string& directory) {
    const auto start = std::chrono::steady_clock::now();
    if (database.backupQUELTFolder(kCategoryPath, directory.c_str()) != VTX_120::result::kDone) std::exit(1);
    return secondsSince(start);
  };
  auto restoreWith = [&](VTX_120::CVTXDatabase& database, const std::string& directory) {
    const auto start = std::chrono::steady_clock::now();
    if (database.restoreQUELTFolder(kCategoryPath, directory.c_str()) != VTX_120::result::kDone) std::exit(1);
    return secondsSince(start);
  };

  const double backupSeconds = backupWith(direct, local.file("direct"));
  relay.reset();
  backupWith(counted, local.file("counted"));
  const long backupCalls = relay.calls();
  report("backup of one category", backupSeconds, backupCalls, roundTrip);

  const double restoreSeconds = restoreWith(direct, local.file("direct"));
  relay.reset();
  restoreWith(counted, local.file("counted"));
  const long restoreCalls = relay.calls();
  report("restore of one category", restoreSeconds, restoreCalls, roundTrip);

  // Pool creation needs a repository without the database root; the grant
  // walks everything below "/Repository" once per account.
  auto poolWith = [&](VTX_120::CVTXDatabase& database) {
    side.session().login("root", "tern509", "Default", 0, 0, true);
    side.client().deleteObject("/Repository/queltdb");
    const auto start = std::chrono::steady_clock::now();
    if (database.instantiateCFDUsers(accounts) != accounts) std::exit(1);
    return secondsSince(start);
  };
  const double poolSeconds = poolWith(direct);
  relay.reset();
  poolWith(counted);
  const long poolCalls = relay.calls();
  const std::string poolLabel = "pool of " + std::to_string(accounts) + " accounts";
  report(poolLabel.c_str(), poolSeconds, poolCalls, roundTrip);
  return 0;
}
