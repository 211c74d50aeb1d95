// The repository server process: storage set-up, the listening socket, the
// accepting loop and the pool of worker threads.
//
// open() prepares the data directory and the database (creating the
// repository on first start) and binds the socket; run() accepts connections
// and hands them to the workers until requestStop() (safe to call from a
// signal handler) and returns once the requests in flight are finished. The
// server owns the master soap context, the workers and everything they share.
//
// open() and run() are called by one thread; requestStop() by any.
#ifndef VTX_SERVER_REPOSITORYSERVER_H
#define VTX_SERVER_REPOSITORYSERVER_H

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ConnectionQueue.h"
#include "LoginThrottle.h"
#include "PasswordHasher.h"
#include "ServerOptions.h"
#include "ServiceEnvironment.h"
#include "SessionTable.h"

struct soap;

namespace vtxserver {

class RepositoryServer {
 public:
  explicit RepositoryServer(ServerOptions options);
  ~RepositoryServer();
  RepositoryServer(const RepositoryServer&) = delete;
  RepositoryServer& operator=(const RepositoryServer&) = delete;

  // Throws std::runtime_error (with the reason) when the server cannot start.
  void open();
  // "http://ADDR:PORT/vtx/services/OstrellBinding"; valid after open().
  const std::string& url() const { return env_->serviceUrl; }
  void run();
  void requestStop() { stop_.store(true); }

  // Puts the request limits and time-outs of the options on a soap context.
  static void applyLimits(struct soap* soap, const ServerOptions& options);

 private:
  void work(struct soap* context);

  ServerOptions options_;
  std::string databaseFile_;
  std::unique_ptr<PasswordHasher> hasher_;
  std::unique_ptr<SessionTable> sessions_;
  std::unique_ptr<LoginThrottle> loginThrottle_;
  std::unique_ptr<ServiceEnvironment> env_;
  struct soap* master_ = nullptr;
  ConnectionQueue queue_;
  std::vector<std::thread> workers_;
  std::atomic<bool> stop_{false};
};

}  // namespace vtxserver

#endif
