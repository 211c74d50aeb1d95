// repository-server: the stand-in repository web service.
#include <signal.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "RepositoryServer.h"
#include "ServerOptions.h"

namespace {

// Read by the signal handler; it is set only from after open until run returns.
vtxserver::RepositoryServer* runningServer = nullptr;

void onStopSignal(int) {
  // This null check is all the handler does itself before asking the server to stop.
  if (runningServer) runningServer->requestStop();
}

void installSignalHandlers() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  // Ignoring SIGPIPE keeps a write to a closed peer from ending the process.
  sigaction(SIGPIPE, &ignore, nullptr);
  struct sigaction stop {};
  stop.sa_handler = onStopSignal;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGINT, &stop, nullptr);
  sigaction(SIGTERM, &stop, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  vtxserver::ParsedOptions parsed = vtxserver::parseServerOptions(args);
  // Exit codes: 0 after help or a normal stop, 2 for bad arguments with the usage appended, and 1
  // when the server fails to start or run.
  if (parsed.outcome == vtxserver::ParsedOptions::Outcome::Help) {
    std::fputs(parsed.message.c_str(), stdout);
    return 0;
  }
  if (parsed.outcome == vtxserver::ParsedOptions::Outcome::Error) {
    std::fprintf(stderr, "repository-server: %s\n\n%s", parsed.message.c_str(),
                 vtxserver::serverUsage().c_str());
    return 2;
  }
  try {
    vtxserver::RepositoryServer server(parsed.options);
    server.open();
    runningServer = &server;
    installSignalHandlers();
    std::printf("listening on %s\n", server.url().c_str());
    std::fflush(stdout);
    server.run();
    // Cleared before the server is destroyed, so that a late signal does not reach it.
    runningServer = nullptr;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "repository-server: %s\n", e.what());
    return 1;
  }
  return 0;
}
