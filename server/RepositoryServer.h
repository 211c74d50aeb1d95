// The repository server process: storage set-up, the listening socket and
// the pool of worker threads.
//
// open() prepares the data directory and the database (creating the
// repository on first start) and binds the socket; run() starts the workers,
// which accept connections themselves, and watches the slow ones (the
// RequestGate) until requestStop() (safe to call from a signal handler); it
// returns once the requests in flight are finished. The server owns the
// master soap context, the workers and everything they share.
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
#include "ContentFolder.h"
#include "LoginThrottle.h"
#include "PasswordHasher.h"
#include "RequestGate.h"
#include "ServerOptions.h"
#include "ServiceEnvironment.h"
#include "SessionTable.h"
#include "WalCheckpointer.h"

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

  // Puts the request limits of the options on a soap context.
  static void applyLimits(struct soap* soap, const ServerOptions& options);

 private:
  void work(struct soap* context, RequestGate& gate);

  ServerOptions options_;
  std::string databaseFile_;
  std::unique_ptr<PasswordHasher> hasher_;
  std::unique_ptr<SessionTable> sessions_;
  std::unique_ptr<LoginThrottle> loginThrottle_;
  std::unique_ptr<ContentFolder> contents_;
  std::unique_ptr<WalCheckpointer> checkpointer_;
  std::unique_ptr<ServiceEnvironment> env_;
  struct soap* master_ = nullptr;
  ConnectionQueue queue_;
  std::vector<std::thread> workers_;
  std::atomic<bool> stop_{false};
};

}  // namespace vtxserver

#endif
