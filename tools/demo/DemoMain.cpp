// vtx-demo: starts the repository server on a free loopback port with a
// fresh data directory, runs the demonstration scenario against it and stops
// the server again.
//
//   vtx-demo --server PATH [--keep-data]
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "DemoScenario.h"
#include "ServerLauncher.h"

int main(int argc, char** argv) {
  std::string server;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--server") && i + 1 < argc) {
      server = argv[++i];
    } else if (!std::strcmp(argv[i], "--help")) {
      std::printf("usage: vtx-demo --server PATH-TO-repository-server\n");
      return 0;
    } else {
      std::fprintf(stderr, "vtx-demo: unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  if (server.empty()) {
    std::fprintf(stderr, "usage: vtx-demo --server PATH-TO-repository-server\n");
    return 2;
  }
  std::signal(SIGPIPE, SIG_IGN);

  vtx::ServerLauncher launcher(server);
  if (!launcher.start()) {
    std::fprintf(stderr, "vtx-demo: the repository server did not start: %s\n", launcher.error().c_str());
    return 1;
  }
  std::printf("repository server at %s (data in %s)\n\n", launcher.url().c_str(), launcher.dataDir().c_str());
  int rc = vtx::RunDemoScenario(launcher);
  launcher.stop();
  std::printf("\nrepository server stopped\n");
  return rc;
}
